#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace {

std::string ToCodePage(UINT codePage, const std::wstring& text, BOOL* usedDefault = nullptr)
{
    int size = WideCharToMultiByte(codePage, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                   usedDefault);
    std::string bytes(static_cast<size_t>(size), '\0');
    EXPECT_EQ(WideCharToMultiByte(codePage, 0, text.c_str(), static_cast<int>(text.size()), bytes.data(), size,
                                  nullptr, usedDefault),
              size);
    return bytes;
}

std::wstring FromCodePage(UINT codePage, const std::string& bytes, DWORD flags = 0)
{
    int size = MultiByteToWideChar(codePage, flags, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring text(static_cast<size_t>(size), L'\0');
    MultiByteToWideChar(codePage, flags, bytes.data(), static_cast<int>(bytes.size()), text.data(), size);
    return text;
}

TEST(CodePages, ConvertBothWaysInEveryCodePage)
{
    struct Case {
        UINT codePage;
        std::wstring text;
        std::string bytes;
    } cases[] = {
        {936, L"\u5B89\u88C5", "\xB0\xB2\xD7\xB0"},
        {936, L"net 4.5", "net 4.5"},
        {CP_UTF8, L"\u5B89\u88C5", "\xE5\xAE\x89\xE8\xA3\x85"},
        {CP_UTF8, L"\U0001F600", "\xF0\x9F\x98\x80"},
        {CP_ACP, L"caf\u00E9", "caf\xC3\xA9"},
        {CP_OEMCP, L"\u00E9", "\xC3\xA9"},
        {CP_THREAD_ACP, L"x", "x"},
        {1252, L"\u20AC\u00E9\u0178", "\x80\xE9\x9F"},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(ToCodePage(test.codePage, test.text), test.bytes) << test.codePage;
        EXPECT_EQ(FromCodePage(test.codePage, test.bytes), test.text) << test.codePage;
    }
    EXPECT_EQ(GetACP(), static_cast<UINT>(CP_UTF8));
    EXPECT_TRUE(IsValidCodePage(936));
    EXPECT_TRUE(IsValidCodePage(1252));
    EXPECT_TRUE(IsValidCodePage(CP_UTF8));
    EXPECT_FALSE(IsValidCodePage(12345));
}

TEST(CodePages, LengthsBuffersAndTerminators)
{
    // -1 counts the NUL; 0 as the output size asks for the length.
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "abc", -1, nullptr, 0), 4);
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "abc", 3, nullptr, 0), 3);
    EXPECT_EQ(WideCharToMultiByte(936, 0, L"\u5B89", -1, nullptr, 0, nullptr, nullptr), 3);

    wchar_t small[2];
    SetLastError(0);
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "abc", -1, small, 2), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    char bytes[3];
    SetLastError(0);
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, L"\u5B89", -1, bytes, 3, nullptr, nullptr), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));

    struct Invalid {
        const char* what;
        int result;
    } invalid[] = {
        {"null input", MultiByteToWideChar(CP_UTF8, 0, nullptr, 3, small, 2)},
        {"zero length", MultiByteToWideChar(CP_UTF8, 0, "a", 0, small, 2)},
        {"unknown code page", MultiByteToWideChar(12345, 0, "a", 1, small, 2)},
        {"default char with UTF-8", WideCharToMultiByte(CP_UTF8, 0, L"a", 1, bytes, 3, "?", nullptr)},
    };
    for (const Invalid& test : invalid)
        EXPECT_EQ(test.result, 0) << test.what;
    SetLastError(0);
    MultiByteToWideChar(CP_UTF8, 0, nullptr, 3, small, 2);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

// ASCII runs are widened a block at a time; a character outside ASCII at
// any position of a block, and output buffers that end inside a block, must
// give exactly what a character-by-character decode gives.
TEST(CodePages, Utf8BlocksAroundEveryPosition)
{
    for (size_t length = 1; length <= 40; ++length) {
        for (size_t at = 0; at < length; ++at) {
            std::string bytes(length, 'x');
            std::wstring expected(length, L'x');
            for (size_t i = 0; i < length; ++i) {
                bytes[i] = static_cast<char>('a' + i % 26);
                expected[i] = static_cast<wchar_t>(L'a' + i % 26);
            }
            bytes.replace(at, 1, "\xE5\xAE\x89");
            expected[at] = L'\u5B89';
            ASSERT_EQ(FromCodePage(CP_UTF8, bytes), expected) << length << " " << at;

            // One character too few leaves the call failing, with the
            // characters that fitted written.
            std::wstring room(length - 1, L'#');
            SetLastError(0);
            if (length > 1) {
                EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), room.data(),
                                              static_cast<int>(room.size())),
                          0);
                EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
                EXPECT_EQ(room, expected.substr(0, length - 1)) << length << " " << at;
            }
        }
    }
}

