// Mouse and keyboard messages as framework events: enter and leave, the
// pressed control and capture, the synthesised leave, wheel direction,
// double clicks, context menus, cursor queries, tooltips, keys, and the
// messages reflected to child windows. Expected events are tables.
#include "support/SkinWindow.h"

#include <layer/InputInjection.h>

#include <commctrl.h>

#include <gtest/gtest.h>

using namespace kestrova::test;
using namespace SkinUI;

namespace {

// Packs client coordinates the way mouse messages carry them, x in the low word and y in the high
// word; for example At(70, 10) is a point inside b, since b spans x 60 to 110.
LPARAM At(int x, int y)
{
    return MAKELPARAM(x, y);
}

// A window at the screen's origin with two controls side by side:
// a at 0,0-50,50 and b at 60,0-110,50, over a root container.
class MouseTest : public SkinWindowTest {
protected:
    // The first UpdateWindow lays out the floating controls so hit tests find them. Clearing the
    // log afterwards leaves each test only its own events.
    void SetUp() override
    {
        SkinWindowTest::SetUp();
        ASSERT_TRUE(window.CreatePopup(0, 0, 200, 100));
        root = new CContainerUI;
        a = Place(new LoggedControl(L"a"), L"0,0,50,50");
        b = Place(new LoggedControl(L"b"), L"60,0,110,50");
        window.pm.AttachDialog(root);
        window.pm.AddNotifier(&notifications);
        ::UpdateWindow(window);
        EventLog().clear();
    }

    // A floating control takes its rectangle straight from the pos attribute, read as left, top,
    // right and bottom. The container does not lay it out, so the gap from x 50 to 60 belongs to
    // the root alone.
    LoggedControl* Place(LoggedControl* control, LPCWSTR pos)
    {
        control->SetFloat(true);
        control->SetAttribute(L"pos", pos);
        root->Add(control);
        return control;
    }

    // The message goes through the window procedure synchronously, so its events are already in
    // the log when this returns.
    LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam) { return window.SendMessageW(message, wParam, lParam); }

    SkinTestWindow window;
    NotifyLog notifications;
    CContainerUI* root = nullptr;
    LoggedControl* a = nullptr;
    LoggedControl* b = nullptr;
};

TEST_F(MouseTest, MovingFromAToBLeavesAThenEntersB)
{
    Send(WM_MOUSEMOVE, 0, At(10, 10));
    Send(WM_MOUSEMOVE, 0, At(12, 10));
    Send(WM_MOUSEMOVE, 0, At(70, 10));
    Send(WM_MOUSEMOVE, 0, At(150, 80)); // over the root only
    // The second move inside a logs another move but no second enter. The last point, 150,80, is
    // past b's right and bottom edges, so b leaves and no control enters.
    EXPECT_EQ(EventLog(), (std::vector<LoggedEvent>{
                              {L"a", MouseEnter},
                              {L"a", MouseMove},
                              {L"a", MouseMove},
                              {L"a", MouseLeave},
                              {L"b", MouseEnter},
                              {L"b", MouseMove},
                              {L"b", MouseLeave},
                          }));
}

TEST_F(MouseTest, TheButtonUpGoesToTheControlThatWasPressed)
{
    // Pressing a focuses it before the press event and takes the mouse capture. While captured,
    // the move over b still goes to a as a MouseMove, although b is logged as entered; the
    // button-up at b's point goes to a too.
    Send(WM_LBUTTONDOWN, MK_LBUTTON, At(10, 10));
    EXPECT_TRUE(window.pm.IsCaptured());
    EXPECT_EQ(::GetCapture(), window.GetHWND());
    Send(WM_MOUSEMOVE, MK_LBUTTON, At(70, 10));
    Send(WM_LBUTTONUP, 0, At(70, 10));
    EXPECT_FALSE(window.pm.IsCaptured());
    EXPECT_EQ(EventLog(), (std::vector<LoggedEvent>{
                              {L"a", FocusGained},
                              {L"a", LeftButtonDown, MK_LBUTTON},
                              {L"b", MouseEnter},
                              {L"a", MouseMove},
                              {L"a", LeftButtonUp},
                          }));
    // A second button-up has no pressed control.
    EventLog().clear();
    // The first button-up cleared the pressed control, so nothing is left to receive this one.
    Send(WM_LBUTTONUP, 0, At(70, 10));
    EXPECT_TRUE(EventLog().empty());
}

