// The framework focus and the pre-translation of queued messages: Tab and
// Shift+Tab round the tab stops, Alt shortcuts through labels, a rich edit
// that keeps Tab, pre-message filters, accelerators and system keys.
#include "support/SkinWindow.h"

#include "SkinUI/window/CaretOwnerUI.h"
#include "SkinUI/window/MessageFilterUI.h"
#include "SkinUI/window/TranslateAccelerator.h"

#include <layer/InputInjection.h>

#include <gtest/gtest.h>

using namespace kestrova::test;
using namespace SkinUI;

namespace {

// A rich edit as the focus rules see it.
class TabEdit : public LoggedControl, public ICaretOwnerUI {
public:
    TabEdit(LPCWSTR name, bool wantTab) : LoggedControl(name, ControlFlagTabStop, L"RichEditUI"), m_wantTab(wantTab)
    {
    }
    DWORD GetTextColor() override { return 0; }
    bool IsWantTab() override { return m_wantTab; }

private:
    bool m_wantTab;
};

class HandlingFilter : public IMessageFilterUI {
public:
    LRESULT MessageHandler(UINT uMsg, WPARAM, LPARAM, bool& bHandled) override
    {
        if (uMsg == WM_KEYDOWN)
            bHandled = true;
        return 0;
    }
};

class Accelerator : public ITranslateAccelerator {
public:
    LRESULT TranslateAcceleratorW(MSG* pMsg) override { return pMsg->message == WM_KEYDOWN && pMsg->wParam == 'A' ? 0 : 1; }
};

CControlUI* g_focusLostSender = nullptr;

bool RecordFocusLostSender(void* param)
{
    auto* event = static_cast<TEventUI*>(param);
    if (event->type == FocusLost)
        g_focusLostSender = event->sender;
    return true;
}

// Tab stops t1, t2, t3 with a plain control x between t1 and t2.
class FocusTest : public SkinWindowTest {
protected:
    void SetUp() override
    {
        SkinWindowTest::SetUp();
        ASSERT_TRUE(window.CreatePopup(0, 0, 100, 100));
        root = new CContainerUI;
        t1 = Add(new LoggedControl(L"t1", ControlFlagTabStop));
        x = Add(new LoggedControl(L"x"));
        t2 = Add(new LoggedControl(L"t2", ControlFlagTabStop));
        t3 = Add(new LoggedControl(L"t3", ControlFlagTabStop));
        window.pm.AttachDialog(root);
        window.pm.AddNotifier(&notifications);
        ::SetFocus(window);
    }

    template <class T>
    T* Add(T* control)
    {
        root->Add(control);
        return control;
    }

    // Offers a queued message to the framework as its loop does.
    bool Translate(UINT message, WPARAM wParam, HWND hwnd = nullptr)
    {
        MSG msg = {hwnd ? hwnd : window.GetHWND(), message, wParam, 0, 0, {0, 0}};
        return CPaintManagerUI::TranslateMessage(&msg);
    }

    // Presses and releases a key as the user would, and runs the messages.
    void Press(UINT key)
    {
        win32::InjectKey(key, true);
        win32::InjectKey(key, false);
        PumpPending(SkinDispatch);
    }

