/*
 * Holds the display backend's flush in an atomic, so it may be lent and called from any thread.
 */
#include "DisplayFlush.h"

#include <atomic>

namespace {

std::atomic<win32::DisplayFlushFunction> g_displayFlush {nullptr};

} // namespace

void win32::SetDisplayFlush(DisplayFlushFunction flush)
{
    g_displayFlush.store(flush, std::memory_order_release);
}

bool win32::FlushToDisplay()
{
    DisplayFlushFunction flush = g_displayFlush.load(std::memory_order_acquire);
    return !flush || flush();
}