TEST_F(MouseTest, MouseLeaveWithTrackingArmedSynthesisesTheLeave)
{
    Send(WM_MOUSEMOVE, 0, At(10, 10));
    // The earlier move armed the leave tracking, so this leave is turned into a's MouseLeave. That
    // disarms the tracking, so the next leave produces nothing.
    Send(WM_MOUSELEAVE, 0, 0);
    Send(WM_MOUSELEAVE, 0, 0); // tracking is no longer armed
    EXPECT_EQ(EventLog(), (std::vector<LoggedEvent>{
                              {L"a", MouseEnter},
                              {L"a", MouseMove},
                              {L"a", MouseLeave},
                          }));
}

TEST_F(MouseTest, ThePointerLeavingTheWindowLeavesTheHoverControl)
{
    // These are real injected moves in screen coordinates. They hit a only because the popup sits
    // at the screen's origin.
    win32::InjectMouseMove(10, 10);
    ASSERT_TRUE(PumpUntil([] { return !EventLog().empty(); }, kWaitLimit, SkinDispatch));
    // The point 500,500 lies outside the 200 by 100 window. The leave therefore comes from the
    // system's own tracking, and the test waits until it arrives.
    win32::InjectMouseMove(500, 500);
    ASSERT_TRUE(PumpUntil([] { return EventLog().back().type == MouseLeave; }, kWaitLimit, SkinDispatch));
    // Moves are filtered out so that only the order of entering and leaving is compared.
    EXPECT_EQ(Without(EventLog(), MouseMove), (std::vector<LoggedEvent>{
                                                  {L"a", MouseEnter},
                                                  {L"a", MouseLeave},
                                              }));
    // The next visit arms the tracking again.
    EventLog().clear();
    // Both moves are injected before any pumping, yet b is still entered before it is left.
    win32::InjectMouseMove(70, 10);
    win32::InjectMouseMove(600, 10);
    ASSERT_TRUE(PumpUntil([] { return !EventLog().empty() && EventLog().back().type == MouseLeave; }, kWaitLimit, SkinDispatch));
    EXPECT_EQ(Without(EventLog(), MouseMove), (std::vector<LoggedEvent>{
                                                  {L"b", MouseEnter},
                                                  {L"b", MouseLeave},
                                              }));
}

TEST_F(MouseTest, WheelDirection)
{
    // A negative wheel delta (scrolling toward the user) is logged as 1 and a positive one as 0.
    // The third wheel lands on the root, which logs nothing.
    Send(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), At(10, 10));
    Send(WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), At(10, 10));
    Send(WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), At(180, 90)); // the root
    std::vector<LoggedEvent> wheels;
    for (const LoggedEvent& event : EventLog())
        if (event.type == Wheel)
            wheels.push_back(event);
    EXPECT_EQ(wheels, (std::vector<LoggedEvent>{{L"a", Wheel, 1}, {L"a", Wheel, 0}}));
    // Hover follows the point of the wheel.
    EXPECT_EQ(EventLog()[1], (LoggedEvent{L"a", MouseEnter}));
}

