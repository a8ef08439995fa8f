/*
 * Draws a small filled triangle as a stack of one-pixel-wide rectangles, each filled with one
 * temporary solid brush, so no pen or polygon is needed.
 */
#include "comctl/PaintHelpers.h"

#include <algorithm>

namespace win32::comctl {

void DrawArrow(HDC dc, const RECT& box, ArrowDirection direction, COLORREF color)
{
    // The triangle is drawn as lines one pixel wide, each one shorter by two
    // towards the point.
    int width = box.right - box.left;
    int height = box.bottom - box.top;
    // The triangle is a quarter of the box's shorter side deep, at least 1: a 16 by 16 box gives
    // half 4, so five lines of 1, 3, 5, 7 and 9 pixels, centred on cx and cy.
    int half = std::max(1, std::min(width, height) / 4);
    int cx = (box.left + box.right) / 2;
    int cy = (box.top + box.bottom) / 2;
    HBRUSH brush = CreateSolidBrush(color);
    for (int i = 0; i <= half; ++i) {
        int reach = half - i;
        RECT line;
        switch (direction) {
        case ArrowDirection::Left: line = {cx - half / 2 + i, cy - i, cx - half / 2 + i + 1, cy + i + 1}; break;
        case ArrowDirection::Right: line = {cx + half / 2 - i, cy - i, cx + half / 2 - i + 1, cy + i + 1}; break;
        case ArrowDirection::Down: line = {cx - reach, cy - half / 2 + i, cx + reach + 1, cy - half / 2 + i + 1}; break;
        }
        FillRect(dc, &line, brush);
    }
    DeleteObject(brush);
}

} // namespace win32::comctl
