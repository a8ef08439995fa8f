/*
 * Tests, under the user lock, whether a message's window passes a retrieval filter: a null filter
 * passes all, -1 passes only windowless messages, otherwise equality or a walk up the parents
 * decides.
 */
#include "user/MessageFilter.h"

#include "user/UserState.h"

namespace win32::user {

bool WindowMatchesLocked(HWND hwnd, HWND filter)
{
    ASSERT_LOCK_HELD(UserLock());
    if (!filter)
        return true;
    if (filter == reinterpret_cast<HWND>(-1))
        return hwnd == nullptr;
    if (hwnd == filter)
        return true;
    Window* window = hwnd ? WindowLocked(hwnd) : nullptr;
    for (; window && window->parent; window = window->parent)
        if (window->handle == filter)
            return true;
    return false;
}

} // namespace win32::user
