// The fonts of every view, shared: pages of one program use few fonts, and
// finding a font's fallbacks is the slow part of making it, so the sizes of
// one family list, weight and slant share their fallbacks. Fonts no page
// holds any more are let go once the cache has grown past a few dozen, so
// pages that try many sizes do not pile up glyph caches.
#pragma once

#include "FontFace.h"

#include <memory>
#include <string>

namespace wbk {

class FontCache {
public:
    static std::shared_ptr<FontFace> Get(const std::string& families, int pixelSize, int weight, bool italic);
    static size_t Count();
    static void Clear();
};

} // namespace wbk
