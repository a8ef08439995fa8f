// Menus: the observer's broadcast order, a top-level menu built from its
// skin, its items (separators, check items and their map, sizes), sub-menus
// opened by hovering and placed within the work area, the close rules, and
// the choice message the application's window receives.
#include "support/SkinWindow.h"

#include "SkinUI/control/MenuElementUI.h"
#include "SkinUI/control/MenuUI.h"
#include "SkinUI/control/MenuWnd.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace kestrova::test;
using namespace SkinUI;

namespace {

// A receiver that writes its name into a log when it hears a broadcast.
class LoggedReceiver : public ContextMenuReceiver {
public:
    // The log is held by reference, so it must outlive the receiver, as the test's local vector
    // does; each receiver only adds its name.
    LoggedReceiver(std::vector<int>& log, int name) : m_log(log), m_name(name) {}
    // Any broadcast, whatever its kind, adds the name once and answers 1; the param is not looked
    // at.
    int Receive(ContextMenuParam) override
    {
        m_log.push_back(m_name);
        return 1;
    }

private:
    std::vector<int>& m_log;
    int m_name;
};

// Receivers added 1, 2, 3 hear a broadcast as 3, 2, 1; the null one added last is passed over, as
// the log holds only the three names.
TEST(MenuObserverTest, ABroadcastReachesTheLastRegisteredFirstAndLeftReceiversNoMore)
{
    ContextMenuObserver observer;
    std::vector<int> log;
    LoggedReceiver first(log, 1), second(log, 2), third(log, 3);
    observer.AddReceiver(&first);
    observer.AddReceiver(&second);
    observer.AddReceiver(&third);
    observer.AddReceiver(nullptr);
    // The broadcast's result is 0 here even though each receiver answers 1.
    EXPECT_EQ(observer.RBroadcast(ContextMenuParam{ContextMenuParam::kCloseAll, nullptr}), 0);
    EXPECT_EQ(log, (std::vector<int>{3, 2, 1}));

    log.clear();
    // The receiver takes itself out without naming the observer; the next broadcast skips it and
    // keeps the others' order, 3 then 1.
    second.RemoveObserver();
    observer.RBroadcast(ContextMenuParam{ContextMenuParam::kCloseAll, nullptr});
    EXPECT_EQ(log, (std::vector<int>{3, 1}));

    // A null manager keeps the one stored; a null map is stored.
    CPaintManagerUI pm;
    observer.SetManger(&pm);
    observer.SetManger(nullptr);
    EXPECT_EQ(observer.GetManager(), &pm);
    MenuCheckInfo checks;
    observer.SetMenuCheckInfo(&checks);
    observer.SetMenuCheckInfo(nullptr);
    EXPECT_EQ(observer.GetMenuCheckInfo(), nullptr);
}

TEST(MenuItemTest, ASeparatorIsSixPixelsHighUnlessGivenAnotherHeight)
{
    struct Case {
        const char* what;
        std::vector<std::pair<LPCWSTR, LPCWSTR>> attributes;
        int height;
    };
    // The default height is 30, as the last case shows. linetype="true" turns a height of 0 or 30
    // into 6 but keeps another height set before it, such as 20, and a height set after it, such
    // as 12, wins.
    const Case cases[] = {
        {"the default height", {{L"linetype", L"true"}}, 6},
        {"height 30 before", {{L"height", L"30"}, {L"linetype", L"true"}}, 6},
        {"height 0 before", {{L"height", L"0"}, {L"linetype", L"true"}}, 6},
        {"height 20 before", {{L"height", L"20"}, {L"linetype", L"true"}}, 20},
        {"height 12 after", {{L"linetype", L"true"}, {L"height", L"12"}}, 12},
        {"linetype other than true", {{L"linetype", L"yes"}}, 30},
    };
    for (const Case& c : cases) {
        CMenuElementUI item;
        for (const auto& [name, value] : c.attributes)
            item.SetAttribute(name, value);
        EXPECT_EQ(item.GetFixedHeight(), c.height) << c.what;
        // This holds both ways: a separator is disabled and an ordinary item stays enabled.
        EXPECT_EQ(item.IsLineType(), !item.IsEnabled()) << c.what << ": a separator takes no input";
    }
}

TEST(MenuItemTest, AMenuListTakesMenuItemsOnly)
{
    CMenuUI menu;
    auto* label = new CControlUI;
    // Add and AddAt both refuse a plain control and leave the count at 0, so the test deletes the
    // refused control itself.
    EXPECT_FALSE(menu.Add(label));
    EXPECT_FALSE(menu.AddAt(label, 0));
    EXPECT_EQ(menu.GetCount(), 0);
    delete label;
    auto* item = new CMenuElementUI;
    auto* nested = new CMenuElementUI;
    // The nested item goes into its parent before the parent joins the menu; once the parent is
    // added, the nested item is hidden.
    item->Add(nested);
    EXPECT_TRUE(menu.Add(item));
    EXPECT_FALSE(nested->IsVisible()) << "nested items show only in their sub-menu";
    EXPECT_EQ(menu.GetItemIndex(item), 0);
    EXPECT_EQ(wcscmp(menu.GetClass(), L"MenuUI"), 0);
    // The interface name is matched without regard to case.
    EXPECT_EQ(menu.GetInterface(L"mEnU"), &menu);
    EXPECT_EQ(item->GetInterface(L"menuelement"), item);
}

// Four top-level items, 30 + 6 + 30 + 30 = 96 pixels high. "more" opens a sub-menu of zoom and
// deep, and deep opens one holding deepest, so there are three levels in all.
constexpr wchar_t kMenuSkin[] = LR"(<Window><Menu>
  <MenuElement name="open" text="Open" />
  <MenuElement name="line" linetype="true" />
  <MenuElement name="wrap" checkitem="true" ischeck="true" text="Word wrap" />
  <MenuElement name="more" text="More" expland="true">
    <MenuElement name="zoom" checkitem="true" text="Zoom" />
    <MenuElement name="deep" text="Deeper">
      <MenuElement name="deepest" text="Deepest" />
    </MenuElement>
  </MenuElement>
</Menu></Window>)";

