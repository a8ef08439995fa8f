#include "text/TextCodec.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace win32 {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one UTF-8 sequence at text[i]; advances i past it and sets
// invalid when it is not valid. An invalid sequence becomes one U+FFFD and
// is as long as Windows takes it: a byte that cannot start a sequence is
// one; a lead byte whose next byte is no continuation is one; a lead and a
// first continuation that cannot begin a valid character (an overlong form,
// a surrogate, a value past U+10FFFF) are two; a sequence cut short by a
// byte that is no continuation, or by the end, is the bytes before that.
char32_t DecodeOne(std::string_view text, size_t& i, bool& invalid)
{
    auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    auto isContinuation = [&](size_t k) { return k < text.size() && (byte(k) & 0xC0) == 0x80; };
    unsigned char lead = byte(i);
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    invalid = true;
    int length = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3 : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
    if (length == 0 || !isContinuation(i + 1)) {
        ++i;
        return kReplacement;
    }

    // The lead and the first continuation decide whether a valid character
    // can follow.
    char32_t value = (lead & (0x7F >> length)) << 6 | (byte(i + 1) & 0x3F);
    bool possible = length == 2 || (length == 3 && value >= 0x20 && (value < 0x360 || value > 0x37F)) ||
                    (length == 4 && value >= 0x10 && value < 0x110);
    if (!possible) {
        i += 2;
        return kReplacement;
    }
    for (int k = 2; k < length; ++k) {
        if (!isContinuation(i + k)) {
            i += k;
            return kReplacement;
        }
        value = (value << 6) | (byte(i + k) & 0x3F);
    }
    i += length;
    invalid = false;
    return value;
}

// Widens the leading run of ASCII bytes of in into out, whole 16-byte
// blocks only, stopping at the first block holding a non-ASCII byte or
// where either side has fewer than 16 left. Returns the bytes consumed.
size_t WidenAsciiRun(const unsigned char* in, size_t available, wchar_t* out, size_t room)
{
    static_assert(sizeof(wchar_t) == 4, "wide characters are 32-bit here");
    constexpr size_t kBlock = 16;
    size_t limit = available < room ? available : room;
    size_t done = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    while (done + kBlock <= limit) {
        __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + done));
        if (_mm_movemask_epi8(chunk) != 0)
            break;
        __m128i low = _mm_unpacklo_epi8(chunk, zero);
        __m128i high = _mm_unpackhi_epi8(chunk, zero);
        auto* dest = reinterpret_cast<__m128i*>(out + done);
        _mm_storeu_si128(dest + 0, _mm_unpacklo_epi16(low, zero));
        _mm_storeu_si128(dest + 1, _mm_unpackhi_epi16(low, zero));
        _mm_storeu_si128(dest + 2, _mm_unpacklo_epi16(high, zero));
        _mm_storeu_si128(dest + 3, _mm_unpackhi_epi16(high, zero));
        done += kBlock;
    }
#else
    while (done + kBlock <= limit) {
        unsigned char any = 0;
        for (size_t k = 0; k < kBlock; ++k)
            any |= in[done + k];
        if (any & 0x80)
            break;
        for (size_t k = 0; k < kBlock; ++k)
            out[done + k] = static_cast<wchar_t>(in[done + k]);
        done += kBlock;
    }
#endif
    return done;
}

void EncodeOne(char32_t c, std::string& out)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace

std::wstring Utf8ToWide(std::string_view text, bool* invalid)
{
    std::wstring out;
    out.reserve(text.size());
    bool bad = false;
    for (size_t i = 0; i < text.size();) {
        bool invalid = false;
        char32_t c = DecodeOne(text, i, invalid);
        bad = bad || invalid;
        out += static_cast<wchar_t>(c);
    }
    if (invalid)
        *invalid = bad;
    return out;
}

