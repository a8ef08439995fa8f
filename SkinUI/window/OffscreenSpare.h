// The off-screen bitmap of the last window that let its own go, kept for
// the next window of the same size. Pop-ups (menus above all) come and go
// at the same size again and again; each would otherwise take a fresh
// bitmap, and fresh memory, for a picture it paints over anyway.
#pragma once

#include <windows.h>

namespace SkinUI {

class COffscreenSpare {
public:
    // The DC with its 32-bit top-down bitmap (not selected) and the
    // bitmap's bits.
    struct Bitmap {
        HDC hDC = nullptr;
        HBITMAP hBitmap = nullptr;
        LPBYTE pBits = nullptr;
        SIZE size = {0, 0};
    };

    // Keeps the bitmap for the next Take on this thread; a bitmap kept
    // before goes.
    static void Park(const Bitmap& bitmap);
    // The kept bitmap when it has this size, every pixel 0 as a new one's;
    // false, and nothing handed over, otherwise.
    static bool Take(SIZE size, Bitmap& bitmap);

private:
    struct Slot;
    static Slot& ForThisThread();
    static void Delete(Bitmap& bitmap);
};

} // namespace SkinUI
