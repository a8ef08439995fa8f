// MessageBeep: the display rings its bell; every beep is also counted for
// tests, which cannot hear it.
#include "user/display/Display.h"

#include "layer/MessageBoxRecord.h"

#include <windows.h>

#include <mutex>
#include <vector>

namespace {

std::mutex& BeepLock()
{
    static auto* lock = new std::mutex;
    return *lock;
}

std::vector<UINT>& Beeps()
{
    static auto* beeps = new std::vector<UINT>;
    return *beeps;
}

} // namespace

BOOL WINAPI MessageBeep(UINT uType)
{
    {
        std::lock_guard<std::mutex> lock(BeepLock());
        Beeps().push_back(uType);
    }
    win32::user::RingDisplayBell();
    return TRUE;
}

std::vector<UINT> win32::TakeMessageBeeps()
{
    std::lock_guard<std::mutex> lock(BeepLock());
    std::vector<UINT> taken;
    taken.swap(Beeps());
    return taken;
}
