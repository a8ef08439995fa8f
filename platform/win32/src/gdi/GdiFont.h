// A logical font (CreateFontIndirectW) and the installed faces that draw it.
//
// The face name is mapped to an installed family through fontconfig (with a
// table for the Windows names the skins use). Characters the chosen face
// lacks are drawn from fontconfig's fallback list, so CJK text always finds
// glyphs. Advances are whole pixels (hinted metrics), as GDI's are, so a
// measured extent is exactly where the next glyph would start.
#pragma once

#include "GdiObject.h"

#include <wingdi.h>

#include <cairo.h>

#include <string>
#include <unordered_map>
#include <vector>

namespace win32 {

class FontMatch;

// The installed family that draws a logical font's face name: the Windows
// names skins use map through a table, other names go to fontconfig as they
// are, and an empty name picks by the pitch and family bits.
std::string FontFamilyFor(const LOGFONTW& font);

class GdiFont final : public GdiObject {
public:
    static std::shared_ptr<GdiFont> Create(const LOGFONTW& logFont);
    ~GdiFont() override;

    const LOGFONTW& LogFont() const { return m_logFont; }
    int Describe(int size, void* buffer) const override;

    struct Glyph {
        cairo_scaled_font_t* font; // owned by the GdiFont
        unsigned long index;
        int advance;
        // The pixels the glyph's ink may cover, relative to its origin on
        // the baseline: outward-rounded, empty for a glyph without ink.
        int inkLeft = 0, inkTop = 0, inkRight = 0, inkBottom = 0;
        bool HasInk() const { return inkRight > inkLeft && inkBottom > inkTop; }
    };
    const Glyph& GlyphFor(char32_t character)
    {
        if (character < 256 && m_latin1[character])
            return *m_latin1[character];
        return LookUpGlyph(character);
    }

    const TEXTMETRICW& Metrics();

    // Where an underlined or struck-out font draws its line, as rows from
    // the top of the cell, from the face's own metrics.
    struct Line {
        int top = 0;
        int thickness = 1;
    };
    const Line& Underline()
    {
        Metrics();
        return m_underline;
    }
    const Line& StrikeOut()
    {
        Metrics();
        return m_strikeOut;
    }
    // The family fontconfig chose for the face name.
    std::wstring FamilyName();

    // Sum of advances of a run of text.
    int Extent(const wchar_t* text, size_t count);

private:
    explicit GdiFont(const LOGFONTW& logFont);
    void Load();
    const Glyph& LookUpGlyph(char32_t character);
    cairo_scaled_font_t* ScaledFontAt(size_t fallbackIndex);

    LOGFONTW m_logFont;
    bool m_loaded = false;
    double m_pixelSize = 16;
    std::shared_ptr<const FontMatch> m_match;
    std::vector<cairo_scaled_font_t*> m_fonts; // index 0: the matched face; then fallbacks, created lazily
    std::unordered_map<char32_t, Glyph> m_glyphs;
    // Latin-1 characters, the ones nearly all text is made of, are looked up
    // without hashing (entries point into m_glyphs, whose nodes stay put).
    const Glyph* m_latin1[256] {};
    TEXTMETRICW m_metrics {};
    Line m_underline;
    Line m_strikeOut;
};

} // namespace win32
