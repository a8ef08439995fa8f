// The rich edit as a user meets it in a window: keys while it has the
// focus (Enter, Ctrl+Enter, Tab, system keys), clicks and the hover, the
// wheel with and without Ctrl, its scroll bar, the tip value, the
// notifications, and the caret of a layered window.
#include "RichEditFixture.h"

#include "SkinUI/control/ScrollBarUI.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace kestrova::test;
using namespace SkinUI;

namespace {

// A long text of numbered lines.
std::wstring Lines(int count)
{
    std::wstring text;
    for (int i = 0; i < count; ++i)
        text += L"line " + std::to_wstring(i) + (i + 1 < count ? L"\r" : L"");
    return text;
}

struct EnterCase {
    const wchar_t* attributes;
    bool ctrl;
    const wchar_t* text;
    int returns;
};

TEST_F(RichEditTest, EnterAndCtrlEnterFollowTheWantRules)
{
    const EnterCase cases[] = {
        // Single-line, want return off: "return", nothing inserted.
        {L"multiline=\"false\" wantreturn=\"false\"", false, L"ab", 1},
        {L"wantreturn=\"false\"", false, L"ab", 1},
        {L"", false, L"ab\r", 0},
        {L"", true, L"ab\r", 0},
        // Want ctrl return off: Ctrl+Enter is "return", Enter a new line.
        {L"wantctrlreturn=\"false\"", true, L"ab", 1},
        {L"wantctrlreturn=\"false\"", false, L"ab\r", 0},
        // Read-only takes no line; "readonly" other than "true" is writable.
        {L"readonly=\"true\"", false, L"ab", 0},
        {L"readonly=\"false\"", false, L"ab\r", 0},
        // "multiline" other than "false" stays multi-line.
        {L"multiline=\"true\"", false, L"ab\r", 0},
    };
    for (const EnterCase& c : cases) {
        SCOPED_TRACE(std::wstring(c.attributes) + (c.ctrl ? L" with Ctrl" : L""));
        EditWindow each;
        RecordingEdit* edit = each.Open(L"<RecordingEdit name=\"edit\" text=\"ab\" " + std::wstring(c.attributes) + L" />");
        ASSERT_NE(edit, nullptr);
        ClickInto(edit);
        ASSERT_TRUE(edit->IsFocused());
        Press(VK_END);
        each.notifications.entries.clear();
        if (c.ctrl)
            Hold(VK_CONTROL, true);
        Press(VK_RETURN);
        if (c.ctrl)
            Hold(VK_CONTROL, false);
        EXPECT_EQ(edit->Text(), c.text);
        EXPECT_EQ(static_cast<int>(each.notifications.Of(L"return").size()), c.returns);
    }
}

TEST_F(RichEditTest, TabIsTypedOnlyWhenTheEditWantsIt)
{
    RecordingEdit* edit = Open(L"<RecordingEdit name=\"edit\" height=\"100\" text=\"a\" />"
                               L"<RecordingEdit name=\"next\" wanttab=\"false\" />");
    ASSERT_NE(edit, nullptr);
    auto* next = static_cast<RecordingEdit*>(window.pm.FindControl(L"next"));
    ClickInto(edit);
    Press(VK_END);
    Press(VK_TAB);
    EXPECT_EQ(edit->Text(), L"a\t");
    EXPECT_EQ(window.pm.GetFocus(), edit);

    // An edit that does not want Tab passes the focus on.
    ClickInto(next);
    ASSERT_EQ(window.pm.GetFocus(), next);
    Press(VK_TAB);
    EXPECT_EQ(next->Text(), L"");
    EXPECT_EQ(window.pm.GetFocus(), edit);
}

TEST_F(RichEditTest, KeysAreTakenOnlyWhileFocusedAndSystemKeysGoOnToTheWindow)
{
    RecordingEdit* edit = Open(L"<RecordingEdit name=\"edit\" />");
    ASSERT_NE(edit, nullptr);
    // The first paint gave the edit, the first tab stop, the focus.
    window.pm.SetFocus(nullptr);
    bool handled = false;
    edit->MessageHandler(WM_CHAR, 'x', 0, handled);
    EXPECT_FALSE(handled);
    EXPECT_EQ(edit->Text(), L"");

    ClickInto(edit);
    handled = false;
    edit->MessageHandler(WM_CHAR, 'x', 0, handled);
    EXPECT_TRUE(handled);
    EXPECT_EQ(edit->Text(), L"x");
    // Alt+F4 and Alt+letter are the system's when the text leaves them.
    for (UINT message : {WM_SYSKEYDOWN, WM_SYSCHAR, WM_SYSKEYUP}) {
        handled = false;
        edit->MessageHandler(message, message == WM_SYSCHAR ? 'f' : VK_F4, 1 << 29, handled);
        EXPECT_FALSE(handled) << message;
    }
    // Hidden or disabled, the edit takes nothing.
    edit->SetEnabled(false);
    handled = false;
    edit->MessageHandler(WM_CHAR, 'y', 0, handled);
    EXPECT_FALSE(handled);
    EXPECT_EQ(edit->Text(), L"x");
}

TEST_F(RichEditTest, AClickFocusesADragSelectsAndADoubleClickTakesAWord)
{
    RecordingEdit* edit =
        Open(L"<Control name=\"neighbour\" height=\"40\" /><RecordingEdit name=\"edit\" text=\"alpha beta gamma\" />");
    ASSERT_NE(edit, nullptr);
    const RECT area = edit->TextArea();
    const POINT beta = edit->PosFromChar(8);
    const int y = beta.y + 5;

    win32::InjectClick(beta.x, y);
    PumpPending(SkinDispatch);
    EXPECT_TRUE(edit->IsFocused());
    LONG from = -1, to = -1;
    edit->GetSel(from, to);
    EXPECT_EQ(from, 8);
    EXPECT_EQ(to, 8);

    // A drag from the start of the text to "beta" selects what lies between.
    win32::InjectMouseMove(area.left, y);
    win32::InjectMouseButton(VK_LBUTTON, true);
    win32::InjectMouseMove(beta.x, y);
    win32::InjectMouseButton(VK_LBUTTON, false);
    PumpPending(SkinDispatch);
    EXPECT_EQ(std::wstring(edit->GetSelText()), L"alpha be");
    EXPECT_FALSE(window.pm.IsCaptured());

    // A double click takes the word and the space after it.
    win32::InjectMouseMove(beta.x, y);
    ::SendMessageW(window, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(beta.x, y));
    ::SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(beta.x, y));
    EXPECT_EQ(std::wstring(edit->GetSelText()), L"beta ");
}

