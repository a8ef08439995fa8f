// One font of a paint manager.
#pragma once

#include "SkinUI/core/SkinString.h"

#include <windows.h>

namespace SkinUI {

struct TFontInfo {
    HFONT hFont = nullptr;
    CSkinString sFontName;
    int iSize = 0;
    bool bBold = false;
    bool bUnderline = false;
    bool bItalic = false;
    // Filled when a DC is known; a zero height means not measured yet.
    TEXTMETRICW tm = {};
};

} // namespace SkinUI
