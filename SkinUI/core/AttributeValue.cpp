#include "SkinUI/core/AttributeValue.h"

#include <climits>
#include <cwchar>

namespace SkinUI {

namespace {

// wcstol and wcstoul as they read on Windows, where long is 32 bits: a
// number out of range gives the nearest limit (wcstoul: 0xFFFFFFFF), and a
// negative wcstoul result wraps as it does there.
LONG ReadLong(LPCWSTR pstr, LPWSTR* end)
{
    long long value = wcstoll(pstr, end, 10);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<LONG>(value);
}

DWORD ReadHex(LPCWSTR pstr)
{
    LPCWSTR digits = pstr;
    while (*digits > L'\0' && *digits <= L' ')
        ++digits;
    bool negative = *digits == L'-';
    if (*digits == L'-' || *digits == L'+')
        ++digits;
    // Neither a second sign nor blanks may follow a sign.
    if (*digits == L'-' || *digits == L'+' || (*digits > L'\0' && *digits <= L' '))
        return 0;
    unsigned long long magnitude = wcstoull(digits, nullptr, 16);
    if (magnitude > 0xFFFFFFFFull)
        return 0xFFFFFFFF;
    DWORD value = static_cast<DWORD>(magnitude);
    return negative ? 0u - value : value;
}

} // namespace

int ParseAttributeInt(LPCWSTR pstrValue)
{
    return ReadLong(pstrValue ? pstrValue : L"", nullptr);
}

void ParseAttributeNumbers(LPCWSTR pstrValue, LONG* values, int count)
{
    LPWSTR pstr = const_cast<LPWSTR>(pstrValue ? pstrValue : L"");
    for (int i = 0; i < count; ++i) {
        values[i] = ReadLong(pstr, &pstr);
        // The separator is skipped unchecked, but never the terminator.
        if (*pstr)
            ++pstr;
    }
}

RECT ParseAttributeRect(LPCWSTR pstrValue)
{
    LONG parts[4];
    ParseAttributeNumbers(pstrValue, parts, 4);
    return RECT{parts[0], parts[1], parts[2], parts[3]};
}

SIZE ParseAttributeSize(LPCWSTR pstrValue)
{
    LONG parts[2];
    ParseAttributeNumbers(pstrValue, parts, 2);
    return SIZE{parts[0], parts[1]};
}

DWORD ParseAttributeColor(LPCWSTR pstrValue, bool skipBlanks)
{
    LPCWSTR pstr = pstrValue ? pstrValue : L"";
    if (skipBlanks)
        while (*pstr > L'\0' && *pstr <= L' ')
            ++pstr;
    if (*pstr == L'#')
        ++pstr;
    return ReadHex(pstr);
}

bool ParseAttributeBool(LPCWSTR pstrValue)
{
    return pstrValue && wcscmp(pstrValue, L"true") == 0;
}

} // namespace SkinUI
