// The scroll bar: its parts' geometry for ranges, positions and lengths,
// clamping, presses, auto-repeat on its timer, dragging the thumb (over the
// free track only), scrolling its owner, and the outlines of a bar without
// images.
#include "SkinUI/control/ScrollBarUI.h"
#include "SkinUI/control/VerticalLayoutUI.h"
#include "support/SkinWindow.h"

#include <layer/InputInjection.h>

#include <gtest/gtest.h>

#include <vector>

using namespace kestrova::test;
using namespace SkinUI;

namespace {

struct GeometryCase {
    const char* name;
    LPCWSTR attributes;
    RECT bar;
    RECT button1;
    RECT button2;
    RECT thumb;
};

const GeometryCase kGeometryCases[] = {
    {"half-way through a range of 300", L"range=\"300\" value=\"150\"", {0, 0, 16, 200}, {0, 0, 16, 16},
     {0, 184, 16, 200}, {0, 66, 16, 133}},
    {"at the start", L"range=\"300\" value=\"0\"", {0, 0, 16, 200}, {0, 0, 16, 16}, {0, 184, 16, 200},
     {0, 16, 16, 83}},
    {"at the end the thumb ends at the second button", L"range=\"300\" value=\"300\"", {0, 0, 16, 200},
     {0, 0, 16, 16}, {0, 184, 16, 200}, {0, 117, 16, 184}},
    {"a range of 0 fills the track", L"range=\"0\"", {0, 0, 16, 200}, {0, 0, 16, 16}, {0, 184, 16, 200},
     {0, 16, 16, 184}},
    {"a huge range keeps the thumb as long as the bar is thick", L"range=\"100000\" value=\"50000\"",
     {0, 0, 16, 200}, {0, 0, 16, 16}, {0, 184, 16, 200}, {0, 92, 16, 108}},
    {"hidden buttons give their length to the track", L"range=\"100\" showbutton1=\"false\" showbutton2=\"false\"",
     {0, 0, 16, 200}, {0, 0, 0, 0}, {0, 200, 0, 200}, {0, 0, 16, 133}},
    {"too short for a thumb: the buttons share the length", L"range=\"100\"", {0, 0, 16, 40}, {0, 0, 16, 16},
     {0, 24, 16, 40}, {0, 0, 0, 0}},
    {"shorter still: each button takes half", L"range=\"100\"", {0, 0, 16, 20}, {0, 0, 16, 10},
     {0, 10, 16, 20}, {0, 0, 0, 0}},
    {"a horizontal bar is the same along x", L"hor=\"true\" range=\"300\" value=\"150\"", {0, 0, 200, 16},
     {0, 0, 16, 16}, {184, 0, 200, 16}, {66, 0, 133, 16}},
};

TEST(ScrollBarTest, PartsByTheTable)
{
    for (const GeometryCase& c : kGeometryCases) {
        SCOPED_TRACE(c.name);
        CScrollBarUI bar;
        bar.ApplyAttributeList(c.attributes);
        bar.SetPos(c.bar);
        EXPECT_EQ(bar.GetButton1Rect(), c.button1);
        EXPECT_EQ(bar.GetButton2Rect(), c.button2);
        EXPECT_EQ(bar.GetThumbRect(), c.thumb);
    }
}

TEST(ScrollBarTest, PositionAndRangeAreClamped)
{
    CScrollBarUI bar;
    bar.SetScrollPos(-5);
    EXPECT_EQ(bar.GetScrollPos(), 0);
    bar.SetScrollPos(1000);
    EXPECT_EQ(bar.GetScrollPos(), 100);
    bar.SetScrollRange(50);
    EXPECT_EQ(bar.GetScrollPos(), 50);
    bar.SetScrollRange(-3);
    EXPECT_EQ(bar.GetScrollRange(), 0);
    EXPECT_EQ(bar.GetScrollPos(), 0);
    // Turning horizontal swaps the thickness into the height.
    bar.SetHorizontal(true);
    EXPECT_EQ(bar.GetFixedHeight(), 16);
    EXPECT_EQ(bar.GetFixedWidth(), 0);
}

// A bar of its own in a window, without an owner: it keeps its own
// position and tells the window.
class ScrollBarWindowTest : public SkinWindowTest {
protected:
    void SetUp() override
    {
        SkinWindowTest::SetUp();
        ASSERT_TRUE(window.CreatePopup(0, 0, 100, 200));
        window.pm.AddNotifier(&log);
        root = new CContainerUI;
        bar = new CScrollBarUI;
        bar->ApplyAttributeList(L"float=\"true\" pos=\"0,0,16,200\" range=\"100\"");
        root->Add(bar);
        window.pm.AttachDialog(root);
        ::UpdateWindow(window);
    }