TEST_F(RichEditTest, TheMouseOverTheTextMakesTheEditHotAndLeavesItsNeighbour)
{
    RecordingEdit* edit = Open(L"<Logged height=\"40\" /><RecordingEdit name=\"edit\" />");
    ASSERT_NE(edit, nullptr);
    win32::InjectMouseMove(20, 20);
    PumpPending(SkinDispatch);
    EventLog().clear();

    // From the neighbour straight into the edit's text: the manager follows
    // the move, so the neighbour is left and the edit turns hot.
    win32::InjectMouseMove(20, 80);
    PumpPending(SkinDispatch);
    EXPECT_EQ(Without(EventLog(), MouseMove), (std::vector<LoggedEvent>{{L"logged", MouseLeave}}));
    EXPECT_TRUE(edit->IsHot());
    win32::InjectMouseMove(20, 20);
    PumpPending(SkinDispatch);
    EXPECT_FALSE(edit->IsHot());
    EXPECT_FALSE(window.pm.IsCaptured());
}

TEST_F(RichEditTest, TheWheelReachesTheTextOnlyWithCtrl)
{
    RecordingEdit* edit = Open(L"<RecordingEdit name=\"edit\" vscrollbar=\"true\" />", 300, 200);
    ASSERT_NE(edit, nullptr);
    edit->SetText(Lines(100).c_str());
    // The new text left the caret, and the view, at its end.
    edit->HomeUp();
    ::UpdateWindow(window);
    CScrollBarUI* bar = edit->GetVerticalScrollBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->IsVisible());
    ASSERT_EQ(bar->GetScrollPos(), 0);

    // Without Ctrl the framework bar scrolls the text; the zoom stays off.
    win32::InjectMouseMove(100, 100);
    win32::InjectMouseWheel(-WHEEL_DELTA);
    PumpPending(SkinDispatch);
    const int scrolled = bar->GetScrollPos();
    EXPECT_GT(scrolled, 0);
    POINT pos = {0, 0};
    edit->Ask(EM_GETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&pos));
    EXPECT_EQ(pos.y, scrolled);
    int num = -1, den = -1;
    edit->GetZoom(num, den);
    EXPECT_EQ(num, 0);
    EXPECT_EQ(den, 0);

    // With Ctrl the text services zoom, and nothing scrolls.
    Hold(VK_CONTROL, true);
    win32::InjectMouseWheel(WHEEL_DELTA);
    PumpPending(SkinDispatch);
    Hold(VK_CONTROL, false);
    edit->GetZoom(num, den);
    EXPECT_GT(num, 0);
    EXPECT_GT(num * 100, den * 100 - 1);
    EXPECT_EQ(bar->GetScrollPos(), scrolled);
}

