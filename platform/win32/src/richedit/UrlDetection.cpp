/*
 * Finds addresses in a paragraph's text: at each word start it tries the prefixes in order,
 * extends a match to the next ending character, then strips trailing punctuation; ranges come back
 * in text order.
 */
#include "richedit/UrlDetection.h"

#include <cwchar>
#include <cwctype>

namespace win32::richedit {

namespace {

constexpr const wchar_t* kPrefixes[] = {
    L"http://", L"https://", L"ftp://", L"mailto:", L"file:", L"news:", L"telnet:", L"gopher:",
    L"wais:", L"prospero:", L"nntp:", L"www.",
};

// Only the text is lowercased, so each prefix must be written in lower case.
bool StartsWithNoCase(const std::wstring& text, size_t at, const wchar_t* prefix)
{
    for (size_t i = 0; prefix[i]; ++i)
        if (at + i >= text.size() || static_cast<wchar_t>(std::towlower(text[at + i])) != prefix[i])
            return false;
    return true;
}

bool EndsAddress(wchar_t c)
{
    return std::iswspace(c) || c == L'<' || c == L'>' || c == L'"' || c == L'(' || c == L')' || c == L'[' ||
           c == L']' || c == L'{' || c == L'}' || c < 0x20;
}

bool IsTrailingPunctuation(wchar_t c)
{
    return c == L'.' || c == L',' || c == L';' || c == L':' || c == L'!' || c == L'?' || c == L'\'';
}

} // namespace

std::vector<std::pair<int, int>> FindUrls(const std::wstring& text)
{
    std::vector<std::pair<int, int>> found;
    size_t i = 0;
    while (i < text.size()) {
        // An address starts a word.
        if (i > 0 && !EndsAddress(text[i - 1])) {
            ++i;
            continue;
        }
        size_t prefixLength = 0;
        for (const wchar_t* prefix : kPrefixes) {
            if (StartsWithNoCase(text, i, prefix)) {
                prefixLength = std::wcslen(prefix);
                break;
            }
        }
        if (!prefixLength) {
            ++i;
            continue;
        }
        size_t end = i + prefixLength;
        while (end < text.size() && !EndsAddress(text[end]))
            ++end;
        while (end > i + prefixLength && IsTrailingPunctuation(text[end - 1]))
            --end;
        if (end > i + prefixLength)
            found.emplace_back(static_cast<int>(i), static_cast<int>(end));
        // Scanning resumes after the address, so no second match starts inside it.
        i = end > i ? end : i + 1;
    }
    return found;
}

} // namespace win32::richedit
