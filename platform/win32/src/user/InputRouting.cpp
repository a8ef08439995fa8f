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
                      HWND capturedBy = nullptr, WPARAM mouseKeys = 0, bool settleAtRetrieval = false)
{
    ASSERT_LOCK_HELD(UserLock());
    auto& queue = window->queue->input;
    // Moves are merged: only the latest position of a run is kept.
    if ((msg.message == WM_MOUSEMOVE || msg.message == WM_NCMOUSEMOVE) && !queue.empty() &&
        queue.back().msg.message == msg.message && queue.back().msg.hwnd == msg.hwnd &&
        queue.back().capturedBy == capturedBy && queue.back().settleAtRetrieval == settleAtRetrieval) {
        queue.back().msg = msg;
        queue.back().hitTest = hitTest;
        queue.back().mouseKeys = mouseKeys;
    } else {
        queue.push_back({ msg, hitTest, character, std::move(text), capturedBy, mouseKeys, settleAtRetrieval });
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
// given their window when that thread retrieves them: under the capture,
// and while a button pressed in one of our windows is held (the display
// then sends every motion and release to that window, wherever the pointer
// is). By then the thread may have taken the capture for the press (a page
// starting a drag does), and the motion must reach it even though the
// pointer has already left every window; and the window may have moved, so
// client coordinates are only worked out then. Answers false when the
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
    QueueInputLocked(owner, msg, HTNOWHERE, 0, {}, nullptr, msg.wParam, true);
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
    QueueInputLocked(window, msg, hitTest, 0, {}, capture, keys);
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

bool SettleHeldPointerInput(const MessageQueue& queue, QueuedInput& input)
{
    assert(input.settleAtRetrieval);
    const POINT point = input.msg.pt;
    const bool move = input.msg.message == WM_MOUSEMOVE;
    HWND capture = nullptr;
    {
        Guard guard(UserLock());
        Window* holder = WindowLocked(InputLocked().capture);
        if (holder && holder->queue.get() == &queue) {
            capture = holder->handle;
        } else {
            // Over nothing of this thread's, the message is nowhere.
            Window* under = WindowUnderPointLocked(point);
            if (!under || under->queue.get() != &queue) {
                TrackPointerLocked(nullptr, HTNOWHERE, point, move);
                return false;
            }
        }
    }

    int hitTest = HTCLIENT;
    HWND target = capture ? capture : HitTestScreenPoint(point, &hitTest);
    Guard guard(UserLock());
    TrackPointerLocked(target, hitTest, point, move);
    Window* window = WindowLocked(target);
    if (!window || window->queue.get() != &queue)
        return false;
    if (!move && (hitTest == HTERROR || hitTest == HTNOWHERE))
        return false;
    AddressPointerMessageLocked(window, input.msg, input.msg.message, hitTest, hitTest == HTCLIENT || capture,
                                input.mouseKeys);
    input.hitTest = hitTest;
    input.capturedBy = capture;
    input.settleAtRetrieval = false;
    return true;
}

bool IsPointerMessage(UINT message)
{
    return (message >= WM_MOUSEMOVE && message <= WM_MBUTTONDBLCLK) ||
           (message >= WM_NCMOUSEMOVE && message <= WM_NCMBUTTONDBLCLK);
}

bool RerouteMouseInputLocked(Guard& guard, MessageQueue& queue, QueuedInput& input)
{
    ASSERT_LOCK_HELD(UserLock());
    MSG& msg = input.msg;
    if (!IsPointerMessage(msg.message))
        return true;

    // Pass 1: where the message goes now. A capture held in this thread
    // takes it; without one, a message whose capture is gone or whose
    // window was destroyed goes to the window under its point.
    Window* capture = WindowLocked(InputLocked().capture);
    if (capture && capture->queue.get() != &queue)
        capture = nullptr;
    HWND target = nullptr;
    int hitTest = HTCLIENT;
    if (capture) {
        if (input.capturedBy == capture->handle)
            return true;
        target = capture->handle;
    } else {
        if (!input.capturedBy && WindowLocked(msg.hwnd))
            return true;
        guard.unlock();
        target = HitTestScreenPoint(msg.pt, &hitTest);
        guard.lock();
        // A press on no window, or on a disabled one, is lost, as it is
        // when it first comes.
        const bool move = msg.message == WM_MOUSEMOVE || msg.message == WM_NCMOUSEMOVE;
        if (!move && (hitTest == HTERROR || hitTest == HTNOWHERE))
            return false;
    }
    Window* window = WindowLocked(target);
    if (!window)
        return false;

    // Pass 2: the message as its window takes it: in client coordinates
    // for the capture and the client area, with the hit test elsewhere; a
    // double click is a press for a class without double clicks.
    const bool nonClient = msg.message >= WM_NCMOUSEMOVE && msg.message <= WM_NCMBUTTONDBLCLK;
    UINT message = nonClient ? msg.message - WM_NCMOUSEMOVE + WM_MOUSEMOVE : msg.message;
    const bool doubleClick = message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDBLCLK || message == WM_MBUTTONDBLCLK;
    if (doubleClick && !(window->windowClass->style & CS_DBLCLKS))
        message -= WM_LBUTTONDBLCLK - WM_LBUTTONDOWN;
    input.capturedBy = capture ? target : nullptr;
    input.hitTest = hitTest;
    AddressPointerMessageLocked(window, msg, message, hitTest, capture || hitTest == HTCLIENT, input.mouseKeys);
    if (window->queue.get() != &queue) {
        window->queue->input.push_back(input);
        WakeLocked(*window->queue);
        return false;
    }
    return true;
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

