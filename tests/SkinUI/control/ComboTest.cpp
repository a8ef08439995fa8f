// Combo boxes in a real window: the pop-up's height and place, the ways
// it closes (Enter, Escape, a click on an item but not on its scroll bar,
// the focus leaving, its owner window going), the keys of a closed combo,
// and the items it borrows coming back.
#include "SkinUI/control/ComboUI.h"
#include "SkinUI/control/ComboWnd.h"
#include "SkinUI/control/ListLabelElementUI.h"
#include "SkinUI/control/ScrollBarUI.h"
#include "SkinUI/control/VerticalLayoutUI.h"
#include "support/SkinWindow.h"

#include <gtest/gtest.h>

#include <string>

using namespace kestrova::test;
using namespace SkinUI;

namespace {

class ComboTest : public SkinMarkupTest {
protected:
    // A combo of n items 20 pixels high at the top of the window.
    void BuildCombo(int n, const std::wstring& attributes = L"")
    {
        std::wstring items;
        for (int i = 0; i < n; ++i)
            items += L"<ListLabelElement text=\"item " + std::to_wstring(i) + L"\" height=\"20\"/>";
        Build(L"<VerticalLayout><Combo name=\"combo\" height=\"24\" " + attributes + L">" + items +
              L"</Combo><Control/></VerticalLayout>");
        combo = Find<CComboUI>(L"combo");
        // ASSERT_NE inside a void helper returns only from BuildCombo, so the test that called it
        // keeps running with whatever `combo` now holds.
        ASSERT_NE(combo, nullptr);
    }
    // Opens the pop-up and waits for it to be shown.
    HWND Open()
    {
        // Activate opens the pop-up. GetDropDown is null before that and again once the pop-up has
        // closed, so a null here means the open failed.
        EXPECT_TRUE(combo->Activate());
        CComboWnd* popup = combo->GetDropDown();
        if (!popup)
            return nullptr;
        HWND hwnd = popup->GetHWND();
        // The pop-up is shown through queued messages, so the harness pumps through SkinDispatch
        // until the window is visible or kWaitLimit runs out. The result of the wait is not
        // checked here; callers check the returned handle instead.
        PumpUntil([&] { return ::IsWindowVisible(hwnd) != FALSE; }, kWaitLimit, SkinDispatch);
        return hwnd;
    }
    // Closing is asynchronous: the combo clears its drop-down pointer only after pumped messages
    // run. Tests therefore wait for the null pointer rather than checking it straight after the
    // key or click.
    bool WaitClosed() { return PumpUntil([&] { return combo->GetDropDown() == nullptr; }, kWaitLimit, SkinDispatch); }
    // While open, the pop-up takes the combo's items into its own layout. After any close, each
    // item must again report the window's manager and the combo as its parent.
    void ExpectItemsHome()
    {
        for (int i = 0; i < combo->GetCount(); ++i) {
            EXPECT_EQ(combo->GetItemAt(i)->GetManager(), &window.pm) << "item " << i;
            EXPECT_EQ(combo->GetItemAt(i)->GetParent(), combo) << "item " << i;
        }
    }

    CComboUI* combo = nullptr;
};

TEST_F(ComboTest, ThePopupIsAsHighAsItsItemsUpToTheDropBox)
{
    struct {
        int items;
        int height;
        bool scrollBar;
    } const cases[] = {{5, 104, false}, {20, 150, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.items);
        BuildCombo(c.items);
        HWND popup = Open();
        ASSERT_NE(popup, nullptr);
        RECT rc = {};
        ::GetWindowRect(popup, &rc);
        // The combo is 24 high at the window's top, so client point (0,24) is its lower-left
        // corner. In screen coordinates that is where the pop-up's top must sit.
        POINT below = {0, 24};
        ::ClientToScreen(window.GetHWND(), &below);
        EXPECT_EQ(rc.top, below.y);
        EXPECT_EQ(rc.bottom - rc.top, c.height);
        EXPECT_EQ(rc.right - rc.left, 300);
        // The bar's visibility is read only after a repaint, pumped messages and a synchronous
        // update of the pop-up, so that its layout has run.
        window.Repaint();
        PumpPending(SkinDispatch);
        ::UpdateWindow(popup);
        CScrollBarUI* bar = combo->GetDropDown()->GetLayout()->GetVerticalScrollBar();
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->IsVisible(), c.scrollBar);
        ::SendMessageW(popup, WM_KEYDOWN, VK_RETURN, 0);
        ASSERT_TRUE(WaitClosed());
        ExpectItemsHome();
        ::DestroyWindow(window.GetHWND());
        PumpPending(SkinDispatch);
        window.pm.RemoveNotifier(&notifications);
    }
}

