// Drawing speed of the GDI layer against the libraries under it, in the same
// run on the same pixels:
//  - BitBlt (SRCCOPY), AlphaBlend (per-pixel premultiplied alpha) and
//    StretchBlt (HALFTONE, 2x up) of 800x600 pixels against pixman's own
//    composite of the same buffers. The layer should add no copying, so its
//    rate should stay near pixman's.
//  - DrawTextW of a 40-character line with a warm glyph cache against
//    cairo's own show_text of the same string in the same family and size,
//    in glyphs per second.
#include <windows.h>

#include "RateReporter.h"

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <pixman.h>

#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <map>
#include <string>

namespace {

// Each blit benchmark covers the full 800x600 frame, so one iteration is 480,000 pixels; the half
// surface is 400x300, a quarter of that area.
constexpr int kWidth = 800;
constexpr int kHeight = 600;

// A memory DC with a top-down 32-bit DIB section selected; its pixels are
// also wrapped by a pixman image so that both sides draw the same memory.
class Surface {
public:
    // The negative biHeight makes the DIB top-down, so row 0 comes first in memory just as pixman
    // expects, with a stride of width*4 bytes (3,200 for 800 pixels). Selecting the bitmap into
    // the DC is what makes GDI calls draw into bits, and pixman wraps the same memory, so both
    // sides read and write identical pixels.
    Surface(int width, int height)
        : m_width(width)
        , m_height(height)
    {
        BITMAPINFO info {};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits), nullptr, 0);
        previous = SelectObject(dc, bitmap);
        image = pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, bits, width * 4);
    }
    // The pixman image only wraps the DIB memory, so it is released first, and the bitmap is
    // deselected before it is deleted.
    ~Surface()
    {
        pixman_image_unref(image);
        SelectObject(dc, previous);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    // A copy would release the same handles and image twice.
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    // Premultiplied pixels with varying alpha, so blending does real work.
    void FillPattern()
    {
        // Every channel is scaled by alpha, so no channel exceeds alpha, which AC_SRC_ALPHA needs.
        // For x=10, y=20: a=30, r=70*30/255=8, g=100*30/255=11, b=(10^20)*30/255=30*30/255=3.
        for (int y = 0; y < m_height; ++y) {
            for (int x = 0; x < m_width; ++x) {
                uint32_t a = (x + y) & 0xFF;
                uint32_t r = (x * 7 & 0xFF) * a / 255, g = (y * 5 & 0xFF) * a / 255, b = ((x ^ y) & 0xFF) * a / 255;
                bits[y * m_width + x] = a << 24 | r << 16 | g << 8 | b;
            }
        }
    }
    // The value is written as one ARGB word; 0xFF336699 is opaque and 0x00FFFFFF is fully
    // transparent.
    void Fill(uint32_t value)
    {
        for (int i = 0; i < m_width * m_height; ++i)
            bits[i] = value;
    }

    // Public so the benchmarks reach the GDI handles and the pixman image directly; bits points
    // into memory owned by bitmap.
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ previous = nullptr;
    uint32_t* bits = nullptr;
    pixman_image_t* image = nullptr;

private:
    // m_width also serves as the row stride, in pixels, of bits.
    int m_width, m_height;
};

// source feeds the same-size blits, half feeds the 2x-up stretch, and target receives every blit.
// Because target is shared, each benchmark sees what the previous one left there.
struct BlitPair {
    Surface source {kWidth, kHeight};
    Surface half {kWidth / 2, kHeight / 2};
    Surface target {kWidth, kHeight};
    BlitPair()
    {
        source.FillPattern();
        half.FillPattern();
        target.Fill(0xFF336699);
    }
};

// The function-local static builds the three surfaces once, on first use, and every blit benchmark
// shares them; the call sits before the timed loop.
BlitPair& Pair()
{
    static BlitPair pair;
    return pair;
}

// Items become pixels, so items per second is a pixel rate: 1,000 iterations at 480,000 pixels
// each count 480 million.
void CountPixels(benchmark::State& state, int64_t pixelsPerIteration)
{
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * pixelsPerIteration);
}

void BM_BitBlt(benchmark::State& state)
{
    BlitPair& p = Pair();
    for (auto _ : state)
        benchmark::DoNotOptimize(BitBlt(p.target.dc, 0, 0, kWidth, kHeight, p.source.dc, 0, 0, SRCCOPY));
    CountPixels(state, kWidth * kHeight);
}

// PIXMAN_OP_SRC copies without blending, the same work as SRCCOPY; ClobberMemory keeps the
// compiler from treating the writes as dead.
void BM_PixmanCopy(benchmark::State& state)
{
    BlitPair& p = Pair();
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_SRC, p.source.image, nullptr, p.target.image, 0, 0, 0, 0, 0, 0, kWidth,
                                 kHeight);
        benchmark::ClobberMemory();
    }
    CountPixels(state, kWidth * kHeight);
}

