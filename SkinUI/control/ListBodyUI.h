// The scrolling part of a list, holding its items. Its width to scroll
// follows the header's columns, its horizontal scrolling moves the header
// and the column rectangles with it, and it sorts its items.
//
// A list may hold a hundred thousand rows, so scrolling must not cost what
// the rows off screen hold. The body remembers where the last layout put
// every row, relative to the unscrolled content; a scroll then moves only
// the rows that were in view and the rows that come into view, and painting
// and hit testing look only at the rows in view. A row that stays out of
// view keeps the rectangle it last had, which is out of the children's area
// too; GetItemPos gives any row's true place.
#pragma once

#include "SkinUI/control/VerticalLayoutUI.h"

#include <vector>

namespace SkinUI {

class CListUI;

// Orders two items: negative when the first goes before the second, 0 when
// they are equal, positive otherwise.
using PListCompareFunc = int (*)(CControlUI* pFirst, CControlUI* pSecond, UINT_PTR dwData);

class CListBodyUI : public CVerticalLayoutUI {
public:
    explicit CListBodyUI(CListUI* pOwner);

    // Sorts the items, renumbers them and clears the selection; 0 without
    // a comparator, else 1.
    int SortItems(PListCompareFunc pfnCompare, UINT_PTR dwData);

    // Where the item at iIndex is at the current scroll position, whether
    // or not it is in view.
    RECT GetItemPos(int iIndex) const;

    bool Add(CControlUI* pControl) override;
    bool AddAt(CControlUI* pControl, int iIndex) override;
    bool Remove(CControlUI* pControl) override;
    bool RemoveAt(int iIndex) override;
    void RemoveAll() override;
    bool SetItemIndex(CControlUI* pControl, int iNewIndex) override;

    void SetPos(RECT rc) override;
    void SetScrollPos(SIZE szPos) override;
    void DoEvent(TEventUI& event) override;

protected:
    std::pair<int, int> ChildrenMeeting(const RECT& rc) const override;

private:
    // Moves the first column-count header items by dx and copies their
    // rectangles into the list's columns.
    void ShiftColumns(int dx);
    // Remembers where the layout just put every item; the record is kept
    // only when the items lie one below the other.
    void RecordPlaces();
    // The items in view at the current scroll position, as [first, last).
    std::pair<int, int> RowsInView() const;
    // Gives the items in [iFirst, iLast) their place at the current scroll
    // position.
    void PlaceRows(int iFirst, int iLast);

    CListUI* m_pOwner;
    // Each item's rectangle at scroll position (0, 0), valid while m_bPlaced.
    std::vector<RECT> m_rcRows;
    bool m_bPlaced = false;
    // The items last moved into view, as [first, last).
    std::pair<int, int> m_inView{0, 0};
};

} // namespace SkinUI
