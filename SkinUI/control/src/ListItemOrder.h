// What a list and a combo box share of keeping their items in order: each
// item knows its index and its owner, and the selected index follows the
// items as they come, go and move. The owner is the container whose
// GetItemAt, GetCount and FindSelectable see the items (a list's reach into
// its body) and whose "IListOwner" interface selects.
#pragma once

#include "SkinUI/control/ContainerUI.h"
#include "SkinUI/control/ListInterfaces.h"

namespace SkinUI::listitem {

// The control's list item interface, or null.
IListItemUI* AsListItem(CControlUI* pControl);

// Items from iFirst to iLast (to the last item when iLast is negative or
// beyond it) learn their indices again.
void Reindex(CContainerUI& owner, int iFirst, int iLast = -1);

// A control just put at iIndex among the owner's items: a list item learns
// its owner and index, the items after it theirs, and the selection moves
// with the item it was on.
void AfterAdd(CContainerUI& owner, CControlUI* pControl, int iIndex, int& iCurSel);

// The item at iIndex has left: the items after it learn their indices
// again; when it was the selected one, the selectable item in its place or
// the nearest before it is selected.
void AfterRemove(CContainerUI& owner, int iIndex, int& iCurSel);

// Moves pControl to iNewIndex with move (the container's own move), the
// indices and the selection following; false when pControl is not an item
// or the move fails.
template <class TMove>
bool MoveItem(CContainerUI& owner, CControlUI* pControl, int iNewIndex, int& iCurSel, TMove move)
{
    const int iOldIndex = owner.GetItemIndex(pControl);
    if (iOldIndex < 0)
        return false;
    if (iOldIndex == iNewIndex)
        return true;
    CControlUI* pSelected = iCurSel >= 0 ? owner.GetItemAt(iCurSel) : nullptr;
    if (!move(pControl, iNewIndex))
        return false;
    Reindex(owner, iOldIndex < iNewIndex ? iOldIndex : iNewIndex, iOldIndex < iNewIndex ? iNewIndex : iOldIndex);
    if (pSelected)
        iCurSel = owner.GetItemIndex(pSelected);
    return true;
}

} // namespace SkinUI::listitem
