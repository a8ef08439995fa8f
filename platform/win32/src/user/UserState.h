// The window manager's shared state: window classes, windows, per-thread
// message queues and the process-wide input state.
//
// One lock (UserLock) guards all of it, as a window server would. Window
// procedures are never called with the lock held: every entry point copies
// what it needs under the lock, releases it, and then calls out. Helpers named
// ...Locked expect the caller to hold the lock, and assert so in debug builds
// (ASSERT_LOCK_HELD(UserLock())).
//
// Windows are named by HWND values that are never reused, looked up in a
// table: a stale or foreign HWND simply fails the lookup (and the entry point
// reports ERROR_INVALID_WINDOW_HANDLE); it is never dereferenced.
#pragma once

#include <windows.h>

#include "kernel/CheckedMutex.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace win32 {
class GdiRegion;
}

namespace win32::user {

struct MessageQueue;

struct WindowClass {
    std::wstring name;
    ATOM atom = 0;
    UINT style = 0;
    WNDPROC proc = nullptr;
    int clsExtra = 0;
    int wndExtra = 0;
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HICON iconSmall = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    std::wstring menuName;
    std::vector<BYTE> extra;
    int windowCount = 0;
};

struct Window {
    HWND handle = nullptr;
    DWORD threadId = 0;
    std::shared_ptr<MessageQueue> queue;
    std::shared_ptr<WindowClass> windowClass;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    HINSTANCE instance = nullptr;
    LONG_PTR userData = 0;
    LONG_PTR id = 0;
    HMENU menu = nullptr;
    HICON iconBig = nullptr;
    HICON iconSmall = nullptr;

    Window* parent = nullptr;                // null only for the desktop
    Window* owner = nullptr;                 // top-level windows only
    std::vector<Window*> children;           // z-order, topmost first

    RECT windowRect {};                      // in the parent's client coordinates
    RECT clientRect {};                      // in the parent's client coordinates
    RECT normalRect {};                      // the restored placement while minimised or maximised

    std::wstring text;
    std::vector<BYTE> extra;
    std::map<std::wstring, HANDLE> properties;

    // The invalid area, kept as its bounding rectangle in client coordinates.
    bool hasUpdate = false;
    RECT update {};
    bool erasePending = false;
    bool internalPaint = false;
    bool inPaint = false;

    bool destroying = false;
    bool destroyed = false;

    // An overlapped window gets its first WM_SIZE and WM_MOVE when it is
    // first shown, not when it is created.
    bool needsSize = false;

    // Top-level windows draw into a surface the size of their window rectangle
    // (B,G,R,A bytes); child windows are composed into their top-level's one.
    // Shared: a DC drawing on another thread keeps the pixels it is aimed at
    // until it takes its new aim, even after the window has new ones.
    // Storage is made when something first needs it (EnsureSurfaceLocked):
    // until then the surface is empty and reads as all zeros, so a window
    // sized several times before anything draws into it (a layered pop-up
    // that only ever shows UpdateLayeredWindow's pictures, a window given
    // its skin's size) touches no memory for the sizes it passes through.
    std::shared_ptr<std::vector<uint32_t>> pixels = std::make_shared<std::vector<uint32_t>>();
    int surfaceWidth = 0;
    int surfaceHeight = 0;

    // The window region (window coordinates), owned by the window.
    HRGN region = nullptr;

    // A layered window is in one of two modes: its drawing shown through
    // SetLayeredWindowAttributes (a colour key and a constant alpha), or a
    // picture pushed by UpdateLayeredWindow (premultiplied, shown as is).
    bool layeredAttributesSet = false;
    COLORREF layeredKey = 0;
    BYTE layeredAlpha = 255;
    DWORD layeredFlags = 0;
    bool layeredContent = false;
    std::vector<uint32_t> layeredPixels;
    int layeredWidth = 0;
    int layeredHeight = 0;
};

struct SentMessage {
    HWND hwnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    LRESULT result = 0;
    bool done = false;
    std::shared_ptr<MessageQueue> sender; // null for a notification nobody waits for
};

// What was known about a pointer message's window when it was queued. Its
// thread settles the window again when it reads the message (see
// SettlePointerInputLocked).
enum class PointerWindow : uint8_t {
    // Not a pointer message: keys, the wheel, an input method's result.
    None,
    // No window chosen yet: a motion or release that came under the capture,
    // or while a button pressed in one of our windows was held, and belongs
    // to that window's thread wherever the pointer is. msg.hwnd is that
    // window, msg.message the client form, and the pointer's tracking has
    // not heard of it yet.
    Unchosen,
    // The window under the pointer, asked with WM_NCHITTEST.
    UnderPoint,
    // msg.hwnd, which held the capture.
    Capture,
};

struct QueuedInput {
    MSG msg {};
    int hitTest = HTCLIENT;
    wchar_t character = 0; // the character a key down translates to
    std::wstring text;     // an input method's result, for WM_IME_COMPOSITION
    // Pointer messages only: how their window was chosen, and the buttons
    // and keys held with them (their client form's wParam).
    PointerWindow pointerWindow = PointerWindow::None;
    WPARAM mouseKeys = 0;
};

struct Timer {
    HWND hwnd = nullptr;
    UINT_PTR id = 0;
    UINT interval = 0;
    TIMERPROC proc = nullptr;
    std::chrono::steady_clock::time_point due;
    uint64_t order = 0;
};

struct MessageQueue {
    DWORD threadId = 0;
    bool alive = true;
    win32::CheckedCondition wake;

