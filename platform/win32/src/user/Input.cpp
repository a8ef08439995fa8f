// Input: routing of injected mouse and keyboard events, capture, mouse
// tracking, focus and activation, key state, cursors and the caret.
#include "user/UserState.h"

#include "layer/InputInjection.h"

#include <cwctype>

using namespace win32::user;

namespace {

using Clock = std::chrono::steady_clock;

// The test is half-open, so the right and bottom edges lie outside: with {0,0,10,10}, x = 9 is
// inside and x = 10 is not.
bool Contains(const RECT& r, POINT p)
{
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// Keeps the window's size and moves its top-left corner to its screen origin; windowRect
// {5,5,105,55} with origin (200,100) gives {200,100,300,150}.
RECT ScreenWindowRectLocked(const Window* window)
{
    POINT origin = WindowOriginOnScreenLocked(window);
    return { origin.x, origin.y, origin.x + window->windowRect.right - window->windowRect.left,
             origin.y + window->windowRect.bottom - window->windowRect.top };
}

// The deepest visible window under a screen point, before hit testing.
Window* WindowUnderPointLocked(POINT p)
{
    Window* found = nullptr;
    // The first matching top-level window in the desktop's child list wins, so the list's front
    // counts as the top of the z-order, just as ActivateWindow assumes when it decides whether to
    // raise.
    for (Window* top : DesktopLocked()->children) {
        if ((top->style & WS_VISIBLE) && !top->destroying && Contains(ScreenWindowRectLocked(top), p) &&
            TakesPointLocked(top, p)) {
            found = top;
            break;
        }
    }
    // The descent stops at a disabled window, so a disabled top-level window is returned itself
    // and its children are never reached.
    while (found && !(found->style & WS_DISABLED)) {
        POINT origin = ClientOriginOnScreenLocked(found);
        RECT client { origin.x, origin.y, origin.x + found->clientRect.right - found->clientRect.left,
                      origin.y + found->clientRect.bottom - found->clientRect.top };
        // A point on the frame or caption, outside the client area, stays with this window instead
        // of going down to a child.
        if (!Contains(client, p))
            break;
        Window* next = nullptr;
        for (Window* child : found->children) {
            // A disabled child leaves the point to its parent.
            if ((child->style & WS_VISIBLE) && !(child->style & WS_DISABLED) && !child->destroying &&
                Contains(ScreenWindowRectLocked(child), p) && TakesPointLocked(child, p)) {
                next = child;
                break;
            }
        }
        if (!next)
            break;
        found = next;
    }
    return found;
}

// Builds the MK_ flags from the down bit (0x80) of the async key state; only the three main
// buttons, Shift and Control are reported.
WPARAM MouseKeyFlagsLocked()
{
    const BYTE* keys = InputLocked().asyncKeyState;
    WPARAM flags = 0;
    if (keys[VK_LBUTTON] & 0x80) flags |= MK_LBUTTON;
    if (keys[VK_RBUTTON] & 0x80) flags |= MK_RBUTTON;
    if (keys[VK_MBUTTON] & 0x80) flags |= MK_MBUTTON;
    if (keys[VK_SHIFT] & 0x80) flags |= MK_SHIFT;
    if (keys[VK_CONTROL] & 0x80) flags |= MK_CONTROL;
    return flags;
}

// `character` is nonzero only for key-down messages. A move of the same kind and window directly
// after another replaces it, so a run of moves becomes one entry with the newest position. A
// button message in between ends the run. The queue is woken either way.
void QueueInputLocked(Window* window, const MSG& msg, int hitTest, wchar_t character = 0)
{
    auto& queue = window->queue->input;
    // Moves are merged: only the latest position of a run is kept.
    if ((msg.message == WM_MOUSEMOVE || msg.message == WM_NCMOUSEMOVE) && !queue.empty() &&
        queue.back().msg.message == msg.message && queue.back().msg.hwnd == msg.hwnd) {
        queue.back().msg = msg;
        queue.back().hitTest = hitTest;
    } else {
        queue.push_back({ msg, hitTest, character });
    }
    WakeLocked(*window->queue);
}

// Ends all tracking whether or not a leave is posted. The leave goes to the posted queue, not the
// input queue, and only when TME_LEAVE was asked for. A pending hover is dropped with it, so each
// TrackMouseEvent request fires at most once.
void PostLeaveLocked(InputState& input)
{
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
    input.trackWindow = nullptr;
    input.trackFlags = 0;
    input.hoverPending = false;
}

// Any button other than right or middle, including 0, maps to the left-button messages; a double
// click replaces only the down message.
UINT ButtonMessage(UINT button, bool down, bool doubleClick)
{
    switch (button) {
    case VK_RBUTTON: return doubleClick ? WM_RBUTTONDBLCLK : down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
    case VK_MBUTTON: return doubleClick ? WM_MBUTTONDBLCLK : down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
    default: return doubleClick ? WM_LBUTTONDBLCLK : down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
    }
}

// Routes one mouse event. `message` is WM_MOUSEMOVE, a client button message
// or WM_MOUSEWHEEL / WM_MOUSEHWHEEL; it becomes the non-client form outside
// client areas.
void RouteMouse(UINT button, bool down, bool move, int wheel, bool horizontal)
{
    POINT point {};
    HWND capture = nullptr;
    {
        // The state is read under the lock, which is then released: hit testing sends
        // WM_NCHITTEST, and the window procedure must not run while the lock is held.
        Guard guard(UserLock());
        InputState& input = InputLocked();
        point = input.cursor;
        capture = input.capture;
        // Only button events change the async state. The down bit is set or cleared, and the low
        // toggle bit stays as it is.
        if (!move && wheel == 0) {
            BYTE& state = input.asyncKeyState[button];
            state = down ? static_cast<BYTE>(state | 0x80) : static_cast<BYTE>(state & ~0x80);
        }
    }

    // Pass 1: find the window, asking WM_NCHITTEST where it is not captured.
    int hitTest = HTCLIENT;
    // A captured window gets everything. hitTest stays HTCLIENT and no WM_NCHITTEST is sent.
    HWND target = capture;
    if (!target)
        target = HitTestScreenPoint(point, &hitTest);
    // The focus window takes the wheel even over capture, while hitTest still comes from the
    // point; with no focus, the window under the point or the capture window keeps it.
    if (wheel != 0) {
        // The wheel goes to the focus window, as on classic Windows.
        HWND focus = nullptr;
        {
            Guard guard(UserLock());
            focus = InputLocked().focus;
        }
        if (focus)
            target = focus;
    }

    const UINT doubleClickTime = GetDoubleClickTime();
    const int doubleClickWidth = GetSystemMetrics(SM_CXDOUBLECLK);
    const int doubleClickHeight = GetSystemMetrics(SM_CYDOUBLECLK);
    // The lock taken here is held until the message is queued, so tracking, click history and the
    // queue change together.
    Guard guard(UserLock());
    InputState& input = InputLocked();

    // Pass 2: a tracked window the pointer has left hears of it once.
    if (input.trackWindow) {
        bool nonClientTrack = input.trackFlags & TME_NONCLIENT;
        bool inClient = hitTest == HTCLIENT;
        // A leave is due when the target changed or when the kind of area no longer matches the
        // request. With TME_NONCLIENT tracking and the pointer in the client area, both flags are
        // true, so the leave is posted.
        if (input.trackWindow != target || nonClientTrack == inClient)
            PostLeaveLocked(input);
        else if (input.hoverPending && move &&
                 (std::abs(point.x - input.hoverOrigin.x) > 2 || std::abs(point.y - input.hoverOrigin.y) > 2)) {
            input.hoverOrigin = point;
            input.hoverDue = Clock::now() + std::chrono::milliseconds(input.hoverTime);
        }
    }
    // TrackMouseEvent reads these two values to decide whether the pointer is already over the
    // window it is asked to track.
    input.lastMouseWindow = target;
    input.lastMouseHitTest = hitTest;

    Window* window = WindowLocked(target);
    // With nothing under the point, or a destroyed target, tracking is still updated but no
    // message is queued.
    if (!window)
        return;
    // Over a disabled window (HTERROR) or nowhere, presses and releases are dropped; moves still
    // go out, in non-client form with that code in wParam.
    if (hitTest == HTERROR || hitTest == HTNOWHERE) {
        if (!move)
            return;
    }

    // Pass 3: the message itself.
    MSG msg {};
    msg.hwnd = target;
    msg.time = TickCount();
    msg.pt = point;
    // A captured window always gets client messages, with coordinates relative to its client
    // origin, which can be negative outside it.
    bool client = hitTest == HTCLIENT || capture;
    POINT origin = ClientOriginOnScreenLocked(window);
    // Wheel messages never take a non-client form: wParam holds the key flags in the low word and
    // the delta in the high word, and lParam holds the screen point.
    if (wheel != 0) {
        msg.message = horizontal ? WM_MOUSEHWHEEL : WM_MOUSEWHEEL;
        msg.wParam = MAKEWPARAM(MouseKeyFlagsLocked(), static_cast<short>(wheel));
        msg.lParam = MAKELPARAM(point.x, point.y);
        QueueInputLocked(window, msg, hitTest);
        return;
    }
    UINT message = WM_MOUSEMOVE;
    if (!move) {
        bool doubleClick = false;
        if (down) {
            // Unsigned DWORD subtraction gives the correct elapsed time even when the tick count
            // wraps between the two presses.
            DWORD elapsed = msg.time - input.lastClickTime;
            // A press counts as a double click when the class has CS_DBLCLKS, the window and
            // button match, the time fits, and the point lies within half the double-click size of
            // the last press (4 pixels wide allows 2 each side). The last press must not itself
            // have been a double click, so a third quick press is a plain down.
            doubleClick = (window->windowClass->style & CS_DBLCLKS) && input.lastClickWindow == target &&
                          input.lastClickButton == button && elapsed <= doubleClickTime &&
                          std::abs(point.x - input.lastClickPoint.x) <= doubleClickWidth / 2 &&
                          std::abs(point.y - input.lastClickPoint.y) <= doubleClickHeight / 2 &&
                          !input.lastClickWasDouble;
            // Every press is recorded, including presses on classes without CS_DBLCLKS and double
            // clicks themselves.
            input.lastClickWindow = target;
            input.lastClickButton = button;
            input.lastClickTime = msg.time;
            input.lastClickPoint = point;
            input.lastClickWasDouble = doubleClick;
        }
        message = ButtonMessage(button, down, doubleClick);
    }
    if (client) {
        msg.message = message;
        msg.wParam = MouseKeyFlagsLocked();
        // MAKELPARAM keeps only 16 bits of each coordinate; a negative offset survives as a signed
        // word.
        msg.lParam = MAKELPARAM(point.x - origin.x, point.y - origin.y);
    } else {
        // The non-client messages sit at the same offsets from WM_NCMOUSEMOVE as the client ones
        // from WM_MOUSEMOVE: WM_LBUTTONDOWN 0x201 - 0x200 + 0xA0 gives 0xA1, WM_NCLBUTTONDOWN.
        msg.message = message - WM_MOUSEMOVE + WM_NCMOUSEMOVE;
        msg.wParam = static_cast<WPARAM>(hitTest);
        msg.lParam = MAKELPARAM(point.x, point.y);
    }
    QueueInputLocked(window, msg, hitTest);
}

// The character a key types on a US keyboard.
wchar_t UsCharacter(UINT vk, const BYTE* keys)
{
    // Shift and Control are read from the down bit; Caps Lock is read from the toggle bit.
    bool shift = keys[VK_SHIFT] & 0x80;
    bool control = keys[VK_CONTROL] & 0x80;
    bool caps = keys[VK_CAPITAL] & 0x01;
    if (vk >= 'A' && vk <= 'Z') {
        // Control with a letter gives the control codes 1 to 26; Ctrl+C gives 3.
        if (control)
            return static_cast<wchar_t>(vk - 'A' + 1);
        // Shift and Caps Lock cancel each other, so Shift with Caps Lock on types lowercase.
        // Adding 32 lowers the case: 'A' (65) becomes 'a' (97).
        bool upper = shift != caps;
        return static_cast<wchar_t>(upper ? vk : vk + 32);
    }
    // Control with any key other than a letter types nothing.
    if (control)
        return 0;
    if (vk >= '0' && vk <= '9')
        return shift ? L")!@#$%^&*("[vk - '0'] : static_cast<wchar_t>(vk);
    // Keypad digits ignore Shift.
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9)
        return static_cast<wchar_t>('0' + vk - VK_NUMPAD0);
    switch (vk) {
    case VK_SPACE: return L' ';
    case VK_RETURN: return L'\r';
    case VK_BACK: return 8;
    case VK_TAB: return L'\t';
    case VK_ESCAPE: return 27;
    // The punctuation keys give their unshifted or shifted US characters.
    case 0xBA: return shift ? L':' : L';';
    case 0xBB: return shift ? L'+' : L'=';
    case 0xBC: return shift ? L'<' : L',';
    case 0xBD: return shift ? L'_' : L'-';
    case 0xBE: return shift ? L'>' : L'.';
    case 0xBF: return shift ? L'?' : L'/';
    case 0xC0: return shift ? L'~' : L'`';
    case 0xDB: return shift ? L'{' : L'[';
    case 0xDC: return shift ? L'|' : L'\\';
    case 0xDD: return shift ? L'}' : L']';
    case 0xDE: return shift ? L'"' : L'\'';
    case VK_MULTIPLY: return L'*';
    case VK_ADD: return L'+';
    case VK_SUBTRACT: return L'-';
    case VK_DECIMAL: return L'.';
    case VK_DIVIDE: return L'/';
    // Any other key, such as an arrow or function key, types nothing and returns 0.
    default: return 0;
    }
}

UINT ScanCode(UINT vk)
{
    // A key's scan code is found by a linear search of this table.
    static const struct { UINT vk; UINT scan; } table[] = {
        { VK_ESCAPE, 0x01 }, { VK_BACK, 0x0E }, { VK_TAB, 0x0F }, { VK_RETURN, 0x1C }, { VK_CONTROL, 0x1D },
        { VK_SHIFT, 0x2A }, { VK_MENU, 0x38 }, { VK_SPACE, 0x39 }, { VK_CAPITAL, 0x3A }, { VK_F1, 0x3B },
        { VK_HOME, 0x47 }, { VK_UP, 0x48 }, { VK_PRIOR, 0x49 }, { VK_LEFT, 0x4B }, { VK_RIGHT, 0x4D },
        { VK_END, 0x4F }, { VK_DOWN, 0x50 }, { VK_NEXT, 0x51 }, { VK_INSERT, 0x52 }, { VK_DELETE, 0x53 },
        { '1', 0x02 }, { '2', 0x03 }, { '3', 0x04 }, { '4', 0x05 }, { '5', 0x06 }, { '6', 0x07 }, { '7', 0x08 },
        { '8', 0x09 }, { '9', 0x0A }, { '0', 0x0B }, { 'Q', 0x10 }, { 'W', 0x11 }, { 'E', 0x12 }, { 'R', 0x13 },
        { 'T', 0x14 }, { 'Y', 0x15 }, { 'U', 0x16 }, { 'I', 0x17 }, { 'O', 0x18 }, { 'P', 0x19 }, { 'A', 0x1E },
        { 'S', 0x1F }, { 'D', 0x20 }, { 'F', 0x21 }, { 'G', 0x22 }, { 'H', 0x23 }, { 'J', 0x24 }, { 'K', 0x25 },
        { 'L', 0x26 }, { 'Z', 0x2C }, { 'X', 0x2D }, { 'C', 0x2E }, { 'V', 0x2F }, { 'B', 0x30 }, { 'N', 0x31 },
        { 'M', 0x32 },
    };
    for (auto& entry : table)
        if (entry.vk == vk)
            return entry.scan;
    // Keys missing from the table fall back to a formula for F2 to F10, whose codes follow F1's:
    // F5 gives 0x3B + 4 = 0x3F. Any other key gives 0.
    if (vk >= VK_F1 && vk <= VK_F10)
        return 0x3B + vk - VK_F1;
    return 0;
}

// InjectKey sets bit 24 of lParam for these keys.
bool IsExtendedKey(UINT vk)
{
    switch (vk) {
    case VK_HOME: case VK_END: case VK_PRIOR: case VK_NEXT: case VK_LEFT: case VK_RIGHT: case VK_UP:
    case VK_DOWN: case VK_INSERT: case VK_DELETE: case VK_RCONTROL: case VK_RMENU: case VK_DIVIDE:
        return true;
    default:
        return false;
    }
}

// Changes the active window, with the activation messages in the system's
// order.
HWND ActivateWindow(HWND hwnd, bool byMouse)
{
    HWND old = nullptr;
    bool oldMinimised = false, newMinimised = false;
    bool raise = false;
    {
        Guard guard(UserLock());
        InputState& input = InputLocked();
        if (hwnd) {
            Window* window = WindowLocked(hwnd);
            if (!window)
                return nullptr;
            // A child handle is replaced by its top-level window, so only top-level windows become
            // active; a null hwnd deactivates.
            window = TopLevelLocked(window);
            hwnd = window->handle;
            newMinimised = window->style & WS_MINIMIZE;
            // A window already at the front of the desktop list is not raised, which saves a
            // SetWindowPos.
            raise = DesktopLocked()->children.front() != window;
        }
        old = input.active;
        // Activating the active window sends nothing and returns that window.
        if (old == hwnd)
            return old;
        // An active handle that no longer names a window counts as none: it gets no deactivation,
        // and the new window gets WM_ACTIVATEAPP TRUE.
        if (Window* previous = WindowLocked(old))
            oldMinimised = previous->style & WS_MINIMIZE;
        else
            old = nullptr;
        // The state changes before any message is sent, so handlers calling GetActiveWindow
        // already see the new window. Foreground follows the active window and is cleared only
        // when deactivating the window that held it.
        input.active = hwnd;
        if (hwnd)
            input.foreground = hwnd;
        else if (input.foreground == old)
            input.foreground = nullptr;
    }

    // Pass 1: the new window comes to the top.
    if (hwnd && raise)
        SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

    // Pass 2: the old window loses the activation.
    if (old) {
        // The old window's handlers run before the new window hears anything. The new window's
        // handle, or null, goes in lParam.
        SendMessageW(old, WM_NCACTIVATE, FALSE, reinterpret_cast<LPARAM>(hwnd));
        SendMessageW(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, oldMinimised), reinterpret_cast<LPARAM>(hwnd));
    }
    // WM_ACTIVATEAPP goes out only on a change between no active window and some active window;
    // switching between two windows sends none.
    if (!old && hwnd)
        SendMessageW(hwnd, WM_ACTIVATEAPP, TRUE, 0);
    if (old && !hwnd)
        SendMessageW(old, WM_ACTIVATEAPP, FALSE, 0);

