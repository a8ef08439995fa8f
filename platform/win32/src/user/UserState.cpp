#include "user/UserState.h"

#include "user/Monitors.h"

#include <atomic>

#include <time.h>
#include <unistd.h>

#include <cassert>
#include <cstring>

namespace win32::user {

namespace {

struct WindowTable {
    std::unordered_map<UINT_PTR, std::shared_ptr<Window>> windows;
    UINT_PTR next = 0x20020;
    std::shared_ptr<Window> desktop;
};

struct QueueTable {
    std::unordered_map<DWORD, std::shared_ptr<MessageQueue>> queues;
};

// The state outlives static destruction on purpose: threads that are still
// blocked in a send while the process exits must find their lock and queues
// intact.
WindowTable& Windows()
{
    static WindowTable* table = new WindowTable;
    return *table;
}

QueueTable& Queues()
{
    static QueueTable* table = new QueueTable;
    return *table;
}

// Ends the calling thread's queue when the thread ends: pending sends get 0,
// and windows left behind disappear without messages, as on Windows. The
// process's main thread keeps its queue: it ends only with the process, and
// senders blocked on it stay blocked until the process is gone rather than
// running on into a half-destroyed program.
struct QueueHolder {
    std::shared_ptr<MessageQueue> queue;
    ~QueueHolder()
    {
        if (!queue || gettid() == getpid())
            return;
        Guard guard(UserLock());
        queue->alive = false;
        for (auto& sent : queue->sent) {
            sent->done = true;
            if (sent->sender)
                sent->sender->wake.notify_all();
        }
        queue->sent.clear();
        for (auto& receiving : queue->receiving) {
            if (!receiving->done && receiving->sender) {
                receiving->done = true;
                receiving->sender->wake.notify_all();
            }
        }
        ForgetWindowsOfThreadLocked(queue->threadId);
        Queues().queues.erase(queue->threadId);
    }
};

thread_local QueueHolder t_queue;

} // namespace

win32::CheckedMutex& UserLock()
{
    static auto* lock = new win32::CheckedMutex;
    return *lock;
}

InputState& InputLocked()
{
    ASSERT_LOCK_HELD(UserLock());
    static InputState* input = new InputState;
    return *input;
}

std::shared_ptr<MessageQueue> CurrentQueueLocked()
{
    ASSERT_LOCK_HELD(UserLock());
    if (!t_queue.queue) {
        auto queue = std::make_shared<MessageQueue>();
        queue->threadId = static_cast<DWORD>(gettid());
        Queues().queues[queue->threadId] = queue;
        t_queue.queue = queue;
    }
    return t_queue.queue;
}

std::shared_ptr<MessageQueue> QueueOfThreadLocked(DWORD threadId)
{
    ASSERT_LOCK_HELD(UserLock());
    auto& queues = Queues().queues;
    auto it = queues.find(threadId);
    return it == queues.end() ? nullptr : it->second;
}

Window* DesktopLocked()
{
    ASSERT_LOCK_HELD(UserLock());
    auto& table = Windows();
    if (!table.desktop) {
        auto desktop = std::make_shared<Window>();
        desktop->style = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
        const RECT& screen = MonitorsLocked().front().monitor;
        desktop->windowRect = screen;
        desktop->clientRect = screen;
        desktop->handle = reinterpret_cast<HWND>(table.next);
        table.next += 4;
        table.windows[reinterpret_cast<UINT_PTR>(desktop->handle)] = desktop;
        table.desktop = desktop;
    }
    return table.desktop.get();
}

Window* WindowLocked(HWND hwnd)
{
    ASSERT_LOCK_HELD(UserLock());
    auto& table = Windows();
    if (!hwnd) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    DesktopLocked();
    auto it = table.windows.find(reinterpret_cast<UINT_PTR>(hwnd));
    if (it == table.windows.end() || it->second->destroyed) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    return it->second.get();
}

HWND ThreadWindowLocked(HWND hwnd)
{
    ASSERT_LOCK_HELD(UserLock());
    Window* window = WindowLocked(hwnd);
    return window && window->queue == CurrentQueueLocked() ? window->handle : nullptr;
}

HWND InsertWindowLocked(std::shared_ptr<Window> window)
{
    ASSERT_LOCK_HELD(UserLock());
    auto& table = Windows();
    DesktopLocked();
    HWND hwnd = reinterpret_cast<HWND>(table.next);
    table.next += 4;
    window->handle = hwnd;
    table.windows[reinterpret_cast<UINT_PTR>(hwnd)] = std::move(window);
    return hwnd;
}

void RemoveWindowLocked(HWND hwnd)
{
    ASSERT_LOCK_HELD(UserLock());
    Windows().windows.erase(reinterpret_cast<UINT_PTR>(hwnd));
}

std::vector<HWND> AllWindowsLocked()
{
    ASSERT_LOCK_HELD(UserLock());
    std::vector<HWND> handles;
    for (auto& [value, window] : Windows().windows)
        if (!window->destroyed && window.get() != Windows().desktop.get())
            handles.push_back(window->handle);
    return handles;
}

void ForgetWindowsOfThreadLocked(DWORD threadId)
{
    ASSERT_LOCK_HELD(UserLock());
    auto& table = Windows();
    std::vector<std::shared_ptr<Window>> victims;
    for (auto& [value, window] : table.windows)
        if (window->threadId == threadId && window.get() != table.desktop.get())
            victims.push_back(window);
    for (auto& window : victims) {
        window->destroyed = true;
        if (window->parent) {
            auto& siblings = window->parent->children;
            std::erase(siblings, window.get());
        }
        for (Window* child : window->children)
            child->parent = nullptr;
        if (window->windowClass)
            window->windowClass->windowCount--;
        InputState& input = InputLocked();
        for (HWND* slot : { &input.focus, &input.active, &input.foreground, &input.capture, &input.trackWindow,
                            &input.caretWindow, &input.lastMouseWindow, &input.lastClickWindow })
            if (*slot == window->handle)
                *slot = nullptr;
    }
    for (auto& window : table.windows)
        if (window.second->owner && window.second->owner->destroyed)
            window.second->owner = nullptr;
    for (auto& window : victims)
        table.windows.erase(reinterpret_cast<UINT_PTR>(window->handle));
    // A thread that made no window (one that only sent or posted) changes
    // nothing any DC could be aimed at.
    if (!victims.empty())
        RefreshWindowDCsLocked();
}

bool IsTopLevel(const Window* window)
{
    return window->parent && !window->parent->parent;
}

Window* TopLevelLocked(Window* window)
{
    ASSERT_LOCK_HELD(UserLock());
    while (window->parent && window->parent->parent)
        window = window->parent;
    return window;
}

POINT ClientOriginOnScreenLocked(const Window* window)
{
    ASSERT_LOCK_HELD(UserLock());
    POINT origin { window->clientRect.left, window->clientRect.top };
    for (const Window* parent = window->parent; parent && parent->parent; parent = parent->parent)
        origin = WrappingOffset(origin, parent->clientRect.left, parent->clientRect.top);
    return origin;
}

POINT WindowOriginOnScreenLocked(const Window* window)
{
    ASSERT_LOCK_HELD(UserLock());
    POINT origin { window->windowRect.left, window->windowRect.top };
    for (const Window* parent = window->parent; parent && parent->parent; parent = parent->parent)
        origin = WrappingOffset(origin, parent->clientRect.left, parent->clientRect.top);
    return origin;
}

bool IsVisibleLocked(const Window* window)
{
    ASSERT_LOCK_HELD(UserLock());
    for (; window && window->parent; window = window->parent)
        if (!(window->style & WS_VISIBLE))
            return false;
    return true;
}

DWORD TickCount()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<DWORD>(now.tv_sec * 1000ull + now.tv_nsec / 1000000);
}

