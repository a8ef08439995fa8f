// Lists in a real window, built from skin markup: the header and its
// column rectangles, also while the body scrolls sideways; selection by
// keys, by removal, insertion and sorting; the rows' colours; text rows
// with links; container rows under the columns.
#include "SkinUI/control/ListContainerElementUI.h"
#include "SkinUI/control/ListHeaderItemUI.h"
#include "SkinUI/control/ListHeaderUI.h"
#include "SkinUI/control/ListTextElementUI.h"
#include "SkinUI/control/ListUI.h"
#include "SkinUI/control/ScrollBarUI.h"
#include "support/SkinWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kestrova::test;
using namespace SkinUI;

namespace {

class ListTest : public SkinMarkupTest {
protected:
    // A list of n label rows 20 pixels high, named "list", filling the
    // window; attributes go on the List element.
    void BuildRows(int n, const std::wstring& attributes = L"")
    {
        std::wstring rows;
        for (int i = 0; i < n; ++i)
            rows += L"<ListLabelElement name=\"row" + std::to_wstring(i) + L"\" text=\"row " + std::to_wstring(i) +
                    L"\" height=\"20\"/>";
        Build(L"<List name=\"list\" header=\"hidden\" bkcolor=\"#FFFFFFFF\" " + attributes + L">" + rows + L"</List>");
        list = Find<CListUI>(L"list");
        ASSERT_NE(list, nullptr);
    }
    IListItemUI* Item(int i) { return static_cast<IListItemUI*>(list->GetItemAt(i)->GetInterface(L"ListItem")); }
    // Every item knows its place.
    void ExpectConsecutiveIndices()
    {
        for (int i = 0; i < list->GetCount(); ++i)
            EXPECT_EQ(Item(i)->GetIndex(), i) << "item " << i;
    }
    void Key(WPARAM vk) { ::SendMessageW(window.GetHWND(), WM_KEYDOWN, vk, 0); }

