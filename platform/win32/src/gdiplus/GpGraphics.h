// What a GDI+ Graphics draws with: the pixels of the DC's target, clipped and
// offset as the DC was when the Graphics was made, and a cairo context over
// them. The context is made on the first operation that needs it: a fill of
// whole pixels in one opaque colour, the commonest operation of all, writes
// the pixels itself.
#pragma once

#include "gdi/DeviceContext.h"
#include "gdi/GdiRegion.h"

#include <gdiplus.h>

#include <cairo.h>

#include <memory>

namespace Gdiplus {

class GpGraphics {
public:
    ~GpGraphics();

    // Null when the DC is not valid or its target cannot be drawn.
    static GpGraphics* FromDC(HDC hdc);

    // Begins one drawing operation and answers `cr`, making the context
    // first when this is the first: the state is saved, the anti-aliasing set, and the
    // origin shifted so that whole coordinates name pixel centres when
    // `centred`. Outlines are centred (a one-pixel line at y = 1 lights row 1
    // only); fills, text and images are not.
    cairo_t* Begin(bool antialias, bool centred);
    void End();

    // Sets every pixel of the logical rectangle that the clip lets through
    // to `pixel` (premultiplied ARGB). This is what cairo draws for a
    // rectangle on whole pixels in an opaque colour, with or without
    // anti-aliasing.
    void FillWholePixels(const RECT& logical, uint32_t pixel);

    bool AntiAlias() const
    {
        return smoothing == SmoothingModeAntiAlias || smoothing == SmoothingModeHighQuality;
    }
    bool HalfPixelOffset() const
    {
        return pixelOffset == PixelOffsetModeHalf || pixelOffset == PixelOffsetModeHighQuality;
    }

    std::shared_ptr<win32::DeviceContext> dc;
    std::shared_ptr<win32::GdiObject> target; // the bitmap drawn into, kept alive while drawing
    // The target's pixels as they were when the Graphics was made.
    unsigned char* bits = nullptr;
    int width = 0;
    int height = 0;
    int strideBytes = 0;
    bool bottomUp = false;
    // The DC's clip in device coordinates, and where logical (0, 0) lies.
    win32::GdiRegion clip;
    POINT origin = {0, 0};
    // Made by the first Begin.
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    SmoothingMode smoothing = SmoothingModeDefault;
    PixelOffsetMode pixelOffset = PixelOffsetModeDefault;
    TextRenderingHint textHint = TextRenderingHintSystemDefault;
    InterpolationMode interpolation = InterpolationModeBilinear;

private:
    void MakeCairo();
};

} // namespace Gdiplus