TEST(CodePages, InvalidInputIsReplacedOrRefused)
{
    struct Case {
        UINT codePage;
        std::string bytes;
        std::wstring lenient;
    } cases[] = {
        {CP_UTF8, "a\xFF" "b", L"a\uFFFDb"},
        {CP_UTF8, "\xC0\xAF", L"\uFFFD\uFFFD"},       // Overlong "/".
        {CP_UTF8, "\xED\xA0\x80", L"\uFFFD\uFFFD"},    // A surrogate: lead and first trail, then the rest.
        {CP_UTF8, "\xE5\xAE", L"\uFFFD"},               // Cut short: one for the whole start.
        {936, "a\xB0", L"a?"},                          // A lead byte without its trail.
    };
    for (const Case& test : cases) {
        EXPECT_EQ(FromCodePage(test.codePage, test.bytes), test.lenient) << test.codePage;
        SetLastError(0);
        EXPECT_EQ(MultiByteToWideChar(test.codePage, MB_ERR_INVALID_CHARS, test.bytes.data(),
                                      static_cast<int>(test.bytes.size()), nullptr, 0),
                  0);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));
    }
    // A real U+FFFD is valid input.
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, "\xEF\xBF\xBD", 3, nullptr, 0), 1);

    // Characters a code page lacks become the default character.
    BOOL usedDefault = FALSE;
    EXPECT_EQ(ToCodePage(1252, L"a\u5B89", &usedDefault), "a?");
    EXPECT_TRUE(usedDefault);
    EXPECT_EQ(ToCodePage(936, L"\u00E9t\u00E9x", &usedDefault).back(), 'x');
    usedDefault = TRUE;
    EXPECT_EQ(ToCodePage(936, L"ok", &usedDefault), "ok");
    EXPECT_FALSE(usedDefault);
    char out[8];
    EXPECT_EQ(WideCharToMultiByte(1252, 0, L"\u5B89", 1, out, 8, "*", nullptr), 1);
    EXPECT_EQ(out[0], '*');
    // A lone surrogate is refused only when asked.
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, L"\xD800", 1, out, 8, nullptr, nullptr), 0);
    EXPECT_EQ(ToCodePage(CP_UTF8, std::wstring(1, static_cast<wchar_t>(0xD800))), "\xEF\xBF\xBD");
}

// Windows refuses a default character, the argument that reports its use,
// and flags other than the invalid-character ones for UTF-8, and any flag
// for UTF-7 (Wine accepts some of these for UTF-8, so they are tested here
// rather than in the table run under Wine).
TEST(CodePages, Utf8AndUtf7RefuseWhatWindowsRefuses)
{
    BOOL used = FALSE;
    char bytes[8];
    wchar_t wide[8];
    struct Outcome {
        int result;
        DWORD error;
    };
    auto encode = [&](UINT codePage, DWORD flags, const char* defaultChar, BOOL* usedDefault) {
        SetLastError(0);
        int result = WideCharToMultiByte(codePage, flags, L"ab", 2, bytes, 8, defaultChar, usedDefault);
        return Outcome{result, GetLastError()};
    };
    auto decode = [&](UINT codePage, DWORD flags) {
        SetLastError(0);
        int result = MultiByteToWideChar(codePage, flags, "ab", 2, wide, 8);
        return Outcome{result, GetLastError()};
    };
    struct Row {
        const char* what;
        Outcome outcome;
        DWORD error;
    } rows[] = {
        {"utf-8, default character", encode(CP_UTF8, 0, "*", nullptr), ERROR_INVALID_PARAMETER},
        {"utf-8, used-default argument", encode(CP_UTF8, 0, nullptr, &used), ERROR_INVALID_PARAMETER},
        {"utf-8, WC_NO_BEST_FIT_CHARS", encode(CP_UTF8, WC_NO_BEST_FIT_CHARS, nullptr, nullptr), ERROR_INVALID_FLAGS},
        {"utf-8, WC_COMPOSITECHECK", encode(CP_UTF8, WC_COMPOSITECHECK, nullptr, nullptr), ERROR_INVALID_FLAGS},
        {"utf-7, WC_ERR_INVALID_CHARS", encode(CP_UTF7, WC_ERR_INVALID_CHARS, nullptr, nullptr), ERROR_INVALID_FLAGS},
        {"utf-8, MB_PRECOMPOSED", decode(CP_UTF8, MB_PRECOMPOSED), ERROR_INVALID_FLAGS},
        {"utf-8, MB_USEGLYPHCHARS", decode(CP_UTF8, MB_USEGLYPHCHARS), ERROR_INVALID_FLAGS},
        {"utf-7, MB_ERR_INVALID_CHARS", decode(CP_UTF7, MB_ERR_INVALID_CHARS), ERROR_INVALID_FLAGS},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(row.outcome.result, 0) << row.what;
        EXPECT_EQ(row.outcome.error, row.error) << row.what;
    }
    // The ANSI code page is UTF-8 here, but code written for a legacy one
    // passes a default character: it is taken and never used.
    used = TRUE;
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, L"ab", 2, bytes, 8, "?", &used), 2);
    EXPECT_FALSE(used);
}

