/*
 * Narrows a DC's clip to a rectangle or rounded rectangle and restores the earlier clip box when
 * the object dies. The UseOldClipBegin and UseOldClipEnd pair swaps between the saved and the new
 * region.
 */
#include "SkinUI/render/RenderClip.h"

namespace SkinUI {

CRenderClip::CRenderClip() : rcItem{0, 0, 0, 0}, hDC(nullptr), hRgn(nullptr), hOldRgn(nullptr) {}

CRenderClip::~CRenderClip()
{
    // Only a generated clip has a DC; a default-constructed one restores and deletes nothing.
    if (hDC) {
        SelectClipRgn(hDC, hOldRgn);
        if (hOldRgn)
            DeleteObject(hOldRgn);
        if (hRgn)
            DeleteObject(hRgn);
    }
}

void CRenderClip::GenerateClip(HDC hDC, RECT rc, CRenderClip& clip)
{
    RECT rcClip = {0, 0, 0, 0};
    GetClipBox(hDC, &rcClip);
    clip.hOldRgn = CreateRectRgnIndirect(&rcClip);
    clip.hRgn = CreateRectRgnIndirect(&rc);
    ExtSelectClipRgn(hDC, clip.hRgn, RGN_AND);
    clip.hDC = hDC;
    clip.rcItem = rc;
}

void CRenderClip::GenerateRoundClip(HDC hDC, RECT rc, RECT rcItem, int width, int height, CRenderClip& clip)
{
    RECT rcClip = {0, 0, 0, 0};
    GetClipBox(hDC, &rcClip);
    clip.hOldRgn = CreateRectRgnIndirect(&rcClip);
    clip.hRgn = CreateRectRgnIndirect(&rc);
    // Right and bottom get one more because the rounded region leaves them out; width and height
    // are doubled into ellipse sizes.
    HRGN hRgnItem = CreateRoundRectRgn(rcItem.left, rcItem.top, rcItem.right + 1, rcItem.bottom + 1, width * 2,
                                       height * 2);
    CombineRgn(clip.hRgn, clip.hRgn, hRgnItem, RGN_AND);
    ExtSelectClipRgn(hDC, clip.hRgn, RGN_AND);
    clip.hDC = hDC;
    clip.rcItem = rc;
    DeleteObject(hRgnItem);
}

void CRenderClip::UseOldClipBegin(HDC hDC, CRenderClip& clip)
{
    SelectClipRgn(hDC, clip.hOldRgn);
}

void CRenderClip::UseOldClipEnd(HDC hDC, CRenderClip& clip)
{
    SelectClipRgn(hDC, clip.hRgn);
}

} // namespace SkinUI