TEST_F(ComboTest, NearTheBottomOfTheWorkAreaThePopupOpensAbove)
{
    BuildCombo(5);
    RECT work = {};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    ::SetWindowPos(window.GetHWND(), nullptr, 0, work.bottom - 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    HWND popup = Open();
    ASSERT_NE(popup, nullptr);
    RECT rc = {};
    ::GetWindowRect(popup, &rc);
    POINT top = {0, 0};
    ::ClientToScreen(window.GetHWND(), &top);
    EXPECT_EQ(rc.bottom, top.y);
    EXPECT_EQ(rc.bottom - rc.top, 104);
    EXPECT_LE(rc.bottom, work.bottom);
}

TEST_F(ComboTest, EscapeRestoresTheSelectionItOpenedWithAndEnterKeepsTheNewOne)
{
    BuildCombo(5);
    // Selection 1 plus two Down keys gives 3, and the selection follows the keys while the pop-up
    // is open. Escape must then put back 1, the selection the pop-up opened with.
    ASSERT_TRUE(combo->SelectItem(1));
    HWND popup = Open();
    ASSERT_NE(popup, nullptr);
    ::SendMessageW(popup, WM_KEYDOWN, VK_DOWN, 0);
    ::SendMessageW(popup, WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(combo->GetCurSel(), 3);
    ::SendMessageW(popup, WM_KEYDOWN, VK_ESCAPE, 0);
    ASSERT_TRUE(WaitClosed());
    EXPECT_EQ(combo->GetCurSel(), 1);
    ExpectItemsHome();

    popup = Open();
    ::SendMessageW(popup, WM_KEYDOWN, VK_DOWN, 0);
    ::SendMessageW(popup, WM_KEYDOWN, VK_RETURN, 0);
    ASSERT_TRUE(WaitClosed());
    EXPECT_EQ(combo->GetCurSel(), 2);
    EXPECT_EQ(combo->GetText(), L"item 2");
    // This state bit of the combo's button must be clear once the pop-up has closed.
    EXPECT_EQ(combo->GetButtonState() & 0x10u, 0u);
}

TEST_F(ComboTest, AClickOnTheScrollBarKeepsThePopupAndAClickOnAnItemPicksIt)
{
    BuildCombo(20);
    std::vector<std::pair<WPARAM, LPARAM>> selects;
    // Records the wParam and lParam of every itemselect notification, so the one sent by the item
    // click can be checked last.
    notifications.hook = [&](TNotifyUI& msg) {
        if (msg.type == L"itemselect")
            selects.emplace_back(msg.wParam, msg.lParam);
    };
    // A real press on the face opens it.
    Click(100, 12);
    ASSERT_NE(combo->GetDropDown(), nullptr);
    EXPECT_EQ(Count(L"dropdown"), 1u);
    HWND popup = combo->GetDropDown()->GetHWND();
    PumpPending(SkinDispatch);
    ::UpdateWindow(popup);
    CScrollBarUI* bar = combo->GetDropDown()->GetLayout()->GetVerticalScrollBar();
    ASSERT_TRUE(bar && bar->IsVisible());
    const RECT rcBar = bar->GetPos();
    // GetPos is in the pop-up's own client coordinates, so the centre of the bar's rectangle can
    // be packed straight into a mouse message for the pop-up.
    const LPARAM onBar = MAKELPARAM((rcBar.left + rcBar.right) / 2, (rcBar.top + rcBar.bottom) / 2);
    ::SendMessageW(popup, WM_MOUSEMOVE, 0, onBar);
    ::SendMessageW(popup, WM_LBUTTONDOWN, MK_LBUTTON, onBar);
    ::SendMessageW(popup, WM_LBUTTONUP, 0, onBar);
    PumpPending(SkinDispatch);
    // A full press and release on the bar must leave the pop-up open.
    EXPECT_NE(combo->GetDropDown(), nullptr);

    // The first item shown.
    int picked = -1;
    // The first item whose top is at least 1 lies inside the pop-up's view. Items scrolled out
    // above the view have smaller tops.
    for (int i = 0; i < combo->GetCount(); ++i)
        if (combo->GetItemAt(i)->GetPos().top >= 1) {
            picked = i;
            break;
        }
    ASSERT_GE(picked, 0);
    const RECT rcPick = combo->GetItemAt(picked)->GetPos();
    // x = 20 is well left of the bar, so this point lands on the item's own area at its vertical
    // middle.
    const LPARAM onItem = MAKELPARAM(20, (rcPick.top + rcPick.bottom) / 2);
    ::SendMessageW(popup, WM_MOUSEMOVE, 0, onItem);
    ::SendMessageW(popup, WM_LBUTTONDOWN, MK_LBUTTON, onItem);
    ::SendMessageW(popup, WM_LBUTTONUP, 0, onItem);
    ASSERT_TRUE(WaitClosed());
    EXPECT_EQ(combo->GetCurSel(), picked);
    ASSERT_FALSE(selects.empty());
    // The last itemselect must carry the picked index in wParam and -1 in lParam.
    EXPECT_EQ(selects.back(), (std::pair<WPARAM, LPARAM>(picked, -1)));
    ExpectItemsHome();
}

TEST_F(ComboTest, KeysAndTheWheelOnAClosedComboMoveTheSelectionAndF4Opens)
{
    BuildCombo(4);
    // With item 1 disabled, the steps trace: Down gives 0, Down skips 1 to reach 2, End gives 3,
    // Up gives 2, Up skips 1 to reach 0, and Home stays at 0.
    combo->GetItemAt(1)->SetEnabled(false);
    // The combo needs the focus so that WM_KEYDOWN sent to the window reaches it.
    combo->SetFocus();
    struct {
        WPARAM key;
        int expected;
    } const steps[] = {{VK_DOWN, 0}, {VK_DOWN, 2}, {VK_END, 3}, {VK_UP, 2}, {VK_UP, 0}, {VK_HOME, 0}};
    for (const auto& step : steps) {
        ::SendMessageW(window.GetHWND(), WM_KEYDOWN, step.key, 0);
        EXPECT_EQ(combo->GetCurSel(), step.expected) << "key " << step.key;
    }
    EXPECT_EQ(combo->GetDropDown(), nullptr);
    // The wheel turned towards the user moves down, over the disabled item.
    ::SendMessageW(window.GetHWND(), WM_MOUSEMOVE, 0, MAKELPARAM(100, 12));
    // The mouse move above hovers the combo. WM_MOUSEWHEEL carries screen coordinates, so the same
    // client point is converted before it is sent.
    POINT pt = {100, 12};
    ::ClientToScreen(window.GetHWND(), &pt);
    ::SendMessageW(window.GetHWND(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)),
                   MAKELPARAM(pt.x, pt.y));
    EXPECT_EQ(combo->GetCurSel(), 2);
    ::SendMessageW(window.GetHWND(), WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), MAKELPARAM(pt.x, pt.y));
    EXPECT_EQ(combo->GetCurSel(), 0);
    // Past the end selects the last; a disabled item is refused.
    EXPECT_TRUE(combo->SelectItem(9));
    // Index 9 is past the last of the four items and selects item 3.
    EXPECT_EQ(combo->GetCurSel(), 3);
    EXPECT_FALSE(combo->SelectItem(1));
    // A refused SelectItem still clears the selection to -1.
    EXPECT_EQ(combo->GetCurSel(), -1);

    ::SendMessageW(window.GetHWND(), WM_KEYDOWN, VK_F4, 0);
    ASSERT_NE(combo->GetDropDown(), nullptr);
    // Losing the focus closes it.
    ::SendMessageW(combo->GetDropDown()->GetHWND(), WM_KILLFOCUS, reinterpret_cast<WPARAM>(window.GetHWND()), 0);
    ASSERT_TRUE(WaitClosed());
    ExpectItemsHome();
}