// Wide text is UTF-32 here: a character past U+FFFF is one wide character,
// and a surrogate pair in wide text stands for the character it encodes.
TEST(CodePages, CharactersBeyondTheBasicPlane)
{
    const std::wstring pair = {static_cast<wchar_t>(0xD83D), static_cast<wchar_t>(0xDE00)};
    const std::wstring single = L"\U0001F600";
    const std::string utf8 = "\xF0\x9F\x98\x80";
    const std::string utf7 = "+2D3eAA-";

    // Decoding gives one wide character where Windows gives two.
    EXPECT_EQ(FromCodePage(CP_UTF8, utf8), single);
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, utf8.data(), 4, nullptr, 0), 1);
    EXPECT_EQ(FromCodePage(CP_UTF7, utf7), single);

    // Both forms encode alike.
    for (const std::wstring& text : {pair, single}) {
        EXPECT_EQ(ToCodePage(CP_UTF8, text), utf8);
        EXPECT_EQ(ToCodePage(CP_UTF7, text), utf7);
        // A code page that lacks the character writes a default for each of
        // its UTF-16 units, as Windows does.
        BOOL used = FALSE;
        EXPECT_EQ(ToCodePage(1252, text, &used), "??");
        EXPECT_TRUE(used);
    }

    // Values past U+10FFFF exist only in UTF-32: they are invalid.
    const std::wstring beyond(1, static_cast<wchar_t>(0x110000));
    EXPECT_EQ(ToCodePage(CP_UTF8, beyond), "\xEF\xBF\xBD");
    char bytes[8];
    SetLastError(0);
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, beyond.c_str(), 1, bytes, 8, nullptr, nullptr), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));
}

TEST(StringFunctions, CopyCompareAndMeasure)
{
    wchar_t buffer[8];
    EXPECT_STREQ(lstrcpynW(buffer, L"abcdefghij", 5), L"abcd");
    EXPECT_STREQ(lstrcatW(buffer, L"XY"), L"abcdXY");
    EXPECT_EQ(lstrlenW(buffer), 6);
    EXPECT_EQ(lstrlenA(nullptr), 0);
    char narrow[8];
    EXPECT_STREQ(lstrcpyA(narrow, "kes"), "kes");
    EXPECT_STREQ(lstrcpynA(narrow, "kestrova", 1), "");

    struct Case {
        const wchar_t* a;
        const wchar_t* b;
        int compare;
        int compareIgnoringCase;
    } cases[] = {
        {L"abc", L"abc", 0, 0},     {L"abc", L"ABC", -1, 0},   {L"a", L"B", -1, -1},
        {L"B", L"a", 1, 1},         {L"\u00C9t\u00E9", L"\u00E9T\u00C9", 1, 0}, {L"ab", L"abc", -1, -1},
    };
    for (const Case& test : cases) {
        auto sign = [](int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); };
        EXPECT_EQ(sign(lstrcmpW(test.a, test.b)), test.compare) << test.a << " " << test.b;
        EXPECT_EQ(sign(lstrcmpiW(test.a, test.b)), test.compareIgnoringCase) << test.a << " " << test.b;
    }
    EXPECT_EQ(lstrcmpiA("ZARVEL", "zarvel"), 0);
}

} // namespace

// Settled under Wine: these answers are also what the C runtime's iswalnum
// gives there, in the "C" locale.
TEST(StringFunctions, CharacterTestClassifiesByUnicode)
{
    struct Case {
        WCHAR ch;
        BOOL alphaNumeric;
    } cases[] = {
        {L'a', TRUE},      {L'Z', TRUE},       {L'7', TRUE},       {L'_', FALSE},      {L' ', FALSE},
        {L'\u00E9', TRUE}, {L'\u5B89', TRUE},  {L'\u0416', TRUE},  {L'\u0660', TRUE},  {L'\uFF11', TRUE},
        {L'\u2014', FALSE}, {L'\u00A0', FALSE}, {L'\u3000', FALSE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.alphaNumeric, IsCharAlphaNumericW(c.ch)) << static_cast<unsigned>(c.ch);
}
