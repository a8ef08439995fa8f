// The edit box in a real window: its tip and password text as painted,
// its attributes, and the native box it edits in (made on focus, following
// moves, telling "textchanged" and "return", closed on focus loss).
#include "SkinUI/control/EditUI.h"
#include "support/SkinWindow.h"

#include <gtest/gtest.h>

#include <string>

using namespace kestrova::test;
using namespace SkinUI;

namespace {

// A vertical layout of the markup after a button. The window gives its
// first tab stop the focus when it first paints: the button takes it, so
// that the edit boxes after it are shown unfocused, without their native box
// over them.
std::wstring AfterAFocusedButton(const std::wstring& markup)
{
    return L"<VerticalLayout><Button height=\"4\"/>" + markup;
}

class EditTest : public SkinMarkupTest {
protected:
    CEditUI* Edit(LPCWSTR name) { return Find<CEditUI>(name); }
    // How many pixels of a control's area are of the tip's green, or dark
    // as text is (anti-aliased glyphs have few pixels of the exact colour).
    static bool Greenish(uint32_t c)
    {
        const int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
        return g > r + 40 && g > b + 40;
    }
    static bool Dark(uint32_t c) { return ((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF) < 300; }
    template <class Test>
    int CountIn(CControlUI* control, Test test)
    {
        int width = 0;
        const std::vector<uint32_t> pixels = window.Pixels(&width);
        const RECT rc = control->GetPos();
        int count = 0;
        for (int y = rc.top; y < rc.bottom; ++y)
            for (int x = rc.left; x < rc.right; ++x)
                count += test(pixels.at(static_cast<size_t>(y) * width + x) & 0x00FFFFFF);
        return count;
    }
    // Whether the layer has the system "Edit" class the native box
    // superclasses.
    static bool HasEditClass()
    {
        WNDCLASSEXW wc = {};
        wc.cbSize = sizeof(wc);
        return ::GetClassInfoExW(nullptr, L"Edit", &wc) != FALSE;
    }
};

TEST_F(EditTest, TheTipShowsInItsColourWhileTheTextIsEmpty)
{
    Build(AfterAFocusedButton(L"<Edit name=\"e\" height=\"24\" tipvalue=\"Type here\" tipvaluecolor=\"#FF10C010\"/>"
          L"<Control/></VerticalLayout>"));
    CEditUI* edit = Edit(L"e");
    ASSERT_NE(edit, nullptr);
    EXPECT_STREQ(edit->GetClass(), L"EditUI");
    EXPECT_EQ(edit->GetInterface(L"Edit"), edit);
    EXPECT_GT(CountIn(edit, Greenish), 10);
    edit->SetText(L"typed");
    window.Repaint();
    EXPECT_EQ(CountIn(edit, Greenish), 0);
    EXPECT_GT(CountIn(edit, Dark), 10) << "the text in the text colour";
    // A text equal to the tip is shown as the tip.
    edit->SetText(L"Type here");
    window.Repaint();
    EXPECT_GT(CountIn(edit, Greenish), 10);
}

TEST_F(EditTest, APasswordShowsOneCharacterPerCharacter)
{
    Build(AfterAFocusedButton(L"<Edit name=\"secret\" height=\"24\" password=\"true\" passwordchar=\"#\" text=\"abcd\"/>"
          L"<Edit name=\"shown\" height=\"24\" text=\"####\"/><Control/></VerticalLayout>"));
    CEditUI* secret = Edit(L"secret");
    CEditUI* shown = Edit(L"shown");
    ASSERT_TRUE(secret && shown);
    EXPECT_EQ(secret->GetPasswordChar(), L'#');
    // Row for row, the password looks like four of its character.
    int width = 0;
    const std::vector<uint32_t> pixels = window.Pixels(&width);
    const RECT a = secret->GetPos();
    const RECT b = shown->GetPos();
    int differing = 0;
    for (int y = 0; y < a.bottom - a.top; ++y)
        for (int x = a.left; x < a.right; ++x)
            differing += pixels.at(static_cast<size_t>(a.top + y) * width + x) !=
                         pixels.at(static_cast<size_t>(b.top + y) * width + x);
    EXPECT_EQ(differing, 0);
    EXPECT_GT(CountIn(secret, Dark), 10);
}

TEST_F(EditTest, AttributesReachTheControl)
{
    Build(AfterAFocusedButton(L"<Edit name=\"e\" maxchar=\"12\" numberonly=\"true\" readonly=\"true\" "
          L"nativebkcolor=\"#FF202020\" nativetextcolor=\"FFE0E0E0\"/><Control/></VerticalLayout>"));
    CEditUI* edit = Edit(L"e");
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->GetMaxChar(), 12u);
    EXPECT_TRUE(edit->IsNumberOnly());
    EXPECT_EQ(edit->GetWindowStyls() & ES_NUMBER, ES_NUMBER);
    EXPECT_TRUE(edit->IsReadOnly());
    EXPECT_EQ(edit->GetNativeEditBkColor(), 0xFF202020u);
    EXPECT_EQ(edit->GetNativeEditTextColor(), 0xFFE0E0E0u);
    EXPECT_EQ(edit->GetTextPadding(), (RECT{4, 3, 4, 3}));
    EXPECT_EQ(edit->GetBkColor(), 0xFFFFFFFFu);
    // The font's height and 6.
    EXPECT_EQ(edit->GetHeight(), window.pm.GetFontInfo(-1)->tm.tmHeight + 6);
    // Without a native box the selection calls do nothing.
    edit->SetSel(0, 2);
    edit->SetReplaceSel(L"x");
    EXPECT_EQ(edit->GetNativeWindow(), nullptr);
}

TEST_F(EditTest, TheNativeBoxLivesWhileTheEditHasTheFocus)
{
    if (!HasEditClass())
        GTEST_SKIP() << "the layer has no \"Edit\" window class yet";
    Build(L"<VerticalLayout><Edit name=\"e\" height=\"30\" text=\"ab\"/><Edit name=\"other\" height=\"30\"/>"
          L"<Control/></VerticalLayout>");
    CEditUI* edit = Edit(L"e");
    ASSERT_NE(edit, nullptr);
    edit->SetFocus();
    HWND box = edit->GetNativeWindow();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(::GetFocus(), box);
    // The text area, centred on the font's height.
    RECT rc = {};
    ::GetWindowRect(box, &rc);
    POINT topLeft = {rc.left, rc.top};
    ::ScreenToClient(window.GetHWND(), &topLeft);
    EXPECT_EQ(topLeft.x, 4);

    // Typing at the end tells the window and reaches the control.
    edit->SetSel(2, 2);
    ::SendMessageW(box, WM_CHAR, L'c', 0);
    EXPECT_EQ(edit->GetText(), L"abc");
    EXPECT_FALSE(notifications.Of(L"textchanged").empty());
    ::SendMessageW(box, WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(notifications.Of(L"return").size(), 1u);

    // Moving the control moves the box.
    edit->SetPos(RECT{10, 50, 200, 80});
    ::GetWindowRect(box, &rc);
    topLeft = {rc.left, rc.top};
    ::ScreenToClient(window.GetHWND(), &topLeft);
    EXPECT_EQ(topLeft.x, 14);

    // The focus moves on: the box closes.
    Edit(L"other")->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return edit->GetNativeWindow() == nullptr; }, kWaitLimit, SkinDispatch));
    EXPECT_FALSE(::IsWindow(box));
}

} // namespace
