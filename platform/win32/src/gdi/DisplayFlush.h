// How GdiFlush reaches the display. GDI draws into window surfaces at once,
// but the display backend hands those pixels to the screen on its own
// thread, on a schedule of its own. GdiFlush is the call a Windows program
// makes to have what it drew sent on now; the window manager's display
// backend lends GDI the means when it starts, as user32's display driver
// lends gdi32 its surface flush on Windows.
#pragma once

namespace win32 {

// Sends every window's drawing to the display and waits until it shows
// there; false when the display did not answer in time.
using DisplayFlushFunction = bool (*)();

// Lent by the display backend once it runs; nothing is lent headless.
void SetDisplayFlush(DisplayFlushFunction flush);

// Flushes through what was lent; true when nothing was (headless).
bool FlushToDisplay();

} // namespace win32
