#include "TextRenderer.h"

#include "PixelOps.h"

#include <algorithm>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

namespace win32 {

namespace {

// The A8 surface glyph coverage is rasterised into. Text is drawn often and
// in small pieces, so each thread keeps one and grows it as runs need,
// rather than allocating a mask for every run. It is cleared through cairo,
// whole, so that cairo knows it is clear: glyphs drawn onto a surface known
// to be clear take a much shorter path than onto one merely made so.
class ScratchMask {
public:
    ~ScratchMask()
    {
        if (m_surface)
            cairo_surface_destroy(m_surface);
    }

    // A clear surface of at least width x height pixels.
    cairo_surface_t* Take(int width, int height)
    {
        if (!m_surface || width > m_width || height > m_height) {
            if (m_surface)
                cairo_surface_destroy(m_surface);
            m_width = std::max(width, m_width);
            m_height = std::max(height, m_height);
            m_surface = cairo_image_surface_create(CAIRO_FORMAT_A8, m_width, m_height);
            return m_surface;
        }
        cairo_t* cr = cairo_create(m_surface);
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_paint(cr);
        cairo_destroy(cr);
        return m_surface;
    }

private:
    cairo_surface_t* m_surface = nullptr;
    int m_width = 0;
    int m_height = 0;
};

// a * b / 255, rounded as pixman rounds it, so that text blended here is the
// text pixman's solid-over-mask path would give.
inline uint32_t MultiplyUnit(uint32_t a, uint32_t b)
{
    const uint32_t t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

// Blends an opaque colour over a row's pixels through their coverage, and
// clears the alpha byte of every pixel the coverage touched, as GDI text
// does; pixels without coverage keep their alpha. One pass, four pixels at a
// time, skipping groups without coverage.
void BlendTextRow(uint32_t* row, const unsigned char* cover, int from, int to, uint32_t colour)
{
    int px = from;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i colour16 = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(colour)), zero);
    const __m128i k255 = _mm_set1_epi16(255);
    const __m128i k128 = _mm_set1_epi16(128);
    const __m128i alphaBytes = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    // a * b / 255 in each 16-bit lane, rounded as MultiplyUnit does.
    auto multiply = [k128](__m128i a, __m128i b) {
        const __m128i t = _mm_add_epi16(_mm_mullo_epi16(a, b), k128);
        return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
    };
    for (; px + 4 <= to; px += 4) {
        uint32_t four;
        std::memcpy(&four, cover + px, 4);
        if (!four)
            continue;
        // Each pixel's coverage in all four of its bytes.
        __m128i coverage = _mm_cvtsi32_si128(static_cast<int>(four));
        coverage = _mm_unpacklo_epi8(coverage, coverage);
        coverage = _mm_unpacklo_epi16(coverage, coverage);
        auto* pixels = reinterpret_cast<__m128i*>(row + px);
        const __m128i under = _mm_loadu_si128(pixels);
        const __m128i coverLow = _mm_unpacklo_epi8(coverage, zero);
        const __m128i coverHigh = _mm_unpackhi_epi8(coverage, zero);
        const __m128i low = _mm_add_epi16(multiply(colour16, coverLow),
                                          multiply(_mm_unpacklo_epi8(under, zero), _mm_sub_epi16(k255, coverLow)));
        const __m128i high = _mm_add_epi16(multiply(colour16, coverHigh),
                                           multiply(_mm_unpackhi_epi8(under, zero), _mm_sub_epi16(k255, coverHigh)));
        const __m128i blended = _mm_andnot_si128(alphaBytes, _mm_packus_epi16(low, high));
        // Pixels without coverage keep their alpha byte; the others lose it.
        const __m128i kept = _mm_and_si128(_mm_and_si128(under, alphaBytes), _mm_cmpeq_epi8(coverage, zero));
        _mm_storeu_si128(pixels, _mm_or_si128(blended, kept));
    }
#endif
    for (; px < to; ++px) {
        const uint32_t c = cover[px];
        if (!c)
            continue;
        const uint32_t under = row[px];
        uint32_t out = 0;
        for (int shift = 0; shift < 24; shift += 8)
            out |= (MultiplyUnit((colour >> shift) & 0xFF, c) + MultiplyUnit((under >> shift) & 0xFF, 255 - c)) << shift;
        row[px] = out;
    }
}

// Fills a line of text colour, width x thickness at (x, y), inside the
// area, with the alpha byte cleared as GDI text leaves it.
void DrawTextLine(DeviceContext& dc, int x, int y, int width, int thickness, const GdiRegion& area)
{
    if (width <= 0 || thickness <= 0)
        return;
    GdiRegion line;
    line.SetRect(x, y, x + width, y + thickness);
    line.Combine(line, &area, RGN_AND);
    COLORREF color = dc.State().textColor;
    const uint32_t colour = (static_cast<uint32_t>(GetRValue(color)) << 16)
        | (static_cast<uint32_t>(GetGValue(color)) << 8) | GetBValue(color);
    GdiBitmap& target = dc.Target();
    int boxCount = 0;
    const pixman_box32_t* boxes = pixman_region32_rectangles(line.Pixman(), &boxCount);
    for (int b = 0; b < boxCount; ++b)
        for (int py = boxes[b].y1; py < boxes[b].y2; ++py)
            std::fill(target.Row(py) + boxes[b].x1, target.Row(py) + boxes[b].x2, colour);
}

} // namespace

