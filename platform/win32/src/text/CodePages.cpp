// Code-page conversion. UTF-8 (also the ANSI and OEM code page here),
// UTF-7 and 1252 are converted by the layer itself; every other code page,
// 936 (GBK) first of all, goes through iconv under its "CP<number>" name.
//
// Wide text is UTF-32 here. A character past U+FFFF is one wide character,
// where Windows' UTF-16 holds a surrogate pair; a surrogate pair in wide
// text (as text converted from UTF-16 may hold) is taken as the character it
// stands for. A code page that lacks such a character writes two default
// characters for it, one for each unit Windows would see, so that byte
// counts agree with Windows'.
#include "kernel/LastErrorSlot.h"
#include "text/BestFit1252.h"
#include "text/TextCodec.h"
#include "text/Utf7.h"

#include <stringapiset.h>
#include <winerror.h>

#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <cwchar>
#include <optional>
#include <string>

namespace {

// Bytes 0x80 to 0x9F of code page 1252; the rest is Latin-1. The five
// undefined bytes map to the C1 controls of the same value, as Windows does.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The flags the table-driven code pages take; any other is refused.
constexpr DWORD kDecodeFlags = MB_PRECOMPOSED | MB_COMPOSITE | MB_USEGLYPHCHARS | MB_ERR_INVALID_CHARS;
constexpr DWORD kEncodeFlags =
    WC_COMPOSITECHECK | WC_DISCARDNS | WC_SEPCHARS | WC_DEFAULTCHAR | WC_ERR_INVALID_CHARS | WC_NO_BEST_FIT_CHARS;

// The default characters a character the code page lacks becomes: two for
// one past U+FFFF, as for the two units of its surrogate pair.
void AppendDefault(std::string& out, const std::string& defaultChar, wchar_t c)
{
    out += defaultChar;
    if (static_cast<char32_t>(c) > 0xFFFF)
        out += defaultChar;
}

bool IsUtf8(UINT codePage)
{
    return codePage == CP_UTF8 || codePage == CP_ACP || codePage == CP_OEMCP || codePage == CP_THREAD_ACP ||
           codePage == CP_MACCP;
}

std::string IconvName(UINT codePage)
{
    return "CP" + std::to_string(codePage);
}

bool IconvKnows(UINT codePage)
{
    iconv_t converter = iconv_open("WCHAR_T", IconvName(codePage).c_str());
    if (converter == reinterpret_cast<iconv_t>(-1))
        return false;
    iconv_close(converter);
    return true;
}

// Decodes through iconv. An invalid or cut sequence fails when strict, else
// becomes "?" for one byte, as Windows' tables give the code page's default
// character.
std::optional<std::wstring> IconvDecode(UINT codePage, const char* bytes, size_t length, bool strict)
{
    iconv_t converter = iconv_open("WCHAR_T", IconvName(codePage).c_str());
    if (converter == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    std::wstring out;
    wchar_t buffer[512];
    char* in = const_cast<char*>(bytes);
    size_t inLeft = length;
    while (inLeft > 0) {
        char* outPointer = reinterpret_cast<char*>(buffer);
        size_t outLeft = sizeof buffer;
        size_t result = iconv(converter, &in, &inLeft, &outPointer, &outLeft);
        out.append(buffer, (sizeof buffer - outLeft) / sizeof(wchar_t));
        if (result == static_cast<size_t>(-1) && errno != E2BIG) {
            if (strict) {
                iconv_close(converter);
                return std::nullopt;
            }
            out += L'?';
            ++in;
            --inLeft;
            iconv(converter, nullptr, nullptr, nullptr, nullptr);
        }
    }
    iconv_close(converter);
    return out;
}

// Encodes through iconv; a character the code page lacks becomes the
// default character.
std::string IconvEncode(UINT codePage, const wchar_t* text, size_t length, const std::string& defaultChar,
                        bool& usedDefault)
{
    std::string out;
    iconv_t converter = iconv_open(IconvName(codePage).c_str(), "WCHAR_T");
    if (converter == reinterpret_cast<iconv_t>(-1))
        return out;
    char buffer[1024];
    char* in = reinterpret_cast<char*>(const_cast<wchar_t*>(text));
    size_t inLeft = length * sizeof(wchar_t);
    while (inLeft > 0) {
        char* outPointer = buffer;
        size_t outLeft = sizeof buffer;
        size_t result = iconv(converter, &in, &inLeft, &outPointer, &outLeft);
        out.append(buffer, sizeof buffer - outLeft);
        if (result == static_cast<size_t>(-1) && errno != E2BIG) {
            wchar_t lacking;
            std::memcpy(&lacking, in, sizeof lacking);
            AppendDefault(out, defaultChar, lacking);
            usedDefault = true;
            in += sizeof(wchar_t);
            inLeft -= std::min(inLeft, sizeof(wchar_t));
            iconv(converter, nullptr, nullptr, nullptr, nullptr);
        }
    }
    iconv_close(converter);
    return out;
}

std::optional<std::wstring> Decode(UINT codePage, const char* bytes, size_t length, bool strict)
{
    if (IsUtf8(codePage)) {
        bool invalid = false;
        std::wstring out = win32::Utf8ToWide(std::string_view(bytes, length), &invalid);
        if (invalid && strict)
            return std::nullopt;
        return out;
    }
    if (codePage == 1252) {
        std::wstring out(length, L'\0');
        for (size_t i = 0; i < length; ++i) {
            auto byte = static_cast<unsigned char>(bytes[i]);
            out[i] = byte >= 0x80 && byte < 0xA0 ? static_cast<wchar_t>(kCp1252High[byte - 0x80]) : byte;
        }
        return out;
    }
    return IconvDecode(codePage, bytes, length, strict);
}

// Encodes as code page 1252: its own characters, then, unless bestFit is
// off, the near characters of its best-fit table, then the default.
std::string Encode1252(const wchar_t* text, size_t length, bool bestFit, const std::string& defaultChar,
                       bool& usedDefault)
{
    std::string out;
    out.reserve(length);
    for (size_t i = 0; i < length; ++i) {
        wchar_t c = text[i];
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            out += static_cast<char>(c);
            continue;
        }
        int found = -1;
        for (int k = 0; k < 32 && found < 0; ++k)
            if (static_cast<wchar_t>(kCp1252High[k]) == c)
                found = k;
        if (found >= 0) {
            out += static_cast<char>(0x80 + found);
            continue;
        }
        int fit = bestFit ? win32::BestFit1252(static_cast<char32_t>(c)) : -1;
        if (fit >= 0) {
            out += static_cast<char>(fit);
        } else {
            AppendDefault(out, defaultChar, c);
            usedDefault = true;
        }
    }
    return out;
}

} // namespace

