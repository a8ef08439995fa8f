// Nine-grid drawing of bitmaps: the four corners copied at their size, the
// edges stretched along their length, and the middle stretched or tiled.
// Only the parts that meet the paint rectangle are drawn.
#include "SkinUI/render/RenderEngine.h"

#include "SkinUI/render/ImageAttribute.h"

namespace SkinUI {

namespace {

// Draws one part: source rectangle (x, y, cx, cy) onto the destination.
class CPartPainter {
public:
    // bBlend selects AlphaBlend instead of plain blits. m_bf applies uFade as a constant alpha on
    // top of the bitmap's per-pixel alpha (AC_SRC_ALPHA), so a uFade of 128 draws the part at
    // about half strength.
    CPartPainter(HDC hDC, HDC hCloneDC, bool bBlend, BYTE uFade)
        : m_hDC(hDC), m_hCloneDC(hCloneDC), m_bBlend(bBlend), m_bf{AC_SRC_OVER, 0, uFade, AC_SRC_ALPHA}
    {
    }

    // The source size may differ from the destination's, which is how edges and the stretched
    // middle are scaled. The StretchBlt route follows the stretch mode DrawImage sets on hDC.
    void Stretch(const RECT& rcDest, int xSrc, int ySrc, int cxSrc, int cySrc) const
    {
        int cx = rcDest.right - rcDest.left;
        int cy = rcDest.bottom - rcDest.top;
        if (m_bBlend)
            AlphaBlend(m_hDC, rcDest.left, rcDest.top, cx, cy, m_hCloneDC, xSrc, ySrc, cxSrc, cySrc, m_bf);
        else
            StretchBlt(m_hDC, rcDest.left, rcDest.top, cx, cy, m_hCloneDC, xSrc, ySrc, cxSrc, cySrc, SRCCOPY);
    }

    // A tile of both directions is never scaled.
    void Copy(const RECT& rcDest, int xSrc, int ySrc) const
    {
        // Source and destination share one size, so a tile cut at the edge copies only the
        // matching top-left piece of the source.
        int cx = rcDest.right - rcDest.left;
        int cy = rcDest.bottom - rcDest.top;
        if (m_bBlend)
            AlphaBlend(m_hDC, rcDest.left, rcDest.top, cx, cy, m_hCloneDC, xSrc, ySrc, cx, cy, m_bf);
        else
            BitBlt(m_hDC, rcDest.left, rcDest.top, cx, cy, m_hCloneDC, xSrc, ySrc, SRCCOPY);
    }

private:
    // The target DC and the memory DC holding the bitmap; neither is created or deleted here.
    HDC m_hDC;
    HDC m_hCloneDC;
    bool m_bBlend;
    BLENDFUNCTION m_bf;
};

// IntersectRect fails for an empty rectangle, so a part of zero or negative size never meets
// anything and is never drawn.
inline bool Meets(const RECT& a, const RECT& b)
{
    RECT rcTemp;
    return IntersectRect(&rcTemp, &a, &b) != FALSE;
}

// The middle part: stretched, or tiled along x, y or both. Tiles have the
// size of the source middle; the last row and column are cut at the
// destination's edge and take their pixels from the source's start.
void DrawMiddle(const CPartPainter& painter, const RECT& rcDest, const RECT& rcSrc, bool xtiled, bool ytiled)
{
    int cxSrc = rcSrc.right - rcSrc.left;
    int cySrc = rcSrc.bottom - rcSrc.top;
    int cxDest = rcDest.right - rcDest.left;
    int cyDest = rcDest.bottom - rcDest.top;
    // Stretched: the whole source middle is scaled to the destination middle.
    if (!xtiled && !ytiled) {
        painter.Stretch(rcDest, rcSrc.left, rcSrc.top, cxSrc, cySrc);
        return;
    }
    if (xtiled && ytiled) {
        // A source middle with no width or height cannot be tiled, and this check also keeps the
        // divisions below off zero.
        if (cxSrc <= 0 || cySrc <= 0)
            return;
        // Ceiling division: a destination 25 wide with 10-wide tiles gives 3 columns, the last one
        // 5 wide.
        int columns = (cxDest + cxSrc - 1) / cxSrc;
        int rows = (cyDest + cySrc - 1) / cySrc;
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < columns; ++column) {
                RECT rcTile = {rcDest.left + column * cxSrc, rcDest.top + row * cySrc, 0, 0};
                rcTile.right = rcTile.left + cxSrc < rcDest.right ? rcTile.left + cxSrc : rcDest.right;
                rcTile.bottom = rcTile.top + cySrc < rcDest.bottom ? rcTile.top + cySrc : rcDest.bottom;
                painter.Copy(rcTile, rcSrc.left, rcSrc.top);
            }
        }
        return;
    }
    if (xtiled) {
        if (cxSrc <= 0)
            return;
        int tiles = (cxDest + cxSrc - 1) / cxSrc;
        for (int i = 0; i < tiles; ++i) {
            RECT rcTile = {rcDest.left + i * cxSrc, rcDest.top, 0, rcDest.bottom};
            rcTile.right = rcTile.left + cxSrc < rcDest.right ? rcTile.left + cxSrc : rcDest.right;
            // Tiled along x only: each tile keeps its width, but the source height cySrc is
            // stretched to the full destination height. The cut last tile takes a matching
            // narrower source.
            painter.Stretch(rcTile, rcSrc.left, rcSrc.top, rcTile.right - rcTile.left, cySrc);
        }
        return;
    }
    if (cySrc <= 0)
        return;
    int tiles = (cyDest + cySrc - 1) / cySrc;
    for (int i = 0; i < tiles; ++i) {
        RECT rcTile = {rcDest.left, rcDest.top + i * cySrc, rcDest.right, 0};
        rcTile.bottom = rcTile.top + cySrc < rcDest.bottom ? rcTile.top + cySrc : rcDest.bottom;
        // The same along y: the width is stretched and the height is copied.
        painter.Stretch(rcTile, rcSrc.left, rcSrc.top, cxSrc, rcTile.bottom - rcTile.top);
    }
}

} // namespace

