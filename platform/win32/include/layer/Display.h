// The display backend seen from outside the window manager: which one runs,
// and waiting until it shows the windows as they are.
//
// KESTROVA_DISPLAY chooses the backend: "headless" (nothing is shown), "x11"
// (every top-level window is an X window on $DISPLAY), or unset for X11
// exactly when DISPLAY is set.
#pragma once

namespace win32 {

// True when the X11 backend runs (it starts with the first window).
bool DisplayIsX11();

// Waits until the display shows every top-level window as it is now, and
// other processes on it can find them. Returns false on time-out; true at
// once when headless.
bool FlushDisplay();

} // namespace win32
