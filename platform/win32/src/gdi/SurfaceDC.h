// The seam between window surfaces and GDI: a window DC draws straight into
// the window's 32-bit B,G,R,A surface, which the window manager owns.
#pragma once

#include "GdiBitmap.h"

#include <windef.h>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace win32 {

class GdiRegion;

// Creates a DC over top-down pixels (width x height, strideBytes per row).
// The pixels must outlive the DC. Returns null for an empty or bad surface.
HDC CreateSurfaceDC(uint32_t* pixels, int width, int height, int strideBytes);

// Points an existing surface DC at new pixels (after the window was resized),
// keeping its selected objects and settings. `owner`, when given, keeps the
// pixels alive for as long as anything draws into them. Returns false for a
// bad DC.
//
// This and SetSurfaceDCClip may be called from any thread: the thread that
// holds the DC takes the new aim at its next GDI call on it.
bool RetargetSurfaceDC(HDC hdc, uint32_t* pixels, int width, int height, int strideBytes,
                       std::shared_ptr<const void> owner = nullptr);

// Points a surface DC at width x height pixels that `provide` makes when
// the DC first touches them (GdiBitmap::WrapOnDemand), so that a surface
// nothing draws into needs no memory. Returns false for a bad DC.
bool RetargetSurfaceDCOnDemand(HDC hdc, int width, int height,
                               std::function<GdiBitmap::WrappedPixels()> provide);

// Limits drawing to the part of the surface the window may draw in (its
// visible region, and while it paints its update area), in device
// coordinates; null lifts the limit. The region or rectangle is copied.
void SetSurfaceDCClip(HDC hdc, HRGN updateRegion);
void SetSurfaceDCClip(HDC hdc, const RECT* updateRect);
void SetSurfaceDCClip(HDC hdc, const GdiRegion& area);
inline void SetSurfaceDCClip(HDC hdc, std::nullptr_t) { SetSurfaceDCClip(hdc, static_cast<const RECT*>(nullptr)); }

// Destroys a DC made by CreateSurfaceDC (ReleaseDC/EndPaint call this).
void DestroySurfaceDC(HDC hdc);

} // namespace win32
