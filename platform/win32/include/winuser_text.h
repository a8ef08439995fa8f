// The character test of user32. It classifies by Unicode, whatever the
// language settings of the C library, as it does on Windows.
#pragma once

#include <winnt.h>

BOOL WINAPI IsCharAlphaNumericW(WCHAR ch);

#define IsCharAlphaNumeric IsCharAlphaNumericW
