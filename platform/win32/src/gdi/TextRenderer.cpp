#include "TextRenderer.h"

#include "PixelOps.h"

#include <algorithm>
#include <cmath>
#include <cstring>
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

    // Pass 4: blend the opaque text colour through the coverage (pixman's
    // solid-over-mask path), then clear the alpha byte of every pixel the
    // glyphs touched, as GDI text does.
    COLORREF color = dc.State().textColor;
    pixman_color_t solid {static_cast<uint16_t>(GetRValue(color) * 257), static_cast<uint16_t>(GetGValue(color) * 257),
                          static_cast<uint16_t>(GetBValue(color) * 257), 0xFFFF};
    pixman_image_t* source = pixman_image_create_solid_fill(&solid);
    pixman_image_t* coverageImage = pixman_image_create_bits_no_clear(
        PIXMAN_a8, maskWidth, maskHeight, reinterpret_cast<uint32_t*>(const_cast<unsigned char*>(coverage)),
        maskStride);
    GdiBitmap& target = dc.Target();
    int boxCount = 0;
    const pixman_box32_t* boxes = pixman_region32_rectangles(clip.Pixman(), &boxCount);
    for (int b = 0; b < boxCount; ++b) {
        const pixman_box32_t& area = boxes[b];
        pixman_image_composite32(PIXMAN_OP_OVER, source, coverageImage, target.Image(), 0, 0, area.x1 - box.left,
                                 area.y1 - box.top, area.x1, area.y1, area.x2 - area.x1, area.y2 - area.y1);
        for (int py = area.y1; py < area.y2; ++py) {
            uint32_t* row = target.Row(py);
            const unsigned char* cover = coverage + (py - box.top) * maskStride - box.left;
            int px = area.x1;
            // Four pixels at a time: a touched pixel keeps only its colour.
            typedef uint32_t Quad __attribute__((vector_size(16)));
            const Quad colourOnly = {0x00FFFFFFu, 0x00FFFFFFu, 0x00FFFFFFu, 0x00FFFFFFu};
            for (; px + 4 <= area.x2; px += 4) {
                Quad covered = {cover[px], cover[px + 1], cover[px + 2], cover[px + 3]};
                Quad keep = reinterpret_cast<Quad>(covered == Quad {0, 0, 0, 0}) | colourOnly;
                Quad pixels;
                std::memcpy(&pixels, row + px, sizeof pixels);
                pixels &= keep;
                std::memcpy(row + px, &pixels, sizeof pixels);
            }
            for (; px < area.x2; ++px)
                row[px] &= cover[px] ? 0x00FFFFFFu : 0xFFFFFFFFu;
        }
    }
    pixman_image_unref(coverageImage);
    pixman_image_unref(source);
    cairo_surface_destroy(mask);
}

} // namespace win32
