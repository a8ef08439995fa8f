/*
 * Handles a plain list row's events and paints its background from the owner's shared TListInfoUI.
 * Mouse events on a row that ignores the mouse, and any event the row does not use, go to the
 * owner through ToOwner.
 */
#include "SkinUI/control/ListElementUI.h"

#include "SkinUI/render/RenderEngine.h"

#include <cwchar>

namespace SkinUI {

LPCWSTR CListElementUI::GetClass() const
{
    return L"ListElementUI";
}

LPVOID CListElementUI::GetInterface(LPCWSTR pstrName)
{
    if (pstrName && wcscmp(pstrName, L"ListElement") == 0)
        return static_cast<CListElementUI*>(this);
    return CListItemRole::GetInterface(pstrName);
}

void CListElementUI::DoEvent(TEventUI& event)
{
    if (!IsMouseEnabled() && event.type >= kMouseEventFirst && event.type <= kMouseEventLast) {
        ToOwner(event);
        return;
    }
    // A double click or Return activates an enabled row. The event is consumed even when the row
    // is disabled, so it never reaches the owner.
    if (event.type == DoubleClick || (event.type == KeyDown && event.key == VK_RETURN)) {
        if (IsEnabled()) {
            Activate();
            Invalidate();
        }
        return;
    }
    ToOwner(event);
}

void CListElementUI::DrawItemBk(HDC hDC, const RECT& rcItem)
{
    if (!m_pOwner)
        return;
    TListInfoUI* pInfo = m_pOwner->GetListInfo();
    const listitem::TRowState row = RowState();
    // A zero colour counts as none. A state image that draws ends the painting; otherwise the
    // list's background image is tried, and a line is drawn when that fails.
    if (const DWORD color = listitem::BackgroundColor(*pInfo, row))
        CRenderEngine::DrawColor(hDC, m_rcItem, GetAdjustColor(color));
    if (listitem::DrawStateImage(*this, hDC, *pInfo, row))
        return;
    if (!DrawImage(hDC, pInfo->diBk))
        listitem::DrawLine(hDC, *pInfo, rcItem);
}

} // namespace SkinUI
