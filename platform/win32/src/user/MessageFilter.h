// The filters of message retrieval (GetMessage, PeekMessage): a range of
// message numbers and a window.
#pragma once

#include <windows.h>

namespace win32::user {

// Whether a message number lies in a retrieval range; 0, 0 is every message.
inline bool RangeMatches(UINT message, UINT first, UINT last)
{
    if (first == 0 && last == 0)
        return true;
    return message >= first && message <= last;
}

// Whether a message for hwnd passes a window filter: null passes everything,
// -1 only messages without a window, and a window its own messages and
// those of its descendants.
bool WindowMatchesLocked(HWND hwnd, HWND filter);

} // namespace win32::user
