// Arithmetic of placing controls. Skins may give any size, padding or
// position a 32-bit number holds, so sums are made in 64 bits and brought
// back into the 32-bit range only where a rectangle or a stored value is
// made; a layout never overflows, it only saturates.
#pragma once

#include <windows.h>

#include <climits>

namespace SkinUI::layout {

inline int ClampToInt(long long value)
{
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

inline RECT MakeRect(long long left, long long top, long long right, long long bottom)
{
    return RECT{ClampToInt(left), ClampToInt(top), ClampToInt(right), ClampToInt(bottom)};
}

// Raises the value to the minimum, then lowers it to the maximum, so a
// maximum below the minimum wins.
inline long long ClampSize(long long value, long long minimum, long long maximum)
{
    if (value < minimum)
        value = minimum;
    if (value > maximum)
        value = maximum;
    return value;
}

inline long long Width(const RECT& rc)
{
    return static_cast<long long>(rc.right) - rc.left;
}

inline long long Height(const RECT& rc)
{
    return static_cast<long long>(rc.bottom) - rc.top;
}

} // namespace SkinUI::layout
