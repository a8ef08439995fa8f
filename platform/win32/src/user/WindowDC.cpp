// The DCs of windows: GetDC, GetDCEx, GetWindowDC and BeginPaint's. Each
// draws into its top-level window's surface, limited to the window's visible
// region (VisibleRegion.h) and, while the window paints, to its paint
// rectangle. The window manager keeps every DC that is out current: a
// change of a window's place, size, z-order, visibility or clipping styles,
// or of a surface, aims them all again (RefreshWindowDCsLocked), so that a
// DC held across such a change neither draws over another window's pixels
// nor into a surface that has been replaced.
//
// A window whose class has CS_OWNDC keeps one DC of its own, and the windows
// of a class with CS_CLASSDC share one: GetDC, GetDCEx without DCX_CACHE and
// BeginPaint answer that DC, aimed at the window asking, with every setting
// made on it before (selected objects, colours, origins, clip region).
// ReleaseDC and EndPaint leave it in place; a window's own DC goes with the
// window, a class's stays for the class's next window.
#include "user/UserState.h"
#include "user/VisibleRegion.h"

#include "gdi/GdiObject.h"
#include "gdi/GdiRegion.h"
#include "gdi/SurfaceDC.h"

#include <optional>

namespace win32::user {

namespace {

struct WindowDC {
    HDC hdc = nullptr;
    HWND hwnd = nullptr;
    DWORD flags = 0;
    // BeginPaint's paint rectangle, in client coordinates.
    std::optional<RECT> paint;
    // GetDCEx's region, in screen coordinates, and how it combines with the
    // visible region (RGN_AND or RGN_DIFF). The caller's handle is deleted
    // when the DC is released: GetDCEx takes it over.
    std::optional<GdiRegion> region;
    int regionMode = RGN_AND;
    HRGN regionHandle = nullptr;
    // For a kept DC, what keeps it: the window (CS_OWNDC) or the class
    // (CS_CLASSDC). Null for a DC from the cache.
    HWND ownerWindow = nullptr;
    const WindowClass* ownerClass = nullptr;