TEST_F(MouseTest, DoubleClickCapturesWithoutFocusing)
{
    // The double click is logged with 0 and captures the mouse, but unlike a single press it gives
    // b no focus. The button-up at a's point still goes to b.
    Send(WM_LBUTTONDBLCLK, MK_LBUTTON, At(70, 10));
    EXPECT_TRUE(window.pm.IsCaptured());
    Send(WM_LBUTTONUP, 0, At(10, 10));
    EXPECT_EQ(EventLog(), (std::vector<LoggedEvent>{{L"b", DoubleClick, 0}, {L"b", LeftButtonUp}}));
    EXPECT_EQ(window.pm.GetFocus(), nullptr);
}

TEST_F(MouseTest, ContextMenuGoesToTheRightPressedControl)
{
    // Only b opts into context menus. The right press focuses b, and the first WM_CONTEXTMENU at
    // its point gives one ContextMenu event and one menu notification. The repeated message adds
    // neither, and no capture is left afterwards.
    b->SetContextMenuUsed(true);
    Send(WM_RBUTTONDOWN, MK_RBUTTON, At(70, 10));
    Send(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window.GetHWND()), At(70, 10));
    Send(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window.GetHWND()), At(70, 10));
    EXPECT_EQ(EventLog(), (std::vector<LoggedEvent>{
                              {L"b", FocusGained},
                              {L"b", RightButtonDown, MK_RBUTTON},
                              {L"b", ContextMenu, 0},
                          }));
    EXPECT_EQ(notifications.Of(L"menu"), (std::vector<LoggedNotify>{{L"menu", L"b", 0}}));
    EXPECT_FALSE(window.pm.IsCaptured());
}

TEST_F(MouseTest, CursorQueriesGoOnlyToControlsThatAskForThem)
{
    // Only c carries ControlFlagCursor, and it spans x 120 to 170.
    Place(new LoggedControl(L"c", ControlFlagCursor), L"120,0,170,50");
    ::UpdateWindow(window);
    LRESULT lRes = 0;

    ::SetCursorPos(130, 10);
    // Over c in the client area the query is handled and logged once, with the window handle as
    // its value. Over a, or with a caption hit-test code, it falls through to default handling.
    EXPECT_TRUE(window.pm.MessageHandler(WM_SETCURSOR, reinterpret_cast<WPARAM>(window.GetHWND()),
                                         MAKELPARAM(HTCLIENT, WM_MOUSEMOVE), lRes));
    ::SetCursorPos(10, 10);
    EXPECT_FALSE(window.pm.MessageHandler(WM_SETCURSOR, reinterpret_cast<WPARAM>(window.GetHWND()),
                                          MAKELPARAM(HTCLIENT, WM_MOUSEMOVE), lRes));
    ::SetCursorPos(130, 10);
    EXPECT_FALSE(window.pm.MessageHandler(WM_SETCURSOR, reinterpret_cast<WPARAM>(window.GetHWND()),
                                          MAKELPARAM(HTCAPTION, WM_MOUSEMOVE), lRes));
    // While the mouse is captured nothing changes the cursor.
    window.pm.SetCapture();
    // With the capture held, the message is reported handled and c receives no second query.
    EXPECT_TRUE(window.pm.MessageHandler(WM_SETCURSOR, reinterpret_cast<WPARAM>(window.GetHWND()),
                                         MAKELPARAM(HTCLIENT, WM_MOUSEMOVE), lRes));
    window.pm.ReleaseCapture();
    EXPECT_EQ(Without(Without(EventLog(), MouseMove), MouseEnter), (std::vector<LoggedEvent>{
                                                                       {L"c", CursorQuery, reinterpret_cast<WPARAM>(window.GetHWND())},
                                                                   }));
}

