// Character classes of skin documents, shared by the parse and by the
// attribute walk of nodes. Whitespace is every code from 1 to 32; names are
// runs of letters and digits, '_' and ':'. Beyond ASCII, letters and digits
// are what the system classifies as such by Unicode, as the C runtime's wide
// test does on Windows whatever its locale.
#pragma once

#include <windows.h>

#include <cstdint>

namespace SkinUI::MarkupCharacters {

enum : uint8_t {
    kWhitespace = 1,
    kIdentifier = 2,
};

// The class of every ASCII code, so that the hot loops of the parse take one
// load per character instead of a chain of comparisons.
struct AsciiClassTable {
    uint8_t bits[128];
    constexpr AsciiClassTable() : bits{}
    {
        for (int ch = 1; ch <= 32; ++ch)
            bits[ch] |= kWhitespace;
        for (int ch = '0'; ch <= '9'; ++ch)
            bits[ch] |= kIdentifier;
        for (int ch = 'A'; ch <= 'Z'; ++ch)
            bits[ch] |= kIdentifier;
        for (int ch = 'a'; ch <= 'z'; ++ch)
            bits[ch] |= kIdentifier;
        bits[static_cast<int>('_')] |= kIdentifier;
        bits[static_cast<int>(':')] |= kIdentifier;
    }
};

inline constexpr AsciiClassTable kAsciiClasses{};

inline bool IsWhitespace(WCHAR ch)
{
    return ch > 0 && ch <= 32;
}

inline bool IsIdentifierChar(WCHAR ch)
{
    if (static_cast<unsigned>(ch) < 128)
        return (kAsciiClasses.bits[ch] & kIdentifier) != 0;
    return IsCharAlphaNumericW(ch) != FALSE;
}

template <typename Char>
inline Char* SkipWhitespace(Char* pstr)
{
    while (IsWhitespace(*pstr))
        ++pstr;
    return pstr;
}

} // namespace SkinUI::MarkupCharacters
