// How a scroll bar paints: background, the two buttons, the thumb and the
// rail, each from the image its state picks. Buttons and the thumb without
// any usable image show as plain outlines, so a bar without a skin can
// still be used.
#include "SkinUI/control/ScrollBarUI.h"

#include "SkinUI/render/RenderEngine.h"

namespace SkinUI {

CScrollBarUI::ImageState CScrollBarUI::StateImage(UINT uState)
{
    if (uState & kStateDisabled)
        return kDisabled;
    if (uState & kStatePushed)
        return kPushed;
    if (uState & kStateHot)
        return kHot;
    return kNormal;
}

void CScrollBarUI::RefreshDisabledBit(UINT& uState) const
{
    if (IsEnabled())
        uState &= ~kStateDisabled;
    else
        uState |= kStateDisabled;
}

bool CScrollBarUI::DrawPartImage(HDC hDC, CImageAttribute* images, UINT uState, const RECT& rc)
{
    // An image counts while it is set and has not failed to load.
    const ImageState state = StateImage(uState);
    if (state != kNormal && images[state].IsLoadSuccess() && DrawImage(hDC, images[state], rc))
        return true;
    return images[kNormal].IsLoadSuccess() && DrawImage(hDC, images[kNormal], rc);
}

void CScrollBarUI::DoPaint(HDC hDC, const RECT& rcPaint)
{
    if (!::IntersectRect(&m_rcPaint, &rcPaint, &m_rcItem))
        return;
    PaintBk(hDC);
    PaintButton1(hDC);
    PaintButton2(hDC);
    PaintThumb(hDC);
    PaintRail(hDC);
}

void CScrollBarUI::PaintBk(HDC hDC)
{
    // The background follows the thumb's state.
    RefreshDisabledBit(m_uThumbState);
    DrawPartImage(hDC, m_diBkPart, m_uThumbState, m_rcItem);
}

void CScrollBarUI::PaintButton1(HDC hDC)
{
    if (!m_bShowButton1)
        return;
    RefreshDisabledBit(m_uButton1State);
    if (!DrawPartImage(hDC, m_diButton1, m_uButton1State, m_rcButton1))
        CRenderEngine::DrawRect(hDC, m_rcButton1, 2, kFallbackOutlineColor);
}

void CScrollBarUI::PaintButton2(HDC hDC)
{
    if (!m_bShowButton2)
        return;
    RefreshDisabledBit(m_uButton2State);
    if (!DrawPartImage(hDC, m_diButton2, m_uButton2State, m_rcButton2))
        CRenderEngine::DrawRect(hDC, m_rcButton2, 2, kFallbackOutlineColor);
}

void CScrollBarUI::PaintThumb(HDC hDC)
{
    if (m_rcThumb.left == 0 && m_rcThumb.top == 0 && m_rcThumb.right == 0 && m_rcThumb.bottom == 0)
        return;
    RefreshDisabledBit(m_uThumbState);
    if (!DrawPartImage(hDC, m_diThumb, m_uThumbState, m_rcThumb))
        CRenderEngine::DrawRect(hDC, m_rcThumb, 2, kFallbackOutlineColor);
}

void CScrollBarUI::PaintRail(HDC hDC)
{
    if (m_rcThumb.left == 0 && m_rcThumb.top == 0 && m_rcThumb.right == 0 && m_rcThumb.bottom == 0)
        return;
    RefreshDisabledBit(m_uThumbState);
    // A square grip, as long as the bar is thick, centred on the thumb.
    RECT rc = m_rcThumb;
    if (m_bHorizontal) {
        const int middle = (m_rcThumb.left + m_rcThumb.right) / 2;
        rc.left = middle - m_cxyFixed.cy / 2;
        rc.right = rc.left + m_cxyFixed.cy;
    } else {
        const int middle = (m_rcThumb.top + m_rcThumb.bottom) / 2;
        rc.top = middle - m_cxyFixed.cx / 2;
        rc.bottom = rc.top + m_cxyFixed.cx;
    }
    DrawPartImage(hDC, m_diRail, m_uThumbState, rc);
}

} // namespace SkinUI
