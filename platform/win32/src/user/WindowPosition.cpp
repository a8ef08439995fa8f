// Window geometry: rectangles and coordinate mapping, SetWindowPos and its
// messages, showing, minimising and maximising, and the non-client frame.
#include "user/UserState.h"
#include "user/VisibleRegion.h"

#include "gdi/GdiRegion.h"

#include <cwchar>

namespace win32::user {

RECT NonClientInsets(DWORD style, DWORD exStyle, bool menu)
{
    RECT insets {};
    auto inflate = [&](int amount) {
        insets.left += amount;
        insets.top += amount;
        insets.right += amount;
        insets.bottom += amount;
    };
    if (style & WS_THICKFRAME)
        inflate(GetSystemMetrics(SM_CXFRAME) + GetSystemMetrics(SM_CXPADDEDBORDER));
    else if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME))
        inflate(GetSystemMetrics(SM_CXDLGFRAME));
    else if (style & WS_BORDER)
        inflate(GetSystemMetrics(SM_CXBORDER));
    if (exStyle & WS_EX_CLIENTEDGE)
        inflate(GetSystemMetrics(SM_CXEDGE));
    if (exStyle & WS_EX_STATICEDGE)
        inflate(GetSystemMetrics(SM_CXBORDER));
    // The caption needs both bits of WS_CAPTION; WS_BORDER alone adds none.
    if ((style & WS_CAPTION) == WS_CAPTION)
        insets.top += GetSystemMetrics((exStyle & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION);
    if (menu)
        insets.top += GetSystemMetrics(SM_CYMENU);
    return insets;
}

MINMAXINFO QueryMinMaxInfo(HWND hwnd)
{
    MINMAXINFO info {};
    DWORD style = 0, exStyle = 0;
    {
        Guard guard(UserLock());
        if (Window* window = WindowLocked(hwnd)) {
            style = window->style;
            exStyle = window->exStyle;
        }
    }
    RECT insets = NonClientInsets(style, exStyle, false);
    RECT work {};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    // A maximised window puts its frame just outside the work area.
    LONG frameX = insets.left;
    // The bottom inset is used for the vertical frame because the top one includes the caption.
    // For example, a work area of 0,0,1920,1040 with insets of 8 gives a maximised size of
    // 1936x1056 at (-8,-8).
    LONG frameY = insets.bottom;
    info.ptMaxSize = { work.right - work.left + 2 * frameX, work.bottom - work.top + 2 * frameY };
    info.ptMaxPosition = { work.left - frameX, work.top - frameY };
    info.ptMinTrackSize = { GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK) };
    info.ptMaxTrackSize = { GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK) };
    SendMessageW(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    return info;
}


} // namespace win32::user

using namespace win32::user;

namespace {

// The signed 16-bit range, used to clamp positions and sizes in SetWindowPos.
constexpr int kMinWindowCoordinate = -32768;
constexpr int kMaxWindowCoordinate = 32767;

void OffsetRectBy(RECT& rect, LONG dx, LONG dy)
{
    // The additions wrap rather than overflow, so offsetting a rectangle near the edge of the LONG
    // range stays defined.
    rect.left = WrappingAdd(rect.left, dx);
    rect.right = WrappingAdd(rect.right, dx);
    rect.top = WrappingAdd(rect.top, dy);
    rect.bottom = WrappingAdd(rect.bottom, dy);
}

// Activates the next visible top-level window of this thread after `leaving`
// stops being eligible (hidden, minimised or destroyed).
void ActivateOtherWindow(HWND leaving)
{
    // Does nothing unless the leaving window is the active one.
    if (GetActiveWindow() != leaving)
        return;
    HWND next = nullptr;
    {
        Guard guard(UserLock());
        Window* window = WindowLocked(leaving);
        auto self = CurrentQueueLocked();
        // The owner comes first if it is visible and not minimised. Otherwise the first top-level
        // window in z-order is chosen that is visible, enabled, not minimised, not being
        // destroyed, and on this thread's queue.
        if (window && window->owner && IsVisibleLocked(window->owner) && !(window->owner->style & WS_MINIMIZE))
            next = window->owner->handle;
        for (Window* top : DesktopLocked()->children) {
            if (next)
                break;
            if (top != window && (top->style & WS_VISIBLE) && !(top->style & (WS_DISABLED | WS_MINIMIZE)) &&
                !top->destroying && top->queue == self)
                next = top->handle;
        }
    }
    // Runs after the lock is released. A null next leaves no window active.
    SetActiveWindow(next);
}

} // namespace

