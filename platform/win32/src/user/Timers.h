// Timers: each belongs to the message queue of the thread that set it and is
// never a queued message. Retrieval makes a WM_TIMER from the earliest due
// timer on demand, so a timer that fell behind is delivered once, not once
// per missed period.
#pragma once

#include "user/UserState.h"

namespace win32::user {

// The due timer retrieval returns next: the earliest due time first, the
// earlier set among equals. Null when none passes the filters.
Timer* DueTimerLocked(MessageQueue& queue, HWND filter, UINT first, UINT last,
                      std::chrono::steady_clock::time_point now);

// The WM_TIMER message of a timer.
MSG TimerMessageLocked(const Timer& timer);

// Starts the timer's next period, when its message is removed.
void RestartTimer(Timer& timer, std::chrono::steady_clock::time_point now);

// Whether any timer of the queue is due.
bool HasDueTimerLocked(const MessageQueue& queue, std::chrono::steady_clock::time_point now);

// The earliest due time of the queue's timers (time_point::max() when none).
std::chrono::steady_clock::time_point NextTimerDueLocked(const MessageQueue& queue);

// The procedure DispatchMessageW calls for a WM_TIMER, only when the message
// names a live timer of the queue with that procedure: a WM_TIMER's lParam
// could be anything. Null otherwise.
TIMERPROC LiveTimerProcedureLocked(const MessageQueue& queue, const MSG& msg);

} // namespace win32::user
