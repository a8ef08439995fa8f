// What a GDI+ Graphics draws with: a cairo context over the pixels of the
// DC's target, clipped and offset as the DC was when the Graphics was made.
#pragma once

#include "gdi/DeviceContext.h"

#include <gdiplus.h>

#include <cairo.h>

#include <memory>

namespace Gdiplus {

class GpGraphics {
public:
    ~GpGraphics();

    // Null when the DC is not valid or its target cannot be drawn.
    static GpGraphics* FromDC(HDC hdc);

    // Begins one drawing operation: the state is saved, the anti-aliasing
    // set, and the origin shifted so that whole coordinates name pixel
    // centres when `centred`. Outlines are centred (a one-pixel line at
    // y = 1 lights row 1 only); fills, text and images are not.
    void Begin(bool antialias, bool centred);
    void End();

    bool AntiAlias() const
    {
        return smoothing == SmoothingModeAntiAlias || smoothing == SmoothingModeHighQuality;
    }
    bool HalfPixelOffset() const
    {
        return pixelOffset == PixelOffsetModeHalf || pixelOffset == PixelOffsetModeHighQuality;
    }

    std::shared_ptr<win32::DeviceContext> dc;
    std::shared_ptr<win32::GdiObject> target; // a memory DC's bitmap, kept alive while drawing
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    SmoothingMode smoothing = SmoothingModeDefault;
    PixelOffsetMode pixelOffset = PixelOffsetModeDefault;
    TextRenderingHint textHint = TextRenderingHintSystemDefault;
    InterpolationMode interpolation = InterpolationModeBilinear;
};

} // namespace Gdiplus
