/*
 * Gives a one-line text row its mouse handling, size and painting. A press selects the row, a
 * release sends "itemclick", and hovering sets the hot bit; other events fall to the plain row.
 * The size comes from the owner's item font and padding. Painting draws the plain row's
 * background, then the text in its state's colour.
 */
#include "SkinUI/control/ListLabelElementUI.h"

#include "SkinUI/control/src/ListItemLook.h"
#include "SkinUI/render/RenderEngine.h"
#include "SkinUI/window/PaintManagerUI.h"

#include <cwchar>

namespace SkinUI {

namespace {

// Room around the font's height in a row.
constexpr int kRowTextMargin = 8;
// The width a label row's text is measured in, on one line.
constexpr int kMeasureWidth = 9999;

} // namespace

LPCWSTR CListLabelElementUI::GetClass() const
{
    return L"ListLabelElementUI";
}

LPVOID CListLabelElementUI::GetInterface(LPCWSTR pstrName)
{
    if (pstrName && wcscmp(pstrName, L"ListLabelElement") == 0)
        return static_cast<CListLabelElementUI*>(this);
    return CListElementUI::GetInterface(pstrName);
}

// Each event listed here is consumed even on a disabled row, so the plain row never sees it. A
// right press selects just like a left one.
bool CListLabelElementUI::HandleRowMouse(TEventUI& event)
{
    switch (event.type) {
    case LeftButtonDown:
    case RightButtonDown:
        if (IsEnabled()) {
            Select(true);
            Invalidate();
        }
        return true;
    case LeftButtonUp:
        if (IsEnabled() && m_pManager)
            m_pManager->SendNotify(this, L"itemclick");
        return true;
    case MouseMove:
        return true;
    case MouseEnter:
        if (IsEnabled()) {
            m_uButtonState |= kHot;
            Invalidate();
        }
        return true;
    case MouseLeave:
        // Leaving clears the hot bit even on a disabled row, so a row disabled while hot does not
        // stay hot.
        if (m_uButtonState & kHot) {
            m_uButtonState &= ~kHot;
            Invalidate();
        }
        return true;
    default:
        return false;
    }
}

void CListLabelElementUI::DoEvent(TEventUI& event)
{
    if (!IsMouseEnabled() && event.type >= kMouseEventFirst && event.type <= kMouseEventLast) {
        ToOwner(event);
        return;
    }
    if (!HandleRowMouse(event))
        CListElementUI::DoEvent(event);
}

int CListLabelElementUI::RowHeight(const TListInfoUI& info) const
{
    int cyFont = 0;
    if (m_pManager)
        if (TFontInfo* pFont = m_pManager->GetFontInfo(info.nFont))
            cyFont = pFont->tm.tmHeight;
    // For example, a 16-pixel font with padding 2 above and 2 below gives 16 + 8 + 4 = 28. A
    // missing manager or font counts as a font height of 0.
    return cyFont + kRowTextMargin + info.rcTextPadding.top + info.rcTextPadding.bottom;
}

SIZE CListLabelElementUI::EstimateSize(SIZE)
{
    if (!m_pOwner)
        return SIZE{0, 0};
    const TListInfoUI& info = *m_pOwner->GetListInfo();
    SIZE cXY = m_cxyFixed;
    // A fixed dimension is kept, and only a zero one is computed.
    if (cXY.cy == 0 && m_pManager)
        cXY.cy = RowHeight(info);
    if (cXY.cx == 0 && m_pManager && !m_sText.IsEmpty()) {
        // The text is measured left-aligned on one line in a 9999-square box, and its width plus
        // the side padding becomes the row's width. Empty text leaves the width at 0.
        RECT rc = {0, 0, kMeasureWidth, kMeasureWidth};
        listitem::MeasureText(*this, info, rc, m_sText.GetData(),
                              (info.uTextStyle & ~(DT_CENTER | DT_RIGHT)) | DT_SINGLELINE);
        cXY.cx = rc.right - rc.left + info.rcTextPadding.left + info.rcTextPadding.right;
    }
    return cXY;
}

void CListLabelElementUI::DoPaint(HDC hDC, const RECT& rcPaint)
{
    // Nothing paints when the row misses the dirty rectangle; m_rcPaint keeps the overlap.
    if (!::IntersectRect(&m_rcPaint, &rcPaint, &m_rcItem))
        return;
    DrawItemBk(hDC, m_rcItem);
    DrawItemText(hDC, m_rcItem);
}

void CListLabelElementUI::DrawItemText(HDC hDC, const RECT& rcItem)
{
    if (m_sText.IsEmpty() || !m_pOwner || !m_pManager)
        return;
    const TListInfoUI& info = *m_pOwner->GetListInfo();
    const DWORD color = listitem::TextColor(info, {m_iIndex, IsHot(), m_bSelected, IsEnabled()});
    RECT rc = listitem::Inside(rcItem, info.rcTextPadding);
    listitem::DrawText(*this, hDC, info, rc, m_sText.GetData(), color, info.uTextStyle | DT_SINGLELINE);
}

} // namespace SkinUI