void WakeLocked(MessageQueue& queue)
{
    ASSERT_LOCK_HELD(UserLock());
    queue.wake.notify_all();
}

namespace {
std::atomic<uint64_t> g_surfaceChanges { 0 };
}

void NoteSurfaceChange()
{
    g_surfaceChanges.fetch_add(1, std::memory_order_relaxed);
}

uint64_t SurfaceChangeCount()
{
    return g_surfaceChanges.load(std::memory_order_relaxed);
}

void KeepTopmostBandLocked(Window* parent)
{
    ASSERT_LOCK_HELD(UserLock());
    if (!parent || parent->parent)
        return;
    auto& order = parent->children;
    std::stable_partition(order.begin(), order.end(),
                          [](const Window* w) { return (w->exStyle & WS_EX_TOPMOST) != 0; });
    // An owned window stands above its owner: asked to go below it, it goes
    // directly above; an owner raised above it takes it along. Each pass
    // lifts windows only, so a chain of owners settles within as many passes
    // as it is long.
    for (size_t pass = 0; pass < order.size(); ++pass) {
        bool moved = false;
        for (size_t i = 0; i < order.size(); ++i) {
            Window* w = order[i];
            if (!w->owner)
                continue;
            auto owner = std::find(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(i), w->owner);
            if (owner == order.begin() + static_cast<std::ptrdiff_t>(i))
                continue;
            // A window outside the topmost band does not enter it.
            if (((*owner)->exStyle & WS_EX_TOPMOST) && !(w->exStyle & WS_EX_TOPMOST))
                continue;
            order.erase(order.begin() + static_cast<std::ptrdiff_t>(i));
            order.insert(owner, w);
            moved = true;
        }
        if (!moved)
            break;
    }
}