BOOL WINAPI GetWindowRect(HWND hWnd, LPRECT lpRect)
{
    Guard guard(UserLock());
    Window* window = WindowLocked(hWnd);
    if (!window || !lpRect)
        return FALSE;
    // The rectangle is in screen coordinates: the screen origin plus the width and height of
    // windowRect, found with wrapping arithmetic.
    POINT origin = WindowOriginOnScreenLocked(window);
    *lpRect = { origin.x, origin.y,
                WrappingAdd(origin.x, WrappingAdd(window->windowRect.right, WrappingNegate(window->windowRect.left))),
                WrappingAdd(origin.y, WrappingAdd(window->windowRect.bottom, WrappingNegate(window->windowRect.top))) };
    return TRUE;
}

BOOL WINAPI GetClientRect(HWND hWnd, LPRECT lpRect)
{
    Guard guard(UserLock());
    Window* window = WindowLocked(hWnd);
    if (!window || !lpRect)
        return FALSE;
    *lpRect = { 0, 0, window->clientRect.right - window->clientRect.left,
                window->clientRect.bottom - window->clientRect.top };
    return TRUE;
}

BOOL WINAPI ClientToScreen(HWND hWnd, LPPOINT lpPoint)
{
    Guard guard(UserLock());
    Window* window = WindowLocked(hWnd);
    if (!window || !lpPoint)
        return FALSE;
    // A window without a parent maps with no offset.
    POINT origin = window->parent ? ClientOriginOnScreenLocked(window) : POINT { 0, 0 };
    *lpPoint = WrappingOffset(*lpPoint, origin.x, origin.y);
    return TRUE;
}

BOOL WINAPI ScreenToClient(HWND hWnd, LPPOINT lpPoint)
{
    Guard guard(UserLock());
    Window* window = WindowLocked(hWnd);
    if (!window || !lpPoint)
        return FALSE;
    POINT origin = window->parent ? ClientOriginOnScreenLocked(window) : POINT { 0, 0 };
    *lpPoint = WrappingOffset(*lpPoint, WrappingNegate(origin.x), WrappingNegate(origin.y));
    return TRUE;
}

int WINAPI MapWindowPoints(HWND hWndFrom, HWND hWndTo, LPPOINT lpPoints, UINT cPoints)
{
    Guard guard(UserLock());
    POINT from {}, to {};
    // A null handle stands for the screen. Points move by the from window's client origin minus
    // the to window's. For example, from a client at (100,50) to one at (30,20), each point moves
    // by (70,30), and the answer is MAKELONG(70,30).
    if (hWndFrom) {
        Window* window = WindowLocked(hWndFrom);
        if (!window)
            return 0;
        if (window->parent)
            from = ClientOriginOnScreenLocked(window);
    }
    if (hWndTo) {
        Window* window = WindowLocked(hWndTo);
        if (!window)
            return 0;
        if (window->parent)
            to = ClientOriginOnScreenLocked(window);
    }
    LONG dx = WrappingAdd(from.x, WrappingNegate(to.x));
    LONG dy = WrappingAdd(from.y, WrappingNegate(to.y));
    for (UINT i = 0; i < cPoints; ++i)
        lpPoints[i] = WrappingOffset(lpPoints[i], dx, dy);
    // The last error is cleared, so a zero answer from a zero offset can be told from a failure,
    // which also answers 0.
    SetLastError(0);
    return MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy));
}

