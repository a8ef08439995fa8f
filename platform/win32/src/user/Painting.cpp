// The painting protocol: invalid areas, WM_PAINT on demand, BeginPaint and
// EndPaint, and what a child window's new place does to the pixels of the
// top-level surface it shares with its parent and siblings.
#include "user/UserState.h"
#include "user/VisibleRegion.h"

#include "gdi/GdiObject.h"
#include "gdi/GdiRegion.h"
#include "layer/WindowSurface.h"

#include <cassert>
#include <functional>

namespace win32::user {

namespace {

RECT ClientBounds(const Window* window)
{
    return { 0, 0, window->clientRect.right - window->clientRect.left,
             window->clientRect.bottom - window->clientRect.top };
}

bool Intersect(RECT& into, const RECT& other)
{
    into.left = std::max(into.left, other.left);
    into.top = std::max(into.top, other.top);
    into.right = std::min(into.right, other.right);
    into.bottom = std::min(into.bottom, other.bottom);
    if (into.left >= into.right || into.top >= into.bottom) {
        into = {};
        return false;
    }
    return true;
}

void Unite(RECT& into, const RECT& other)
{
    into.left = std::min(into.left, other.left);
    into.top = std::min(into.top, other.top);
    into.right = std::max(into.right, other.right);
    into.bottom = std::max(into.bottom, other.bottom);
}

bool Reaches(const Window* window, ChildReach reach)
{
    return reach == ChildReach::All || (reach == ChildReach::ByStyle && !(window->style & WS_CLIPCHILDREN));
}

RECT Offset(RECT rect, LONG dx, LONG dy)
{
    return RECT { rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy };
}

// A rectangle of a window's client area in the client coordinates of one of
// its children.
RECT ToChildClient(const RECT& rect, const Window* child)
{
    return Offset(rect, -child->clientRect.left, -child->clientRect.top);
}

void ValidateLocked(Window* window, const RECT* rect, ChildReach reach)
{
    ASSERT_LOCK_HELD(UserLock());
    if (!rect) {
        window->hasUpdate = false;
        window->update = {};
        window->erasePending = false;
    } else if (window->hasUpdate) {
        // The invalid area is kept as one rectangle: validating a part of it
        // only shrinks it when the part covers a whole side.
        RECT& u = window->update;
        if (rect->left <= u.left && rect->right >= u.right) {
            if (rect->top <= u.top && rect->bottom > u.top)
                u.top = rect->bottom;
            if (rect->bottom >= u.bottom && rect->top < u.bottom)
                u.bottom = rect->top;
        }
        if (rect->top <= u.top && rect->bottom >= u.bottom) {
            if (rect->left <= u.left && rect->right > u.left)
                u.left = rect->right;
            if (rect->right >= u.right && rect->left < u.right)
                u.right = rect->left;
        }
        if (u.left >= u.right || u.top >= u.bottom) {
            window->hasUpdate = false;
            window->update = {};
            window->erasePending = false;
        }
    }
    if (!Reaches(window, reach))
        return;
    for (Window* child : window->children) {
        if (!rect) {
            ValidateLocked(child, nullptr, reach);
            continue;
        }
        RECT childArea = ToChildClient(*rect, child);
        ValidateLocked(child, &childArea, reach);
    }
}

// The bounding box of a region, or false when it is empty.
bool BoxOf(const GdiRegion& region, RECT& box)
{
    if (region.Complexity() == NULLREGION)
        return false;
    box = region.Box();
    return true;
}

// Invalidates the part of a window's client area that lies in `area`
// (surface coordinates).
void InvalidateSurfaceAreaLocked(Window* window, const GdiRegion& area, ChildReach reach)
{
    RECT client = SurfaceRectLocked(window, false);
    GdiRegion part;
    part.SetRect(client.left, client.top, client.right, client.bottom);
    part.Combine(part, &area, RGN_AND);
    RECT box;
    if (BoxOf(part, box)) {
        RECT local = Offset(box, -client.left, -client.top);
        InvalidateLocked(window, &local, true, reach);
    }
}

// Moves pixels within a top-level window's surface: `area` (surface
// coordinates) shows afterwards what lay `delta` before it. The source is
// copied first, as the two may overlap.
void MovePixelsLocked(Window* top, const GdiRegion& area, POINT delta)
{
    RECT box;
    // A surface without storage is all zeros, which moving leaves as it is.
    if (!BoxOf(area, box) || !HasSurfaceStorage(top))
        return;
    RECT from = Offset(box, -delta.x, -delta.y);
    int width = box.right - box.left;
    int height = box.bottom - box.top;
    assert(from.left >= 0 && from.top >= 0 && from.right <= top->surfaceWidth && from.bottom <= top->surfaceHeight);
    std::vector<uint32_t> copy(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        std::copy_n(&(*top->pixels)[static_cast<size_t>(from.top + y) * top->surfaceWidth + from.left], width,
                    &copy[static_cast<size_t>(y) * width]);
    int count = 0;
    const pixman_box32_t* boxes = pixman_region32_rectangles(const_cast<pixman_region32_t*>(area.Pixman()), &count);
    for (int i = 0; i < count; ++i) {
        const pixman_box32_t& b = boxes[i];
        for (int y = b.y1; y < b.y2; ++y)
            std::copy_n(&copy[static_cast<size_t>(y - box.top) * width + (b.x1 - box.left)], b.x2 - b.x1,
                        &(*top->pixels)[static_cast<size_t>(y) * top->surfaceWidth + b.x1]);
    }
    NoteSurfaceChange();
}

} // namespace

void InvalidateLocked(Window* window, const RECT* rect, bool erase, ChildReach reach)
{
    ASSERT_LOCK_HELD(UserLock());
    // A window that does not show has nothing to repaint: it is invalidated
    // whole when it is shown.
    if (!IsVisibleLocked(window))
        return;
    RECT area = ClientBounds(window);
    if (rect && !Intersect(area, *rect))
        return;
    if (area.left >= area.right || area.top >= area.bottom)
        return;
    if (window->hasUpdate)
        Unite(window->update, area);
    else
        window->update = area;
    window->hasUpdate = true;
    window->erasePending |= erase;
    if (window->queue)
        WakeLocked(*window->queue);
    if (!Reaches(window, reach))
        return;
    for (Window* child : window->children) {
        RECT childArea = ToChildClient(area, child);
        InvalidateLocked(child, &childArea, erase, reach);
    }
}

void RepaintAfterPlacementLocked(Window* window, const GdiRegion& oldVisible, POINT delta, UINT flags)
{
    ASSERT_LOCK_HELD(UserLock());
    assert(!IsTopLevel(window));
    GdiRegion newVisible;
    VisibleRegionLocked(window, DCX_WINDOW, newVisible);

    // What the window showed before keeps showing where it can: its
    // pixels move with it, unless it asked for a fresh picture (a new frame,
    // no copying, or a new size in a class that redraws on one).
    bool resized = !(flags & SWP_NOCLIENTSIZE);
    bool keepsPixels = !(flags & (SWP_NOCOPYBITS | SWP_FRAMECHANGED | SWP_SHOWWINDOW));
    if (resized && (window->windowClass->style & (CS_HREDRAW | CS_VREDRAW)))
        keepsPixels = false;
    GdiRegion kept;
    if (keepsPixels) {
        kept = oldVisible;
        kept.Offset(delta.x, delta.y);
        kept.Combine(kept, &newVisible, RGN_AND);
        if (delta.x || delta.y)
            MovePixelsLocked(TopLevelLocked(window), kept, delta);
    }

    // The rest of the window is new on the screen.
    GdiRegion fresh;
    fresh.Combine(newVisible, &kept, RGN_DIFF);
    InvalidateSurfaceAreaLocked(window, fresh, ChildReach::All);

    // What the window no longer covers shows its parent and the
    // siblings below it again.
    GdiRegion exposed;
    exposed.Combine(oldVisible, &newVisible, RGN_DIFF);
    if (exposed.Complexity() == NULLREGION)
        return;
    InvalidateSurfaceAreaLocked(window->parent, exposed, ChildReach::None);
    for (Window* sibling : window->parent->children) {
        if (sibling == window || !(sibling->style & WS_VISIBLE))
            continue;
        RECT rect = SurfaceRectLocked(sibling, true);
        GdiRegion part;
        part.SetRect(rect.left, rect.top, rect.right, rect.bottom);
        part.Combine(part, &exposed, RGN_AND);
        InvalidateSurfaceAreaLocked(sibling, part, ChildReach::All);
    }
}

bool FindPaintWindowLocked(MessageQueue& queue, HWND filter, HWND* found)
{
    ASSERT_LOCK_HELD(UserLock());
    // Parents paint before their children, windows on top before those below.
    std::function<bool(Window*)> visit = [&](Window* window) {
        if (!(window->style & WS_VISIBLE))
            return false;
        bool matches = !filter || window->handle == filter;
        if (!matches && filter && filter != reinterpret_cast<HWND>(-1)) {
            for (Window* up = window->parent; up; up = up->parent)
                matches |= up->handle == filter;
        }
        if (window->queue.get() == &queue && matches && (window->hasUpdate || window->internalPaint)) {
            *found = window->handle;
            return true;
        }
        for (Window* child : window->children)
            if (visit(child))
                return true;
        return false;
    };
    if (filter == reinterpret_cast<HWND>(-1))
        return false;
    for (Window* top : DesktopLocked()->children)
        if (visit(top))
            return true;
    return false;
}

} // namespace win32::user

using namespace win32::user;

BOOL WINAPI RedrawWindow(HWND hWnd, const RECT* lprcUpdate, HRGN hrgnUpdate, UINT flags)
{
    // A region, in client coordinates, takes the rectangle's place. The
    // update area is kept as a rectangle, so the region counts by its
    // bounding box; an empty region invalidates and validates nothing.
    RECT regionBox {};
    bool noArea = false;
    if (auto region = hrgnUpdate ? win32::ReferenceGdiObjectAs<win32::GdiRegion>(hrgnUpdate) : nullptr) {
        regionBox = region->Box();
        noArea = IsRectEmpty(&regionBox);
        lprcUpdate = &regionBox;
    }
    if (noArea)
        flags &= ~static_cast<UINT>(RDW_INVALIDATE | RDW_VALIDATE);
    std::vector<HWND> toUpdate;
    {
        Guard guard(UserLock());
        Window* window = hWnd ? WindowLocked(hWnd) : DesktopLocked();
        if (!window)
            return FALSE;
        ChildReach reach = (flags & RDW_ALLCHILDREN) ? ChildReach::All
                           : (flags & RDW_NOCHILDREN) ? ChildReach::None
                                                      : ChildReach::ByStyle;
        if (flags & RDW_INVALIDATE)
            InvalidateLocked(window, lprcUpdate, flags & RDW_ERASE, reach);
        if (flags & RDW_INTERNALPAINT)
            window->internalPaint = true;
        if (flags & RDW_VALIDATE)
            ValidateLocked(window, lprcUpdate, reach);
        if (flags & RDW_NOINTERNALPAINT)
            window->internalPaint = false;
        if (flags & RDW_NOERASE)
            window->erasePending = false;
        if (flags & RDW_UPDATENOW) {
            std::function<void(Window*)> collect = [&](Window* w) {
                if (!(w->style & WS_VISIBLE))
                    return;
                if (w->hasUpdate || w->internalPaint)
                    toUpdate.push_back(w->handle);
                if (flags & RDW_ALLCHILDREN || !(flags & RDW_NOCHILDREN))
                    for (Window* child : w->children)
                        collect(child);
            };
            collect(window);
        }
    }
    // RDW_UPDATENOW paints at once, parents first, through sends.
    for (HWND hwnd : toUpdate) {
        bool needed = false;
        {
            Guard guard(UserLock());
            Window* window = WindowLocked(hwnd);
            needed = window && (window->hasUpdate || window->internalPaint);
            if (window)
                window->internalPaint = false;
        }
        if (needed)
            SendMessageW(hwnd, WM_PAINT, 0, 0);
    }
    return TRUE;
}

BOOL WINAPI InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase)
{
    return RedrawWindow(hWnd, lpRect, nullptr, RDW_INVALIDATE | (bErase ? RDW_ERASE : 0));
}

