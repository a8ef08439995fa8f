#include "SkinUI/control/ListBodyUI.h"

#include "SkinUI/control/ListHeaderUI.h"
#include "SkinUI/control/ListUI.h"
#include "SkinUI/control/ScrollBarUI.h"
#include "SkinUI/control/src/LayoutMath.h"
#include "SkinUI/render/RenderClip.h"

#include <algorithm>
#include <cassert>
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
    RecordPlaces();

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

    if (m_bPlaced) {
        // The rows that were in view leave it (or stay), the rows now in
        // view come into it; every other row is out of view before and
        // after, and keeps its rectangle out of the children's area.
        const std::pair<int, int> before = m_inView;
        m_inView = RowsInView();
        PlaceRows(before.first, before.second);
        PlaceRows(m_inView.first, m_inView.second);
    } else {
        for (int i = 0; i < m_items.GetSize(); ++i) {
            auto* pControl = static_cast<CControlUI*>(m_items[i]);
            if (!pControl->IsVisible() || pControl->IsFloat())
                continue;
            RECT rc = pControl->GetPos();
            ::OffsetRect(&rc, -dx, -dy);
            pControl->SetPos(rc);
        }
    }
    Invalidate();
}

// The record of the rows' places.

void CListBodyUI::RecordPlaces()
{
    m_bPlaced = false;
    m_rcRows.clear();
    m_inView = {0, 0};
    const int nCount = m_items.GetSize();
    if (nCount == 0)
        return;
    const CScrollBarUI* pVertical = VisibleVerticalBar();
    const CScrollBarUI* pHorizontal = VisibleHorizontalBar();
    const long long cx = pHorizontal ? pHorizontal->GetScrollPos() : 0;
    const long long cy = pVertical ? pVertical->GetScrollPos() : 0;

    // Pass 1: each row's rectangle at the unscrolled position. A hidden
    // row takes no room: it stands where the row before it ends.
    m_rcRows.resize(nCount);
    long long bottom = static_cast<long long>(GetInnerRect().top) + cy;
    for (int i = 0; i < nCount; ++i) {
        auto* pControl = static_cast<CControlUI*>(m_items[i]);
        if (pControl->IsFloat()) {
            // A floating row may lie anywhere: every row is then moved on
            // each scroll.
            m_rcRows.clear();
            return;
        }
        if (!pControl->IsVisible()) {
            const LONG y = layout::ClampToInt(bottom);
            m_rcRows[i] = RECT{0, y, 0, y};
            continue;
        }
        const RECT& rc = pControl->GetPos();
        m_rcRows[i] = layout::MakeRect(rc.left + cx, rc.top + cy, rc.right + cx, rc.bottom + cy);
        bottom = m_rcRows[i].bottom;
    }

    // Pass 2: the search for the rows in view needs tops and bottoms that
    // never go back up, as rows one below the other have; a negative child
    // padding can break that.
    for (int i = 1; i < nCount; ++i) {
        if (m_rcRows[i].top < m_rcRows[i - 1].top || m_rcRows[i].bottom < m_rcRows[i - 1].bottom) {
            m_rcRows.clear();
            return;
        }
    }
    m_bPlaced = true;
    m_inView = RowsInView();
}

std::pair<int, int> CListBodyUI::ChildrenMeeting(const RECT& rc) const
{
    if (!m_bPlaced)
        return CVerticalLayoutUI::ChildrenMeeting(rc);
    // In the unscrolled content, a row meets rc when it ends below rc's top
    // and starts above its bottom.
    const CScrollBarUI* pVertical = VisibleVerticalBar();
    const long long cy = pVertical ? pVertical->GetScrollPos() : 0;
    const long long top = rc.top + cy;
    const long long bottom = rc.bottom + cy;
    const auto first = std::upper_bound(m_rcRows.begin(), m_rcRows.end(), top,
                                        [](long long y, const RECT& row) { return y < row.bottom; });
    const auto last = std::lower_bound(first, m_rcRows.end(), bottom,
                                       [](const RECT& row, long long y) { return row.top < y; });
    return {static_cast<int>(first - m_rcRows.begin()), static_cast<int>(last - m_rcRows.begin())};
}

std::pair<int, int> CListBodyUI::RowsInView() const
{
    return ChildrenMeeting(GetInnerRect());
}

void CListBodyUI::PlaceRows(int iFirst, int iLast)
{
    assert(m_bPlaced && iFirst >= 0 && iLast <= m_items.GetSize());
    for (int i = iFirst; i < iLast; ++i) {
        auto* pControl = static_cast<CControlUI*>(m_items[i]);
        if (!pControl->IsVisible())
            continue;
        const RECT rc = GetItemPos(i);
        if (!::EqualRect(&rc, &pControl->GetPos()))
            pControl->SetPos(rc);
    }
}

RECT CListBodyUI::GetItemPos(int iIndex) const
{
    if (iIndex < 0 || iIndex >= m_items.GetSize())
        return RECT{0, 0, 0, 0};
    if (!m_bPlaced)
        return static_cast<CControlUI*>(m_items[iIndex])->GetPos();
    const CScrollBarUI* pVertical = VisibleVerticalBar();
    const CScrollBarUI* pHorizontal = VisibleHorizontalBar();
    const long long cx = pHorizontal ? pHorizontal->GetScrollPos() : 0;
    const long long cy = pVertical ? pVertical->GetScrollPos() : 0;
    const RECT& rc = m_rcRows[iIndex];
    return layout::MakeRect(rc.left - cx, rc.top - cy, rc.right - cx, rc.bottom - cy);
}

// A change of the items forgets the record until the next layout, which
// the change asks for.

bool CListBodyUI::Add(CControlUI* pControl)
{
    m_bPlaced = false;
    return CVerticalLayoutUI::Add(pControl);
}

bool CListBodyUI::AddAt(CControlUI* pControl, int iIndex)
{
    m_bPlaced = false;
    return CVerticalLayoutUI::AddAt(pControl, iIndex);
}

bool CListBodyUI::Remove(CControlUI* pControl)
{
    m_bPlaced = false;
    return CVerticalLayoutUI::Remove(pControl);
}

bool CListBodyUI::RemoveAt(int iIndex)
{
    m_bPlaced = false;
    return CVerticalLayoutUI::RemoveAt(iIndex);
}

void CListBodyUI::RemoveAll()
{
    m_bPlaced = false;
    CVerticalLayoutUI::RemoveAll();
}

bool CListBodyUI::SetItemIndex(CControlUI* pControl, int iNewIndex)
{
    m_bPlaced = false;
    return CVerticalLayoutUI::SetItemIndex(pControl, iNewIndex);
}

void CListBodyUI::DoEvent(TEventUI& event)
{
    if (m_pOwner)
        m_pOwner->DoEvent(event);
    else
        CVerticalLayoutUI::DoEvent(event);
}

int CListBodyUI::SortItems(PListCompareFunc pfnCompare, UINT_PTR dwData)
{
    if (!pfnCompare)
        return 0;
    m_bPlaced = false;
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
