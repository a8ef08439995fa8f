// The caret: one per process, owned by a window, with a hide count.
//
// The display draws it: composing a top-level window's surface inverts the
// caret's pixels while it shows and its blink is in the visible half, so
// the window's own pixels are never changed by it (nothing has to be
// restored when the window paints). Moving or showing the caret restarts
// the blink with the caret visible, as typing expects.
#include "user/UserState.h"

using namespace win32::user;

namespace {

void RestartBlinkLocked(InputState& input)
{
    input.caretBlinkStart = std::chrono::steady_clock::now();
    NoteSurfaceChange();
}

} // namespace

void win32::user::DrawCaretLocked(const Window* topLevel, std::vector<uint32_t>& pixels)
{
    ASSERT_LOCK_HELD(UserLock());
    InputState& input = InputLocked();
    if (!input.caretWindow || input.caretHideCount > 0)
        return;
    Window* owner = WindowLocked(input.caretWindow);
    if (!owner || owner->destroying || TopLevelLocked(owner) != topLevel || !IsVisibleLocked(owner))
        return;
    if (input.caretBlinkTime != INFINITE && input.caretBlinkTime > 0) {
        auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                             input.caretBlinkStart);
        if ((elapsed.count() / input.caretBlinkTime) % 2 == 1)
            return;
    }
    // The caret's rectangle in the surface, cut to the owner's client area.
    POINT client = ClientOriginOnScreenLocked(owner);
    POINT origin = WindowOriginOnScreenLocked(topLevel);
    const int dx = client.x - origin.x;
    const int dy = client.y - origin.y;
    RECT area {dx, dy, dx + owner->clientRect.right - owner->clientRect.left,
               dy + owner->clientRect.bottom - owner->clientRect.top};
    RECT caret {dx + input.caretPos.x, dy + input.caretPos.y, dx + input.caretPos.x + input.caretWidth,
                dy + input.caretPos.y + input.caretHeight};
    RECT surface {0, 0, topLevel->surfaceWidth, topLevel->surfaceHeight};
    RECT shown {};
    if (!IntersectRect(&shown, &caret, &area) || !IntersectRect(&shown, &shown, &surface))
        return;
    if (pixels.size() < static_cast<size_t>(topLevel->surfaceWidth) * topLevel->surfaceHeight)
        return;
    for (int y = shown.top; y < shown.bottom; ++y)
        for (int x = shown.left; x < shown.right; ++x)
            pixels[static_cast<size_t>(y) * topLevel->surfaceWidth + x] ^= 0x00FFFFFFu;
}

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
    RestartBlinkLocked(input);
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
    NoteSurfaceChange();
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
    RestartBlinkLocked(input);
    return TRUE;
}

BOOL WINAPI HideCaret(HWND hWnd)
{
    Guard guard(UserLock());
    InputState& input = InputLocked();
    if (!input.caretWindow || (hWnd && hWnd != input.caretWindow))
        return FALSE;
    ++input.caretHideCount;
    NoteSurfaceChange();
    return TRUE;
}

BOOL WINAPI SetCaretPos(int X, int Y)
{
    Guard guard(UserLock());
    InputState& input = InputLocked();
    if (!input.caretWindow)
        return FALSE;
    input.caretPos = { X, Y };
    RestartBlinkLocked(input);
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
