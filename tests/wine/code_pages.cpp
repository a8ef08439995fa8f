// Code pages: what UTF-8 input that is not valid becomes with and without
// MB_ERR_INVALID_CHARS, what lone surrogates become with and without
// WC_ERR_INVALID_CHARS, which flags and arguments each code page refuses,
// code page 1252's best-fit mapping and its WC_NO_BEST_FIT_CHARS switch, and
// UTF-7 both ways. The same source runs against our layer (a test compares it
// with the expected lines) and under Wine (scripts/check-under-wine.sh).
//
// Wide text is UTF-16 on Windows and UTF-32 in our layer, so wide results
// are printed as code points (a surrogate pair joined into one), and the
// number of wide characters is printed only for text inside the Basic
// Multilingual Plane, where both agree.
#include <windows.h>

#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

namespace {

std::string Hex(const char* bytes, int length)
{
    std::string text;
    char part[4];
    for (int i = 0; i < length; ++i) {
        snprintf(part, sizeof part, "%s%02X", i ? " " : "", static_cast<unsigned char>(bytes[i]));
        text += part;
    }
    return text;
}

// Text with its controls and bytes past ASCII written as \xNN.
std::string Printable(const char* text, int length = -1)
{
    std::string out;
    char part[8];
    if (length < 0)
        length = static_cast<int>(strlen(text));
    for (const char* c = text; c < text + length; ++c) {
        if (static_cast<unsigned char>(*c) >= 0x20 && static_cast<unsigned char>(*c) < 0x80) {
            out += *c;
        } else {
            snprintf(part, sizeof part, "\\x%02X", static_cast<unsigned char>(*c));
            out += part;
        }
    }
    return out;
}

// Code points, a surrogate pair joined where WCHAR is 16-bit.
std::string CodePoints(const WCHAR* text, int length)
{
    std::string out;
    char part[16];
    for (int i = 0; i < length; ++i) {
        unsigned long c = static_cast<unsigned long>(text[i]);
        if (sizeof(WCHAR) == 2 && c >= 0xD800 && c <= 0xDBFF && i + 1 < length && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<unsigned long>(text[i + 1]) - 0xDC00);
            ++i;
        }
        snprintf(part, sizeof part, "%sU+%04lX", out.empty() ? "" : " ", c);
        out += part;
    }
    return out;
}

// The error for a failed call, "ok" for one that worked.
std::string Outcome(int result)
{
    if (result != 0)
        return "ok";
    return "error " + std::to_string(GetLastError());
}

struct Bytes {
    const char* label;
    const char* bytes;
    bool outsideBmp; // Decodes to a character past U+FFFF.
};

// UTF-8 that is valid, and every way it can be invalid, decoded without and
// with MB_ERR_INVALID_CHARS.
void DecodeUtf8()
{
    const Bytes inputs[] = {
        {"ascii", "A", false},
        {"two bytes", "\xC3\xA9", false},
        {"three bytes", "\xE5\xAE\x89", false},
        {"four bytes", "\xF0\x9F\x98\x80", true},
        {"a real U+FFFD", "\xEF\xBF\xBD", false},
        {"U+FFFF", "\xEF\xBF\xBF", false},
        {"lone continuation", "A\x80" "B", false},
        {"two continuations", "\x80\xBF", false},
        {"cut two-byte at the end", "A\xC3", false},
        {"cut two-byte before ascii", "\xC3" "A", false},
        {"cut three-byte", "\xE5\xAE" "A", false},
        {"cut three-byte at the end", "A\xE5\xAE", false},
        {"cut four-byte", "\xF0\x9F\x98" "A", false},
        {"overlong NUL", "\xC0\x80", false},
        {"overlong slash", "\xC1\xAF", false},
        {"overlong three-byte", "\xE0\x80\xAF", false},
        {"overlong four-byte", "\xF0\x80\x80\xAF", false},
        {"encoded high surrogate", "\xED\xA0\x80", false},
        {"encoded low surrogate", "\xED\xBF\xBF", false},
        {"past U+10FFFF", "\xF4\x90\x80\x80", false},
        {"five-byte form", "\xF8\x88\x80\x80\x80", false},
        {"byte FE", "\xFE", false},
        {"byte FF", "A\xFF" "B", false},
        {"lead F5", "\xF5\x80\x80\x80", false},
        {"cut E0 A0 at the end", "A\xE0\xA0", false},
        {"cut F0 90 80 at the end", "A\xF0\x90\x80", false},
        {"lead then a lead", "\xC2\xC3\xA9", false},
        {"U+D7FF", "\xED\x9F\xBF", false},
        {"U+10FFFF", "\xF4\x8F\xBF\xBF", true},
        {"overlong E0 9F", "\xE0\x9F\xBF", false},
        {"F0 8F", "\xF0\x8F\xBF\xBF", false},
    };
    WCHAR wide[32];
    for (const Bytes& input : inputs) {
        int length = static_cast<int>(strlen(input.bytes));
        for (DWORD flags : {DWORD(0), DWORD(MB_ERR_INVALID_CHARS)}) {
            SetLastError(0xDEAD);
            int count = MultiByteToWideChar(CP_UTF8, flags, input.bytes, length, wide, 32);
            std::string shown = count ? CodePoints(wide, count) : Outcome(count);
            if (count && !input.outsideBmp)
                shown = std::to_string(count) + ": " + shown;
            printf("utf-8 [%s] %s%s: %s\n", Hex(input.bytes, length).c_str(), input.label,
                   flags ? " strict" : "", shown.c_str());
        }
    }
}

