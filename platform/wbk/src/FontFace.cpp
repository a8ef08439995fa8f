// Each size remembers the advance of every character it has measured, so
// layout, which measures every word, costs a lookup per character after
// the first use.
#include "FontFace.h"

#include "WideText.h"

#include <cairo-ft.h>

#include <cmath>

namespace wbk {

namespace {

// The caller owns the returned options and must destroy them; ScaledFont does so right after
// making the scaled font.
cairo_font_options_t* TextOptions()
{
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    return options;
}

} // namespace

FontFace::FontFace(std::shared_ptr<FontFallbacks> fallbacks, int pixelSize)
    : m_fallbacks(std::move(fallbacks)), m_pixelSize(pixelSize > 0 ? pixelSize : 1)
{
    // There is one lazily filled slot per ranked font, and ScaledFont and the destructor rely on
    // this size.
    m_scaled.assign(m_fallbacks->Count(), nullptr);
    if (cairo_scaled_font_t* primary = ScaledFont(0)) {
        cairo_font_extents_t extents;
        cairo_scaled_font_extents(primary, &extents);
        m_metrics.ascent = static_cast<int>(std::ceil(extents.ascent));
        m_metrics.descent = static_cast<int>(std::ceil(extents.descent));
        // The x-height is the ink top of the 'x' glyph; cairo's y_bearing is negative above the
        // baseline, hence the sign flip.
        cairo_glyph_t x = {GlyphFor('x').index, 0, 0};
        cairo_text_extents_t ink;
        cairo_scaled_font_glyph_extents(primary, &x, 1, &ink);
        m_metrics.xHeight = static_cast<int>(std::lround(-ink.y_bearing));
    } else {
        // No font at all: keep layout sensible; nothing is drawn.
        m_metrics.ascent = m_pixelSize * 4 / 5;
        m_metrics.descent = m_pixelSize - m_metrics.ascent;
        m_metrics.xHeight = m_pixelSize / 2;
    }
    m_metrics.height = m_metrics.ascent + m_metrics.descent;
}

FontFace::~FontFace()
{
    for (cairo_scaled_font_t* font : m_scaled) {
        if (font)
            cairo_scaled_font_destroy(font);
    }
}

// Makes the scaled font for a ranked index on first use and keeps it. A failure is not stored, so
// a later call tries again.
cairo_scaled_font_t* FontFace::ScaledFont(size_t index)
{
    if (index >= m_scaled.size())
        return nullptr;
    if (m_scaled[index])
        return m_scaled[index];
    cairo_font_face_t* face = m_fallbacks->Face(index);
    if (!face)
        return nullptr;
    cairo_matrix_t size;
    // The font matrix scales the face to the pixel size; the identity matrix means no transform
    // from user space.
    cairo_matrix_init_scale(&size, m_pixelSize, m_pixelSize);
    cairo_matrix_t identity;
    cairo_matrix_init_identity(&identity);
    cairo_font_options_t* options = TextOptions();
    cairo_scaled_font_t* font = cairo_scaled_font_create(face, &size, &identity, options);
    cairo_font_options_destroy(options);
    if (cairo_scaled_font_status(font) != CAIRO_STATUS_SUCCESS) {
        cairo_scaled_font_destroy(font);
        return nullptr;
    }
    m_scaled[index] = font;
    return font;
}

FontFace::Glyph FontFace::LookUp(char32_t character)
{
    Glyph glyph;
    glyph.advance = 0;
    // The ranking caches its choice per character for all sizes, so this lambda runs only on a
    // character's first lookup across every size.
    FontFallbacks::Choice choice = m_fallbacks->ChoiceFor(character, [this](size_t index, char32_t c) -> uint32_t {
        cairo_scaled_font_t* font = ScaledFont(index);
        FT_Face face = font ? cairo_ft_scaled_font_lock_face(font) : nullptr;
        if (!face)
            return 0;
        uint32_t glyphIndex = FT_Get_Char_Index(face, c);
        // Each successful lock is paired with an unlock before returning.
        cairo_ft_scaled_font_unlock_face(font);
        return glyphIndex;
    });
    cairo_scaled_font_t* font = ScaledFont(choice.font);
    // When the chosen font cannot be scaled, the glyph keeps advance 0 rather than -1, so GlyphFor
    // does not retry it.
    if (!font)
        return glyph;
    glyph.font = choice.font;
    glyph.index = choice.glyph;
    cairo_glyph_t probe = {glyph.index, 0, 0};
    cairo_text_extents_t extents;
    cairo_scaled_font_glyph_extents(font, &probe, 1, &extents);
    glyph.advance = static_cast<int32_t>(std::lround(extents.x_advance));
    return glyph;
}

const FontFace::Glyph& FontFace::GlyphFor(char32_t character)
{
    // ASCII lives in a fixed array, where advance -1 marks a slot not yet looked up. Other
    // characters go in the map, whose element references stay valid across rehashing.
    if (character < 128) {
        Glyph& glyph = m_ascii[character];
        if (glyph.advance < 0)
            glyph = LookUp(character);
        return glyph;
    }
    auto found = m_glyphs.find(character);
    if (found != m_glyphs.end())
        return found->second;
    return m_glyphs.emplace(character, LookUp(character)).first->second;
}

int FontFace::TextWidth(std::string_view text)
{
    int width = 0;
    size_t i = 0;
    while (i < text.size()) {
        auto lead = static_cast<unsigned char>(text[i]);
        // ASCII bytes are decoded inline; the loop relies on NextCodePoint moving i past the
        // longer sequence.
        char32_t c = lead < 0x80 ? (++i, lead) : NextCodePoint(text, i);
        width += GlyphFor(c).advance;
    }
    return width;
}

void FontFace::DrawText(cairo_t* cr, std::string_view text, double x, double baseline)
{
    // Glyphs are shown in runs of one font each.
    size_t runFont = 0;
    // m_run is a member so its storage is reused between calls. flush draws and empties it, and a
    // run whose font cannot be scaled is dropped while the pen still moves.
    auto flush = [&] {
        if (m_run.empty())
            return;
        if (cairo_scaled_font_t* font = ScaledFont(runFont)) {
            cairo_set_scaled_font(cr, font);
            cairo_show_glyphs(cr, m_run.data(), static_cast<int>(m_run.size()));
        }
        m_run.clear();
    };
    double pen = x;
    size_t i = 0;
    while (i < text.size()) {
        auto lead = static_cast<unsigned char>(text[i]);
        char32_t c = lead < 0x80 ? (++i, lead) : NextCodePoint(text, i);
        const Glyph& glyph = GlyphFor(c);
        if (glyph.font != runFont) {
            flush();
            runFont = glyph.font;
        }
        m_run.push_back({glyph.index, pen, baseline});
        // Advances are whole pixels, as in TextWidth, so drawn text spans exactly the width that
        // was measured.
        pen += glyph.advance;
    }
    flush();
}

} // namespace wbk