    std::deque<std::shared_ptr<SentMessage>> sent;
    std::deque<MSG> posted;
    std::deque<QueuedInput> input;
    bool quitPosted = false;
    int quitCode = 0;

    std::vector<Timer> timers;
    uint64_t nextTimerOrder = 0;
    UINT_PTR nextThreadTimerId = 0x7fff;

    // The sends this thread is handling right now, innermost last.
    std::vector<std::shared_ptr<SentMessage>> receiving;

    DWORD messageTime = 0;
    DWORD messagePos = 0;
    BYTE keyState[256] {};
    wchar_t keyCharacter[256] {};
};

// The process-wide input and display state.
struct InputState {
    HWND focus = nullptr;
    HWND active = nullptr;
    HWND foreground = nullptr;
    HWND capture = nullptr;
    // The window a held button was pressed in. The display keeps sending the
    // pointer to it until every button is up, as X's implicit grab does.
    HWND grab = nullptr;
    POINT cursor { 0, 0 };
    HCURSOR currentCursor = nullptr;
    int cursorShowCount = 0;
    BYTE asyncKeyState[256] {};

    // Double-click detection.
    HWND lastClickWindow = nullptr;
    UINT lastClickButton = 0;
    DWORD lastClickTime = 0;
    POINT lastClickPoint {};
    bool lastClickWasDouble = false;

    // Mouse tracking (TrackMouseEvent).
    HWND trackWindow = nullptr;
    DWORD trackFlags = 0;
    DWORD hoverTime = 400;
    bool hoverPending = false;
    std::chrono::steady_clock::time_point hoverDue;
    POINT hoverOrigin {};
    HWND lastMouseWindow = nullptr;
    int lastMouseHitTest = HTNOWHERE;

