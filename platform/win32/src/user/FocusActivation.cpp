// Focus and activation: the active top-level window, the foreground window
// and the focus window, with their messages in the system's order.
#include "user/UserState.h"

using namespace win32::user;

namespace {

// Changes the active window, with the activation messages in the system's
// order.
HWND ActivateWindow(HWND hwnd, bool byMouse)
{
    HWND old = nullptr;
    bool oldMinimised = false, newMinimised = false;
    bool raise = false;
    {
        // State is read and changed under the lock; messages go out only after it is released,
        // since handlers may call back into these functions.
        Guard guard(UserLock());
        InputState& input = InputLocked();
        if (hwnd) {
            Window* window = WindowLocked(hwnd);
            if (!window)
                return nullptr;
            // A child is replaced by its top-level window. It is raised when it is not first among
            // the desktop's children.
            window = TopLevelLocked(window);
            hwnd = window->handle;
            newMinimised = window->style & WS_MINIMIZE;
            raise = DesktopLocked()->children.front() != window;
        }
        old = input.active;
        if (old == hwnd)
            return old;
        // An old handle with no window behind it counts as none.
        if (Window* previous = WindowLocked(old))
            oldMinimised = previous->style & WS_MINIMIZE;
        else
            old = nullptr;
        // Activating also sets the foreground. Deactivating clears the foreground only when it was
        // the old window.
        input.active = hwnd;
        if (hwnd)
            input.foreground = hwnd;
        else if (input.foreground == old)
            input.foreground = nullptr;
    }

    // The new window comes to the top.
    if (hwnd && raise)
        SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

    // The old window loses the activation.
    if (old) {
        SendMessageW(old, WM_NCACTIVATE, FALSE, reinterpret_cast<LPARAM>(hwnd));
        SendMessageW(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, oldMinimised), reinterpret_cast<LPARAM>(hwnd));
    }
    // WM_ACTIVATEAPP goes out only between having no active window and having one.
    if (!old && hwnd)
        SendMessageW(hwnd, WM_ACTIVATEAPP, TRUE, 0);
    if (old && !hwnd)
        SendMessageW(old, WM_ACTIVATEAPP, FALSE, 0);

    // The new one gains it, and with it the focus.
    if (hwnd && GetActiveWindow() == hwnd) {
        // Checking GetActiveWindow first lets a handler that activated another window cut the
        // sequence short.
        SendMessageW(hwnd, WM_NCACTIVATE, TRUE, reinterpret_cast<LPARAM>(old));
        SendMessageW(hwnd, WM_ACTIVATE, MAKEWPARAM(byMouse ? WA_CLICKACTIVE : WA_ACTIVE, newMinimised),
                     reinterpret_cast<LPARAM>(old));
    }
    // A minimised window does not take the focus here. Focus already inside the new top-level
    // window stays where it is.
    HWND focus = GetFocus();
    if (GetActiveWindow() == hwnd) {
        if (!hwnd)
            SetFocus(nullptr);
        else if (!newMinimised && (!focus || GetAncestor(focus, GA_ROOT) != hwnd))
            SetFocus(hwnd);
    }
    return old;
}

} // namespace

HWND WINAPI SetFocus(HWND hWnd)
{
    HWND old = nullptr;
    {
        Guard guard(UserLock());
        InputState& input = InputLocked();
        if (hWnd) {
            Window* window = WindowLocked(hWnd);
            if (!window)
                return nullptr;
            // Only the thread owning the window's queue may focus it.
            if (window->queue != CurrentQueueLocked()) {
                SetLastError(ERROR_ACCESS_DENIED);
                return nullptr;
            }
        }
        old = input.focus;
        if (old == hWnd)
            return old;
    }
    if (hWnd) {
        // A window inside an inactive top-level window activates it first, and fails if the
        // activation did not hold. Activation may already have set this focus, hence the check
        // that follows.
        HWND top = GetAncestor(hWnd, GA_ROOT);
        if (top != GetActiveWindow()) {
            ActivateWindow(top, false);
            if (GetAncestor(hWnd, GA_ROOT) != GetActiveWindow())
                return nullptr;
        }
        if (GetFocus() == hWnd)
            return old;
    }
    {
        Guard guard(UserLock());
        InputState& input = InputLocked();
        // The old focus is read again, since activation may have changed it.
        old = input.focus;
        input.focus = hWnd;
    }
    // WM_KILLFOCUS names the new focus, WM_SETFOCUS the old one.
    if (old && IsWindow(old))
        SendMessageW(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hWnd), 0);
    if (hWnd && GetFocus() == hWnd)
        SendMessageW(hWnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    return old;
}

HWND WINAPI GetFocus(void)
{
    Guard guard(UserLock());
    return ThreadWindowLocked(InputLocked().focus);
}

HWND WINAPI SetActiveWindow(HWND hWnd)
{
    if (hWnd && !IsWindow(hWnd))
        return nullptr;
    return ActivateWindow(hWnd, false);
}

HWND WINAPI GetActiveWindow(void)
{
    Guard guard(UserLock());
    return ThreadWindowLocked(InputLocked().active);
}

BOOL WINAPI SetForegroundWindow(HWND hWnd)
{
    if (!IsWindow(hWnd))
        return FALSE;
    // The result is TRUE for any existing window, whatever the activation did.
    ActivateWindow(GetAncestor(hWnd, GA_ROOT), false);
    return TRUE;
}

HWND WINAPI GetForegroundWindow(void)
{
    Guard guard(UserLock());
    Window* window = WindowLocked(InputLocked().foreground);
    return window ? window->handle : nullptr;
}