struct Wide {
    const char* label;
    std::vector<unsigned> units; // UTF-16 code units.
};

// Builds wide text from UTF-16 units: as they are where WCHAR is 16-bit;
// here a valid pair of units is one character, as the layer's wide text
// holds it, and a lone surrogate stays a lone surrogate.
std::basic_string<WCHAR> WideText(const std::vector<unsigned>& units)
{
    std::basic_string<WCHAR> text;
    for (size_t i = 0; i < units.size(); ++i) {
        unsigned c = units[i];
        if (sizeof(WCHAR) == 4 && c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        }
        text += static_cast<WCHAR>(c);
    }
    return text;
}

// Wide text, lone surrogates included, encoded as UTF-8 without and with
// WC_ERR_INVALID_CHARS.
void EncodeUtf8()
{
    const Wide inputs[] = {
        {"ascii", {0x41}},
        {"two bytes", {0xE9}},
        {"three bytes", {0x5B89}},
        {"surrogate pair", {0xD83D, 0xDE00}},
        {"U+FFFF", {0xFFFF}},
        {"lone high surrogate", {0x41, 0xD800, 0x42}},
        {"lone high surrogate at the end", {0x41, 0xD83D}},
        {"lone low surrogate", {0xDC00}},
        {"low before high", {0xDE00, 0xD83D}},
        {"two high surrogates", {0xD83D, 0xD83D, 0xDE00}},
    };
    char bytes[32];
    for (const Wide& input : inputs) {
        std::basic_string<WCHAR> text = WideText(input.units);
        for (DWORD flags : {DWORD(0), DWORD(WC_ERR_INVALID_CHARS)}) {
            SetLastError(0xDEAD);
            int count = WideCharToMultiByte(CP_UTF8, flags, text.c_str(), static_cast<int>(text.size()), bytes, 32,
                                            nullptr, nullptr);
            printf("to utf-8, %s%s: %s\n", input.label, flags ? " strict" : "",
                   count ? (std::to_string(count) + ": " + Hex(bytes, count)).c_str() : Outcome(count).c_str());
        }
    }
}