    // Pass 3: the new one gains it, and with it the focus.
    if (hwnd && GetActiveWindow() == hwnd) {
        SendMessageW(hwnd, WM_NCACTIVATE, TRUE, reinterpret_cast<LPARAM>(old));
        SendMessageW(hwnd, WM_ACTIVATE, MAKEWPARAM(byMouse ? WA_CLICKACTIVE : WA_ACTIVE, newMinimised),
                     reinterpret_cast<LPARAM>(old));
    }
    HWND focus = GetFocus();
    // The focus moves into the new top-level window unless it is already inside it or the window
    // is minimised; deactivating to null clears the focus.
    if (GetActiveWindow() == hwnd) {
        if (!hwnd)
            SetFocus(nullptr);
        else if (!newMinimised && (!focus || GetAncestor(focus, GA_ROOT) != hwnd))
            SetFocus(hwnd);
    }
    return old;
}

// These IDs are the cursors LoadCursorW accepts. Each one maps to 0x10000 plus its ID.
const WCHAR* const kSystemCursors[] = { IDC_ARROW, IDC_IBEAM, IDC_WAIT, IDC_CROSS, IDC_UPARROW, IDC_SIZENWSE,
                                        IDC_SIZENESW, IDC_SIZEWE, IDC_SIZENS, IDC_SIZEALL, IDC_NO, IDC_HAND,
                                        IDC_APPSTARTING, IDC_HELP };

} // namespace

