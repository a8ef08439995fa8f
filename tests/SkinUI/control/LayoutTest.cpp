// The layouts' arithmetic, as tables of cases with the exact rectangles
// that come out: the vertical and horizontal layouts (fixed, stretched and
// limited children, paddings, the scroll range), the tile layout's cells,
// and the tab layout's selection as pages come and go.
#include "SkinUI/control/HorizontalLayoutUI.h"
#include "SkinUI/control/ScrollBarUI.h"
#include "SkinUI/control/TabLayoutUI.h"
#include "SkinUI/control/TileLayoutUI.h"
#include "SkinUI/control/VerticalLayoutUI.h"
#include "support/SkinWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kestrova::test;
using namespace SkinUI;

namespace {

// One child of a case: its size along the layout's axis (0 stretches), the
// limits along that axis, and its attributes across the axis.
struct Child {
    int size = 0;
    int minimum = 0;
    int maximum = 9999;
    LPCWSTR extra = L"";
};

struct Span {
    LONG start;
    LONG end;
    bool operator==(const Span& other) const { return start == other.start && end == other.end; }
};

std::ostream& operator<<(std::ostream& out, const Span& span)
{
    return out << "[" << span.start << ", " << span.end << ")";
}

struct AxisCase {
    const char* name;
    int length;
    std::vector<Child> children;
    LPCWSTR layoutAttributes;
    // Each child's span along the axis, and the scroll range that results.
    std::vector<Span> expected;
    int expectedRange;
};

const AxisCase kAxisCases[] = {
    {"two stretched children share what the fixed one leaves", 300, {{100}, {}, {}}, L"",
     {{0, 100}, {100, 200}, {200, 300}}, 0},
    {"the remainder of the share stays unused", 301, {{100}, {}, {}}, L"", {{0, 100}, {100, 200}, {200, 300}}, 0},
    {"a stretched child's minimum wins over a share of nothing", 200, {{150}, {100}, {0, 30}}, L"",
     {{0, 150}, {150, 250}, {250, 280}}, 80},
    {"a maximum on a stretched child leaves the rest empty", 300, {{0, 0, 50}, {}}, L"",
     {{0, 50}, {50, 200}}, 0},
    {"child padding sits between children and is taken before the share", 300, {{100}, {}}, L"childpadding=\"5\"",
     {{0, 100}, {105, 300}}, 0},
    {"a fixed size is kept within the child's limits", 300, {{500, 0, 120}, {20, 40}}, L"",
     {{0, 120}, {120, 160}}, 0},
    {"the inset narrows the area", 300, {{}, {}}, L"inset=\"0,10,0,10\"", {{10, 150}, {150, 290}}, 0},
};

// The inset of a case is written for the vertical axis; the horizontal
// layout takes it across to its own.
std::wstring HorizontalAttributes(LPCWSTR attributes)
{
    std::wstring text = attributes;
    if (text == L"inset=\"0,10,0,10\"")
        return L"inset=\"10,0,10,0\"";
    return text;
}

TEST(VerticalLayoutTest, ChildrenAreStackedByTheTable)
{
    for (const AxisCase& c : kAxisCases) {
        SCOPED_TRACE(c.name);
        CVerticalLayoutUI layout;
        layout.ApplyAttributeList(c.layoutAttributes);
        layout.EnableScrollBar(true, false);
        for (const Child& wanted : c.children) {
            auto* child = new CControlUI;
            child->SetFixedHeight(wanted.size);
            child->SetMinHeight(wanted.minimum);
            child->SetMaxHeight(wanted.maximum);
            layout.Add(child);
        }
        layout.SetPos(RECT{0, 0, 100, c.length});
        std::vector<Span> spans;
        for (int i = 0; i < layout.GetCount(); ++i)
            spans.push_back({layout.GetItemAt(i)->GetPos().top, layout.GetItemAt(i)->GetPos().bottom});
        EXPECT_EQ(spans, c.expected);
        EXPECT_EQ(layout.GetScrollRange().cy, c.expectedRange);
        // A child without a fixed width takes the inner width, less the
        // scroll bar while it shows.
        const int width = c.expectedRange > 0 ? 100 - 16 : 100;
        EXPECT_EQ(layout.GetItemAt(0)->GetWidth(), width);
        EXPECT_EQ(layout.GetVerticalScrollBar()->IsVisible(), c.expectedRange > 0);
    }
}

TEST(HorizontalLayoutTest, ChildrenAreLinedUpByTheTable)
{
    for (const AxisCase& c : kAxisCases) {
        SCOPED_TRACE(c.name);
        CHorizontalLayoutUI layout;
        layout.ApplyAttributeList(HorizontalAttributes(c.layoutAttributes).c_str());
        // The bar starts hidden: it comes when the content needs it.
        layout.EnableScrollBar(false, true);
        layout.GetHorizontalScrollBar()->SetVisible(false);
        for (const Child& wanted : c.children) {
            auto* child = new CControlUI;
            child->SetFixedWidth(wanted.size);
            child->SetMinWidth(wanted.minimum);
            child->SetMaxWidth(wanted.maximum);
            layout.Add(child);
        }
        layout.SetPos(RECT{0, 0, c.length, 100});
        std::vector<Span> spans;
        for (int i = 0; i < layout.GetCount(); ++i)
            spans.push_back({layout.GetItemAt(i)->GetPos().left, layout.GetItemAt(i)->GetPos().right});
        EXPECT_EQ(spans, c.expected);
        EXPECT_EQ(layout.GetScrollRange().cx, c.expectedRange);
        // Children without a fixed height take the whole height; the bar,
        // when it comes, lies along the bottom.
        EXPECT_EQ(layout.GetItemAt(0)->GetHeight(), 100);
        if (c.expectedRange > 0) {
            EXPECT_EQ(layout.GetHorizontalScrollBar()->GetPos().top, 100 - 16);
        }
    }
}

TEST(VerticalLayoutTest, PaddingsAndAFixedWidthPlaceAChildAcross)
{
    CVerticalLayoutUI layout;
    auto* child = new CControlUI;
    child->ApplyAttributeList(L"height=\"50\" width=\"40\" padding=\"10,5,10,7\"");
    auto* stretched = new CControlUI;
    stretched->ApplyAttributeList(L"padding=\"3,2,4,1\"");
    layout.Add(child);
    layout.Add(stretched);
    layout.SetPos(RECT{20, 30, 120, 230});
    EXPECT_EQ(child->GetPos(), (RECT{30, 35, 70, 85}));
    // The stretched child gets 200 - (50 + 5 + 7) - (2 + 1) below the
    // first child's bottom padding, and the width less its paddings.
    EXPECT_EQ(stretched->GetPos(), (RECT{23, 94, 116, 229}));
}

TEST(VerticalLayoutTest, ScrollingMovesTheChildrenAndTheNextLayoutKeepsThePosition)
{
    CVerticalLayoutUI layout;
    layout.EnableScrollBar(true, false);
    for (int i = 0; i < 4; ++i) {
        auto* child = new CControlUI;
        child->SetFixedHeight(100);
        layout.Add(child);
    }
    layout.SetPos(RECT{0, 0, 100, 250});
    EXPECT_EQ(layout.GetScrollRange().cy, 150);
    // Beyond the range the children move only by the clamped difference.
    layout.SetScrollPos(SIZE{0, 1000});
    EXPECT_EQ(layout.GetScrollPos().cy, 150);
    EXPECT_EQ(layout.GetItemAt(0)->GetPos().top, -150);
    layout.SetPos(RECT{0, 0, 100, 250});
    EXPECT_EQ(layout.GetItemAt(3)->GetPos().bottom, 250);
    // Grown tall enough, the bar goes and the children take its room.
    layout.SetPos(RECT{0, 0, 100, 400});
    EXPECT_FALSE(layout.GetVerticalScrollBar()->IsVisible());
    EXPECT_EQ(layout.GetItemAt(0)->GetPos(), (RECT{0, 0, 100, 100}));
}

TEST(HorizontalLayoutTest, TheHorizontalBarShowsTheWidthOutOfView)
{
    CHorizontalLayoutUI layout;
    layout.EnableScrollBar(false, true);
    layout.GetHorizontalScrollBar()->SetVisible(false);
    for (int i = 0; i < 3; ++i) {
        auto* child = new CControlUI;
        child->SetFixedWidth(100);
        layout.Add(child);
    }
    layout.SetPos(RECT{0, 0, 250, 80});
    CScrollBarUI* bar = layout.GetHorizontalScrollBar();
    ASSERT_TRUE(bar->IsVisible());
    EXPECT_EQ(bar->GetScrollRange(), 50);
    EXPECT_EQ(bar->GetPos(), (RECT{0, 64, 250, 80}));
    layout.SetScrollPos(SIZE{30, 0});
    EXPECT_EQ(layout.GetItemAt(0)->GetPos().left, -30);
    // Wide enough again, the bar goes.
    layout.SetPos(RECT{0, 0, 400, 80});
    EXPECT_FALSE(bar->IsVisible());
    EXPECT_EQ(bar->GetScrollRange(), 0);
}

struct TileCase {
    const char* name;
    LPCWSTR layoutAttributes;
    LPCWSTR childAttributes;
    int children;
    std::vector<RECT> expected;
};

const TileCase kTileCases[] = {
    {"an item width makes three columns of 133 and centres each child in its cell", L"itemsize=\"120,80\"",
     L"width=\"100\" height=\"60\"", 4,
     {{16, 0, 116, 60}, {149, 0, 249, 60}, {282, 0, 382, 60}, {16, 60, 116, 120}}},
    {"children without a fixed height make rows of no height", L"columns=\"2\"", L"", 3,
     {{0, 0, 200, 0}, {200, 0, 400, 0}, {0, 0, 200, 0}}},
    {"child padding is halved at the row's ends", L"columns=\"2\" childpadding=\"10\"",
     L"height=\"30\"", 3, {{0, 0, 195, 30}, {205, 0, 400, 30}, {0, 40, 195, 70}}},
};

TEST(TileLayoutTest, CellsByTheTable)
{
    for (const TileCase& c : kTileCases) {
        SCOPED_TRACE(c.name);
        CTileLayoutUI layout;
        layout.ApplyAttributeList(c.layoutAttributes);
        for (int i = 0; i < c.children; ++i) {
            auto* child = new CControlUI;
            child->ApplyAttributeList(c.childAttributes);
            layout.Add(child);
        }
        layout.SetPos(RECT{0, 0, 400, 300});
        std::vector<RECT> rects;
        for (int i = 0; i < layout.GetCount(); ++i)
            rects.push_back(layout.GetItemAt(i)->GetPos());
        EXPECT_EQ(rects, c.expected);
    }
}

class TabLayoutTest : public SkinWindowTest {};

TEST_F(TabLayoutTest, SelectionFollowsThePagesAsTheyComeAndGo)
{
    SkinTestWindow window;
    ASSERT_TRUE(window.CreatePopup(0, 0, 100, 100));
    NotifyLog log;
    window.pm.AddNotifier(&log);
    auto* tabs = new CTabLayoutUI;
    tabs->SetName(L"tabs");
    LoggedControl* pages[3] = {new LoggedControl(L"p0"), new LoggedControl(L"p1"), new LoggedControl(L"p2")};
    for (LoggedControl* page : pages)
        tabs->Add(page);
    window.pm.AttachDialog(tabs);
    ::UpdateWindow(window);

    // The first visible page added is selected; the others are hidden.
    EXPECT_EQ(tabs->GetCurSel(), 0);
    EXPECT_TRUE(pages[0]->IsVisible());
    EXPECT_FALSE(pages[1]->IsVisible());
    EXPECT_FALSE(pages[2]->IsVisible());

    EXPECT_TRUE(tabs->SelectItem(2));
    EXPECT_TRUE(pages[2]->IsVisible());
    EXPECT_FALSE(pages[0]->IsVisible());
    EXPECT_EQ(log.Of(L"tabselect"), (std::vector<LoggedNotify>{{L"tabselect", L"tabs", 2}}));
    EXPECT_EQ(pages[2]->GetPos(), (RECT{0, 0, 100, 100}));
    // Selecting the selected page again, or a page out of range, sends
    // nothing.
    EXPECT_TRUE(tabs->SelectItem(2));
    EXPECT_FALSE(tabs->SelectItem(3));
    CControlUI stranger;
    EXPECT_FALSE(tabs->SelectItem(&stranger));
    EXPECT_EQ(log.Of(L"tabselect").size(), 1u);

    // A page inserted before the selection moves it along and stays hidden.
    auto* inserted = new LoggedControl(L"inserted");
    EXPECT_TRUE(tabs->AddAt(inserted, 0));
    EXPECT_EQ(tabs->GetCurSel(), 3);
    EXPECT_FALSE(inserted->IsVisible());

    // Removing a page before the selection moves it back; removing the
    // selected page selects the first.
    EXPECT_TRUE(tabs->Remove(inserted));
    EXPECT_EQ(tabs->GetCurSel(), 2);
    EXPECT_TRUE(tabs->Remove(pages[2]));
    EXPECT_EQ(tabs->GetCurSel(), 0);
    EXPECT_TRUE(tabs->GetItemAt(0)->IsVisible());
    tabs->RemoveAll();
    EXPECT_EQ(tabs->GetCurSel(), -1);
}

} // namespace

