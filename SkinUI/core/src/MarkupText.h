// The two forms of text the markup parse runs on: wide text (documents given
// as text or as UTF-16) and UTF-8 bytes (documents given as UTF-8 or in the
// ANSI code page when that is UTF-8). For each, the few steps where the form
// matters: stepping over a name or a character, skipping whitespace, finding
// the end of a run of character data, whether a character can be overwritten
// by a single terminator, and reading a whole attribute in one step where the
// form allows it. Everything else in the parse reads the same in both,
// because every character the syntax gives a meaning to is ASCII, and in
// UTF-8 an ASCII byte is never part of a longer sequence.
//
// The block-wise scans read up to kMarkupTextPadding units past any position
// up to the terminator, so every text they run on must be followed by that
// many readable units after its terminator (AllocateMarkupText provides
// them).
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
constexpr size_t kMarkupTextPadding = 32;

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

    static LPWSTR SkipWhitespaceRun(LPWSTR pstr) { return MarkupCharacters::SkipWhitespace(pstr); }

    // Wide text always takes the general walk of attributes.
    static bool MatchPlainAttribute(const WCHAR*, bool, size_t&, size_t&) { return false; }

    // The first character a copy of character data must look at: a
    // terminator, the stop character, an entity's '&' and, when whitespace
    // is being collapsed, a space.
    static LPWSTR FindDataStop(LPWSTR pstr, WCHAR cEnd, bool stopAtSpace)
    {
#if defined(__SSE2__)
        // Four wide characters to a vector where they are 32 bits (Linux),
        // eight where they are 16 (Windows).
        constexpr bool kWide32 = sizeof(WCHAR) == 4;
        static_assert(sizeof(WCHAR) == 4 || sizeof(WCHAR) == 2, "wide characters are 16 or 32 bits");
        constexpr int kPerVector = 16 / static_cast<int>(sizeof(WCHAR));
        auto same = [](__m128i a, __m128i b) { return kWide32 ? _mm_cmpeq_epi32(a, b) : _mm_cmpeq_epi16(a, b); };
        auto splat = [](WCHAR c) {
            return kWide32 ? _mm_set1_epi32(static_cast<int>(c)) : _mm_set1_epi16(static_cast<short>(c));
        };
        const __m128i zero = _mm_setzero_si128();
        const __m128i end = splat(cEnd);
        const __m128i amp = splat(L'&');
        const __m128i space = splat(stopAtSpace ? L' ' : 0);
        for (;;) {
            __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pstr));
            __m128i hit = _mm_or_si128(_mm_or_si128(same(v, zero), same(v, end)),
                                       _mm_or_si128(same(v, amp), same(v, space)));
            // One mask bit per byte: a hit's first byte, divided by the
            // character's size, is its index.
            const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(hit));
            if (mask != 0)
                return pstr + std::countr_zero(mask) / static_cast<int>(sizeof(WCHAR));
            pstr += kPerVector;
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
    // character would. ASCII runs are classified sixteen bytes at a time.
    [[gnu::always_inline]] static char* SkipIdentifier(char* pstr)
    {
        for (;;) {
            bool beyondAscii = false;
            pstr = SkipAsciiIdentifier(pstr, beyondAscii);
            if (!beyondAscii)
                return pstr;
            char* pstrNext = StepOverIdentifierChar(pstr);
            if (pstrNext == pstr)
                return pstr;
            pstr = pstrNext;
        }
    }

    // One character: a whole sequence, or an invalid one as far as the
    // UTF-8 conversion takes it for one replacement character.
    static char* StepOver(char* pstr)
    {
        size_t length = 0;
        Decode(pstr, &length);
        return pstr + (length == 0 ? InvalidLength(pstr) : length);
    }

    // Whether the character at pstr is one byte: ASCII, or an invalid
    // sequence of one byte (one replacement character in the wide form).
    static bool IsSingleUnit(const char* pstr)
    {
        size_t length = 0;
        if (static_cast<unsigned char>(*pstr) >= 0x80)
            Decode(pstr, &length);
        return length == 0 && InvalidLength(pstr) == 1;
    }

    // The bytes of an invalid sequence at pstr that the UTF-8 conversion
    // turns into one replacement character: a byte that cannot lead, or a
    // lead without a continuation, is one; a lead and a first continuation
    // that cannot begin a valid character are two; a sequence cut short is
    // the bytes before the cut. The terminator is no continuation byte, so
    // this never reads past the text's end.
    static size_t InvalidLength(const char* pstr)
    {
        const auto* bytes = reinterpret_cast<const unsigned char*>(pstr);
        unsigned lead = bytes[0];
        size_t count = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3 : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
        auto isContinuation = [](unsigned byte) { return (byte & 0xC0) == 0x80; };
        if (count == 0 || !isContinuation(bytes[1]))
            return 1;
        unsigned start = (lead & (0x7F >> count)) << 6 | (bytes[1] & 0x3F);
        bool possible = count == 2 || (count == 3 && start >= 0x20 && (start < 0x360 || start > 0x37F)) ||
                        (count == 4 && start >= 0x10 && start < 0x110);
        if (!possible)
            return 2;
        size_t k = 2;
        while (k < count && isContinuation(bytes[k]))
            ++k;
        return k;
    }

    // Skips whitespace where a run of it is likely, such as the indentation
    // between tags: sixteen bytes at a time once there is any.
    static char* SkipWhitespaceRun(char* pstr)
    {
        if (!MarkupCharacters::IsWhitespace(*pstr))
            return pstr;
#if defined(__SSE2__)
        for (;;) {
            unsigned other = ~WhitespaceBytes(Load(pstr)) & 0xFFFF;
            if (other != 0)
                return pstr + std::countr_zero(other);
            pstr += 16;
        }
#else
        return MarkupCharacters::SkipWhitespace(pstr);
#endif
    }

    static char* FindDataStop(char* pstr, char cEnd, bool stopAtSpace)
    {
#if defined(__SSE2__)
        for (;;) {
            unsigned mask = DataStopBytes(Load(pstr), cEnd, stopAtSpace);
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

    // Recognises an attribute written the common way: an ASCII name, '=' and
    // a quoted value, with nothing between the quotes that the copy of
    // character data must look at, all within the next 32 bytes. Gives the
    // offsets of the '=' (where the name ends) and of the closing quote. One
    // look at the bytes then does what the walk of the name, the '=', the
    // quote and the value would do one after the other; anything else is
    // left to that walk.
    [[gnu::always_inline]] static bool MatchPlainAttribute(const char* pstr, bool stopAtSpace, size_t& nameEnd,
                                                           size_t& valueEnd)
    {
#if defined(__SSE2__)
        const __m128i low = Load(pstr);
        const __m128i high = Load(pstr + 16);
        auto both = [](unsigned lowBits, unsigned highBits) { return lowBits | highBits << 16; };
        // The first two quotes open and close the value; where the next
        // attribute starts depends on them alone, so the checks below run
        // beside that rather than before it.
        const uint32_t quotes = both(BytesEqual(low, '"'), BytesEqual(high, '"'));
        const uint32_t afterOpening = quotes & (quotes - 1);
        if (quotes == 0 || afterOpening == 0)
            return false;
        const unsigned opening = static_cast<unsigned>(std::countr_zero(quotes));
        const unsigned close = static_cast<unsigned>(std::countr_zero(afterOpening));
        // The name fills every byte before the '=' that precedes the
        // opening quote.
        if (opening == 0)
            return false;
        const unsigned equals = opening - 1;
        const uint32_t nameBits = (1u << equals) - 1;
        const uint32_t names = both(NameBytes(low), NameBytes(high));
        const uint32_t signs = both(BytesEqual(low, '='), BytesEqual(high, '='));
        if ((names & nameBits) != nameBits || !((signs >> equals) & 1))
            return false;
        // Nothing between the quotes stops the copy of character data.
        const uint32_t stops = both(DataStopBytes(low, '"', stopAtSpace), DataStopBytes(high, '"', stopAtSpace));
        const uint32_t inside = ((1u << close) - 1) & ~((2u << opening) - 1);
        if (stops & inside)
            return false;
        nameEnd = equals;
        valueEnd = close;
        return true;
#else
        (void)pstr;
        (void)stopAtSpace;
        (void)nameEnd;
        (void)valueEnd;
        return false;
#endif
    }

private:
#if defined(__SSE2__)
    static __m128i Load(const char* pstr) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(pstr)); }

    // One bit for each of the sixteen bytes equal to ch.
    static unsigned BytesEqual(__m128i v, char ch)
    {
        return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(ch))));
    }

    // One bit for each byte that is an ASCII name character. A byte is in
    // [lo, hi] when subtracting lo leaves it no greater than hi - lo,
    // compared without sign. Setting the 0x20 bit folds upper-case letters
    // onto lower-case ones and moves no other byte into 'a' to 'z'; ':'
    // follows '9'.
    static unsigned NameBytes(__m128i v)
    {
        auto inRange = [](__m128i bytes, char lo, char hi) {
            __m128i shifted = _mm_sub_epi8(bytes, _mm_set1_epi8(lo));
            return _mm_cmpeq_epi8(_mm_min_epu8(shifted, _mm_set1_epi8(static_cast<char>(hi - lo))), shifted);
        };
        __m128i letter = inRange(_mm_or_si128(v, _mm_set1_epi8(0x20)), 'a', 'z');
        __m128i name = _mm_or_si128(_mm_or_si128(letter, inRange(v, '0', ':')), _mm_cmpeq_epi8(v, _mm_set1_epi8('_')));
        return static_cast<unsigned>(_mm_movemask_epi8(name));
    }

    // One bit for each whitespace byte: the codes from 1 to 32.
    static unsigned WhitespaceBytes(__m128i v)
    {
        __m128i shifted = _mm_sub_epi8(v, _mm_set1_epi8(1));
        return static_cast<unsigned>(
            _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(shifted, _mm_set1_epi8(31)), shifted)));
    }

    // One bit for each byte a copy of character data must look at: a
    // terminator, the stop character, an entity's '&' and, when whitespace
    // is being collapsed, a space.
    static unsigned DataStopBytes(__m128i v, char cEnd, bool stopAtSpace)
    {
        const __m128i zero = _mm_setzero_si128();
        __m128i hit = _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi8(v, zero), _mm_cmpeq_epi8(v, _mm_set1_epi8(cEnd))),
            _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('&')), _mm_cmpeq_epi8(v, _mm_set1_epi8(stopAtSpace ? ' ' : 0))));
        return static_cast<unsigned>(_mm_movemask_epi8(hit));
    }
