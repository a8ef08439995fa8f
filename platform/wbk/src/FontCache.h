// The fonts of every view, shared: pages of one program use few fonts, and
// finding a font's fallbacks is the slow part of making it, so the sizes of
// one family list, weight and slant share their fallbacks. The cache lives
// from the first use until the engine shuts down.
#pragma once

#include "FontFace.h"

#include <string>

namespace wbk {

class FontCache {
public:
    static FontFace& Get(const std::string& families, int pixelSize, int weight, bool italic);
    static void Clear();
};

} // namespace wbk