void CRenderEngine::DrawImage(HDC hDC, HBITMAP hBitmap, const RECT& rc, const RECT& rcPaint, const RECT& rcBmpPart,
                              const RECT& rcCorners, bool bAlpha, BYTE uFade, bool hole, bool xtiled, bool ytiled)
{
    if (!hDC || !hBitmap)
        return;
    // A memory DC holds the bitmap as the blit source. If it cannot be made, nothing is drawn.
    HDC hCloneDC = CreateCompatibleDC(hDC);
    if (!hCloneDC)
        return;
    HGDIOBJ hOldBitmap = SelectObject(hCloneDC, hBitmap);
    // HALFTONE smooths the StretchBlt scaling of edges and middle. The mode stays set on hDC after
    // the call.
    SetStretchBltMode(hDC, HALFTONE);

    // A fade below 255 needs AlphaBlend even for a bitmap without alpha.
    const bool bBlend = bAlpha || uFade < 255;
    const CPartPainter painter(hDC, hCloneDC, bBlend, uFade);
    const RECT& cor = rcCorners;
    const RECT& src = rcBmpPart;

    // Pass: an opaque image of the destination's size without corners is
    // one copy of the part that is to be painted.
    if (!bBlend && rc.right - rc.left == src.right - src.left && rc.bottom - rc.top == src.bottom - src.top &&
        cor.left == 0 && cor.right == 0 && cor.top == 0 && cor.bottom == 0) {
        // Only the part inside rcPaint is copied, with the source shifted by the same offset. For
        // rc (100, 50)-(150, 80) and rcPaint (120, 0)-(200, 200), the copy covers (120, 50)-(150,
        // 80) and reads from source x src.left + 20.
        RECT rcTemp;
        if (IntersectRect(&rcTemp, &rc, &rcPaint)) {
            BitBlt(hDC, rcTemp.left, rcTemp.top, rcTemp.right - rcTemp.left, rcTemp.bottom - rcTemp.top, hCloneDC,
                   src.left + rcTemp.left - rc.left, src.top + rcTemp.top - rc.top, SRCCOPY);
        }
    } else {
        // Pass: the middle.
        if (!hole) {
            // The middle is both rectangles inset by the corner sizes. hole leaves it out, so only
            // the frame is drawn.
            RECT rcDest = {rc.left + cor.left, rc.top + cor.top, rc.right - cor.right, rc.bottom - cor.bottom};
            RECT rcSrc = {src.left + cor.left, src.top + cor.top, src.right - cor.right, src.bottom - cor.bottom};
            if (Meets(rcDest, rcPaint))
                DrawMiddle(painter, rcDest, rcSrc, xtiled, ytiled);
        }

        // Pass: the eight border parts, each where it has a size.
        struct Part {
            bool present;
            RECT dest;
            RECT src;
        };
        // These are the sizes between the corners, in the destination and the source. An rc 100
        // wide with left and right corners of 5 gives cxMiddle 90, and xRight is rc.right - 5.
        const int cxMiddle = rc.right - rc.left - cor.left - cor.right;
        const int cyMiddle = rc.bottom - rc.top - cor.top - cor.bottom;
        const int cxSrcMiddle = src.right - src.left - cor.left - cor.right;
        const int cySrcMiddle = src.bottom - src.top - cor.top - cor.bottom;
        const int xRight = rc.right - cor.right;
        const int yBottom = rc.bottom - cor.bottom;
        const int xSrcRight = src.right - cor.right;
        const int ySrcBottom = src.bottom - cor.bottom;
        // An edge exists when its own corner size is positive, and a corner needs both of its
        // sizes. A corner's destination equals its source size, while an edge keeps its thickness
        // and is stretched along its length.
        const Part parts[] = {
            // Top-left, top, top-right.
            {cor.left > 0 && cor.top > 0, {rc.left, rc.top, rc.left + cor.left, rc.top + cor.top},
             {src.left, src.top, cor.left, cor.top}},
            {cor.top > 0, {rc.left + cor.left, rc.top, rc.left + cor.left + cxMiddle, rc.top + cor.top},
             {src.left + cor.left, src.top, cxSrcMiddle, cor.top}},
            {cor.right > 0 && cor.top > 0, {xRight, rc.top, xRight + cor.right, rc.top + cor.top},
             {xSrcRight, src.top, cor.right, cor.top}},
            // Left, right.
            {cor.left > 0, {rc.left, rc.top + cor.top, rc.left + cor.left, rc.top + cor.top + cyMiddle},
             {src.left, src.top + cor.top, cor.left, cySrcMiddle}},
            {cor.right > 0, {xRight, rc.top + cor.top, xRight + cor.right, rc.top + cor.top + cyMiddle},
             {xSrcRight, src.top + cor.top, cor.right, cySrcMiddle}},
            // Bottom-left, bottom, bottom-right.
            {cor.left > 0 && cor.bottom > 0, {rc.left, yBottom, rc.left + cor.left, yBottom + cor.bottom},
             {src.left, ySrcBottom, cor.left, cor.bottom}},
            {cor.bottom > 0, {rc.left + cor.left, yBottom, rc.left + cor.left + cxMiddle, yBottom + cor.bottom},
             {src.left + cor.left, ySrcBottom, cxSrcMiddle, cor.bottom}},
            {cor.right > 0 && cor.bottom > 0, {xRight, yBottom, xRight + cor.right, yBottom + cor.bottom},
             {xSrcRight, ySrcBottom, cor.right, cor.bottom}},
        };
        // A part whose destination is empty, such as a top edge over a middle width of 0, fails
        // Meets and is skipped.
        for (const Part& part : parts) {
            // The source rectangle of a part holds its origin and size.
            if (part.present && Meets(part.dest, rcPaint))
                painter.Stretch(part.dest, part.src.left, part.src.top, part.src.right, part.src.bottom);
        }
    }

    // The memory DC's first bitmap is put back before the DC is deleted, so hBitmap is no longer
    // selected into it.
    SelectObject(hCloneDC, hOldBitmap);
    DeleteDC(hCloneDC);
}

