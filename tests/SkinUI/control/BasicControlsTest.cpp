// The basic controls in a real window, built from skin markup and driven
// by the window's mouse and keyboard messages: buttons and their clicks,
// options in groups and check boxes, the progress bar's fore part, the
// slider's drag, text links, label colours and the GIF's frames.
#include "SkinUI/control/ButtonUI.h"
#include "SkinUI/control/CheckBoxUI.h"
#include "SkinUI/control/GifAnimUI.h"
#include "SkinUI/control/LabelUI.h"
#include "SkinUI/control/OptionUI.h"
#include "SkinUI/control/ProgressUI.h"
#include "SkinUI/control/SliderUI.h"
#include "SkinUI/control/TabLayoutUI.h"
#include "SkinUI/control/TextUI.h"
#include "SkinUI/render/RenderEngine.h"
#include "support/ImageSamples.h"
#include "support/SkinWindow.h"
#include "support/TempDir.h"

#include <layer/PathMapping.h>

#include <gtest/gtest.h>

#include <string>

using namespace kestrova::test;
using namespace SkinUI;

namespace {

using BasicControlsTest = SkinMarkupTest;

// A click counts only when press and release both land on the button. A press dragged off drops
// the pushed bit at once, and its release outside sends no "click".
TEST_F(BasicControlsTest, AButtonClicksOnlyWhenReleasedOverItself)
{
    // The empty Control after the button takes the rest of the row, so points such as (200,100)
    // and (250,100) fall outside the 100 by 30 button at the window's top left.
    Build(L"<HorizontalLayout><Button name=\"ok\" width=\"100\" height=\"30\" bkcolor=\"#FF101010\" "
          L"hotbkcolor=\"#FF20A020\"/><Control/></HorizontalLayout>");
    auto* button = Find<CButtonUI>(L"ok");
    ASSERT_NE(button, nullptr);
    EXPECT_STREQ(button->GetClass(), L"ButtonUI");
    EXPECT_EQ(button->GetInterface(L"Button"), button);

    Click(50, 15);
    EXPECT_EQ(Count(L"click"), 1u);
    // Pressed inside, released outside.
    Mouse(WM_LBUTTONDOWN, 50, 15);
    Mouse(WM_MOUSEMOVE, 200, 100);
    EXPECT_EQ(button->GetButtonState() & StatePushed, 0u);
    Mouse(WM_LBUTTONUP, 200, 100);
    EXPECT_EQ(Count(L"click"), 1u);

    // Space and Return on the focused button.
    button->SetFocus();
    ::SendMessageW(window.GetHWND(), WM_KEYDOWN, VK_SPACE, 0);
    ::SendMessageW(window.GetHWND(), WM_KEYDOWN, VK_RETURN, 0);
    // One click from the first mouse click, plus one each for Space and Return on the focused
    // button: 1 + 2 = 3.
    EXPECT_EQ(Count(L"click"), 3u);
    // Not while disabled.
    button->SetEnabled(false);
    Click(50, 15);
    EXPECT_EQ(Count(L"click"), 3u);
    // Disabling clears every state bit, so the click's press leaves nothing pushed behind.
    EXPECT_EQ(button->GetButtonState(), 0u);

    // Hot shows the hot background colour.
    button->SetEnabled(true);
    // Moving out first and back in lets the button see the pointer enter and turn hot. PixelAt
    // compares without the alpha byte, so #FF20A020 reads as 0x20A020.
    Mouse(WM_MOUSEMOVE, 250, 100);
    Mouse(WM_MOUSEMOVE, 60, 10);
    window.Repaint();
    EXPECT_EQ(window.PixelAt(60, 10), 0x20A020u);
    Mouse(WM_MOUSEMOVE, 250, 100);
    window.Repaint();
    EXPECT_EQ(window.PixelAt(60, 10), 0x101010u);
}

TEST_F(BasicControlsTest, AButtonBoundToATabLayoutSelectsItsPageOnClick)
{
    Build(L"<VerticalLayout><HorizontalLayout height=\"30\">"
          L"<Button name=\"second\" width=\"50\" bindtablayoutname=\"pages\" bindtabindex=\"1\"/>"
          L"<Button name=\"negative\" width=\"50\" bindtablayoutname=\"pages\" bindtabindex=\"-2\"/>"
          L"<Button name=\"label\" width=\"50\" bindtablayoutname=\"title\" bindtabindex=\"0\"/>"
          L"<Button name=\"missing\" width=\"50\" bindtablayoutname=\"nowhere\" bindtabindex=\"0\"/>"
          L"</HorizontalLayout><Label name=\"title\" height=\"20\"/>"
          L"<TabLayout name=\"pages\"><Control/><Control/><Control/></TabLayout></VerticalLayout>");
    auto* pages = static_cast<CTabLayoutUI*>(window.pm.FindControl(L"pages"));
    ASSERT_NE(pages, nullptr);
    ASSERT_EQ(pages->GetCurSel(), 0);
    // A negative index binds nothing; a name that is no tab layout, or no
    // control, selects nothing; each click still tells "click".
    const struct {
        int x;
        int selected;
    } clicks[] = {{75, 0}, {125, 0}, {175, 0}, {25, 1}};
    size_t clicked = 0;
    for (const auto& click : clicks) {
        Click(click.x, 15);
        // The count rises by exactly one per click, whether or not a page changed.
        EXPECT_EQ(Count(L"click"), ++clicked) << click.x;
        EXPECT_EQ(pages->GetCurSel(), click.selected) << click.x;
    }
    // An index given on the call wins over the bound one.
    Find<CButtonUI>(L"second")->BindTriggerTabSel(2);
    EXPECT_EQ(pages->GetCurSel(), 2);
}

TEST_F(BasicControlsTest, OptionsOfAGroupSelectOneAndCheckBoxesToggle)
{
    Build(L"<HorizontalLayout>"
          L"<Option name=\"a\" width=\"50\" group=\"g\"/><Option name=\"b\" width=\"50\" group=\"g\" selected=\"true\"/>"
          L"<CheckBox name=\"c\" width=\"50\"/><Control/></HorizontalLayout>");
    auto* a = Find<COptionUI>(L"a");
    auto* b = Find<COptionUI>(L"b");
    auto* c = Find<CCheckBoxUI>(L"c");
    ASSERT_TRUE(a && b && c);
    EXPECT_STREQ(c->GetClass(), L"CheckBoxUI");
    EXPECT_EQ(c->GetInterface(L"Option"), c);
    // Both options naming group "g" join one group held by the manager. The check box names none,
    // so the size is 2.
    ASSERT_NE(window.pm.GetOptionGroup(L"g"), nullptr);
    EXPECT_EQ(window.pm.GetOptionGroup(L"g")->GetSize(), 2);
    // Building sends notifications of its own; clearing leaves only those the clicks cause.
    notifications.entries.clear();

    // Each step holds the x of a click at y 10, the states expected after it, and the click and
    // selectchanged notes in order. Options are 50 wide, so 25 hits a, 75 b and 125 c.
    struct Step {
        int x;
        bool a, b, c;
        std::vector<LoggedNotify> notes;
    } steps[] = {
        {25, true, false, false, {{L"click", L"a"}, {L"selectchanged", L"a"}}},
        // Clicking the selected option keeps it and tells again.
        {25, true, false, false, {{L"click", L"a"}, {L"selectchanged", L"a"}}},
        {75, false, true, false, {{L"click", L"b"}, {L"selectchanged", L"b"}}},
        {125, false, true, true, {{L"click", L"c"}, {L"selectchanged", L"c"}}},
        {125, false, true, false, {{L"click", L"c"}, {L"selectchanged", L"c"}}},
    };
    for (const Step& step : steps) {
        notifications.entries.clear();
        Click(step.x, 10);
        std::vector<LoggedNotify> seen;
        // Other kinds of notes, such as those from hovering, are dropped, so the comparison
        // depends only on these two kinds.
        for (const LoggedNotify& n : notifications.entries)
            if (n.type == L"click" || n.type == L"selectchanged")
                seen.push_back(n);
        EXPECT_EQ(seen, step.notes) << step.x;
        EXPECT_EQ(a->IsSelected(), step.a) << step.x;
        EXPECT_EQ(b->IsSelected(), step.b) << step.x;
        EXPECT_EQ(c->GetCheck(), step.c) << step.x;
    }
    // Leaving the group, and the tree, leaves the manager's group.
    a->SetGroup(nullptr);
    // Only b is left in the group, so its size goes from 2 to 1.
    EXPECT_EQ(window.pm.GetOptionGroup(L"g")->GetSize(), 1);
}

TEST_F(BasicControlsTest, AProgressBarsForePartIsItsShareCutOrStretched)
{
    // The fore image: its first 50 columns red, the rest blue.
    BYTE* bits = nullptr;
    // The pixels are written as 200 per row; 0xFFFF0000 is opaque red and 0xFF0000FF opaque blue
    // in ARGB order.
    HBITMAP bitmap = CRenderEngine::CreateBitmap(nullptr, 200, 100, &bits);
    auto* pixels = reinterpret_cast<uint32_t*>(bits);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
            pixels[y * 200 + x] = x < 50 ? 0xFFFF0000 : 0xFF0000FF;
    // Registered under "fore", the bitmap can be named by foreimage in the markup below.
    ASSERT_NE(window.pm.GetResourceCache().AddImage(L"fore", bitmap, 200, 100, false), nullptr);
    Build(L"<VerticalLayout><Progress name=\"cut\" width=\"200\" height=\"10\" min=\"0\" max=\"100\" value=\"25\" "
          L"foreimage=\"fore\" isstretchfore=\"false\"/>"
          L"<Progress name=\"stretched\" width=\"200\" height=\"10\" value=\"25\" foreimage=\"fore\"/>"
          L"<Progress name=\"vertical\" width=\"10\" height=\"100\" value=\"25\" hor=\"false\" foreimage=\"fore\"/>"
          L"<Control/></VerticalLayout>");

    auto* cut = Find<CProgressUI>(L"cut");
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->GetFixedHeight(), 10);
    // A value of 25 in 0..100 on a 200-pixel bar gives 200 * 25 / 100 = 50, so the fore part spans
    // x 0..50 at full height.
    EXPECT_EQ(cut->GetForeRect(), (RECT{0, 0, 50, 10}));
    // Cut: the image's own first 50 columns, all red.
    EXPECT_EQ(window.PixelAt(0, 5), 0xFF0000u);
    EXPECT_EQ(window.PixelAt(49, 5), 0xFF0000u);
    // Column 50 lies past the fore part, so it is not red.
    EXPECT_NE(window.PixelAt(50, 5), 0xFF0000u);
    // Stretched: the whole image in 50 pixels, red then blue.
    EXPECT_EQ(window.PixelAt(2, 15), 0xFF0000u);
    EXPECT_EQ(window.PixelAt(45, 15), 0x0000FFu);
    EXPECT_NE(window.PixelAt(52, 15), 0x0000FFu);
    // Vertical: the bottom quarter.
    EXPECT_EQ(Find<CProgressUI>(L"vertical")->GetForeRect(), (RECT{0, 75, 10, 100}));

