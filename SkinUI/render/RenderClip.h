// Restricts drawing in a DC to a rectangle, or a rounded rectangle, for as
// long as the object lives; the earlier clip comes back when it dies.
#pragma once

#include <windows.h>

namespace SkinUI {

class CRenderClip {
public:
    CRenderClip();
    ~CRenderClip();
    CRenderClip(const CRenderClip&) = delete;
    CRenderClip& operator=(const CRenderClip&) = delete;

    static void GenerateClip(HDC hDC, RECT rc, CRenderClip& clip);
    static void GenerateRoundClip(HDC hDC, RECT rc, RECT rcItem, int width, int height, CRenderClip& clip);
    // Draws outside the clip for a while: the earlier clip, then this one
    // again.
    static void UseOldClipBegin(HDC hDC, CRenderClip& clip);
    static void UseOldClipEnd(HDC hDC, CRenderClip& clip);

    RECT rcItem;
    HDC hDC;
    HRGN hRgn;
    HRGN hOldRgn;
};

} // namespace SkinUI
