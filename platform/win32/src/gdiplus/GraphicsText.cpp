// DrawString and MeasureString: text laid out in a rectangle, drawn with
// the brush's colour and alpha by cairo, from the same glyphs and advances
// as GDI text.
#include "GpFont.h"
#include "GpGraphics.h"
#include "TextLayout.h"

#include <cmath>
#include <cwchar>
#include <vector>

namespace Gdiplus {

namespace {

// A negative length means the string is null-terminated and is measured up to the terminator.
size_t LengthOf(const WCHAR* string, INT length)
{
    return length < 0 ? std::wcslen(string) : static_cast<size_t>(length);
}

} // namespace

Status Graphics::DrawString(const WCHAR* string, INT length, const Font* font, const RectF& layoutRect,
                            const StringFormat* stringFormat, const Brush* brush)
{
    if (!nativeGraphics || !string || !font || !font->Native() || !brush)
        return SetStatus(InvalidParameter);
    // Only solid brushes can colour text here; every other brush gives NotImplemented.
    const auto* solid = dynamic_cast<const SolidBrush*>(brush);
    if (!solid)
        return SetStatus(NotImplemented);
    GpGraphics& g = *nativeGraphics;
    win32::GdiFont& gdiFont = *font->Native()->font;
    TextLayout layout = LayOutText(string, LengthOf(string, length), gdiFont, layoutRect, stringFormat);

    // Glyph origins sit on whole pixels, as GDI text's do; the hints that
    // ask for one bit per pixel turn anti-aliasing off.
    bool singleBit = g.textHint == TextRenderingHintSingleBitPerPixel
                     || g.textHint == TextRenderingHintSingleBitPerPixelGridFit;
    cairo_t* cr = g.Begin(!singleBit, false);
    // The clip is applied after Begin, so the restore in End removes it again.
    if (layout.clip) {
        cairo_rectangle(cr, layout.clipRect.X, layout.clipRect.Y, layout.clipRect.Width, layout.clipRect.Height);
        cairo_clip(cr);
    }
    Color color;
    solid->GetColor(&color);
    cairo_set_source_rgba(cr, color.GetRed() / 255.0, color.GetGreen() / 255.0, color.GetBlue() / 255.0,
                          color.GetAlpha() / 255.0);
    // Layout gives each line's top. Adding the GDI ascent to the rounded top puts the baseline
    // where GDI text would draw it.
    double ascent = gdiFont.Metrics().tmAscent;
    std::vector<cairo_glyph_t> run;
    for (const LaidOutLine& line : layout.lines) {
        double x = std::round(line.x), baseline = std::round(line.top) + ascent;
        cairo_scaled_font_t* runFont = nullptr;
        // Consecutive glyphs that share a scaled font are collected into one run. The run is sent
        // when the font changes or the line ends.
        auto flush = [&] {
            if (!run.empty()) {
                cairo_set_scaled_font(cr, runFont);
                cairo_show_glyphs(cr, run.data(), static_cast<int>(run.size()));
                run.clear();
            }
        };
        for (wchar_t c : line.text) {
            const win32::GdiFont::Glyph& glyph = gdiFont.GlyphFor(static_cast<char32_t>(c));
            // Spaces, tabs and glyphs without a font emit nothing, but they still advance x by
            // their width.
            if (glyph.font && c != L' ' && c != L'\t') {
                if (glyph.font != runFont) {
                    flush();
                    runFont = glyph.font;
                }
                run.push_back(cairo_glyph_t {glyph.index, x, baseline});
            }
            x += glyph.advance;
        }
        // Runs never cross lines, because each line resets x and the baseline.
        flush();
    }
    g.End();
    return Ok;
}

Status Graphics::DrawString(const WCHAR* string, INT length, const Font* font, const PointF& origin,
                            const Brush* brush)
{
    // The point becomes a zero-sized layout rectangle, and no string format is used.
    return DrawString(string, length, font, RectF(origin.X, origin.Y, 0, 0), nullptr, brush);
}

Status Graphics::DrawString(const WCHAR* string, INT length, const Font* font, const PointF& origin,
                            const StringFormat* stringFormat, const Brush* brush)
{
    return DrawString(string, length, font, RectF(origin.X, origin.Y, 0, 0), stringFormat, brush);
}

Status Graphics::MeasureString(const WCHAR* string, INT length, const Font* font, const RectF& layoutRect,
                               const StringFormat* stringFormat, RectF* boundingBox, INT* codepointsFitted,
                               INT* linesFilled) const
{
    // Measuring needs no drawing target, so it also works when the Graphics has no native state.
    if (!string || !font || !font->Native() || !boundingBox)
        return SetStatus(InvalidParameter);
    TextLayout layout = LayOutText(string, LengthOf(string, length), *font->Native()->font, layoutRect, stringFormat);
    *boundingBox = layout.bounds;
    // Both counts are optional and are written only when the caller passes a pointer.
    if (codepointsFitted)
        *codepointsFitted = layout.codepointsFitted;
    if (linesFilled)
        *linesFilled = static_cast<INT>(layout.lines.size());
    return Ok;
}

Status Graphics::MeasureString(const WCHAR* string, INT length, const Font* font, const PointF& origin,
                               const StringFormat* stringFormat, RectF* boundingBox) const
{
    return MeasureString(string, length, font, RectF(origin.X, origin.Y, 0, 0), stringFormat, boundingBox);
}

Status Graphics::MeasureString(const WCHAR* string, INT length, const Font* font, const RectF& layoutRect,
                               RectF* boundingBox) const
{
    return MeasureString(string, length, font, layoutRect, nullptr, boundingBox);
}

} // namespace Gdiplus
