// The tab layout: which child is selected as children come and go, and
// placing the selected one.
#include "SkinUI/control/TabLayoutUI.h"

#include "SkinUI/control/src/LayoutMath.h"
#include "SkinUI/core/AttributeTable.h"
#include "SkinUI/window/PaintManagerUI.h"

#include <cwchar>

namespace SkinUI {

using layout::ClampSize;

// -1 means no page is selected until the first visible child arrives.
CTabLayoutUI::CTabLayoutUI() : m_iCurSel(-1) {}

LPCWSTR CTabLayoutUI::GetClass() const
{
    return L"TabLayoutUI";
}

LPVOID CTabLayoutUI::GetInterface(LPCWSTR pstrName)
{
    if (pstrName && wcscmp(pstrName, L"TabLayout") == 0)
        return static_cast<CTabLayoutUI*>(this);
    return CContainerUI::GetInterface(pstrName);
}

bool CTabLayoutUI::Add(CControlUI* pControl)
{
    if (!CContainerUI::Add(pControl))
        return false;
    // The first visible child becomes the selection; every later child, visible or not, is hidden
    // so only one page shows.
    if (m_iCurSel == -1 && pControl->IsVisible())
        m_iCurSel = GetItemIndex(pControl);
    else
        pControl->SetVisible(false);
    return true;
}

bool CTabLayoutUI::AddAt(CControlUI* pControl, int iIndex)
{
    if (!CContainerUI::AddAt(pControl, iIndex))
        return false;
    // An insert into a layout with no selection and a visible control makes that control the
    // selection and leaves it shown.
    if (m_iCurSel == -1 && pControl->IsVisible()) {
        m_iCurSel = GetItemIndex(pControl);
        return true;
    }
    // A page put before the selected one moves the selection along.
    if (m_iCurSel != -1 && iIndex <= m_iCurSel)
        ++m_iCurSel;
    pControl->SetVisible(false);
    return true;
}

bool CTabLayoutUI::Remove(CControlUI* pControl)
{
    // The index is read before removal, as it is gone once the base has removed the control.
    const int index = GetItemIndex(pControl);
    if (!CContainerUI::Remove(pControl))
        return false;
    // Removing the selected page falls back to page 0 and shows it, or to no selection when
    // nothing is left.
    if (index == m_iCurSel) {
        if (GetCount() > 0) {
            m_iCurSel = 0;
            GetItemAt(0)->SetVisible(true);
        } else {
            m_iCurSel = -1;
        }
        NeedParentUpdate();
    } else if (index < m_iCurSel) {
        --m_iCurSel;
    }
    return true;
}

void CTabLayoutUI::RemoveAll()
{
    // Cleared first, so the selection never names a removed child.
    m_iCurSel = -1;
    CContainerUI::RemoveAll();
    NeedParentUpdate();
}

bool CTabLayoutUI::SelectItem(int iIndex)
{
    // Out of range gives false and changes nothing; choosing the current page gives true without
    // re-laying out or notifying.
    if (iIndex < 0 || iIndex >= GetCount())
        return false;
    if (iIndex == m_iCurSel)
        return true;

    const int iOldSel = m_iCurSel;
    m_iCurSel = iIndex;
    for (int i = 0; i < m_items.GetSize(); ++i) {
        auto* pControl = static_cast<CControlUI*>(m_items[i]);
        if (i == iIndex) {
            pControl->SetVisible(true);
            pControl->SetFocus();
            // Lays the container out again right away so the newly shown page gets its rectangle.
            SetPos(m_rcItem);
        } else {
            pControl->SetVisible(false);
        }
    }
    NeedParentUpdate();
    if (m_pManager) {
        m_pManager->SetNextTabControl(true);
        // WPARAM is the new index and LPARAM the previous one, which is -1 when there was none
        // before.
        m_pManager->SendNotify(this, L"tabselect", static_cast<WPARAM>(m_iCurSel), static_cast<LPARAM>(iOldSel));
    }
    return true;
}

bool CTabLayoutUI::SelectItem(CControlUI* pControl)
{
    const int index = GetItemIndex(pControl);
    // An unknown control gives false without touching the selection.
    return index >= 0 && SelectItem(index);
}

void CTabLayoutUI::SetPos(RECT rc)
{
    CControlUI::SetPos(rc);
    rc = GetInsetRect();
    for (int i = 0; i < m_items.GetSize(); ++i) {
        CControlUI* pControl = ChildToPlace(i);
        if (!pControl)
            continue;
        if (i != m_iCurSel)
            continue;

        // The selected page fills the area inside its padding.
        const RECT rcPadding = pControl->GetPadding();
        // Sums are done in long long so large rectangles and paddings cannot overflow int; for
        // example, an inner rect from 0 to 100 with 5 pixels of padding on every side gives left 5
        // and width 90.
        const long long left = static_cast<long long>(rc.left) + rcPadding.left;
        const long long top = static_cast<long long>(rc.top) + rcPadding.top;
        long long width = static_cast<long long>(rc.right) - rcPadding.right - left;
        long long height = static_cast<long long>(rc.bottom) - rcPadding.bottom - top;
        // Padding wider than the area gives a zero size rather than a negative one.
        if (width < 0)
            width = 0;
        if (height < 0)
            height = 0;
        const SIZE sz = pControl->EstimateSize(SIZE{layout::ClampToInt(width), layout::ClampToInt(height)});
        // A zero from EstimateSize means fill the space; either way the result is then kept within
        // the page's min and max.
        const long long cx = ClampSize(sz.cx == 0 ? width : sz.cx, pControl->GetMinWidth(), pControl->GetMaxWidth());
        const long long cy =
            ClampSize(sz.cy == 0 ? height : sz.cy, pControl->GetMinHeight(), pControl->GetMaxHeight());
        pControl->SetPos(layout::MakeRect(left, top, left + cx, top + cy));
    }
}

void CTabLayoutUI::SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue)
{
    static constexpr auto kAttributes = MakeAttributeTable<CTabLayoutUI>({
        {L"selectedid",
         [](CTabLayoutUI& tab, LPCWSTR pstrValue) { tab.SelectItem(ParseAttributeInt(pstrValue)); }},
    });
    // Attributes not in the table go to the container.
    if (!kAttributes.Apply(*this, pstrName, pstrValue))
        CContainerUI::SetAttribute(pstrName, pstrValue);
}

} // namespace SkinUI
