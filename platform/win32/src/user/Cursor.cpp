// The pointer's position and shape: GetCursorPos and SetCursorPos, the
// system cursors and icons, SetCursor and ShowCursor.
#include "user/UserState.h"

#include "layer/InputInjection.h"

using namespace win32::user;

namespace {

const WCHAR* const kSystemCursors[] = { IDC_ARROW, IDC_IBEAM, IDC_WAIT, IDC_CROSS, IDC_UPARROW, IDC_SIZENWSE,
                                        IDC_SIZENESW, IDC_SIZEWE, IDC_SIZENS, IDC_SIZEALL, IDC_NO, IDC_HAND,
                                        IDC_APPSTARTING, IDC_HELP };

} // namespace

BOOL WINAPI GetCursorPos(LPPOINT lpPoint)
{
    if (!lpPoint)
        return FALSE;
    Guard guard(UserLock());
    *lpPoint = InputLocked().cursor;
    return TRUE;
}

BOOL WINAPI SetCursorPos(int X, int Y)
{
    // Moving the pointer is input like any other: the windows under it hear.
    win32::InjectMouseMove(X, Y);
    return TRUE;
}

HCURSOR WINAPI LoadCursorW(HINSTANCE hInstance, LPCWSTR lpCursorName)
{
    // The system cursors are shared handles; modules have no cursor resources here.
    if (hInstance == nullptr && IS_INTRESOURCE(lpCursorName)) {
        for (LPCWSTR known : kSystemCursors)
            if (known == lpCursorName)
                return reinterpret_cast<HCURSOR>(0x10000 + reinterpret_cast<ULONG_PTR>(lpCursorName));
    }
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
}

HICON WINAPI LoadIconW(HINSTANCE hInstance, LPCWSTR lpIconName)
{
    if (hInstance == nullptr && IS_INTRESOURCE(lpIconName))
        return reinterpret_cast<HICON>(0x20000 + reinterpret_cast<ULONG_PTR>(lpIconName));
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
}

HCURSOR WINAPI SetCursor(HCURSOR hCursor)
{
    Guard guard(UserLock());
    HCURSOR old = InputLocked().currentCursor;
    InputLocked().currentCursor = hCursor;
    return old;
}

HCURSOR WINAPI GetCursor(void)
{
    Guard guard(UserLock());
    return InputLocked().currentCursor;
}

int WINAPI ShowCursor(BOOL bShow)
{
    Guard guard(UserLock());
    return InputLocked().cursorShowCount += bShow ? 1 : -1;
}
