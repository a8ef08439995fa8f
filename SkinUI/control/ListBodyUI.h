// The scrolling part of a list, holding its items. Its width to scroll
// follows the header's columns, its horizontal scrolling moves the header
// and the column rectangles with it, and it sorts its items.
#pragma once

#include "SkinUI/control/VerticalLayoutUI.h"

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

    void SetPos(RECT rc) override;
    void SetScrollPos(SIZE szPos) override;
    void DoEvent(TEventUI& event) override;
    void DoPaint(HDC hDC, const RECT& rcPaint) override;

private:
    // Moves the first column-count header items by dx and copies their
    // rectangles into the list's columns.
    void ShiftColumns(int dx);

    CListUI* m_pOwner;
};

} // namespace SkinUI
