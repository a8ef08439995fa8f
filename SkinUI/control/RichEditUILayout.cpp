// The rich edit's place and look: the text area inside the content area,
// the vertical bar it keeps for long text, its scroll bars mapped onto the
// text services' scrolling, and painting (status image, text, tip value,
// children and bars).
#include "SkinUI/control/RichEditUI.h"

#include "SkinUI/control/ScrollBarUI.h"
#include "SkinUI/control/TxtWinHost.h"
#include "SkinUI/control/src/LayoutMath.h"
#include "SkinUI/render/RenderClip.h"
#include "SkinUI/render/RenderEngine.h"
#include "SkinUI/window/PaintManagerUI.h"

#include <algorithm>

namespace SkinUI {

namespace {

// The largest position WM_VSCROLL and WM_HSCROLL carry in their high word
// without its sign bit.
constexpr int kMaxThumbPosition = 0x7FFF;

} // namespace

RECT CRichEditUI::ContentRect() const
{
    RECT rc = GetInsetRect();
    TakeOffScrollBars(rc);
    return rc;
}

RECT CRichEditUI::TextRect() const
{
    RECT rc = ContentRect();
    rc.left += m_rcTextPadding.left;
    rc.top += m_rcTextPadding.top;
    rc.right -= m_rcTextPadding.right;
    rc.bottom -= m_rcTextPadding.bottom;
    return rc;
}

LONG CRichEditUI::NaturalHeightWithoutBar(const RECT& rcText) const
{
    LONG lWidth = rcText.right - rcText.left + (m_pVerticalScrollBar ? m_pVerticalScrollBar->GetFixedWidth() : 0);
    LONG lHeight = 0;
    SIZEL szExtent = {-1, -1};
    m_pTwh->GetTextServices()->TxGetNaturalSize(DVASPECT_CONTENT, m_pManager ? m_pManager->GetPaintDC() : nullptr,
                                                nullptr, nullptr, TXTNS_FITTOCONTENT, &szExtent, &lWidth, &lHeight);
    return lHeight;
}

void CRichEditUI::SetPos(RECT rc)
{
    // The item rectangle, and the text area inside the content
    // area, which leaves out the visible bars.
    CControlUI::SetPos(rc);
    const bool bVerticalWasVisible = VisibleVerticalBar() != nullptr;
    if (m_pTwh) {
        const RECT rcText = TextRect();
        m_pTwh->SetClientRect(rcText);

        // A bar that was shown may have been hidden by the new
        // size. Text that would still not fit at the width without the bar
        // keeps it, fixed at the top; once the text fits, the bar goes.
        if (bVerticalWasVisible && (!m_pVerticalScrollBar->IsVisible() || m_bVScrollBarFixing)) {
            if (NaturalHeightWithoutBar(rcText) > rcText.bottom - rcText.top) {
                m_pVerticalScrollBar->SetVisible(true);
                m_pVerticalScrollBar->SetScrollPos(0);
                m_bVScrollBarFixing = true;
            } else if (m_bVScrollBarFixing) {
                m_pVerticalScrollBar->SetVisible(false);
                m_bVScrollBarFixing = false;
            }
        }
        // A bar that came or went with the new size changes the text's
        // width at once, so the text is never shown wrapped for the width
        // it had before.
        if ((VisibleVerticalBar() != nullptr) != bVerticalWasVisible)
            m_pTwh->SetClientRect(TextRect());
    }

    // The bars along the content area's right and bottom edges.
    const RECT rcContent = ContentRect();
    if (CScrollBarUI* pBar = VisibleVerticalBar())
        pBar->SetPos(layout::MakeRect(rcContent.right, rcContent.top,
                                      static_cast<long long>(rcContent.right) + pBar->GetFixedWidth(),
                                      rcContent.bottom));
    if (CScrollBarUI* pBar = VisibleHorizontalBar())
        pBar->SetPos(layout::MakeRect(rcContent.left, rcContent.bottom, rcContent.right,
                                      static_cast<long long>(rcContent.bottom) + pBar->GetFixedHeight()));

    // The children, if any.
    PlaceChildren(rcContent);
}

void CRichEditUI::PlaceChildren(const RECT& rcContent)
{
    if (m_items.IsEmpty())
        return;
    const SIZE szAvailable = {layout::ClampToInt(layout::Width(rcContent)),
                              layout::ClampToInt(layout::Height(rcContent))};

    // Pass 1: what the children with a width take, and how many share the
    // rest.
    long long fixed = 0;
    int stretching = 0;
    int placed = 0;
    for (int i = 0; i < m_items.GetSize(); ++i) {
        auto* pControl = static_cast<CControlUI*>(m_items[i]);
        if (!pControl->IsVisible() || pControl->IsFloat())
            continue;
        const long long cx = pControl->EstimateSize(szAvailable).cx;
        if (cx == 0)
            ++stretching;
        else
            fixed += layout::ClampSize(cx, pControl->GetMinWidth(), pControl->GetMaxWidth());
        const RECT rcPadding = pControl->GetPadding();
        fixed += rcPadding.left + rcPadding.right;
        ++placed;
    }
    if (placed > 1)
        fixed += static_cast<long long>(m_iChildPadding) * (placed - 1);
    const long long share = stretching > 0 ? std::max<long long>(0, (szAvailable.cx - fixed) / stretching) : 0;

    // Pass 2: side by side from the left edge; floating children go to
    // their own places.
    long long x = rcContent.left;
    for (int i = 0; i < m_items.GetSize(); ++i) {
        CControlUI* pControl = ChildToPlace(i);
        if (!pControl)
            continue;
        const SIZE sz = pControl->EstimateSize(szAvailable);
        const RECT rcPadding = pControl->GetPadding();
        const long long cx =
            layout::ClampSize(sz.cx == 0 ? share : sz.cx, pControl->GetMinWidth(), pControl->GetMaxWidth());
        const long long room = static_cast<long long>(szAvailable.cy) - rcPadding.top - rcPadding.bottom;
        const long long cy =
            layout::ClampSize(sz.cy == 0 ? room : sz.cy, pControl->GetMinHeight(), pControl->GetMaxHeight());
        const long long left = x + rcPadding.left;
        const long long top = static_cast<long long>(rcContent.top) + rcPadding.top;
        pControl->SetPos(layout::MakeRect(left, top, left + cx, top + cy));
        x = left + cx + rcPadding.right + m_iChildPadding;
    }
}

void CRichEditUI::DoPaint(HDC hDC, const RECT& rcPaint)
{
    RECT rcTemp = {0, 0, 0, 0};
    if (!::IntersectRect(&rcTemp, &rcPaint, &m_rcItem))
        return;

    // The control's own layers, inside the control.
    CRenderClip clip;
    CRenderClip::GenerateClip(hDC, rcTemp, clip);
    CControlUI::DoPaint(hDC, rcPaint);

    // The text, and a check that a bar kept for long text is still
    // needed.
    if (m_pTwh) {
        RECT rcClient = m_pTwh->GetClientRect();
        RECT rcUpdate = rcPaint;
        m_pTwh->GetTextServices()->TxDraw(DVASPECT_CONTENT, 0, nullptr, nullptr, hDC, nullptr,
                                          reinterpret_cast<LPCRECTL>(&rcClient), nullptr, &rcUpdate, nullptr, 0,
                                          TXTVIEW_ACTIVE);
        if (m_bVScrollBarFixing && NaturalHeightWithoutBar(rcClient) <= rcClient.bottom - rcClient.top)
            NeedUpdate();
    }

    // The tip value while there is no text.
    if (m_pTwh && !m_sTipValue.IsEmpty() && GetTextLength() == 0 && m_pManager) {
        RECT rcTip = m_pTwh->GetClientRect();
        CRenderEngine::DrawText(hDC, rcTip, m_sTipValue, m_dwTipValueColor, m_pManager->GetFont(m_iFont),
                                DT_VCENTER, m_pManager->IsLayeredWindow() || m_pManager->IsUseGdiplusText());
    }

    // The children in the content area, then the bars over them.
    PaintChildren(hDC, rcPaint, clip);
    for (CScrollBarUI* pBar : {m_pVerticalScrollBar, m_pHorizontalScrollBar}) {
        if (pBar && pBar->IsVisible() && ::IntersectRect(&rcTemp, &rcPaint, &pBar->GetPos()))
            pBar->DoPaint(hDC, rcPaint);
    }
}

void CRichEditUI::PaintStatusImage(HDC hDC)
{
    if (IsFocused())
        m_uButtonState |= kStateFocused;
    else
        m_uButtonState &= ~kStateFocused;
    if (!IsEnabled())
        m_uButtonState |= kStateDisabled;
    else
        m_uButtonState &= ~kStateDisabled;

    // The image of the state, else the normal one.
    CImageAttribute* pState = nullptr;
    if (m_uButtonState & kStateDisabled)
        pState = &m_diDisabled;
    else if (m_uButtonState & kStateHot)
        pState = &m_diHot;
    else if (m_uButtonState & kStateFocused)
        pState = &m_diFocused;
    if (pState && !pState->GetAttributeString().IsEmpty() && DrawImage(hDC, *pState))
        return;
    if (!m_diNormal.GetAttributeString().IsEmpty())
        DrawImage(hDC, m_diNormal);
}

// Scrolling: the framework bars move first, the text services follow.

void CRichEditUI::SendScroll(UINT uMsg, WORD wCode)
{
    TxSendMessage(uMsg, MAKEWPARAM(wCode, 0), 0, nullptr);
}

void CRichEditUI::SetScrollPos(SIZE szPos)
{
    int cx = 0;
    int cy = 0;
    if (CScrollBarUI* pBar = VisibleVerticalBar()) {
        const int iLastScrollPos = pBar->GetScrollPos();
        pBar->SetScrollPos(szPos.cy);
        cy = pBar->GetScrollPos() - iLastScrollPos;
    }
    if (CScrollBarUI* pBar = VisibleHorizontalBar()) {
        const int iLastScrollPos = pBar->GetScrollPos();
        pBar->SetScrollPos(szPos.cx);
        cx = pBar->GetScrollPos() - iLastScrollPos;
    }
    // A position the high word cannot carry goes as a point.
    auto scrollTo = [this](UINT uMsg, int iPos) {
        if (iPos <= kMaxThumbPosition) {
            TxSendMessage(uMsg, MAKEWPARAM(SB_THUMBPOSITION, iPos), 0, nullptr);
            return;
        }
        POINT pt = {0, 0};
        TxSendMessage(EM_GETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&pt), nullptr);
        (uMsg == WM_VSCROLL ? pt.y : pt.x) = iPos;
        TxSendMessage(EM_SETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&pt), nullptr);
    };
    if (cy != 0) {
        CScrollBarUI* pBar = m_pVerticalScrollBar;
        const int iPos = pBar->GetScrollPos();
        scrollTo(WM_VSCROLL, iPos);
        // Plain text scrolls by whole lines: a step down that the text did
        // not follow keeps the bar where it was asked to go.
        if (m_pTwh && !m_bRich && pBar->IsVisible() && cy > 0 && pBar->GetScrollPos() <= iPos)
            pBar->SetScrollPos(iPos);
    }
    if (cx != 0)
        scrollTo(WM_HSCROLL, m_pHorizontalScrollBar->GetScrollPos());
}