namespace win32::user {

HWND HitTestScreenPoint(POINT screen, int* hitTest)
{
    *hitTest = HTNOWHERE;
    HWND candidate = nullptr;
    bool disabled = false;
    {
        Guard guard(UserLock());
        Window* window = WindowUnderPointLocked(screen);
        if (!window)
            return nullptr;
        candidate = window->handle;
        disabled = window->style & WS_DISABLED;
    }
    // Only a disabled top-level window reaches this point, since the descent skips disabled
    // children. It answers HTERROR without a WM_NCHITTEST.
    if (disabled) {
        *hitTest = HTERROR;
        return candidate;
    }
    // A window answering HTTRANSPARENT passes the point to its parent.
    while (candidate) {
        // WM_NCHITTEST is sent without the lock held, with the point in screen coordinates.
        LRESULT answer = SendMessageW(candidate, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
        if (answer != HTTRANSPARENT) {
            *hitTest = static_cast<int>(answer);
            return candidate;
        }
        Guard guard(UserLock());
        Window* window = WindowLocked(candidate);
        // The walk climbs parents but stops below the desktop, the one parent with no parent of
        // its own. A transparent top-level window, or one destroyed during the send, ends the walk
        // with null.
        candidate = window && window->parent && window->parent->parent ? window->parent->handle : nullptr;
    }
    return nullptr;
}

} // namespace win32::user

void win32::InjectMouseMove(int x, int y)
{
    {
        Guard guard(UserLock());
        // The cursor is stored before routing because RouteMouse reads the position from the
        // shared state.
        InputLocked().cursor = { x, y };
    }
    RouteMouse(0, false, true, 0, false);
}

void win32::InjectMouseButton(UINT virtualButton, bool down)
{
    // A button event happens at the stored cursor position.
    RouteMouse(virtualButton, down, false, 0, false);
}

void win32::InjectMouseWheel(int delta, bool horizontal)
{
    // A zero delta is dropped: RouteMouse would treat a zero wheel as a button event for button 0
    // and change its key state.
    if (delta != 0)
        RouteMouse(0, false, false, delta, horizontal);
}

void win32::InjectClick(int x, int y, UINT virtualButton)
{
    // Two clicks in quick succession produce down, up, double click, up on a class with
    // CS_DBLCLKS.
    InjectMouseMove(x, y);
    InjectMouseButton(virtualButton, true);
    InjectMouseButton(virtualButton, false);
}

void win32::InjectKey(UINT virtualKey, bool down, wchar_t character)
{
    Guard guard(UserLock());
    InputState& input = InputLocked();
    BYTE* keys = input.asyncKeyState;
    // The key is masked to 0-255 so it indexes the 256-entry state array.
    virtualKey &= 0xff;
    bool wasDown = keys[virtualKey] & 0x80;
    // A press from the up state flips the toggle bit; a repeated press while the key is down does
    // not. A release clears only the down bit. Caps Lock pressed once turns its toggle bit from 0
    // to 1.
    auto set = [&](UINT vk) {
        if (down) {
            if (!(keys[vk] & 0x80))
                keys[vk] ^= 0x01;
            keys[vk] |= 0x80;
        } else {
            keys[vk] &= ~0x80;
        }
    };
    set(virtualKey);
    // The left and right modifier keys also update the generic Shift, Control and Alt entries that
    // the character mapping and the flags read.
    if (virtualKey == VK_SHIFT || virtualKey == VK_LSHIFT || virtualKey == VK_RSHIFT) set(VK_SHIFT);
    if (virtualKey == VK_CONTROL || virtualKey == VK_LCONTROL || virtualKey == VK_RCONTROL) set(VK_CONTROL);
    if (virtualKey == VK_MENU || virtualKey == VK_LMENU || virtualKey == VK_RMENU) set(VK_MENU);

    // Keys go to the focus window; with no focus, to the active window as
    // system keys.
    Window* window = WindowLocked(input.focus);
    // A key is a system key when Alt is down without Control, or when it is Alt or F10 itself.
    bool system = (keys[VK_MENU] & 0x80) && !(keys[VK_CONTROL] & 0x80);
    if (virtualKey == VK_MENU || virtualKey == VK_F10)
        system = true;
    // With no focus, keys go to the active window and are always system keys.
    if (!window) {
        window = WindowLocked(input.active);
        system = true;
    }
    if (!window)
        return;
    // The character is looked up after this key's own state changed; modifier keys map to 0.
    // Releases carry no character.
    if (down && !character)
        character = UsCharacter(virtualKey, keys);
    MSG msg {};
    msg.hwnd = window->handle;
    msg.message = system ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
    msg.wParam = virtualKey;
    // lParam holds the repeat count 1 in bits 0-15, the scan code in bits 16-23, the extended flag
    // in bit 24, Alt in bit 29, the previous state in bit 30 and the release in bit 31. A first
    // press of 'A' gives 0x001E0001; its release gives 0xC01E0001.
    DWORD flags = 1 | (ScanCode(virtualKey) << 16);
    if (IsExtendedKey(virtualKey))
        flags |= 1u << 24;
    if (keys[VK_MENU] & 0x80)
        flags |= 1u << 29;
    // A press while the key is already down sets the previous-state bit, as an auto-repeat does.
    if (wasDown || !down)
        flags |= 1u << 30;
    if (!down)
        flags |= 1u << 31;
    // Going through LONG sign-extends the value, so a release has a negative LPARAM on 64-bit
    // builds.
    msg.lParam = static_cast<LPARAM>(static_cast<LONG>(flags));
    msg.time = TickCount();
    msg.pt = input.cursor;
    QueueInputLocked(window, msg, HTCLIENT, down ? character : 0);
}

HWND WINAPI WindowFromPoint(POINT Point)
{
    int hitTest = HTNOWHERE;
    // WM_NCHITTEST is sent to find the window, so windows answering HTTRANSPARENT are passed over;
    // the hit-test code is discarded.
    return HitTestScreenPoint(Point, &hitTest);
}

HWND WINAPI ChildWindowFromPoint(HWND hWndParent, POINT Point)
{
    Guard guard(UserLock());
    Window* parent = WindowLocked(hWndParent);
    if (!parent)
        return nullptr;
    // The point is taken relative to the parent's client area. A point outside that area gives
    // null; a point inside it that no child covers gives the parent.
    RECT client { 0, 0, parent->clientRect.right - parent->clientRect.left,
                  parent->clientRect.bottom - parent->clientRect.top };
    if (!Contains(client, Point))
        return nullptr;
    // The first child in list order whose window rectangle holds the point wins, with no check of
    // visibility or disabled state.
    for (Window* child : parent->children)
        if (Contains(child->windowRect, Point))
            return child->handle;
    return hWndParent;
}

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
            // Only a window on the calling thread's queue can take the focus; any other fails with
            // ERROR_ACCESS_DENIED.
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
        HWND top = GetAncestor(hWnd, GA_ROOT);
        // Focusing a window in an inactive top-level window activates that window first. If
        // activation does not stick, because a handler moved it elsewhere, the call fails with
        // null.
        if (top != GetActiveWindow()) {
            ActivateWindow(top, false);
            if (GetAncestor(hWnd, GA_ROOT) != GetActiveWindow())
                return nullptr;
        }
        // Activating a top-level window can already have focused hWnd through the SetFocus call in
        // ActivateWindow, so the messages are not sent twice.
        if (GetFocus() == hWnd)
            return old;
    }
    {
        Guard guard(UserLock());
        InputState& input = InputLocked();
        // The old focus is read again because activation may have moved it; WM_KILLFOCUS goes to
        // whichever window held the focus at the swap.
        old = input.focus;
        input.focus = hWnd;
    }
    // WM_KILLFOCUS names the new focus, WM_SETFOCUS the old one.
    if (old && IsWindow(old))
        SendMessageW(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hWnd), 0);
    // WM_SETFOCUS is sent only if the WM_KILLFOCUS handler left the focus on hWnd.
    if (hWnd && GetFocus() == hWnd)
        SendMessageW(hWnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    return old;
}