TEST_F(RichEditTest, TheVerticalRangeIsWhatLiesBeyondAClientOf200Pixels)
{
    RecordingEdit* edit = Open(L"<RecordingEdit name=\"edit\" vscrollbar=\"true\" />", 300, 200);
    ASSERT_NE(edit, nullptr);
    CScrollBarUI* bar = edit->GetVerticalScrollBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->IsVisible());

    edit->SetText(Lines(60).c_str());
    ::UpdateWindow(window);
    ASSERT_TRUE(bar->IsVisible());
    const RECT area = edit->TextArea();
    EXPECT_EQ(area.bottom - area.top, 200);
    EXPECT_EQ(area.right, 300 - bar->GetFixedWidth());
    EXPECT_EQ(bar->GetPos(), (RECT{area.right, 0, 300, 200}));
    LONG lMin = 0, lMax = 0, lPos = 0, lPage = 0;
    BOOL enabled = FALSE;
    edit->Services()->TxGetVScroll(&lMin, &lMax, &lPos, &lPage, &enabled);
    EXPECT_EQ(lPage, 200);
    EXPECT_EQ(bar->GetScrollRange(), lMax - lMin - 200);

    // The bar moves the text, and the text the bar.
    edit->EndDown();
    EXPECT_EQ(bar->GetScrollPos(), bar->GetScrollRange());
    edit->SetScrollPos(SIZE{0, 50});
    POINT pos = {0, 0};
    edit->Ask(EM_GETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&pos));
    EXPECT_EQ(pos.y, 50);
    EXPECT_EQ(bar->GetScrollPos(), 50);

    // A short text needs no bar; the text area takes its room back.
    edit->SetText(L"short");
    ::UpdateWindow(window);
    EXPECT_FALSE(bar->IsVisible());
    EXPECT_EQ(edit->TextArea().right, 300);
}

TEST_F(RichEditTest, PositionsBeyondTheThumbWordScrollTheTextToo)
{
    RecordingEdit* edit = Open(L"<RecordingEdit name=\"edit\" vscrollbar=\"true\" maxchar=\"100000\" />", 300, 200);
    ASSERT_NE(edit, nullptr);
    edit->SetText(Lines(4000).c_str());
    ::UpdateWindow(window);
    CScrollBarUI* bar = edit->GetVerticalScrollBar();
    ASSERT_TRUE(bar && bar->IsVisible());
    ASSERT_GT(bar->GetScrollRange(), 50000);
    edit->SetScrollPos(SIZE{0, 45000});
    POINT pos = {0, 0};
    edit->Ask(EM_GETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&pos));
    EXPECT_EQ(pos.y, 45000);
    EXPECT_EQ(bar->GetScrollPos(), 45000);
}

