// The control base in a real window: positions and what they repaint,
// visibility and focus, floating anchors, event handlers and their veto,
// the default event handling, searches with flags, and the handlers of
// initialisation, size and destruction.
#include "support/SkinWindow.h"

#include <gtest/gtest.h>

using namespace kestrova::test;
using namespace SkinUI;

namespace {

// Returning false for a mouse move vetoes the control's default handling of it; any other event
// type returns true and reaches the control's own log.
bool Veto(void* param)
{
    return static_cast<TEventUI*>(param)->type != MouseMove;
}

// These counters are shared by every test, so SetUp zeroes them before each one.
int g_sizeCalls = 0;
int g_initCalls = 0;
int g_destroyCalls = 0;

bool CountSize(void*)
{
    ++g_sizeCalls;
    return true;
}

bool CountInit(void*)
{
    ++g_initCalls;
    return true;
}

bool CountDestroy(void*)
{
    ++g_destroyCalls;
    return true;
}

// A FindControl callback that answers with the control it was handed, so a non-null result means
// the control passed the search's flags.
CControlUI* CALLBACK AnswerSelf(CControlUI* control, LPVOID)
{
    return control;
}

class ControlTest : public SkinWindowTest {
protected:
    void SetUp() override
    {
        SkinWindowTest::SetUp();
        g_sizeCalls = g_initCalls = g_destroyCalls = 0;
        ASSERT_TRUE(window.CreatePopup(0, 0, 200, 100));
        root = new CContainerUI;
        inner = new CContainerUI;
        // The floating inner container at 0,0,100,100 is the ancestor whose area later clips the
        // control's repaints.
        inner->SetFloat(true);
        inner->SetAttribute(L"pos", L"0,0,100,100");
        control = new LoggedControl(L"c");
        inner->Add(control);
        root->Add(inner);
        window.pm.AttachDialog(root);
        // With the notifier registered, notifications the controls send land in the log the tests
        // read.
        window.pm.AddNotifier(&notifications);
        ::UpdateWindow(window);
        // The logs are cleared after the first paint so each test sees only what it caused.
        EventLog().clear();
        notifications.entries.clear();
    }

    // The window's pending repaint, or an empty rectangle.
    RECT Pending() const
    {
        RECT rc = {0, 0, 0, 0};
        // GetUpdateRect returns FALSE when nothing waits to be painted, and the rectangle is then
        // forced empty.
        if (!::GetUpdateRect(window, &rc, FALSE))
            ::SetRectEmpty(&rc);
        return rc;
    }