HWND WINAPI GetFocus(void)
{
    Guard guard(UserLock());
    Window* window = WindowLocked(InputLocked().focus);
    // A focus on another queue's window reads as null here, although it is still stored.
    return window && window->queue == CurrentQueueLocked() ? window->handle : nullptr;
}

HWND WINAPI SetActiveWindow(HWND hWnd)
{
    // A handle that is not a window fails; null deactivates.
    if (hWnd && !IsWindow(hWnd))
        return nullptr;
    return ActivateWindow(hWnd, false);
}

HWND WINAPI GetActiveWindow(void)
{
    Guard guard(UserLock());
    Window* window = WindowLocked(InputLocked().active);
    return window && window->queue == CurrentQueueLocked() ? window->handle : nullptr;
}

BOOL WINAPI SetForegroundWindow(HWND hWnd)
{
    if (!IsWindow(hWnd))
        return FALSE;
    // Activates the top-level ancestor of any window and returns TRUE whatever happened during
    // activation.
    ActivateWindow(GetAncestor(hWnd, GA_ROOT), false);
    return TRUE;
}

HWND WINAPI GetForegroundWindow(void)
{
    Guard guard(UserLock());
    // Unlike focus, active and capture, the foreground window is returned whatever queue owns it.
    Window* window = WindowLocked(InputLocked().foreground);
    return window ? window->handle : nullptr;
}

