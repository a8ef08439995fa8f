// Window creation and destruction, with the message sequences of the system.
#include "user/Monitors.h"
#include "user/UserState.h"
#include "user/display/Display.h"
#include "user/SystemClasses.h"

#include <unistd.h>

namespace win32::user {

namespace {

// Where overlapped windows with CW_USEDEFAULT go: a cascade from (26, 26).
POINT NextDefaultPosition()
{
    // The cascade cycles through ten positions: steps 0 to 9 give 26 to 260, and step 10 returns
    // to 26. CreateWindowExW calls this under the user lock.
    static int step = 0;
    int offset = 26 * (1 + step++ % 10);
    return { offset, offset };
}

// A window gets WM_GETMINMAXINFO if it is sizeable, or if it is overlapped (neither popup nor
// child).
bool NeedsMinMaxInfo(DWORD style)
{
    return (style & WS_THICKFRAME) || !(style & (WS_POPUP | WS_CHILD));
}

void LinkWindowLocked(Window* window, Window* parent)
{
    ASSERT_LOCK_HELD(UserLock());
    window->parent = parent;
    // Children are placed below their siblings, so that z-order is creation
    // order (as dialog tab order relies on); top-level windows come on top.
    if (IsTopLevel(window))
        parent->children.insert(parent->children.begin(), window);
    else
        parent->children.push_back(window);
    // Called after the insertion, so the new window is already in the parent's list.
    KeepTopmostBandLocked(parent);
}

void UnlinkWindowLocked(Window* window)
{
    ASSERT_LOCK_HELD(UserLock());
    if (window->parent)
        std::erase(window->parent->children, window);
}

// Frees a window after WM_NCDESTROY: it leaves the table and every slot of
// the input state that named it.
void FreeWindowLocked(Window* window)
{
    // Every state slot that names this window is cleared, so none is left holding a handle that is
    // no longer in the table.
    ASSERT_LOCK_HELD(UserLock());
    InputState& input = InputLocked();
    for (HWND* slot : { &input.focus, &input.active, &input.foreground, &input.capture, &input.trackWindow,
                        &input.caretWindow, &input.lastMouseWindow, &input.lastClickWindow })
        if (*slot == window->handle)
            *slot = nullptr;
    std::erase_if(window->queue->timers, [&](const Timer& timer) { return timer.hwnd == window->handle; });
    std::erase_if(window->queue->posted, [&](const MSG& msg) { return msg.hwnd == window->handle; });
    // The pointer's messages stay: when read, they go where the pointer's
    // messages go then.
    std::erase_if(window->queue->input, [&](const QueuedInput& in) {
        return in.msg.hwnd == window->handle && !IsPointerMessage(in.msg.message);
    });
    UnlinkWindowLocked(window);
    for (HWND other : AllWindowsLocked()) {
        Window* owned = WindowLocked(other);
        if (owned && owned->owner == window)
            owned->owner = nullptr;
    }
    // Lowering the count lets UnregisterClassW succeed once the class's last window is freed.
    window->windowClass->windowCount--;
    window->destroyed = true;
    FreeShapeLocked(window);
    RemoveWindowLocked(window->handle);
    // The DCs still out for it draw nowhere from now on.
    RefreshWindowDCsLocked();
}

// The lock is released before each SendMessageW, because the window procedure runs inside it and
// may call back in. Children are listed only after WM_DESTROY, and the walk stops if the handler
// destroyed the window.
void SendDestroyMessages(HWND hwnd)
{
    // WM_DESTROY reaches a window before its children.
    SendMessageW(hwnd, WM_DESTROY, 0, 0);
    std::vector<HWND> children;
    {
        Guard guard(UserLock());
        Window* window = WindowLocked(hwnd);
        if (!window)
            return;
        for (Window* child : window->children)
            children.push_back(child->handle);
    }
    for (HWND child : children)
        SendDestroyMessages(child);
}

// The order is post-order. For a parent P with children A and B, WM_DESTROY goes P, A, B, and
// WM_NCDESTROY goes A, B, P. Each window is freed only after its own WM_NCDESTROY returns.
void SendNcDestroyAndFree(HWND hwnd)
{
    // WM_NCDESTROY reaches the children before their parent.
    std::vector<HWND> children;
    {
        Guard guard(UserLock());
        Window* window = WindowLocked(hwnd);
        if (!window)
            return;
        for (Window* child : window->children)
            children.push_back(child->handle);
    }
    for (HWND child : children)
        SendNcDestroyAndFree(child);
    SendMessageW(hwnd, WM_NCDESTROY, 0, 0);
    Guard guard(UserLock());
    if (Window* window = WindowLocked(hwnd))
        FreeWindowLocked(window);
}

} // namespace

} // namespace win32::user