void ResizeSurfaceLocked(Window* window)
{
    ASSERT_LOCK_HELD(UserLock());
    assert(IsTopLevel(window));
    int width = std::max<LONG>(0, window->windowRect.right - window->windowRect.left);
    int height = std::max<LONG>(0, window->windowRect.bottom - window->windowRect.top);
    if (width == window->surfaceWidth && height == window->surfaceHeight)
        return;
    // A surface nothing has needed yet stays without storage: only its size
    // changes. The DCs are aimed again, and the first of them to touch the
    // surface makes the storage at its new size.
    if (window->pixels->empty()) {
        window->surfaceWidth = width;
        window->surfaceHeight = height;
        NoteSurfaceChange();
        RefreshWindowDCsLocked();
        return;
    }
    // Keep the overlapping part of the old pixels: the window shows them until
    // it has repainted. A surface that shrinks while no DC holds it keeps
    // its storage, its rows moved up to their new length: a window sized
    // down after it was made (as most are before they first show) touches
    // no fresh memory. One a DC holds gets new pixels, since the DC's
    // thread may still be drawing into the old ones at their old stride.
    if (width > 0 && height > 0 && width <= window->surfaceWidth && height <= window->surfaceHeight &&
        window->pixels.use_count() == 1) {
        uint32_t* data = window->pixels->data();
        if (width != window->surfaceWidth)
            for (int y = 1; y < height; ++y)
                std::memmove(data + static_cast<size_t>(y) * width,
                             data + static_cast<size_t>(y) * window->surfaceWidth, sizeof(uint32_t) * width);
        window->pixels->resize(static_cast<size_t>(width) * height);
        NoteSurfaceChange();
        window->surfaceWidth = width;
        window->surfaceHeight = height;
        RefreshWindowDCsLocked();
        return;
    }
    auto pixels = std::make_shared<std::vector<uint32_t>>(static_cast<size_t>(width) * height, 0);
    int keepWidth = std::min(width, window->surfaceWidth);
    int keepHeight = std::min(height, window->surfaceHeight);
    // A surface with no width, old or new, has no row to keep or to fill.
    if (keepWidth <= 0)
        keepHeight = 0;
    for (int y = 0; y < keepHeight; ++y)
        std::copy_n(&(*window->pixels)[static_cast<size_t>(y) * window->surfaceWidth], keepWidth,
                    &(*pixels)[static_cast<size_t>(y) * width]);
    window->pixels = std::move(pixels);
    NoteSurfaceChange();
    window->surfaceWidth = width;
    window->surfaceHeight = height;
    // The DCs drawing into the old pixels move to the new ones.
    RefreshWindowDCsLocked();
}

bool EnsureSurfaceLocked(Window* window)
{
    ASSERT_LOCK_HELD(UserLock());
    assert(IsTopLevel(window));
    if (window->surfaceWidth <= 0 || window->surfaceHeight <= 0)
        return false;
    const size_t size = static_cast<size_t>(window->surfaceWidth) * window->surfaceHeight;
    if (window->pixels->size() == size)
        return true;
    // Only a surface without storage gets here: every resize of one with
    // storage keeps it at the surface's size.
    assert(window->pixels->empty());
    window->pixels = std::make_shared<std::vector<uint32_t>>(size, 0);
    return true;
}

} // namespace win32::user
