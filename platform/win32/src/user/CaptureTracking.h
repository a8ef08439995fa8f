// Mouse capture and mouse tracking (TrackMouseEvent) as the input router
// sees them.
#pragma once

#include "user/UserState.h"

namespace win32::user {

// Ends the current tracking; a window tracking the pointer's leave is posted
// WM_MOUSELEAVE (or WM_NCMOUSELEAVE) once.
void PostLeaveLocked(InputState& input);

// Notes where a mouse event went: the window it is routed to and its
// hit-test answer. A tracked window the pointer has left hears of it once;
// a pending hover starts again when the pointer moves more than two pixels.
void TrackPointerLocked(HWND target, int hitTest, POINT point, bool move);

} // namespace win32::user
