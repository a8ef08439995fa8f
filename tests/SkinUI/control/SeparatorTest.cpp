// Dragging a layout's separator: the fixed size follows the mouse by its
// movement within the size limits, at once in immediate mode, or after the
// button is released with a shaded band meanwhile.
#include "SkinUI/control/HorizontalLayoutUI.h"
#include "SkinUI/control/VerticalLayoutUI.h"
#include "support/SkinWindow.h"

#include <gtest/gtest.h>

#include <vector>

using namespace kestrova::test;
using namespace SkinUI;

namespace {

class SeparatorTest : public SkinWindowTest {
protected:
    void Press(int x, int y) { ::SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y)); }
    void Move(int x, int y) { ::SendMessageW(window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, y)); }
    void Release(int x, int y) { ::SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(x, y)); }

    SkinTestWindow window;
};

TEST_F(SeparatorTest, AnImmediateRightBandGrowsTheWidthAtOnceUpToTheMaximum)
{
    ASSERT_TRUE(window.CreatePopup(0, 0, 300, 100));
    auto* root = new CHorizontalLayoutUI;
    auto* side = new CHorizontalLayoutUI;
    side->ApplyAttributeList(L"width=\"100\" sepwidth=\"4\" sepimm=\"true\" maxwidth=\"130\"");
    root->Add(side);
    root->Add(new CControlUI);
    window.pm.AttachDialog(root);
    ::UpdateWindow(window);
    EXPECT_EQ(side->GetThumbRect(), (RECT{96, 0, 100, 100}));
    EXPECT_EQ(side->GetControlFlags(), ControlFlagCursor);

    Press(98, 50);
    Move(118, 50);
    EXPECT_EQ(side->GetFixedWidth(), 120);
    EXPECT_EQ(side->GetPos().right, 120);
    EXPECT_EQ(window.pm.GetPostPaintCount(), 0);
    // Past the maximum the edge stops there, and stays there.
    Move(140, 50);
    EXPECT_EQ(side->GetFixedWidth(), 130);
    Move(160, 50);
    EXPECT_EQ(side->GetFixedWidth(), 130);
    Release(160, 50);
    ::UpdateWindow(window);
    EXPECT_EQ(root->GetItemAt(1)->GetPos().left, 130);
}

struct StepCase {
    int y;
    int fixedHeight;
};

TEST_F(SeparatorTest, ADeferredBottomBandFollowsOnlyOnceThePointerIsPastTheBand)
{
    ASSERT_TRUE(window.CreatePopup(0, 0, 100, 300));
    auto* root = new CVerticalLayoutUI;
    root->SetBkColor(0xFFFFFFFF);
    auto* top = new CVerticalLayoutUI;
    top->ApplyAttributeList(L"height=\"100\" sepheight=\"4\" minheight=\"90\"");
    root->Add(top);
    root->Add(new CControlUI);
    window.pm.AttachDialog(root);
    ::UpdateWindow(window);

    Press(50, 98);
    EXPECT_EQ(window.pm.GetPostPaintCount(), 1);
    // Dragged down one pixel at a time: nothing moves until the pointer is
    // the band's height below the edge.
    const StepCase steps[] = {{99, 100}, {100, 100}, {101, 100}, {103, 100}, {104, 101}, {105, 102}};
    for (const StepCase& step : steps) {
        Move(50, step.y);
        EXPECT_EQ(top->GetFixedHeight(), step.fixedHeight) << "at y " << step.y;
    }
    // Meanwhile the layout keeps its place; a shade shows the new edge.
    EXPECT_EQ(top->GetPos().bottom, 100);
    window.Repaint();
    const uint32_t shade = window.PixelAt(50, 100);
    EXPECT_LT(shade & 0xFF, 0x80u);
    EXPECT_EQ(window.PixelAt(50, 110), 0xFFFFFFu);

    // Up again, below the minimum the edge stops at it.
    Move(50, 20);
    EXPECT_EQ(top->GetFixedHeight(), 90);
    Release(50, 20);
    EXPECT_EQ(window.pm.GetPostPaintCount(), 0);
    EXPECT_EQ(top->GetPos().bottom, 90);
}

} // namespace