    // A value outside the range is ignored; an empty range is made valid.
    cut->SetValue(150);
    EXPECT_EQ(cut->GetValue(), 25);
    cut->SetMinValue(40);
    cut->SetMaxValue(40);
    // Raising the minimum to 40 lifts the value to 40. A maximum equal to it is bumped to 41, and
    // the fore width is (40 - 40) / (41 - 40) * 200 = 0.
    EXPECT_EQ(cut->GetForeRect(), (RECT{0, 0, 0, 10}));
    EXPECT_EQ(cut->GetMaxValue(), 41);
    EXPECT_EQ(cut->GetValue(), 40);
}

TEST_F(BasicControlsTest, ASliderDraggedBeyondItsEndGivesTheMaximum)
{
    Build(L"<VerticalLayout><Slider name=\"s\" width=\"200\" height=\"20\" min=\"10\" max=\"110\" value=\"20\" "
          L"thumbsize=\"20,20\"/><Slider name=\"moving\" width=\"200\" height=\"20\" sendmove=\"true\"/>"
          L"<Control/></VerticalLayout>");
    auto* slider = Find<CSliderUI>(L"s");
    ASSERT_NE(slider, nullptr);
    // With a 20-pixel thumb the track is 200 - 20 = 180 pixels. Value 20 in 10..110 puts the
    // thumb's left at (20 - 10) * 180 / 100 = 18.
    EXPECT_EQ(slider->GetThumbRect(), (RECT{18, 0, 38, 20}));

    Mouse(WM_LBUTTONDOWN, 100, 10);
    // The press jumps the value to the point less half a thumb: 10 + 100 * (100 - 10) / 180 = 60.
    EXPECT_EQ(slider->GetValue(), 10 + 100 * (100 - 10) / 180);
    // While the thumb is held the value is the slider's own.
    slider->SetValue(15);
    // While the thumb is held, SetValue does not take effect.
    EXPECT_NE(slider->GetValue(), 15);
    Mouse(WM_MOUSEMOVE, 290, 10);
    // x 290 is past the 200-pixel slider, so the value is clamped to the maximum, 110.
    EXPECT_EQ(slider->GetValue(), 110);
    // Without sendmove, the drag sends no move notes, and valuechanged waits for the release.
    EXPECT_EQ(Count(L"movevaluechanged"), 0u) << "only with sendmove";
    EXPECT_EQ(Count(L"valuechanged"), 0u);
    Mouse(WM_LBUTTONUP, 290, 10);
    EXPECT_EQ(slider->GetValue(), 110);
    EXPECT_EQ(Count(L"valuechanged"), 1u);
    // Once released, SetValue takes effect again.
    slider->SetValue(15);
    EXPECT_EQ(slider->GetValue(), 15);

    // Beyond the left end, the minimum; a slider that sends moves does.
    auto* moving = Find<CSliderUI>(L"moving");
    // y 30 falls in the second slider, which lies at rows 20..40.
    Mouse(WM_LBUTTONDOWN, 100, 30);
    Mouse(WM_MOUSEMOVE, -20, 30);
    EXPECT_EQ(moving->GetValue(), 0);
    // With sendmove, the drag itself sends movevaluechanged before any release.
    EXPECT_EQ(Count(L"movevaluechanged"), 1u);
    Mouse(WM_LBUTTONUP, -20, 30);

    // An empty range is made valid before the drag divides by it.
    slider->SetMinValue(50);
    slider->SetMaxValue(50);
    Mouse(WM_LBUTTONDOWN, 100, 10);
    Mouse(WM_MOUSEMOVE, 120, 10);
    Mouse(WM_LBUTTONUP, 120, 10);
    EXPECT_GE(slider->GetValue(), 50);
    EXPECT_LE(slider->GetValue(), 51);
}

