/*
 * Keeps the list items' stored indices and the caller's selected index in step as items are added
 * to or removed from the owner.
 */
#include "SkinUI/control/src/ListItemOrder.h"

namespace SkinUI::listitem {

IListItemUI* AsListItem(CControlUI* pControl)
{
    return pControl ? static_cast<IListItemUI*>(pControl->GetInterface(L"ListItem")) : nullptr;
}

void Reindex(CContainerUI& owner, int iFirst, int iLast)
{
    const int nCount = owner.GetCount();
    // For example, with 5 items an iLast of -1 or 7 both reindex up to item 4.
    if (iLast < 0 || iLast >= nCount)
        iLast = nCount - 1;
    for (int i = iFirst < 0 ? 0 : iFirst; i <= iLast; ++i)
        if (IListItemUI* pItem = AsListItem(owner.GetItemAt(i)))
            pItem->SetIndex(i);
}

void AfterAdd(CContainerUI& owner, CControlUI* pControl, int iIndex, int& iCurSel)
{
    if (IListItemUI* pItem = AsListItem(pControl)) {
        pItem->SetOwner(&owner);
        pItem->SetIndex(iIndex);
    }
    Reindex(owner, iIndex + 1);
    // With the selection at 3, an insert at 2 or at 3 moves the selection to 4, following the
    // selected item.
    if (iCurSel >= iIndex)
        ++iCurSel;
}

void AfterRemove(CContainerUI& owner, int iIndex, int& iCurSel)
{
    Reindex(owner, iIndex);
    // When the selected item is removed, the index is cleared first, then whatever FindSelectable
    // returns from the removed slot is selected through IListOwner.
    if (iIndex == iCurSel && iCurSel >= 0) {
        iCurSel = -1;
        if (auto* pSelector = static_cast<IListOwnerUI*>(owner.GetInterface(L"IListOwner")))
            pSelector->SelectItem(owner.FindSelectable(iIndex, false));
    } else if (iIndex < iCurSel) {
        --iCurSel;
    }
}

} // namespace SkinUI::listitem
