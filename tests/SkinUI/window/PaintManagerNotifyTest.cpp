// Notifications: the sender's handlers before the window's notifiers,
// queued notifications delivered in order at the next message, a queued
// notification whose sender is gone, virtual windows, and message filters.
#include "support/SkinWindow.h"

#include "SkinUI/core/Delegate.h"
#include "SkinUI/window/MessageFilterUI.h"

#include <gtest/gtest.h>

using namespace kestrova::test;
using namespace SkinUI;

namespace {

// Names of the calls in the order they ran: "handler:type" from SenderHandler, "notifier:type"
// from a hook, or "second"; SetUp clears it so each test starts empty.
std::vector<std::wstring> g_order;

// Hung on a control's NotifyHandlers, this casts param to the notification being delivered and
// logs its type, so a test can place the sender's handlers against the window's notifiers.
bool SenderHandler(void* param)
{
    g_order.push_back(L"handler:" + std::wstring(static_cast<TNotifyUI*>(param)->type.GetData()));
    return true;
}

class NotifyTest : public SkinWindowTest {
protected:
    // Each test gets a 100 x 100 popup whose root holds a then b, with notifications as the
    // window's first notifier; a failed popup aborts the test before it runs.
    void SetUp() override
    {
        SkinWindowTest::SetUp();
        g_order.clear();
        ASSERT_TRUE(window.CreatePopup(0, 0, 100, 100));
        root = new CContainerUI;
        root->SetName(L"root");
        a = new LoggedControl(L"a");
        b = new LoggedControl(L"b");
        root->Add(a);
        root->Add(b);
        window.pm.AttachDialog(root);
        window.pm.AddNotifier(&notifications);
    }
    void TearDown() override
    {
        // Hooks may refer to a test's locals.
        notifications.hook = nullptr;
        SkinWindowTest::TearDown();
    }