TEST_F(MouseTest, ControlsOfAnotherManagerAreNotRouted)
{
    CPaintManagerUI other;
    // foreign is hit-tested by position but then bound to another manager.
    auto* foreign = Place(new LoggedControl(L"foreign"), L"120,0,170,50");
    ::UpdateWindow(window);
    foreign->SetManager(&other, root, false);
    Send(WM_MOUSEMOVE, 0, At(10, 10));
    Send(WM_MOUSEMOVE, 0, At(130, 10));
    Send(WM_LBUTTONDOWN, MK_LBUTTON, At(130, 10));
    // Neither the move nor the press at 130,10 reaches foreign, and a is not even logged as
    // leaving.
    EXPECT_EQ(EventLog(), (std::vector<LoggedEvent>{{L"a", MouseEnter}, {L"a", MouseMove}}));
    foreign->SetManager(&window.pm, root, false);
}

TEST_F(MouseTest, HoverShowsTheControlsTooltip)
{
    // The <n> in the text becomes a line break, and the width becomes the tooltip's maximum width.
    a->SetToolTip(L"Install<n>now");
    a->SetToolTipWidth(120);
    // Over a control without a tooltip: handled, and no tooltip window.
    Send(WM_MOUSEMOVE, 0, At(70, 10));
    LRESULT lRes = 0;
    // Hovering over b, which has no tooltip, is handled but creates no tooltip window.
    EXPECT_TRUE(window.pm.MessageHandler(WM_MOUSEHOVER, 0, At(70, 10), lRes));
    EXPECT_EQ(window.pm.GetTooltipWindow(), nullptr);

    Send(WM_MOUSEMOVE, 0, At(10, 10));
    EXPECT_TRUE(window.pm.MessageHandler(WM_MOUSEHOVER, 0, At(10, 10), lRes));
    HWND tooltip = window.pm.GetTooltipWindow();
    ASSERT_NE(tooltip, nullptr);
    // One tool is registered, identified by the window handle itself.
    EXPECT_EQ(::SendMessageW(tooltip, TTM_GETTOOLCOUNT, 0, 0), 1);
    EXPECT_EQ(::SendMessageW(tooltip, TTM_GETMAXTIPWIDTH, 0, 0), 120);
    WCHAR text[64] = {};
    TOOLINFOW info = {};
    info.cbSize = sizeof(info);
    info.hwnd = window.GetHWND();
    info.uId = reinterpret_cast<UINT_PTR>(window.GetHWND());
    info.lpszText = text;
    ::SendMessageW(tooltip, TTM_GETTEXTW, 64, reinterpret_cast<LPARAM>(&info));
    EXPECT_STREQ(text, L"Install\r\nnow");
    EXPECT_EQ(Without(EventLog(), MouseMove).back(), (LoggedEvent{L"a", MouseHover}));
    // Off the controls there is nothing to show.
    EXPECT_FALSE(window.pm.MessageHandler(WM_MOUSEHOVER, 0, At(500, 500), lRes));
}

TEST_F(MouseTest, CloseEndsTheMouseVisitAndTheFocus)
{
    Send(WM_MOUSEMOVE, 0, At(10, 10));
    Send(WM_LBUTTONDOWN, MK_LBUTTON, At(10, 10));
    EventLog().clear();
    LRESULT lRes = 0;
    // WM_CLOSE is reported unhandled so default processing goes on. Before that it ends the visit
    // in this order: the hover leave, the pending button-up, then the focus loss with its
    // killfocus notification.
    EXPECT_FALSE(window.pm.MessageHandler(WM_CLOSE, 0, 0, lRes));
    EXPECT_EQ(EventLog(), (std::vector<LoggedEvent>{{L"a", MouseLeave}, {L"a", LeftButtonUp}, {L"a", FocusLost}}));
    EXPECT_EQ(window.pm.GetFocus(), nullptr);
    EXPECT_EQ(notifications.Of(L"killfocus"), (std::vector<LoggedNotify>{{L"killfocus", L"a", 0}}));
}