    bool IsKept() const { return ownerWindow || ownerClass; }
};

std::vector<WindowDC>& WindowDCs()
{
    static auto* dcs = new std::vector<WindowDC>;
    return *dcs;
}

// Where a DC points when its window has no pixels to show in (it is gone,
// or off its surface): nothing may be drawn there.
uint32_t g_nowhere[1];

// A window lookup that leaves the thread's last error alone: a DC outliving
// its window is no error of the caller's.
Window* LiveWindowLocked(HWND hwnd)
{
    DWORD error = GetLastError();
    Window* window = WindowLocked(hwnd);
    SetLastError(error);
    return window;
}

DWORD ResolveFlags(const Window* window, DWORD flags)
{
    if (!(flags & kDcxUseStyle))
        return flags;
    flags &= ~(DCX_CLIPCHILDREN | DCX_CLIPSIBLINGS | DCX_PARENTCLIP);
    if (window->style & WS_CLIPSIBLINGS)
        flags |= DCX_CLIPSIBLINGS;
    if ((window->style & WS_CLIPCHILDREN) && !(window->style & WS_MINIMIZE))
        flags |= DCX_CLIPCHILDREN;
    if (!(flags & DCX_WINDOW) && (window->windowClass->style & CS_PARENTDC))
        flags |= DCX_PARENTCLIP;
    return flags;
}

void AimNowhere(HDC hdc)
{
    RetargetSurfaceDC(hdc, g_nowhere, 1, 1, 4);
    RECT none {};
    SetSurfaceDCClip(hdc, &none);
}

// Makes the pixels of a surface that had no storage when a DC was aimed at
// it (surfaceWidth x surfaceHeight, the DC at x, y), once the DC first
// touches them; called by the drawing thread, inside a GDI call. A surface
// resized since the aim has a new aim waiting for the DC: what is drawn
// before the DC takes it goes to pixels of its own, as drawing into a
// replaced surface does.
GdiBitmap::WrappedPixels ProvideSurfacePixels(HWND hwnd, int surfaceWidth, int surfaceHeight, int x, int y,
                                              int width, int height)
{
    {
        Guard guard(UserLock());
        Window* top = LiveWindowLocked(hwnd);
        if (top && IsTopLevel(top) && top->surfaceWidth == surfaceWidth && top->surfaceHeight == surfaceHeight &&
            EnsureSurfaceLocked(top))
            return {top->pixels->data() + static_cast<size_t>(y) * surfaceWidth + x, surfaceWidth * 4, top->pixels};
    }
    auto own = std::make_shared<std::vector<uint32_t>>(static_cast<size_t>(width) * height, 0);
    return {own->data(), width * 4, own};
}

// Points a DC at its window's pixels and limits it to what the window may
// draw in now.
void AimLocked(const WindowDC& dc)
{
    ASSERT_LOCK_HELD(UserLock());
    Window* window = LiveWindowLocked(dc.hwnd);
    if (!window) {
        AimNowhere(dc.hdc);
        return;
    }
    Window* top = TopLevelLocked(window);
    bool wholeWindow = dc.flags & DCX_WINDOW;
    POINT origin = SurfaceOriginLocked(window, wholeWindow);
    int x = std::clamp<int>(origin.x, 0, top->surfaceWidth);
    int y = std::clamp<int>(origin.y, 0, top->surfaceHeight);
    int width = top->surfaceWidth - x;
    int height = top->surfaceHeight - y;
    if (width <= 0 || height <= 0) {
        AimNowhere(dc.hdc);
        return;
    }
    if (HasSurfaceStorage(top)) {
        uint32_t* pixels = top->pixels->data() + static_cast<size_t>(y) * top->surfaceWidth + x;
        RetargetSurfaceDC(dc.hdc, pixels, width, height, top->surfaceWidth * 4, top->pixels);
    } else {
        // The storage waits until the DC first touches the surface: a
        // window sized again between getting its DC and drawing (one given
        // its skin's size, then the size it shows at) makes no memory for
        // the sizes it passes through.
        RetargetSurfaceDCOnDemand(dc.hdc, width, height,
                                  [hwnd = top->handle, surfaceWidth = top->surfaceWidth,
                                   surfaceHeight = top->surfaceHeight, x, y, width, height] {
                                      return ProvideSurfacePixels(hwnd, surfaceWidth, surfaceHeight, x, y, width,
                                                                  height);
                                  });
    }

    GdiRegion area;
    VisibleRegionLocked(window, ResolveFlags(window, dc.flags), area);
    if (dc.region) {
        GdiRegion region(*dc.region);
        POINT topOrigin = WindowOriginOnScreenLocked(top);
        region.Offset(-topOrigin.x, -topOrigin.y);
        area.Combine(area, &region, dc.regionMode);
    }
    if (dc.paint) {
        GdiRegion paint;
        paint.SetRect(origin.x + dc.paint->left, origin.y + dc.paint->top, origin.x + dc.paint->right,
                      origin.y + dc.paint->bottom);
        area.Combine(area, &paint, RGN_AND);
    }
    area.Offset(-x, -y);
    SetSurfaceDCClip(dc.hdc, area);
}

// Frees what a DC's GetDCEx region argument took over.
void DropRegion(WindowDC& dc)
{
    if (dc.regionHandle)
        DeleteObject(dc.regionHandle);
    dc.regionHandle = nullptr;
    dc.region.reset();
    dc.regionMode = RGN_AND;
}

// A DC for a window: its kept DC when its class keeps one and the caller did
// not ask for the cache, else a new DC from the cache.
HDC CreateDCLocked(Window* window, WindowDC dc)
{
    ASSERT_LOCK_HELD(UserLock());
    UINT classStyle = window->windowClass ? window->windowClass->style : 0;
    if (!(dc.flags & DCX_CACHE) && (classStyle & (CS_OWNDC | CS_CLASSDC))) {
        if (classStyle & CS_OWNDC)
            dc.ownerWindow = window->handle;
        else
            dc.ownerClass = window->windowClass.get();
        for (WindowDC& kept : WindowDCs()) {
            bool same = dc.ownerWindow ? kept.ownerWindow == dc.ownerWindow
                                       : kept.ownerClass && kept.ownerClass == dc.ownerClass;
            if (!same)
                continue;
            // The kept DC turns to this window and this call's limits; its
            // settings stay as they are.
            DropRegion(kept);
            dc.hdc = kept.hdc;
            kept = std::move(dc);
            AimLocked(kept);
            return kept.hdc;
        }
    }
    dc.hdc = CreateSurfaceDC(g_nowhere, 1, 1, 4);
    if (!dc.hdc)
        return nullptr;
    AimLocked(dc);
    WindowDCs().push_back(std::move(dc));
    return WindowDCs().back().hdc;
}

} // namespace

HDC CreateWindowDCLocked(Window* window, DWORD dcxFlags, const RECT* paint)
{
    WindowDC dc;
    dc.hwnd = window->handle;
    dc.flags = dcxFlags;
    if (paint)
        dc.paint = *paint;
    return CreateDCLocked(window, std::move(dc));
}

bool ReleaseWindowDCLocked(HDC hdc)
{
    ASSERT_LOCK_HELD(UserLock());
    auto& dcs = WindowDCs();
    auto it = std::find_if(dcs.begin(), dcs.end(), [&](const WindowDC& dc) { return dc.hdc == hdc; });
    if (it == dcs.end())
        return false;
    if (it->IsKept()) {
        // A kept DC stays; only the limits of the call that got it (its
        // paint rectangle, its region argument) end here.
        it->paint.reset();
        DropRegion(*it);
        AimLocked(*it);
        NoteSurfaceChange();
        return true;
    }
    HRGN region = it->regionHandle;
    dcs.erase(it);
    DestroySurfaceDC(hdc);
    if (region)
        DeleteObject(region);
    NoteSurfaceChange();
    return true;
}

void RefreshWindowDCsLocked()
{
    ASSERT_LOCK_HELD(UserLock());
    // A window's own DC goes with the window.
    auto& dcs = WindowDCs();
    for (auto it = dcs.begin(); it != dcs.end();) {
        if (it->ownerWindow && !LiveWindowLocked(it->ownerWindow)) {
            DropRegion(*it);
            DestroySurfaceDC(it->hdc);
            it = dcs.erase(it);
        } else {
            ++it;
        }
    }
    for (const WindowDC& dc : dcs)
        AimLocked(dc);
}

} // namespace win32::user

