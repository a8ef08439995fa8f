#include "VisibleRegion.h"

#include "gdi/GdiObject.h"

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

// Cuts a region to a window's region, where it has one: the window shows
// only inside it. The window region is in window coordinates.
void IntersectWithWindowRegion(GdiRegion& region, const Window* window)
{
    auto shape = window->region ? ReferenceGdiObjectAs<GdiRegion>(window->region) : nullptr;
    if (!shape)
        return;
    GdiRegion placed(*shape);
    POINT origin = SurfaceOriginLocked(window, true);
    placed.Offset(origin.x, origin.y);
    region.Combine(region, &placed, RGN_AND);
}

// Removes the pixels a visible window owns: its window rectangle, cut to its
// window region where it has one.
void SubtractWindow(GdiRegion& region, const Window* window)
{
    if (!window->region) {
        Subtract(region, SurfaceRectLocked(window, true));
        return;
    }
    RECT rect = SurfaceRectLocked(window, true);
    GdiRegion owned;
    owned.SetRect(rect.left, rect.top, rect.right, rect.bottom);
    IntersectWithWindowRegion(owned, window);
    region.Combine(region, &owned, RGN_DIFF);
}

// Removes the visible siblings that lie above `window` (they come before it
// in its parent's list, which is in z-order).
void SubtractSiblingsAbove(GdiRegion& region, const Window* window)
{
    for (const Window* sibling : window->parent->children) {
        if (sibling == window)
            break;
        if (sibling->style & WS_VISIBLE)
            SubtractWindow(region, sibling);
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
    IntersectWithWindowRegion(out, area);

    // The visible children, whose pixels are theirs: each one's rectangle,
    // or as much of it as its window region keeps.
    if (dcxFlags & DCX_CLIPCHILDREN)
        for (const Window* child : area->children)
            if (child->style & WS_VISIBLE)
                SubtractWindow(out, child);

    // Up to the top-level window, the siblings above each window
    // that clips its siblings, and each ancestor's client area and window
    // region. Top-level windows have surfaces of their own, so other
    // top-level windows never cut this one's.
    for (const Window* up = area; up != top; up = up->parent) {
        bool clipSiblings = (up->style & WS_CLIPSIBLINGS) || (up == window && (dcxFlags & DCX_CLIPSIBLINGS));
        if (clipSiblings)
            SubtractSiblingsAbove(out, up);
        IntersectWith(out, SurfaceRectLocked(up->parent, false));
        IntersectWithWindowRegion(out, up->parent);
    }
}

} // namespace win32::user