bool CRenderEngine::DrawImage(HDC hDC, const RECT& rc, const RECT& rcPaint, const CImageAttribute& image,
                              bool bLayered)
{
    // False means there is no image to draw: no name, or no loaded record. Every later exit
    // returns true, even when nothing was painted.
    if (!hDC || image.m_sImage.IsEmpty() || !image.m_imageInfo)
        return false;
    RECT rcDest = rc;
    const RECT& dest = image.m_rcDest;
    // A non-zero m_rcDest places the image relative to rc's top-left, with right and bottom cut at
    // rc's edges. rc (10, 10)-(110, 60) with m_rcDest (5, 5, 200, 20) gives (15, 15)-(110, 30).
    // All zeros means the whole of rc.
    if (dest.left != 0 || dest.top != 0 || dest.right != 0 || dest.bottom != 0) {
        rcDest.left = rc.left + dest.left;
        rcDest.top = rc.top + dest.top;
        rcDest.right = rc.left + dest.right;
        if (rcDest.right > rc.right)
            rcDest.right = rc.right;
        rcDest.bottom = rc.top + dest.bottom;
        if (rcDest.bottom > rc.bottom)
            rcDest.bottom = rc.bottom;
    }
    // An m_rcDest lying outside rc, or a result outside the paint rectangle, draws nothing.
    if (!Meets(rcDest, rc) || !Meets(rcDest, rcPaint))
        return true;
    // A layered window's pixels keep their alpha, so every image blends.
    bool bAlpha = bLayered || image.m_imageInfo->alphaChannel;
    // m_bFade is passed on as the fade byte, the constant alpha of every part.
    DrawImage(hDC, image.m_imageInfo->hBitmap, rcDest, rcPaint, image.m_rcSource, image.m_rcCorner, bAlpha,
              image.m_bFade, image.m_bHole, image.m_bTiledX, image.m_bTiledY);
    return true;
}

} // namespace SkinUI
