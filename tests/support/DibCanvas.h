// A 32-bit top-down DIB section selected into a memory DC, filled with one
// colour: something to draw into and read pixels back from. Header-only.
#pragma once

#include <windows.h>

#include <cstdint>

namespace kestrova::test {

class DibCanvas {
public:
    DibCanvas(int width, int height, COLORREF marker)
        : m_width(width)
    {
        BITMAPINFO info {};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        // A negative height makes the DIB top-down, so row 0 is the top row and At can index
        // m_bits by y times width plus x without flipping.
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        m_dc = CreateCompatibleDC(nullptr);
        m_bitmap = CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&m_bits), nullptr, 0);
        // The DC's previous bitmap is kept so the destructor can select it back first, since a
        // bitmap still selected into a DC cannot be deleted.
        m_old = SelectObject(m_dc, m_bitmap);
        RECT all {0, 0, width, height};
        HBRUSH brush = CreateSolidBrush(marker);
        FillRect(m_dc, &all, brush);
        DeleteObject(brush);
    }
    DibCanvas(const DibCanvas&) = delete;
    DibCanvas& operator=(const DibCanvas&) = delete;
    ~DibCanvas()
    {
        SelectObject(m_dc, m_old);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }
    HDC Dc() const { return m_dc; }
    COLORREF At(int x, int y) const
    {
        // No bounds check: x and y must lie inside the canvas, because 32-bit rows have no padding
        // and the width is the row stride.
        const uint32_t pixel = m_bits[y * m_width + x];
        // The pixel holds blue in its low byte and red in bits 16 to 23, so 0x00FF0000 comes back
        // as RGB(255, 0, 0).
        return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
    }
    // How many pixels of a rectangle have the colour.
    int Count(const RECT& area, COLORREF color) const
    {
        int count = 0;
        // The rectangle's right and bottom edges are exclusive.
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                count += At(x, y) == color;
        return count;
    }
    int Dark(const RECT& area) const
    {
        int count = 0;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x) {
                const COLORREF c = At(x, y);
                // A pixel is dark when its channels sum below 200: RGB(60, 60, 60) sums to 180 and
                // counts, while RGB(70, 70, 70) sums to 210 and does not.
                count += GetRValue(c) + GetGValue(c) + GetBValue(c) < 200;
            }
        return count;
    }

private:
    int m_width;
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_old = nullptr;
    uint32_t* m_bits = nullptr;
};

} // namespace kestrova::test