using namespace win32::user;

HWND WINAPI CreateWindowExW(DWORD dwExStyle, LPCWSTR lpClassName, LPCWSTR lpWindowName, DWORD dwStyle, int X,
                            int Y, int nWidth, int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance,
                            LPVOID lpParam)
{
    EnsureSystemClasses();
    EnsureDisplay();
    // Without the display it was asked to show windows on, the process is
    // like one without a desktop: it can make message-only windows, nothing
    // that shows.
    if (DisplayIsUnavailable() && hWndParent != HWND_MESSAGE) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    // cs is filled under the lock and then passed to WM_NCCREATE and WM_CREATE after the lock is
    // released.
    HWND hwnd = nullptr;
    CREATESTRUCTW cs {};
    {
        Guard guard(UserLock());
        auto windowClass = FindClassLocked(lpClassName, hInstance);
        if (!windowClass) {
            SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
            return nullptr;
        }
        Window* parent = DesktopLocked();
        Window* owner = nullptr;
        // With WS_CHILD, hWndParent becomes the parent. Otherwise it names the owner, taken as its
        // top-level window. An invalid hWndParent returns null without setting an error here. An
        // HWND_MESSAGE window is placed under the desktop.
        if (hWndParent && hWndParent != HWND_MESSAGE) {
            Window* given = WindowLocked(hWndParent);
            if (!given)
                return nullptr;
            if (dwStyle & WS_CHILD)
                parent = given;
            else
                owner = TopLevelLocked(given);
        } else if (dwStyle & WS_CHILD) {
            SetLastError(ERROR_TLW_WITH_WSCHILD);
            return nullptr;
        }

        auto window = std::make_shared<Window>();
        window->threadId = static_cast<DWORD>(gettid());
        window->queue = CurrentQueueLocked();
        window->windowClass = windowClass;
        window->proc = windowClass->proc;
        // WS_VISIBLE is held back and applied by ShowWindow at the end, so the window shows only
        // after its creation messages.
        window->style = dwStyle & ~WS_VISIBLE;
        // Overlapped windows always have a caption, as on Windows.
        if (!(dwStyle & (WS_CHILD | WS_POPUP)))
            window->style |= WS_CAPTION | WS_CLIPSIBLINGS;
        window->exStyle = dwExStyle;
        if ((window->style & WS_THICKFRAME) || (dwExStyle & WS_EX_DLGMODALFRAME) ||
            ((window->style & WS_CAPTION) == WS_CAPTION && !(dwStyle & WS_CHILD)))
            window->exStyle |= WS_EX_WINDOWEDGE;
        window->instance = hInstance;
        window->owner = owner;
        // For a child, hMenu is its control id rather than a menu.
        if (dwStyle & WS_CHILD)
            window->id = reinterpret_cast<LONG_PTR>(hMenu);
        else
            window->menu = hMenu;
        window->text = lpWindowName && !IS_INTRESOURCE(lpWindowName) ? lpWindowName : L"";
        window->extra.assign(static_cast<size_t>(windowClass->wndExtra), 0);
        window->iconBig = nullptr;

        // Default placement for overlapped windows.
        if (!(dwStyle & (WS_CHILD | WS_POPUP))) {
            // With the default size, nHeight is ignored and both sizes come from the first
            // monitor's work area. For a 1920 by 1080 work area and the first cascade position
            // (26, 26), the size is 1414 by 784.
            if (X == CW_USEDEFAULT) {
                POINT position = NextDefaultPosition();
                X = position.x;
                Y = position.y;
            }
            if (nWidth == CW_USEDEFAULT) {
                const RECT& work = MonitorsLocked().front().work;
                nWidth = (work.right - work.left) * 3 / 4 - X;
                nHeight = (work.bottom - work.top) * 3 / 4 - Y;
            }
        } else {
            if (X == CW_USEDEFAULT)
                X = Y = 0;
            if (nWidth == CW_USEDEFAULT)
                nWidth = nHeight = 0;
        }
        // Negative sizes become 0, and SaturatingAdd keeps right and bottom from overflowing.
        nWidth = std::max(0, nWidth);
        nHeight = std::max(0, nHeight);
        window->windowRect = { X, Y, SaturatingAdd(X, nWidth), SaturatingAdd(Y, nHeight) };
        // The client rectangle equals the window rectangle until WM_NCCALCSIZE answers.
        window->clientRect = window->windowRect;

        // The count is raised before any failure path, because fail() reaches FreeWindowLocked,
        // which lowers it.
        windowClass->windowCount++;
        hwnd = InsertWindowLocked(window);
        LinkWindowLocked(window.get(), parent);
        if (IsTopLevel(window.get()))
            ResizeSurfaceLocked(window.get());

        cs.lpCreateParams = lpParam;
        cs.hInstance = hInstance;
        cs.hMenu = hMenu;
        cs.hwndParent = (dwStyle & WS_CHILD) ? hWndParent : (owner ? owner->handle : nullptr);
        cs.x = X;
        cs.y = Y;
        cs.cx = nWidth;
        cs.cy = nHeight;
        cs.style = static_cast<LONG>(dwStyle);
        cs.lpszName = lpWindowName;
        cs.lpszClass = lpClassName;
        cs.dwExStyle = dwExStyle;
    }

    // On failure, WM_NCDESTROY is sent to the window and to any children made so far, and they are
    // freed. No WM_DESTROY is sent.
    auto fail = [&] {
        SendNcDestroyAndFree(hwnd);
        return static_cast<HWND>(nullptr);
    };

    // The size limits, for overlapped and sizeable windows.
    if (NeedsMinMaxInfo(dwStyle)) {
        MINMAXINFO info {};
        info.ptMaxSize = { GetSystemMetrics(SM_CXMAXIMIZED), GetSystemMetrics(SM_CYMAXIMIZED) };
        info.ptMaxPosition = { -GetSystemMetrics(SM_CXFRAME) - GetSystemMetrics(SM_CXPADDEDBORDER),
                               -GetSystemMetrics(SM_CYFRAME) - GetSystemMetrics(SM_CXPADDEDBORDER) };
        info.ptMinTrackSize = { GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK) };
        info.ptMaxTrackSize = { GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK) };
        SendMessageW(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
        if ((dwStyle & WS_THICKFRAME) || !(dwStyle & (WS_POPUP | WS_CHILD))) {
            Guard guard(UserLock());
            if (Window* window = WindowLocked(hwnd)) {
                RECT& rect = window->windowRect;
                // The upper bound is raised to at least the minimum, as std::clamp requires lo <=
                // hi. With a minimum width of 136 and a maximum of 100, a 50-pixel window becomes
                // 136 wide.
                LONG width = std::clamp<LONG>(rect.right - rect.left, info.ptMinTrackSize.x,
                                              std::max(info.ptMinTrackSize.x, info.ptMaxTrackSize.x));
                LONG height = std::clamp<LONG>(rect.bottom - rect.top, info.ptMinTrackSize.y,
                                               std::max(info.ptMinTrackSize.y, info.ptMaxTrackSize.y));
                rect.right = rect.left + width;
                rect.bottom = rect.top + height;
                // The client rectangle and cs follow the clamped size, so WM_NCCREATE and
                // WM_CREATE see it.
                window->clientRect = rect;
                cs.cx = width;
                cs.cy = height;
                ResizeSurfaceLocked(window);
            }
        }
    }

    // WM_NCCREATE may refuse the window.
    if (!SendMessageW(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs)))
        return fail();

    // The client area.
    RECT client {};
    {
        Guard guard(UserLock());
        Window* window = WindowLocked(hwnd);
        // The handlers may have destroyed the window; creation then returns null.
        if (!window)
            return nullptr;
        client = window->windowRect;
    }
    NCCALCSIZE_PARAMS params {};
    params.rgrc[0] = client;
    // wParam FALSE means lParam points to a single RECT, the first rectangle of params.
    SendMessageW(hwnd, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&params.rgrc[0]));
    {
        Guard guard(UserLock());
        Window* window = WindowLocked(hwnd);
        if (!window)
            return nullptr;
        RECT result = params.rgrc[0];
        // An inverted answer is clamped to empty: left 10 with right 5 gives right 10.
        result.right = std::max(result.left, result.right);
        result.bottom = std::max(result.top, result.bottom);
        window->clientRect = result;
    }

    // WM_CREATE answering -1 destroys the window again.
    if (SendMessageW(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1)
        return fail();
    // A WM_CREATE handler may destroy the window itself.
    if (!IsWindow(hwnd))
        return nullptr;

    // The first size and place, which an overlapped window hears
    // only when it is first shown.
    if (!(dwStyle & (WS_CHILD | WS_POPUP))) {
        Guard guard(UserLock());
        if (Window* window = WindowLocked(hwnd))
            window->needsSize = true;
    } else {
        RECT clientRect {};
        GetClientRect(hwnd, &clientRect);
        POINT origin {};
        {
            Guard guard(UserLock());
            if (Window* window = WindowLocked(hwnd))
                origin = { window->clientRect.left, window->clientRect.top };
        }
        SendMessageW(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(clientRect.right, clientRect.bottom));
        SendMessageW(hwnd, WM_MOVE, 0, MAKELPARAM(origin.x, origin.y));
    }

    // The parent hears of its new child.
    if ((dwStyle & WS_CHILD) && !(dwExStyle & WS_EX_NOPARENTNOTIFY))
        SendMessageW(hWndParent, WM_PARENTNOTIFY, MAKEWPARAM(WM_CREATE, reinterpret_cast<UINT_PTR>(hMenu)),
                     reinterpret_cast<LPARAM>(hwnd));
    // A WM_PARENTNOTIFY handler may destroy the new window.
    if (!IsWindow(hwnd))
        return nullptr;

    // WS_MAXIMIZE wins over WS_MINIMIZE, which wins over WS_VISIBLE.
    if (dwStyle & WS_MAXIMIZE)
        ShowWindow(hwnd, SW_SHOWMAXIMIZED);
    else if (dwStyle & WS_MINIMIZE)
        ShowWindow(hwnd, SW_SHOWMINIMIZED);
    else if (dwStyle & WS_VISIBLE)
        ShowWindow(hwnd, SW_SHOW);
    // Showing runs window procedures that may destroy the window, so the handle is checked once
    // more.
    return IsWindow(hwnd) ? hwnd : nullptr;
}

