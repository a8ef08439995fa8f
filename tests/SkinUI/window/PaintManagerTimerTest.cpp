// Framework timers on native timers of the window: the native ids handed
// out, refusals, revival of a killed timer, ids in use skipped after the ids
// wrap round, and WM_TIMER turned into the "timer" notification.
#include "support/SkinWindow.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace kestrova::test;
using namespace SkinUI;

namespace {

class TimerTest : public SkinWindowTest {
protected:
    void SetUp() override
    {
        SkinWindowTest::SetUp();
        ASSERT_TRUE(window.CreatePopup(0, 0, 100, 100));
        root = new CContainerUI;
        a = new LoggedControl(L"a");
        b = new LoggedControl(L"b");
        root->Add(a);
        root->Add(b);
        window.pm.AttachDialog(root);
        window.pm.AddNotifier(&notifications);
    }

    // Waits until the window has seen a WM_TIMER with the native id.
    bool FiredNative(WPARAM id)
    {
        return PumpUntil([&] {
            return std::find(window.timerIds.begin(), window.timerIds.end(), id) != window.timerIds.end();
        }, kWaitLimit, SkinDispatch);
    }

    SkinTestWindow window;
    NotifyLog notifications;
    CContainerUI* root = nullptr;
    LoggedControl* a = nullptr;
    LoggedControl* b = nullptr;
};

TEST_F(TimerTest, TheFirstTimerIsNativeSeventeenAndBecomesTheTimerNotification)
{
    ASSERT_TRUE(window.pm.SetTimer(a, 5, 10));
    ASSERT_TRUE(FiredNative(17));
    window.pm.KillTimer(a, 5);
    PumpPending(SkinDispatch);
    ASSERT_FALSE(notifications.Of(L"timer").empty());
    EXPECT_EQ(notifications.Of(L"timer").front(), (LoggedNotify{L"timer", L"a", 5}));
    EXPECT_EQ(EventLog().front(), (LoggedEvent{L"a", TimerFired, 5}));
}

TEST_F(TimerTest, ASecondTimerOfTheSameIdIsRefusedUntilKilled)
{
    EXPECT_TRUE(window.pm.SetTimer(a, 1, 1000));
    EXPECT_FALSE(window.pm.SetTimer(a, 1, 1000));
    // Another control may use the same id.
    EXPECT_TRUE(window.pm.SetTimer(b, 1, 1000));
    EXPECT_TRUE(window.pm.KillTimer(a, 1));
    EXPECT_FALSE(window.pm.KillTimer(a, 1));

    // Set again, the killed timer comes back with its native id (17); the
    // next new timer takes the one after b's (18).
    EXPECT_TRUE(window.pm.SetTimer(a, 1, 10));
    EXPECT_TRUE(window.pm.SetTimer(a, 2, 10));
    ASSERT_TRUE(FiredNative(17));
    ASSERT_TRUE(FiredNative(19));
    EXPECT_EQ(std::count(window.timerIds.begin(), window.timerIds.end(), 18), 0);
}

TEST_F(TimerTest, NativeIdsWrapRoundAndSkipTheIdsInUse)
{
    // a holds native id 17 all along.
    ASSERT_TRUE(window.pm.SetTimer(a, 1, 20));
    // 239 more timers come and go; the ids run 18..239, then 0..16.
    for (UINT id = 0; id < 239; ++id) {
        ASSERT_TRUE(window.pm.SetTimer(b, id, 100000)) << id;
        window.pm.KillTimer(b);
    }
    // The next new id would be 17 again, which a still holds.
    ASSERT_TRUE(window.pm.SetTimer(b, 7, 20));
    ASSERT_TRUE(FiredNative(18));
    // Both timers keep their own notifications.
    ASSERT_TRUE(PumpUntil([&] {
        std::vector<LoggedNotify> timers = notifications.Of(L"timer");
        bool fromA = std::count(timers.begin(), timers.end(), LoggedNotify{L"timer", L"a", 1}) > 0;
        bool fromB = std::count(timers.begin(), timers.end(), LoggedNotify{L"timer", L"b", 7}) > 0;
        return fromA && fromB;
    }, kWaitLimit, SkinDispatch));
}

TEST_F(TimerTest, The224thNewTimerWrapsToZero)
{
    for (UINT id = 0; id < 223; ++id) {
        ASSERT_TRUE(window.pm.SetTimer(b, id, 100000));
        window.pm.KillTimer(b);
    }
    ASSERT_TRUE(window.pm.SetTimer(a, 1, 10));
    ASSERT_TRUE(FiredNative(0));
}

TEST_F(TimerTest, EveryNativeIdInUseRefusesANewTimer)
{
    for (UINT id = 0; id < 240; ++id)
        ASSERT_TRUE(window.pm.SetTimer(a, id, 100000)) << id;
    EXPECT_FALSE(window.pm.SetTimer(b, 1, 100000));
    window.pm.KillTimer(a, 3);
    // A killed record keeps its native id for its revival.
    EXPECT_FALSE(window.pm.SetTimer(b, 1, 100000));
    window.pm.KillTimer(a);
    EXPECT_TRUE(window.pm.SetTimer(b, 1, 100000));
}

TEST_F(TimerTest, ADeletedControlsTimersStop)
{
    ASSERT_TRUE(window.pm.SetTimer(a, 1, 10));
    ASSERT_TRUE(window.pm.SetTimer(b, 1, 10));
    ASSERT_TRUE(root->Remove(a));
    PumpPending(SkinDispatch);
    notifications.entries.clear();
    ASSERT_TRUE(FiredNative(18));
    window.timerIds.clear();
    ASSERT_TRUE(FiredNative(18));
    EXPECT_EQ(std::count(window.timerIds.begin(), window.timerIds.end(), 17), 0);
    for (const LoggedNotify& timer : notifications.Of(L"timer"))
        EXPECT_EQ(timer.sender, L"b");
}

TEST_F(TimerTest, RemoveAllTimersStopsThemAll)
{
    ASSERT_TRUE(window.pm.SetTimer(a, 1, 10));
    window.pm.RemoveAllTimers();
    EXPECT_FALSE(window.pm.KillTimer(a, 1));
    window.timerIds.clear();
    // The pause is what is tested: six periods of the removed timer.
    EXPECT_FALSE(PumpUntil([&] { return !window.timerIds.empty(); }, std::chrono::milliseconds(60), SkinDispatch));
    // Without a window there is no timer to set.
    CPaintManagerUI unbound;
    EXPECT_FALSE(unbound.SetTimer(a, 1, 10));
}

} // namespace