size_t Utf8DecodeInto(std::string_view text, wchar_t* out, size_t capacity, bool* invalid)
{
    size_t count = 0;
    bool bad = false;
    size_t i = 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    while (i < text.size()) {
        // Runs of ASCII, by far the most common text, skip the decoder: while
        // both the input and the room left allow, they are widened a block
        // at a time.
        if (out) {
            size_t block = WidenAsciiRun(bytes + i, text.size() - i, out + count, capacity > count ? capacity - count : 0);
            i += block;
            count += block;
            if (i >= text.size())
                break;
        }
        unsigned char lead = bytes[i];
        if (lead < 0x80) {
            if (out && count < capacity)
                out[count] = static_cast<wchar_t>(lead);
            ++count;
            ++i;
            continue;
        }
        bool invalid = false;
        char32_t c = DecodeOne(text, i, invalid);
        bad = bad || invalid;
        if (out && count < capacity)
            out[count] = static_cast<wchar_t>(c);
        ++count;
    }
    if (invalid)
        *invalid = bad;
    return count;
}

std::string WideToUtf8(std::wstring_view text, bool* invalid)
{
    if (invalid)
        *invalid = false;
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<char32_t>(text[i]);
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size()) {
            auto low = static_cast<char32_t>(text[i + 1]);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                EncodeOne(0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00), out);
                ++i;
                continue;
            }
        }
        if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) {
            c = kReplacement;
            if (invalid)
                *invalid = true;
        }
        EncodeOne(c, out);
    }
    return out;
}

std::string WideToUtf8(const WCHAR* text)
{
    return text ? WideToUtf8(std::wstring_view(text)) : std::string();
}

wchar_t FoldCase(wchar_t c)
{
    if (c >= L'A' && c <= L'Z')
        return c + 32;
    if (c < 0xC0)
        return c;
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return c + 32;
    if (c >= 0x100 && c <= 0x17F) {
        // Latin Extended-A pairs capitals with the following code point,
        // except for a few ranges that pair odd with even.
        if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E))
            return (c & 1) ? c + 1 : c;
        if (c == 0x130 || c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F)
            return c;
        if (c == 0x178)
            return 0xFF;
        return (c & 1) ? c : c + 1;
    }
    if (c >= 0x391 && c <= 0x3AB && c != 0x3A2)
        return c + 32;
    if (c >= 0x410 && c <= 0x42F)
        return c + 32;
    if (c >= 0x400 && c <= 0x40F)
        return c + 80;
    return c;
}

wchar_t UpperCase(wchar_t c)
{
    if (c >= L'a' && c <= L'z')
        return c - 32;
    if (c < 0xE0)
        return c;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        return c - 32;
    if (c == 0xFF)
        return 0x178;
    if (c >= 0x100 && c <= 0x17F) {
        if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E))
            return (c & 1) ? c : c - 1;
        if (c == 0x130 || c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F)
            return c;
        return (c & 1) ? c - 1 : c;
    }
    if (c >= 0x3B1 && c <= 0x3CB && c != 0x3C2)
        return c - 32;
    if (c >= 0x430 && c <= 0x44F)
        return c - 32;
    if (c >= 0x450 && c <= 0x45F)
        return c - 80;
    return c;
}

int CompareIgnoringCase(std::wstring_view a, std::wstring_view b)
{
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        wchar_t x = FoldCase(a[i]);
        wchar_t y = FoldCase(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b)
{
    // Pure ASCII is by far the common case; it needs no decoding.
    if (a.size() == b.size()) {
        bool ascii = true;
        for (size_t i = 0; i < a.size() && ascii; ++i) {
            auto x = static_cast<unsigned char>(a[i]);
            auto y = static_cast<unsigned char>(b[i]);
            if (x >= 0x80 || y >= 0x80) {
                ascii = false;
                break;
            }
            if (FoldCase(x) != FoldCase(y))
                return false;
        }
        if (ascii)
            return true;
    }
    return CompareIgnoringCase(Utf8ToWide(a), Utf8ToWide(b)) == 0;
}

} // namespace win32