BOOL WINAPI SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy, UINT uFlags)
{
    WINDOWPOS pos {};
    RECT oldWindow {}, oldClient {};
    {
        // The request is built under the lock. It is released for WM_WINDOWPOSCHANGING and
        // WM_NCCALCSIZE, and the change is applied under the lock again, with the window looked up
        // afresh.
        Guard guard(UserLock());
        Window* window = WindowLocked(hWnd);
        if (!window || window == DesktopLocked())
            return FALSE;
        oldWindow = window->windowRect;
        oldClient = window->clientRect;
        bool visible = window->style & WS_VISIBLE;

        // The request as the window will see it.
        if (visible)
            uFlags &= ~SWP_SHOWWINDOW;
        else
            uFlags &= ~SWP_HIDEWINDOW;
        // Child windows are never activated by a placement.
        if (window->style & WS_CHILD)
            uFlags |= SWP_NOACTIVATE;
        pos.hwnd = hWnd;
        pos.hwndInsertAfter = hWndInsertAfter;
        pos.x = (uFlags & SWP_NOMOVE) ? oldWindow.left : X;
        pos.y = (uFlags & SWP_NOMOVE) ? oldWindow.top : Y;
        // A negative size becomes 0.
        pos.cx = (uFlags & SWP_NOSIZE) ? oldWindow.right - oldWindow.left : std::max(0, cx);
        pos.cy = (uFlags & SWP_NOSIZE) ? oldWindow.bottom - oldWindow.top : std::max(0, cy);
        // SWP_NOCLIENTSIZE and SWP_NOCLIENTMOVE are worked out from the new client rectangle
        // below, never taken from the caller.
        pos.flags = uFlags & ~(SWP_NOCLIENTSIZE | SWP_NOCLIENTMOVE);
        // Positions and sizes are kept within 16 bits, as Windows keeps them.
        if (!(uFlags & SWP_NOMOVE)) {
            // For example, X = 40000 becomes 32767, and Y = -50000 becomes -32768.
            pos.x = std::clamp(pos.x, kMinWindowCoordinate, kMaxWindowCoordinate);
            pos.y = std::clamp(pos.y, kMinWindowCoordinate, kMaxWindowCoordinate);
        }
        if (!(uFlags & SWP_NOSIZE)) {
            pos.cx = std::min(pos.cx, kMaxWindowCoordinate);
            pos.cy = std::min(pos.cy, kMaxWindowCoordinate);
        }
    }

    // The window may change the request. What then changes nothing
    // is dropped from it: the window is told about what really moved.
    if (!(pos.flags & SWP_NOSENDCHANGING))
        SendMessageW(hWnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
    // A move or size the window procedure left as it was is marked unchanged, so the rest of the
    // call and WM_WINDOWPOSCHANGED treat it as no change.
    if (!(pos.flags & SWP_NOMOVE) && pos.x == oldWindow.left && pos.y == oldWindow.top)
        pos.flags |= SWP_NOMOVE;
    if (!(pos.flags & SWP_NOSIZE) && pos.cx == oldWindow.right - oldWindow.left &&
        pos.cy == oldWindow.bottom - oldWindow.top)
        pos.flags |= SWP_NOSIZE;

    // The new client area.
    RECT newWindow { pos.x, pos.y, SaturatingAdd(pos.x, pos.cx), SaturatingAdd(pos.y, pos.cy) };
    // With no size or frame change, the client area keeps its size and moves with the window. For
    // example, a window moved from (10,10) to (30,15) has its client area shifted by (20,5).
    RECT newClient = oldClient;
    OffsetRectBy(newClient, WrappingAdd(newWindow.left, WrappingNegate(oldWindow.left)),
                 WrappingAdd(newWindow.top, WrappingNegate(oldWindow.top)));
    if (!(pos.flags & SWP_NOSIZE) || (pos.flags & SWP_FRAMECHANGED)) {
        NCCALCSIZE_PARAMS params {};
        // The window answers its new client rectangle in rgrc[0], in the same coordinates as the
        // window rectangle.
        params.rgrc[0] = newWindow;
        params.rgrc[1] = oldWindow;
        params.rgrc[2] = oldClient;
        params.lppos = &pos;
        SendMessageW(hWnd, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&params));
        newClient = params.rgrc[0];
        // An answer with negative width or height is made empty.
        newClient.right = std::max(newClient.left, newClient.right);
        newClient.bottom = std::max(newClient.top, newClient.bottom);
    }

    // Apply it.
    {
        Guard guard(UserLock());
        Window* window = WindowLocked(hWnd);
        // The window may have been destroyed while the messages ran without the lock.
        if (!window)
            return FALSE;
        // A child window shares its top-level window's surface: what it
        // showed in before decides what its new place repaints.
        bool child = !IsTopLevel(window);
        win32::GdiRegion oldVisible;
        // The region the child showed in is taken before its rectangles change, because the
        // repaint below needs the old one.
        if (child)
            VisibleRegionLocked(window, DCX_WINDOW, oldVisible);
        window->windowRect = newWindow;
        window->clientRect = newClient;
        if (newClient.right - newClient.left == oldClient.right - oldClient.left &&
            newClient.bottom - newClient.top == oldClient.bottom - oldClient.top)
            pos.flags |= SWP_NOCLIENTSIZE;
        if (newClient.left == oldClient.left && newClient.top == oldClient.top)
            pos.flags |= SWP_NOCLIENTMOVE;
        if (!(pos.flags & SWP_NOZORDER) && window->parent) {
            auto& siblings = window->parent->children;
            // The window is taken out before its new place is found. HWND_BOTTOM puts it last, and
            // a sibling's handle puts it right after that sibling. HWND_TOP, HWND_TOPMOST,
            // HWND_NOTOPMOST, or a handle not found among the siblings (the window's own included)
            // put it first. For example, with A, B, C, placing C after A gives A, C, B.
            std::erase(siblings, window);
            auto at = siblings.begin();
            if (pos.hwndInsertAfter == HWND_BOTTOM) {
                at = siblings.end();
            } else if (pos.hwndInsertAfter != HWND_TOP && pos.hwndInsertAfter != HWND_TOPMOST &&
                       pos.hwndInsertAfter != HWND_NOTOPMOST) {
                auto after = std::find_if(siblings.begin(), siblings.end(),
                                          [&](Window* w) { return w->handle == pos.hwndInsertAfter; });
                at = after == siblings.end() ? siblings.begin() : after + 1;
            }
            siblings.insert(at, window);
            if (pos.hwndInsertAfter == HWND_TOPMOST)
                window->exStyle |= WS_EX_TOPMOST;
            else if (pos.hwndInsertAfter == HWND_NOTOPMOST)
                window->exStyle &= ~WS_EX_TOPMOST;
            KeepTopmostBandLocked(window->parent);
        }
        if (pos.flags & SWP_SHOWWINDOW)
            window->style |= WS_VISIBLE;
        if (pos.flags & SWP_HIDEWINDOW)
            window->style &= ~WS_VISIBLE;
        // Only a top-level window has a surface of its own to size.
        if (!child)
            ResizeSurfaceLocked(window);
        bool resized = !(pos.flags & SWP_NOCLIENTSIZE);
        // A moved child repaints from its old region and its client offset. A top-level window is
        // invalidated whole only when it is shown, when its frame changed or when its client area
        // was resized. SWP_NOREDRAW skips both.
        if (child && !(pos.flags & SWP_NOREDRAW))
            RepaintAfterPlacementLocked(window, oldVisible,
                                        POINT { newClient.left - oldClient.left, newClient.top - oldClient.top },
                                        pos.flags);
        else if (!(pos.flags & SWP_NOREDRAW) && IsVisibleLocked(window) &&
                 ((pos.flags & (SWP_SHOWWINDOW | SWP_FRAMECHANGED)) || resized))
            InvalidateLocked(window, nullptr, true, ChildReach::All);
        // DCs are aimed again after every placement, because rectangles, z-order and visibility
        // all decide what they may draw in.
        RefreshWindowDCsLocked();
    }

    // A window shown or placed without SWP_NOACTIVATE is activated
    // before it hears where it went.
    if (!(pos.flags & (SWP_NOACTIVATE | SWP_HIDEWINDOW)) && IsWindowVisible(hWnd))
        SetActiveWindow(hWnd);

    // The window hears what happened; DefWindowProcW turns it into
    // WM_MOVE and WM_SIZE.
    SendMessageW(hWnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));

    // A hidden window gives up the activation, then the focus.
    if (pos.flags & SWP_HIDEWINDOW) {
        // A window that was hidden passes the activation on first. Then a focus inside it moves to
        // GetParent's answer: the parent of a child, the owner of an owned popup, otherwise null.
        ActivateOtherWindow(hWnd);
        HWND focus = GetFocus();
        if (focus && (focus == hWnd || IsChild(hWnd, focus)))
            SetFocus(GetParent(hWnd));
    }
    return TRUE;
}

