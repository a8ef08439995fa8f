/*
 * Owns one 32-bit DIB section and the memory DC it is selected into. Prepare either clears the
 * current bitmap when size and row order match, or releases it and builds a new one. Release
 * undoes the selection before deleting. Moves swap with a default-initialised canvas, so the one
 * moved from ends up empty.
 */
#include "SkinUI/render/src/MemoryBitmap.h"

#include <algorithm>
#include <cassert>
#include <utility>

namespace SkinUI {

CMemoryBitmap::~CMemoryBitmap()
{
    Release();
}

CMemoryBitmap::CMemoryBitmap(CMemoryBitmap&& other) noexcept
{
    // This object's in-class initialisers make it empty, so the swap leaves other empty.
    Swap(other);
}

CMemoryBitmap& CMemoryBitmap::operator=(CMemoryBitmap&& other) noexcept
{
    if (this != &other) {
        // After Release this canvas is empty, so the swap hands that empty state to other.
        Release();
        Swap(other);
    }
    return *this;
}

void CMemoryBitmap::Swap(CMemoryBitmap& other) noexcept
{
    std::swap(m_hDC, other.m_hDC);
    std::swap(m_hBitmap, other.m_hBitmap);
    std::swap(m_hOldBitmap, other.m_hOldBitmap);
    std::swap(m_pBits, other.m_pBits);
    std::swap(m_size, other.m_size);
    std::swap(m_rows, other.m_rows);
}

void CMemoryBitmap::Release()
{
    // The bitmap leaves the DC before either is deleted: GDI keeps a
    // selected bitmap.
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
    m_size = SIZE{0, 0};
}

bool CMemoryBitmap::Prepare(SIZE size, Rows rows)
{
    assert(size.cx > 0 && size.cy > 0);
    if (Fits(size, rows)) {
        // The last picture is still in the bits: they start again from 0.
        std::fill_n(m_pBits, static_cast<size_t>(size.cx) * size.cy, 0u);
        return true;
    }
    Release();

    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = size.cx;
    // A negative height makes the first row in memory the top one.
    bmi.bmiHeader.biHeight = rows == Rows::TopDown ? -size.cy : size.cy;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    // Four bytes per pixel: 100x20 gives 8000.
    bmi.bmiHeader.biSizeImage = static_cast<DWORD>(size.cx) * static_cast<DWORD>(size.cy) * 4;
    void* pvBits = nullptr;
    m_hDC = ::CreateCompatibleDC(nullptr);
    m_hBitmap = ::CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &pvBits, nullptr, 0);
    // Release also frees whichever of the DC or bitmap was made, leaving the canvas empty as
    // Prepare promises.
    if (!m_hDC || !m_hBitmap || !pvBits) {
        Release();
        return false;
    }
    // A new DIB section's bits are 0 already.
    m_pBits = static_cast<UINT32*>(pvBits);
    // The DC's previous bitmap is kept so Release can select it back.
    m_hOldBitmap = ::SelectObject(m_hDC, m_hBitmap);
    m_size = size;
    m_rows = rows;
    return true;
}

} // namespace SkinUI
