// Mouse capture (SetCapture, ReleaseCapture) and mouse tracking
// (TrackMouseEvent: leave and hover notifications).
#include "user/CaptureTracking.h"

namespace win32::user {

using Clock = std::chrono::steady_clock;

// Posts a leave only when TME_LEAVE is tracked and the tracked window still exists; the message
// goes straight onto that window's posted queue, which is then woken so a waiting thread sees it.
void PostLeaveLocked(InputState& input)
{
    ASSERT_LOCK_HELD(UserLock());
    Window* tracked = WindowLocked(input.trackWindow);
    if (tracked && (input.trackFlags & TME_LEAVE)) {
        MSG msg {};
        msg.hwnd = tracked->handle;
        msg.message = (input.trackFlags & TME_NONCLIENT) ? WM_NCMOUSELEAVE : WM_MOUSELEAVE;
        msg.time = TickCount();
        msg.pt = input.cursor;
        tracked->queue->posted.push_back(msg);
        WakeLocked(*tracked->queue);
    }
    // Tracking ends whether or not a message went out, so a destroyed window or a hover-only track
    // is simply dropped, and any pending hover is cancelled with it.
    input.trackWindow = nullptr;
    input.trackFlags = 0;
    input.hoverPending = false;
}

void TrackPointerLocked(HWND target, int hitTest, POINT point, bool move)
{
    ASSERT_LOCK_HELD(UserLock());
    InputState& input = InputLocked();
    if (input.trackWindow) {
        bool nonClientTrack = input.trackFlags & TME_NONCLIENT;
        bool inClient = hitTest == HTCLIENT;
        // nonClientTrack == inClient means the pointer is in the part the track does not cover.
        // For example, a TME_NONCLIENT track with hitTest HTCLIENT gives true == true, so a leave
        // is posted.
        if (input.trackWindow != target || nonClientTrack == inClient)
            PostLeaveLocked(input);
        else if (input.hoverPending && move &&
                 (std::abs(point.x - input.hoverOrigin.x) > 2 || std::abs(point.y - input.hoverOrigin.y) > 2)) {
            // A move from origin (10,10) to (13,10) differs by 3 > 2, so the hover restarts here
            // and gets a full hoverTime again.
            input.hoverOrigin = point;
            input.hoverDue = Clock::now() + std::chrono::milliseconds(input.hoverTime);
        }
    }
    // Recorded even when nothing is tracked, because TrackMouseEvent uses these to decide whether
    // the pointer is over a window.
    input.lastMouseWindow = target;
    input.lastMouseHitTest = hitTest;
}

} // namespace win32::user

using namespace win32::user;

HWND WINAPI SetCapture(HWND hWnd)
{
    HWND old = nullptr;
    {
        Guard guard(UserLock());
        // A non-null handle that is not a known window fails without changing the capture; a null
        // handle clears it.
        if (hWnd && !WindowLocked(hWnd))
            return nullptr;
        old = InputLocked().capture;
        InputLocked().capture = hWnd;
    }
    // Sent after the guard is released, because SendMessageW runs the old window's procedure.
    if (old && old != hWnd && IsWindow(old))
        SendMessageW(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hWnd));
    return old;
}

BOOL WINAPI ReleaseCapture(void)
{
    HWND old = nullptr;
    {
        Guard guard(UserLock());
        old = InputLocked().capture;
        InputLocked().capture = nullptr;
    }
    if (old && IsWindow(old))
        SendMessageW(old, WM_CAPTURECHANGED, 0, 0);
    // Succeeds even when nothing had the capture.
    return TRUE;
}

HWND WINAPI GetCapture(void)
{
    Guard guard(UserLock());
    return ThreadWindowLocked(InputLocked().capture);
}

BOOL WINAPI TrackMouseEvent(LPTRACKMOUSEEVENT lpEventTrack)
{
    // cbSize must match exactly.
    if (!lpEventTrack || lpEventTrack->cbSize != sizeof(TRACKMOUSEEVENT)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    Guard guard(UserLock());
    InputState& input = InputLocked();
    if (lpEventTrack->dwFlags & TME_QUERY) {
        lpEventTrack->hwndTrack = input.trackWindow;
        // The flags are reported only while a window is tracked, but the hover time is reported
        // either way.
        lpEventTrack->dwFlags = input.trackWindow ? input.trackFlags : 0;
        lpEventTrack->dwHoverTime = input.hoverTime;
        return TRUE;
    }
    Window* window = WindowLocked(lpEventTrack->hwndTrack);
    if (!window)
        return FALSE;
    DWORD flags = lpEventTrack->dwFlags & (TME_HOVER | TME_LEAVE | TME_NONCLIENT);
    // Cancelling only affects a track on this same window, and it reports success even when there
    // is none.
    if (lpEventTrack->dwFlags & TME_CANCEL) {
        if (input.trackWindow == window->handle) {
            input.trackFlags &= ~flags;
            if (!(input.trackFlags & (TME_HOVER | TME_LEAVE)))
                input.trackWindow = nullptr;
            if (flags & TME_HOVER)
                input.hoverPending = false;
        }
        return TRUE;
    }
    if (input.trackWindow && input.trackWindow != window->handle)
        PostLeaveLocked(input);
    input.trackWindow = window->handle;
    // Hover and leave add to bits the same window already tracks, while TME_NONCLIENT follows this
    // request.
    input.trackFlags = (input.trackFlags & ~TME_NONCLIENT) | flags;
    // A window the pointer is not over gets its leave at once.
    bool over = input.lastMouseWindow == window->handle &&
                ((input.lastMouseHitTest == HTCLIENT) != static_cast<bool>(flags & TME_NONCLIENT));
    if (!over) {
        PostLeaveLocked(input);
        return TRUE;
    }
    if (flags & TME_HOVER) {
        // HOVER_DEFAULT becomes 400 ms.
        input.hoverTime = lpEventTrack->dwHoverTime == HOVER_DEFAULT ? 400 : lpEventTrack->dwHoverTime;
        input.hoverPending = true;
        input.hoverOrigin = input.cursor;
        input.hoverDue = Clock::now() + std::chrono::milliseconds(input.hoverTime);
        WakeLocked(*window->queue);
    }
    return TRUE;
}
