/*
 * Keeps a menu's list to menu items only, judged by interface rather than class name, and sizes it
 * from the items it shows. Adding an item hides the menu items nested in it, which appear only
 * once its sub-menu window takes them over.
 */
#include "SkinUI/control/MenuUI.h"

#include "SkinUI/control/ListHeaderUI.h"
#include "SkinUI/control/MenuElementUI.h"

#include <algorithm>
#include <cwchar>

namespace SkinUI {

CMenuUI::CMenuUI()
{
    // A menu shows no column header; the check covers a list that has none.
    if (GetHeader())
        GetHeader()->SetVisible(false);
}

LPCWSTR CMenuUI::GetClass() const
{
    return L"MenuUI";
}

LPVOID CMenuUI::GetInterface(LPCWSTR pstrName)
{
    if (pstrName && ::lstrcmpiW(pstrName, L"Menu") == 0)
        return static_cast<CMenuUI*>(this);
    return CListUI::GetInterface(pstrName);
}

bool CMenuUI::IsMenuItem(CControlUI* pControl)
{
    return pControl && pControl->GetInterface(L"MenuElement") != nullptr;
}

void CMenuUI::HideNestedItems(CControlUI* pControl)
{
    // Add and AddAt test IsMenuItem first, so the cast always has an item.
    auto* pItem = static_cast<CMenuElementUI*>(pControl->GetInterface(L"MenuElement"));
    for (int i = 0; i < pItem->GetCount(); ++i)
        if (IsMenuItem(pItem->GetItemAt(i)))
            pItem->GetItemAt(i)->SetInternVisible(false);
}

bool CMenuUI::Add(CControlUI* pControl)
{
    if (!IsMenuItem(pControl))
        return false;
    HideNestedItems(pControl);
    return CListUI::Add(pControl);
}

bool CMenuUI::AddAt(CControlUI* pControl, int iIndex)
{
    if (!IsMenuItem(pControl))
        return false;
    HideNestedItems(pControl);
    return CListUI::AddAt(pControl, iIndex);
}

bool CMenuUI::Remove(CControlUI* pControl)
{
    return IsMenuItem(pControl) && CListUI::Remove(pControl);
}

int CMenuUI::GetItemIndex(CControlUI* pControl) const
{
    // Anything that is not a menu item gives -1, as an item not found does.
    return IsMenuItem(pControl) ? CListUI::GetItemIndex(pControl) : -1;
}

bool CMenuUI::SetItemIndex(CControlUI* pControl, int iIndex)
{
    return IsMenuItem(pControl) && CListUI::SetItemIndex(pControl, iIndex);
}

void CMenuUI::SetAutoDestroy(bool bAuto)
{
    // Set on the list's body, which holds the items, and not on the list itself.
    GetList()->SetAutoDestroy(bAuto);
}

SIZE CMenuUI::StackedSize(const IContainerUI& container, SIZE szAvailable)
{
    SIZE szStack = {0, 0};
    for (int i = 0; i < container.GetCount(); ++i) {
        CControlUI* pControl = container.GetItemAt(i);
        // A hidden item takes no room: items of 100x24 and 140x24 plus a hidden 300x24 give
        // 140x48.
        if (!pControl->IsVisible())
            continue;
        const SIZE sz = pControl->EstimateSize(szAvailable);
        szStack.cy += sz.cy;
        szStack.cx = std::max(szStack.cx, sz.cx);
    }
    return szStack;
}

SIZE CMenuUI::EstimateSize(SIZE szAvailable)
{
    // The list's inset is not added.
    return StackedSize(*this, szAvailable);
}

} // namespace SkinUI
