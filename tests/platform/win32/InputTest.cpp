// Input routing: clicks reach the window under the pointer with client
// coordinates, capture, mouse leave, double clicks, keys and characters,
// focus and activation.
#include "MessageLog.h"

#include "layer/InputInjection.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace kestrova::test;

namespace {

using D = Delivery;

// A point as mouse messages carry it, each half cut to 16 bits (negative
// client coordinates included).
LPARAM PointParam(int x, int y)
{
    return MAKELPARAM(x, y);
}

TEST_F(WindowTest, ClickOnAChildRoutesToItWithClientCoordinates)
{
    HWND top = Create(WS_POPUP | WS_VISIBLE, 100, 100, 300, 200);
    HWND child = Create(WS_CHILD | WS_VISIBLE, 50, 40, 100, 80, top);
    PumpMessages();
    Log().Clear();
    win32::InjectClick(100 + 50 + 7, 100 + 40 + 9);
    PumpMessages();
    EXPECT_TRUE(Log().Contains({
        { WM_NCHITTEST, D::Sent, {}, MAKELPARAM(157, 149), child },
        { WM_SETCURSOR, D::Sent, reinterpret_cast<WPARAM>(child), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE), child },
        { WM_MOUSEMOVE, D::Posted, 0, MAKELPARAM(7, 9), child },
        { WM_LBUTTONDOWN, D::Posted, MK_LBUTTON, MAKELPARAM(7, 9), child },
        { WM_LBUTTONUP, D::Posted, 0, MAKELPARAM(7, 9), child },
    }));
    EXPECT_EQ(Log().Count(WM_LBUTTONDOWN, top), 0u);
    // The button state follows the messages retrieved.
    EXPECT_FALSE(GetKeyState(VK_LBUTTON) & 0x8000);
}

TEST_F(WindowTest, CaptureGetsMovesOutsideTheWindow)
{
    HWND top = Create(WS_POPUP | WS_VISIBLE, 0, 0, 300, 300);
    HWND child = Create(WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, top);
    PumpMessages();
    EXPECT_EQ(SetCapture(child), nullptr);
    EXPECT_EQ(GetCapture(), child);
    Log().Clear();
    win32::InjectMouseMove(500, 400); // outside every window
    PumpMessages();
    EXPECT_TRUE(Log().Contains({ { WM_MOUSEMOVE, D::Posted, 0, MAKELPARAM(490, 390), child } }));
    EXPECT_EQ(Log().Count(WM_SETCURSOR), 0u);

    // Taking the capture away tells the old holder.
    Log().Clear();
    SetCapture(top);
    EXPECT_TRUE(Log().Matches({ { WM_CAPTURECHANGED, D::Sent, 0, reinterpret_cast<LPARAM>(top), child } }));
    Log().Clear();
    ReleaseCapture();
    EXPECT_TRUE(Log().Matches({ { WM_CAPTURECHANGED, D::Sent, 0, 0, top } }));
    EXPECT_EQ(GetCapture(), nullptr);
}

