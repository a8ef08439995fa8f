// One font of a page at one pixel size. Each character is drawn with the
// first font of its fallback ranking that has it (FontFallbacks), so
// Chinese text in a Latin font still shows.
#pragma once

#include "FontFallbacks.h"

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace wbk {

struct FontMetrics {
    int ascent = 0;
    int descent = 0;
    int height = 0;
    int xHeight = 0;
};

class FontFace {
public:
    FontFace(std::shared_ptr<FontFallbacks> fallbacks, int pixelSize);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const FontMetrics& Metrics() const { return m_metrics; }
    int PixelSize() const { return m_pixelSize; }

    // The advance width of UTF-8 text, in whole pixels.
    int TextWidth(std::string_view text);

    // Draws UTF-8 text with its baseline starting at (x, baseline) in the
    // current source of cr.
    void DrawText(cairo_t* cr, std::string_view text, double x, double baseline);

private:
    struct Glyph {
        uint32_t index = 0;
        int32_t advance = -1; // -1: not looked up yet
        uint16_t font = 0;
    };

    const Glyph& GlyphFor(char32_t character);
    Glyph LookUp(char32_t character);
    cairo_scaled_font_t* ScaledFont(size_t index);

    std::shared_ptr<FontFallbacks> m_fallbacks;
    int m_pixelSize;
    std::vector<cairo_scaled_font_t*> m_scaled;
    FontMetrics m_metrics;
    Glyph m_ascii[128];
    std::unordered_map<char32_t, Glyph> m_glyphs;
    std::vector<cairo_glyph_t> m_run;
};

} // namespace wbk
