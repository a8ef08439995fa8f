// Input routing: injected mouse and keyboard events become input messages in
// the queue of the window they are for (the capture, the window under the
// pointer, the focus), and the key state they leave behind.
#include "user/UserState.h"
#include "user/CaptureTracking.h"

#include <imm.h>
#include "user/KeyboardLayout.h"

#include "layer/InputInjection.h"

#include <cassert>

using namespace win32::user;

namespace {

RECT ScreenWindowRectLocked(const Window* window)
{
    ASSERT_LOCK_HELD(UserLock());
    POINT origin = WindowOriginOnScreenLocked(window);
    return { origin.x, origin.y, WrappingFarEdge(origin.x, window->windowRect.left, window->windowRect.right),
             WrappingFarEdge(origin.y, window->windowRect.top, window->windowRect.bottom) };
}

// Whether a visible window takes a screen point: inside its rectangle and
// its shape.
bool UnderPointLocked(const Window* window, POINT p)
{
    ASSERT_LOCK_HELD(UserLock());
    RECT rect = ScreenWindowRectLocked(window);
    return (window->style & WS_VISIBLE) && !window->destroying && PtInRect(&rect, p) && TakesPointLocked(window, p);
}

// The deepest visible window under a screen point, before hit testing.
Window* WindowUnderPointLocked(POINT p)
{
    ASSERT_LOCK_HELD(UserLock());
    Window* found = nullptr;
    for (Window* top : DesktopLocked()->children) {
        if (UnderPointLocked(top, p)) {
            found = top;
            break;
        }
    }
    while (found && !(found->style & WS_DISABLED)) {
        POINT origin = ClientOriginOnScreenLocked(found);
        RECT client { origin.x, origin.y, WrappingFarEdge(origin.x, found->clientRect.left, found->clientRect.right),
                      WrappingFarEdge(origin.y, found->clientRect.top, found->clientRect.bottom) };
        if (!PtInRect(&client, p))
            break;
        Window* next = nullptr;
        for (Window* child : found->children) {
            // A disabled child leaves the point to its parent.
            if (!(child->style & WS_DISABLED) && UnderPointLocked(child, p)) {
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

WPARAM MouseKeyFlagsLocked()
{
    ASSERT_LOCK_HELD(UserLock());
    const BYTE* keys = InputLocked().asyncKeyState;
    WPARAM flags = 0;
    if (keys[VK_LBUTTON] & 0x80) flags |= MK_LBUTTON;
    if (keys[VK_RBUTTON] & 0x80) flags |= MK_RBUTTON;
    if (keys[VK_MBUTTON] & 0x80) flags |= MK_MBUTTON;
    if (keys[VK_SHIFT] & 0x80) flags |= MK_SHIFT;
    if (keys[VK_CONTROL] & 0x80) flags |= MK_CONTROL;
    return flags;
}

void QueueInputLocked(Window* window, const MSG& msg, int hitTest, wchar_t character = 0, std::wstring text = {},
                      PointerWindow pointerWindow = PointerWindow::None, WPARAM mouseKeys = 0)
{
    ASSERT_LOCK_HELD(UserLock());
    assert(IsPointerMessage(msg.message) == (pointerWindow != PointerWindow::None));
    auto& queue = window->queue->input;
    // Moves are merged: only the latest position of a run is kept.
    if ((msg.message == WM_MOUSEMOVE || msg.message == WM_NCMOUSEMOVE) && !queue.empty() &&
        queue.back().msg.message == msg.message && queue.back().msg.hwnd == msg.hwnd &&
        queue.back().pointerWindow == pointerWindow) {
        queue.back().msg = msg;
        queue.back().hitTest = hitTest;
        queue.back().mouseKeys = mouseKeys;
    } else {
        queue.push_back({ msg, hitTest, character, std::move(text), pointerWindow, mouseKeys });
    }
    WakeLocked(*window->queue);
}

UINT ButtonMessage(UINT button, bool down, bool doubleClick)
{
    switch (button) {
    case VK_RBUTTON: return doubleClick ? WM_RBUTTONDBLCLK : down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
    case VK_MBUTTON: return doubleClick ? WM_MBUTTONDBLCLK : down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
    default: return doubleClick ? WM_LBUTTONDBLCLK : down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
    }
}

bool AnyButtonHeldLocked(const InputState& input)
{
    ASSERT_LOCK_HELD(UserLock());
    return ((input.asyncKeyState[VK_LBUTTON] | input.asyncKeyState[VK_RBUTTON] | input.asyncKeyState[VK_MBUTTON]) &
            0x80) != 0;
}

// Gives a mouse message its window and coordinates: the client form with
// client coordinates inside the client area (or under capture), else the
// non-client form with the hit-test answer and screen coordinates. `message`
// is the client form.
void AddressPointerMessageLocked(const Window* window, MSG& msg, UINT message, int hitTest, bool client,
                                 WPARAM keyFlags)
{
    ASSERT_LOCK_HELD(UserLock());
    msg.hwnd = window->handle;
    if (client) {
        POINT origin = ClientOriginOnScreenLocked(window);
        msg.message = message;
        msg.wParam = keyFlags;
        msg.lParam = MAKELPARAM(msg.pt.x - origin.x, msg.pt.y - origin.y);
    } else {
        msg.message = message - WM_MOUSEMOVE + WM_NCMOUSEMOVE;
        msg.wParam = static_cast<WPARAM>(hitTest);
        msg.lParam = MAKELPARAM(msg.pt.x, msg.pt.y);
    }
}

// Motions and releases that belong to one thread whatever their point are
// queued to it with no window chosen: under the capture, and while a button
// pressed in one of our windows is held (the display then sends every
// motion and release to that window, wherever the pointer is). The thread
// chooses when it reads them: by then it may have taken the capture for the
// press (a page starting a drag does), and the motion must reach it even
// though the pointer has already left every window. Answers false when the
// message is routed as usual: no capture and no button held in a live
// window, or, without capture, the pointer over a window of another thread.
bool QueueForThreadLocked(InputState& input, POINT point, UINT message)
{
    ASSERT_LOCK_HELD(UserLock());
    Window* grab = WindowLocked(input.grab);
    if (!grab || grab->destroying) {
        input.grab = nullptr;
        grab = nullptr;
    }
    Window* owner = WindowLocked(input.capture);
    if (!owner) {
        owner = grab;
        Window* under = WindowUnderPointLocked(point);
        if (!owner || (under && under->queue != owner->queue))
            return false;
    }
    MSG msg {};
    msg.hwnd = owner->handle;
    msg.message = message;
    msg.wParam = MouseKeyFlagsLocked();
    msg.time = TickCount();
    msg.pt = point;
    QueueInputLocked(owner, msg, HTNOWHERE, 0, {}, PointerWindow::Unchosen, msg.wParam);
    return true;
}

// Routes one mouse event: a move, a button going down or up, or a wheel
// turn. It becomes the non-client form outside client areas.
void RouteMouse(UINT button, bool down, bool move, int wheel, bool horizontal)
{
    const bool release = !move && wheel == 0 && !down;
    POINT point {};
    HWND capture = nullptr;
    {
        Guard guard(UserLock());
        InputState& input = InputLocked();
        point = input.cursor;
        capture = input.capture;
        if (!move && wheel == 0) {
            BYTE& state = input.asyncKeyState[button];
            state = down ? static_cast<BYTE>(state | 0x80) : static_cast<BYTE>(state & ~0x80);
        }
        bool queued = (move || release) &&
                      QueueForThreadLocked(input, point, move ? WM_MOUSEMOVE : ButtonMessage(button, false, false));
        if (release && !AnyButtonHeldLocked(input))
            input.grab = nullptr;
        if (queued)
            return;
    }

    // Find the window, asking WM_NCHITTEST where it is not captured.
    int hitTest = HTCLIENT;
    HWND target = capture;
    if (!target)
        target = HitTestScreenPoint(point, &hitTest);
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
    Guard guard(UserLock());
    InputState& input = InputLocked();

    // A tracked window the pointer has left hears of it once.
    TrackPointerLocked(target, hitTest, point, move);

    Window* window = WindowLocked(target);
    if (!window)
        return;
    if (hitTest == HTERROR || hitTest == HTNOWHERE) {
        if (!move)
            return;
    }

    // The message itself.
    MSG msg {};
    msg.hwnd = target;
    msg.time = TickCount();
    msg.pt = point;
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
            DWORD elapsed = msg.time - input.lastClickTime;
            doubleClick = (window->windowClass->style & CS_DBLCLKS) && input.lastClickWindow == target &&
                          input.lastClickButton == button && elapsed <= doubleClickTime &&
                          std::abs(point.x - input.lastClickPoint.x) <= doubleClickWidth / 2 &&
                          std::abs(point.y - input.lastClickPoint.y) <= doubleClickHeight / 2 &&
                          !input.lastClickWasDouble;
            input.lastClickWindow = target;
            input.lastClickButton = button;
            input.lastClickTime = msg.time;
            input.lastClickPoint = point;
            input.lastClickWasDouble = doubleClick;
            // The pressed window keeps the pointer until every button is up.
            if (!input.grab)
                input.grab = target;
        }
        message = ButtonMessage(button, down, doubleClick);
    }
    const WPARAM keys = MouseKeyFlagsLocked();
    AddressPointerMessageLocked(window, msg, message, hitTest, hitTest == HTCLIENT || capture, keys);
    QueueInputLocked(window, msg, hitTest, 0, {}, capture ? PointerWindow::Capture : PointerWindow::UnderPoint, keys);
}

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
    if (disabled) {
        *hitTest = HTERROR;
        return candidate;
    }
    // A window answering HTTRANSPARENT passes the point to its parent.
    while (candidate) {
        LRESULT answer = SendMessageW(candidate, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
        if (answer != HTTRANSPARENT) {
            *hitTest = static_cast<int>(answer);
            return candidate;
        }
        Guard guard(UserLock());
        Window* window = WindowLocked(candidate);
        candidate = window && window->parent && window->parent->parent ? window->parent->handle : nullptr;
    }
    return nullptr;
}

bool IsPointerMessage(UINT message)
{
    return (message >= WM_MOUSEMOVE && message <= WM_MBUTTONDBLCLK) ||
           (message >= WM_NCMOUSEMOVE && message <= WM_NCMBUTTONDBLCLK);
}

SettledPointer SettlePointerInputLocked(Guard& guard, const MessageQueue& queue, QueuedInput& input)
{
    ASSERT_LOCK_HELD(UserLock());
    MSG& msg = input.msg;
    assert(IsPointerMessage(msg.message) == (input.pointerWindow != PointerWindow::None));
    if (input.pointerWindow == PointerWindow::None)
        return SettledPointer::Kept;
    const bool move = msg.message == WM_MOUSEMOVE || msg.message == WM_NCMOUSEMOVE;

    // Pass 1: whether the window chosen when the message came still takes
    // it. A capture held in this thread takes every pointer message; without
    // one, the window that was under the pointer keeps it while it lives.
    Window* capture = WindowLocked(InputLocked().capture);
    if (capture && capture->queue.get() != &queue)
        capture = nullptr;
    switch (input.pointerWindow) {
    case PointerWindow::Capture:
        if (capture && capture->handle == msg.hwnd)
            return SettledPointer::Kept;
        break;
    case PointerWindow::UnderPoint:
        if (!capture && WindowLocked(msg.hwnd))
            return SettledPointer::Kept;
        break;
    case PointerWindow::Unchosen:
    case PointerWindow::None:
        break;
    }

    // Pass 2: the window it goes to now: the capture, else the window under
    // its point when that is one of this thread's, asked where the point is
    // in it. Another thread's window is not asked: the message is not its.
    HWND target = nullptr;
    int hitTest = HTNOWHERE;
    if (capture) {
        target = capture->handle;
        hitTest = HTCLIENT;
    } else {
        Window* under = WindowUnderPointLocked(msg.pt);
        if (under && under->queue.get() == &queue) {
            guard.unlock();
            target = HitTestScreenPoint(msg.pt, &hitTest);
            guard.lock();
        }
    }
    // The pointer's tracking hears of a message once: when its window is
    // first chosen.
    if (input.pointerWindow == PointerWindow::Unchosen)
        TrackPointerLocked(target, hitTest, msg.pt, move);
    Window* window = WindowLocked(target);
    if (!window || window->queue.get() != &queue)
        return SettledPointer::Dropped;
    // A press or release on a disabled window or on none is lost, as it is
    // when it first comes.
    if (!move && (hitTest == HTERROR || hitTest == HTNOWHERE))
        return SettledPointer::Dropped;

    // Pass 3: the message as its window takes it: in client coordinates
    // for the capture and the client area, with the hit test elsewhere; a
    // double click is a press for a class without double clicks.
    const bool nonClient = msg.message >= WM_NCMOUSEMOVE && msg.message <= WM_NCMBUTTONDBLCLK;
    UINT message = nonClient ? msg.message - WM_NCMOUSEMOVE + WM_MOUSEMOVE : msg.message;
    const bool doubleClick = message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDBLCLK || message == WM_MBUTTONDBLCLK;
    if (doubleClick && !(window->windowClass->style & CS_DBLCLKS))
        message -= WM_LBUTTONDBLCLK - WM_LBUTTONDOWN;
    input.pointerWindow = capture ? PointerWindow::Capture : PointerWindow::UnderPoint;
    input.hitTest = hitTest;
    AddressPointerMessageLocked(window, msg, message, hitTest, capture || hitTest == HTCLIENT, input.mouseKeys);
    return SettledPointer::Readdressed;
}

} // namespace win32::user

void win32::InjectMouseMove(int x, int y)
{
    {
        Guard guard(UserLock());
        InputLocked().cursor = { x, y };
    }
    RouteMouse(0, false, true, 0, false);
}

void win32::InjectMouseButton(UINT virtualButton, bool down)
{
    RouteMouse(virtualButton, down, false, 0, false);
}

void win32::InjectMouseWheel(int delta, bool horizontal)
{
    if (delta != 0)
        RouteMouse(0, false, false, delta, horizontal);
}

void win32::InjectClick(int x, int y, UINT virtualButton)
{
    InjectMouseMove(x, y);
    InjectMouseButton(virtualButton, true);
    InjectMouseButton(virtualButton, false);
}

void win32::InjectKey(UINT virtualKey, bool down, wchar_t character)
{
    Guard guard(UserLock());
    InputState& input = InputLocked();
    BYTE* keys = input.asyncKeyState;
    virtualKey &= 0xff;
    bool wasDown = keys[virtualKey] & 0x80;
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
    if (virtualKey == VK_SHIFT || virtualKey == VK_LSHIFT || virtualKey == VK_RSHIFT) set(VK_SHIFT);
    if (virtualKey == VK_CONTROL || virtualKey == VK_LCONTROL || virtualKey == VK_RCONTROL) set(VK_CONTROL);
    if (virtualKey == VK_MENU || virtualKey == VK_LMENU || virtualKey == VK_RMENU) set(VK_MENU);

    // Keys go to the focus window; with no focus, to the active window as
    // system keys.
    Window* window = WindowLocked(input.focus);
    bool system = (keys[VK_MENU] & 0x80) && !(keys[VK_CONTROL] & 0x80);
    if (virtualKey == VK_MENU || virtualKey == VK_F10)
        system = true;
    if (!window) {
        window = WindowLocked(input.active);
        system = true;
    }
    if (!window)
        return;
    if (down && !character)
        character = UsCharacter(virtualKey, keys);
    MSG msg {};
    msg.hwnd = window->handle;
    msg.message = system ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
    msg.wParam = virtualKey;
    DWORD flags = 1 | (ScanCode(virtualKey) << 16);
    if (IsExtendedKey(virtualKey))
        flags |= 1u << 24;
    if (keys[VK_MENU] & 0x80)
        flags |= 1u << 29;
    if (wasDown || !down)
        flags |= 1u << 30;
    if (!down)
        flags |= 1u << 31;
    msg.lParam = static_cast<LPARAM>(static_cast<LONG>(flags));
    msg.time = TickCount();
    msg.pt = input.cursor;
    QueueInputLocked(window, msg, HTCLIENT, down ? character : 0);
}

void win32::InjectImeResult(const std::wstring& text)
{
    if (text.empty())
        return;
    Guard guard(UserLock());
    InputState& input = InputLocked();
    Window* window = WindowLocked(input.focus);
    if (!window)
        window = WindowLocked(input.active);
    if (!window)
        return;
    MSG msg {};
    msg.hwnd = window->handle;
    msg.time = TickCount();
    msg.pt = input.cursor;
    msg.message = WM_IME_STARTCOMPOSITION;
    QueueInputLocked(window, msg, HTCLIENT);
    // wParam is the last character, as Windows gives it.
    msg.message = WM_IME_COMPOSITION;
    msg.wParam = static_cast<WPARAM>(text.back());
    msg.lParam = GCS_RESULTSTR | GCS_RESULTREADSTR;
    QueueInputLocked(window, msg, HTCLIENT, 0, text);
    msg.message = WM_IME_ENDCOMPOSITION;
    msg.wParam = 0;
    msg.lParam = 0;
    QueueInputLocked(window, msg, HTCLIENT);
}

HWND WINAPI WindowFromPoint(POINT Point)
{
    int hitTest = HTNOWHERE;
    return HitTestScreenPoint(Point, &hitTest);
}

HWND WINAPI ChildWindowFromPoint(HWND hWndParent, POINT Point)
{
    Guard guard(UserLock());
    Window* parent = WindowLocked(hWndParent);
    if (!parent)
        return nullptr;
    RECT client { 0, 0, parent->clientRect.right - parent->clientRect.left,
                  parent->clientRect.bottom - parent->clientRect.top };
    if (!PtInRect(&client, Point))
        return nullptr;
    for (Window* child : parent->children)
        if (PtInRect(&child->windowRect, Point))
            return child->handle;
    return hWndParent;
}

SHORT WINAPI GetKeyState(int nVirtKey)
{
    Guard guard(UserLock());
    BYTE state = CurrentQueueLocked()->keyState[nVirtKey & 0xff];
    return static_cast<SHORT>(((state & 0x80) ? 0xFF80 : 0) | (state & 0x01));
}

SHORT WINAPI GetAsyncKeyState(int vKey)
{
    Guard guard(UserLock());
    BYTE state = InputLocked().asyncKeyState[vKey & 0xff];
    return static_cast<SHORT>((state & 0x80) ? 0x8000 : 0);
}

BOOL WINAPI GetKeyboardState(PBYTE lpKeyState)
{
    if (!lpKeyState)
        return FALSE;
    Guard guard(UserLock());
    std::copy_n(CurrentQueueLocked()->keyState, 256, lpKeyState);
    return TRUE;
}

BOOL WINAPI SetKeyboardState(LPBYTE lpKeyState)
{
    if (!lpKeyState)
        return FALSE;
    Guard guard(UserLock());
    std::copy_n(lpKeyState, 256, CurrentQueueLocked()->keyState);
    return TRUE;
}