// The display thread queues a press, a quick motion far out of the window and
// the release before the window's thread has looked at any of them. The
// motion and the release belong to the window that was pressed (the pointer
// is held there) and find their window when the thread retrieves them: the
// capture that the thread took for the press, or, without one, whatever is
// under the pointer then. (Both tables are what Wine 8.0's X11 driver gives
// when xdotool drives the pointer while the window's thread sleeps.)
TEST_F(WindowTest, MovesQueuedBehindAPressFollowTheCaptureTakenForIt)
{
    struct Case {
        const char* name;
        bool takesCapture;
        POINT away;     // where the motion goes, relative to the screen
        POINT released; // where the button comes up
        std::vector<Expected> expected;
    };
    const LPARAM down = MAKELPARAM(50, 20);
    const std::vector<Case> cases = {
        { "capture taken: the motion and the release reach it",
          true,
          { 20, 400 },
          { 20, 400 },
          {
              { WM_NCHITTEST, D::Sent, 0, MAKELPARAM(150, 120) },
              { WM_SETCURSOR, D::Sent, {}, MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN) },
              { WM_LBUTTONDOWN, D::Posted, MK_LBUTTON, down },
              { WM_MOUSEMOVE, D::Posted, MK_LBUTTON, PointParam(20 - 100, 400 - 100) },
              { WM_LBUTTONUP, D::Posted, 0, PointParam(20 - 100, 400 - 100) },
              { WM_CAPTURECHANGED, D::Sent, 0, 0 },
          } },
        { "no capture: outside is nowhere, back inside is hit-tested when retrieved",
          false,
          { 20, 400 },
          { 160, 130 },
          {
              { WM_NCHITTEST, D::Sent, 0, MAKELPARAM(150, 120) },
              { WM_SETCURSOR, D::Sent, {}, MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN) },
              { WM_LBUTTONDOWN, D::Posted, MK_LBUTTON, down },
              { WM_NCHITTEST, D::Sent, 0, MAKELPARAM(160, 130) },
              { WM_SETCURSOR, D::Sent, {}, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE) },
              { WM_MOUSEMOVE, D::Posted, MK_LBUTTON, MAKELPARAM(60, 30) },
              { WM_NCHITTEST, D::Sent, 0, MAKELPARAM(160, 130) },
              { WM_SETCURSOR, D::Sent, {}, MAKELPARAM(HTCLIENT, WM_LBUTTONUP) },
              { WM_LBUTTONUP, D::Posted, 0, MAKELPARAM(60, 30) },
          } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND top = Create(WS_POPUP | WS_VISIBLE, 100, 100, 200, 100);
        CurrentHook() = [&](HWND hwnd, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (c.takesCapture && message == WM_LBUTTONDOWN)
                SetCapture(hwnd);
            if (c.takesCapture && message == WM_LBUTTONUP)
                ReleaseCapture();
            return std::nullopt;
        };
        win32::InjectMouseMove(150, 120);
        PumpMessages();
        Log().Clear();

        // The window's thread only answers sent messages until the display
        // thread has queued the whole gesture, as a busy thread would.
        std::thread display([&] {
            win32::InjectMouseButton(VK_LBUTTON, true);
            win32::InjectMouseMove(c.away.x, c.away.y);
            win32::InjectMouseMove(c.released.x, c.released.y);
            win32::InjectMouseButton(VK_LBUTTON, false);
            PostMessageW(top, WM_APP, 0, 0);
        });
        MSG done {};
        ASSERT_GT(GetMessageW(&done, nullptr, WM_APP, WM_APP), 0);
        display.join();
        PumpMessages();
        EXPECT_TRUE(Log().Matches(c.expected));
        EXPECT_EQ(GetCapture(), nullptr);
        CurrentHook() = nullptr;
        DestroyWindow(top);
    }
}

// A captured motion is put in client coordinates when it is retrieved, not
// when the pointer moved: a window that moved in between (a window being
// dragged does, by the motion before) gets the pointer where it is now.
TEST_F(WindowTest, ACapturedMoveIsInTheClientCoordinatesOfTheWindowWhereItIsWhenRetrieved)
{
    HWND top = Create(WS_POPUP | WS_VISIBLE, 100, 100, 200, 100);
    PumpMessages();
    SetCapture(top);
    win32::InjectMouseMove(250, 150);
    MoveWindow(top, 150, 160, 200, 100, FALSE);
    Log().Clear();
    PumpMessages();
    // Wine 8.0's X11 driver gives the same, for a pointer xdotool moved
    // before the window did.
    EXPECT_TRUE(Log().Matches({ { WM_MOUSEMOVE, D::Posted, 0, PointParam(100, -10), top } }));
    ReleaseCapture();
}