BOOL WINAPI InvalidateRgn(HWND hWnd, HRGN hRgn, BOOL bErase)
{
    return RedrawWindow(hWnd, nullptr, hRgn, RDW_INVALIDATE | (bErase ? RDW_ERASE : 0));
}

BOOL WINAPI ValidateRect(HWND hWnd, const RECT* lpRect)
{
    return RedrawWindow(hWnd, lpRect, nullptr, RDW_VALIDATE);
}

BOOL WINAPI UpdateWindow(HWND hWnd)
{
    if (!IsWindow(hWnd))
        return FALSE;
    return RedrawWindow(hWnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

BOOL WINAPI GetUpdateRect(HWND hWnd, LPRECT lpRect, BOOL bErase)
{
    bool erase = false;
    bool has = false;
    {
        Guard guard(UserLock());
        Window* window = WindowLocked(hWnd);
        if (!window)
            return FALSE;
        has = window->hasUpdate;
        if (lpRect)
            *lpRect = has ? window->update : RECT {};
        erase = has && bErase && window->erasePending;
    }
    if (erase) {
        HDC hdc = GetDC(hWnd);
        if (SendMessageW(hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0)) {
            Guard guard(UserLock());
            if (Window* window = WindowLocked(hWnd))
                window->erasePending = false;
        }
        ReleaseDC(hWnd, hdc);
    }
    return has;
}

HDC WINAPI BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint)
{
    if (!lpPaint)
        return nullptr;
    *lpPaint = PAINTSTRUCT {};
    bool erase = false;
    HDC hdc = nullptr;
    {
        Guard guard(UserLock());
        Window* window = WindowLocked(hWnd);
        if (!window)
            return nullptr;
        // The whole update is taken over by this paint: the window is valid
        // from here on, and a new invalidation during painting makes a new
        // WM_PAINT.
        lpPaint->rcPaint = window->hasUpdate ? window->update : RECT {};
        erase = window->erasePending;
        window->hasUpdate = false;
        window->update = {};
        window->erasePending = false;
        window->internalPaint = false;
        window->inPaint = true;
        hdc = CreateWindowDCLocked(window, kDcxUseStyle, &lpPaint->rcPaint);
    }
    // What the window may paint is its update cut to what of it shows.
    if (hdc && GetClipBox(hdc, &lpPaint->rcPaint) == NULLREGION)
        lpPaint->rcPaint = RECT {};
    lpPaint->hdc = hdc;
    lpPaint->fErase = FALSE;
    if (erase)
        lpPaint->fErase = !SendMessageW(hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0);
    return hdc;
}

BOOL WINAPI EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint)
{
    Guard guard(UserLock());
    if (Window* window = WindowLocked(hWnd))
        window->inPaint = false;
    if (lpPaint && lpPaint->hdc)
        ReleaseWindowDCLocked(lpPaint->hdc);
    return TRUE;
}

bool win32::ReadWindowSurface(HWND topLevel, std::vector<uint32_t>& pixels, int* width, int* height)
{
    Guard guard(UserLock());
    Window* window = WindowLocked(topLevel);
    if (!window || !IsTopLevel(window))
        return false;
    if (HasSurfaceStorage(window))
        pixels = *window->pixels;
    else
        pixels.assign(static_cast<size_t>(window->surfaceWidth) * window->surfaceHeight, 0);
    if (width)
        *width = window->surfaceWidth;
    if (height)
        *height = window->surfaceHeight;
    return true;
}