// Which flags and arguments each code page takes. Wine takes any flags
// and a default character (or the argument that reports its use) for UTF-8,
// where Windows refuses them as its documentation says (ERROR_INVALID_FLAGS
// for flags other than the invalid-character ones, ERROR_INVALID_PARAMETER
// for either default argument): our layer refuses them as Windows does, so
// those cases are tested with the layer's own tests, not here.
void FlagRules()
{
    struct Rule {
        const char* label;
        UINT codePage;
        DWORD flags;
        bool defaultChar;
        bool usedDefault;
    };
    const Rule encodes[] = {
        {"utf-8, WC_ERR_INVALID_CHARS", CP_UTF8, WC_ERR_INVALID_CHARS, false, false},
        {"utf-7, used-default argument", CP_UTF7, 0, false, true},
        {"utf-7, default character", CP_UTF7, 0, true, false},
        {"utf-7, WC_ERR_INVALID_CHARS", CP_UTF7, WC_ERR_INVALID_CHARS, false, false},
        {"utf-7, WC_NO_BEST_FIT_CHARS", CP_UTF7, WC_NO_BEST_FIT_CHARS, false, false},
        {"1252, used-default argument", 1252, 0, false, true},
        {"1252, default character", 1252, 0, true, false},
        {"1252, WC_ERR_INVALID_CHARS", 1252, WC_ERR_INVALID_CHARS, false, false},
        {"1252, WC_NO_BEST_FIT_CHARS", 1252, WC_NO_BEST_FIT_CHARS, false, false},
        {"1252, an unknown flag", 1252, 0x8000, false, false},
    };
    const WCHAR text[] = {0x41, 0x42, 0};
    char bytes[8];
    for (const Rule& rule : encodes) {
        BOOL used = 7;
        SetLastError(0xDEAD);
        int count = WideCharToMultiByte(rule.codePage, rule.flags, text, 2, bytes, 8, rule.defaultChar ? "*" : nullptr,
                                        rule.usedDefault ? &used : nullptr);
        printf("encode %s: %s\n", rule.label, Outcome(count).c_str());
    }
    const Rule decodes[] = {
        {"utf-8, MB_ERR_INVALID_CHARS", CP_UTF8, MB_ERR_INVALID_CHARS, false, false},
        {"utf-7, MB_ERR_INVALID_CHARS", CP_UTF7, MB_ERR_INVALID_CHARS, false, false},
        {"utf-7, MB_PRECOMPOSED", CP_UTF7, MB_PRECOMPOSED, false, false},
        {"1252, MB_PRECOMPOSED", 1252, MB_PRECOMPOSED, false, false},
        {"1252, MB_ERR_INVALID_CHARS", 1252, MB_ERR_INVALID_CHARS, false, false},
        {"1252, an unknown flag", 1252, 0x8000, false, false},
    };
    WCHAR wide[8];
    for (const Rule& rule : decodes) {
        SetLastError(0xDEAD);
        int count = MultiByteToWideChar(rule.codePage, rule.flags, "AB", 2, wide, 8);
        printf("decode %s: %s\n", rule.label, Outcome(count).c_str());
    }
}

// Code page 1252: its undefined bytes, exact and best-fit mappings with and
// without WC_NO_BEST_FIT_CHARS, a default character of the caller's, and
// then every character of the Basic Multilingual Plane that best fits, listed
// under the byte it becomes.
void CodePage1252()
{
    const unsigned char undefined[] = {0x80, 0x81, 0x8D, 0x8F, 0x90, 0x9D, 0x9F};
    WCHAR wide[4];
    for (unsigned char byte : undefined) {
        char in = static_cast<char>(byte);
        for (DWORD flags : {DWORD(0), DWORD(MB_ERR_INVALID_CHARS)}) {
            SetLastError(0xDEAD);
            int count = MultiByteToWideChar(1252, flags, &in, 1, wide, 4);
            printf("1252 byte %02X%s: %s\n", byte, flags ? " strict" : "",
                   count ? CodePoints(wide, count).c_str() : Outcome(count).c_str());
        }
    }

    const unsigned characters[] = {0x00E9, 0x20AC, 0x0081, 0x0100, 0x0141, 0x2260, 0x221E,
                                   0xFF21, 0x3000, 0x2019, 0x0410, 0x5B89, 0xD800};
    char bytes[8];
    for (unsigned c : characters) {
        WCHAR text[] = {static_cast<WCHAR>(c), 0};
        for (DWORD flags : {DWORD(0), DWORD(WC_NO_BEST_FIT_CHARS)}) {
            for (const char* fallback : {static_cast<const char*>(nullptr), "*"}) {
                BOOL used = 7;
                int count = WideCharToMultiByte(1252, flags, text, 1, bytes, 8, fallback, &used);
                printf("1252 of U+%04X%s%s: %s used %d\n", c, flags ? " no best fit" : "",
                       fallback ? " default *" : "", count ? Hex(bytes, count).c_str() : Outcome(count).c_str(),
                       used);
            }
        }
    }
    // A pair of surrogates becomes two default characters, one a unit.
    std::basic_string<WCHAR> pair = WideText({0xD83D, 0xDE00});
    BOOL used = 7;
    int count = WideCharToMultiByte(1252, 0, pair.c_str(), static_cast<int>(pair.size()), bytes, 8, nullptr, &used);
    printf("1252 of a surrogate pair: %s used %d\n", count ? Hex(bytes, count).c_str() : Outcome(count).c_str(), used);

    // The best-fit table, one line per byte that characters fit to.
    std::vector<std::string> fits(256);
    for (unsigned c = 0x100; c <= 0xFFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        WCHAR text[] = {static_cast<WCHAR>(c), 0};
        char exact = 0;
        BOOL usedExact = FALSE;
        if (WideCharToMultiByte(1252, WC_NO_BEST_FIT_CHARS, text, 1, &exact, 1, "\x01", &usedExact) == 1 &&
            !usedExact)
            continue;
        char byte = 0;
        BOOL usedBest = FALSE;
        if (WideCharToMultiByte(1252, 0, text, 1, &byte, 1, "\x01", &usedBest) != 1 || usedBest)
            continue;
        char part[8];
        snprintf(part, sizeof part, " %04X", c);
        fits[static_cast<unsigned char>(byte)] += part;
    }
    for (int byte = 0; byte < 256; ++byte)
        if (!fits[byte].empty())
            printf("1252 best fit to %02X:%s\n", byte, fits[byte].c_str());
}

