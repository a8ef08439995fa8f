// Small drawing helpers the common controls share.
#pragma once

#include "user/FontDC.h"

#include <windows.h>

namespace win32::comctl {

using user::FontDC;

enum class ArrowDirection { Left, Right, Down };

// A filled triangle centred in the rectangle, pointing the given way.
void DrawArrow(HDC dc, const RECT& box, ArrowDirection direction, COLORREF color);

} // namespace win32::comctl