TEST_F(BasicControlsTest, ALinkOfATextSendsLinkWithItsIndex)
{
    Build(L"<VerticalLayout><Text name=\"t\" height=\"40\" showhtml=\"true\" "
          L"text=\"{a first}one{/a} and {a second}two{/a}\"/><Control/></VerticalLayout>");
    auto* text = Find<CTextUI>(L"t");
    ASSERT_NE(text, nullptr);
    ASSERT_EQ(text->GetLinkCount(), 2);
    EXPECT_EQ(*text->GetLinkContent(1), L"second");
    const RECT rc = text->GetLinkRect(1);
    // Clicking the centre of the second link's rect sends one "link" note with wParam set to its
    // index, 1.
    Click((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
    ASSERT_EQ(notifications.Of(L"link").size(), 1u);
    EXPECT_EQ(notifications.Of(L"link")[0].wParam, 1u);
    // With links present, the text reports that it sets the cursor.
    EXPECT_EQ(text->GetControlFlags(), ControlFlagCursor);
}

TEST_F(BasicControlsTest, ALabelTakesTheDefaultColoursAndItsAttributes)
{
    Build(L"<VerticalLayout><Label name=\"l\" text=\"label\" align=\"right\" valign=\"bottom\" "
          L"endellipsis=\"true\" textpadding=\"1,2,3,4\" shadowoffset=\"5,200\"/>"
          L"<Label name=\"w\" text=\"wide text\" autocalcwidth=\"true\"/><Control/></VerticalLayout>");
    auto* label = Find<CLabelUI>(L"l");
    ASSERT_NE(label, nullptr);
    // The right and bottom alignment and end ellipsis come from the markup; a single line is added
    // to them.
    EXPECT_EQ(label->GetTextStyle(), static_cast<UINT>(DT_RIGHT | DT_BOTTOM | DT_SINGLELINE | DT_END_ELLIPSIS));
    EXPECT_EQ(label->GetTextPadding(), (RECT{1, 2, 3, 4}));
    // The second number, 200, lies outside -180..180, so the whole offset is dropped and cx stays
    // 0.
    EXPECT_EQ(label->GetShadowOffset().cx, 0) << "an angle outside -180..180 is ignored";
    // Painted once, the label holds the manager's colours as its own.
    EXPECT_EQ(label->GetTextColor(), 0xFF000001u);
    EXPECT_EQ(label->GetDisabledTextColor(), 0xFFA7A6AAu);
    // autocalcwidth sizes the label to its text, "wide text", which is wider than 20 pixels.
    EXPECT_GT(Find<CLabelUI>(L"w")->GetWidth(), 20);
    // With no height in the markup, the label's height is taken from the default font's line
    // height, index -1.
    EXPECT_EQ(label->GetHeight(), window.pm.GetFontInfo(-1)->tm.tmHeight + 4);
}

TEST_F(BasicControlsTest, LabelEffectsDrawAStrokeAGradientAndAShadow)
{
    // The Font element defines font 0, which both labels use. It is large and bold so the glyphs
    // cover enough pixels to count.
    Build(L"<Font name=\"Tahoma\" size=\"28\" bold=\"true\"/><VerticalLayout bkcolor=\"#FFFFFFFF\">"
          L"<Label name=\"g\" height=\"40\" font=\"0\" text=\"MMMMMMMM\" enabledeffect=\"true\" "
          L"enabledstroke=\"true\" strokecolor=\"#FF0000FF\" textcolor=\"#FFFF0000\" textcolor1=\"#FF00FF00\" "
          L"transtext=\"255\" transtext1=\"255\"/>"
          L"<Label name=\"s\" height=\"40\" font=\"0\" text=\"MMMMMMMM\" enabledeffect=\"true\" "
          L"enabledshadow=\"true\" shadowoffset=\"4,90\" textshadowcolora=\"#FF000000\" transshadow=\"255\" "
          L"textcolor=\"#FFFFFFFF\"/><Control/></VerticalLayout>");
    int width = 0;
    // Pixels returns the whole window, and width gives the row stride for the lookups below.
    const std::vector<uint32_t> pixels = window.Pixels(&width);
    // count tallies the pixels in [x0,x1) x [y0,y1) that pass test, after masking off the alpha
    // byte.
    auto count = [&](int x0, int x1, int y0, int y1, auto test) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += test(pixels.at(static_cast<size_t>(y) * width + x) & 0x00FFFFFF);
        return n;
    };
    // A pure colour needs its own channel above 200 and the other two below 60.
    auto red = [](uint32_t c) { return ((c >> 16) & 0xFF) > 200 && ((c >> 8) & 0xFF) < 60 && (c & 0xFF) < 60; };
    auto green = [](uint32_t c) { return ((c >> 8) & 0xFF) > 200 && ((c >> 16) & 0xFF) < 60 && (c & 0xFF) < 60; };
    auto blue = [](uint32_t c) { return (c & 0xFF) > 200 && ((c >> 16) & 0xFF) < 60 && ((c >> 8) & 0xFF) < 60; };
    // Dark means the three channels sum to under 300 out of 765.
    auto dark = [](uint32_t c) { return ((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF) < 300; };
    // redder and greener ask for a margin of 30, so blended gradient pixels still lean one way.
    auto redder = [](uint32_t c) { return ((c >> 16) & 0xFF) > ((c >> 8) & 0xFF) + 30; };
    auto greener = [](uint32_t c) { return ((c >> 8) & 0xFF) > ((c >> 16) & 0xFF) + 30; };
    // The stroke round the glyphs; the gradient red on the left, green on
    // the right.
    EXPECT_GT(count(0, 300, 0, 40, blue), 50);
    EXPECT_GT(count(0, 60, 0, 40, red), 10);
    EXPECT_EQ(count(0, 60, 0, 40, green), 0);
    EXPECT_GT(count(150, 300, 0, 40, greener), count(150, 300, 0, 40, redder));
    // White text over white: only its shadow shows.
    EXPECT_GT(count(0, 300, 40, 80, dark), 50);
}

TEST_F(BasicControlsTest, AGifWithoutDelaysAdvancesEvery100MsOnTimer100)
{
    TempDir folder("gif");
    // The last list gives the frame delays in hundredths of a second, as GIF stores them. A delay
    // of 0 becomes 100 ms, and 7 becomes 70 ms.
    ASSERT_TRUE(WriteFileBytes(folder.File("three.gif"), AnimatedGif(4, 4, {1, 2, 3}, {0, 0, 7})));
    const std::string path = win32::UnmapLinuxPath(folder.File("three.gif"));
    const std::wstring widePath(path.begin(), path.end());
    Build(L"<VerticalLayout><GifAnim name=\"g\" bkimage=\"" + widePath +
          L"\" autosize=\"true\"/><Control/></VerticalLayout>");
    auto* gif = Find<CGifAnimUI>(L"g");
    ASSERT_NE(gif, nullptr);
    EXPECT_EQ(gif->GetFrameCount(), 3u);
    EXPECT_TRUE(gif->IsPlaying());
    EXPECT_EQ(gif->GetFixedWidth(), 4);
    EXPECT_EQ(gif->GetFrameDelay(0), 100u);
    EXPECT_EQ(gif->GetFrameDelay(2), 70u);
    // Red first; then the frames move on by the timer.
    EXPECT_EQ(window.PixelAt(1, 1), 0xFF0000u);
    // Messages are dispatched until the timer has moved the animation to frame 2, or until
    // kWaitLimit runs out.
    ASSERT_TRUE(PumpUntil([&] { return gif->GetFramePosition() == 2; }, kWaitLimit, SkinDispatch));
    // Pausing holds frame 2, so the repaint below shows that frame's blue.
    gif->PauseGif();
    EXPECT_EQ(gif->GetFramePosition(), 2u);
    window.Repaint();
    EXPECT_EQ(window.PixelAt(1, 1), 0x0000FFu);
    gif->PlayGif();
    // Stopping a playing GIF rewinds to frame 0 and stops playback.
    gif->StopGif();
    EXPECT_EQ(gif->GetFramePosition(), 0u);
    EXPECT_FALSE(gif->IsPlaying());
    // Playing runs the framework timer 100.
    gif->PlayGif();
    // KillTimer returns true only if PlayGif set the timer kEventTimeId for this control. Killing
    // it also stops further ticks.
    EXPECT_TRUE(window.pm.KillTimer(gif, CGifAnimUI::kEventTimeId));
}

} // namespace
