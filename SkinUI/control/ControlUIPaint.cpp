// How a control paints itself: background colour or gradients, background
// image, status image, text and border, in this order, inside a rounded
// clip when the corners are rounded.
#include "SkinUI/control/ControlUI.h"

#include "SkinUI/render/RenderClip.h"
#include "SkinUI/render/RenderEngine.h"
#include "SkinUI/window/PaintManagerUI.h"

namespace SkinUI {

// With m_bColorHSL off the colour passes through unchanged; otherwise it is shifted by the hue,
// saturation and lightness from CPaintManagerUI::GetHSL, a static call that takes nothing from
// this control.
DWORD CControlUI::GetAdjustColor(DWORD dwColor) const
{
    if (!m_bColorHSL)
        return dwColor;
    short H, S, L;
    CPaintManagerUI::GetHSL(&H, &S, &L);
    return CRenderEngine::AdjustColor(dwColor, H, S, L);
}

void CControlUI::DoPaint(HDC hDC, const RECT& rcPaint)
{
    // m_rcPaint keeps the overlap of the dirty area and the control, and PaintBkColor and
    // DrawImage use it afterwards, so it must be set before any painter runs; no overlap means
    // nothing is drawn.
    if (!IntersectRect(&m_rcPaint, &rcPaint, &m_rcItem))
        return;

    const SIZE cxyRound = GetBorderRound();
    if (cxyRound.cx > 0 || cxyRound.cy > 0) {
        // The clip object lives to the end of this block, so all five painters run while it
        // exists; in both branches each later layer draws over the earlier ones and the border
        // ends on top.
        CRenderClip roundClip;
        CRenderClip::GenerateRoundClip(hDC, m_rcPaint, m_rcItem, cxyRound.cx, cxyRound.cy,
                                       roundClip);
        PaintBkColor(hDC);
        PaintBkImage(hDC);
        PaintStatusImage(hDC);
        PaintText(hDC);
        PaintBorder(hDC);
    } else {
        PaintBkColor(hDC);
        PaintBkImage(hDC);
        PaintStatusImage(hDC);
        PaintText(hDC);
        PaintBorder(hDC);
    }
}

void CControlUI::PaintBkColor(HDC hDC)
{
    // A zero first colour turns off the whole background, gradients included, whatever the second
    // and third colours hold.
    if (m_dwBackColor == 0)
        return;
    const DWORD dwBackColor2 = GetBkColor2();
    const DWORD dwBackColor3 = GetBkColor3();
    if (dwBackColor2 == 0) {
        // A translucent colour is blended over the whole control, so a
        // partial repaint cannot leave a band blended twice beside one
        // blended once.
        const RECT& area = m_dwBackColor >= 0xFF000000 ? m_rcPaint : m_rcItem;
        // Example: 0xFF336699 has alpha 0xFF and fills only m_rcPaint, while 0x80336699 is below
        // 0xFF000000 and fills all of m_rcItem.
        CRenderEngine::DrawColor(hDC, area, GetAdjustColor(m_dwBackColor));
        return;
    }
    if (dwBackColor3 != 0) {
        RECT rc = m_rcItem;
        // Three colours split the item at its vertical midpoint: top 10 and bottom 31 give halves
        // 10 to 20 and 20 to 31, so an odd extra row goes to the lower half.
        rc.bottom = (m_rcItem.top + m_rcItem.bottom) / 2;
        CRenderEngine::DrawGradient(hDC, rc, GetAdjustColor(m_dwBackColor), GetAdjustColor(dwBackColor2), true,
                                    8);
        rc.top = rc.bottom;
        rc.bottom = m_rcItem.bottom;
        CRenderEngine::DrawGradient(hDC, rc, GetAdjustColor(dwBackColor2), GetAdjustColor(dwBackColor3), true,
                                    8);
        return;
    }
    // Both gradient paths cover m_rcItem rather than only m_rcPaint.
    CRenderEngine::DrawGradient(hDC, m_rcItem, GetAdjustColor(m_dwBackColor), GetAdjustColor(dwBackColor2), true,
                                16);
}

void CControlUI::PaintBkImage(HDC hDC)
{
    if (m_pBkImage)
        DrawImage(hDC, *m_pBkImage);
}

// The base control draws no status image and no text; derived controls such as CEditUI override
// both.
void CControlUI::PaintStatusImage(HDC) {}

void CControlUI::PaintText(HDC) {}

void CControlUI::PaintBorder(HDC hDC)
{
    const TRareState& rare = Rare();
    // Otherwise the branches below are tried in order and only the first that applies draws.
    if (m_dwBorderColor == 0 && rare.dwFocusBorderColor == 0)
        return;
    const bool rounded = rare.cxyBorderRound.cx > 0 || rare.cxyBorderRound.cy > 0;
    const bool focusColor = IsFocused() && rare.dwFocusBorderColor != 0;

    // Rounded corners with a positive size come first, in the focus colour while focused; the
    // per-side and uniform cases further down use m_dwBorderColor even when focused.
    if (m_nBorderSize > 0 && rounded) {
        DWORD color = focusColor ? rare.dwFocusBorderColor : m_dwBorderColor;
        CRenderEngine::DrawRoundRect(hDC, m_rcItem, rare.cxyBorderRound.cx, rare.cxyBorderRound.cy, m_nBorderSize,
                                     GetAdjustColor(color));
        return;
    }
    if (focusColor && m_nBorderSize > 0) {
        CRenderEngine::DrawRect(hDC, m_rcItem, m_nBorderSize, GetAdjustColor(rare.dwFocusBorderColor));
        return;
    }
    if (rare.rcBorderSize.left > 0 || rare.rcBorderSize.top > 0 || rare.rcBorderSize.right > 0 ||
        rare.rcBorderSize.bottom > 0) {
        // Each side is a line along a degenerate rectangle.
        const DWORD color = GetAdjustColor(m_dwBorderColor);
        const RECT& r = m_rcItem;
        const struct {
            LONG size;
            RECT line;
        } sides[] = {
            {rare.rcBorderSize.left, RECT{r.left, r.top, r.left, r.bottom}},
            {rare.rcBorderSize.top, RECT{r.left, r.top, r.right, r.top}},
            {rare.rcBorderSize.right, RECT{r.right, r.top, r.right, r.bottom}},
            {rare.rcBorderSize.bottom, RECT{r.left, r.bottom, r.right, r.bottom}},
        };
        // Sides of size zero are skipped: rcBorderSize 2,0,0,1 draws a 2-wide left line and a
        // 1-wide bottom line, both in nBorderStyle.
        for (const auto& side : sides)
            if (side.size > 0)
                CRenderEngine::DrawLine(hDC, side.line, side.size, color, rare.nBorderStyle);
        return;
    }
    if (m_nBorderSize > 0)
        CRenderEngine::DrawRect(hDC, m_rcItem, m_nBorderSize, GetAdjustColor(m_dwBorderColor));
}

void CControlUI::DoPostPaint(HDC, const RECT&) {}

// Returns false when there is no manager, the slot names no image, or loading through the resource
// cache fails, so callers such as CEditUI::PaintStatusImage can fall back to another image;
// drawing is clipped to m_rcPaint, so this belongs inside DoPaint.
bool CControlUI::DrawImage(HDC hDC, CImageAttribute& image, const RECT& rc, LPCWSTR pStrModify)
{
    // An empty slot has nothing to load; asking would only try the files.
    if (!m_pManager || image.m_sImage.IsEmpty() || !image.LoadImageW(&m_pManager->GetResourceCache()))
        return false;
    const bool bLayered = m_pManager->IsLayeredWindow();
    if (!pStrModify || !*pStrModify)
        return CRenderEngine::DrawImage(hDC, rc, m_rcPaint, image, bLayered);
    // The modifier goes to a local attribute made from the stored one, not to the stored one
    // itself.
    CImageAttribute modified(image);
    modified.ModifyAttribute(pStrModify);
    return CRenderEngine::DrawImage(hDC, rc, m_rcPaint, modified, bLayered);
}

bool CControlUI::DrawImage(HDC hDC, CImageAttribute& image, LPCWSTR pStrModify)
{
    return DrawImage(hDC, image, m_rcItem, pStrModify);
}

} // namespace SkinUI
