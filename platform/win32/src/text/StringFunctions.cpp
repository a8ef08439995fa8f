// The lstr* string helpers.
#include "text/TextCodec.h"

#include <winbase.h>

#include <cstring>
#include <cwchar>

namespace {

// Ignoring case first and ordering by case only between otherwise equal
// texts (lower case first) follows word order for the letters in practice.
int CompareLikeWords(const std::wstring& a, const std::wstring& b)
{
    int folded = win32::CompareIgnoringCase(a, b);
    if (folded != 0)
        return folded;
    // CompareIgnoringCase gives 0 only for texts of equal length, so b[i] is always in range here.
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i] == b[i])
            continue;
        // A character FoldCase leaves unchanged counts as lower case, so "abc" against "Abc"
        // returns -1 at index 0.
        bool aLower = win32::FoldCase(a[i]) == a[i];
        return aLower ? -1 : 1;
    }
    // Reached only when the texts are identical, character for character.
    return 0;
}

} // namespace

int WINAPI lstrlenA(LPCSTR lpString)
{
    // A null pointer reads as an empty text of length 0.
    return lpString ? static_cast<int>(std::strlen(lpString)) : 0;
}

int WINAPI lstrlenW(LPCWSTR lpString)
{
    return lpString ? static_cast<int>(std::wcslen(lpString)) : 0;
}

LPSTR WINAPI lstrcpyA(LPSTR lpString1, LPCSTR lpString2)
{
    // With either pointer null nothing is copied and the caller gets nullptr, not lpString1.
    if (!lpString1 || !lpString2)
        return nullptr;
    return std::strcpy(lpString1, lpString2);
}

LPWSTR WINAPI lstrcpyW(LPWSTR lpString1, LPCWSTR lpString2)
{
    if (!lpString1 || !lpString2)
        return nullptr;
    return std::wcscpy(lpString1, lpString2);
}

LPSTR WINAPI lstrcpynA(LPSTR lpString1, LPCSTR lpString2, int iMaxLength)
{
    // Copies at most iMaxLength - 1 characters and always ends the text.
    if (!lpString1 || !lpString2 || iMaxLength <= 0)
        return lpString1;
    // For iMaxLength 4 and source "hello", three characters are copied and the terminator goes at
    // index 3, giving "hel"; iMaxLength 1 writes only the terminator.
    int i = 0;
    for (; i < iMaxLength - 1 && lpString2[i]; ++i)
        lpString1[i] = lpString2[i];
    lpString1[i] = '\0';
    return lpString1;
}

LPWSTR WINAPI lstrcpynW(LPWSTR lpString1, LPCWSTR lpString2, int iMaxLength)
{
    if (!lpString1 || !lpString2 || iMaxLength <= 0)
        return lpString1;
    int i = 0;
    for (; i < iMaxLength - 1 && lpString2[i]; ++i)
        lpString1[i] = lpString2[i];
    lpString1[i] = L'\0';
    return lpString1;
}

LPSTR WINAPI lstrcatA(LPSTR lpString1, LPCSTR lpString2)
{
    // With either pointer null, nothing is appended and nullptr is returned.
    if (!lpString1 || !lpString2)
        return nullptr;
    return std::strcat(lpString1, lpString2);
}

LPWSTR WINAPI lstrcatW(LPWSTR lpString1, LPCWSTR lpString2)
{
    if (!lpString1 || !lpString2)
        return nullptr;
    return std::wcscat(lpString1, lpString2);
}

int WINAPI lstrcmpA(LPCSTR lpString1, LPCSTR lpString2)
{
    // Both texts are decoded as UTF-8 to wide text first, with null read as empty, so the A and W
    // forms order alike.
    return CompareLikeWords(win32::Utf8ToWide(lpString1 ? lpString1 : ""), win32::Utf8ToWide(lpString2 ? lpString2 : ""));
}

int WINAPI lstrcmpW(LPCWSTR lpString1, LPCWSTR lpString2)
{
    return CompareLikeWords(lpString1 ? lpString1 : L"", lpString2 ? lpString2 : L"");
}

int WINAPI lstrcmpiA(LPCSTR lpString1, LPCSTR lpString2)
{
    // Unlike lstrcmpA, texts differing only in case compare equal here, with no lower-case-first
    // tie-break.
    return win32::CompareIgnoringCase(win32::Utf8ToWide(lpString1 ? lpString1 : ""),
                                      win32::Utf8ToWide(lpString2 ? lpString2 : ""));
}

int WINAPI lstrcmpiW(LPCWSTR lpString1, LPCWSTR lpString2)
{
    return win32::CompareIgnoringCase(lpString1 ? lpString1 : L"", lpString2 ? lpString2 : L"");
}