#endif

    // The first byte at or after pstr that is not an ASCII name character;
    // beyondAscii tells whether that byte is beyond ASCII.
    [[gnu::always_inline]] static char* SkipAsciiIdentifier(char* pstr, bool& beyondAscii)
    {
#if defined(__SSE2__)
        for (;;) {
            __m128i v = Load(pstr);
            unsigned stop = ~NameBytes(v) & 0xFFFF;
            if (stop != 0) {
                // The high bits come from the vector already loaded, so the
                // stop byte is not read again.
                int at = std::countr_zero(stop);
                beyondAscii = (static_cast<unsigned>(_mm_movemask_epi8(v)) >> at) & 1;
                return pstr + at;
            }
            pstr += 16;
        }
#else
        while (static_cast<unsigned char>(*pstr) < 0x80
               && (MarkupCharacters::kAsciiClasses.bits[static_cast<unsigned char>(*pstr)] & MarkupCharacters::kIdentifier))
            ++pstr;
        beyondAscii = static_cast<unsigned char>(*pstr) >= 0x80;
        return pstr;
#endif
    }

    // Steps over the character beyond ASCII at pstr when it is a letter or
    // digit; returns pstr itself when it ends the name.
    [[gnu::noinline]] static char* StepOverIdentifierChar(char* pstr)
    {
        size_t length = 0;
        WCHAR ch = Decode(pstr, &length);
        if (length == 0 || !MarkupCharacters::IsIdentifierChar(ch))
            return pstr;
        return pstr + length;
    }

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
