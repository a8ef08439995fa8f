// A 32-bit DIB section selected into a memory DC of its own: a picture
// whose pixels are written directly and then pushed to a window.
//
// Pictures come one after another on a thread, mostly at the same few sizes
// (a menu opened again, a window resized back and forth), so a canvas is
// meant to be kept for the next picture: Prepare clears the bits it has
// when the size and row order fit, and makes a new bitmap, and takes fresh
// memory, only when they do not. A canvas can be kept in place (used again
// by the same owner) or handed over by moving it; the canvas moved from is
// left empty.
#pragma once

#include <windows.h>

namespace SkinUI {

class CMemoryBitmap {
public:
    // The order of the rows in memory: the first row is the top (as a
    // negative height asks) or the bottom.
    enum class Rows { TopDown, BottomUp };

    CMemoryBitmap() = default;
    ~CMemoryBitmap();
    CMemoryBitmap(CMemoryBitmap&& other) noexcept;
    CMemoryBitmap& operator=(CMemoryBitmap&& other) noexcept;
    CMemoryBitmap(const CMemoryBitmap&) = delete;
    CMemoryBitmap& operator=(const CMemoryBitmap&) = delete;

    // A bitmap of this size and row order with every pixel 0: the one the
    // canvas has when it fits, else a new one. False, and the canvas empty,
    // when none could be made. The DC, the bitmap and the bits stay valid
    // until the next Prepare or Release, or until the canvas moves.
    bool Prepare(SIZE size, Rows rows);
    // Deletes the bitmap and its DC; the canvas is empty.
    void Release();

    bool IsEmpty() const { return m_pBits == nullptr; }
    bool Fits(SIZE size, Rows rows) const
    {
        return m_pBits && rows == m_rows && size.cx == m_size.cx && size.cy == m_size.cy;
    }
    HDC GetDC() const { return m_hDC; }
    HBITMAP GetBitmap() const { return m_hBitmap; }
    UINT32* GetBits() const { return m_pBits; }
    // {0, 0} when empty.
    SIZE GetSize() const { return m_size; }

private:
    void Swap(CMemoryBitmap& other) noexcept;

    HDC m_hDC = nullptr;
    HBITMAP m_hBitmap = nullptr;
    HGDIOBJ m_hOldBitmap = nullptr;
    UINT32* m_pBits = nullptr;
    SIZE m_size = {0, 0};
    Rows m_rows = Rows::TopDown;
};

} // namespace SkinUI
