// The memory bitmap a shadow picture is drawn in before it is pushed to the
// shadow window. Pictures come one after another on the UI thread, mostly
// at the same few sizes (a menu opened again, a window resized back and
// forth), so the last bitmap is kept for the next picture: a new one, and
// the fresh memory it takes, is only made when the size changes.
#pragma once

#include <windows.h>

namespace SkinUI {

class CShadowCanvas {
public:
    CShadowCanvas() = default;
    ~CShadowCanvas();
    CShadowCanvas(const CShadowCanvas&) = delete;
    CShadowCanvas& operator=(const CShadowCanvas&) = delete;

    // A 32-bit bottom-up bitmap of the given size selected into a memory DC,
    // every pixel 0; false when none could be made. Its DC and bits stay
    // valid until the next call or the canvas's end.
    bool Prepare(int cx, int cy);
    HDC GetDC() const { return m_hDC; }
    UINT32* GetBits() const { return m_pBits; }

    // The canvas of the calling thread.
    static CShadowCanvas& ForThisThread();

private:
    void Release();

    HDC m_hDC = nullptr;
    HBITMAP m_hBitmap = nullptr;
    HGDIOBJ m_hOldBitmap = nullptr;
    UINT32* m_pBits = nullptr;
    int m_cx = 0;
    int m_cy = 0;
};

} // namespace SkinUI
