// The list a menu window shows: a list without a header whose items are
// menu items only. Its size is what its visible items need.
#pragma once

#include "SkinUI/control/ListUI.h"

namespace SkinUI {

class CMenuUI : public CListUI {
public:
    CMenuUI();

    LPCWSTR GetClass() const override;
    LPVOID GetInterface(LPCWSTR pstrName) override;
    SIZE EstimateSize(SIZE szAvailable) override;

    // The visible children one above the other: the sum of their heights
    // and the largest width.
    static SIZE StackedSize(const IContainerUI& container, SIZE szAvailable);

    // Each accepts menu items only. An item's own nested items show only in
    // its sub-menu, so they are hidden as it is added.
    bool Add(CControlUI* pControl) override;
    bool AddAt(CControlUI* pControl, int iIndex) override;
    bool Remove(CControlUI* pControl) override;
    int GetItemIndex(CControlUI* pControl) const override;
    bool SetItemIndex(CControlUI* pControl, int iIndex) override;
    // Whether the items go with the menu. The list's own parts, its header
    // and body, always do.
    void SetAutoDestroy(bool bAuto) override;

private:
    static bool IsMenuItem(CControlUI* pControl);
    static void HideNestedItems(CControlUI* pControl);
};

} // namespace SkinUI