TEST_F(ComboTest, ThePopupGivesTheItemsBackWhenItsOwnerWindowGoes)
{
    BuildCombo(3);
    ASSERT_NE(Open(), nullptr);
    // The owner window goes with the pop-up still open: no WM_CLOSE.
    ::DestroyWindow(window.GetHWND());
    // Destroying the owner closes the pop-up at once, without pumping. The pointer is null and the
    // items are home immediately.
    EXPECT_EQ(combo->GetDropDown(), nullptr);
    ExpectItemsHome();
}

TEST_F(ComboTest, AComboDestroyedWhileOpenClosesItsPopupFirst)
{
    Build(L"<VerticalLayout name=\"root\"><Combo name=\"combo\" height=\"24\"><ListLabelElement text=\"a\"/>"
          L"</Combo><Control/></VerticalLayout>");
    combo = Find<CComboUI>(L"combo");
    HWND popup = Open();
    ASSERT_NE(popup, nullptr);
    auto* root = Find<CVerticalLayoutUI>(L"root");
    // With delayed destruction off, Remove destroys the combo inside the call. Its pop-up window
    // must therefore already be gone when Remove returns.
    root->SetDelayedDestroy(false);
    ASSERT_TRUE(root->Remove(combo));
    EXPECT_FALSE(::IsWindow(popup));
}

TEST_F(ComboTest, OpeningAndClosingAThousandTimesLeavesNothingBehind)
{
    BuildCombo(8);
    // Closing alternates between Escape on even rounds and Enter on odd ones. After all rounds
    // every item must still be back with the combo.
    for (int i = 0; i < 1000; ++i) {
        HWND popup = Open();
        ASSERT_NE(popup, nullptr);
        ::SendMessageW(popup, WM_KEYDOWN, i % 2 ? VK_RETURN : VK_ESCAPE, 0);
        ASSERT_TRUE(WaitClosed());
    }
    ExpectItemsHome();
}

} // namespace