BOOL WINAPI DestroyWindow(HWND hWnd)
{
    HWND parent = nullptr;
    bool notifyParent = false;
    LONG_PTR id = 0;
    bool visible = false;
    std::vector<HWND> owned;
    {
        Guard guard(UserLock());
        Window* window = WindowLocked(hWnd);
        // The desktop is never destroyed.
        if (!window || window == DesktopLocked()) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        // Only the thread whose queue owns the window may destroy it.
        if (window->queue != CurrentQueueLocked()) {
            SetLastError(ERROR_ACCESS_DENIED);
            return FALSE;
        }
        // A call made while destruction is under way returns TRUE without repeating the messages.
        if (window->destroying)
            return TRUE;
        window->destroying = true;
        // A top-level window leaves parent null, so focus later moves to no window.
        if (!IsTopLevel(window)) {
            parent = window->parent->handle;
            notifyParent = !(window->exStyle & WS_EX_NOPARENTNOTIFY);
            id = window->id;
        }
        visible = window->style & WS_VISIBLE;
        // Owned windows are listed under the lock, before any message can change ownership.
        for (HWND other : AllWindowsLocked()) {
            Window* candidate = WindowLocked(other);
            if (candidate && candidate->owner == window)
                owned.push_back(other);
        }
    }

    // The parent hears of it first.
    if (notifyParent)
        SendMessageW(parent, WM_PARENTNOTIFY, MAKEWPARAM(WM_DESTROY, static_cast<UINT_PTR>(id)),
                     reinterpret_cast<LPARAM>(hWnd));

    // Hide it (only a child hears WM_SHOWWINDOW); focus, activation
    // and capture leave it.
    if (visible && parent)
        ShowWindow(hWnd, SW_HIDE);
    else if (visible)
        SetWindowPos(hWnd, nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    HWND focus = GetFocus();
    // Focus inside the window or its descendants moves to the parent, or to no window for a
    // top-level window.
    if (focus && (focus == hWnd || IsChild(hWnd, focus)))
        SetFocus(parent);
    HWND capture = GetCapture();
    if (capture && (capture == hWnd || IsChild(hWnd, capture)))
        ReleaseCapture();
    if (GetActiveWindow() == hWnd) {
        // Activation passes to the visible owner if there is one. Otherwise it goes to the first
        // visible, enabled top-level window of this queue that is not being destroyed, searched
        // from the top of the z-order.
        HWND next = nullptr;
        {
            Guard guard(UserLock());
            Window* window = WindowLocked(hWnd);
            if (window && window->owner && IsVisibleLocked(window->owner))
                next = window->owner->handle;
            if (!next) {
                for (Window* top : DesktopLocked()->children)
                    if (top != window && (top->style & WS_VISIBLE) && !top->destroying &&
                        top->queue == CurrentQueueLocked() && !(top->style & WS_DISABLED)) {
                        next = top->handle;
                        break;
                    }
            }
        }
        SetActiveWindow(next);
    }

    // Owned windows go first.
    for (HWND other : owned)
        if (IsWindow(other))
            DestroyWindow(other);

    // The destroy messages.
    SendDestroyMessages(hWnd);
    // This pass also unlinks and frees the window and each of its descendants.
    SendNcDestroyAndFree(hWnd);
    return TRUE;
}
