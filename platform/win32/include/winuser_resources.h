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

// Accelerator tables: key combinations that stand for commands.
#define FVIRTKEY 0x01
#define FNOINVERT 0x02
#define FSHIFT 0x04
#define FCONTROL 0x08
#define FALT 0x10

typedef struct tagACCEL {
    BYTE fVirt;
    WORD key;
    WORD cmd;
} ACCEL, *LPACCEL;

// A table of copies of the entries; each flags byte keeps its low seven
// bits. No entries (a count of 0 or less) give null and
// ERROR_INVALID_PARAMETER, as does a null array.
HACCEL WINAPI CreateAcceleratorTableW(LPACCEL paccel, int cAccel);
// With a null buffer, the number of entries in the table; otherwise the
// number copied, at most cAccelEntries (taken as unsigned, as Windows does).
// An unknown handle gives 0 and leaves the last error as it was.
int WINAPI CopyAcceleratorTableW(HACCEL hAccelSrc, LPACCEL lpAccelDst, int cAccelEntries);
// FALSE for an unknown or already destroyed table, last error untouched.
BOOL WINAPI DestroyAcceleratorTable(HACCEL hAccel);
