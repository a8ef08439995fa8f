// Resource ids and the predefined resource types of user32.
#pragma once

#include <windef.h>
#include <winnt.h>

// Whether a name is a numeric id made with MAKEINTRESOURCE.
#define IS_INTRESOURCE(r) ((((ULONG_PTR)(r)) >> 16) == 0)

#define RT_BITMAP ((LPWSTR)((ULONG_PTR)((WORD)(2))))
#define RT_ICON ((LPWSTR)((ULONG_PTR)((WORD)(3))))
#define RT_RCDATA ((LPWSTR)((ULONG_PTR)((WORD)(10))))
#define RT_GROUP_ICON ((LPWSTR)((ULONG_PTR)((WORD)(14))))

// LoadImageW: image types and load flags.
#define IMAGE_BITMAP 0
#define IMAGE_ICON 1
#define IMAGE_CURSOR 2
#define LR_DEFAULTCOLOR 0x00000000
#define LR_LOADFROMFILE 0x00000010
#define LR_DEFAULTSIZE 0x00000040
#define LR_SHARED 0x00008000

// Loads an icon of a module: the group icon resource of that name (RT_GROUP_ICON)
// must exist and be well formed. Each call makes a new icon, which
// DestroyIcon frees. Bitmaps, cursors and loading from files are not
// supported here (ERROR_NOT_SUPPORTED).
HANDLE WINAPI LoadImageW(HINSTANCE hInst, LPCWSTR name, UINT type, int cx, int cy, UINT fuLoad);
BOOL WINAPI DestroyIcon(HICON hIcon);
