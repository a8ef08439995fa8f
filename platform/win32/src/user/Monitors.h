// The monitors the windows are shown on.
//
// Without a display there is one fixed screen. With one, the display backend
// reads the monitors and their work areas from the display server and
// replaces them whenever the server's layout changes. Either way the primary
// monitor comes first and its top-left corner is the origin of the screen
// coordinates, as on Windows; other monitors may lie at negative coordinates.
#pragma once

#include <windows.h>

#include <vector>

namespace win32::user {

struct Monitor {
    HMONITOR handle = nullptr; // given by SetMonitors
    RECT monitor {};
    RECT work {};
};

// The monitors, primary first; never empty. The user lock must be held.
const std::vector<Monitor>& MonitorsLocked();

// Replaces the monitors (primary first, in screen coordinates). A monitor
// whose rectangle is unchanged keeps its handle; a new one gets a handle
// never given before, so a stale HMONITOR fails as on Windows. The desktop
// window covers the primary monitor afterwards. Top-level windows are told
// as Windows tells them: WM_DISPLAYCHANGE when the monitors changed,
// WM_SETTINGCHANGE with SPI_SETWORKAREA when only the work areas did.
// The lock must not be held. Empty input is ignored.
void SetMonitors(std::vector<Monitor> monitors);

// The bounding rectangle of all monitors.
RECT VirtualScreenLocked();

} // namespace win32::user