HWND WINAPI SetCapture(HWND hWnd)
{
    HWND old = nullptr;
    {
        Guard guard(UserLock());
        // A handle that is not a window fails with null and leaves capture as it was; null
        // releases capture.
        if (hWnd && !WindowLocked(hWnd))
            return nullptr;
        old = InputLocked().capture;
        InputLocked().capture = hWnd;
    }
    // WM_CAPTURECHANGED goes to the old window, after the lock is released and only when capture
    // changed, with the new owner in lParam.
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
    // Succeeds even when nothing held the capture.
    return TRUE;
}

HWND WINAPI GetCapture(void)
{
    Guard guard(UserLock());
    Window* window = WindowLocked(InputLocked().capture);
    return window && window->queue == CurrentQueueLocked() ? window->handle : nullptr;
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
    // A query reports flags of 0 when nothing is tracked, but always reports the stored hover
    // time.
    if (lpEventTrack->dwFlags & TME_QUERY) {
        lpEventTrack->hwndTrack = input.trackWindow;
        lpEventTrack->dwFlags = input.trackWindow ? input.trackFlags : 0;
        lpEventTrack->dwHoverTime = input.hoverTime;
        return TRUE;
    }
    Window* window = WindowLocked(lpEventTrack->hwndTrack);
    if (!window)
        return FALSE;
    // Only the hover, leave and nonclient bits are kept; query and cancel are handled as modes.
    DWORD flags = lpEventTrack->dwFlags & (TME_HOVER | TME_LEAVE | TME_NONCLIENT);
    // A cancel clears the given bits for the tracked window only, and ends tracking once neither
    // hover nor leave remains. A cancel for any other window succeeds and does nothing.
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
    // Tracking a new window ends the old one first, posting its leave if one was asked for.
    if (input.trackWindow && input.trackWindow != window->handle)
        PostLeaveLocked(input);
    input.trackWindow = window->handle;
    // Hover and leave build up across calls while TME_NONCLIENT takes this call's value: TME_HOVER
    // and then TME_LEAVE track both.
    input.trackFlags = (input.trackFlags & ~TME_NONCLIENT) | flags;
    // A window the pointer is not over gets its leave at once.
    bool over = input.lastMouseWindow == window->handle &&
                ((input.lastMouseHitTest == HTCLIENT) != static_cast<bool>(flags & TME_NONCLIENT));
    // PostLeaveLocked posts the leave only if TME_LEAVE is set and then clears tracking, so a
    // hover-only request here ends without any message.
    if (!over) {
        PostLeaveLocked(input);
        return TRUE;
    }
    if (flags & TME_HOVER) {
        // HOVER_DEFAULT becomes 400 ms. The time stays stored and queries report it.
        input.hoverTime = lpEventTrack->dwHoverTime == HOVER_DEFAULT ? 400 : lpEventTrack->dwHoverTime;
        input.hoverPending = true;
        input.hoverOrigin = input.cursor;
        input.hoverDue = Clock::now() + std::chrono::milliseconds(input.hoverTime);
        // The window's queue is woken once the hover deadline is set.
        WakeLocked(*window->queue);
    }
    return TRUE;
}