void CRichEditUI::LineUp()
{
    SendScroll(WM_VSCROLL, SB_LINEUP);
}

void CRichEditUI::LineDown()
{
    CScrollBarUI* pBar = VisibleVerticalBar();
    const int iPos = pBar ? pBar->GetScrollPos() : 0;
    SendScroll(WM_VSCROLL, SB_LINEDOWN);
    // Plain text that did not move down has reached its end.
    if (m_pTwh && !m_bRich && pBar && pBar->IsVisible() && pBar->GetScrollPos() <= iPos)
        pBar->SetScrollPos(pBar->GetScrollRange());
}

void CRichEditUI::PageUp()
{
    SendScroll(WM_VSCROLL, SB_PAGEUP);
}

void CRichEditUI::PageDown()
{
    SendScroll(WM_VSCROLL, SB_PAGEDOWN);
}

void CRichEditUI::HomeUp()
{
    SendScroll(WM_VSCROLL, SB_TOP);
}

void CRichEditUI::EndDown()
{
    SendScroll(WM_VSCROLL, SB_BOTTOM);
}

void CRichEditUI::LineLeft()
{
    SendScroll(WM_HSCROLL, SB_LINELEFT);
}

void CRichEditUI::LineRight()
{
    SendScroll(WM_HSCROLL, SB_LINERIGHT);
}

void CRichEditUI::PageLeft()
{
    SendScroll(WM_HSCROLL, SB_PAGELEFT);
}

void CRichEditUI::PageRight()
{
    SendScroll(WM_HSCROLL, SB_PAGERIGHT);
}

void CRichEditUI::HomeLeft()
{
    SendScroll(WM_HSCROLL, SB_LEFT);
}

void CRichEditUI::EndRight()
{
    SendScroll(WM_HSCROLL, SB_RIGHT);
}

} // namespace SkinUI
