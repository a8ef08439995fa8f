// The value formats of skin attributes, shared by every control's
// SetAttribute and the dialog builder:
// - integer: decimal, read as wcstol reads it (blanks, a sign, digits;
//   nothing numeric gives 0);
// - list of numbers (l,t,r,b or cx,cy): each number read the same way, with
//   exactly one character after it skipped unchecked (normally a comma);
//   missing numbers are 0;
// - colour: an optional '#', then hexadecimal digits read into 0xAARRGGBB,
//   so six digits leave the alpha at 0;
// - boolean: true only for the exact text "true".
#pragma once

#include <windows.h>

namespace SkinUI {

int ParseAttributeInt(LPCWSTR pstrValue);
// Reads count numbers into values.
void ParseAttributeNumbers(LPCWSTR pstrValue, LONG* values, int count);
RECT ParseAttributeRect(LPCWSTR pstrValue);
SIZE ParseAttributeSize(LPCWSTR pstrValue);
// With skipBlanks, blanks before the optional '#' are passed over too.
DWORD ParseAttributeColor(LPCWSTR pstrValue, bool skipBlanks = false);
bool ParseAttributeBool(LPCWSTR pstrValue);

} // namespace SkinUI
