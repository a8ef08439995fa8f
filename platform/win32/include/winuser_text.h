// The character tests of user32. They classify by Unicode, whatever the
// language settings of the C library, as they do on Windows.
#pragma once

#include <winnt.h>

BOOL WINAPI IsCharAlphaW(WCHAR ch);
BOOL WINAPI IsCharAlphaNumericW(WCHAR ch);

#define IsCharAlpha IsCharAlphaW
#define IsCharAlphaNumeric IsCharAlphaNumericW
