/*
 * Converts text between UTF-8 and wide strings. DecodeSequence reads one UTF-8 sequence, checking
 * the lead byte, the continuation bytes, overlong forms and the upper limit. NextCodePoint builds
 * on it, joining a surrogate pair written as two three-byte sequences into one code point.
 * AppendUtf8AsWide walks the text with a shortcut for ASCII bytes and NextCodePoint for the rest.
 * In the other direction AppendUtf8 encodes one code point by its range, and WideToUtf8 screens
 * each value before calling it.
 */
#include "WideText.h"

namespace wbk {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// Decodes one sequence without joining surrogates; returns the code point
// and sets length, or returns kReplacement with length 1.
char32_t DecodeSequence(std::string_view text, size_t i, size_t& length)
{
    // Bytes are read relative to i; callers must pass i < text.size(), and bytes past the lead are
    // read only after the length check below.
    auto byte = [&](size_t k) { return static_cast<unsigned char>(text[i + k]); };
    unsigned char lead = byte(0);
    length = 1;
    if (lead < 0x80)
        return lead;
    size_t need;
    char32_t value;
    char32_t minimum;
    if ((lead & 0xE0) == 0xC0) {
        // The lead byte's free bits start the value, and minimum rejects overlong forms: C0 80
        // decodes to 0, below 0x80, so it gives U+FFFD with length 1.
        need = 1, value = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        need = 2, value = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        need = 3, value = lead & 0x07, minimum = 0x10000;
    } else {
        return kReplacement;
    }
    // The bytes i+1 to i+need must lie inside the text, so a sequence cut off at the end gives
    // U+FFFD.
    if (i + need >= text.size())
        return kReplacement;
    for (size_t k = 1; k <= need; ++k) {
        if (!IsContinuation(byte(k)))
            return kReplacement;
        // Example: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
        value = (value << 6) | (byte(k) & 0x3F);
    }
    if (value < minimum || value > 0x10FFFF)
        return kReplacement;
    length = need + 1;
    return value;
}

} // namespace

char32_t NextCodePoint(std::string_view text, size_t& i)
{
    size_t length;
    char32_t value = DecodeSequence(text, i, length);
    i += length;
    // A high surrogate directly followed by a low one is one character.
    if (value >= 0xD800 && value <= 0xDBFF && i < text.size()) {
        size_t next;
        char32_t low = DecodeSequence(text, i, next);
        // Example: ED A0 80 decodes to 0xD800 and ED B0 80 to 0xDC00, joined as 0x10000; if the
        // second is no low surrogate, i stays just after the first.
        if (low >= 0xDC00 && low <= 0xDFFF) {
            i += next;
            return 0x10000 + ((value - 0xD800) << 10) + (low - 0xDC00);
        }
    }
    // A lone surrogate gives U+FFFD, but i has still moved past all three of its bytes.
    if (value >= 0xD800 && value <= 0xDFFF)
        return kReplacement;
    return value;
}

void AppendUtf8AsWide(std::string_view text, std::wstring& out)
{
    out.reserve(out.size() + text.size());
    size_t i = 0;
    while (i < text.size()) {
        auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            out.push_back(static_cast<wchar_t>(lead));
            ++i;
            continue;
        }
        out.push_back(static_cast<wchar_t>(NextCodePoint(text, i)));
    }
}

std::wstring Utf8ToWide(std::string_view text)
{
    std::wstring out;
    AppendUtf8AsWide(text, out);
    return out;
}

void AppendUtf8(char32_t c, std::string& out)
{
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        // Example: U+20AC gives E2 82 AC.
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

std::string LowerAscii(std::string text)
{
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

std::string WideToUtf8(std::wstring_view text)
{
    std::string out;
    out.reserve(text.size());
    for (wchar_t w : text) {
        auto c = static_cast<char32_t>(w);
        // Surrogates and values past 0x10FFFF have no UTF-8 form, so they are written as U+FFFD.
        if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)
            c = kReplacement;
        AppendUtf8(c, out);
    }
    return out;
}

} // namespace wbk