SHORT WINAPI GetKeyState(int nVirtKey)
{
    Guard guard(UserLock());
    // Reads the calling queue's own key state, not the async state.
    BYTE state = CurrentQueueLocked()->keyState[nVirtKey & 0xff];
    // Down becomes 0xFF80, a negative SHORT, and the toggle stays in bit 0: Caps Lock down and
    // toggled gives 0xFF81, -127.
    return static_cast<SHORT>(((state & 0x80) ? 0xFF80 : 0) | (state & 0x01));
}

SHORT WINAPI GetAsyncKeyState(int vKey)
{
    Guard guard(UserLock());
    BYTE state = InputLocked().asyncKeyState[vKey & 0xff];
    // Only the down state is reported, as 0x8000, with no pressed-since-last-call bit.
    return static_cast<SHORT>((state & 0x80) ? 0x8000 : 0);
}

BOOL WINAPI GetKeyboardState(PBYTE lpKeyState)
{
    if (!lpKeyState)
        return FALSE;
    Guard guard(UserLock());
    // Copies all 256 bytes of the calling queue's state; the buffer must hold 256 bytes.
    std::copy_n(CurrentQueueLocked()->keyState, 256, lpKeyState);
    return TRUE;
}

UINT WINAPI MapVirtualKeyW(UINT uCode, UINT uMapType)
{
    switch (uMapType) {
    case 0: return ScanCode(uCode); // MAPVK_VK_TO_VSC
    case 2: {                       // MAPVK_VK_TO_CHAR
        BYTE none[256] {};
        // With no modifiers the letter comes back lowercase, and towupper restores it: 'A' gives
        // 'a', then 'A'. Keys with no character give 0.
        wchar_t c = UsCharacter(uCode, none);
        return static_cast<UINT>(std::towupper(c));
    }
    // Every other mapping type gives 0.
    default: return 0;
    }
}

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
        // Only a null instance with an ID from the list works. IDC_ARROW (32512) gives 0x10000 +
        // 0x7F00 = 0x17F00.
        for (LPCWSTR known : kSystemCursors)
            if (known == lpCursorName)
                return reinterpret_cast<HCURSOR>(0x10000 + reinterpret_cast<ULONG_PTR>(lpCursorName));
    }
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
}

