// Resource ids and the predefined resource types of user32.
#pragma once

#include <winnt.h>

// Whether a name is a numeric id made with MAKEINTRESOURCE.
#define IS_INTRESOURCE(r) ((((ULONG_PTR)(r)) >> 16) == 0)

#define RT_BITMAP ((LPWSTR)((ULONG_PTR)((WORD)(2))))
#define RT_RCDATA ((LPWSTR)((ULONG_PTR)((WORD)(10))))