    SkinTestWindow window;
    NotifyLog notifications;
    CContainerUI* root = nullptr;
    LoggedControl* a = nullptr;
    LoggedControl* b = nullptr;
};

TEST_F(NotifyTest, TheSendersHandlersComeBeforeTheNotifiers)
{
    // The expected order is the sender's handler first, then the notifiers in the order
    // AddNotifier registered them: notifications, then second.
    a->NotifyHandlers += SenderHandler;
    notifications.hook = [](TNotifyUI& msg) { g_order.push_back(L"notifier:" + std::wstring(msg.type.GetData())); };
    NotifyLog second;
    second.hook = [](TNotifyUI&) { g_order.push_back(L"second"); };
    window.pm.AddNotifier(&second);
    window.pm.SendNotify(a, L"click", 3, 4);
    EXPECT_EQ(g_order, (std::vector<std::wstring>{L"handler:click", L"notifier:click", L"second"}));
    EXPECT_TRUE(window.pm.RemoveNotifier(&second));
    // Removing it a second time fails because second is no longer registered.
    EXPECT_FALSE(window.pm.RemoveNotifier(&second));
}

TEST_F(NotifyTest, TheRecordCarriesTheMousePositionAndTime)
{
    // The mouse move sets the position that the notification later carries, 33 and 44, although
    // the notification itself sends only 7 and 8.
    window.SendMessageW(WM_MOUSEMOVE, 0, MAKELPARAM(33, 44));
    TNotifyUI seen;
    notifications.hook = [&](TNotifyUI& msg) { seen = msg; };
    // Taken just before the send, so the record's timestamp can only be equal or later.
    DWORD before = ::GetTickCount();
    window.pm.SendNotify(b, L"valuechanged", 7, 8);
    EXPECT_EQ(seen.mousePos.x, 33);
    EXPECT_EQ(seen.mousePos.y, 44);
    EXPECT_GE(seen.timestamp, before);
    EXPECT_EQ(seen.lParam, 8);
    // Neither the sender nor its root has a virtual window, so the name is empty.
    EXPECT_STREQ(seen.virtualWindow, L"");
}

TEST_F(NotifyTest, QueuedNotificationsArriveInOrderAtTheNextMessage)
{
    window.pm.SendNotify(a, L"first", 1, 0, true);
    window.pm.SendNotify(b, L"second", 2, 0, true);
    window.pm.SendNotify(a, L"third", 3, 0, true);
    EXPECT_TRUE(notifications.entries.empty());
    // Any handled message, even WM_NULL, empties the queue in first-in order.
    window.SendMessageW(WM_NULL);
    EXPECT_EQ(notifications.entries, (std::vector<LoggedNotify>{
                                         {L"first", L"a", 1},
                                         {L"second", L"b", 2},
                                         {L"third", L"a", 3},
                                     }));
}

TEST_F(NotifyTest, ANotificationQueuedByADeliveredOneFollowsIt)
{
    // A notification queued while the first is delivered still arrives in the same drain, after
    // it.
    notifications.hook = [this](TNotifyUI& msg) {
        if (msg.type == L"first")
            window.pm.SendNotify(b, L"queued meanwhile", 0, 0, true);
    };
    window.pm.SendNotify(a, L"first", 0, 0, true);
    window.SendMessageW(WM_NULL);
    EXPECT_EQ(notifications.entries, (std::vector<LoggedNotify>{{L"first", L"a", 0}, {L"queued meanwhile", L"b", 0}}));
}

TEST_F(NotifyTest, AQueuedNotificationOfADeletedSenderArrivesWithoutASender)
{
    a->NotifyHandlers += SenderHandler;
    window.pm.SendNotify(a, L"click", 0, 0, true);
    window.pm.SendNotify(b, L"click", 0, 0, true);
    // Removed and deleted at once: nothing may reach the control after.
    root->SetDelayedDestroy(false);
    ASSERT_TRUE(root->Remove(a));
    TNotifyUI seen;
    notifications.hook = [&](TNotifyUI& msg) {
        if (!msg.sender)
            seen = msg;
    };
    window.SendMessageW(WM_NULL);
    // The queue keeps its order; the deleted sender's entry is logged with "(null)" as its sender
    // name.
    EXPECT_EQ(notifications.entries, (std::vector<LoggedNotify>{{L"click", L"(null)", 0}, {L"click", L"b", 0}}));
    EXPECT_TRUE(g_order.empty());
    EXPECT_EQ(seen.sender, nullptr);
}

TEST_F(NotifyTest, VirtualWindowsNameTheSendersWindow)
{
    // a has no virtual window of its own and is reported with its parent's, page1; b's own page2
    // wins over the root's.
    root->SetVirtualWnd(L"page1");
    b->SetVirtualWnd(L"page2");
    window.pm.SendNotify(a, L"click");
    TNotifyUI seen;
    notifications.hook = [&](TNotifyUI& msg) { seen = msg; };
    window.pm.SendNotify(a, L"click");
    EXPECT_STREQ(seen.virtualWindow, L"page1");
    window.pm.SendNotify(b, L"click", 0, 0, true);
    window.SendMessageW(WM_NULL);
    EXPECT_STREQ(seen.virtualWindow, L"page2");
}

// Counts every message it sees, claims only WM_ERASEBKGND by setting bHandled and returning 42,
// and lets the others go on with 0.
class CountingFilter : public IMessageFilterUI {
public:
    LRESULT MessageHandler(UINT uMsg, WPARAM, LPARAM, bool& bHandled) override
    {
        ++seen;
        if (uMsg == WM_ERASEBKGND) {
            bHandled = true;
            return 42;
        }
        return 0;
    }
    int seen = 0;
};

TEST_F(NotifyTest, MessageFiltersSeeMessagesFirst)
{
    CountingFilter first, second;
    window.pm.AddMessageFilter(&first);
    window.pm.AddMessageFilter(&second);
    LRESULT lRes = 0;
    // The filters run in the order added, and first claims the message, so second never sees it
    // and 42 becomes the result.
    EXPECT_TRUE(window.pm.MessageHandler(WM_ERASEBKGND, 0, 0, lRes));
    EXPECT_EQ(lRes, 42);
    EXPECT_EQ(first.seen, 1);
    EXPECT_EQ(second.seen, 0);
    // Queued notifications are delivered before the filters run.
    window.pm.SendNotify(a, L"early", 0, 0, true);
    // first lets WM_NULL pass, so second sees it and its count reaches 1.
    window.pm.MessageHandler(WM_NULL, 0, 0, lRes);
    EXPECT_EQ(notifications.entries.size(), 1u);
    EXPECT_EQ(second.seen, 1);
    EXPECT_TRUE(window.pm.RemoveMessageFilter(&first));
    EXPECT_TRUE(window.pm.RemoveMessageFilter(&second));
}

} // namespace