    void Send(int type, POINT pt = {0, 0}, WPARAM wParam = 0)
    {
        TEventUI event;
        event.type = type;
        event.sender = bar;
        event.mousePos = pt;
        event.wParam = wParam;
        bar->DoEvent(event);
    }
    void Tick() { Send(TimerFired, {0, 0}, CScrollBarUI::kRepeatTimerId); }

    SkinTestWindow window;
    NotifyLog log;
    CContainerUI* root = nullptr;
    CScrollBarUI* bar = nullptr;
};

TEST_F(ScrollBarWindowTest, AHeldButtonScrollsOnceThenFromTheSixthTick)
{
    Send(LeftButtonDown, {8, 190});
    EXPECT_EQ(bar->GetScrollPos(), 8);
    for (int tick = 1; tick <= 5; ++tick)
        Tick();
    EXPECT_EQ(bar->GetScrollPos(), 8);
    Tick();
    EXPECT_EQ(bar->GetScrollPos(), 16);
    Tick();
    EXPECT_EQ(bar->GetScrollPos(), 24);
    Send(LeftButtonUp, {8, 190});
    Tick();
    EXPECT_EQ(bar->GetScrollPos(), 24);
    // The press and each repeat told the window; the ticks before the
    // sixth did not.
    EXPECT_EQ(log.Of(L"scroll").size(), 3u);
}

TEST_F(ScrollBarWindowTest, TheRealTimerRepeatsAHeldButton)
{
    ::SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(8, 4));
    EXPECT_EQ(bar->GetScrollPos(), 0);
    ::SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(8, 4));
    ::SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(8, 190));
    EXPECT_TRUE(PumpUntil([&] { return bar->GetScrollPos() >= 24; }, kWaitLimit, SkinDispatch));
    ::SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(8, 190));
}

TEST_F(ScrollBarWindowTest, APressInTheTrackPagesByTheBarsLength)
{
    bar->SetScrollRange(1000);
    Send(LeftButtonDown, {8, 190 - 16});
    EXPECT_EQ(bar->GetScrollPos(), 200);
    Send(LeftButtonUp);
    Send(LeftButtonDown, {8, 17});
    EXPECT_EQ(bar->GetScrollPos(), 0);
}

struct DragCase {
    const char* name;
    LPCWSTR attributes;
    RECT place;
    POINT grab;
    int move;
    int expected;
};

// The thumb moves as the mouse does over the free track: the bar's length
// less the thumb and the buttons that are shown.
const DragCase kDragCases[] = {
    // Free track 200 - 16 - 16 - 112 = 56 (thumb 200 * 168 / 300).
    {"with both buttons", L"range=\"100\"", {0, 0, 16, 200}, {8, 30}, 28, 50},
    // Free track 200 - 133 = 67: a drag of 33 is 49 of the range.
    {"without buttons", L"range=\"100\" showbutton1=\"false\" showbutton2=\"false\"", {0, 0, 16, 200}, {8, 30},
     33, 49},
    // A short bar without buttons: thumb 16 of 40, free track 24.
    {"a short bar without buttons", L"range=\"100\" showbutton1=\"false\" showbutton2=\"false\"", {0, 0, 16, 40},
     {8, 4}, 12, 50},
    // A range of 0: the thumb fills the track, there is nothing to drag.
    {"a thumb that fills the track", L"range=\"0\"", {0, 0, 16, 200}, {8, 30}, 40, 0},
};

