#include "gdi/DcCairo.h"

namespace win32 {

cairo_t* CreateCairoForPixels(unsigned char* bits, int width, int height, int strideBytes, bool bottomUp,
                              const GdiRegion& clip, POINT origin, cairo_surface_t** surface)
{
    *surface = cairo_image_surface_create_for_data(bits, CAIRO_FORMAT_ARGB32, width, height, strideBytes);
    cairo_t* cr = cairo_create(*surface);
    // A bottom-up bitmap keeps its top row last in memory: flip the y axis
    // so that everything drawn works in top-down device coordinates.
    if (bottomUp) {
        cairo_matrix_t flip;
        cairo_matrix_init(&flip, 1, 0, 0, -1, 0, height);
        cairo_set_matrix(cr, &flip);
    }
    int count = 0;
    const pixman_box32_t* boxes = pixman_region32_rectangles(const_cast<pixman_region32_t*>(clip.Pixman()), &count);
    for (int i = 0; i < count; ++i)
        cairo_rectangle(cr, boxes[i].x1, boxes[i].y1, boxes[i].x2 - boxes[i].x1, boxes[i].y2 - boxes[i].y1);
    if (count == 0)
        cairo_rectangle(cr, 0, 0, 0, 0);
    cairo_clip(cr);
    // Logical coordinates map to device ones as the DC mapped them.
    cairo_translate(cr, origin.x, origin.y);
    return cr;
}

cairo_t* CreateCairoForDC(HDC hdc, cairo_surface_t** surface)
{
    *surface = nullptr;
    auto dc = ReferenceDC(hdc);
    if (!dc)
        return nullptr;
    GdiBitmap& bitmap = dc->Target();
    if (!bitmap.Bits() || bitmap.StrideBytes() != cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, bitmap.Width()))
        return nullptr;
    GdiRegion clip;
    dc->EffectiveClip(clip);
    return CreateCairoForPixels(static_cast<unsigned char*>(bitmap.Bits()), bitmap.Width(), bitmap.Height(),
                                bitmap.StrideBytes(), bitmap.IsBottomUp(), clip, dc->ToDevice(0, 0), surface);
}

void FinishCairo(cairo_t* cr, cairo_surface_t* surface)
{
    if (cr)
        cairo_destroy(cr);
    if (surface) {
        cairo_surface_flush(surface);
        cairo_surface_destroy(surface);
    }
}

} // namespace win32
