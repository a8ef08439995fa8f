#include "text/Utf7.h"

#include <cassert>
#include <cstdint>

namespace win32 {

namespace {

constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The characters written as themselves. The set's "optional" marks
// (!"#$%&*;<=>@[]^_`{|}) are shifted, as Windows writes them; NUL is
// written as itself.
bool IsDirect(char32_t c)
{
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
        return true;
    switch (c) {
    case 0: case '\t': case '\n': case '\r': case ' ':
    case '\'': case '(': case ')': case ',': case '-': case '.': case '/': case ':': case '?':
        return true;
    default:
        return false;
    }
}

int Base64Value(unsigned char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

// Appends a UTF-16 unit to wide text, joining it with a high surrogate
// before it into one character.
void AppendUnit(std::wstring& out, char32_t unit)
{
    if (unit >= 0xDC00 && unit <= 0xDFFF && !out.empty()) {
        auto high = static_cast<char32_t>(out.back());
        if (high >= 0xD800 && high <= 0xDBFF) {
            out.back() = static_cast<wchar_t>(0x10000 + ((high - 0xD800) << 10) + (unit - 0xDC00));
            return;
        }
    }
    out += static_cast<wchar_t>(unit);
}

} // namespace

std::string Utf7Encode(std::wstring_view text)
{
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        auto c = static_cast<char32_t>(text[i]);
        if (c == '+') {
            out += "+-";
            ++i;
            continue;
        }
        if (IsDirect(c)) {
            out += static_cast<char>(c);
            ++i;
            continue;
        }

        // A shifted run: the UTF-16 units of every character up to the next
        // direct one, six bits to a letter, the last letter padded with
        // zero bits.
        out += '+';
        uint32_t bits = 0;
        int count = 0;
        auto put = [&](char32_t unit) {
            bits = (bits << 16) | unit;
            count += 16;
            while (count >= 6) {
                count -= 6;
                out += kBase64[(bits >> count) & 0x3F];
            }
        };
        for (; i < text.size(); ++i) {
            c = static_cast<char32_t>(text[i]);
            if (IsDirect(c) || c == '+')
                break;
            if (c > 0x10FFFF)
                c = 0xFFFD;
            if (c > 0xFFFF) {
                put(0xD800 + ((c - 0x10000) >> 10));
                put(0xDC00 + ((c - 0x10000) & 0x3FF));
            } else {
                put(c);
            }
        }
        if (count > 0)
            out += kBase64[(bits << (6 - count)) & 0x3F];
        out += '-';
    }
    return out;
}

std::wstring Utf7Decode(std::string_view bytes)
{
    std::wstring out;
    size_t i = 0;
    while (i < bytes.size()) {
        auto byte = static_cast<unsigned char>(bytes[i++]);
        if (byte != '+') {
            out += static_cast<wchar_t>(byte);
            continue;
        }
        if (i < bytes.size() && bytes[i] == '-') {
            out += L'+';
            ++i;
            continue;
        }

        // A shifted run lasts while base64 letters do; a "-" right after it
        // is its end mark and is dropped, any other character stays.
        uint32_t bits = 0;
        int count = 0;
        for (; i < bytes.size(); ++i) {
            int value = Base64Value(static_cast<unsigned char>(bytes[i]));
            if (value < 0)
                break;
            bits = (bits << 6) | static_cast<uint32_t>(value);
            count += 6;
            if (count >= 16) {
                count -= 16;
                AppendUnit(out, (bits >> count) & 0xFFFF);
            }
            assert(count < 16);
        }
        if (i < bytes.size() && bytes[i] == '-')
            ++i;
    }
    return out;
}

} // namespace win32