// A click goes where the pointer's clicks go when the program reads it, not
// when the person made it: a pop-up holding the capture may close, or a
// window take the capture, between the two.
TEST_F(WindowTest, AClickGoesWhereTheCaptureIsWhenItIsRead)
{
    enum class Change { ReleaseCapture, DestroyCapture, TakeCapture };
    const struct {
        const char* what;
        bool capturedWhenClicked;
        Change change;
        bool toPopup;
    } cases[] = {
        {"capture given up before the click is read", true, Change::ReleaseCapture, false},
        {"capturing pop-up destroyed before the click is read", true, Change::DestroyCapture, false},
        {"capture taken before the click is read", false, Change::TakeCapture, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HWND top = Create(WS_POPUP | WS_VISIBLE, 0, 0, 300, 300);
        HWND popup = Create(WS_POPUP | WS_VISIBLE, 400, 0, 100, 100);
        PumpMessages();
        if (c.capturedWhenClicked)
            SetCapture(popup);
        win32::InjectClick(50, 60);
        switch (c.change) {
        case Change::ReleaseCapture: ReleaseCapture(); break;
        case Change::DestroyCapture: DestroyWindow(popup); break;
        case Change::TakeCapture: SetCapture(popup); break;
        }
        Log().Clear();
        PumpMessages();
        if (c.toPopup) {
            EXPECT_TRUE(Log().Contains({
                { WM_LBUTTONDOWN, D::Posted, MK_LBUTTON, MAKELPARAM(static_cast<WORD>(50 - 400), 60), popup },
                { WM_LBUTTONUP, D::Posted, 0, MAKELPARAM(static_cast<WORD>(50 - 400), 60), popup },
            }));
            EXPECT_EQ(Log().Count(WM_LBUTTONDOWN, top), 0u);
        } else {
            EXPECT_TRUE(Log().Contains({
                { WM_LBUTTONDOWN, D::Posted, MK_LBUTTON, MAKELPARAM(50, 60), top },
                { WM_LBUTTONUP, D::Posted, 0, MAKELPARAM(50, 60), top },
            }));
            EXPECT_EQ(Log().Count(WM_LBUTTONDOWN, popup), 0u);
        }
        ReleaseCapture();
        if (IsWindow(popup))
            DestroyWindow(popup);
        DestroyWindow(top);
        PumpMessages();
    }
}

// A message looked at without being removed already names the window it
// will be read for: a capture taken since the click was queued shows in
// the peek, in the pop-up's client coordinates. (Wine 8.0's X11 driver
// gives the same, for a click sent with SendInput before the capture.)
TEST_F(WindowTest, APeekShowsTheWindowAClickWillBeReadFor)
{
    HWND top = Create(WS_POPUP | WS_VISIBLE, 0, 0, 300, 300);
    HWND popup = Create(WS_POPUP | WS_VISIBLE, 400, 0, 100, 100);
    PumpMessages();
    win32::InjectClick(50, 60);
    SetCapture(popup);
    const LPARAM inPopup = MAKELPARAM(static_cast<WORD>(50 - 400), 60);
    MSG peeked {};
    ASSERT_TRUE(PeekMessageW(&peeked, nullptr, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_NOREMOVE));
    EXPECT_EQ(peeked.hwnd, popup);
    EXPECT_EQ(peeked.lParam, inPopup);
    Log().Clear();
    PumpMessages();
    EXPECT_TRUE(Log().Contains({
        { WM_LBUTTONDOWN, D::Posted, MK_LBUTTON, inPopup, popup },
        { WM_LBUTTONUP, D::Posted, 0, inPopup, popup },
    }));
    EXPECT_EQ(Log().Count(WM_LBUTTONDOWN, top), 0u);
    ReleaseCapture();
}

// A pointer message that no window of the reading thread takes when it is
// read is dropped, and the thread's button state still follows it: a
// release over nothing lifts the button, and a click whose window has gone
// is not passed to another thread's window that is under the pointer now.
// (Wine 8.0's X11 driver gives the same for both.)
TEST_F(WindowTest, APointerMessageNoWindowOfTheThreadTakesIsDroppedAndStillMovesTheButtons)
{
    // The release: pressed in one window, released once that window has
    // gone over another one, which is gone too when the release is read.
    {
        HWND below = Create(WS_POPUP | WS_VISIBLE, 0, 0, 300, 300);
        HWND above = Create(WS_POPUP | WS_VISIBLE, 0, 0, 300, 300);
        win32::InjectMouseMove(50, 60);
        win32::InjectMouseButton(VK_LBUTTON, true);
        Log().Clear();
        PumpMessages();
        ASSERT_EQ(Log().Count(WM_LBUTTONDOWN, above), 1u);
        EXPECT_TRUE(GetKeyState(VK_LBUTTON) & 0x8000);
        DestroyWindow(above);
        win32::InjectMouseButton(VK_LBUTTON, false);
        DestroyWindow(below);
        Log().Clear();
        PumpMessages();
        EXPECT_EQ(Log().Count(WM_LBUTTONUP), 0u);
        EXPECT_FALSE(GetKeyState(VK_LBUTTON) & 0x8000);
    }

    // The click: another thread's window lies under this thread's one.
    static std::atomic<int> otherThreadsButtons;
    otherThreadsButtons = 0;
    WNDCLASSW otherClass {};
    otherClass.lpfnWndProc = [](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (message >= WM_LBUTTONDOWN && message <= WM_MBUTTONDBLCLK)
            ++otherThreadsButtons;
        return DefWindowProcW(hwnd, message, wParam, lParam);
    };
    otherClass.lpszClassName = L"KestrovaOtherThreadWindow";
    RegisterClassW(&otherClass);
    HWND other = nullptr;
    DWORD otherThreadId = 0;
    std::atomic<bool> ready = false;
    std::thread otherThread([&] {
        otherThreadId = GetCurrentThreadId();
        other = CreateWindowExW(0, otherClass.lpszClassName, L"other", WS_POPUP | WS_VISIBLE, 0, 0, 300, 300,
                                nullptr, nullptr, nullptr, nullptr);
        ready = true;
        MSG msg;
        while (GetMessageW(&msg, nullptr, 0, 0) > 0)
            DispatchMessageW(&msg);
        DestroyWindow(other);
    });
    ASSERT_TRUE(PumpUntil([&] { return ready.load(); }));
    HWND top = Create(WS_POPUP | WS_VISIBLE, 0, 0, 300, 300);
    PumpMessages();
    ASSERT_EQ(WindowFromPoint({ 50, 60 }), top);
    win32::InjectClick(50, 60);
    DestroyWindow(top);
    Log().Clear();
    PumpMessages();
    // The quit request comes after the input already queued for the other
    // thread, so by the time it ends it has read everything given to it.
    PostThreadMessageW(otherThreadId, WM_QUIT, 0, 0);
    otherThread.join();
    EXPECT_EQ(Log().Count(WM_LBUTTONDOWN) + Log().Count(WM_LBUTTONUP), 0u);
    EXPECT_EQ(otherThreadsButtons.load(), 0);
    EXPECT_FALSE(GetKeyState(VK_LBUTTON) & 0x8000);
    UnregisterClassW(otherClass.lpszClassName, nullptr);
}

TEST_F(WindowTest, MouseLeaveArrivesOnce)
{
    HWND top = Create(WS_POPUP | WS_VISIBLE, 0, 0, 300, 300);
    HWND child = Create(WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, top);
    win32::InjectMouseMove(20, 20);
    PumpMessages();
    TRACKMOUSEEVENT tme { sizeof(tme), TME_LEAVE, child, HOVER_DEFAULT };
    ASSERT_TRUE(TrackMouseEvent(&tme));
    TRACKMOUSEEVENT query { sizeof(query), TME_QUERY, nullptr, 0 };
    TrackMouseEvent(&query);
    EXPECT_EQ(query.hwndTrack, child);
    Log().Clear();
    win32::InjectMouseMove(25, 25); // still inside: no leave
    win32::InjectMouseMove(200, 200);
    win32::InjectMouseMove(210, 210);
    PumpMessages();
    EXPECT_EQ(Log().Count(WM_MOUSELEAVE, child), 1u);
    EXPECT_TRUE(Log().Contains({ { WM_MOUSELEAVE, D::Posted, 0, 0, child } }));

    // Tracking a window the pointer is not over leaves at once.
    Log().Clear();
    TRACKMOUSEEVENT away { sizeof(away), TME_LEAVE, child, HOVER_DEFAULT };
    TrackMouseEvent(&away);
    PumpMessages();
    EXPECT_EQ(Log().Count(WM_MOUSELEAVE, child), 1u);
}

TEST_F(WindowTest, MouseHoverArrivesAfterTheHoverTime)
{
    HWND top = Create(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    win32::InjectMouseMove(50, 50);
    PumpMessages();
    TRACKMOUSEEVENT tme { sizeof(tme), TME_HOVER, top, 30 };
    ASSERT_TRUE(TrackMouseEvent(&tme));
    Log().Clear();
    ASSERT_TRUE(PumpUntil([&] { return Log().Count(WM_MOUSEHOVER) > 0; }, kWaitLimit, MessageLog::Dispatch));
    EXPECT_TRUE(Log().Contains({ { WM_MOUSEHOVER, D::Posted, 0, MAKELPARAM(50, 50), top } }));
}

TEST_F(WindowTest, DoubleClicksOnlyForDoubleClickClasses)
{
    // Table: class, expected message of the second press.
    struct Case {
        LPCWSTR className;
        UINT second;
    };
    for (Case c : { Case { L"KestrovaTestDblClk", WM_LBUTTONDBLCLK }, Case { L"KestrovaTestWindow", WM_LBUTTONDOWN } }) {
        HWND hwnd = Create(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, c.className);
        PumpMessages();
        Log().Clear();
        win32::InjectClick(30, 30);
        win32::InjectClick(30, 30);
        // A third press starts a new pair.
        win32::InjectClick(30, 30);
        PumpMessages();
        EXPECT_TRUE(Log().Contains({ { WM_LBUTTONDOWN, D::Posted }, { c.second, D::Posted }, { WM_LBUTTONDOWN, D::Posted } }))
            << "class index " << (c.second == WM_LBUTTONDBLCLK);
        DestroyWindow(hwnd);
    }
}

TEST_F(WindowTest, RightButtonUpBecomesContextMenuAtScreenCoordinates)
{
    HWND top = Create(WS_POPUP | WS_VISIBLE, 100, 100, 100, 100);
    PumpMessages();
    Log().Clear();
    win32::InjectClick(120, 130, VK_RBUTTON);
    PumpMessages();
    EXPECT_TRUE(Log().Contains({
        { WM_RBUTTONDOWN, D::Posted, MK_RBUTTON, MAKELPARAM(20, 30) },
        { WM_RBUTTONUP, D::Posted, 0, MAKELPARAM(20, 30) },
        { WM_CONTEXTMENU, D::Sent, reinterpret_cast<WPARAM>(top), MAKELPARAM(120, 130) },
    }));
}

TEST_F(WindowTest, KeyDownAndTranslateMessageGiveCharacters)
{
    HWND top = Create(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    PumpMessages();
    ASSERT_EQ(GetFocus(), top);
    Log().Clear();
    win32::InjectKey('A', true);
    win32::InjectKey('A', false);
    win32::InjectKey(VK_SHIFT, true);
    win32::InjectKey('B', true);
    win32::InjectKey('B', false);
    win32::InjectKey(VK_SHIFT, false);
    win32::InjectKey('X', true, L'安'); // a character from an input method or layout
    win32::InjectKey('X', false);
    PumpMessages();
    EXPECT_TRUE(Log().Contains({
        { WM_KEYDOWN, D::Posted, 'A' },
        { WM_CHAR, D::Posted, 'a' },
        { WM_KEYUP, D::Posted, 'A' },
        { WM_KEYDOWN, D::Posted, VK_SHIFT },
        { WM_KEYDOWN, D::Posted, 'B' },
        { WM_CHAR, D::Posted, 'B' },
        { WM_CHAR, D::Posted, static_cast<WPARAM>(L'安') },
    }));
    EXPECT_EQ(Log().Count(WM_CHAR), 3u);
    // Key up messages carry the transition bits.
    auto ups = Log().Of(WM_KEYUP);
    ASSERT_FALSE(ups.empty());
    EXPECT_TRUE(ups[0].lParam & (1u << 31));
    EXPECT_FALSE(GetKeyState(VK_SHIFT) & 0x8000);
}

TEST_F(WindowTest, FocusChangesNameEachOther)
{
    HWND top = Create(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    HWND a = Create(WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, top);
    HWND b = Create(WS_CHILD | WS_VISIBLE, 20, 0, 10, 10, top);
    PumpMessages();
    SetFocus(a);
    Log().Clear();
    EXPECT_EQ(SetFocus(b), a);
    EXPECT_TRUE(Log().Matches({
        { WM_KILLFOCUS, D::Sent, reinterpret_cast<WPARAM>(b), {}, a },
        { WM_SETFOCUS, D::Sent, reinterpret_cast<WPARAM>(a), {}, b },
    }));
    EXPECT_EQ(GetFocus(), b);
    // Destroying the focus window gives the focus to its parent.
    DestroyWindow(b);
    EXPECT_EQ(GetFocus(), top);
}

TEST_F(WindowTest, ActivationMovesBetweenTopLevelWindows)
{
    HWND first = Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 200);
    HWND second = Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 0, 200, 200);
    PumpMessages();
    EXPECT_EQ(GetActiveWindow(), second);
    Log().Clear();
    EXPECT_EQ(SetActiveWindow(first), second);
    // Windows brings the window it activates to the top. (Wine leaves that to
    // the desktop's window manager: with its null display driver, the order
    // stays and the first two messages do not come.)
    EXPECT_TRUE(Log().Matches({
        { WM_WINDOWPOSCHANGING, D::Sent, {}, {}, first },
        { WM_WINDOWPOSCHANGED, D::Sent, {}, {}, first },
        { WM_NCACTIVATE, D::Sent, FALSE, {}, second },
        { WM_ACTIVATE, D::Sent, WA_INACTIVE, reinterpret_cast<LPARAM>(first), second },
        { WM_NCACTIVATE, D::Sent, TRUE, {}, first },
        { WM_ACTIVATE, D::Sent, WA_ACTIVE, reinterpret_cast<LPARAM>(second), first },
        { WM_KILLFOCUS, D::Sent, reinterpret_cast<WPARAM>(first), {}, second },
        { WM_SETFOCUS, D::Sent, reinterpret_cast<WPARAM>(second), {}, first },
    }));
    EXPECT_EQ(GetForegroundWindow(), first);
    EXPECT_EQ(GetWindow(GetDesktopWindow(), GW_CHILD), first);

    // A click on the inactive window activates it.
    Log().Clear();
    win32::InjectClick(350, 100);
    PumpMessages();
    EXPECT_TRUE(Log().Contains({ { WM_MOUSEACTIVATE, D::Sent, {}, {}, second },
                                 { WM_ACTIVATE, D::Sent, WA_ACTIVE, {}, second },
                                 { WM_LBUTTONDOWN, D::Posted, {}, {}, second } }));
    EXPECT_EQ(GetActiveWindow(), second);
}

TEST_F(WindowTest, NonClientHitTestingOfAnOverlappedWindow)
{
    HWND hwnd = Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200);
    // Table: screen point, expected hit-test answer.
    struct Case {
        int x, y;
        LRESULT expected;
    };
    for (Case c : { Case { 250, 200, HTCLIENT }, Case { 200, 115, HTCAPTION }, Case { 390, 115, HTCLOSE },
                    Case { 101, 200, HTLEFT }, Case { 398, 298, HTBOTTOMRIGHT }, Case { 250, 101, HTTOP },
                    Case { 50, 50, HTNOWHERE } })
        EXPECT_EQ(SendMessageW(hwnd, WM_NCHITTEST, 0, MAKELPARAM(c.x, c.y)), c.expected) << c.x << "," << c.y;
}

TEST_F(WindowTest, CaretAndInputContextKeepWhatTheyAreTold)
{
    HWND hwnd = Create(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    EXPECT_FALSE(SetCaretPos(1, 2));
    ASSERT_TRUE(CreateCaret(hwnd, nullptr, 1, 16));
    EXPECT_TRUE(SetCaretPos(5, 6));
    POINT pos {};
    EXPECT_TRUE(GetCaretPos(&pos));
    EXPECT_EQ(pos.x, 5);
    EXPECT_TRUE(ShowCaret(hwnd));
    EXPECT_TRUE(HideCaret(hwnd));
    EXPECT_GT(GetCaretBlinkTime(), 0u);
    EXPECT_TRUE(DestroyCaret());
    EXPECT_FALSE(DestroyCaret());
}

} // namespace
