// One of the two directions in which a box layout lines its children up, a
// scroll bar runs or a separator is dragged. "Along" is that direction (x
// for the horizontal axis, y for the vertical one) and "across" the other;
// a rectangle's start and end along the axis are its left and right edges,
// or its top and bottom ones.
#pragma once

#include "SkinUI/control/src/LayoutMath.h"

#include <windows.h>

namespace SkinUI::layout {

struct Axis {
    bool horizontal;

    LONG& AlongStart(RECT& rc) const { return horizontal ? rc.left : rc.top; }
    LONG& AlongEnd(RECT& rc) const { return horizontal ? rc.right : rc.bottom; }
    LONG AlongStart(const RECT& rc) const { return horizontal ? rc.left : rc.top; }
    LONG AlongEnd(const RECT& rc) const { return horizontal ? rc.right : rc.bottom; }
    LONG AcrossStart(const RECT& rc) const { return horizontal ? rc.top : rc.left; }
    LONG AcrossEnd(const RECT& rc) const { return horizontal ? rc.bottom : rc.right; }
    // The rectangle's length along the axis and its breadth across it.
    long long Length(const RECT& rc) const { return horizontal ? Width(rc) : Height(rc); }
    long long Breadth(const RECT& rc) const { return horizontal ? Height(rc) : Width(rc); }

    LONG Along(const POINT& pt) const { return horizontal ? pt.x : pt.y; }
    LONG Along(const SIZE& sz) const { return horizontal ? sz.cx : sz.cy; }
    LONG Across(const SIZE& sz) const { return horizontal ? sz.cy : sz.cx; }

    // Each value is saturated to the 32-bit range.
    SIZE MakeSize(long long along, long long across) const
    {
        if (horizontal)
            return SIZE{ClampToInt(along), ClampToInt(across)};
        return SIZE{ClampToInt(across), ClampToInt(along)};
    }
    RECT MakeRect(long long acrossStart, long long alongStart, long long acrossEnd, long long alongEnd) const
    {
        if (horizontal)
            return layout::MakeRect(alongStart, acrossStart, alongEnd, acrossEnd);
        return layout::MakeRect(acrossStart, alongStart, acrossEnd, alongEnd);
    }
};

inline constexpr Axis kHorizontalAxis{true};
inline constexpr Axis kVerticalAxis{false};

} // namespace SkinUI::layout
