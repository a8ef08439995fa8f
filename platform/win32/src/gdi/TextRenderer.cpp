#include "TextRenderer.h"

#include "PixelOps.h"

#include <algorithm>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define KESTROVA_TEXT_AVX2 1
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
        if (m_cairo)
            cairo_destroy(m_cairo);
        if (m_surface)
            cairo_surface_destroy(m_surface);
    }

    // A clear surface of at least width x height pixels, and the cairo
    // context that draws on it with operator OVER. The context is kept with
    // the surface, its matrix never changed: making one per run, or moving
    // its origin (which makes cairo look its font up again), costs more than
    // a short run's glyphs.
    cairo_t* Take(int width, int height)
    {
        if (!m_surface || width > m_width || height > m_height) {
            if (m_cairo)
                cairo_destroy(m_cairo);
            if (m_surface)
                cairo_surface_destroy(m_surface);
            m_width = std::max(width, m_width);
            m_height = std::max(height, m_height);
            m_surface = cairo_image_surface_create(CAIRO_FORMAT_A8, m_width, m_height);
            m_cairo = cairo_create(m_surface);
            m_font = nullptr;
            return m_cairo;
        }
        cairo_set_operator(m_cairo, CAIRO_OPERATOR_CLEAR);
        cairo_paint(m_cairo);
        cairo_set_operator(m_cairo, CAIRO_OPERATOR_OVER);
        return m_cairo;
    }

    cairo_surface_t* Surface() const { return m_surface; }

    // Sets the context's font unless it has it already. The context holds
    // a reference to its font, so a font it has cannot be freed and another
    // one made at its address.
    void UseFont(cairo_scaled_font_t* font)
    {
        if (font == m_font)
            return;
        cairo_set_scaled_font(m_cairo, font);
        m_font = font;
    }

private:
    cairo_surface_t* m_surface = nullptr;
    cairo_scaled_font_t* m_font = nullptr;
    cairo_t* m_cairo = nullptr;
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
// time. A line of text is mostly gaps and stems: sixteen pixels without
// coverage are passed over with one test, and four fully covered ones take
// the text colour without blending.
void BlendTextRow(uint32_t* row, const unsigned char* cover, int from, int to, uint32_t colour)
{
    int px = from;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i colour16 = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(colour)), zero);
    const __m128i k255 = _mm_set1_epi16(255);
    const __m128i k128 = _mm_set1_epi16(128);
    const __m128i alphaBytes = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i solid = _mm_set1_epi32(static_cast<int>(colour & 0x00FFFFFFu));
    // a * b / 255 in each 16-bit lane, rounded as MultiplyUnit does.
    auto multiply = [k128](__m128i a, __m128i b) {
        const __m128i t = _mm_add_epi16(_mm_mullo_epi16(a, b), k128);
        return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
    };
    auto blendFour = [&](int at) {
        uint32_t four;
        std::memcpy(&four, cover + at, 4);
        if (!four)
            return;
        auto* pixels = reinterpret_cast<__m128i*>(row + at);
        if (four == 0xFFFFFFFFu) {
            _mm_storeu_si128(pixels, solid);
            return;
        }
        // Each pixel's coverage in all four of its bytes.
        __m128i coverage = _mm_cvtsi32_si128(static_cast<int>(four));
        coverage = _mm_unpacklo_epi8(coverage, coverage);
        coverage = _mm_unpacklo_epi16(coverage, coverage);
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
    };
    for (; px + 16 <= to; px += 16) {
        const __m128i sixteen = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cover + px));
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(sixteen, zero)) == 0xFFFF)
            continue;
        for (int at = px; at < px + 16; at += 4)
            blendFour(at);
    }
    for (; px + 4 <= to; px += 4)
        blendFour(px);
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

#if defined(KESTROVA_TEXT_AVX2)
// BlendTextRow eight pixels at a time, for processors with AVX2; the same
// arithmetic, so the same pixels. Answers where it stopped: the rest of the
// row is left to BlendTextRow.
// a * b / 255 in each 16-bit lane, rounded as MultiplyUnit does.
__attribute__((target("avx2"))) inline __m256i MultiplyUnits(__m256i a, __m256i b, __m256i k128)
{
    const __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(a, b), k128);
    return _mm256_srli_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), 8);
}