    SkinTestWindow window;
    NotifyLog notifications;
    CContainerUI* root = nullptr;
    CContainerUI* inner = nullptr;
    LoggedControl* control = nullptr;
};

TEST_F(ControlTest, SetPosNormalisesAndRepaintsTheOldAndNewPlaceWithinTheAncestors)
{
    // Left 10 is past right 5, so the rectangle is reordered to 5,5,10,10, as the right and bottom
    // of 10 show.
    control->SetPos(RECT{10, 10, 5, 5});
    EXPECT_EQ(control->GetPos().right, 10);
    EXPECT_EQ(control->GetPos().bottom, 10);
    ::ValidateRect(window, nullptr);

    control->SetPos(RECT{10, 10, 30, 30});
    ::ValidateRect(window, nullptr);
    // Old place 10,10,30,30 joined with new place 50,50,150,150 gives 10,10,150,150, and the inner
    // container's 0,0,100,100 cuts that to 10,10,100,100.
    control->SetPos(RECT{50, 50, 150, 150});
    // The old and new places joined, cut by the inner container (100 x 100).
    EXPECT_EQ(Pending().left, 10);
    EXPECT_EQ(Pending().top, 10);
    EXPECT_EQ(Pending().right, 100);
    EXPECT_EQ(Pending().bottom, 100);

    // Entirely outside an ancestor: nothing to repaint.
    control->SetPos(RECT{120, 10, 150, 30});
    ::ValidateRect(window, nullptr);
    // The old and the new places both start at x 120 or more, past the inner container's right
    // edge of 100, so clipping leaves nothing even after Invalidate.
    control->SetPos(RECT{130, 10, 160, 30});
    control->Invalidate();
    RECT pending = Pending();
    EXPECT_TRUE(::IsRectEmpty(&pending));
}

TEST_F(ControlTest, SizeHandlersHearEveryPositionButNotTheirOwnMoves)
{
    control->SizeHandlers += CountSize;
    control->SetPos(RECT{0, 0, 10, 10});
    // The same rectangle set a second time still calls the handler, hence a count of 2.
    control->SetPos(RECT{0, 0, 10, 10});
    EXPECT_EQ(g_sizeCalls, 2);
    // Without a manager only the rectangle is stored.
    CControlUI loose;
    // This control has no manager, so the count stays at 2.
    loose.SizeHandlers += CountSize;
    loose.SetPos(RECT{1, 2, 3, 4});
    EXPECT_EQ(g_sizeCalls, 2);
    EXPECT_EQ(loose.GetPos().bottom, 4);
}

TEST_F(ControlTest, AFloatingControlKeepsItsAnchoring)
{
    // 10 pixels from the parent's right edge, 30 wide.
    auto* floating = new LoggedControl(L"f");
    // Negative x values are measured from the parent's right edge: with a width of 200, left is
    // 160 and right is 190.
    floating->ApplyAttributeList(L"float=\"true\" pos=\"-40,10,-10,30\"");
    root->Add(floating);
    ::UpdateWindow(window);
    EXPECT_EQ(floating->GetPos().left, 200 - 40);
    EXPECT_EQ(floating->GetPos().right, 200 - 10);
    EXPECT_EQ(floating->GetPos().top, 10);

    // Moved by hand, it keeps measuring from the right edge.
    floating->SetPos(RECT{150, 20, 190, 60});
    // The hand-set right edge of 190 is stored as 190 - 200 = -10 from the right, with width and
    // height both 40. At a window width of 300, the right edge becomes 300 - 10 = 290.
    EXPECT_EQ(floating->GetFixedXY().cx, -10);
    EXPECT_EQ(floating->GetFixedXY().cy, 20);
    EXPECT_EQ(floating->GetFixedWidth(), 40);
    EXPECT_EQ(floating->GetFixedHeight(), 40);
    ::SetWindowPos(window, nullptr, 0, 0, 300, 100, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ::UpdateWindow(window);
    EXPECT_EQ(floating->GetPos().right, 290);
}

TEST_F(ControlTest, ARelativeControlFollowsItsParentsGrowth)
{
    auto* relative = new LoggedControl(L"r");
    // The relativepos values make the control move by 50% and grow by 100% of the parent's
    // horizontal growth: a growth of 100 gives left 10 + 50 = 60 and width 40 + 100.
    relative->ApplyAttributeList(L"float=\"true\" pos=\"10,10,50,30\" relativepos=\"50,0,100,0\"");
    root->Add(relative);
    ::UpdateWindow(window);
    EXPECT_EQ(relative->GetPos().left, 10);
    // The parent's width at the first layout is kept as the base from which growth is measured.
    EXPECT_EQ(relative->GetRelativePos().szParent.cx, 200);
    // 100 pixels wider: moved by half, grown by all of it.
    ::SetWindowPos(window, nullptr, 0, 0, 300, 100, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ::UpdateWindow(window);
    EXPECT_EQ(relative->GetPos().left, 60);
    EXPECT_EQ(relative->GetPos().right, 60 + 40 + 100);
}

TEST_F(ControlTest, HidingTheFocusedControlTakesTheFocusAndAsksForLayout)
{
    control->SetFocus();
    ASSERT_EQ(window.pm.GetFocus(), control);
    EXPECT_TRUE(control->IsFocused());
    // Hiding the focused control clears the manager's focus and marks the parent as needing
    // layout.
    control->SetVisible(false);
    EXPECT_EQ(window.pm.GetFocus(), nullptr);
    EXPECT_FALSE(control->IsFocused());
    EXPECT_TRUE(inner->IsUpdateNeeded());
    control->SetVisible(true);
    ::UpdateWindow(window);

    // A hidden parent hides its children without a layout request.
    control->SetFocus();
    // The child's own flag stays set, so IsVisible follows the parent and the child is visible
    // again when the parent is.
    inner->SetVisible(false);
    EXPECT_FALSE(control->IsVisible());
    EXPECT_EQ(window.pm.GetFocus(), nullptr);
    inner->SetVisible(true);
    EXPECT_TRUE(control->IsVisible());
}

TEST_F(ControlTest, EventHandlersMayVetoTheDefaultHandling)
{
    control->EventHandlers += Veto;
    TEventUI move;
    move.type = MouseMove;
    control->Event(move);
    TEventUI enter;
    enter.type = MouseEnter;
    control->Event(enter);
    EXPECT_EQ(EventLog(), (std::vector<LoggedEvent>{{L"c", MouseEnter}}));
}

TEST_F(ControlTest, DefaultHandling)
{
    TEventUI event;
    event.type = TimerFired;
    // The wParam value travels into the "timer" notification, which names "c" as its sender.
    event.wParam = 9;
    control->Event(event);
    EXPECT_EQ(notifications.entries, (std::vector<LoggedNotify>{{L"timer", L"c", 9}}));

    // A context menu is a notification only when the control uses menus.
    event = TEventUI();
    event.type = ContextMenu;
    control->Event(event);
    EXPECT_TRUE(notifications.Of(L"menu").empty());
    control->SetContextMenuUsed(true);
    control->Event(event);
    EXPECT_EQ(notifications.Of(L"menu").size(), 1u);

    event.type = CursorQuery;
    ::SetCursor(nullptr);
    control->Event(event);
    EXPECT_EQ(::GetCursor(), ::LoadCursorW(nullptr, IDC_ARROW));

    event.type = FocusGained;
    control->Event(event);
    EXPECT_TRUE(control->IsFocused());
    event.type = FocusLost;
    control->Event(event);
    EXPECT_FALSE(control->IsFocused());
}

TEST_F(ControlTest, FindControlFlags)
{
    POINT inside = {5, 5};
    POINT outside = {150, 5};
    control->SetPos(RECT{0, 0, 10, 10});
    EXPECT_EQ(control->FindControl(AnswerSelf, &inside, FindAtPoint), control);
    EXPECT_EQ(control->FindControl(AnswerSelf, &outside, FindAtPoint), nullptr);
    // A control with the mouse disabled drops out of point searches, yet a search with no flags
    // still finds it.
    control->SetMouseEnabled(false);
    EXPECT_EQ(control->FindControl(AnswerSelf, &inside, FindAtPoint), nullptr);
    EXPECT_EQ(control->FindControl(AnswerSelf, nullptr, 0), control);
    control->SetEnabled(false);
    EXPECT_EQ(control->FindControl(AnswerSelf, nullptr, FindEnabledOnly), nullptr);
    control->SetVisible(false);
    EXPECT_EQ(control->FindControl(AnswerSelf, nullptr, FindVisibleOnly), nullptr);
    // With no flags, neither a hidden nor a disabled control is excluded.
    EXPECT_EQ(control->FindControl(AnswerSelf, nullptr, 0), control);
}

TEST_F(ControlTest, InitAndDestroyHandlers)
{
    auto* added = new LoggedControl(L"added");
    added->InitHandlers += CountInit;
    added->DestroyHandlers += CountDestroy;
    // Init runs once the control has a parent in a live tree.
    added->SetManager(&window.pm, nullptr, true);
    EXPECT_EQ(g_initCalls, 0);
    inner->Add(added);
    EXPECT_EQ(g_initCalls, 1);
    // Delayed destroy is turned off so that Remove destroys the control at once and the destroy
    // handler has run before the check.
    inner->SetDelayedDestroy(false);
    inner->Remove(added);
    EXPECT_EQ(g_destroyCalls, 1);
}

TEST_F(ControlTest, IdentityAndVirtualWindows)
{
    // The qualified call reads the base class's own name whatever a derived class reports.
    EXPECT_STREQ(control->CControlUI::GetClass(), L"ControlUI");
    EXPECT_EQ(control->GetInterface(L"Control"), control);
    // Interface names match only with their exact case.
    EXPECT_EQ(control->GetInterface(L"control"), nullptr);
    EXPECT_EQ(inner->GetInterface(L"IContainer"), static_cast<IContainerUI*>(inner));
    EXPECT_EQ(inner->GetInterface(L"Container"), inner);
    EXPECT_TRUE(control->Activate());
    control->SetEnabled(false);
    EXPECT_FALSE(control->Activate());

    // With no name set on the control or any ancestor, the virtual window name is empty. The inner
    // container's name is then inherited, and the control's own name takes precedence over it.
    EXPECT_STREQ(control->GetVirtualWnd(), L"");
    inner->SetVirtualWnd(L"settings");
    EXPECT_STREQ(control->GetVirtualWnd(), L"settings");
    control->SetVirtualWnd(L"own");
    EXPECT_STREQ(control->GetVirtualWnd(), L"own");
    control->SetTag(0x1234);
    EXPECT_EQ(control->GetTag(), 0x1234u);
}

} // namespace
