/*
 * Draws a multi-column text row. Each cell's text comes from the list's text callback when there
 * is one, and otherwise from the row's stored column texts, and is drawn inside its header
 * column's rectangle. With HTML on, the links found while drawing are kept in m_pLinks, which is
 * created on first need. The events use those links for the hand cursor, the "link" notification
 * and the hot link. SetOwner also keeps the owner's IList interface, which painting needs.
 */
#include "SkinUI/control/ListTextElementUI.h"

#include "SkinUI/control/src/ListItemLook.h"
#include "SkinUI/render/RenderEngine.h"
#include "SkinUI/window/PaintManagerUI.h"

#include <cwchar>

namespace SkinUI {

CListTextElementUI::CListTextElementUI() : m_pList(nullptr) {}

CListTextElementUI::~CListTextElementUI() = default;

LPCWSTR CListTextElementUI::GetClass() const
{
    return L"ListTextElementUI";
}

LPVOID CListTextElementUI::GetInterface(LPCWSTR pstrName)
{
    if (pstrName && wcscmp(pstrName, L"ListTextElement") == 0)
        return static_cast<CListTextElementUI*>(this);
    return CListLabelElementUI::GetInterface(pstrName);
}

UINT CListTextElementUI::GetControlFlags() const
{
    // The cursor flag is added only while the row is enabled and has links, so the hand cursor can
    // be set over them.
    return IsEnabled() && GetLinkCount() > 0 ? ControlFlagListItem | ControlFlagCursor : ControlFlagListItem;
}

void CListTextElementUI::SetOwner(CControlUI* pOwner)
{
    CListLabelElementUI::SetOwner(pOwner);
    // An owner that does not answer "IList" leaves m_pList null, and the row then draws no text.
    m_pList = pOwner ? static_cast<IListUI*>(pOwner->GetInterface(L"IList")) : nullptr;
}

LPCWSTR CListTextElementUI::GetText(int iIndex) const
{
    return m_columns.GetAt(iIndex);
}

void CListTextElementUI::SetText(int iIndex, LPCWSTR pstrText)
{
    if (!m_pOwner)
        return;
    // Only indices below the owner's column count are stored, and nothing is stored without an
    // owner. The row repaints only when SetAt returns true.
    if (iIndex < 0 || iIndex >= m_pOwner->GetListInfo()->nColumns)
        return;
    if (m_columns.SetAt(iIndex, pstrText))
        Invalidate();
}

LPCWSTR CListTextElementUI::GetLinkContent(int iIndex) const
{
    if (!m_pLinks || iIndex < 0 || iIndex >= m_pLinks->count)
        return nullptr;
    return m_pLinks->texts[iIndex].GetData();
}

int CListTextElementUI::LinkAt(POINT pt) const
{
    if (!m_pLinks)
        return -1;
    // The first link whose rectangle holds the point wins; -1 means none.
    for (int i = 0; i < m_pLinks->count; ++i)
        if (::PtInRect(&m_pLinks->rects[i], pt))
            return i;
    return -1;
}

void CListTextElementUI::DoEvent(TEventUI& event)
{
    if (!IsMouseEnabled() && event.type >= kMouseEventFirst && event.type <= kMouseEventLast) {
        ToOwner(event);
        return;
    }

    // The links first.
    if (event.type == CursorQuery && LinkAt(event.mousePos) >= 0) {
        ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
        return;
    }
    // A release on a link is consumed, so it sends "link" with the link's index and no
    // "itemclick".
    if (event.type == LeftButtonUp && IsEnabled()) {
        const int iLink = LinkAt(event.mousePos);
        if (iLink >= 0) {
            if (m_pManager)
                m_pManager->SendNotify(this, L"link", iLink);
            return;
        }
    }
    if (GetLinkCount() > 0 && event.type == MouseMove) {
        const int iHot = LinkAt(event.mousePos);
        // The row repaints when the hot link changes. MouseMove still goes on to the label row
        // afterwards.
        if (iHot != m_pLinks->hot) {
            Invalidate();
            m_pLinks->hot = iHot;
        }
    }
    if (GetLinkCount() > 0 && event.type == MouseLeave && m_pLinks->hot != -1) {
        m_pLinks->hot = -1;
        Invalidate();
    }
    CListLabelElementUI::DoEvent(event);
}

SIZE CListTextElementUI::EstimateSize(SIZE)
{
    // Without an owner there is no item font; a row is then as high as
    // the default font's would make it.
    SIZE cXY = m_cxyFixed;
    if (cXY.cy == 0 && m_pManager) {
        static const TListInfoUI kNoOwner;
        cXY.cy = RowHeight(m_pOwner ? *m_pOwner->GetListInfo() : kNoOwner);
    }
    return cXY;
}

void CListTextElementUI::DrawItemText(HDC hDC, const RECT& rcItem)
{
    if (!m_pOwner || !m_pList || !m_pManager)
        return;
    const TListInfoUI& info = *m_pOwner->GetListInfo();
    const DWORD color = listitem::TextColor(info, {m_iIndex, IsHot(), m_bSelected, IsEnabled()});
    IListCallbackUI* pCallback = m_pList->GetTextCallback();

    // Pass 1: the cells, each under its column, collecting links.
    if (m_pLinks)
        m_pLinks->count = 0;
    for (int i = 0; i < info.nColumns; ++i) {
        // A cell takes its column's left and right edges and the row's top and bottom, then is
        // inset by the item padding.
        const RECT rcCell = {info.rcColumn[i].left, rcItem.top, info.rcColumn[i].right, rcItem.bottom};
        RECT rc = listitem::Inside(rcCell, info.rcTextPadding);
        LPCWSTR pstrText = pCallback ? pCallback->GetCellText(this, m_iIndex, i) : GetText(i);
        // Null or empty text draws nothing and adds no links.
        if (!pstrText || !*pstrText)
            continue;
        if (info.bShowHtml) {
            if (!m_pLinks)
                m_pLinks = std::make_unique<TLinks>();
            // nLinks goes in as the number of slots still free after m_pLinks->count. The value
            // that comes back is added to the count, so one cell's links follow the previous
            // cell's.
            int nLinks = kMaxLinks - m_pLinks->count;
            CRenderEngine::DrawHtmlText(hDC, &m_pManager->GetResourceCache(), rc, pstrText, color,
                                        &m_pLinks->rects[m_pLinks->count], &m_pLinks->texts[m_pLinks->count],
                                        nLinks, info.uTextStyle | DT_SINGLELINE, m_pManager->GetMousePos());
            m_pLinks->count += nLinks;
        } else {
            CRenderEngine::DrawText(hDC, rc, pstrText, color, m_pManager->GetFont(info.nFont),
                                    info.uTextStyle | DT_SINGLELINE,
                                    m_pManager->IsLayeredWindow() || m_pManager->IsUseGdiplusText());
        }
    }

    // Pass 2: the slots no link filled are cleared.
    if (m_pLinks)
        for (int i = m_pLinks->count; i < kMaxLinks; ++i) {
            m_pLinks->rects[i] = RECT{0, 0, 0, 0};
            m_pLinks->texts[i].Empty();
        }
}

} // namespace SkinUI
