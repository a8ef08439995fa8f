// Lays out GDI+ text in a layout rectangle: line breaks, wrapping, trimming
// and alignment, with the advances GDI text uses, so a measured string is
// where the drawn glyphs go.
#pragma once

#include "gdi/GdiFont.h"

#include <gdiplus.h>

#include <string>
#include <vector>

namespace Gdiplus {

struct LaidOutLine {
    std::wstring text;
    REAL x = 0;     // left edge of the line's first glyph cell
    REAL top = 0;   // top of the line's cell
    REAL width = 0; // sum of advances
};

struct TextLayout {
    std::vector<LaidOutLine> lines;
    RectF bounds;            // the box the lines fill
    INT codepointsFitted = 0;
    bool clip = false;       // drawing stays inside the layout rectangle
    RectF clipRect;
};

// A layout width or height of 0 means no limit in that direction. A null
// format stands for the default format.
TextLayout LayOutText(const WCHAR* text, size_t length, win32::GdiFont& font, const RectF& layoutRect,
                      const StringFormat* format);

} // namespace Gdiplus