    CListUI* list = nullptr;
};

TEST_F(ListTest, TheHeaderTakesThreeColumnsAndTheirRectanglesFollowTheBodysScroll)
{
    Build(L"<List name=\"list\" hscrollbar=\"true\"><ListHeader name=\"header\" height=\"24\">"
          L"<ListHeaderItem name=\"c0\" text=\"A\" width=\"100\"/><ListHeaderItem name=\"c1\" text=\"B\" width=\"150\"/>"
          L"<ListHeaderItem name=\"c2\" text=\"C\" width=\"200\"/></ListHeader>"
          L"<ListTextElement name=\"r0\"/><ListTextElement name=\"r1\"/></List>");
    list = Find<CListUI>(L"list");
    ASSERT_NE(list, nullptr);
    auto* header = Find<CListHeaderUI>(L"header");
    EXPECT_EQ(list->GetHeader(), header);
    EXPECT_EQ(static_cast<CContainerUI*>(list)->CContainerUI::GetItemAt(0), header);
    EXPECT_EQ(static_cast<CContainerUI*>(list)->CContainerUI::GetItemAt(1), list->GetList());
    EXPECT_EQ(list->GetCount(), 2);
    TListInfoUI* info = list->GetListInfo();
    ASSERT_EQ(info->nColumns, 3);

    const RECT expected[] = {{0, 0, 100, 24}, {100, 0, 250, 24}, {250, 0, 450, 24}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(header->GetItemAt(i)->GetPos(), expected[i]) << "column " << i;
        EXPECT_EQ(info->rcColumn[i], expected[i]) << "column " << i;
    }
    // The columns are wider than the window: the body scrolls sideways.
    ASSERT_TRUE(list->GetHorizontalScrollBar()->IsVisible());
    EXPECT_EQ(list->GetScrollRange().cx, 150);

    list->SetScrollPos(SIZE{30, 0});
    for (int i = 0; i < 3; ++i) {
        RECT moved = expected[i];
        ::OffsetRect(&moved, -30, 0);
        EXPECT_EQ(header->GetItemAt(i)->GetPos(), moved) << "column " << i;
        EXPECT_EQ(info->rcColumn[i], moved) << "column " << i;
    }
    // A new layout keeps them where the scroll put them.
    list->SetPos(list->GetPos());
    EXPECT_EQ(info->rcColumn[1], (RECT{70, 0, 220, 24}));
    // Rows lie under a visible header.
    EXPECT_EQ(list->GetItemAt(0)->GetPos().top, 24);
}

// Keys over rows some of which are disabled.
struct KeyCase {
    const char* name;
    std::vector<bool> enabled;
    int start;
    std::vector<WPARAM> keys;
    int expected;
};

void PrintTo(const KeyCase& c, std::ostream* out)
{
    *out << c.name;
}

class ListKeyTest : public ListTest, public testing::WithParamInterface<KeyCase> {};

TEST_P(ListKeyTest, KeysSkipDisabledRows)
{
    const KeyCase& c = GetParam();
    BuildRows(static_cast<int>(c.enabled.size()));
    for (size_t i = 0; i < c.enabled.size(); ++i)
        list->GetItemAt(static_cast<int>(i))->SetEnabled(c.enabled[i]);
    if (c.start >= 0) {
        ASSERT_TRUE(list->SelectItem(c.start));
    }
    list->SetFocus();
    for (WPARAM key : c.keys)
        Key(key);
    EXPECT_EQ(list->GetCurSel(), c.expected);
}

const KeyCase kKeyCases[] = {
    {"HomeSkipsADisabledFirstRow", {false, true, true}, -1, {VK_HOME}, 1},
    {"UpFromTheFirstSelectableStays", {false, true, true}, 1, {VK_UP}, 1},
    {"DownSkipsADisabledRow", {true, false, true}, 0, {VK_DOWN}, 2},
    {"DownAtTheEndStays", {true, true, true}, 2, {VK_DOWN}, 2},
    {"EndSelectsTheLastRow", {true, true, true}, 0, {VK_END}, 2},
    // Kept as designed: a disabled last row leaves nothing selected.
    {"EndWithADisabledLastRowClears", {true, true, false}, 0, {VK_END}, -1},
    {"UpSkipsADisabledRow", {true, false, true}, 2, {VK_UP}, 0},
    {"HomeThenDownTwice", {true, true, true, true}, -1, {VK_HOME, VK_DOWN, VK_DOWN}, 2},
};

INSTANTIATE_TEST_SUITE_P(Keys, ListKeyTest, testing::ValuesIn(kKeyCases),
                         [](const testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

TEST_F(ListTest, RemovingTheSelectedRowSelectsTheRowInItsPlaceOrTheNearestBefore)
{
    BuildRows(5);
    ASSERT_TRUE(list->SelectItem(3));
    CControlUI* former4 = list->GetItemAt(4);
    ASSERT_TRUE(list->RemoveAt(3));
    EXPECT_EQ(list->GetCurSel(), 3);
    EXPECT_EQ(list->GetItemAt(3), former4);
    EXPECT_TRUE(Item(3)->IsSelected());
    ExpectConsecutiveIndices();

    // The row taking the place is disabled: the nearest before it.
    list->GetItemAt(3)->SetEnabled(false);
    ASSERT_TRUE(list->SelectItem(2));
    list->GetItemAt(3)->SetEnabled(false);
    ASSERT_TRUE(list->Remove(list->GetItemAt(2)));
    EXPECT_EQ(list->GetCurSel(), 1);

    // Removing a row before the selection moves it down by one.
    ASSERT_TRUE(list->RemoveAt(0));
    EXPECT_EQ(list->GetCurSel(), 0);
    ExpectConsecutiveIndices();
    EXPECT_FALSE(list->RemoveAt(7));
    EXPECT_FALSE(list->RemoveAt(-1));
}

TEST_F(ListTest, AddAtAndSortItemsKeepIndicesConsecutive)
{
    BuildRows(4);
    ASSERT_TRUE(list->SelectItem(2));
    auto* added = new CListLabelElementUI;
    added->SetText(L"added");
    ASSERT_TRUE(list->AddAt(added, 0));
    EXPECT_EQ(list->GetCurSel(), 3);
    EXPECT_EQ(Item(0)->GetOwner(), static_cast<IListOwnerUI*>(list));
    ExpectConsecutiveIndices();

    // Sorted by text, descending.
    auto byTextDescending = [](CControlUI* a, CControlUI* b, UINT_PTR) {
        return -wcscmp(a->GetText().GetData(), b->GetText().GetData());
    };
    EXPECT_EQ(list->SortItems(nullptr, 0), 0);
    EXPECT_EQ(list->SortItems(byTextDescending, 0), 1);
    const wchar_t* order[] = {L"row 3", L"row 2", L"row 1", L"row 0", L"added"};
    for (int i = 0; i < 5; ++i)
        EXPECT_STREQ(list->GetItemAt(i)->GetText().GetData(), order[i]);
    ExpectConsecutiveIndices();
    EXPECT_EQ(list->GetCurSel(), -1);
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(Item(i)->IsSelected());

    // Moving a row keeps the selection on the same row.
    ASSERT_TRUE(list->SelectItem(1));
    CControlUI* selected = list->GetItemAt(1);
    ASSERT_TRUE(list->SetItemIndex(list->GetItemAt(4), 0));
    EXPECT_EQ(list->GetItemAt(list->GetCurSel()), selected);
    ExpectConsecutiveIndices();
}

TEST_F(ListTest, ItemSelectTellsTheNewAndTheOldIndex)
{
    BuildRows(4);
    std::vector<std::pair<WPARAM, LPARAM>> selects;
    notifications.hook = [&](TNotifyUI& msg) {
        if (msg.type == L"itemselect")
            selects.emplace_back(msg.wParam, msg.lParam);
    };
    Click(10, 30);
    Click(10, 70);
    list->SelectItem(2);
    EXPECT_EQ(selects, (std::vector<std::pair<WPARAM, LPARAM>>{{1, -1}, {3, 1}, {2, 3}}));
    EXPECT_EQ(Count(L"itemclick"), 2u);

    // A hidden selected row leaves nothing selected.
    list->GetItemAt(2)->SetVisible(false);
    EXPECT_EQ(list->GetCurSel(), -1);
    EXPECT_FALSE(list->SelectItem(9));
}

TEST_F(ListTest, SelectedAttributeSelectsOnlyForTrue)
{
    Build(L"<List name=\"list\"><ListLabelElement text=\"a\" selected=\"false\"/>"
          L"<ListLabelElement text=\"b\"/><ListLabelElement text=\"c\" selected=\"true\"/></List>");
    list = Find<CListUI>(L"list");
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(Item(0)->IsSelected());
    EXPECT_TRUE(Item(2)->IsSelected());
}

struct AlignCase {
    const wchar_t* value;
    UINT expected;
};

TEST_F(ListTest, ItemAlignSetsTheHorizontalFlags)
{
    const AlignCase cases[] = {
        {L"right", DT_VCENTER | DT_RIGHT},
        {L"center", DT_VCENTER | DT_CENTER},
        {L"left", DT_VCENTER},
        {L"left right", DT_VCENTER | DT_RIGHT},
        {L"center left", DT_VCENTER | DT_CENTER},
        {L"none", DT_VCENTER},
    };
    for (const AlignCase& c : cases) {
        CListUI plain;
        plain.SetAttribute(L"itemalign", c.value);
        EXPECT_EQ(plain.GetItemTextStyle(), c.expected) << std::wstring(c.value).size();
    }
    CListUI ellipsis;
    ellipsis.SetAttribute(L"itemendellipsis", L"true");
    EXPECT_EQ(ellipsis.GetItemTextStyle(), static_cast<UINT>(DT_VCENTER | DT_END_ELLIPSIS));
}

TEST_F(ListTest, AlternateRowsLeaveTheirBackgroundAndHotRowsTakeTheHotColour)
{
    BuildRows(4, L"itembkcolor=\"#FFFF0000\" itemaltbk=\"true\" itemhotbkcolor=\"#FF00FF00\" "
                 L"itemselectedbkcolor=\"#FF0000FF\" itemdisabledbkcolor=\"#FF808080\"");
    window.Repaint();
    // Rows 0 and 2 red, 1 and 3 the list's white.
    EXPECT_EQ(window.PixelAt(150, 5), 0xFF0000u);
    EXPECT_EQ(window.PixelAt(150, 25), 0xFFFFFFu);
    EXPECT_EQ(window.PixelAt(150, 45), 0xFF0000u);

    // An odd hot row still shows the hot colour.
    Mouse(WM_MOUSEMOVE, 150, 25);
    window.Repaint();
    EXPECT_EQ(window.PixelAt(150, 25), 0x00FF00u);

    // A selected and disabled row shows the disabled colour.
    ASSERT_TRUE(list->SelectItem(2));
    window.Repaint();
    EXPECT_EQ(window.PixelAt(150, 45), 0x0000FFu);
    list->GetItemAt(2)->SetEnabled(false);
    window.Repaint();
    EXPECT_EQ(window.PixelAt(150, 45), 0x808080u);
}

TEST_F(ListTest, TextRowsCountTheirLinksAndSendLinkWithItsIndex)
{
    Build(L"<List name=\"list\" itemshowhtml=\"true\"><ListHeader height=\"20\">"
          L"<ListHeaderItem width=\"120\"/><ListHeaderItem width=\"100\"/><ListHeaderItem width=\"80\"/></ListHeader>"
          L"<ListTextElement name=\"row\" height=\"24\"/></List>");
    list = Find<CListUI>(L"list");
    auto* row = Find<CListTextElementUI>(L"row");
    ASSERT_NE(row, nullptr);
    row->SetText(0, L"{a one}1{/a} {a two}2{/a}");
    row->SetText(1, L"{a three}3{/a}");
    row->SetText(2, L"plain");
    row->SetText(3, L"past the columns");
    EXPECT_EQ(row->GetText(3), nullptr);
    window.Repaint();

    ASSERT_EQ(row->GetLinkCount(), 3);
    EXPECT_STREQ(row->GetLinkContent(1), L"two");
    EXPECT_STREQ(row->GetLinkContent(2), L"three");
    EXPECT_EQ(row->GetLinkContent(3), nullptr);
    EXPECT_EQ(row->GetLinkContent(-1), nullptr);
    EXPECT_EQ(row->GetControlFlags(), ControlFlagListItem | ControlFlagCursor);
    const RECT rc = row->GetLinkRect(1);
    EXPECT_LT(rc.right, 120);
    Click((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
    ASSERT_EQ(Count(L"link"), 1u);
    EXPECT_EQ(notifications.Of(L"link")[0].wParam, 1u);

    // Plain text has no links.
    list->SetItemShowHtml(false);
    window.Repaint();
    EXPECT_EQ(row->GetLinkCount(), 0);
    EXPECT_EQ(row->GetControlFlags(), ControlFlagListItem);
}

TEST_F(ListTest, AContainerRowLinesItsChildrenUpUnderTheColumns)
{
    Build(L"<List name=\"list\"><ListHeader height=\"20\"><ListHeaderItem width=\"70\"/>"
          L"<ListHeaderItem name=\"second\" width=\"110\"/></ListHeader>"
          L"<ListContainerElement height=\"30\"><Control/><Control name=\"cell\"/></ListContainerElement></List>");
    auto* second = Find<CListHeaderItemUI>(L"second");
    auto* cell = Find<CControlUI>(L"cell");
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->GetPos().left, second->GetPos().left);
    EXPECT_EQ(cell->GetPos().right, second->GetPos().right);
    EXPECT_EQ(cell->GetPos().top, 20);
}

TEST_F(ListTest, AHeaderItemDraggedByItsSeparatorStaysWiderThanItsMinimum)
{
    Build(L"<List name=\"list\"><ListHeader height=\"20\"><ListHeaderItem name=\"c0\" width=\"60\"/>"
          L"<ListHeaderItem/></ListHeader></List>");
    auto* column = Find<CListHeaderItemUI>(L"c0");
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(column->GetMinWidth(), 16);
    // A press on the separator and a drag far to the left.
    Mouse(WM_MOUSEMOVE, 58, 10);
    Mouse(WM_LBUTTONDOWN, 58, 10);
    Mouse(WM_MOUSEMOVE, 38, 10);
    EXPECT_EQ(column->GetFixedWidth(), 40);
    Mouse(WM_MOUSEMOVE, 0, 10);
    Mouse(WM_LBUTTONUP, 0, 10);
    EXPECT_GT(column->GetFixedWidth(), 16);
    EXPECT_EQ(Count(L"headerclick"), 0u);
    // A click elsewhere on it is a header click.
    Click(10, 10);
    EXPECT_EQ(Count(L"headerclick"), 1u);
}

TEST_F(ListTest, ALabelRowIsAsHighAsTheItemFontWithRoomAndPadding)
{
    Build(L"<List name=\"list\" itemtextpadding=\"1,2,3,4\"><ListLabelElement name=\"row\" text=\"label\"/></List>");
    auto* row = Find<CListLabelElementUI>(L"row");
    ASSERT_NE(row, nullptr);
    const int cyFont = window.pm.GetFontInfo(-1)->tm.tmHeight;
    ASSERT_GT(cyFont, 0);
    const SIZE sz = row->EstimateSize(SIZE{300, 200});
    EXPECT_EQ(sz.cy, cyFont + 8 + 2 + 4);
    EXPECT_GT(sz.cx, 1 + 3);
    // Without an owner there is nothing to measure with.
    CListLabelElementUI alone;
    EXPECT_EQ(alone.EstimateSize(SIZE{100, 100}).cy, 0);
}

TEST_F(ListTest, TheWheelScrollsOrSelects)
{
    BuildRows(30, L"vscrollbar=\"true\"");
    ::SendMessageW(window.GetHWND(), WM_MOUSEMOVE, 0, MAKELPARAM(100, 100));
    POINT pt = {100, 100};
    ::ClientToScreen(window.GetHWND(), &pt);
    ::SendMessageW(window.GetHWND(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), MAKELPARAM(pt.x, pt.y));
    EXPECT_GT(list->GetScrollPos().cy, 0);
    EXPECT_EQ(list->GetCurSel(), -1);

    list->SetScrollSelect(true);
    ::SendMessageW(window.GetHWND(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), MAKELPARAM(pt.x, pt.y));
    EXPECT_EQ(list->GetCurSel(), 0);

    // Selecting a row below the page scrolls it into view.
    ASSERT_TRUE(list->SelectItem(29));
    EXPECT_EQ(list->GetItemAt(29)->GetPos().bottom, list->GetList()->GetInnerRect().bottom);
}

// A long list moves only the rows in view when it scrolls. After each jump
// of a sequence, every row's place is the one a full layout gives, the rows
// out of view lie outside the body's area (so nothing paints or hits them),
// and a click lands on the row under the mouse. The rows differ in height
// and one of them is hidden.
TEST_F(ListTest, ScrollingPlacesTheRowsInViewWhereAFullLayoutPutsThem)
{
    constexpr int kRows = 600;
    BuildRows(kRows, L"vscrollbar=\"true\"");
    for (int i = 0; i < kRows; ++i)
        list->GetItemAt(i)->SetFixedHeight(20 + (i % 3) * 7);
    list->GetItemAt(5)->SetVisible(false);
    window.Repaint();
    CListBodyUI* body = static_cast<CListBodyUI*>(list->GetList());
    const int range = list->GetScrollRange().cy;
    ASSERT_GT(range, 10000);

    const int positions[] = {37, 5000, range, 123, 0, range / 2, range / 2 + 1, 9};
    for (int position : positions) {
        list->SetScrollPos(SIZE{0, position});
        ASSERT_EQ(list->GetScrollPos().cy, position);
        const RECT rcInner = body->GetInnerRect();
        std::vector<RECT> places(kRows);
        int inView = 0;
        for (int i = 0; i < kRows; ++i) {
            places[i] = body->GetItemPos(i);
            CControlUI* row = list->GetItemAt(i);
            RECT meet;
            const bool bMeets = ::IntersectRect(&meet, &places[i], &rcInner) != FALSE;
            if (!row->IsVisible())
                continue;
            if (bMeets) {
                ++inView;
                EXPECT_EQ(row->GetPos(), places[i]) << "row " << i << " at " << position;
            } else {
                EXPECT_FALSE(::IntersectRect(&meet, &row->GetPos(), &rcInner)) << "row " << i << " at " << position;
            }
        }
        EXPECT_GT(inView, 5);

        // The middle of the body hits the row a full layout puts there.
        const POINT pt = {(rcInner.left + rcInner.right) / 2, (rcInner.top + rcInner.bottom) / 2};
        Click(pt.x, pt.y);
        ASSERT_GE(list->GetCurSel(), 0);
        EXPECT_TRUE(::PtInRect(&places[list->GetCurSel()], pt)) << "at " << position;

        list->SetPos(list->GetPos());
        for (int i = 0; i < kRows; ++i) {
            if (list->GetItemAt(i)->IsVisible()) {
                ASSERT_EQ(list->GetItemAt(i)->GetPos(), places[i]) << "row " << i << " at " << position;
            }
        }
    }

    // The keys reach the last row and bring it into view.
    Key(VK_END);
    EXPECT_EQ(list->GetCurSel(), kRows - 1);
    EXPECT_EQ(list->GetItemAt(kRows - 1)->GetPos().bottom, body->GetInnerRect().bottom);
    EXPECT_EQ(list->GetScrollPos().cy, range);
}

// Ten thousand random additions, removals, sorts, selections and key
// presses: the indices stay consecutive, the selection stays on a selected
// row, and (under the sanitizers) nothing leaks or dangles.
TEST_F(ListTest, TenThousandRandomStepsKeepTheListConsistent)
{
    BuildRows(10, L"vscrollbar=\"true\"");
    uint32_t seed = 12345;
    auto next = [&seed](uint32_t bound) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % bound;
    };
    auto byPointer = [](CControlUI* a, CControlUI* b, UINT_PTR) { return a < b ? -1 : (a > b ? 1 : 0); };
    for (int step = 0; step < 10000; ++step) {
        const int count = list->GetCount();
        const int index = static_cast<int>(next(static_cast<uint32_t>(count + 2))) - 1;
        switch (next(7)) {
        case 0:
        case 1: {
            auto* row = new CListLabelElementUI;
            row->SetText(L"new");
            row->SetFixedHeight(20);
            if (!list->AddAt(row, index < 0 ? 0 : index))
                delete row;
            break;
        }
        case 2: list->RemoveAt(index); break;
        case 3: list->SelectItem(index); break;
        case 4:
            if (next(20) == 0)
                list->SortItems(byPointer, 0);
            break;
        case 5:
            if (CControlUI* row = list->GetItemAt(index))
                row->SetEnabled(next(4) != 0);
            break;
        case 6: Key(next(2) ? VK_DOWN : VK_UP); break;
        }
        if (step % 1000 == 999)
            window.Repaint();
        ASSERT_LT(list->GetCurSel(), list->GetCount());
        if (list->GetCurSel() >= 0) {
            ASSERT_TRUE(Item(list->GetCurSel())->IsSelected()) << "step " << step;
        }
    }
    ExpectConsecutiveIndices();
    list->RemoveAll();
    EXPECT_EQ(list->GetCurSel(), -1);
}

} // namespace