    SkinTestWindow window;
    NotifyLog notifications;
    CContainerUI* root = nullptr;
    LoggedControl* t1 = nullptr;
    LoggedControl* x = nullptr;
    LoggedControl* t2 = nullptr;
    LoggedControl* t3 = nullptr;
};

TEST_F(FocusTest, TheFirstPaintFocusesTheFirstTabStop)
{
    EXPECT_EQ(window.pm.GetFocus(), nullptr);
    ::UpdateWindow(window);
    EXPECT_EQ(window.pm.GetFocus(), t1);
}

TEST_F(FocusTest, TabGoesRoundTheTabStopsAndShiftTabBack)
{
    ::UpdateWindow(window);
    ASSERT_EQ(::GetFocus(), window.GetHWND());
    std::vector<CControlUI*> seen;
    for (int i = 0; i < 4; ++i) {
        Press(VK_TAB);
        seen.push_back(window.pm.GetFocus());
    }
    EXPECT_EQ(seen, (std::vector<CControlUI*>{t2, t3, t1, t2}));

    seen.clear();
    win32::InjectKey(VK_SHIFT, true);
    for (int i = 0; i < 3; ++i) {
        Press(VK_TAB);
        seen.push_back(window.pm.GetFocus());
    }
    win32::InjectKey(VK_SHIFT, false);
    PumpPending(SkinDispatch);
    EXPECT_EQ(seen, (std::vector<CControlUI*>{t1, t3, t2}));
}

TEST_F(FocusTest, TabWaitsForAPendingLayout)
{
    // Nothing is laid out yet: the move happens at the next paint.
    EXPECT_TRUE(Translate(WM_KEYDOWN, VK_TAB));
    EXPECT_EQ(window.pm.GetFocus(), nullptr);
    ::UpdateWindow(window);
    EXPECT_EQ(window.pm.GetFocus(), t1);
}

TEST_F(FocusTest, FocusChangesAreEventsAndNotifications)
{
    ::UpdateWindow(window);
    window.pm.SetFocus(nullptr);
    EventLog().clear();
    notifications.entries.clear();
    t1->EventHandlers += RecordFocusLostSender;

    window.pm.SetFocus(t1);
    window.pm.SetFocus(t1);
    window.pm.SetFocus(x);
    EXPECT_EQ(EventLog(), (std::vector<LoggedEvent>{{L"t1", FocusGained}, {L"t1", FocusLost}, {L"x", FocusGained}}));
    EXPECT_EQ(notifications.entries, (std::vector<LoggedNotify>{
                                         {L"setfocus", L"t1", 0},
                                         {L"killfocus", L"t1", 0},
                                         {L"setfocus", L"x", 0},
                                     }));
    // The control losing the focus learns which control takes it.
    EXPECT_EQ(g_focusLostSender, x);
    EXPECT_FALSE(t1->IsFocused());
    EXPECT_TRUE(x->IsFocused());

    // A hidden or disabled control takes nothing, but the focus is gone.
    t2->SetEnabled(false);
    window.pm.SetFocus(t2);
    EXPECT_EQ(window.pm.GetFocus(), nullptr);
    window.pm.SetFocus(t3);
    t3->SetVisible(false);
    EXPECT_EQ(window.pm.GetFocus(), nullptr);
    EXPECT_TRUE(t3->IsUpdateNeeded() || root->IsUpdateNeeded());
}

TEST_F(FocusTest, FocusNeededLandsOnTheControlAfterTheNextLayout)
{
    ::UpdateWindow(window);
    window.pm.SetFocusNeeded(t3);
    ::UpdateWindow(window);
    EXPECT_EQ(window.pm.GetFocus(), t3);
}

TEST_F(FocusTest, AltShortcutOfALabelFocusesAndActivatesTheControlAfterIt)
{
    // Shortcuts are searched topmost first, so the control that follows
    // the label in that search is the one before it in the child list.
    auto* edit = Add(new LoggedControl(L"edit", ControlFlagTabStop, L"EditUI"));
    auto* label = Add(new LoggedControl(L"label", 0, L"LabelUI"));
    label->SetShortcut(L'n');
    t1->SetShortcut(L'Q');
    ::UpdateWindow(window);

    EXPECT_TRUE(Translate(WM_SYSCHAR, L'N'));
    EXPECT_EQ(window.pm.GetFocus(), edit);
    EXPECT_EQ(edit->activations, 1);
    EXPECT_EQ(label->activations, 0);

    EXPECT_TRUE(Translate(WM_SYSCHAR, L'q'));
    EXPECT_EQ(window.pm.GetFocus(), t1);
    EXPECT_EQ(t1->activations, 1);
    EXPECT_FALSE(Translate(WM_SYSCHAR, L'z'));
}

TEST_F(FocusTest, ARichEditThatWantsTabKeepsIt)
{
    for (bool wantTab : {true, false}) {
        auto* edit = Add(new TabEdit(L"edit", wantTab));
        ::UpdateWindow(window);
        window.pm.SetFocus(edit);
        EXPECT_EQ(Translate(WM_KEYDOWN, VK_TAB), !wantTab);
        EXPECT_EQ(window.pm.GetFocus() == edit, wantTab);
        root->Remove(edit);
    }
}

TEST_F(FocusTest, SystemKeysGoToTheFocusedControl)
{
    ::UpdateWindow(window);
    EventLog().clear();
    EXPECT_FALSE(Translate(WM_SYSKEYDOWN, VK_F10));
    EXPECT_EQ(EventLog(), (std::vector<LoggedEvent>{{L"t1", SystemKey, VK_F10}}));
}

TEST_F(FocusTest, PreMessageFiltersConsumeOnlyMessagesOfTheWindowItself)
{
    HandlingFilter filter;
    window.pm.AddPreMessageFilter(&filter);
    SkinTestWindow child;
    ASSERT_TRUE(child.Create(window, L"child", WS_CHILD | WS_VISIBLE, 0, 0, 0, 10, 10));
    EXPECT_TRUE(Translate(WM_KEYDOWN, 'K'));
    // An embedded view's key still reaches it.
    EXPECT_FALSE(Translate(WM_KEYDOWN, 'K', child));
    EXPECT_TRUE(window.pm.RemovePreMessageFilter(&filter));
    EXPECT_FALSE(window.pm.RemovePreMessageFilter(&filter));
    EXPECT_FALSE(Translate(WM_KEYDOWN, 'K'));
}

TEST_F(FocusTest, AcceleratorsConsumeMessagesOfTheWindowAndItsChildren)
{
    Accelerator accelerator;
    window.pm.AddTranslateAccelerator(&accelerator);
    SkinTestWindow child;
    ASSERT_TRUE(child.Create(window, L"child", WS_CHILD | WS_VISIBLE, 0, 0, 0, 10, 10));
    EXPECT_TRUE(Translate(WM_KEYDOWN, 'A'));
    EXPECT_TRUE(Translate(WM_KEYDOWN, 'A', child));
    EXPECT_FALSE(Translate(WM_KEYDOWN, 'B', child));
    EXPECT_TRUE(window.pm.RemoveTranslateAccelerator(&accelerator));
    EXPECT_FALSE(Translate(WM_KEYDOWN, 'A'));
    // Messages of windows without a manager are nobody's.
    EXPECT_FALSE(Translate(WM_KEYDOWN, 'A', ::GetDesktopWindow()));
}

} // namespace