TEST_F(MouseTest, KeysGoToTheFocusAndTheKeyUpToTheKeyDownsTarget)
{
    a->SetFocus();
    // The key-down target is remembered. After the focus moves to b, the first key-up still goes
    // to a and the second finds no target.
    Send(WM_KEYDOWN, 'X', 0);
    Send(WM_CHAR, 'x', 0);
    b->SetFocus();
    Send(WM_KEYUP, 'X', 0);
    Send(WM_KEYUP, 'X', 0);
    // The resize is logged on b, which holds the focus at this point.
    Send(WM_SIZE, SIZE_RESTORED, At(200, 100));
    EXPECT_EQ(EventLog(), (std::vector<LoggedEvent>{
                              {L"a", FocusGained},
                              {L"a", KeyDown, 'X'},
                              {L"a", Character, 'x'},
                              {L"a", FocusLost},
                              {L"b", FocusGained},
                              {L"a", KeyUp, 'X'},
                              {L"b", Resized, SIZE_RESTORED},
                          }));
}

// A child window that answers reflected messages.
LRESULT CALLBACK ReflectingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Reflected messages arrive as 0x2000 plus the original number. The reply adds 0x1000 so the
    // test can tell the child answered; for example WM_COMMAND (0x0111) comes back as 0x3111.
    if (message >= 0x2000 && message < 0x3000)
        return 0x1000 + message;
    return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

TEST_F(MouseTest, MessagesOfChildWindowsAreReflectedToThem)
{
    WNDCLASSW wc = {};
    wc.lpfnWndProc = ReflectingProc;
    wc.lpszClassName = L"KestrovaReflectingChild";
    ::RegisterClassW(&wc);
    HWND child = ::CreateWindowExW(0, L"KestrovaReflectingChild", L"", WS_CHILD, 0, 0, 10, 10, window, nullptr,
                                   nullptr, nullptr);
    ASSERT_NE(child, nullptr);
    LRESULT lRes = 0;
    // For WM_COMMAND and WM_CTLCOLOREDIT the child is found through lParam. For WM_NOTIFY it is
    // found through the header's hwndFrom.
    EXPECT_TRUE(window.pm.MessageHandler(WM_COMMAND, 1, reinterpret_cast<LPARAM>(child), lRes));
    EXPECT_EQ(lRes, 0x1000 + 0x2000 + WM_COMMAND);
    EXPECT_TRUE(window.pm.MessageHandler(WM_CTLCOLOREDIT, 0, reinterpret_cast<LPARAM>(child), lRes));
    EXPECT_EQ(lRes, 0x1000 + 0x2000 + WM_CTLCOLOREDIT);
    NMHDR header = {child, 1, 0};
    EXPECT_TRUE(window.pm.MessageHandler(WM_NOTIFY, 1, reinterpret_cast<LPARAM>(&header), lRes));
    EXPECT_EQ(lRes, 0x1000 + 0x2000 + WM_NOTIFY);
    // Without a child window a command is the window's own.
    EXPECT_FALSE(window.pm.MessageHandler(WM_COMMAND, 1, 0, lRes));
    ::DestroyWindow(child);
}

TEST_F(MouseTest, EraseAndSystemCommandsAreHandled)
{
    LRESULT lRes = 0;
    // Returning 1 reports the background as erased.
    EXPECT_TRUE(window.pm.MessageHandler(WM_ERASEBKGND, 0, 0, lRes));
    EXPECT_EQ(lRes, 1);
    // The low four bits of a system command's wParam are the system's own, so SC_RESTORE with one
    // of them set must still be recognised.
    EXPECT_TRUE(window.pm.MessageHandler(WM_SYSCOMMAND, SC_RESTORE | 2, 0, lRes));
    EXPECT_TRUE(window.pm.MessageHandler(WM_SYSCOMMAND, SC_MINIMIZE, 0, lRes));
    // A manager without a window handles nothing.
    CPaintManagerUI unbound;
    // Without a window handle, even the erase message goes unhandled.
    EXPECT_FALSE(unbound.MessageHandler(WM_ERASEBKGND, 0, 0, lRes));
}

} // namespace
