#include "TextRenderer.h"

#include "PixelOps.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace win32 {

void DrawTextRun(DeviceContext& dc, GdiFont& font, int x, int top, const wchar_t* text, size_t count,
                 const int* advances, const GdiRegion& area)
{
    if (count == 0 || area.Complexity() == NULLREGION)
        return;
    const TEXTMETRICW& metrics = font.Metrics();

    // Pass 1: place the glyphs relative to the cell's top-left corner.
    int width = 0;
    struct Placed {
        cairo_scaled_font_t* font;
        cairo_glyph_t glyph;
    };
    std::vector<Placed> placed;
    placed.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const GdiFont::Glyph& glyph = font.GlyphFor(static_cast<char32_t>(text[i]));
        if (glyph.font)
            placed.push_back(Placed {glyph.font, cairo_glyph_t {glyph.index, static_cast<double>(width),
                                                                static_cast<double>(metrics.tmAscent)}});
        width += advances ? advances[i] : glyph.advance;
    }
    if (placed.empty())
        return;

    // Pass 2: the box the ink covers. Glyphs may overhang their cells, so
    // the box comes from the glyphs' own extents, one run of one face at a
    // time, and is widened by a pixel for anti-aliasing.
    std::vector<std::pair<size_t, size_t>> runs;
    double inkLeft = 0, inkTop = 0, inkRight = width, inkBottom = metrics.tmHeight;
    std::vector<cairo_glyph_t> glyphs;
    glyphs.reserve(placed.size());
    for (const Placed& p : placed)
        glyphs.push_back(p.glyph);
    for (size_t i = 0; i < placed.size();) {
        size_t first = i;
        while (i < placed.size() && placed[i].font == placed[first].font)
            ++i;
        runs.emplace_back(first, i);
        cairo_text_extents_t ink;
        cairo_scaled_font_glyph_extents(placed[first].font, &glyphs[first], static_cast<int>(i - first), &ink);
        if (ink.width > 0 && ink.height > 0) {
            inkLeft = std::min(inkLeft, ink.x_bearing + glyphs[first].x);
            inkTop = std::min(inkTop, ink.y_bearing + glyphs[first].y);
            inkRight = std::max(inkRight, ink.x_bearing + glyphs[first].x + ink.width);
            inkBottom = std::max(inkBottom, ink.y_bearing + glyphs[first].y + ink.height);
        }
    }
    int left = static_cast<int>(std::floor(inkLeft)) - 1, top0 = static_cast<int>(std::floor(inkTop)) - 1;
    int right = static_cast<int>(std::ceil(inkRight)) + 1, bottom = static_cast<int>(std::ceil(inkBottom)) + 1;
    RECT box {x + left, top + top0, x + right, top + bottom};
    GdiRegion clip(area);
    GdiRegion boxRegion;
    boxRegion.SetRect(box.left, box.top, box.right, box.bottom);
    clip.Combine(clip, &boxRegion, RGN_AND);
    if (clip.Complexity() == NULLREGION)
        return;

    // Pass 3: rasterise the coverage, one cairo call per run of one face.
    int maskWidth = box.right - box.left, maskHeight = box.bottom - box.top;
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, maskWidth, maskHeight);
    cairo_t* cr = cairo_create(mask);
    cairo_translate(cr, -left, -top0);
    for (const auto& [first, last] : runs) {
        cairo_set_scaled_font(cr, placed[first].font);
        cairo_show_glyphs(cr, &glyphs[first], static_cast<int>(last - first));
    }
    cairo_destroy(cr);
    cairo_surface_flush(mask);
    const unsigned char* coverage = cairo_image_surface_get_data(mask);
    int maskStride = cairo_image_surface_get_stride(mask);

    // Pass 4: blend the text colour by coverage; touched pixels lose alpha.
    COLORREF color = dc.State().textColor;
    uint32_t red = GetRValue(color), green = GetGValue(color), blue = GetBValue(color);
    GdiBitmap& target = dc.Target();
    int boxCount = 0;
    const pixman_box32_t* boxes = pixman_region32_rectangles(clip.Pixman(), &boxCount);
    for (int b = 0; b < boxCount; ++b) {
        for (int py = boxes[b].y1; py < boxes[b].y2; ++py) {
            uint32_t* row = target.Row(py);
            const unsigned char* cover = coverage + (py - box.top) * maskStride - box.left;
            for (int px = boxes[b].x1; px < boxes[b].x2; ++px) {
                uint32_t c = cover[px];
                if (c == 0)
                    continue;
                uint32_t pixel = row[px];
                auto mix = [c](uint32_t source, uint32_t destination) {
                    return (source * c + destination * (255 - c) + 127) / 255;
                };
                row[px] = mix(red, (pixel >> 16) & 0xFF) << 16 | mix(green, (pixel >> 8) & 0xFF) << 8
                          | mix(blue, pixel & 0xFF);
            }
        }
    }
    cairo_surface_destroy(mask);
}

} // namespace win32
