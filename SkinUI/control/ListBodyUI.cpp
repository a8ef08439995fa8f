#include "SkinUI/control/ListBodyUI.h"

#include "SkinUI/control/ListHeaderUI.h"
#include "SkinUI/control/ListUI.h"
#include "SkinUI/control/ScrollBarUI.h"
#include "SkinUI/control/src/LayoutMath.h"
#include "SkinUI/render/RenderClip.h"

#include <algorithm>
#include <vector>

namespace SkinUI {

CListBodyUI::CListBodyUI(CListUI* pOwner) : m_pOwner(pOwner) {}

void CListBodyUI::SetPos(RECT rc)
{
    CListHeaderUI* pHeader = m_pOwner ? m_pOwner->GetHeader() : nullptr;
    const bool bColumns = pHeader && pHeader->GetCount() > 0;

    // The width to scroll is the header's, not the widest item's: the
    // horizontal bar comes, changes its range or goes before the items
    // are placed.
    if (bColumns && m_pHorizontalScrollBar) {
        SIZE szAvailable = {rc.right - rc.left, rc.bottom - rc.top};
        const long long cxNeeded = std::max<LONG>(0, pHeader->EstimateSize(szAvailable).cx);
        long long cxRoom = static_cast<long long>(rc.right) - rc.left - m_rcInset.left - m_rcInset.right;
        if (CScrollBarUI* pBar = VisibleVerticalBar())
            cxRoom -= pBar->GetFixedWidth();
        if (cxNeeded > cxRoom) {
            m_pHorizontalScrollBar->SetVisible(true);
            m_pHorizontalScrollBar->SetScrollRange(layout::ClampToInt(cxNeeded - cxRoom));
        } else if (m_pHorizontalScrollBar->IsVisible()) {
            m_pHorizontalScrollBar->SetVisible(false);
            m_pHorizontalScrollBar->SetScrollRange(0);
            m_pHorizontalScrollBar->SetScrollPos(0);
        }
    }

    CVerticalLayoutUI::SetPos(rc);

    // The header's left edge scrolls with the body.
    if (bColumns)
        if (CScrollBarUI* pBar = VisibleHorizontalBar())
            pHeader->MoveLeftEdge(m_rcItem.left + m_rcInset.left - pBar->GetScrollPos());
}

void CListBodyUI::ShiftColumns(int dx)
{
    CListHeaderUI* pHeader = m_pOwner->GetHeader();
    TListInfoUI* pInfo = m_pOwner->GetListInfo();
    pInfo->nColumns = std::min(pHeader->GetCount(), kMaxListColumns);
    const bool bHidden = !pHeader->IsVisible();
    if (bHidden)
        for (int i = 0; i < pHeader->GetCount(); ++i)
            pHeader->GetItemAt(i)->SetInternVisible(true);
    for (int i = 0; i < pInfo->nColumns; ++i) {
        CControlUI* pItem = pHeader->GetItemAt(i);
        if (!pItem->IsVisible() || pItem->IsFloat())
            continue;
        RECT rcItem = pItem->GetPos();
        ::OffsetRect(&rcItem, -dx, 0);
        pItem->SetPos(rcItem);
        pInfo->rcColumn[i] = pItem->GetPos();
    }
    if (bHidden)
        for (int i = 0; i < pHeader->GetCount(); ++i)
            pHeader->GetItemAt(i)->SetInternVisible(false);
}

void CListBodyUI::SetScrollPos(SIZE szPos)
{
    int dx = 0;
    int dy = 0;
    if (CScrollBarUI* pBar = VisibleVerticalBar()) {
        const int old = pBar->GetScrollPos();
        pBar->SetScrollPos(szPos.cy);
        dy = pBar->GetScrollPos() - old;
    }
    if (CScrollBarUI* pBar = VisibleHorizontalBar()) {
        const int old = pBar->GetScrollPos();
        pBar->SetScrollPos(szPos.cx);
        dx = pBar->GetScrollPos() - old;
    }
    if (dx == 0 && dy == 0)
        return;

    if (dx != 0 && m_pOwner && m_pOwner->GetHeader())
        ShiftColumns(dx);

    for (int i = 0; i < m_items.GetSize(); ++i) {
        auto* pControl = static_cast<CControlUI*>(m_items[i]);
        if (!pControl->IsVisible() || pControl->IsFloat())
            continue;
        RECT rc = pControl->GetPos();
        ::OffsetRect(&rc, -dx, -dy);
        pControl->SetPos(rc);
    }
    Invalidate();
}

void CListBodyUI::DoEvent(TEventUI& event)
{
    if (m_pOwner)
        m_pOwner->DoEvent(event);
    else
        CVerticalLayoutUI::DoEvent(event);
}

void CListBodyUI::DoPaint(HDC hDC, const RECT& rcPaint)
{
    CVerticalLayoutUI::DoPaint(hDC, rcPaint);
}

int CListBodyUI::SortItems(PListCompareFunc pfnCompare, UINT_PTR dwData)
{
    if (!pfnCompare)
        return 0;
    const int nCount = m_items.GetSize();
    std::vector<CControlUI*> items(nCount);
    for (int i = 0; i < nCount; ++i)
        items[i] = static_cast<CControlUI*>(m_items[i]);
    std::sort(items.begin(), items.end(),
              [&](CControlUI* a, CControlUI* b) { return pfnCompare(a, b, dwData) < 0; });
    for (int i = 0; i < nCount; ++i) {
        m_items.SetAt(i, items[i]);
        if (auto* pItem = static_cast<IListItemUI*>(items[i]->GetInterface(L"ListItem"))) {
            pItem->SetIndex(i);
            pItem->Select(false);
        }
    }
    if (m_pOwner)
        m_pOwner->SelectItem(-1);
    if (m_pManager) {
        SetPos(m_rcItem);
        Invalidate();
    }
    return 1;
}

} // namespace SkinUI