HICON WINAPI LoadIconW(HINSTANCE hInstance, LPCWSTR lpIconName)
{
    // Any integer ID with a null instance is accepted without a list check and maps to 0x20000
    // plus the ID. Icons from modules come from LoadImageW instead.
    if (hInstance == nullptr && IS_INTRESOURCE(lpIconName))
        return reinterpret_cast<HICON>(0x20000 + reinterpret_cast<ULONG_PTR>(lpIconName));
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
}

HCURSOR WINAPI SetCursor(HCURSOR hCursor)
{
    Guard guard(UserLock());
    // Stores the handle and returns the previous one.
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
    // Returns the count after the change; starting from 0, ShowCursor(FALSE) returns -1.
    return InputLocked().cursorShowCount += bShow ? 1 : -1;
}

BOOL WINAPI CreateCaret(HWND hWnd, HBITMAP hBitmap, int nWidth, int nHeight)
{
    Guard guard(UserLock());
    if (!WindowLocked(hWnd))
        return FALSE;
    InputState& input = InputLocked();
    // One caret exists for the whole input state, so creating one replaces any caret. It starts
    // hidden at (0,0).
    input.caretWindow = hWnd;
    // A bitmap caret keeps the given size; otherwise a zero width or height becomes 1.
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
    // Resetting the hide count means a later caret starts hidden.
    input.caretHideCount = 1;
    return TRUE;
}

BOOL WINAPI ShowCaret(HWND hWnd)
{
    Guard guard(UserLock());
    InputState& input = InputLocked();
    // A null hWnd means the current caret window; any other window must match it.
    if (!input.caretWindow || (hWnd && hWnd != input.caretWindow))
        return FALSE;
    // The count stops at 0, where the caret is shown: create (1), hide (2), show (1, still
    // hidden), show (0, shown).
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
    // Hides stack without limit, and each one needs a matching show.
    ++input.caretHideCount;
    return TRUE;
}

BOOL WINAPI SetCaretPos(int X, int Y)
{
    Guard guard(UserLock());
    InputState& input = InputLocked();
    if (!input.caretWindow)
        return FALSE;
    // Fails without a caret; otherwise stores the position as given.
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
    // The value is stored as given; 0 is accepted.
    InputLocked().caretBlinkTime = uMSeconds;
    return TRUE;
}
