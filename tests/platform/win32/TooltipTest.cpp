// The tooltip control as the paint manager drives it: add a tool, set the
// maximum width, update the tool and track it on and off.
#include "MessageLog.h"

#include <layer/WindowSurface.h>

#include <commctrl.h>

#include <gtest/gtest.h>

using namespace kestrova::test;

namespace {

class TooltipTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // The tooltip class comes with the common controls, as comctl32's does.
        InitCommonControls();
        owner = Create(WS_POPUP | WS_VISIBLE, 100, 100, 400, 300);
        tip = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT,
                              CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr, nullptr, nullptr);
        tool.cbSize = sizeof(tool);
        tool.uFlags = TTF_IDISHWND;
        tool.hwnd = owner;
        tool.uId = reinterpret_cast<UINT_PTR>(owner);
        tool.rect = { 10, 10, 60, 30 };
    }
    void TearDown() override
    {
        if (IsWindow(tip))
            DestroyWindow(tip);
        WindowTest::TearDown();
    }

    RECT TipRect()
    {
        RECT rect {};
        GetWindowRect(tip, &rect);
        return rect;
    }

    HWND owner = nullptr;
    HWND tip = nullptr;
    TTTOOLINFOW tool {};
};

TEST_F(TooltipTest, TrackingShowsTheToolTextInATopLevelPopUp)
{
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(GetWindow(tip, GW_OWNER), owner);
    EXPECT_FALSE(IsWindowVisible(tip));
    wchar_t text[] = L"Install";
    tool.lpszText = text;
    ASSERT_TRUE(SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool)));
    EXPECT_EQ(SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0), 1);
    EXPECT_EQ(SendMessageW(tip, TTM_SETMAXTIPWIDTH, 0, 300), -1);
    SendMessageW(tip, TTM_SETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&tool));

    SetActiveWindow(owner);
    SetCursorPos(150, 120);
    SendMessageW(tip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&tool));
    EXPECT_TRUE(IsWindowVisible(tip));
    EXPECT_EQ(GetActiveWindow(), owner); // showing a tip never activates it
    EXPECT_TRUE(GetWindowLongW(tip, GWL_EXSTYLE) & WS_EX_TOPMOST);
    RECT oneLine = TipRect();
    EXPECT_GT(oneLine.top, 120); // below the pointer
    EXPECT_GT(oneLine.right - oneLine.left, 20);
    EXPECT_LE(oneLine.right - oneLine.left, 300 + 10);

    // The painted tip: a frame in the text colour round the info background,
    // with dark text pixels inside.
    PumpMessages();
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
    ASSERT_TRUE(win32::ComposeWindowSurface(tip, pixels, &width, &height));
    EXPECT_EQ(pixels[0], 0xFF000000u);
    EXPECT_EQ(pixels[static_cast<size_t>(width) + 1], 0xFFFFFFE1u); // the info colour, RGB(255, 255, 225)
    size_t dark = 0;
    for (uint32_t pixel : pixels)
        dark += (pixel & 0xFF) < 0x80;
    EXPECT_GT(dark, static_cast<size_t>(2 * width + 2 * height));

    // A CR LF breaks the line once a maximum width is set.
    wchar_t twoLines[] = L"Install\r\nnow";
    tool.lpszText = twoLines;
    SendMessageW(tip, TTM_SETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&tool));
    RECT taller = TipRect();
    EXPECT_GT(taller.bottom - taller.top, oneLine.bottom - oneLine.top + 8);

    SendMessageW(tip, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&tool));
    EXPECT_FALSE(IsWindowVisible(tip));

    // An empty text shows nothing.
    wchar_t empty[] = L"";
    tool.lpszText = empty;
    SendMessageW(tip, TTM_SETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&tool));
    SendMessageW(tip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&tool));
    EXPECT_FALSE(IsWindowVisible(tip));
}

TEST_F(TooltipTest, ShownTipStaysAboveWindowsActivatedLater)
{
    wchar_t text[] = L"Tip";
    tool.lpszText = text;
    SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    SendMessageW(tip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&tool));
    HWND later = Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 200);
    SetForegroundWindow(later);
    EXPECT_EQ(GetWindow(later, GW_HWNDFIRST), tip);
    EXPECT_EQ(GetWindow(tip, GW_HWNDNEXT), later);
    // Leaving the topmost band puts it at the top of the others.
    SetWindowPos(tip, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(GetWindow(later, GW_HWNDFIRST), tip);
    SetWindowPos(later, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(GetWindow(tip, GW_HWNDFIRST), later);
}

TEST_F(TooltipTest, DelayTimesFollowTheDoubleClickTimeUntilSet)
{
    // The double-click time is 500 ms: the tip shows after it, stays ten
    // times as long and shows again after a fifth of it.
    ASSERT_EQ(GetDoubleClickTime(), 500u);
    EXPECT_EQ(SendMessageW(tip, TTM_GETDELAYTIME, TTDT_INITIAL, 0), 500);
    EXPECT_EQ(SendMessageW(tip, TTM_GETDELAYTIME, TTDT_AUTOPOP, 0), 5000);
    EXPECT_EQ(SendMessageW(tip, TTM_GETDELAYTIME, TTDT_RESHOW, 0), 100);
    SendMessageW(tip, TTM_SETDELAYTIME, TTDT_INITIAL, MAKELPARAM(250, 0));
    EXPECT_EQ(SendMessageW(tip, TTM_GETDELAYTIME, TTDT_INITIAL, 0), 250);
    SendMessageW(tip, TTM_SETDELAYTIME, TTDT_AUTOMATIC, MAKELPARAM(100, 0));
    EXPECT_EQ(SendMessageW(tip, TTM_GETDELAYTIME, TTDT_AUTOPOP, 0), 1000);
    SendMessageW(tip, TTM_SETDELAYTIME, TTDT_AUTOMATIC, -1);
    EXPECT_EQ(SendMessageW(tip, TTM_GETDELAYTIME, TTDT_INITIAL, 0), 500);
}

TEST_F(TooltipTest, TrackedToolsGoWhereTheTrackPositionSays)
{
    wchar_t text[] = L"Tip";
    tool.uFlags = TTF_IDISHWND | TTF_TRACK | TTF_ABSOLUTE;
    tool.lpszText = text;
    SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    SendMessageW(tip, TTM_TRACKPOSITION, 0, MAKELPARAM(200, 210));
    SendMessageW(tip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&tool));
    RECT rect = TipRect();
    EXPECT_EQ(rect.left, 200);
    EXPECT_EQ(rect.top, 210);
    SendMessageW(tip, TTM_TRACKPOSITION, 0, MAKELPARAM(220, 230));
    rect = TipRect();
    EXPECT_EQ(rect.left, 220);
    EXPECT_EQ(rect.top, 230);
    // Deleting the tracked tool hides the tip.
    SendMessageW(tip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    EXPECT_EQ(SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0), 0);
    EXPECT_FALSE(IsWindowVisible(tip));
}

} // namespace
