// Drawing with cairo into what a DC draws on: the target's pixels, clipped
// to the DC's clip and with logical (0, 0) where the DC maps it. GDI+ and the
// text services draw this way.
#pragma once

#include "DeviceContext.h"

#include <cairo.h>

namespace win32 {

// A context over top-down device coordinates of the pixels (flipped for a
// bottom-up bitmap), clipped to `clip` (device coordinates) and translated
// to `origin`. The surface comes back in `surface`; both are the caller's.
cairo_t* CreateCairoForPixels(unsigned char* bits, int width, int height, int strideBytes, bool bottomUp,
                              const GdiRegion& clip, POINT origin, cairo_surface_t** surface);

// The same for a DC as it is now. Null when the DC is not valid or its
// target's rows are not laid out as cairo wants them.
cairo_t* CreateCairoForDC(HDC hdc, cairo_surface_t** surface);

// Flushes the drawing into the pixels and frees both.
void FinishCairo(cairo_t* cr, cairo_surface_t* surface);

} // namespace win32