// The application's window and the menus it opens. Choices posted to the
// window are collected.
class MenuWindowTest : public SkinWindowTest {
protected:
    void SetUp() override
    {
        SkinWindowTest::SetUp();
        // Only WM_MENUCLICK is taken; nullopt hands every other message on.
        app.hook = [this](UINT uMsg, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
            if (uMsg != WM_MENUCLICK)
                return std::nullopt;
            // wParam points to a CSkinString holding the item's name, deleted here once copied.
            // lParam is the item's check state after the click, 0 for a plain item.
            auto* pName = reinterpret_cast<CSkinString*>(wParam);
            choices.push_back({pName->GetData(), lParam});
            delete pName;
            return 0;
        };
        // Each menu below is given app.pm, whose window is this popup, with an empty control as
        // its root.
        ASSERT_TRUE(app.CreatePopup(0, 0, 300, 200));
        ASSERT_TRUE(app.pm.AttachDialog(new CControlUI));
    }
    void TearDown() override
    {
        // The menu is destroyed before the base tears down the window it was opened for.
        menu.reset();
        SkinWindowTest::TearDown();
        // The observer is global and may still hold a test's local check map; storing null keeps
        // the next test from seeing it.
        CMenuWnd::GetGlobalContextMenuObserver().SetMenuCheckInfo(nullptr);
    }