void BM_AlphaBlend(benchmark::State& state)
{
    BlitPair& p = Pair();
    // A constant alpha of 255 leaves only the per-pixel alpha, which AC_SRC_ALPHA reads as
    // premultiplied.
    BLENDFUNCTION blend {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    for (auto _ : state) {
        // Each pass starts from the same opaque background, as a repaint does.
        p.target.Fill(0xFF336699);
        benchmark::DoNotOptimize(
            AlphaBlend(p.target.dc, 0, 0, kWidth, kHeight, p.source.dc, 0, 0, kWidth, kHeight, blend));
    }
    CountPixels(state, kWidth * kHeight);
}

void BM_PixmanOver(benchmark::State& state)
{
    BlitPair& p = Pair();
    for (auto _ : state) {
        // The refill is inside the timed loop on both sides, so AlphaBlend and pixman OVER pay the
        // same extra cost and remain comparable.
        p.target.Fill(0xFF336699);
        pixman_image_composite32(PIXMAN_OP_OVER, p.source.image, nullptr, p.target.image, 0, 0, 0, 0, 0, 0, kWidth,
                                 kHeight);
        benchmark::ClobberMemory();
    }
    CountPixels(state, kWidth * kHeight);
}

void BM_StretchBlt(benchmark::State& state)
{
    BlitPair& p = Pair();
    // The mode stays set on the shared target DC after this benchmark returns.
    SetStretchBltMode(p.target.dc, HALFTONE);
    for (auto _ : state)
        benchmark::DoNotOptimize(StretchBlt(p.target.dc, 0, 0, kWidth, kHeight, p.half.dc, 0, 0, kWidth / 2,
                                            kHeight / 2, SRCCOPY));
    CountPixels(state, kWidth * kHeight);
}

// pixman's bilinear scaling of the same source to the same size.
void BM_PixmanScale(benchmark::State& state)
{
    BlitPair& p = Pair();
    // A pixman transform maps destination coordinates to source coordinates, so a scale of 0.5
    // sends destination (800,600) to source (400,300), which is a 2x enlargement. PAD repeat
    // clamps samples past the edge to the edge pixels, where they would otherwise read as
    // transparent.
    pixman_transform_t transform;
    pixman_transform_init_scale(&transform, pixman_double_to_fixed(0.5), pixman_double_to_fixed(0.5));
    pixman_image_set_transform(p.half.image, &transform);
    pixman_image_set_filter(p.half.image, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    pixman_image_set_repeat(p.half.image, PIXMAN_REPEAT_PAD);
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_SRC, p.half.image, nullptr, p.target.image, 0, 0, 0, 0, 0, 0, kWidth,
                                 kHeight);
        benchmark::ClobberMemory();
    }
    // These calls restore pixman's defaults, so half is no longer transformed or filtered after
    // this benchmark.
    pixman_image_set_transform(p.half.image, nullptr);
    pixman_image_set_filter(p.half.image, PIXMAN_FILTER_NEAREST, nullptr, 0);
    pixman_image_set_repeat(p.half.image, PIXMAN_REPEAT_NONE);
    CountPixels(state, kWidth * kHeight);
}

// The line both text benchmarks draw: 40 characters of plain Latin text.
const wchar_t kLine[] = L"Installing .NET Framework 4.6, step 3/5.";
// Both strings are ASCII, so the UTF-8 form also has 40 bytes and glyph counts agree.
const char kLineUtf8[] = "Installing .NET Framework 4.6, step 3/5.";
// sizeof includes the terminator, hence the -1.
static_assert(sizeof(kLine) / sizeof(wchar_t) - 1 == 40, "the line has 40 characters");
// A negative lfHeight selects the character height, not the cell height, in pixels, matching
// cairo's font size in user units on an unscaled surface.
constexpr int kFontPixels = 12;

// Forty glyphs per call, used to turn iterations into glyphs per second.
size_t LineLength()
{
    return std::wcslen(kLine);
}