UINT WINAPI GetACP(void)
{
    return CP_UTF8;
}

UINT WINAPI GetOEMCP(void)
{
    return CP_UTF8;
}

BOOL WINAPI IsValidCodePage(UINT CodePage)
{
    if (CodePage == CP_UTF8 || CodePage == CP_UTF7 || CodePage == 1252)
        return TRUE;
    if (CodePage == CP_ACP || CodePage == CP_OEMCP || CodePage == CP_MACCP || CodePage == CP_THREAD_ACP)
        return FALSE;
    return IconvKnows(CodePage);
}

int WINAPI MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCSTR lpMultiByteStr, int cbMultiByte,
                               LPWSTR lpWideCharStr, int cchWideChar)
{
    // Check the arguments as Windows does.
    if (!lpMultiByteStr || cbMultiByte == 0 || cbMultiByte < -1 || cchWideChar < 0 ||
        (cchWideChar > 0 && !lpWideCharStr) ||
        (lpWideCharStr && static_cast<const void*>(lpWideCharStr) == static_cast<const void*>(lpMultiByteStr))) {
        win32::SetThreadLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // UTF-8 takes only MB_ERR_INVALID_CHARS, UTF-7 no flag at all, the
    // table-driven code pages theirs; the ANSI code page (UTF-8 here) takes
    // whatever code written for a legacy one passes.
    bool flagsRefused = (CodePage == CP_UTF8 && (dwFlags & ~static_cast<DWORD>(MB_ERR_INVALID_CHARS))) ||
                        (CodePage == CP_UTF7 && dwFlags != 0) ||
                        (!IsUtf8(CodePage) && CodePage != CP_UTF7 && (dwFlags & ~kDecodeFlags));
    if (flagsRefused) {
        win32::SetThreadLastError(ERROR_INVALID_FLAGS);
        return 0;
    }
    if (!IsUtf8(CodePage) && CodePage != CP_UTF7 && CodePage != 1252 && !IconvKnows(CodePage)) {
        win32::SetThreadLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }

    // Convert. A length of -1 takes the text with its NUL.
    size_t length = cbMultiByte == -1 ? std::strlen(lpMultiByteStr) + 1 : static_cast<size_t>(cbMultiByte);
    if (IsUtf8(CodePage)) {
        // UTF-8, the ANSI code page here, decodes straight into the caller's
        // buffer: skin files of megabytes pass through this call.
        bool invalid = false;
        size_t capacity = static_cast<size_t>(cchWideChar);
        size_t count = win32::Utf8DecodeInto(std::string_view(lpMultiByteStr, length),
                                             cchWideChar ? lpWideCharStr : nullptr, capacity, &invalid);
        if (invalid && (dwFlags & MB_ERR_INVALID_CHARS)) {
            win32::SetThreadLastError(ERROR_NO_UNICODE_TRANSLATION);
            return 0;
        }
        if (cchWideChar != 0 && count > capacity) {
            win32::SetThreadLastError(ERROR_INSUFFICIENT_BUFFER);
            return 0;
        }
        return static_cast<int>(count);
    }
    auto wide = CodePage == CP_UTF7 ? std::optional(win32::Utf7Decode(std::string_view(lpMultiByteStr, length)))
                                    : Decode(CodePage, lpMultiByteStr, length, dwFlags & MB_ERR_INVALID_CHARS);
    if (!wide) {
        win32::SetThreadLastError(ERROR_NO_UNICODE_TRANSLATION);
        return 0;
    }

    // Answer the size or fill the buffer.
    if (cchWideChar == 0)
        return static_cast<int>(wide->size());
    if (wide->size() > static_cast<size_t>(cchWideChar)) {
        std::wmemcpy(lpWideCharStr, wide->data(), static_cast<size_t>(cchWideChar));
        win32::SetThreadLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::wmemcpy(lpWideCharStr, wide->data(), wide->size());
    return static_cast<int>(wide->size());
}

int WINAPI WideCharToMultiByte(UINT CodePage, DWORD dwFlags, LPCWSTR lpWideCharStr, int cchWideChar,
                               LPSTR lpMultiByteStr, int cbMultiByte, LPCSTR lpDefaultChar,
                               LPBOOL lpUsedDefaultChar)
{
    // Check the arguments. CP_UTF8 takes no default character, as on
    // Windows; the ANSI code page (UTF-8 here) accepts one and never uses it,
    // because code written for a legacy ANSI code page passes them.
    if (!lpWideCharStr || cchWideChar == 0 || cchWideChar < -1 || cbMultiByte < 0 ||
        (cbMultiByte > 0 && !lpMultiByteStr)) {
        win32::SetThreadLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (CodePage == CP_UTF8 || CodePage == CP_UTF7) {
        if (lpDefaultChar || lpUsedDefaultChar) {
            win32::SetThreadLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        DWORD allowed = CodePage == CP_UTF8 ? WC_ERR_INVALID_CHARS : 0;
        if (dwFlags & ~allowed) {
            win32::SetThreadLastError(ERROR_INVALID_FLAGS);
            return 0;
        }
    } else if (!IsUtf8(CodePage) && (dwFlags & ~kEncodeFlags)) {
        win32::SetThreadLastError(ERROR_INVALID_FLAGS);
        return 0;
    }
    if (!IsUtf8(CodePage) && CodePage != CP_UTF7 && CodePage != 1252 && !IconvKnows(CodePage)) {
        win32::SetThreadLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }

    // Convert. A length of -1 takes the text with its NUL.
    size_t length = cchWideChar == -1 ? std::wcslen(lpWideCharStr) + 1 : static_cast<size_t>(cchWideChar);
    std::string defaultChar = lpDefaultChar ? std::string(1, lpDefaultChar[0]) : std::string("?");
    bool usedDefault = false;
    std::string bytes;
    if (IsUtf8(CodePage)) {
        bool invalid = false;
        bytes = win32::WideToUtf8(std::wstring_view(lpWideCharStr, length), &invalid);
        if (invalid && (dwFlags & WC_ERR_INVALID_CHARS)) {
            win32::SetThreadLastError(ERROR_NO_UNICODE_TRANSLATION);
            return 0;
        }
    } else if (CodePage == CP_UTF7) {
        bytes = win32::Utf7Encode(std::wstring_view(lpWideCharStr, length));
    } else if (CodePage == 1252) {
        bytes = Encode1252(lpWideCharStr, length, !(dwFlags & WC_NO_BEST_FIT_CHARS), defaultChar, usedDefault);
    } else {
        bytes = IconvEncode(CodePage, lpWideCharStr, length, defaultChar, usedDefault);
    }
    if (lpUsedDefaultChar)
        *lpUsedDefaultChar = usedDefault ? TRUE : FALSE;

    // Answer the size or fill the buffer.
    if (cbMultiByte == 0)
        return static_cast<int>(bytes.size());
    if (bytes.size() > static_cast<size_t>(cbMultiByte)) {
        std::memcpy(lpMultiByteStr, bytes.data(), static_cast<size_t>(cbMultiByte));
        win32::SetThreadLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::memcpy(lpMultiByteStr, bytes.data(), bytes.size());
    return static_cast<int>(bytes.size());
}
