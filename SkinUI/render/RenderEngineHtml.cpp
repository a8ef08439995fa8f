// The render engine's HTML-like text: the set-up around one layout (the
// clip, the font and colours the DC had, and the alignment of the whole
// text inside the rectangle), and the measuring form.
#include "SkinUI/render/RenderEngine.h"

#include "SkinUI/render/RenderClip.h"
#include "SkinUI/render/ResourceCache.h"
#include "SkinUI/render/src/HtmlTextLayout.h"

namespace SkinUI {

namespace {

// Rectangles are worked on within this range; a text drawn further out is
// never seen, and the layout's sums stay far from overflowing.
constexpr LONG kMaxRectCoordinate = 1 << 26;

LONG ClampRectCoordinate(LONG value)
{
    return value > kMaxRectCoordinate ? kMaxRectCoordinate : (value < -kMaxRectCoordinate ? -kMaxRectCoordinate : value);
}

} // namespace

void CRenderEngine::DrawHtmlText(HDC hDC, CResourceCache* pResources, RECT& rc, LPCWSTR pstrText, DWORD dwTextColor,
                                 RECT* prcLinks, CSkinString* sLinks, int& nLinkRects, UINT uStyle, POINT ptMouse)
{
    const int nLinkCapacity = prcLinks && sLinks && nLinkRects > 0 ? nLinkRects : 0;
    nLinkRects = 0;
    if (!hDC || !pResources || !pstrText)
        return;
    RECT rcText = {ClampRectCoordinate(rc.left), ClampRectCoordinate(rc.top), ClampRectCoordinate(rc.right),
                   ClampRectCoordinate(rc.bottom)};
    if (rcText.left >= rcText.right || rcText.top >= rcText.bottom)
        return;
    const bool bDraw = (uStyle & DT_CALCRECT) == 0;
    if (!*pstrText) {
        // Nothing to draw, and nothing measured.
        if (!bDraw) {
            rc.right = rc.left;
            rc.bottom = rc.top;
        }
        return;
    }

    CRenderClip clip;
    if (bDraw)
        CRenderClip::GenerateClip(hDC, rcText, clip);

    // Pass: the whole text's size places it in the rectangle. A single line
    // is measured unbounded; several are wrapped at the rectangle's width.
    if (bDraw && (uStyle & (DT_CENTER | DT_RIGHT | DT_VCENTER | DT_BOTTOM))) {
        const bool bSingleLine = (uStyle & DT_SINGLELINE) != 0;
        RECT rcMeasure = {0, 0, bSingleLine ? 9999 : rcText.right - rcText.left, 100};
        int nNoLinks = 0;
        DrawHtmlText(hDC, pResources, rcMeasure, pstrText, dwTextColor, nullptr, nullptr, nNoLinks,
                     uStyle | DT_CALCRECT, ptMouse);
        const LONG cxText = rcMeasure.right - rcMeasure.left;
        const LONG cyText = rcMeasure.bottom - rcMeasure.top;
        if (bSingleLine && (uStyle & DT_CENTER)) {
            rcText.left = rcText.left + (rcText.right - rcText.left) / 2 - cxText / 2;
            rcText.right = rcText.left + cxText;
        } else if (bSingleLine && (uStyle & DT_RIGHT)) {
            rcText.left = rcText.right - cxText;
        }
        if (uStyle & DT_VCENTER) {
            rcText.top = rcText.top + (rcText.bottom - rcText.top) / 2 - cyText / 2;
            rcText.bottom = rcText.top + cyText;
        } else if (uStyle & DT_BOTTOM) {
            rcText.top = rcText.bottom - cyText;
        }
        // A text of tags alone has no extent and nothing to draw.
        if (rcText.left >= rcText.right || rcText.top >= rcText.bottom)
            return;
    }

    HGDIOBJ hOldFont = ::GetCurrentObject(hDC, OBJ_FONT);
    CHtmlTextLayout layout(hDC, *pResources, rcText, dwTextColor, prcLinks, sLinks, nLinkCapacity, uStyle, ptMouse);
    layout.Run(pstrText);
    nLinkRects = layout.GetLinkCount();
    if (!bDraw) {
        const RECT rcExtent = layout.GetExtent();
        rc.bottom = rcExtent.bottom;
        rc.right = rcExtent.right;
    }
    if (hOldFont)
        ::SelectObject(hDC, hOldFont);
}

} // namespace SkinUI
