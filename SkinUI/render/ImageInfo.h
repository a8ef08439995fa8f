// One cached image of a paint manager: a 32-bit top-down bitmap with
// premultiplied alpha, pixels 0xAARRGGBB.
#pragma once

#include "SkinUI/core/SkinString.h"

#include <windows.h>

namespace SkinUI {

struct TImageInfo {
    HBITMAP hBitmap = nullptr;
    int nX = 0;
    int nY = 0;
    // Some pixel is not opaque, or was masked.
    bool alphaChannel = false;
    // Empty for files.
    CSkinString sResType;
    DWORD dwMask = 0;
};

} // namespace SkinUI
