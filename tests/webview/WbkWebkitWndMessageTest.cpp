// The web view window's message table: which view call each message makes,
// with which coordinates and flags; focus and capture round the buttons;
// the input method's forms; what the view leaves unhandled going on to the
// default procedure; and the paint copying exactly the invalid rectangle.
#include "WebkitHost.h"

#include <imm.h>
#include <layer/InputInjection.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace kestrova::test {
namespace {

using Calls = std::vector<std::string>;

// A point on the screen, packed as a message's LPARAM.
LPARAM ScreenPoint(int x, int y)
{
    return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
}

// The control's child window starts at the parent's client origin plus
// the control's rectangle: screen (150, 100) is client (30, 20) of the
// child.
constexpr int kScreenX = 150;
constexpr int kScreenY = 100;

struct MessageRow {
    const char* what;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    Calls expected;
};

// Every row starts with the focus on the parent and no capture. A button
// press takes the focus first, so its view hears Focus() before the press.
const MessageRow kMessageTable[] = {
    {"move with shift and left button", WM_MOUSEMOVE, MK_SHIFT | MK_LBUTTON, MAKELPARAM(5, 7),
     {"MouseEvent(0x0200,5,7,0x05)"}},
    {"a move outside the window while captured", WM_MOUSEMOVE, 0, MAKELPARAM(-3, -4),
     {"MouseEvent(0x0200,-3,-4,0x00)"}},
    {"left press with control", WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, MAKELPARAM(5, 7),
     {"Focus()", "MouseEvent(0x0201,5,7,0x09)"}},
    {"left release", WM_LBUTTONUP, 0, MAKELPARAM(5, 7), {"MouseEvent(0x0202,5,7,0x00)"}},
    {"left double click", WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(1, 2), {"MouseEvent(0x0203,1,2,0x01)"}},
    {"right press", WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(8, 9), {"Focus()", "MouseEvent(0x0204,8,9,0x02)"}},
    // The default procedure turns a right release the view ignores into a
    // context menu, which comes back to the window at the same point.
    {"right release", WM_RBUTTONUP, 0, MAKELPARAM(8, 9),
     {"MouseEvent(0x0205,8,9,0x00)", "ContextMenuEvent(8,9,0x00)"}},
    {"right double click", WM_RBUTTONDBLCLK, MK_RBUTTON, MAKELPARAM(8, 9), {"MouseEvent(0x0206,8,9,0x02)"}},
    {"middle press drops the X buttons", WM_MBUTTONDOWN, MK_MBUTTON | MK_XBUTTON1 | MK_XBUTTON2,
     MAKELPARAM(3, 4), {"Focus()", "MouseEvent(0x0207,3,4,0x10)"}},
    {"middle release", WM_MBUTTONUP, MK_XBUTTON1, MAKELPARAM(3, 4), {"MouseEvent(0x0208,3,4,0x00)"}},
    {"middle double click", WM_MBUTTONDBLCLK, MK_MBUTTON, MAKELPARAM(3, 4), {"MouseEvent(0x0209,3,4,0x10)"}},
    {"mouse leave", WM_MOUSELEAVE, 0, 0, {"MouseEvent(0x02A3,0,0,0x00)"}},
    {"wheel: screen point, signed delta, key flags", WM_MOUSEWHEEL,
     MAKEWPARAM(MK_SHIFT | MK_XBUTTON1, static_cast<WORD>(-WHEEL_DELTA)), ScreenPoint(kScreenX, kScreenY),
     {"MouseWheel(30,20,-120,0x04)"}},
    {"key down", WM_KEYDOWN, 'A', 0x001E0001, {"KeyDown(0x41,0x0000,0)"}},
    {"a held key's repeat", WM_KEYDOWN, 'A', 0x401E0001, {"KeyDown(0x41,0x4000,0)"}},
    {"extended key down", WM_KEYDOWN, VK_RIGHT, 0x014D0001, {"KeyDown(0x27,0x0100,0)"}},
    {"extended key up (was down)", WM_KEYUP, VK_RIGHT, static_cast<LPARAM>(0xC14D0001),
     {"KeyUp(0x27,0x4100,0)"}},
    {"character", WM_CHAR, 'x', 0x002D0001, {"KeyPress(0x78,0x0000,0)"}},
    {"context menu from the keyboard stays (-1, -1)", WM_CONTEXTMENU, 0, static_cast<LPARAM>(0xFFFFFFFF),
     {"ContextMenuEvent(-1,-1,0x00)"}},
    {"context menu from the mouse is converted", WM_CONTEXTMENU, 0, ScreenPoint(kScreenX, kScreenY),
     {"ContextMenuEvent(30,20,0x00)"}},
    {"the update timer", WM_TIMER, 1, 0, {"Update()"}},
    {"another timer is swallowed", WM_TIMER, 2, 0, {}},
    {"focus", WM_SETFOCUS, 0, 0, {"Focus()"}},
    {"focus lost", WM_KILLFOCUS, 0, 0, {"Unfocus()"}},
    {"size comes from the window rectangle, not the message", WM_SIZE, SIZE_RESTORED, MAKELPARAM(1, 1),
     {"Resize(200,150)", "Update()"}},
    {"input method", WM_IME_STARTCOMPOSITION, 0, 0, {"GetCaret()"}},
    {"X button is not the view's", WM_XBUTTONDOWN, MK_XBUTTON1, MAKELPARAM(3, 4), {}},
    {"horizontal wheel is not the view's", WM_MOUSEHWHEEL, 0, ScreenPoint(kScreenX, kScreenY), {}},
};

class WbkWebkitWndTest : public WebkitHostTest {
protected:
    void SetUp() override
    {
        WebkitHostTest::SetUp();
        MakeHost();
        ASSERT_NE(Child(), nullptr);
    }