__attribute__((target("avx2"))) int BlendTextRowAvx2(uint32_t* row, const unsigned char* cover, int from, int to,
                                                     uint32_t colour)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i colour16 = _mm256_unpacklo_epi8(_mm256_set1_epi32(static_cast<int>(colour)), zero);
    const __m256i k255 = _mm256_set1_epi16(255);
    const __m256i k128 = _mm256_set1_epi16(128);
    const __m256i alphaBytes = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    const __m256i solid = _mm256_set1_epi32(static_cast<int>(colour & 0x00FFFFFFu));
    int px = from;
    for (; px + 8 <= to; px += 8) {
        uint64_t eight;
        std::memcpy(&eight, cover + px, 8);
        if (!eight)
            continue;
        auto* pixels = reinterpret_cast<__m256i*>(row + px);
        if (eight == ~uint64_t(0)) {
            _mm256_storeu_si256(pixels, solid);
            continue;
        }
        // Each pixel's coverage in all four of its bytes: pixels 0-3 in
        // the low half, 4-7 in the high half, as the pixels lie.
        const __m128i bytes = _mm_cvtsi64_si128(static_cast<long long>(eight));
        const __m128i pairs = _mm_unpacklo_epi8(bytes, bytes);
        const __m256i coverage = _mm256_set_m128i(_mm_unpackhi_epi16(pairs, pairs), _mm_unpacklo_epi16(pairs, pairs));
        const __m256i under = _mm256_loadu_si256(pixels);
        const __m256i coverLow = _mm256_unpacklo_epi8(coverage, zero);
        const __m256i coverHigh = _mm256_unpackhi_epi8(coverage, zero);
        const __m256i underLow = _mm256_unpacklo_epi8(under, zero);
        const __m256i underHigh = _mm256_unpackhi_epi8(under, zero);
        const __m256i low = _mm256_add_epi16(MultiplyUnits(colour16, coverLow, k128),
                                             MultiplyUnits(underLow, _mm256_sub_epi16(k255, coverLow), k128));
        const __m256i high = _mm256_add_epi16(MultiplyUnits(colour16, coverHigh, k128),
                                              MultiplyUnits(underHigh, _mm256_sub_epi16(k255, coverHigh), k128));
        const __m256i blended = _mm256_andnot_si256(alphaBytes, _mm256_packus_epi16(low, high));
        const __m256i kept =
            _mm256_and_si256(_mm256_and_si256(under, alphaBytes), _mm256_cmpeq_epi8(coverage, zero));
        _mm256_storeu_si256(pixels, _mm256_or_si256(blended, kept));
    }
    return px;
}

bool HasAvx2()
{
    static const bool avx2 = __builtin_cpu_supports("avx2");
    return avx2;
}
#endif

// Blends a row's text through the widest path the processor has.
void BlendText(uint32_t* row, const unsigned char* cover, int from, int to, uint32_t colour)
{
#if defined(KESTROVA_TEXT_AVX2)
    if (HasAvx2())
        from = BlendTextRowAvx2(row, cover, from, to, colour);
#endif
    BlendTextRow(row, cover, from, to, colour);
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
    int inkLeft = 0, inkTop = 0, inkBottom = metrics.tmHeight, inkRight = 0;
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
            // With given advances the run may go backwards, so every
            // glyph's right edge counts, not just the last one's.
            if (glyph.HasInk()) {
                inkLeft = std::min(inkLeft, width + glyph.inkLeft);
                inkTop = std::min(inkTop, metrics.tmAscent + glyph.inkTop);
                inkBottom = std::max(inkBottom, metrics.tmAscent + glyph.inkBottom);
                inkRight = std::max(inkRight, width + glyph.inkRight);
            }
        }
        width += advances ? advances[i] : glyph.advance;
    }
    if (placed.empty())
        return;
    inkRight = std::max(inkRight, width);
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
    // The glyphs are placed in the mask's own coordinates.
    thread_local std::vector<cairo_glyph_t> glyphs;
    glyphs.clear();
    for (const Placed& p : placed)
        glyphs.push_back(cairo_glyph_t {p.glyph.index, p.glyph.x - left, p.glyph.y - top0});
    const int maskWidth = box.right - box.left, maskHeight = box.bottom - box.top;
    thread_local ScratchMask scratch;
    cairo_t* cr = scratch.Take(maskWidth, maskHeight);
    cairo_surface_t* mask = scratch.Surface();
    for (size_t i = 0; i < placed.size();) {
        const size_t first = i;
        while (i < placed.size() && placed[i].font == placed[first].font)
            ++i;
        scratch.UseFont(placed[first].font);
        cairo_show_glyphs(cr, &glyphs[first], static_cast<int>(i - first));
    }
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
            BlendText(target.Row(py), coverage + (py - box.top) * maskStride - box.left, area.x1, area.x2, colour);
    }
}

} // namespace win32