    // The caret.
    HWND caretWindow = nullptr;
    int caretWidth = 0;
    int caretHeight = 0;
    POINT caretPos {};
    int caretHideCount = 1;
    UINT caretBlinkTime = 530;
    // The blink restarts, shown, whenever the caret moves or shows again.
    std::chrono::steady_clock::time_point caretBlinkStart {};
};

win32::CheckedMutex& UserLock();
using Guard = std::unique_lock<win32::CheckedMutex>;

InputState& InputLocked();

// The calling thread's queue, created on first use.
std::shared_ptr<MessageQueue> CurrentQueueLocked();
std::shared_ptr<MessageQueue> QueueOfThreadLocked(DWORD threadId);

// Window lookups. WindowLocked sets ERROR_INVALID_WINDOW_HANDLE on failure.
Window* WindowLocked(HWND hwnd);
Window* DesktopLocked();

// The window when it lives and belongs to the calling thread, else null: how
// GetFocus, GetActiveWindow and GetCapture report the process-wide state.
HWND ThreadWindowLocked(HWND hwnd);
HWND InsertWindowLocked(std::shared_ptr<Window> window);
void RemoveWindowLocked(HWND hwnd);
std::vector<HWND> AllWindowsLocked();

// Class lookup by name or atom, preferring the instance's own classes.
std::shared_ptr<WindowClass> FindClassLocked(LPCWSTR name, HINSTANCE instance);

// Geometry helpers.
//
// Coordinates are 32-bit and wrap as Windows' do: a point moved past the
// end of the range comes out at the other end, never as an overflow.
inline LONG WrappingAdd(LONG a, LONG b)
{
    return static_cast<LONG>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
inline LONG WrappingNegate(LONG a)
{
    return static_cast<LONG>(0u - static_cast<uint32_t>(a));
}
inline POINT WrappingOffset(POINT p, LONG dx, LONG dy)
{
    return { WrappingAdd(p.x, dx), WrappingAdd(p.y, dy) };
}
// The far edge of a span from low to high moved to start at origin; it wraps
// as the origin does.
inline LONG WrappingFarEdge(LONG origin, LONG low, LONG high)
{
    return WrappingAdd(origin, WrappingAdd(high, WrappingNegate(low)));
}
// A window's far edge from its position and size stops at the end of the
// range.
inline LONG SaturatingAdd(LONG a, LONG b)
{
    return static_cast<LONG>(std::clamp<int64_t>(int64_t(a) + b, INT32_MIN, INT32_MAX));
}
POINT ClientOriginOnScreenLocked(const Window* window);
POINT WindowOriginOnScreenLocked(const Window* window);
Window* TopLevelLocked(Window* window);
bool IsTopLevel(const Window* window);
bool IsVisibleLocked(const Window* window);

// The current message time in milliseconds (GetTickCount's clock).
DWORD TickCount();

// Wakes a queue's thread when it waits for messages.
void WakeLocked(MessageQueue& queue);

// Calls a window procedure for a message on the calling thread; the lock must
// not be held.
LRESULT CallWindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Handles the sends waiting for the current thread; called with the lock held,
// it releases it around every window procedure call.
void ProcessSentMessagesLocked(Guard& guard, MessageQueue& queue);

// Posts a message without taking the lock.
bool PostMessageLocked(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Counts changes to what top-level windows show (a window DC released, a
// layered picture pushed, a region set, a surface resized), so that a
// display backend composes surfaces only when something may have changed.
void NoteSurfaceChange();
uint64_t SurfaceChangeCount();

// Keeps the z-order rules of top-level windows: WS_EX_TOPMOST ones stay
// above all others, each band keeping its own order, and an owned window
// stays above its owner.
void KeepTopmostBandLocked(Window* parent);

// Resizes a top-level window's surface to its window rectangle.
void ResizeSurfaceLocked(Window* window);

// Gives a top-level window's surface its storage, zeroed, if it has none
// yet; answers whether the surface now holds surfaceWidth x surfaceHeight
// pixels (false only for a surface with no area).
bool EnsureSurfaceLocked(Window* window);

// Whether the surface has its storage; one without reads as all zeros.
inline bool HasSurfaceStorage(const Window* window)
{
    return window->surfaceWidth > 0 && window->surfaceHeight > 0 &&
           window->pixels->size() == static_cast<size_t>(window->surfaceWidth) * window->surfaceHeight;
}

// Destroys every window that belongs to a thread, without messages: used
// when a thread ends with windows left.
void ForgetWindowsOfThreadLocked(DWORD threadId);

// The widths of the non-client edges a style gives a window: left, top
// (caption included), right and bottom.
RECT NonClientInsets(DWORD style, DWORD exStyle, bool menu);

// A window's size limits: the defaults for its style, as its WM_GETMINMAXINFO
// answer changes them. The lock must not be held.
MINMAXINFO QueryMinMaxInfo(HWND hwnd);

// The window under a screen point, with its WM_NCHITTEST answer; the lock
// must not be held.
HWND HitTestScreenPoint(POINT screen, int* hitTest);

// How reading settled a pointer message.
enum class SettledPointer {
    Kept,        // its window is still the one the pointer's messages go to
    Readdressed, // it now names its window and is in that window's form
    Dropped,     // no window of this thread takes it
};

// Settles a pointer message's window as the thread that owns `queue` reads
// it (looking without removing included): a capture this thread holds
// takes it; else, when the window chosen at queue time has lost the
// capture, is gone, or was never chosen, the window under its point,
// asked with WM_NCHITTEST now, if that window is this thread's. The message
// is rewritten for its window (client or non-client form and coordinates).
// Other input is always kept. The lock is held, and released for the hit
// test only when the answer is not Kept; `input` must not be in the queue.
SettledPointer SettlePointerInputLocked(Guard& guard, const MessageQueue& queue, QueuedInput& input);
// The messages that go to the capture or to the window under the pointer
// (the wheel goes to the focus).
bool IsPointerMessage(UINT message);

// Window shapes: what a top-level window shows (premultiplied B,G,R,A, the
// window region and layering applied), whether a window takes the pointer at
// a screen point, and forgetting the layered state when WS_EX_LAYERED goes.
void ComposeSurfaceLocked(const Window* window, std::vector<uint32_t>& out);
// Inverts the pixels of the caret over a top-level window's composed
// surface while the caret is in it, shown and in the visible half of its
// blink (Caret.cpp).
void DrawCaretLocked(const Window* topLevel, std::vector<uint32_t>& pixels);
bool TakesPointLocked(const Window* window, POINT screen);
void ResetLayeredStateLocked(Window* window);
void FreeShapeLocked(Window* window);

// Painting helpers. An invalidation reaches a window's visible children as
// RedrawWindow's flags say: not at all (RDW_NOCHILDREN), all of them
// (RDW_ALLCHILDREN), or, without either, only through windows that do not
// clip their children (WS_CLIPCHILDREN).
enum class ChildReach { None, ByStyle, All };
void InvalidateLocked(Window* window, const RECT* rect, bool erase, ChildReach reach);
bool FindPaintWindowLocked(MessageQueue& queue, HWND filter, HWND* found);

// After a child window moved, changed size or z-order, or was shown or
// hidden: its pixels follow it where they can, and the parts of it, of its
// parent and of its siblings that now show something new are invalidated.
// `oldVisible` is the surface area it showed in before (VisibleRegion.h,
// with DCX_WINDOW), `delta` how far it moved, `flags` what SetWindowPos did.
void RepaintAfterPlacementLocked(Window* window, const GdiRegion& oldVisible, POINT delta, UINT flags);

// Window DCs (WindowDC.cpp). `dcxFlags` are GetDCEx's; a paint rectangle, in
// client coordinates, limits a paint DC further. Refreshing aims every DC
// that is out again after windows or surfaces changed.
HDC CreateWindowDCLocked(Window* window, DWORD dcxFlags, const RECT* paint);
bool ReleaseWindowDCLocked(HDC hdc);
void RefreshWindowDCsLocked();

} // namespace win32::user