void DrawTextRun(DeviceContext& dc, GdiFont& font, int x, int top, const wchar_t* text, size_t count,
                 const int* advances, const GdiRegion& area)
{
    if (count == 0 || area.Complexity() == NULLREGION)
        return;
    const TEXTMETRICW& metrics = font.Metrics();

    // Underlined and struck-out fonts draw their lines across the whole
    // run, spaces included, after its glyphs.
    const LOGFONTW& logFont = font.LogFont();
    struct LinesAfter {
        DeviceContext& dc;
        GdiFont& font;
        int x, top;
        const wchar_t* text;
        size_t count;
        const int* advances;
        const GdiRegion& area;
        bool underline, strikeOut;
        ~LinesAfter()
        {
            if (!underline && !strikeOut)
                return;
            int width = 0;
            for (size_t i = 0; i < count; ++i)
                width += advances ? advances[i] : font.GlyphFor(static_cast<char32_t>(text[i])).advance;
            if (underline)
                DrawTextLine(dc, x, top + font.Underline().top, width, font.Underline().thickness, area);
            if (strikeOut)
                DrawTextLine(dc, x, top + font.StrikeOut().top, width, font.StrikeOut().thickness, area);
        }
    } lines {dc, font, x, top, text, count, advances, area, logFont.lfUnderline != 0, logFont.lfStrikeOut != 0};

    // Pass 1: place the glyphs relative to the cell's top-left corner, and
    // find the box their ink covers. Glyphs may overhang their cells, so the
    // box grows by each glyph's own ink (positions are whole pixels, so the
    // glyphs' rounded ink boxes add up exactly), and by a pixel all round
    // for anti-aliasing.
    int width = 0;
    int inkLeft = 0, inkTop = 0, inkBottom = metrics.tmHeight;
    struct Placed {
        cairo_scaled_font_t* font;
        cairo_glyph_t glyph;
    };
    thread_local std::vector<Placed> placed;
    placed.clear();
    for (size_t i = 0; i < count; ++i) {
        const GdiFont::Glyph& glyph = font.GlyphFor(static_cast<char32_t>(text[i]));
        if (glyph.font) {
            placed.push_back(Placed {glyph.font, cairo_glyph_t {glyph.index, static_cast<double>(width),
                                                                static_cast<double>(metrics.tmAscent)}});
            if (glyph.HasInk()) {
                inkLeft = std::min(inkLeft, width + glyph.inkLeft);
                inkTop = std::min(inkTop, metrics.tmAscent + glyph.inkTop);
                inkBottom = std::max(inkBottom, metrics.tmAscent + glyph.inkBottom);
            }
        }
        width += advances ? advances[i] : glyph.advance;
    }
    if (placed.empty())
        return;
    // The right edge is found after the loop: with given advances the run
    // may go backwards, so every glyph's ink counts, not just the last.
    int inkRight = width;
    {
        int pen = 0;
        for (size_t i = 0; i < count; ++i) {
            const GdiFont::Glyph& glyph = font.GlyphFor(static_cast<char32_t>(text[i]));
            if (glyph.font && glyph.HasInk())
                inkRight = std::max(inkRight, pen + glyph.inkRight);
            pen += advances ? advances[i] : glyph.advance;
        }
    }
    const int left = inkLeft - 1, top0 = inkTop - 1;
    const int right = inkRight + 1, bottom = inkBottom + 1;
    RECT box {x + left, top + top0, x + right, top + bottom};
    GdiRegion clip(area);
    GdiRegion boxRegion;
    boxRegion.SetRect(box.left, box.top, box.right, box.bottom);
    clip.Combine(clip, &boxRegion, RGN_AND);
    if (clip.Complexity() == NULLREGION)
        return;

    // Pass 2: rasterise the coverage, one cairo call per run of one face.
    thread_local std::vector<cairo_glyph_t> glyphs;
    glyphs.clear();
    for (const Placed& p : placed)
        glyphs.push_back(p.glyph);
    const int maskWidth = box.right - box.left, maskHeight = box.bottom - box.top;
    thread_local ScratchMask scratch;
    cairo_surface_t* mask = scratch.Take(maskWidth, maskHeight);
    cairo_t* cr = cairo_create(mask);
    cairo_translate(cr, -left, -top0);
    for (size_t i = 0; i < placed.size();) {
        const size_t first = i;
        while (i < placed.size() && placed[i].font == placed[first].font)
            ++i;
        cairo_set_scaled_font(cr, placed[first].font);
        cairo_show_glyphs(cr, &glyphs[first], static_cast<int>(i - first));
    }
    cairo_destroy(cr);
    cairo_surface_flush(mask);
    const unsigned char* coverage = cairo_image_surface_get_data(mask);
    const int maskStride = cairo_image_surface_get_stride(mask);

    // Pass 3: blend the opaque text colour through the coverage and clear
    // the alpha byte of every pixel the glyphs touched, as GDI text does.
    COLORREF color = dc.State().textColor;
    const uint32_t colour = (static_cast<uint32_t>(GetRValue(color)) << 16)
        | (static_cast<uint32_t>(GetGValue(color)) << 8) | GetBValue(color);
    GdiBitmap& target = dc.Target();
    int boxCount = 0;
    const pixman_box32_t* boxes = pixman_region32_rectangles(clip.Pixman(), &boxCount);
    for (int b = 0; b < boxCount; ++b) {
        const pixman_box32_t& area = boxes[b];
        for (int py = area.y1; py < area.y2; ++py)
            BlendTextRow(target.Row(py), coverage + (py - box.top) * maskStride - box.left, area.x1, area.x2, colour);
    }
}

} // namespace win32
