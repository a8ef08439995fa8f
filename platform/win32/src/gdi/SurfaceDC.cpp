/*
 * Turns caller-owned 32-bit pixel buffers into GDI device contexts and lets them be re-aimed,
 * clipped and destroyed by handle. CreateSurfaceDC wraps the pixels in a GdiBitmap, builds a
 * surface DeviceContext and files it in the GDI object table. The functions that re-aim, clip and
 * destroy a DC look it up by handle, ignore memory DCs and stale handles, and hand the change to
 * the DC through AimSurface or AimSystemClip.
 */
#include "SurfaceDC.h"

#include "DeviceContext.h"

namespace win32 {

HDC CreateSurfaceDC(uint32_t* pixels, int width, int height, int strideBytes)
{
    // Each row must hold width * 4 bytes and start on a whole pixel: width 100 needs a stride of
    // at least 400, and 402 is refused.
    if (!pixels || width <= 0 || height <= 0 || strideBytes < width * 4 || strideBytes % 4 != 0)
        return nullptr;
    auto dc = DeviceContext::CreateSurface(GdiBitmap::Wrap(pixels, width, height, strideBytes));
    // From here the handle names the DC in the object table; DestroySurfaceDC removes it again.
    return static_cast<HDC>(InsertGdiObject(std::move(dc)));
}

namespace {

// The window manager aims a DC from any thread: it must not take the aim
// itself (ReferenceDC would), or it would pull the surface from under the
// thread drawing with the DC.
std::shared_ptr<DeviceContext> SurfaceDCOf(HDC hdc)
{
    auto dc = ReferenceGdiObjectAs<DeviceContext>(hdc);
    return dc && !dc->IsMemory() ? dc : nullptr;
}

} // namespace

bool RetargetSurfaceDC(HDC hdc, uint32_t* pixels, int width, int height, int strideBytes,
                       std::shared_ptr<const void> owner)
{
    auto dc = SurfaceDCOf(hdc);
    if (!dc)
        return false;
    if (!pixels || width <= 0 || height <= 0 || strideBytes < width * 4 || strideBytes % 4 != 0)
        return false;
    dc->AimSurface(GdiBitmap::Wrap(pixels, width, height, strideBytes, std::move(owner)));
    return true;
}

bool RetargetSurfaceDCOnDemand(HDC hdc, int width, int height,
                               std::function<GdiBitmap::WrappedPixels()> provide)
{
    auto dc = SurfaceDCOf(hdc);
    if (!dc || width <= 0 || height <= 0 || !provide)
        return false;
    dc->AimSurface(GdiBitmap::WrapOnDemand(width, height, std::move(provide)));
    return true;
}

void SetSurfaceDCClip(HDC hdc, HRGN updateRegion)
{
    auto dc = SurfaceDCOf(hdc);
    if (!dc)
        return;
    // A handle that names no region is treated like null and lifts the clip. The region is copied,
    // so later changes to the HRGN leave the DC's clip as it is.
    auto region = updateRegion ? ReferenceGdiObjectAs<GdiRegion>(updateRegion) : nullptr;
    if (region)
        dc->AimSystemClip(GdiRegion(*region));
    else
        dc->AimSystemClip(std::nullopt);
}

void SetSurfaceDCClip(HDC hdc, const RECT* updateRect)
{
    auto dc = SurfaceDCOf(hdc);
    if (!dc)
        return;
    if (!updateRect) {
        dc->AimSystemClip(std::nullopt);
        return;
    }
    GdiRegion region;
    // The rectangle is taken in device coordinates exactly as given; nothing here normalises it.
    region.SetRect(updateRect->left, updateRect->top, updateRect->right, updateRect->bottom);
    dc->AimSystemClip(std::move(region));
}

void SetSurfaceDCClip(HDC hdc, const GdiRegion& area)
{
    if (auto dc = SurfaceDCOf(hdc))
        dc->AimSystemClip(area);
}

void DestroySurfaceDC(HDC hdc)
{
    // Handles to memory DCs are left in place, so only surface DCs are removed here.
    auto dc = ReferenceDC(hdc);
    if (!dc || dc->IsMemory())
        return;
    RemoveGdiObject(hdc);
}

} // namespace win32