struct TextTarget {
    Surface surface {400, 40};
    HFONT font = nullptr;
    HGDIOBJ previousFont = nullptr;
    std::string family;
    TextTarget()
    {
        surface.Fill(0x00FFFFFF);
        LOGFONTW logFont {};
        logFont.lfHeight = -kFontPixels;
        logFont.lfWeight = FW_NORMAL;
        std::wcscpy(logFont.lfFaceName, L"Tahoma");
        font = CreateFontIndirectW(&logFont);
        // The font stays selected for the lifetime of the target; DrawTextW relies on it.
        previousFont = SelectObject(surface.dc, font);
        SetBkMode(surface.dc, TRANSPARENT);
        SetTextColor(surface.dc, RGB(0, 0, 0));
        wchar_t face[LF_FACESIZE] {};
        // The face GDI actually resolved is handed to cairo, narrowed to 8-bit characters with '?'
        // for anything past ASCII, so both sides ask for the same family.
        GetTextFaceW(surface.dc, LF_FACESIZE, face);
        for (const wchar_t* c = face; *c; ++c)
            family += static_cast<char>(*c < 0x80 ? *c : '?');
    }
    // Members are destroyed after this body, so the DC still exists when the font is deselected,
    // and only then is the font deleted.
    ~TextTarget()
    {
        SelectObject(surface.dc, previousFont);
        DeleteObject(font);
    }
};

TextTarget& Text()
{
    static TextTarget target;
    return target;
}

void BM_DrawTextW(benchmark::State& state)
{
    TextTarget& t = Text();
    RECT rect {0, 0, 400, 40};
    // Warm the glyph cache before timing.
    DrawTextW(t.surface.dc, kLine, -1, &rect, DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER);
    for (auto _ : state)
        benchmark::DoNotOptimize(DrawTextW(t.surface.dc, kLine, -1, &rect, DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(LineLength()));
}

void BM_CairoShowText(benchmark::State& state)
{
    TextTarget& t = Text();
    // The cairo surface wraps the DIB's pixels: ARGB32 matches a8r8g8b8, and 400*4=1,600 bytes is
    // the DIB's row stride. It is made outside the timed loop.
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(t.surface.bits), CAIRO_FORMAT_ARGB32, 400, 40, 400 * 4);
    cairo_t* cr = cairo_create(surface);
    cairo_select_font_face(cr, t.family.c_str(), CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, kFontPixels);
    cairo_set_source_rgb(cr, 0, 0, 0);
    // The baseline at y=24 keeps the 12-pixel line inside the 40-pixel surface. This untimed first
    // draw warms cairo's glyph cache, as the first DrawTextW call does on the GDI side.
    cairo_move_to(cr, 0, 24);
    cairo_show_text(cr, kLineUtf8);
    for (auto _ : state) {
        cairo_move_to(cr, 0, 24);
        cairo_show_text(cr, kLineUtf8);
        // Flushing completes the drawing before the next pass, much as each DrawTextW returns only
        // after drawing.
        cairo_surface_flush(surface);
    }
    // Only the cairo objects are released; the pixels still belong to the DIB.
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(LineLength()));
}

RATIO_BENCHMARK(BM_BitBlt);
RATIO_BENCHMARK(BM_PixmanCopy);
RATIO_BENCHMARK(BM_AlphaBlend);
RATIO_BENCHMARK(BM_PixmanOver);
RATIO_BENCHMARK(BM_StretchBlt);
RATIO_BENCHMARK(BM_PixmanScale);
RATIO_BENCHMARK(BM_DrawTextW);
RATIO_BENCHMARK(BM_CairoShowText);


} // namespace

// Each RATIO line names the GDI benchmark first and its library counterpart second; the rates are
// divided by 1e6 for the Mpixel/s and Mglyph/s lines.
int main(int argc, char** argv)
{
    RateReporter reporter;
    RateReporter::RunAll(argc, argv, reporter);

    printf("BitBlt %.0f Mpixel/s, pixman %.0f Mpixel/s\n", reporter.rate["BM_BitBlt"] / 1e6,
           reporter.rate["BM_PixmanCopy"] / 1e6);
    printf("AlphaBlend %.0f Mpixel/s, pixman %.0f Mpixel/s\n", reporter.rate["BM_AlphaBlend"] / 1e6,
           reporter.rate["BM_PixmanOver"] / 1e6);
    printf("StretchBlt %.0f Mpixel/s, pixman %.0f Mpixel/s\n", reporter.rate["BM_StretchBlt"] / 1e6,
           reporter.rate["BM_PixmanScale"] / 1e6);
    printf("DrawTextW %.2f Mglyph/s, cairo %.2f Mglyph/s\n", reporter.rate["BM_DrawTextW"] / 1e6,
           reporter.rate["BM_CairoShowText"] / 1e6);
    printf("RATIO bitblt-vs-pixman %.3f\n", reporter.Ratio("BM_BitBlt", "BM_PixmanCopy"));
    printf("RATIO alphablend-vs-pixman %.3f\n", reporter.Ratio("BM_AlphaBlend", "BM_PixmanOver"));
    printf("RATIO stretchblt-vs-pixman %.3f\n", reporter.Ratio("BM_StretchBlt", "BM_PixmanScale"));
    printf("RATIO drawtext-vs-cairo %.3f\n", reporter.Ratio("BM_DrawTextW", "BM_CairoShowText"));
    return 0;
}
