// How a control paints itself: background colour or gradients, background
// image, status image, text and border, in this order, inside a rounded
// clip when the corners are rounded.
#include "SkinUI/control/ControlUI.h"

#include "SkinUI/render/RenderClip.h"
#include "SkinUI/render/RenderEngine.h"
#include "SkinUI/window/PaintManagerUI.h"

namespace SkinUI {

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
    if (!IntersectRect(&m_rcPaint, &rcPaint, &m_rcItem))
        return;

    if (m_cxyBorderRound.cx > 0 || m_cxyBorderRound.cy > 0) {
        CRenderClip roundClip;
        CRenderClip::GenerateRoundClip(hDC, m_rcPaint, m_rcItem, m_cxyBorderRound.cx, m_cxyBorderRound.cy,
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
    if (m_dwBackColor == 0)
        return;
    if (m_dwBackColor2 == 0) {
        // A translucent colour is blended over the whole control, so a
        // partial repaint cannot leave a band blended twice beside one
        // blended once.
        const RECT& area = m_dwBackColor >= 0xFF000000 ? m_rcPaint : m_rcItem;
        CRenderEngine::DrawColor(hDC, area, GetAdjustColor(m_dwBackColor));
        return;
    }
    if (m_dwBackColor3 != 0) {
        RECT rc = m_rcItem;
        rc.bottom = (m_rcItem.top + m_rcItem.bottom) / 2;
        CRenderEngine::DrawGradient(hDC, rc, GetAdjustColor(m_dwBackColor), GetAdjustColor(m_dwBackColor2), true,
                                    8);
        rc.top = rc.bottom;
        rc.bottom = m_rcItem.bottom;
        CRenderEngine::DrawGradient(hDC, rc, GetAdjustColor(m_dwBackColor2), GetAdjustColor(m_dwBackColor3), true,
                                    8);
        return;
    }
    CRenderEngine::DrawGradient(hDC, m_rcItem, GetAdjustColor(m_dwBackColor), GetAdjustColor(m_dwBackColor2), true,
                                16);
}

void CControlUI::PaintBkImage(HDC hDC)
{
    if (m_pBkImage)
        DrawImage(hDC, *m_pBkImage);
}

void CControlUI::PaintStatusImage(HDC) {}

void CControlUI::PaintText(HDC) {}

void CControlUI::PaintBorder(HDC hDC)
{
    if (m_dwBorderColor == 0 && m_dwFocusBorderColor == 0)
        return;
    const bool rounded = m_cxyBorderRound.cx > 0 || m_cxyBorderRound.cy > 0;
    const bool focusColor = IsFocused() && m_dwFocusBorderColor != 0;

    if (m_nBorderSize > 0 && rounded) {
        DWORD color = focusColor ? m_dwFocusBorderColor : m_dwBorderColor;
        CRenderEngine::DrawRoundRect(hDC, m_rcItem, m_cxyBorderRound.cx, m_cxyBorderRound.cy, m_nBorderSize,
                                     GetAdjustColor(color));
        return;
    }
    if (focusColor && m_nBorderSize > 0) {
        CRenderEngine::DrawRect(hDC, m_rcItem, m_nBorderSize, GetAdjustColor(m_dwFocusBorderColor));
        return;
    }
    if (m_rcBorderSize.left > 0 || m_rcBorderSize.top > 0 || m_rcBorderSize.right > 0 ||
        m_rcBorderSize.bottom > 0) {
        // Each side is a line along a degenerate rectangle.
        const DWORD color = GetAdjustColor(m_dwBorderColor);
        const RECT& r = m_rcItem;
        if (m_rcBorderSize.left > 0)
            CRenderEngine::DrawLine(hDC, RECT{r.left, r.top, r.left, r.bottom}, m_rcBorderSize.left, color,
                                    m_nBorderStyle);
        if (m_rcBorderSize.top > 0)
            CRenderEngine::DrawLine(hDC, RECT{r.left, r.top, r.right, r.top}, m_rcBorderSize.top, color,
                                    m_nBorderStyle);
        if (m_rcBorderSize.right > 0)
            CRenderEngine::DrawLine(hDC, RECT{r.right, r.top, r.right, r.bottom}, m_rcBorderSize.right, color,
                                    m_nBorderStyle);
        if (m_rcBorderSize.bottom > 0)
            CRenderEngine::DrawLine(hDC, RECT{r.left, r.bottom, r.right, r.bottom}, m_rcBorderSize.bottom, color,
                                    m_nBorderStyle);
        return;
    }
    if (m_nBorderSize > 0)
        CRenderEngine::DrawRect(hDC, m_rcItem, m_nBorderSize, GetAdjustColor(m_dwBorderColor));
}

void CControlUI::DoPostPaint(HDC, const RECT&) {}

bool CControlUI::DrawImage(HDC hDC, CImageAttribute& image, const RECT& rc, LPCWSTR pStrModify)
{
    // An empty slot has nothing to load; asking would only try the files.
    if (!m_pManager || image.m_sImage.IsEmpty() || !image.LoadImageW(&m_pManager->GetResourceCache()))
        return false;
    const bool bLayered = m_pManager->IsLayeredWindow();
    if (!pStrModify || !*pStrModify)
        return CRenderEngine::DrawImage(hDC, rc, m_rcPaint, image, bLayered);
    CImageAttribute modified(image);
    modified.ModifyAttribute(pStrModify);
    return CRenderEngine::DrawImage(hDC, rc, m_rcPaint, modified, bLayered);
}

bool CControlUI::DrawImage(HDC hDC, CImageAttribute& image, LPCWSTR pStrModify)
{
    return DrawImage(hDC, image, m_rcItem, pStrModify);
}

} // namespace SkinUI
