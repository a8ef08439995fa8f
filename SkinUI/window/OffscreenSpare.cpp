/*
 * Keeps at most one spare bitmap per thread: Park frees the slot's old bitmap before storing the
 * new one, Take hands it over only at the exact size, zeroed, and the slot's destructor frees one
 * still parked when the thread ends.
 */
#include "SkinUI/window/OffscreenSpare.h"

#include <cstring>

namespace SkinUI {

struct COffscreenSpare::Slot {
    Bitmap kept;
    ~Slot() { COffscreenSpare::Delete(kept); }
};

COffscreenSpare::Slot& COffscreenSpare::ForThisThread()
{
    thread_local Slot slot;
    return slot;
}

void COffscreenSpare::Delete(Bitmap& bitmap)
{
    if (bitmap.hDC)
        ::DeleteDC(bitmap.hDC);
    if (bitmap.hBitmap)
        ::DeleteObject(bitmap.hBitmap);
    bitmap = Bitmap{};
}

void COffscreenSpare::Park(const Bitmap& bitmap)
{
    Slot& slot = ForThisThread();
    Delete(slot.kept);
    slot.kept = bitmap;
}

bool COffscreenSpare::Take(SIZE size, Bitmap& bitmap)
{
    Slot& slot = ForThisThread();
    if (!slot.kept.pBits || slot.kept.size.cx != size.cx || slot.kept.size.cy != size.cy)
        return false;
    // Four bytes per 32-bit pixel: a 100 by 50 bitmap clears 20000 bytes.
    std::memset(slot.kept.pBits, 0, static_cast<size_t>(size.cx) * size.cy * 4);
    bitmap = slot.kept;
    slot.kept = Bitmap{};
    return true;
}

} // namespace SkinUI
