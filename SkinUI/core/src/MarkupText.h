// The two forms of text the markup parse runs on: wide text (documents given
// as text or as UTF-16) and UTF-8 bytes (documents given as UTF-8 or in the
// ANSI code page when that is UTF-8). For each, the few steps where the form
// matters: stepping over a name or a character, finding the end of a run of
// character data, and whether a character can be overwritten by a single
// terminator. Everything else in the parse reads the same in both, because
// every character the syntax gives a meaning to is ASCII, and in UTF-8 an
// ASCII byte is never part of a longer sequence.
//
// The block-wise scans read up to kPadding units past the position where they
// stop, so every text they run on must be followed by that many readable
// units after its terminator (AllocateText provides them).
#pragma once

#include "SkinUI/core/src/MarkupCharacters.h"

#include <windows.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace SkinUI {

template <typename Char>
struct MarkupText;

// Units of block-wise scanning beyond a text's terminator.
constexpr size_t kMarkupTextPadding = 16;

// A text buffer for length units, followed by its terminator and the padding
// of zero units.
template <typename Char>
Char* AllocateMarkupText(size_t length)
{
    if (length > SIZE_MAX / sizeof(Char) - 1 - kMarkupTextPadding)
        return nullptr;
    auto* text = static_cast<Char*>(malloc(sizeof(Char) * (length + 1 + kMarkupTextPadding)));
    if (text)
        memset(text + length, 0, sizeof(Char) * (1 + kMarkupTextPadding));
    return text;
}

template <>
struct MarkupText<WCHAR> {
    static LPWSTR SkipIdentifier(LPWSTR pstr)
    {
        while (MarkupCharacters::IsIdentifierChar(*pstr))
            ++pstr;
        return pstr;
    }

    static LPWSTR StepOver(LPWSTR pstr) { return pstr + 1; }

    static bool IsSingleUnit(const WCHAR*) { return true; }

    // The first character a copy of character data must look at: a
    // terminator, the stop character, an entity's '&' and, when whitespace
    // is being collapsed, a space.
    static LPWSTR FindDataStop(LPWSTR pstr, WCHAR cEnd, bool stopAtSpace)
    {
#if defined(__SSE2__)
        static_assert(sizeof(WCHAR) == 4, "four wide characters make one vector");
        const __m128i zero = _mm_setzero_si128();
        const __m128i end = _mm_set1_epi32(static_cast<int>(cEnd));
        const __m128i amp = _mm_set1_epi32(L'&');
        const __m128i space = _mm_set1_epi32(stopAtSpace ? L' ' : 0);
        for (;;) {
            __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pstr));
            __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi32(v, zero), _mm_cmpeq_epi32(v, end)),
                                       _mm_or_si128(_mm_cmpeq_epi32(v, amp), _mm_cmpeq_epi32(v, space)));
            unsigned mask = static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(hit)));
            if (mask != 0)
                return pstr + std::countr_zero(mask);
            pstr += 4;
        }
#else
        while (*pstr != L'\0' && *pstr != cEnd && *pstr != L'&' && !(stopAtSpace && *pstr == L' '))
            ++pstr;
        return pstr;
#endif
    }
};

template <>
struct MarkupText<char> {
    // Names may hold letters and digits beyond ASCII: their sequences are
    // decoded to be classified like the wide form classifies them. A byte
    // that starts no valid sequence ends the name, as its replacement
    // character would.
    static char* SkipIdentifier(char* pstr)
    {
        for (;;) {
            auto lead = static_cast<unsigned char>(*pstr);
            if (lead < 0x80) {
                if (!(MarkupCharacters::kAsciiClasses.bits[lead] & MarkupCharacters::kIdentifier))
                    return pstr;
                ++pstr;
                continue;
            }
            size_t length = 0;
            WCHAR ch = Decode(pstr, &length);
            if (length == 0 || !MarkupCharacters::IsIdentifierChar(ch))
                return pstr;
            pstr += length;
        }
    }

    // One character: a whole sequence, or one byte of an invalid one (which
    // the wide form holds as one replacement character).
    static char* StepOver(char* pstr)
    {
        size_t length = 0;
        Decode(pstr, &length);
        return pstr + (length == 0 ? 1 : length);
    }

    // Whether the character at pstr is one byte: ASCII, or a byte that
    // starts no valid sequence (one replacement character in the wide form).
    static bool IsSingleUnit(const char* pstr)
    {
        size_t length = 0;
        if (static_cast<unsigned char>(*pstr) >= 0x80)
            Decode(pstr, &length);
        return length == 0;
    }

    static char* FindDataStop(char* pstr, char cEnd, bool stopAtSpace)
    {
#if defined(__SSE2__)
        const __m128i zero = _mm_setzero_si128();
        const __m128i end = _mm_set1_epi8(cEnd);
        const __m128i amp = _mm_set1_epi8('&');
        const __m128i space = _mm_set1_epi8(stopAtSpace ? ' ' : 0);
        for (;;) {
            __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pstr));
            __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, zero), _mm_cmpeq_epi8(v, end)),
                                       _mm_or_si128(_mm_cmpeq_epi8(v, amp), _mm_cmpeq_epi8(v, space)));
            unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(hit));
            if (mask != 0)
                return pstr + std::countr_zero(mask);
            pstr += 16;
        }
#else
        while (*pstr != '\0' && *pstr != cEnd && *pstr != '&' && !(stopAtSpace && *pstr == ' '))
            ++pstr;
        return pstr;
#endif
    }

private:
    // Decodes the sequence at pstr by the rules of the UTF-8 conversion:
    // sets length to its bytes, or to 0 when the bytes form no valid
    // sequence (overlong, surrogate, beyond U+10FFFF, cut short).
    static WCHAR Decode(const char* pstr, size_t* length)
    {
        const auto* bytes = reinterpret_cast<const unsigned char*>(pstr);
        unsigned lead = bytes[0];
        size_t count;
        char32_t value;
        char32_t minimum;
        if ((lead & 0xE0) == 0xC0) {
            count = 2;
            value = lead & 0x1F;
            minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            count = 3;
            value = lead & 0x0F;
            minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            count = 4;
            value = lead & 0x07;
            minimum = 0x10000;
        } else {
            *length = 0;
            return 0;
        }
        // A terminator is no continuation byte, so the loop never reads past
        // the end of the text.
        for (size_t k = 1; k < count; ++k) {
            if ((bytes[k] & 0xC0) != 0x80) {
                *length = 0;
                return 0;
            }
            value = (value << 6) | (bytes[k] & 0x3F);
        }
        if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
            *length = 0;
            return 0;
        }
        *length = count;
        return static_cast<WCHAR>(value);
    }
};

} // namespace SkinUI
