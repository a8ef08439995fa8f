// Waiting on a window's condition with a deadline: the thread's messages are
// retrieved and dispatched as they come (sent messages are handled while it
// waits), so timers, paints and cross-thread sends run, and the test goes on
// as soon as the condition holds. This is the one such loop of the tests;
// what differs between them is only how a message is dispatched.
#pragma once

#include "support/WaitFor.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <functional>

namespace kestrova::test {

// How one retrieved message is handled.
using MessageDispatch = std::function<void(MSG&)>;

// Translates and dispatches the message, as a plain message loop does.
inline void PlainDispatch(MSG& msg)
{
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
}

// Handles every message queued now; answers how many there were.
inline int PumpPending(const MessageDispatch& dispatch = PlainDispatch)
{
    MSG msg;
    int count = 0;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        dispatch(msg);
        ++count;
    }
    return count;
}

// Pumps the thread's messages until `condition` holds or `limit` passes;
// returns the condition's last answer.
template <class Condition>
bool PumpUntil(Condition condition, std::chrono::milliseconds limit = kWaitLimit,
               const MessageDispatch& dispatch = PlainDispatch)
{
    auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        PumpPending(dispatch);
        if (condition())
            return true;
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return condition();
        // Wakes at once for posted input and sent messages; the cap keeps a
        // condition set by another thread from waiting long.
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(std::min<long long>(left.count(), 20)),
                                    QS_ALLINPUT);
    }
}

} // namespace kestrova::test
