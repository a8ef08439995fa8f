/*
 * Keeps one 32-bit memory bitmap per thread, selected into its own memory DC, and reuses it while
 * the requested size stays the same. Prepare either zeroes the existing bits or releases and
 * rebuilds the DC and DIB section. Release puts the DC's first bitmap back before deleting either
 * object.
 */
#include "SkinUI/control/src/ShadowCanvas.h"

#include <algorithm>
#include <cassert>

namespace SkinUI {

CShadowCanvas::~CShadowCanvas()
{
    Release();
}

CShadowCanvas& CShadowCanvas::ForThisThread()
{
    thread_local CShadowCanvas canvas;
    return canvas;
}

void CShadowCanvas::Release()
{
    // The bitmap is swapped back out of the DC first, since GDI cannot delete a bitmap that is
    // still selected into a DC.
    if (m_hDC && m_hOldBitmap)
        ::SelectObject(m_hDC, m_hOldBitmap);
    if (m_hBitmap)
        ::DeleteObject(m_hBitmap);
    if (m_hDC)
        ::DeleteDC(m_hDC);
    m_hDC = nullptr;
    m_hBitmap = nullptr;
    m_hOldBitmap = nullptr;
    m_pBits = nullptr;
    m_cx = 0;
    m_cy = 0;
}

bool CShadowCanvas::Prepare(int cx, int cy)
{
    assert(cx > 0 && cy > 0);
    if (m_pBits && cx == m_cx && cy == m_cy) {
        // The last picture is still in the bits: they start again from 0.
        std::fill_n(m_pBits, static_cast<size_t>(cx) * cy, 0u);
        return true;
    }
    Release();

    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = cx;
    bmi.bmiHeader.biHeight = cy;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    // Four bytes per pixel: for example, 100 by 20 pixels gives 8000 bytes.
    bmi.bmiHeader.biSizeImage = static_cast<DWORD>(cx) * cy * 4;
    void* pvBits = nullptr;
    m_hDC = ::CreateCompatibleDC(nullptr);
    m_hBitmap = ::CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &pvBits, nullptr, 0);
    if (!m_hDC || !m_hBitmap || !pvBits) {
        Release();
        return false;
    }
    // A new DIB section's bits are 0 already.
    m_pBits = static_cast<UINT32*>(pvBits);
    m_hOldBitmap = ::SelectObject(m_hDC, m_hBitmap);
    m_cx = cx;
    m_cy = cy;
    return true;
}

} // namespace SkinUI
