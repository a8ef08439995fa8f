#include "VisibleRegion.h"

#include <cassert>

namespace win32::user {

namespace {

const Window* TopLevelOf(const Window* window)
{
    while (window->parent && window->parent->parent)
        window = window->parent;
    return window;
}

void Subtract(GdiRegion& region, const RECT& rect)
{
    GdiRegion cut;
    cut.SetRect(rect.left, rect.top, rect.right, rect.bottom);
    region.Combine(region, &cut, RGN_DIFF);
}

void IntersectWith(GdiRegion& region, const RECT& rect)
{
    GdiRegion keep;
    keep.SetRect(rect.left, rect.top, rect.right, rect.bottom);
    region.Combine(region, &keep, RGN_AND);
}

// Removes the visible siblings that lie above `window` (they come before it
// in its parent's list, which is in z-order).
void SubtractSiblingsAbove(GdiRegion& region, const Window* window)
{
    for (const Window* sibling : window->parent->children) {
        if (sibling == window)
            break;
        if (sibling->style & WS_VISIBLE)
            Subtract(region, SurfaceRectLocked(sibling, true));
    }
}

} // namespace

POINT SurfaceOriginLocked(const Window* window, bool wholeWindow)
{
    ASSERT_LOCK_HELD(UserLock());
    POINT top = WindowOriginOnScreenLocked(TopLevelOf(window));
    POINT origin = wholeWindow ? WindowOriginOnScreenLocked(window) : ClientOriginOnScreenLocked(window);
    return POINT { origin.x - top.x, origin.y - top.y };
}

RECT SurfaceRectLocked(const Window* window, bool wholeWindow)
{
    ASSERT_LOCK_HELD(UserLock());
    POINT origin = SurfaceOriginLocked(window, wholeWindow);
    const RECT& rect = wholeWindow ? window->windowRect : window->clientRect;
    return RECT { origin.x, origin.y, origin.x + rect.right - rect.left, origin.y + rect.bottom - rect.top };
}

void VisibleRegionLocked(const Window* window, DWORD dcxFlags, GdiRegion& out)
{
    ASSERT_LOCK_HELD(UserLock());
    assert(window->parent); // the desktop has no surface
    out.SetEmpty();
    if (!IsVisibleLocked(window))
        return;
    const Window* top = TopLevelOf(window);

    // The window's own area, or its parent's for DCX_PARENTCLIP.
    const Window* area = window;
    if ((dcxFlags & DCX_PARENTCLIP) && window != top) {
        area = window->parent;
        dcxFlags &= ~(DCX_WINDOW | DCX_CLIPCHILDREN);
    }
    RECT own = SurfaceRectLocked(area, dcxFlags & DCX_WINDOW);
    out.SetRect(own.left, own.top, own.right, own.bottom);
    IntersectWith(out, RECT { 0, 0, top->surfaceWidth, top->surfaceHeight });

    // The visible children, whose pixels are theirs.
    if (dcxFlags & DCX_CLIPCHILDREN)
        for (const Window* child : area->children)
            if (child->style & WS_VISIBLE)
                Subtract(out, SurfaceRectLocked(child, true));

    // Up to the top-level window, the siblings above each window
    // that clips its siblings, and each ancestor's client area. Top-level
    // windows have surfaces of their own, so other top-level windows never
    // cut this one's.
    for (const Window* up = area; up != top; up = up->parent) {
        bool clipSiblings = (up->style & WS_CLIPSIBLINGS) || (up == window && (dcxFlags & DCX_CLIPSIBLINGS));
        if (clipSiblings)
            SubtractSiblingsAbove(out, up);
        IntersectWith(out, SurfaceRectLocked(up->parent, false));
    }
}

} // namespace win32::user
