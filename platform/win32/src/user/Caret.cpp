// The caret: one per process, owned by a window, with a hide count.
#include "user/UserState.h"

using namespace win32::user;

BOOL WINAPI CreateCaret(HWND hWnd, HBITMAP hBitmap, int nWidth, int nHeight)
{
    Guard guard(UserLock());
    if (!WindowLocked(hWnd))
        return FALSE;
    InputState& input = InputLocked();
    input.caretWindow = hWnd;
    input.caretWidth = hBitmap ? nWidth : (nWidth ? nWidth : 1);
    input.caretHeight = hBitmap ? nHeight : (nHeight ? nHeight : 1);
    input.caretPos = {};
    input.caretHideCount = 1;
    return TRUE;
}

BOOL WINAPI DestroyCaret(void)
{
    Guard guard(UserLock());
    InputState& input = InputLocked();
    if (!input.caretWindow)
        return FALSE;
    input.caretWindow = nullptr;
    input.caretHideCount = 1;
    return TRUE;
}

BOOL WINAPI ShowCaret(HWND hWnd)
{
    Guard guard(UserLock());
    InputState& input = InputLocked();
    if (!input.caretWindow || (hWnd && hWnd != input.caretWindow))
        return FALSE;
    if (input.caretHideCount > 0)
        --input.caretHideCount;
    return TRUE;
}

BOOL WINAPI HideCaret(HWND hWnd)
{
    Guard guard(UserLock());
    InputState& input = InputLocked();
    if (!input.caretWindow || (hWnd && hWnd != input.caretWindow))
        return FALSE;
    ++input.caretHideCount;
    return TRUE;
}

BOOL WINAPI SetCaretPos(int X, int Y)
{
    Guard guard(UserLock());
    InputState& input = InputLocked();
    if (!input.caretWindow)
        return FALSE;
    input.caretPos = { X, Y };
    return TRUE;
}

BOOL WINAPI GetCaretPos(LPPOINT lpPoint)
{
    Guard guard(UserLock());
    InputState& input = InputLocked();
    if (!input.caretWindow || !lpPoint)
        return FALSE;
    *lpPoint = input.caretPos;
    return TRUE;
}

UINT WINAPI GetCaretBlinkTime(void)
{
    Guard guard(UserLock());
    return InputLocked().caretBlinkTime;
}

BOOL WINAPI SetCaretBlinkTime(UINT uMSeconds)
{
    Guard guard(UserLock());
    InputLocked().caretBlinkTime = uMSeconds;
    return TRUE;
}