using namespace win32::user;

HDC WINAPI GetDCEx(HWND hWnd, HRGN hrgnClip, DWORD flags)
{
    Guard guard(UserLock());
    Window* window = hWnd ? WindowLocked(hWnd) : nullptr;
    if (!window)
        return nullptr;
    WindowDC dc;
    dc.hwnd = hWnd;
    dc.flags = flags;
    if (flags & (DCX_INTERSECTRGN | DCX_EXCLUDERGN)) {
        auto region = hrgnClip ? win32::ReferenceGdiObjectAs<win32::GdiRegion>(hrgnClip) : nullptr;
        if (region) {
            dc.region.emplace(*region);
            dc.regionHandle = hrgnClip;
        } else {
            // Without a region to intersect with, nothing is left; without
            // one to exclude, nothing is taken away.
            dc.region.emplace();
        }
        dc.regionMode = (flags & DCX_INTERSECTRGN) ? RGN_AND : RGN_DIFF;
    }
    return CreateDCLocked(window, std::move(dc));
}

HDC WINAPI GetDC(HWND hWnd)
{
    return GetDCEx(hWnd, nullptr, kDcxUseStyle);
}

HDC WINAPI GetWindowDC(HWND hWnd)
{
    return GetDCEx(hWnd, nullptr, DCX_CACHE | DCX_WINDOW | kDcxUseStyle);
}

int WINAPI ReleaseDC(HWND, HDC hDC)
{
    Guard guard(UserLock());
    return hDC && ReleaseWindowDCLocked(hDC) ? 1 : 0;
}

HWND WINAPI WindowFromDC(HDC hDC)
{
    Guard guard(UserLock());
    for (const auto& dc : WindowDCs())
        if (dc.hdc == hDC)
            return dc.hwnd;
    return nullptr;
}