    // Opens the top-level menu with its top-left corner at the point.
    CMenuWnd& Open(POINT pt, MenuCheckInfo* checks = nullptr)
    {
        // Assigning destroys the menu of any earlier Open.
        menu = std::make_unique<CMenuWnd>();
        menu->Init(nullptr, STRINGorID(kMenuSkin), pt, &app.pm, checks);
        // Laid out and painted, as it is before a person can point at it.
        ::UpdateWindow(menu->GetHWND());
        return *menu;
    }
    static CMenuElementUI* Item(CMenuWnd& wnd, LPCWSTR name)
    {
        // The name must be a menu item's. Callers test for null where the item may not be in this
        // window, as zoom is not once its sub-menu has closed.
        return static_cast<CMenuElementUI*>(wnd.GetManager().FindControl(name));
    }
    static RECT WindowRect(HWND hwnd)
    {
        RECT rc = {};
        ::GetWindowRect(hwnd, &rc);
        return rc;
    }
    // Moves the pointer onto the item's middle, in its menu window.
    static void Hover(CMenuWnd& wnd, CMenuElementUI* item)
    {
        // The item's position is in its own window's client coordinates. SendMessage delivers the
        // move before it returns, so any sub-menu the move opens is known on return.
        const RECT rc = item->GetPos();
        ::SendMessageW(wnd.GetHWND(), WM_MOUSEMOVE, 0, MAKELPARAM((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2));
        // A sub-menu it opens is laid out before it is pointed at.
        if (CMenuWnd* sub = item->GetMenuWnd())
            ::UpdateWindow(sub->GetHWND());
    }
    // Hovers the item and gives the sub-menu it opened, or null.
    static CMenuWnd* HoverInto(CMenuWnd& wnd, CMenuElementUI* item)
    {
        Hover(wnd, item);
        return item->GetMenuWnd();
    }
    static void Click(CMenuWnd& wnd, CMenuElementUI* item)
    {
        const RECT rc = item->GetPos();
        // The pointer moves onto the middle first, as a person's pointer reaches the item before
        // pressing it.
        const LPARAM at = MAKELPARAM((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
        ::SendMessageW(wnd.GetHWND(), WM_MOUSEMOVE, 0, at);
        ::SendMessageW(wnd.GetHWND(), WM_LBUTTONDOWN, MK_LBUTTON, at);
        ::SendMessageW(wnd.GetHWND(), WM_LBUTTONUP, 0, at);
    }
    bool AllMenusClosed()
    {
        // Each open menu window is one receiver of the global observer: two with a sub-menu open,
        // one without, as the tests below count. An empty list means no menu is left; messages are
        // pumped until then or kWaitLimit.
        return PumpUntil([] { return CMenuWnd::GetGlobalContextMenuObserver().Receivers().empty(); },
                         kWaitLimit, SkinDispatch);
    }

    struct Choice {
        std::wstring name;
        LPARAM checked;
        // Equality lets whole vectors of choices be compared in EXPECT_EQ.
        bool operator==(const Choice& other) const { return name == other.name && checked == other.checked; }
    };

    SkinTestWindow app;
    std::unique_ptr<CMenuWnd> menu;
    std::vector<Choice> choices;
};

TEST_F(MenuWindowTest, ClickingALeafPostsItsNameAndClosesEveryMenu)
{
    CMenuWnd& top = Open(POINT{40, 40});
    HWND hwnd = top.GetHWND();
    ASSERT_TRUE(::IsWindowVisible(hwnd));
    EXPECT_EQ(WindowRect(hwnd).left, 40);
    EXPECT_EQ(WindowRect(hwnd).top, 40);
    // The items' heights: 30, the separator's 6, 30, 30.
    EXPECT_EQ(WindowRect(hwnd).bottom - WindowRect(hwnd).top, 96);
    EXPECT_EQ(Item(top, L"line")->GetPos().bottom - Item(top, L"line")->GetPos().top, 6);

    Click(top, Item(top, L"open"));
    // The choice comes to the application's window only as its messages are pumped.
    ASSERT_TRUE(PumpUntil([&] { return !choices.empty(); }, kWaitLimit, SkinDispatch));
    EXPECT_EQ(choices, (std::vector<Choice>{{L"open", 0}}));
    EXPECT_TRUE(AllMenusClosed());
    EXPECT_FALSE(::IsWindow(hwnd));
}

TEST_F(MenuWindowTest, ACheckItemFlipsItsEntryAndTheStoredStateWinsOverTheSkin)
{
    MenuCheckInfo checks;
    {
        CMenuWnd& top = Open(POINT{40, 40}, &checks);
        EXPECT_TRUE(checks[L"wrap"]) << "ischeck sets a state the map does not hold";
        Click(top, Item(top, L"wrap"));
        ASSERT_TRUE(PumpUntil([&] { return !choices.empty(); }, kWaitLimit, SkinDispatch));
        ASSERT_TRUE(AllMenusClosed());
    }
    // The click flipped the entry from true to false, and the choice carries the new state, 0. The
    // second round flips it back and carries 1.
    EXPECT_FALSE(checks[L"wrap"]);
    EXPECT_EQ(choices, (std::vector<Choice>{{L"wrap", 0}}));
    {
        // Built again, the skin's ischeck does not override the map.
        CMenuWnd& top = Open(POINT{40, 40}, &checks);
        EXPECT_FALSE(Item(top, L"wrap")->GetChecked());
        Click(top, Item(top, L"wrap"));
        ASSERT_TRUE(PumpUntil([&] { return choices.size() == 2; }, kWaitLimit, SkinDispatch));
        ASSERT_TRUE(AllMenusClosed());
    }
    EXPECT_TRUE(checks[L"wrap"]);
    EXPECT_EQ(choices.back(), (Choice{L"wrap", 1}));
}

TEST_F(MenuWindowTest, HoveringOpensASubMenuBesideItsItemAndALeafOfTheSameMenuClosesIt)
{
    CMenuWnd& top = Open(POINT{40, 40});
    CMenuElementUI* more = Item(top, L"more");
    CMenuWnd* sub = HoverInto(top, more);
    ASSERT_NE(sub, nullptr);
    const RECT rcTop = WindowRect(top.GetHWND());
    const RECT rcSub = WindowRect(sub->GetHWND());
    EXPECT_EQ(rcSub.left, rcTop.right) << "opens on the right";
    // At 40, 40, more's top is 30 + 6 + 30 = 66, so the sub-menu's top is 106 and its left is 40 +
    // 150 = 190.
    EXPECT_EQ(rcSub.top, rcTop.top + more->GetPos().top) << "level with its item";
    EXPECT_TRUE(Item(*sub, L"zoom")->IsVisible());

    HWND hwndSub = sub->GetHWND();
    // Hovering a leaf of the same menu closes the open sub-menu; its items were never part of the
    // top window.
    Hover(top, Item(top, L"open"));
    ASSERT_TRUE(PumpUntil([&] { return !::IsWindow(hwndSub); }, kWaitLimit, SkinDispatch));
    EXPECT_EQ(more->GetMenuWnd(), nullptr);
    EXPECT_FALSE(Item(top, L"zoom") && Item(top, L"zoom")->IsVisible());
    EXPECT_TRUE(::IsWindow(top.GetHWND()));
    // Onto the item again: a new sub-menu window.
    Hover(top, more);
    EXPECT_NE(more->GetMenuWnd(), nullptr);
}

TEST_F(MenuWindowTest, NearTheRightEdgeSubMenusOpenLeftAndDeeperOnesStayLeft)
{
    MONITORINFO info = {};
    info.cbSize = sizeof(info);
    ::GetMonitorInfoW(::MonitorFromWindow(app.GetHWND(), MONITOR_DEFAULTTOPRIMARY), &info);
    // The top menu, 150 wide, ends 50 pixels short of the work area's right edge. A 150-wide
    // sub-menu has no room there, so it opens with its right edge on the top menu's left edge.
    CMenuWnd& top = Open(POINT{info.rcWork.right - 200, info.rcWork.top + 40});
    CMenuElementUI* more = Item(top, L"more");
    CMenuWnd* sub = HoverInto(top, more);
    ASSERT_NE(sub, nullptr);
    const RECT rcTop = WindowRect(top.GetHWND());
    const RECT rcSub = WindowRect(sub->GetHWND());
    EXPECT_EQ(rcSub.right, rcTop.left);
    EXPECT_GE(rcSub.left, info.rcWork.left);

    CMenuWnd* deeper = HoverInto(*sub, Item(*sub, L"deep"));
    ASSERT_NE(deeper, nullptr);
    const RECT rcDeeper = WindowRect(deeper->GetHWND());
    EXPECT_EQ(rcDeeper.right, rcSub.left) << "the chain keeps opening to the left";
}

TEST_F(MenuWindowTest, EscapeClosesOnlyItsOwnLevelAndItsItemTakesTheFocus)
{
    CMenuWnd& top = Open(POINT{40, 40});
    CMenuElementUI* more = Item(top, L"more");
    CMenuWnd* sub = HoverInto(top, more);
    ASSERT_NE(sub, nullptr);
    HWND hwndSub = sub->GetHWND();
    ::SendMessageW(hwndSub, WM_KEYDOWN, VK_ESCAPE, 0);
    ASSERT_TRUE(PumpUntil([&] { return !::IsWindow(hwndSub); }, kWaitLimit, SkinDispatch));
    EXPECT_TRUE(::IsWindow(top.GetHWND()));
    EXPECT_EQ(more->GetMenuWnd(), nullptr);
    EXPECT_EQ(top.GetManager().GetFocus(), more);

    // Left does the same; Escape in the top-level menu closes it.
    Hover(top, Item(top, L"open"));
    sub = HoverInto(top, more);
    ASSERT_NE(sub, nullptr);
    hwndSub = sub->GetHWND();
    ::SendMessageW(hwndSub, WM_KEYDOWN, VK_LEFT, 0);
    ASSERT_TRUE(PumpUntil([&] { return !::IsWindow(hwndSub); }, kWaitLimit, SkinDispatch));
    EXPECT_TRUE(::IsWindow(top.GetHWND()));
    ::SendMessageW(top.GetHWND(), WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_TRUE(AllMenusClosed());
}

TEST_F(MenuWindowTest, FocusMovingInsideTheChainKeepsItAndOutsideClosesIt)
{
    CMenuWnd& top = Open(POINT{40, 40});
    CMenuElementUI* more = Item(top, L"more");
    CMenuWnd* sub = HoverInto(top, more);
    ASSERT_NE(sub, nullptr);
    ::SendMessageW(top.GetHWND(), WM_KILLFOCUS, reinterpret_cast<WPARAM>(sub->GetHWND()), 0);
    PumpPending(SkinDispatch);
    EXPECT_NE(more->GetMenuWnd(), nullptr);
    EXPECT_EQ(CMenuWnd::GetGlobalContextMenuObserver().Receivers().size(), 2u);

    // Right-button messages do nothing.
    EXPECT_EQ(::SendMessageW(top.GetHWND(), WM_RBUTTONDOWN, 0, MAKELPARAM(5, 5)), 0);
    EXPECT_EQ(CMenuWnd::GetGlobalContextMenuObserver().Receivers().size(), 2u);

    ::SendMessageW(sub->GetHWND(), WM_KILLFOCUS, reinterpret_cast<WPARAM>(app.GetHWND()), 0);
    EXPECT_TRUE(AllMenusClosed());
    EXPECT_TRUE(choices.empty());
}

TEST_F(MenuWindowTest, ASubMenuGoesWithItsItem)
{
    CMenuWnd& top = Open(POINT{40, 40});
    CMenuElementUI* more = Item(top, L"more");
    CMenuWnd* sub = HoverInto(top, more);
    ASSERT_NE(sub, nullptr);
    HWND hwndSub = sub->GetHWND();
    // Removing the item from the top menu's list destroys its sub-menu window, leaving one
    // receiver.
    top.GetMenuUI()->Remove(more);
    ASSERT_TRUE(PumpUntil([&] { return !::IsWindow(hwndSub); }, kWaitLimit, SkinDispatch));
    EXPECT_EQ(CMenuWnd::GetGlobalContextMenuObserver().Receivers().size(), 1u);
    ::SendMessageW(top.GetHWND(), WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_TRUE(AllMenusClosed());
}

TEST_F(MenuWindowTest, TheAlignmentPutsTheMenusRightOrBottomEdgeAtThePoint)
{
    // Given the point 200, 200 and a 150 x 96 menu: Right puts the right edge at 200, so the left
    // is 50. Bottom puts the bottom at 200, so the top is 104. Left | Top puts the top-left corner
    // on the point.
    struct Case {
        DWORD alignment;
        POINT topLeft;
    };
    // The menu is 150 x 96.
    const Case cases[] = {
        {eMenuAlignment_Left | eMenuAlignment_Top, {200, 200}},
        {eMenuAlignment_Right, {50, 200}},
        {eMenuAlignment_Bottom, {200, 104}},
        {eMenuAlignment_Right | eMenuAlignment_Bottom, {50, 104}},
    };
    for (const Case& c : cases) {
        menu = std::make_unique<CMenuWnd>();
        menu->Init(nullptr, STRINGorID(kMenuSkin), POINT{200, 200}, &app.pm, nullptr, c.alignment);
        const RECT rc = WindowRect(menu->GetHWND());
        EXPECT_EQ(rc, (RECT{c.topLeft.x, c.topLeft.y, c.topLeft.x + 150, c.topLeft.y + 96}))
            << "alignment " << c.alignment;
        ::SendMessageW(menu->GetHWND(), WM_KEYDOWN, VK_ESCAPE, 0);
        ASSERT_TRUE(AllMenusClosed());
    }
}

// An item's text is measured once while it stays the same; a new text is
// measured again.
TEST_F(MenuWindowTest, AnItemsEstimateFollowsItsText)
{
    CMenuWnd& wnd = Open(POINT{20, 20});
    CMenuElementUI* item = Item(wnd, L"open");
    const SIZE available = {1000, 1000};
    // A short text gives the least width of 150, and asking again gives the same.
    EXPECT_EQ(item->EstimateSize(available).cx, 150) << "a short text keeps the least width";
    EXPECT_EQ(item->EstimateSize(available).cx, 150);
    item->SetText(L"Open a file with a much longer name than the menu was made for");
    const LONG wide = item->EstimateSize(available).cx;
    EXPECT_GT(wide, 150);
    item->SetText(L"Open a file with a much longer name than the menu was made for, and then some more");
    EXPECT_GT(item->EstimateSize(available).cx, wide);
}

TEST_F(MenuWindowTest, ClicksOfControlsInsideAnItemReachTheApplicationsWindow)
{
    NotifyLog notifications;
    app.pm.AddNotifier(&notifications);
    menu = std::make_unique<CMenuWnd>();
    menu->Init(nullptr,
               STRINGorID(L"<Window><Menu><MenuElement name=\"row\" width=\"150\" height=\"30\">"
                          L"<Button name=\"inner\" width=\"60\" /></MenuElement></Menu></Window>"),
               POINT{40, 40}, &app.pm);
    ::UpdateWindow(menu->GetHWND());
    // 20, 15 lies within the first 60 pixels of the 30-pixel row; the click there reaches the
    // 60-wide button, and its notification comes through app.pm.
    const LPARAM at = MAKELPARAM(20, 15);
    ::SendMessageW(menu->GetHWND(), WM_MOUSEMOVE, 0, at);
    ::SendMessageW(menu->GetHWND(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    ::SendMessageW(menu->GetHWND(), WM_LBUTTONUP, 0, at);
    ASSERT_EQ(notifications.Of(L"click").size(), 1u);
    EXPECT_EQ(notifications.Of(L"click")[0].sender, L"inner");
    app.pm.RemoveNotifier(&notifications);
    ::SendMessageW(menu->GetHWND(), WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_TRUE(AllMenusClosed());
}

// Menus opened, walked into and closed many times: under ASan nothing they
// make is left behind.
TEST_F(MenuWindowTest, AThousandMenusOpenAndCloseWithoutLeaving)
{
    MenuCheckInfo checks;
    for (int i = 0; i < 1000; ++i) {
        // The x runs from 40 to 89 and then repeats.
        CMenuWnd& top = Open(POINT{40 + i % 50, 40}, &checks);
        if (i % 2 == 0) {
            CMenuWnd* sub = HoverInto(top, Item(top, L"more"));
            ASSERT_NE(sub, nullptr);
            // Even rounds walk into the sub-menu and click zoom; odd rounds click wrap in the top
            // menu. Each round posts one choice, 1000 in all.
            Click(*sub, Item(*sub, L"zoom"));
        } else {
            Click(top, Item(top, L"wrap"));
        }
        ASSERT_TRUE(AllMenusClosed()) << "round " << i;
    }
    EXPECT_EQ(choices.size(), 1000u);
    // Zoom starts unchecked and flips on each of the 500 even rounds, an even count, so it ends
    // false.
    EXPECT_EQ(checks[L"zoom"], false) << "flipped 500 times";
}

} // namespace