TEST_F(ScrollBarWindowTest, DraggingTheThumbByTheTable)
{
    for (const DragCase& c : kDragCases) {
        SCOPED_TRACE(c.name);
        bar->SetScrollPos(0);
        bar->ApplyAttributeList(L"showbutton1=\"true\" showbutton2=\"true\"");
        bar->ApplyAttributeList(c.attributes);
        bar->SetPos(c.place);
        Send(LeftButtonDown, c.grab);
        ASSERT_TRUE(bar->GetThumbState() & CScrollBarUI::kStateCaptured);
        Send(MouseMove, {c.grab.x, c.grab.y + c.move});
        // The drag is applied at the next tick.
        EXPECT_EQ(bar->GetScrollPos(), 0);
        Tick();
        EXPECT_EQ(bar->GetScrollPos(), c.expected);
        Send(LeftButtonUp);
    }
}

TEST_F(ScrollBarWindowTest, WithoutImagesButtonsAndThumbAreOutlined)
{
    window.Repaint();
    const RECT thumb = bar->GetThumbRect();
    // A 2-pixel outline in light blue, nothing inside it.
    EXPECT_EQ(window.PixelAt(0, 0), 0x85E4FFu);
    EXPECT_EQ(window.PixelAt(1, 1), 0x85E4FFu);
    EXPECT_NE(window.PixelAt(5, 5), 0x85E4FFu);
    EXPECT_EQ(window.PixelAt(0, thumb.top), 0x85E4FFu);
    EXPECT_EQ(window.PixelAt(15, 199), 0x85E4FFu);
}

class OwnedScrollBarTest : public SkinWindowTest {};

TEST_F(OwnedScrollBarTest, ABarScrollsItsOwnerAndTheWheelOverItToo)
{
    SkinTestWindow window;
    ASSERT_TRUE(window.CreatePopup(0, 0, 100, 100));
    NotifyLog log;
    window.pm.AddNotifier(&log);
    auto* list = new CVerticalLayoutUI;
    list->EnableScrollBar(true, false);
    for (int i = 0; i < 10; ++i) {
        auto* row = new CControlUI;
        row->SetFixedHeight(30);
        list->Add(row);
    }
    window.pm.AttachDialog(list);
    ::UpdateWindow(window);
    CScrollBarUI* bar = list->GetVerticalScrollBar();
    ASSERT_TRUE(bar->IsVisible());
    EXPECT_EQ(bar->GetPos(), (RECT{84, 0, 100, 100}));
    EXPECT_EQ(bar->GetScrollRange(), 200);

    // The second button: one line of the default font's height plus 8.
    const int line = window.pm.GetDefaultFontInfo()->tm.tmHeight + 8;
    ASSERT_GT(line, 8);
    ::SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(90, 95));
    ::SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(90, 95));
    EXPECT_EQ(list->GetScrollPos().cy, line);
    EXPECT_EQ(list->GetItemAt(0)->GetPos().top, -line);
    // An owned bar tells the window nothing itself.
    EXPECT_TRUE(log.Of(L"scroll").empty());

    // The wheel over the bar scrolls the owner back.
    POINT screen = {90, 50};
    ::ClientToScreen(window, &screen);
    ::SendMessageW(window, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), MAKELPARAM(screen.x, screen.y));
    EXPECT_EQ(list->GetScrollPos().cy, 0);

    // Dragging the thumb, with the pointer really over it, moves the owner
    // at the next tick.
    const RECT thumb = bar->GetThumbRect();
    POINT grab = {90, thumb.top + 2};
    ::ClientToScreen(window, &grab);
    win32::InjectMouseMove(grab.x, grab.y);
    win32::InjectMouseButton(VK_LBUTTON, true);
    PumpPending(SkinDispatch);
    win32::InjectMouseMove(grab.x, grab.y + 10);
    // 10 pixels over a free track of 100 - 22 - 16 - 16 are 43 of the range.
    EXPECT_TRUE(PumpUntil([&] { return list->GetScrollPos().cy == 43; }, kWaitLimit, SkinDispatch));
    win32::InjectMouseButton(VK_LBUTTON, false);
    PumpPending(SkinDispatch);
    EXPECT_EQ(list->GetItemAt(0)->GetPos().top, -list->GetScrollPos().cy);
}

} // namespace