TEST_F(RichEditTest, TheTipShowsWhileTheTextIsEmptyAndGoesWithTheFirstCharacter)
{
    RecordingEdit* edit = Open(L"<RecordingEdit name=\"edit\" tipvalue=\"Type here\" tipvaluecolor=\"#FFFF0000\" />");
    ASSERT_NE(edit, nullptr);
    // Only what the edit invalidates is painted again.
    auto redPixels = [&] {
        ::UpdateWindow(window);
        int width = 0;
        const std::vector<uint32_t> pixels = window.Pixels(&width);
        return std::count_if(pixels.begin(), pixels.end(), [](uint32_t p) {
            const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            return r > 200 && g < 120 && b < 120;
        });
    };
    EXPECT_GT(redPixels(), 20);
    ClickInto(edit);
    Type(L"x");
    EXPECT_EQ(edit->Text(), L"x");
    EXPECT_EQ(redPixels(), 0);
    Press(VK_BACK);
    EXPECT_GT(redPixels(), 20);
}

TEST_F(RichEditTest, ChangesAreNotifiedAndTheOtherNoticesReachTheWindow)
{
    RecordingEdit* edit = Open(L"<RecordingEdit name=\"edit\" />");
    ASSERT_NE(edit, nullptr);
    std::vector<UINT> codes;
    HWND from = nullptr;
    window.hook = [&](UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        if (message == WM_NOTIFY) {
            const auto* header = reinterpret_cast<const NMHDR*>(lParam);
            codes.push_back(header->code);
            from = header->hwndFrom;
        }
        return std::nullopt;
    };
    ClickInto(edit);
    Type(L"a");
    EXPECT_TRUE(notifications.Of(L"textchanged").empty());
    EXPECT_TRUE(codes.empty());

    edit->SetEventMask(ENM_CHANGE | ENM_SELCHANGE);
    Type(L"b");
    EXPECT_EQ(notifications.Of(L"textchanged").size(), 1u);
    EXPECT_EQ(codes, (std::vector<UINT>{EN_SELCHANGE}));
    EXPECT_EQ(from, window.GetHWND());
}

struct CaretCase {
    const char* how;
    bool delayed;
};

TEST_F(RichEditTest, ADestroyedEditIsNoLongerTheCaretOwnerOfALayeredWindow)
{
    // The caret stays shown while the case looks at it.
    const UINT blink = ::GetCaretBlinkTime();
    ::SetCaretBlinkTime(60000);
    for (const CaretCase& c : {CaretCase{"removed at once", false}, CaretCase{"removed after the message", true}}) {
        SCOPED_TRACE(c.how);
        EditWindow each;
        RecordingEdit* edit = each.Open(L"<RecordingEdit name=\"edit\" />", 200, 100, true);
        ASSERT_NE(edit, nullptr);
        ClickInto(edit);
        Type(L"a  ");
        ASSERT_EQ(each.window.pm.GetCurrentCaretRichEdit(), edit);

        // The caret shows after the spaces, in the text colour, opaque.
        const RECT area = edit->TextArea();
        const POINT caret = edit->PosFromChar(3);
        each.window.Repaint();
        int width = 0;
        std::vector<uint32_t> pixels;
        win32::ComposeWindowSurface(each.window, pixels, &width, nullptr);
        bool dark = false;
        for (int y = caret.y; y < caret.y + 10 && y < area.bottom; ++y) {
            const uint32_t pixel = pixels.at(static_cast<size_t>(y) * width + caret.x);
            dark = dark || (pixel >= 0xFF000000 && (pixel & 0x00FFFFFF) < 0x202020);
        }
        EXPECT_TRUE(dark);

        each.root->SetDelayedDestroy(c.delayed);
        each.root->Remove(edit);
        EXPECT_EQ(each.window.pm.GetCurrentCaretRichEdit(), nullptr);
        PumpPending(SkinDispatch);
        each.window.Repaint();
        // The window's messages no longer reach the edit.
        ::SendMessageW(each.window, WM_CHAR, 'c', 0);
        ::SendMessageW(each.window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
        ::SendMessageW(each.window, WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
    }
    ::SetCaretBlinkTime(blink);
}

} // namespace
