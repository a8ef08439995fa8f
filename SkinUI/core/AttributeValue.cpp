#include "SkinUI/core/AttributeValue.h"

#include <climits>
#include <cwchar>

namespace SkinUI {

namespace {

// wcstol and wcstoul as they read on Windows, where long is 32 bits: a
// number out of range gives the nearest limit (wcstoul: 0xFFFFFFFF), and a
// negative wcstoul result wraps as it does there.
bool IsDecimalDigit(WCHAR ch)
{
    return ch >= L'0' && ch <= L'9';
}

// The value of each ASCII hexadecimal digit; -1 for every other character.
constexpr auto kHexDigits = [] {
    struct {
        signed char value[128];
    } table = {};
    for (int ch = 0; ch < 128; ++ch)
        table.value[ch] = static_cast<signed char>(ch >= '0' && ch <= '9'   ? ch - '0'
                                                   : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
                                                   : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10
                                                                            : -1);
    return table;
}();

int HexDigitValue(WCHAR ch)
{
    // Unsigned, as wide characters are signed on some platforms and not on
    // others.
    const auto code = static_cast<unsigned long>(ch);
    return code < 128 ? kHexDigits.value[code] : -1;
}

LONG ReadLong(LPCWSTR pstr, LPWSTR* end)
{
    // The common case, a short run of digits with an optional minus, is
    // read here; anything else (blanks, a plus, nine digits or more) goes
    // to the C library, which reads it the same way.
    LPCWSTR digits = *pstr == L'-' ? pstr + 1 : pstr;
    if (IsDecimalDigit(digits[0])) {
        LONG magnitude = 0;
        int count = 0;
        while (count < 9 && IsDecimalDigit(digits[count]))
            magnitude = magnitude * 10 + (digits[count++] - L'0');
        if (!IsDecimalDigit(digits[count])) {
            if (end)
                *end = const_cast<LPWSTR>(digits + count);
            return digits == pstr ? magnitude : -magnitude;
        }
    }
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
    // Up to eight plain hexadecimal digits are read here. A "0x" prefix,
    // which wcstoull skips, and longer runs go to the C library.
    if (HexDigitValue(digits[0]) >= 0 && !(digits[0] == L'0' && (digits[1] == L'x' || digits[1] == L'X'))) {
        DWORD value = 0;
        int count = 0;
        for (int digit; count < 8 && (digit = HexDigitValue(digits[count])) >= 0; ++count)
            value = (value << 4) | static_cast<DWORD>(digit);
        if (HexDigitValue(digits[count]) < 0)
            return negative ? 0u - value : value;
    }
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
