/*
 * Pixel helpers for the GDI layer: rectangle normalisation, clipping a device rectangle to a DC's
 * effective clip, and writes to 32-bit bitmap rows over every box of a region. The region
 * functions take boxes from pixman and index rows directly.
 */
#include "PixelOps.h"

#include <algorithm>
#include <cstring>

namespace win32 {

// Orders each pair of edges, so {10, 5, 2, 8} becomes {2, 5, 10, 8}.
RECT Normalized(const RECT& rect)
{
    return RECT {std::min(rect.left, rect.right), std::min(rect.top, rect.bottom), std::max(rect.left, rect.right),
                 std::max(rect.top, rect.bottom)};
}

void ClipDeviceRect(const DeviceContext& dc, const RECT& deviceRect, GdiRegion& out)
{
    // Starts from the DC's effective clip, then intersects it with the rectangle in place.
    dc.EffectiveClip(out);
    GdiRegion rect;
    rect.SetRect(deviceRect.left, deviceRect.top, deviceRect.right, deviceRect.bottom);
    out.Combine(out, &rect, RGN_AND);
}

void FillRegionPixels(GdiBitmap& target, const GdiRegion& area, uint32_t pixel)
{
    int count = 0;
    // The rows are written without bounds checks, so callers keep every box inside the bitmap.
    const pixman_box32_t* boxes = pixman_region32_rectangles(const_cast<pixman_region32_t*>(area.Pixman()), &count);
    for (int i = 0; i < count; ++i) {
        const pixman_box32_t& box = boxes[i];
        for (int y = box.y1; y < box.y2; ++y)
            std::fill(target.Row(y) + box.x1, target.Row(y) + box.x2, pixel);
    }
}

void ClearAlpha(GdiBitmap& target, const GdiRegion& area)
{
    int count = 0;
    const pixman_box32_t* boxes = pixman_region32_rectangles(const_cast<pixman_region32_t*>(area.Pixman()), &count);
    for (int i = 0; i < count; ++i) {
        const pixman_box32_t& box = boxes[i];
        for (int y = box.y1; y < box.y2; ++y) {
            uint32_t* row = target.Row(y);
            int x = box.x1;
            // Four pixels at a time: this pass follows every halftone stretch.
            typedef uint32_t Quad __attribute__((vector_size(16)));
            const Quad keep = {0x00FFFFFFu, 0x00FFFFFFu, 0x00FFFFFFu, 0x00FFFFFFu};
            for (; x + 4 <= box.x2; x += 4) {
                Quad quad;
                std::memcpy(&quad, row + x, sizeof quad);
                quad &= keep;
                std::memcpy(row + x, &quad, sizeof quad);
            }
            for (; x < box.x2; ++x)
                row[x] &= 0x00FFFFFFu;
        }
    }
}

} // namespace win32
