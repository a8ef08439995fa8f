// Timers: WM_TIMER carries its id, timers fire in order of due time, a timer
// that fell behind is delivered once, and thread timers call their procedure.
#include "MessageLog.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace kestrova::test;

namespace {

// Pumps the thread's messages until count timers of hwnd have ticked. Each
// timer is stopped at its first tick, so the ticks show the order of the
// first due times.
std::vector<UINT_PTR> CollectTimers(HWND hwnd, size_t count)
{
    std::vector<UINT_PTR> ids;
    PumpUntil([&] { return ids.size() >= count; }, kWaitLimit, [&](MSG& msg) {
        if (msg.message == WM_TIMER && msg.hwnd == hwnd) {
            ids.push_back(msg.wParam);
            KillTimer(hwnd, msg.wParam);
        }
        MessageLog::Dispatch(msg);
    });
    return ids;
}

TEST_F(WindowTest, TimersFireInOrderOfDueTimeWithTheirIds)
{
    HWND hwnd = Create(WS_POPUP, 0, 0, 10, 10);
    SetTimer(hwnd, 3, 60, nullptr);
    SetTimer(hwnd, 1, 20, nullptr);
    SetTimer(hwnd, 2, 40, nullptr);
    auto ids = CollectTimers(hwnd, 3);
    ASSERT_EQ(ids.size(), 3u);
    EXPECT_EQ(ids, (std::vector<UINT_PTR> { 1, 2, 3 }));
    EXPECT_FALSE(KillTimer(hwnd, 1));
}

// Takes every WM_TIMER retrievable now, returning their ids.
std::vector<UINT_PTR> TakeTimers(HWND hwnd)
{
    std::vector<UINT_PTR> ids;
    MSG msg;
    while (PeekMessageW(&msg, hwnd, WM_TIMER, WM_TIMER, PM_REMOVE))
        ids.push_back(msg.wParam);
    return ids;
}

// Waits until a WM_TIMER can be retrieved for hwnd, leaving it queued.
bool WaitForTimer(HWND hwnd)
{
    MSG msg;
    return WaitUntil([&] { return PeekMessageW(&msg, hwnd, WM_TIMER, WM_TIMER, PM_NOREMOVE) != FALSE; });
}

TEST_F(WindowTest, ATimerThatFellBehindIsDeliveredOnce)
{
    // The periods are long enough that no new one ends while the test takes
    // the messages of the ones missed.
    HWND hwnd = Create(WS_POPUP, 0, 0, 10, 10);
    SetTimer(hwnd, 7, 50, nullptr);
    // The pause is what is tested: eight periods go by unserved.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_EQ(TakeTimers(hwnd), (std::vector<UINT_PTR> { 7 }));

    // Resetting an existing timer replaces it rather than adding another.
    SetTimer(hwnd, 7, 50, nullptr);
    SetTimer(hwnd, 7, 50, nullptr);
    ASSERT_TRUE(WaitForTimer(hwnd));
    EXPECT_EQ(TakeTimers(hwnd), (std::vector<UINT_PTR> { 7 }));

    // Killed, it is never delivered again: a later timer, due after it would
    // have been, comes alone.
    KillTimer(hwnd, 7);
    SetTimer(hwnd, 8, 100, nullptr);
    ASSERT_TRUE(WaitForTimer(hwnd));
    EXPECT_EQ(TakeTimers(hwnd), (std::vector<UINT_PTR> { 8 }));
    KillTimer(hwnd, 8);
}

int g_timerCalls = 0;
UINT_PTR g_timerId = 0;

void CALLBACK CountingTimerProc(HWND hwnd, UINT message, UINT_PTR id, DWORD)
{
    EXPECT_EQ(hwnd, nullptr);
    EXPECT_EQ(message, static_cast<UINT>(WM_TIMER));
    g_timerId = id;
    ++g_timerCalls;
}

TEST_F(WindowTest, ThreadTimersCallTheirProcedureThroughDispatch)
{
    g_timerCalls = 0;
    UINT_PTR id = SetTimer(nullptr, 0, 10, CountingTimerProc);
    ASSERT_NE(id, 0u);
    // The procedure runs again at every period, as long as the timer lives.
    EXPECT_TRUE(PumpUntil([] { return g_timerCalls >= 2; }));
    EXPECT_EQ(g_timerId, id);
    EXPECT_TRUE(KillTimer(nullptr, id));
}

TEST_F(WindowTest, DestroyingAWindowKillsItsTimers)
{
    HWND hwnd = Create(WS_POPUP, 0, 0, 10, 10);
    SetTimer(hwnd, 1, 10, nullptr);
    DestroyWindow(hwnd);
    // A thread timer due after the window's would have been comes alone.
    UINT_PTR later = SetTimer(nullptr, 0, 50, nullptr);
    ASSERT_TRUE(WaitForTimer(nullptr));
    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, nullptr);
    EXPECT_EQ(msg.wParam, later);
    KillTimer(nullptr, later);
}

} // namespace
