// Window geometry, SetWindowPos, showing and the minimise / maximise /
// restore cycle, monitors and metrics.
#include "MessageLog.h"

#include <windows.h>

#include <gtest/gtest.h>

using namespace kestrova::test;

namespace {

using D = Delivery;

TEST_F(WindowTest, CoordinateMappingThroughNestedChildren)
{
    HWND top = Create(WS_POPUP | WS_VISIBLE, 100, 200, 400, 300);
    // WS_BORDER adds one pixel on each side, so the child's client origin lies 1 pixel inside its
    // window rectangle.
    HWND child = Create(WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 20, 200, 100, top);
    HWND inner = Create(WS_CHILD | WS_VISIBLE, 5, 6, 50, 50, child);

    RECT rect {};
    ASSERT_TRUE(GetWindowRect(child, &rect));
    EXPECT_EQ(rect.left, 110);
    EXPECT_EQ(rect.top, 220);
    EXPECT_EQ(rect.right, 310);
    GetClientRect(child, &rect);
    EXPECT_EQ(rect.right, 198); // one-pixel border each side
    EXPECT_EQ(rect.bottom, 98);

    POINT point { 0, 0 };
    ClientToScreen(inner, &point);
    EXPECT_EQ(point.x, 100 + 10 + 1 + 5);
    EXPECT_EQ(point.y, 200 + 20 + 1 + 6);
    ScreenToClient(inner, &point);
    EXPECT_EQ(point.x, 0);
    EXPECT_EQ(point.y, 0);

    POINT points[2] = { { 0, 0 }, { 3, 4 } };
    // From inner to top, x adds 10 + 1 + 5 = 16, and y for (3, 4) becomes 4 + 20 + 1 + 6 = 31. A
    // null target maps to the screen: 16 + 100 = 116.
    MapWindowPoints(inner, top, points, 2);
    EXPECT_EQ(points[0].x, 16);
    EXPECT_EQ(points[1].y, 31);
    MapWindowPoints(top, nullptr, points, 1);
    EXPECT_EQ(points[0].x, 116);
}

TEST_F(WindowTest, SetWindowPosSendsChangingAndChangedWithMoveAndSize)
{
    HWND hwnd = Create(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    Log().Clear();
    ASSERT_TRUE(SetWindowPos(hwnd, nullptr, 10, 20, 150, 120, SWP_NOZORDER | SWP_NOACTIVATE));
    // Unlike creation, WM_NCCALCSIZE here carries TRUE, and WM_MOVE comes before WM_SIZE, both
    // after WM_WINDOWPOSCHANGED.
    EXPECT_TRUE(Log().Matches({
        { WM_WINDOWPOSCHANGING },
        { WM_NCCALCSIZE, D::Sent, TRUE },
        { WM_WINDOWPOSCHANGED },
        { WM_MOVE, D::Sent, 0, MAKELPARAM(10, 20) },
        { WM_SIZE, D::Sent, SIZE_RESTORED, MAKELPARAM(150, 120) },
    }));

    // A move alone gives no WM_SIZE; a size alone no WM_MOVE.
    Log().Clear();
    // The size 150 x 120 matches the current one, so only the position changes.
    MoveWindow(hwnd, 30, 40, 150, 120, TRUE);
    EXPECT_EQ(Log().Count(WM_MOVE), 1u);
    EXPECT_EQ(Log().Count(WM_SIZE), 0u);
    Log().Clear();
    SetWindowPos(hwnd, nullptr, 0, 0, 60, 70, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(Log().Count(WM_MOVE), 0u);
    EXPECT_TRUE(Log().Contains({ { WM_SIZE, D::Sent, SIZE_RESTORED, MAKELPARAM(60, 70) } }));

    // WM_WINDOWPOSCHANGING may change the request.
    CurrentHook() = [](HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        if (message == WM_WINDOWPOSCHANGING)
            reinterpret_cast<WINDOWPOS*>(lParam)->cx = 33;
        return std::nullopt;
    };
    SetWindowPos(hwnd, nullptr, 0, 0, 90, 90, SWP_NOMOVE | SWP_NOZORDER);
    RECT rect {};
    GetWindowRect(hwnd, &rect);
    EXPECT_EQ(rect.right - rect.left, 33);
    EXPECT_EQ(rect.bottom - rect.top, 90);
}

// A skin may ask for any size, none at all included.
TEST_F(WindowTest, AWindowShrinksToNothingAndGrowsBack)
{
    HWND hwnd = Create(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    // Widths and heights of 0 are kept exactly, and the last size shows that the window grows from
    // nothing.
    for (SIZE size : {SIZE{0, 100}, SIZE{100, 0}, SIZE{0, 0}, SIZE{120, 80}}) {
        ASSERT_TRUE(SetWindowPos(hwnd, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER));
        RECT rect {};
        GetWindowRect(hwnd, &rect);
        EXPECT_EQ(size.cx, rect.right - rect.left);
        EXPECT_EQ(size.cy, rect.bottom - rect.top);
    }
}

TEST_F(WindowTest, ShowAndHideSequences)
{
    HWND hwnd = Create(WS_OVERLAPPEDWINDOW, 0, 0, 300, 200);
    ShowWindow(hwnd, SW_SHOW);
    EXPECT_TRUE(IsWindowVisible(hwnd));
    EXPECT_EQ(GetActiveWindow(), hwnd);
    EXPECT_EQ(GetFocus(), hwnd);

    // Hidden, the window hears of it, then gives up the activation and the
    // focus.
    Log().Clear();
    EXPECT_TRUE(ShowWindow(hwnd, SW_HIDE));
    EXPECT_FALSE(IsWindowVisible(hwnd));
    EXPECT_TRUE(Log().Matches({
        { WM_SHOWWINDOW, D::Sent, FALSE, 0 },
        { WM_WINDOWPOSCHANGING },
        { WM_WINDOWPOSCHANGED },
        { WM_NCACTIVATE, D::Sent, FALSE },
        { WM_ACTIVATE, D::Sent, WA_INACTIVE, 0 },
        { WM_ACTIVATEAPP, D::Sent, FALSE },
        { WM_KILLFOCUS, D::Sent, 0 },
    }));
    EXPECT_NE(GetActiveWindow(), hwnd);
    // Hiding a hidden window does nothing.
    Log().Clear();
    // ShowWindow returns the previous visibility; hiding a hidden window returns FALSE and sends
    // nothing.
    EXPECT_FALSE(ShowWindow(hwnd, SW_HIDE));
    EXPECT_TRUE(Log().Entries().empty());

    // Shown again, it is activated before it hears where it is, and its
    // size and place are not told again.
    EXPECT_FALSE(ShowWindow(hwnd, SW_SHOW));
    EXPECT_TRUE(Log().Matches({
        { WM_SHOWWINDOW, D::Sent, TRUE, 0 },
        { WM_WINDOWPOSCHANGING },
        { WM_ACTIVATEAPP, D::Sent, TRUE },
        { WM_NCACTIVATE, D::Sent, TRUE },
        { WM_ACTIVATE, D::Sent, WA_ACTIVE, 0 },
        { WM_SETFOCUS, D::Sent, 0 },
        { WM_WINDOWPOSCHANGED },
    }));
}

TEST_F(WindowTest, MinimiseMaximiseRestoreThroughSystemCommands)
{
    HWND hwnd = Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 60, 300, 200);
    RECT normal {};
    GetWindowRect(hwnd, &normal);

    // Table: command, the WM_SIZE kind it gives, and the state after it.
    struct Case {
        WPARAM command;
        WPARAM sizeKind;
        bool iconic;
        bool zoomed;
    };
    // The window is maximised, then restored, then minimised, then restored again. Each step is
    // checked for the size kind in its WM_SIZE and for the resulting state.
    for (Case c : { Case { SC_MAXIMIZE, SIZE_MAXIMIZED, false, true }, Case { SC_RESTORE, SIZE_RESTORED, false, false },
                    Case { SC_MINIMIZE, SIZE_MINIMIZED, true, false }, Case { SC_RESTORE, SIZE_RESTORED, false, false } }) {
        Log().Clear();
        SendMessageW(hwnd, WM_SYSCOMMAND, c.command, 0);
        EXPECT_TRUE(Log().Contains({ { WM_SYSCOMMAND, D::Sent, c.command },
                                     { WM_WINDOWPOSCHANGING },
                                     { WM_WINDOWPOSCHANGED },
                                     { WM_SIZE, D::Sent, c.sizeKind } }))
            << std::hex << c.command;
        EXPECT_EQ(IsIconic(hwnd), c.iconic);
        EXPECT_EQ(IsZoomed(hwnd), c.zoomed);
    }

    // Restored, the window is back where it was.
    RECT rect {};
    // Only left and right are compared against the rectangle taken before the cycle.
    GetWindowRect(hwnd, &rect);
    EXPECT_EQ(rect.left, normal.left);
    EXPECT_EQ(rect.right, normal.right);

    // Maximised, it fills the work area of 1920 x 1040 (the screen less
    // its task bar) below its 23-pixel caption; the frame lies just
    // outside the area.
    ShowWindow(hwnd, SW_MAXIMIZE);
    RECT client {};
    GetClientRect(hwnd, &client);
    EXPECT_EQ(client.right, 1920);
    EXPECT_EQ(client.bottom, 1040 - 23);
}

TEST_F(WindowTest, CloseThroughDefWindowProcDestroys)
{
    HWND hwnd = Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 200);
    Log().Clear();
    // SC_CLOSE reaches WM_CLOSE, whose default handling destroys the window. Being visible and
    // active, it is hidden and deactivated before WM_DESTROY.
    SendMessageW(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_TRUE(Log().Matches({
        { WM_SYSCOMMAND, D::Sent, SC_CLOSE },
        { WM_CLOSE },
        { WM_WINDOWPOSCHANGING },
        { WM_WINDOWPOSCHANGED },
        { WM_NCACTIVATE, D::Sent, FALSE },
        { WM_ACTIVATE, D::Sent, WA_INACTIVE, 0 },
        { WM_ACTIVATEAPP, D::Sent, FALSE },
        { WM_KILLFOCUS, D::Sent, 0 },
        { WM_DESTROY },
        { WM_NCDESTROY },
    }));
    EXPECT_FALSE(IsWindow(hwnd));
}

TEST_F(WindowTest, EnableWindowReportsThePreviousState)
{
    HWND hwnd = Create(WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
    HWND child = Create(WS_CHILD | WS_VISIBLE, 0, 0, 5, 5, hwnd);
    SetFocus(child);
    SetCapture(child);
    // Disabled, a window is told to end its modes first, then loses the
    // focus and the capture held in it.
    Log().Clear();
    // EnableWindow returns whether the window was disabled before: FALSE here, TRUE when it is
    // enabled again, and FALSE for the repeated enable, which sends nothing.
    EXPECT_FALSE(EnableWindow(hwnd, FALSE));
    EXPECT_FALSE(IsWindowEnabled(hwnd));
    // The focus and the capture are held by the child, so the child is the one told it loses them.
    EXPECT_TRUE(Log().Matches({
        { WM_CANCELMODE, D::Sent, 0, 0, hwnd },
        { WM_KILLFOCUS, D::Sent, 0, 0, child },
        { WM_CAPTURECHANGED, D::Sent, 0, 0, child },
        { WM_ENABLE, D::Sent, FALSE, 0, hwnd },
    }));
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_EQ(GetCapture(), nullptr);
    Log().Clear();
    EXPECT_TRUE(EnableWindow(hwnd, TRUE));
    EXPECT_TRUE(IsWindowEnabled(hwnd));
    EXPECT_TRUE(Log().Matches({ { WM_ENABLE, D::Sent, TRUE, 0, hwnd } }));
    EXPECT_FALSE(EnableWindow(hwnd, TRUE));
}

// This is a plain test without the window fixture; it reads only the screen and its metrics.
TEST(WindowMetrics, HeadlessScreenIsOneFullHdMonitorWithAWorkArea)
{
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1920);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 1080);
    EXPECT_EQ(GetSystemMetrics(SM_CMONITORS), 1);
    // The point lies off the screen: MONITOR_DEFAULTTONEAREST still gives the single monitor,
    // while MONITOR_DEFAULTTONULL gives null.
    HMONITOR monitor = MonitorFromPoint(POINT { 5000, 5000 }, MONITOR_DEFAULTTONEAREST);
    ASSERT_NE(monitor, nullptr);
    EXPECT_EQ(MonitorFromPoint(POINT { 5000, 5000 }, MONITOR_DEFAULTTONULL), nullptr);
    MONITORINFO info {};
    info.cbSize = sizeof(info);
    ASSERT_TRUE(GetMonitorInfoW(monitor, &info));
    EXPECT_EQ(info.rcMonitor.right, 1920);
    EXPECT_EQ(info.dwFlags, static_cast<DWORD>(MONITORINFOF_PRIMARY));
    RECT work {};
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
    EXPECT_EQ(work.left, info.rcWork.left);
    EXPECT_EQ(work.bottom, info.rcWork.bottom);
    EXPECT_LT(work.bottom, 1080);

    RECT rect { 0, 0, 100, 100 };
    // A 100 x 100 client grows by the same overlapped frame as in the creation test: 8 on the
    // left, right and bottom, and 31 on top.
    AdjustWindowRectEx(&rect, WS_OVERLAPPEDWINDOW, FALSE, 0);
    EXPECT_EQ(rect.left, -8);
    EXPECT_EQ(rect.top, -31);
    EXPECT_EQ(rect.right, 108);
    EXPECT_EQ(rect.bottom, 108);
}

} // namespace
