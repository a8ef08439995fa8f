#include "SkinUI/control/ListElementUI.h"

#include "SkinUI/control/src/ListItemLook.h"
#include "SkinUI/core/AttributeTable.h"
#include "SkinUI/render/RenderEngine.h"
#include "SkinUI/window/PaintManagerUI.h"

#include <cwchar>

namespace SkinUI {

CListElementUI::CListElementUI() : m_iIndex(-1), m_bSelected(false), m_uButtonState(0), m_pOwner(nullptr) {}

LPCWSTR CListElementUI::GetClass() const
{
    return L"ListElementUI";
}

LPVOID CListElementUI::GetInterface(LPCWSTR pstrName)
{
    if (pstrName && wcscmp(pstrName, L"ListItem") == 0)
        return static_cast<IListItemUI*>(this);
    if (pstrName && wcscmp(pstrName, L"ListElement") == 0)
        return static_cast<CListElementUI*>(this);
    return CControlUI::GetInterface(pstrName);
}

UINT CListElementUI::GetControlFlags() const
{
    return ControlFlagListItem;
}

void CListElementUI::SetOwner(CControlUI* pOwner)
{
    m_pOwner = pOwner ? static_cast<IListOwnerUI*>(pOwner->GetInterface(L"IListOwner")) : nullptr;
}

void CListElementUI::SetVisible(bool bVisible)
{
    CControlUI::SetVisible(bVisible);
    // A hidden row cannot stay the selection.
    if (!IsVisible() && m_bSelected) {
        m_bSelected = false;
        if (m_pOwner)
            m_pOwner->SelectItem(-1);
    }
}

void CListElementUI::SetEnabled(bool bEnable)
{
    CControlUI::SetEnabled(bEnable);
    if (!IsEnabled())
        m_uButtonState = 0;
}

bool CListElementUI::Select(bool bSelect)
{
    if (!IsEnabled())
        return false;
    if (bSelect == m_bSelected)
        return true;
    m_bSelected = bSelect;
    if (bSelect && m_pOwner)
        m_pOwner->SelectItem(m_iIndex);
    Invalidate();
    return true;
}

bool CListElementUI::Expand(bool)
{
    return false;
}

void CListElementUI::DrawItemText(HDC, const RECT&) {}

bool CListElementUI::Activate()
{
    if (!CControlUI::Activate())
        return false;
    if (m_pManager)
        m_pManager->SendNotify(this, L"itemactivate");
    return true;
}

void CListElementUI::Invalidate()
{
    listitem::Invalidate(*this);
}

void CListElementUI::ToOwner(TEventUI& event)
{
    if (m_pOwner)
        m_pOwner->DoEvent(event);
    else
        CControlUI::DoEvent(event);
}

void CListElementUI::DoEvent(TEventUI& event)
{
    if (!IsMouseEnabled() && event.type >= kMouseEventFirst && event.type <= kMouseEventLast) {
        ToOwner(event);
        return;
    }
    if (event.type == DoubleClick || (event.type == KeyDown && event.key == VK_RETURN)) {
        if (IsEnabled()) {
            Activate();
            Invalidate();
        }
        return;
    }
    ToOwner(event);
}

void CListElementUI::SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue)
{
    static constexpr auto kAttributes = MakeAttributeTable<CListElementUI>({
        // Only "true" selects, as every other boolean attribute reads.
        {L"selected",
         [](CListElementUI& item, LPCWSTR pstrValue) {
             if (ParseAttributeBool(pstrValue))
                 item.Select(true);
         }},
    });
    if (!kAttributes.Apply(*this, pstrName, pstrValue))
        CControlUI::SetAttribute(pstrName, pstrValue);
}

void CListElementUI::DrawItemBk(HDC hDC, const RECT& rcItem)
{
    if (!m_pOwner)
        return;
    TListInfoUI* pInfo = m_pOwner->GetListInfo();
    const listitem::TRowState row = {m_iIndex, IsHot(), m_bSelected, IsEnabled()};
    if (const DWORD color = listitem::BackgroundColor(*pInfo, row))
        CRenderEngine::DrawColor(hDC, m_rcItem, GetAdjustColor(color));
    if (listitem::DrawStateImage(*this, hDC, *pInfo, row))
        return;
    if (!DrawImage(hDC, pInfo->diBk))
        listitem::DrawLine(hDC, *pInfo, rcItem);
}

} // namespace SkinUI