// UTF-7 both ways: the directly encoded characters, the escapes, shifted
// runs and how they end, and what broken input becomes.
void Utf7()
{
    const Wide encodes[] = {
        {"plain", {0x48, 0x69, 0x20, 0x4D, 0x6F, 0x6D, 0x20, 0x2D, 0x263A, 0x2D, 0x21}},
        {"plus", {0x31, 0x2B, 0x31}},
        {"run before a full stop", {0x41, 0x2262, 0x391, 0x2E}},
        {"run at the end", {0x65E5, 0x672C, 0x8A9E}},
        {"optional directs", {0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x2A, 0x3B, 0x3C, 0x3D, 0x3E, 0x40, 0x5B, 0x5D,
                              0x5E, 0x5F, 0x60, 0x7B, 0x7C, 0x7D}},
        {"tilde and backslash", {0x7E, 0x5C}},
        {"controls", {0x09, 0x0A, 0x0D, 0x00, 0x01}},
        {"surrogate pair", {0xD83D, 0xDE00}},
        {"lone surrogate", {0xD800}},
    };
    char bytes[128];
    for (const Wide& input : encodes) {
        std::basic_string<WCHAR> text = WideText(input.units);
        int count =
            WideCharToMultiByte(CP_UTF7, 0, text.c_str(), static_cast<int>(text.size()), bytes, 128, nullptr, nullptr);
        bytes[count > 0 ? count : 0] = 0;
        printf("to utf-7, %s: %d [%s]\n", input.label, count, Printable(bytes, count).c_str());
    }
    const char* decodes[] = {
        "Hi Mom -+Jjo--!", "1+-1", "A+ImIDkQ.", "+ZeVnLIqe-", "+ZeVnLIqe", "+AGEAYgBj", "+AGE-x", "+AGEx",
        "+-+-", "+", "+-", "+A", "+AG", "+AGE", "+AGE!", "+AG-", "a+!b", "+2D3eAA-", "+2D0-", "+3gA-", "~\\",
        "\x80", "a\xC3\xA9", "+AAA-", "+/v8-", "+ImIDkQ=",
    };
    WCHAR wide[64];
    for (const char* input : decodes) {
        SetLastError(0xDEAD);
        int count = MultiByteToWideChar(CP_UTF7, 0, input, static_cast<int>(strlen(input)), wide, 64);
        printf("from utf-7 [%s]: %s\n", Printable(input).c_str(), count ? CodePoints(wide, count).c_str() : Outcome(count).c_str());
    }
}

} // namespace

int main()
{
    setvbuf(stdout, nullptr, _IONBF, 0);
    DecodeUtf8();
    EncodeUtf8();
    FlagRules();
    CodePage1252();
    Utf7();
    return 0;
}
