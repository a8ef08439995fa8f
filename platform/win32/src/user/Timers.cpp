// SetTimer and KillTimer, and the timer side of message retrieval.
#include "user/Timers.h"

#include "user/MessageFilter.h"

namespace win32::user {

using Clock = std::chrono::steady_clock;

// Scans every timer rather than keeping them sorted. Among equal due times the lower order wins,
// and SetTimer takes order from a counter that only grows, so the timer set or reset first is
// returned first.
Timer* DueTimerLocked(MessageQueue& queue, HWND filter, UINT first, UINT last, Clock::time_point now)
{
    ASSERT_LOCK_HELD(UserLock());
    // With WM_TIMER outside first..last, no timer can match, so the scan is skipped.
    if (!RangeMatches(WM_TIMER, first, last))
        return nullptr;
    Timer* best = nullptr;
    for (Timer& timer : queue.timers) {
        if (timer.due > now || !WindowMatchesLocked(timer.hwnd, filter))
            continue;
        if (!best || timer.due < best->due || (timer.due == best->due && timer.order < best->order))
            best = &timer;
    }
    return best;
}

MSG TimerMessageLocked(const Timer& timer)
{
    ASSERT_LOCK_HELD(UserLock());
    MSG msg {};
    msg.hwnd = timer.hwnd;
    msg.message = WM_TIMER;
    msg.wParam = timer.id;
    // The procedure rides in lParam so that LiveTimerProcedureLocked can later check the message
    // against a timer that still exists.
    msg.lParam = reinterpret_cast<LPARAM>(timer.proc);
    msg.time = TickCount();
    msg.pt = InputLocked().cursor;
    return msg;
}

void RestartTimer(Timer& timer, Clock::time_point now)
{
    // The next period counts from when the message is removed, not from the old due time. For
    // example, with a 100 ms interval, due at 100 and removed at 350, the next due time is 450,
    // not 200.
    timer.due = now + std::chrono::milliseconds(timer.interval);
}

bool HasDueTimerLocked(const MessageQueue& queue, Clock::time_point now)
{
    ASSERT_LOCK_HELD(UserLock());
    for (const Timer& timer : queue.timers)
        if (timer.due <= now)
            return true;
    return false;
}

Clock::time_point NextTimerDueLocked(const MessageQueue& queue)
{
    ASSERT_LOCK_HELD(UserLock());
    // Stays at max() when the queue has no timers.
    Clock::time_point due = Clock::time_point::max();
    for (const Timer& timer : queue.timers)
        due = std::min(due, timer.due);
    return due;
}

TIMERPROC LiveTimerProcedureLocked(const MessageQueue& queue, const MSG& msg)
{
    ASSERT_LOCK_HELD(UserLock());
    for (const Timer& timer : queue.timers)
        if (timer.hwnd == msg.hwnd && timer.id == msg.wParam && reinterpret_cast<LPARAM>(timer.proc) == msg.lParam)
            return timer.proc;
    return nullptr;
}

} // namespace win32::user

using namespace win32::user;

UINT_PTR WINAPI SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc)
{
    Guard guard(UserLock());
    std::shared_ptr<MessageQueue> queue;
    if (hWnd) {
        Window* window = WindowLocked(hWnd);
        if (!window)
            return 0;
        queue = window->queue;
        // A timer may be set on a window only from the thread whose queue owns that window.
        if (queue != CurrentQueueLocked()) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
    } else {
        queue = CurrentQueueLocked();
    }
    uElapse = std::clamp<UINT>(uElapse, USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM);
    UINT_PTR id = nIDEvent;
    if (!hWnd) {
        // Thread timers get an identifier of the system's choosing unless an
        // existing one is being reset.
        bool existing = false;
        for (const Timer& timer : queue->timers)
            existing |= !timer.hwnd && timer.id == nIDEvent;
        // An nIDEvent of 0, or one naming no thread timer, gets the next counter value (0x8000
        // first). An existing thread timer's id is kept and replaced below.
        if (!existing || !nIDEvent)
            id = ++queue->nextThreadTimerId;
    }
    // Removing any timer with the same window and id first makes a reset replace it, with a fresh
    // due time and order.
    std::erase_if(queue->timers, [&](const Timer& timer) { return timer.hwnd == hWnd && timer.id == id; });
    Timer timer;
    timer.hwnd = hWnd;
    timer.id = id;
    timer.interval = uElapse;
    timer.proc = lpTimerFunc;
    timer.due = Clock::now() + std::chrono::milliseconds(uElapse);
    timer.order = queue->nextTimerOrder++;
    queue->timers.push_back(timer);
    // A thread waiting for messages is woken so it can wait against the new earliest due time.
    WakeLocked(*queue);
    // A window timer with id 0 still reports 1, since 0 means failure.
    return id ? id : 1;
}

BOOL WINAPI KillTimer(HWND hWnd, UINT_PTR uIDEvent)
{
    Guard guard(UserLock());
    std::shared_ptr<MessageQueue> queue;
    if (hWnd) {
        Window* window = WindowLocked(hWnd);
        if (!window)
            return FALSE;
        queue = window->queue;
    } else {
        queue = CurrentQueueLocked();
    }
    // Thread timers match only with a null hwnd, so a window timer with the same id is left alone.
    size_t removed = std::erase_if(queue->timers, [&](const Timer& timer) {
        return timer.hwnd == hWnd && timer.id == uIDEvent;
    });
    return removed > 0;
}
