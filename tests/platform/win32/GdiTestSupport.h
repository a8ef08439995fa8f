// Small helpers for the GDI pixel tests: a memory DC with a 32-bit DIB
// section selected, whose pixels the test reads and writes directly.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <optional>

namespace gdi_test {

class DibSurface {
public:
    DibSurface(int width, int height, bool bottomUp = false, uint32_t fill = 0)
        : m_width(width)
        , m_height(height)
        , m_bottomUp(bottomUp)
    {
        BITMAPINFO info {};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = bottomUp ? height : -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits), nullptr, 0);
        previous = SelectObject(dc, bitmap);
        Fill(fill);
    }
    ~DibSurface()
    {
        SelectObject(dc, previous);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    DibSurface(const DibSurface&) = delete;
    DibSurface& operator=(const DibSurface&) = delete;

    // Pixel at (x, y) counted from the top, whatever the row order.
    uint32_t& At(int x, int y) { return bits[(m_bottomUp ? m_height - 1 - y : y) * m_width + x]; }
    void Fill(uint32_t value)
    {
        for (int i = 0; i < m_width * m_height; ++i)
            bits[i] = value;
    }
    int Width() const { return m_width; }
    int Height() const { return m_height; }

    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ previous = nullptr;
    uint32_t* bits = nullptr;

private:
    int m_width, m_height;
    bool m_bottomUp;
};

// The box of every pixel that differs from `paper`; none when nothing was
// drawn, so that a blank surface cannot pass a check of where ink lies
// (callers ASSERT_TRUE(ink) first).
inline std::optional<RECT> InkBox(DibSurface& surface, uint32_t paper)
{
    RECT box {surface.Width(), surface.Height(), 0, 0};
    bool inked = false;
    for (int y = 0; y < surface.Height(); ++y)
        for (int x = 0; x < surface.Width(); ++x)
            if (surface.At(x, y) != paper) {
                inked = true;
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                box.right = std::max<LONG>(box.right, x + 1);
                box.bottom = std::max<LONG>(box.bottom, y + 1);
            }
    if (!inked)
        return std::nullopt;
    return box;
}

} // namespace gdi_test
