/*
 * A list row that is itself a horizontal layout of child controls. Its DoEvent handles the row's
 * own mouse and key events and passes the rest on through ToOwner. Its SetPos lines up the
 * children with the list header's columns. Its painting draws the row background from the list's
 * shared info and row state, then the children on top. The hot bit in m_uButtonState is set and
 * cleared by mouse enter and leave.
 */
#include "SkinUI/control/ListContainerElementUI.h"

#include "SkinUI/control/ListHeaderUI.h"
#include "SkinUI/control/ListUI.h"
#include "SkinUI/control/src/ListItemLook.h"
#include "SkinUI/render/RenderClip.h"
#include "SkinUI/render/RenderEngine.h"
#include "SkinUI/window/PaintManagerUI.h"

#include <cwchar>

namespace SkinUI {

LPCWSTR CListContainerElementUI::GetClass() const
{
    return L"ListContainerElementUI";
}

LPVOID CListContainerElementUI::GetInterface(LPCWSTR pstrName)
{
    if (pstrName && wcscmp(pstrName, L"ListContainerElement") == 0)
        return static_cast<CListContainerElementUI*>(this);
    return CListItemRole::GetInterface(pstrName);
}

void CListContainerElementUI::DoEvent(TEventUI& event)
{
    // A control that takes no mouse input hands every mouse event on unhandled. This relies on all
    // mouse event types lying in the one range kMouseEventFirst..kMouseEventLast.
    if (!IsMouseEnabled() && event.type >= kMouseEventFirst && event.type <= kMouseEventLast) {
        ToOwner(event);
        return;
    }
    switch (event.type) {
    case DoubleClick:
        if (IsEnabled()) {
            Activate();
            Invalidate();
        }
        return;
    case KeyDown:
        // Only Enter activates the row; any other key falls through to the owner.
        if (event.key == VK_RETURN) {
            if (IsEnabled()) {
                Activate();
                Invalidate();
            }
            return;
        }
        break;
    case LeftButtonDown:
    case RightButtonDown:
        if (IsEnabled()) {
            Select(true);
            Invalidate();
        }
        return;
    case LeftButtonUp:
        if (IsEnabled() && m_pManager)
            m_pManager->SendNotify(this, L"itemclick");
        return;
    case MouseMove:
        return;
    case MouseEnter:
        if (IsEnabled()) {
            m_uButtonState |= kHot;
            Invalidate();
        }
        return;
    case MouseLeave:
        if (m_uButtonState & kHot) {
            m_uButtonState &= ~kHot;
            Invalidate();
        }
        return;
    case TimerFired:
        if (m_pManager)
            m_pManager->SendNotify(this, L"timer", event.wParam, event.lParam);
        return;
    case ContextMenu:
        // When context menus are not in use, the event is not swallowed and goes on to the owner.
        if (IsContextMenuUsed()) {
            if (m_pManager)
                m_pManager->SendNotify(this, L"menu", event.wParam, event.lParam);
            return;
        }
        break;
    default:
        break;
    }
    ToOwner(event);
}

void CListContainerElementUI::SetPos(RECT rc)
{
    CHorizontalLayoutUI::SetPos(rc);
    if (!m_pOwner)
        return;
    // In a list with a visible header, child i spans header item i.
    auto* pOwnerControl = dynamic_cast<CControlUI*>(m_pOwner);
    // The owner is checked by its class name, so only an owner whose class is exactly ListUI gets
    // its columns applied; any other owner keeps the horizontal layout's placement.
    if (!pOwnerControl || wcscmp(pOwnerControl->GetClass(), L"ListUI") != 0)
        return;
    auto* pList = static_cast<CListUI*>(pOwnerControl);
    CListHeaderUI* pHeader = pList->GetHeader();
    if (!pHeader || !pHeader->IsVisible())
        return;
    const int nCount = m_items.GetSize();
    // Only as many children as there are header items are aligned; extra children keep their
    // layout place.
    for (int i = 0; i < nCount && i < pHeader->GetCount(); ++i) {
        auto* pChild = static_cast<CControlUI*>(m_items[i]);
        const RECT rcHeaderItem = pHeader->GetItemAt(i)->GetPos();
        // A header item with both edges at 0 is skipped, and its child keeps the width the layout
        // gave it.
        if (rcHeaderItem.left == 0 && rcHeaderItem.right == 0)
            continue;
        RECT rcChild = pChild->GetPos();
        rcChild.left = rcHeaderItem.left;
        rcChild.right = rcHeaderItem.right;
        pChild->SetPos(rcChild);
    }
}

void CListContainerElementUI::DoPaint(HDC hDC, const RECT& rcPaint)
{
    // m_rcPaint keeps the visible part for the drawing calls that follow. A row outside the paint
    // rectangle draws nothing, children included.
    if (!::IntersectRect(&m_rcPaint, &rcPaint, &m_rcItem))
        return;
    DrawItemBk(hDC, m_rcItem);
    CHorizontalLayoutUI::DoPaint(hDC, rcPaint);
}

void CListContainerElementUI::DrawItemBk(HDC hDC, const RECT& rcItem)
{
    if (!m_pOwner)
        return;
    TListInfoUI* pInfo = m_pOwner->GetListInfo();
    const listitem::TRowState row = RowState();
    if (const DWORD color = listitem::BackgroundColor(*pInfo, row))
        CRenderEngine::DrawColor(hDC, m_rcItem, GetAdjustColor(color));
    // A drawn state image takes the place of every background image and the line.
    if (listitem::DrawStateImage(*this, hDC, *pInfo, row))
        return;
    // Its own background image (on even rows only with alternate
    // backgrounds), else the list's, else the line.
    if (m_pBkImage && !m_pBkImage->m_sImage.IsEmpty()) {
        // For example, row index 3 gives 3 % 2 = 1, so with alternate backgrounds it shows only
        // its colour. Having its own image still stops the fallback to the list's image.
        if (!pInfo->bAlternateBk || m_iIndex % 2 == 0)
            DrawImage(hDC, *m_pBkImage);
        return;
    }
    if (!DrawImage(hDC, pInfo->diBk))
        listitem::DrawLine(hDC, *pInfo, rcItem);
}

} // namespace SkinUI
