// What a GDI+ Font stands for: a GDI logical font at a pixel size, drawn by
// the same installed faces (and fallbacks) as GDI text.
#pragma once

#include "gdi/GdiFont.h"

#include <gdiplus.h>

#include <memory>

namespace Gdiplus {

class GpFont {
public:
    std::shared_ptr<win32::GdiFont> font;
    REAL emSize = 0;
    Unit unit = UnitPixel;
    INT style = FontStyleRegular;
};

} // namespace Gdiplus