BOOL WINAPI MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL bRepaint)
{
    // Never changes the z-order or the activation; with bRepaint FALSE nothing is redrawn.
    UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
    if (!bRepaint)
        flags |= SWP_NOREDRAW;
    return SetWindowPos(hWnd, nullptr, X, Y, nWidth, nHeight, flags);
}

BOOL WINAPI BringWindowToTop(HWND hWnd)
{
    // Without SWP_NOACTIVATE, a visible top-level window is also activated.
    return SetWindowPos(hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

namespace {

// An overlapped window hears its first size and place when it is first
// shown rather than when it is made: WM_SIZE, then WM_MOVE.
void SendFirstSizeAndPlace(HWND hwnd)
{
    WPARAM kind = SIZE_RESTORED;
    RECT client {};
    {
        Guard guard(UserLock());
        Window* window = WindowLocked(hwnd);
        // needsSize is cleared under the lock, so these two messages go out at most once for each
        // window. The WM_MOVE position is truncated to 16 bits by MAKELPARAM.
        if (!window || !window->needsSize)
            return;
        window->needsSize = false;
        if (window->style & WS_MAXIMIZE)
            kind = SIZE_MAXIMIZED;
        else if (window->style & WS_MINIMIZE)
            kind = SIZE_MINIMIZED;
        client = window->clientRect;
    }
    SendMessageW(hwnd, WM_SIZE, kind, MAKELPARAM(client.right - client.left, client.bottom - client.top));
    SendMessageW(hwnd, WM_MOVE, 0, MAKELPARAM(client.left, client.top));
}

BOOL ApplyShowCommand(HWND hWnd, int nCmdShow)
{
    bool wasVisible = false;
    bool child = false;
    DWORD style = 0;
    RECT normal {};
    {
        Guard guard(UserLock());
        // The state is read once, up front. The answer is whether the window was visible before.
        Window* window = WindowLocked(hWnd);
        if (!window)
            return FALSE;
        style = window->style;
        wasVisible = style & WS_VISIBLE;
        child = style & WS_CHILD;
        normal = window->normalRect;
    }
    auto setState = [&](DWORD set, DWORD clear) {
        Guard guard(UserLock());
        Window* window = WindowLocked(hWnd);
        if (!window)
            return;
        // The normal rectangle is saved only while the window is neither minimised nor maximised.
        // A window maximised and then minimised therefore still restores to its size from before
        // either.
        if (!(window->style & (WS_MINIMIZE | WS_MAXIMIZE)))
            window->normalRect = window->windowRect;
        window->style = (window->style & ~clear) | set;
    };
    UINT noActivate = child ? SWP_NOACTIVATE : 0;
    // Showing a child keeps its place among its siblings (a new child is
    // made below the ones before it, and stays there when it is shown).
    UINT keepOrder = child ? SWP_NOZORDER : 0;

    switch (nCmdShow) {
    case SW_HIDE:
        // Hiding a window that is already hidden sends nothing and answers FALSE.
        if (!wasVisible)
            return FALSE;
        SendMessageW(hWnd, WM_SHOWWINDOW, FALSE, 0);
        SetWindowPos(hWnd, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        return TRUE;

    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE:
    case SW_FORCEMINIMIZE: {
        if (!wasVisible)
            SendMessageW(hWnd, WM_SHOWWINDOW, TRUE, 0);
        // A window that is already minimised is only shown, if it was hidden.
        if (!(style & WS_MINIMIZE)) {
            setState(WS_MINIMIZE, WS_MAXIMIZE);
            int width = GetSystemMetrics(SM_CXMIN), height = GetSystemMetrics(SM_CYMIN);
            SetWindowPos(hWnd, nullptr, -32000, -32000, width, height,
                         SWP_SHOWWINDOW | SWP_FRAMECHANGED | SWP_NOACTIVATE | SWP_NOZORDER | SWP_STATECHANGED);
        } else if (!wasVisible) {
            SetWindowPos(hWnd, nullptr, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        // A minimised window gives up the focus and the activation.
        HWND focus = GetFocus();
        if (focus && (focus == hWnd || IsChild(hWnd, focus)))
            SetFocus(nullptr);
        ActivateOtherWindow(hWnd);
        if (nCmdShow == SW_SHOWMINIMIZED && !child && GetActiveWindow() == nullptr) {
            // SW_SHOWMINIMIZED keeps the window active, without focus.
        }
        return wasVisible;
    }

    case SW_MAXIMIZE: {
        if (!wasVisible)
            SendMessageW(hWnd, WM_SHOWWINDOW, TRUE, 0);
        // WM_GETMINMAXINFO is sent before the state changes.
        MINMAXINFO info = QueryMinMaxInfo(hWnd);
        setState(WS_MAXIMIZE, WS_MINIMIZE);
        SetWindowPos(hWnd, nullptr, info.ptMaxPosition.x, info.ptMaxPosition.y, info.ptMaxSize.x, info.ptMaxSize.y,
                     SWP_SHOWWINDOW | SWP_FRAMECHANGED | SWP_STATECHANGED | noActivate);
        return wasVisible;
    }

    case SW_RESTORE:
    case SW_SHOWNORMAL:
    case SW_SHOWDEFAULT:
    case SW_SHOWNOACTIVATE: {
        UINT activate = nCmdShow == SW_SHOWNOACTIVATE ? SWP_NOACTIVATE : noActivate;
        if (!wasVisible)
            SendMessageW(hWnd, WM_SHOWWINDOW, TRUE, 0);
        // The state bits are cleared directly rather than through setState, so the normal
        // rectangle is not overwritten by the minimised or maximised one before the window moves
        // back to it.
        if (style & (WS_MINIMIZE | WS_MAXIMIZE)) {
            {
                Guard guard(UserLock());
                if (Window* window = WindowLocked(hWnd))
                    window->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
            }
            SetWindowPos(hWnd, nullptr, normal.left, normal.top, normal.right - normal.left, normal.bottom - normal.top,
                         SWP_SHOWWINDOW | SWP_FRAMECHANGED | SWP_STATECHANGED | SWP_NOZORDER | activate);
        } else {
            SetWindowPos(hWnd, nullptr, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE | activate | keepOrder);
        }
        return wasVisible;
    }

    case SW_SHOW:
    case SW_SHOWNA:
    default: {
        // An already visible window is only activated. A child's activate value is never 0, so a
        // visible child is left as it is.
        UINT activate = nCmdShow == SW_SHOWNA ? SWP_NOACTIVATE : noActivate;
        if (!wasVisible) {
            SendMessageW(hWnd, WM_SHOWWINDOW, TRUE, 0);
            SetWindowPos(hWnd, nullptr, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE | activate | keepOrder);
        } else if (!activate) {
            SetActiveWindow(hWnd);
        }
        return wasVisible;
    }
    }
}

} // namespace

BOOL WINAPI ShowWindow(HWND hWnd, int nCmdShow)
{
    BOOL wasVisible = ApplyShowCommand(hWnd, nCmdShow);
    // SW_HIDE leaves needsSize set, so the first WM_SIZE and WM_MOVE wait for the window's first
    // real showing.
    if (nCmdShow != SW_HIDE)
        SendFirstSizeAndPlace(hWnd);
    return wasVisible;
}

BOOL WINAPI CloseWindow(HWND hWnd)
{
    // Minimises rather than destroys, and refuses child windows.
    if (!IsWindow(hWnd) || (GetWindowLongW(hWnd, GWL_STYLE) & WS_CHILD))
        return FALSE;
    ShowWindow(hWnd, SW_MINIMIZE);
    return TRUE;
}

BOOL WINAPI GetWindowPlacement(HWND hWnd, WINDOWPLACEMENT* lpwndpl)
{
    Guard guard(UserLock());
    Window* window = WindowLocked(hWnd);
    if (!window || !lpwndpl)
        return FALSE;
    lpwndpl->flags = 0;
    lpwndpl->showCmd = (window->style & WS_MINIMIZE)   ? SW_SHOWMINIMIZED
                       : (window->style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED
                                                       : SW_SHOWNORMAL;
    // Minimised and maximised positions are not kept, so both are reported as (-1,-1).
    lpwndpl->ptMinPosition = { -1, -1 };
    lpwndpl->ptMaxPosition = { -1, -1 };
    lpwndpl->rcNormalPosition = (window->style & (WS_MINIMIZE | WS_MAXIMIZE)) ? window->normalRect : window->windowRect;
    return TRUE;
}

BOOL WINAPI EnableWindow(HWND hWnd, BOOL bEnable)
{
    bool wasDisabled = false;
    {
        Guard guard(UserLock());
        Window* window = WindowLocked(hWnd);
        if (!window)
            return FALSE;
        // The answer is whether the window was disabled before. Asking for the state it already
        // has answers at once and sends no message.
        wasDisabled = window->style & WS_DISABLED;
        if (bEnable == !wasDisabled)
            return wasDisabled;
    }
    // A window about to be disabled is told to end any mode it is in first.
    if (!bEnable)
        SendMessageW(hWnd, WM_CANCELMODE, 0, 0);
    {
        Guard guard(UserLock());
        Window* window = WindowLocked(hWnd);
        if (!window)
            return FALSE;
        if (bEnable)
            window->style &= ~WS_DISABLED;
        else
            window->style |= WS_DISABLED;
    }
    // A disabled window can have neither the focus nor the capture.
    if (!bEnable) {
        HWND focus = GetFocus();
        if (focus && (focus == hWnd || IsChild(hWnd, focus)))
            SetFocus(nullptr);
        HWND capture = GetCapture();
        if (capture && (capture == hWnd || IsChild(hWnd, capture)))
            ReleaseCapture();
    }
    // WM_ENABLE is sent after the style is stored and the focus and capture have been dealt with.
    SendMessageW(hWnd, WM_ENABLE, bEnable ? TRUE : FALSE, 0);
    return wasDisabled;
}

BOOL WINAPI AdjustWindowRectEx(LPRECT lpRect, DWORD dwStyle, BOOL bMenu, DWORD dwExStyle)
{
    if (!lpRect)
        return FALSE;
    RECT insets = NonClientInsets(dwStyle, dwExStyle, bMenu);
    // The client rectangle grows by the frame on each side. For example, 0,0,640,480, with a frame
    // of 8 and a caption of 23, becomes -8,-31,648,488.
    lpRect->left -= insets.left;
    lpRect->top -= insets.top;
    lpRect->right += insets.right;
    lpRect->bottom += insets.bottom;
    return TRUE;
}

BOOL WINAPI AdjustWindowRect(LPRECT lpRect, DWORD dwStyle, BOOL bMenu)
{
    return AdjustWindowRectEx(lpRect, dwStyle, bMenu, 0);
}

UINT WINAPI GetDoubleClickTime(void)
{
    // Always 500 milliseconds.
    return 500;
}