    // Focus on the parent, no capture, an empty log.
    void StartRow()
    {
        ::SetFocus(m_window);
        ::ReleaseCapture();
        ViewCalls().clear();
    }
};

TEST_F(WbkWebkitWndTest, EachMessageMakesItsViewCall)
{
    for (const MessageRow& row : kMessageTable) {
        SCOPED_TRACE(row.what);
        StartRow();
        EXPECT_EQ(::SendMessageW(Child(), row.message, row.wParam, row.lParam), 0);
        EXPECT_EQ(ViewCalls(), row.expected);
    }
}

TEST_F(WbkWebkitWndTest, AButtonPressTakesFocusAndCaptureAndAnIgnoredReleaseStillEndsTheCapture)
{
    const struct {
        UINT down, up;
    } buttons[] = {{WM_LBUTTONDOWN, WM_LBUTTONUP}, {WM_RBUTTONDOWN, WM_RBUTTONUP}, {WM_MBUTTONDOWN, WM_MBUTTONUP}};
    for (const auto& button : buttons) {
        SCOPED_TRACE(button.down);
        StartRow();
        ::SendMessageW(Child(), button.down, 0, MAKELPARAM(5, 5));
        EXPECT_EQ(::GetFocus(), Child());
        EXPECT_EQ(::GetCapture(), Child());
        // No page is loaded, so the view handles nothing.
        ::SendMessageW(Child(), button.up, 0, MAKELPARAM(5, 5));
        EXPECT_FALSE(LastViewAnswer());
        EXPECT_EQ(::GetCapture(), nullptr);
        EXPECT_EQ(::GetFocus(), Child());
    }
}

TEST_F(WbkWebkitWndTest, ThePointerLeavingTheWindowReachesTheViewAsMouseLeave)
{
    auto heard = [](const std::string& call) {
        return std::find(ViewCalls().begin(), ViewCalls().end(), call) != ViewCalls().end();
    };
    win32::InjectMouseMove(kScreenX, kScreenY);
    EXPECT_TRUE(PumpUntil([&] { return heard("MouseEvent(0x0200,30,20,0x00)"); }, kWaitLimit, SkinDispatch));
    // Out of the view, onto the parent's own area.
    win32::InjectMouseMove(kParentOnScreen.left + 5, kParentOnScreen.top + 5);
    EXPECT_TRUE(PumpUntil([&] { return heard("MouseEvent(0x02A3,0,0,0x00)"); }, kWaitLimit, SkinDispatch));
}

TEST_F(WbkWebkitWndTest, WhatTheViewLeavesUnhandledGoesToTheDefaultProcedure)
{
    // The default procedure hands a context menu on to the parent.
    auto parentHeardContextMenu = [this] {
        return std::find(m_window.messages.begin(), m_window.messages.end(), static_cast<UINT>(WM_CONTEXTMENU)) !=
               m_window.messages.end();
    };
    m_window.messages.clear();
    ::SendMessageW(Child(), WM_CONTEXTMENU, 0, ScreenPoint(kScreenX, kScreenY));
    EXPECT_FALSE(LastViewAnswer());
    EXPECT_TRUE(parentHeardContextMenu());

    m_control->OpenDocument(WritePage("menu.html", "<html><body style='margin:0'>"
                                                   "<div style='height:150px' oncontextmenu='return false'>"
                                                   "</div></body></html>")
                                .c_str());
    ::SendMessageW(Child(), WM_TIMER, 1, 0);
    m_window.messages.clear();
    ::SendMessageW(Child(), WM_CONTEXTMENU, 0, ScreenPoint(kScreenX, kScreenY));
    EXPECT_TRUE(LastViewAnswer());
    EXPECT_FALSE(parentHeardContextMenu());
}

TEST_F(WbkWebkitWndTest, TheInputMethodFormsFollowTheCaret)
{
    m_control->OpenDocument(
        WritePage("caret.html", "<html><body style='margin:0'>"
                                "<div id='field' style='position:absolute;left:40px;top:25px;width:50px;"
                                "height:20px;font-size:16px'>type here</div></body></html>")
            .c_str());
    ::SendMessageW(Child(), WM_TIMER, 1, 0);
    // A press on the element gives it the page's focus, where the caret goes.
    ::SendMessageW(Child(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(45, 30));
    ::SendMessageW(Child(), WM_LBUTTONUP, 0, MAKELPARAM(45, 30));
    const wbkRect caret = LastRealView()->GetCaret();
    ASSERT_EQ(caret.x, 40);
    ASSERT_EQ(caret.y, 25);
    ASSERT_GT(caret.h, 0);

    EXPECT_EQ(::SendMessageW(Child(), WM_IME_STARTCOMPOSITION, 0, 0), 0);

    HIMC context = ::ImmGetContext(m_window);
    ASSERT_NE(context, nullptr);
    CANDIDATEFORM candidate = {};
    ASSERT_TRUE(::ImmGetCandidateWindow(context, 0, &candidate));
    COMPOSITIONFORM composition = {};
    ASSERT_TRUE(::ImmGetCompositionWindow(context, &composition));
    ::ImmReleaseContext(m_window, context);

    const POINT below = {caret.x, caret.y + caret.h};
    const RECT area = {caret.x, caret.y, caret.x + caret.w, caret.y + caret.h};
    EXPECT_EQ(candidate.dwIndex, 0u);
    EXPECT_EQ(candidate.dwStyle, static_cast<DWORD>(CFS_EXCLUDE));
    EXPECT_EQ(candidate.ptCurrentPos.x, below.x);
    EXPECT_EQ(candidate.ptCurrentPos.y, below.y);
    EXPECT_TRUE(::EqualRect(&candidate.rcArea, &area));
    EXPECT_EQ(composition.dwStyle, static_cast<DWORD>(CFS_POINT));
    EXPECT_EQ(composition.ptCurrentPos.x, below.x);
    EXPECT_EQ(composition.ptCurrentPos.y, below.y);
    EXPECT_TRUE(::EqualRect(&composition.rcArea, &area));
}

TEST_F(WbkWebkitWndTest, APaintCopiesExactlyTheInvalidRectangleFromTheViewsPicture)
{
    // What the view's bitmap holds is drawn straight into it here, so only
    // the copy decides what the parent shows.
    HDC viewDc = LastRealView()->GetViewDC();
    const RECT whole = {0, 0, 200, 150};
    auto fillView = [&](COLORREF colour) {
        HBRUSH brush = ::CreateSolidBrush(colour);
        ::FillRect(viewDc, &whole, brush);
        ::DeleteObject(brush);
    };
    fillView(RGB(255, 0, 0));
    ::InvalidateRect(Child(), nullptr, FALSE);
    ::UpdateWindow(Child());

    fillView(RGB(0, 0, 255));
    const RECT invalid = {10, 20, 60, 50};
    ::InvalidateRect(Child(), &invalid, FALSE);
    ::UpdateWindow(Child());

    int width = 0;
    const std::vector<uint32_t> shown = m_window.Pixels(&width);
    int wrong = 0;
    for (int y = 0; y < 150; ++y) {
        for (int x = 0; x < 200; ++x) {
            const POINT pt = {x, y};
            const uint32_t expected = ::PtInRect(&invalid, pt) ? 0x0000FF : 0xFF0000;
            const size_t at = static_cast<size_t>(kControlRect.top + y) * width + kControlRect.left + x;
            wrong += (shown.at(at) & 0xFFFFFF) != expected;
        }
    }
    EXPECT_EQ(wrong, 0);
    // The parent's own area around the child is the parent's.
    EXPECT_EQ(ShownAt(kControlRect.left - 1, kControlRect.top), 0x808080u);
}

} // namespace
} // namespace kestrova::test