namespace {

// Skins may give any size a 32-bit number holds; the sums saturate (the
// sanitizer build checks that nothing overflows on the way).
TEST(LayoutArithmeticTest, HugeSizesSaturateInsteadOfOverflowing)
{
    CVerticalLayoutUI vertical;
    vertical.ApplyAttributeList(L"vscrollbar=\"true\" childpadding=\"2147483647\"");
    CHorizontalLayoutUI* row = nullptr;
    for (int i = 0; i < 3; ++i) {
        auto* child = new CControlUI;
        child->ApplyAttributeList(L"height=\"2147483647\" width=\"2147483647\" padding=\"-2147483648,5,2147483647,5\"");
        vertical.Add(child);
    }
    row = new CHorizontalLayoutUI;
    row->ApplyAttributeList(L"hscrollbar=\"true\" childpadding=\"-2147483648\"");
    for (int i = 0; i < 3; ++i) {
        auto* child = new CControlUI;
        child->ApplyAttributeList(L"float=\"true\" pos=\"-2147483648,-2147483648,2147483647,2147483647\" "
                                  L"relativepos=\"2147483647,2147483647,2147483647,2147483647\"");
        row->Add(child);
        row->Add(new CControlUI);
    }
    vertical.Add(row);
    for (const RECT& rc : {RECT{0, 0, 100, 100}, RECT{-2147483647, -2147483647, 2147483647, 2147483647},
                           RECT{0, 0, 300, 400}}) {
        vertical.SetPos(rc);
        vertical.SetScrollPos(SIZE{2147483647, 2147483647});
        vertical.LineDown();
        vertical.PageDown();
        vertical.EndDown();
    }
    // Every rectangle stays well-formed.
    for (int i = 0; i < vertical.GetCount(); ++i) {
        const RECT& rc = vertical.GetItemAt(i)->GetPos();
        EXPECT_LE(rc.left, rc.right);
        EXPECT_LE(rc.top, rc.bottom);
    }
}

} // namespace
