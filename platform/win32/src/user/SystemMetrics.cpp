// GetSystemMetrics and SystemParametersInfoW: the sizes of the screen and of
// the parts of windows, and the settings programs read. Screen sizes follow
// the monitors (Monitors.h); the rest are the values of Windows' standard
// look at 96 DPI.
#include "user/Monitors.h"
#include "user/UserState.h"
#include "user/display/Display.h"

using namespace win32::user;

int WINAPI GetSystemMetrics(int nIndex)
{
    EnsureDisplay();
    RECT screen {}, work {}, virtualScreen {};
    int monitorCount = 0;
    {
        Guard guard(UserLock());
        const std::vector<Monitor>& monitors = MonitorsLocked();
        screen = monitors.front().monitor;
        work = monitors.front().work;
        virtualScreen = VirtualScreenLocked();
        monitorCount = static_cast<int>(monitors.size());
    }
    const int width = screen.right - screen.left, height = screen.bottom - screen.top;
    const int virtualWidth = virtualScreen.right - virtualScreen.left;
    const int virtualHeight = virtualScreen.bottom - virtualScreen.top;
    const int frame = 4, padded = 4, caption = 23;
    switch (nIndex) {
    case SM_CXSCREEN: return width;
    case SM_CYSCREEN: return height;
    case SM_XVIRTUALSCREEN: return virtualScreen.left;
    case SM_YVIRTUALSCREEN: return virtualScreen.top;
    case SM_CXVIRTUALSCREEN: return virtualWidth;
    case SM_CYVIRTUALSCREEN: return virtualHeight;
    case SM_CMONITORS: return monitorCount;
    case SM_SAMEDISPLAYFORMAT: return 1;
    case SM_CXVSCROLL: case SM_CYHSCROLL: case SM_CYVSCROLL: case SM_CXHSCROLL: return 17;
    case SM_CYVTHUMB: case SM_CXHTHUMB: return 17;
    case SM_CYCAPTION: return caption;
    case SM_CYSMCAPTION: return 22;
    case SM_CXBORDER: case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME: case SM_CYDLGFRAME: return 3;
    case SM_CXFRAME: case SM_CYFRAME: return frame;
    case SM_CXPADDEDBORDER: return padded;
    case SM_CXEDGE: case SM_CYEDGE: return 2;
    case SM_CXICON: case SM_CYICON: case SM_CXCURSOR: case SM_CYCURSOR: return 32;
    case SM_CXSMICON: case SM_CYSMICON: return 16;
    case SM_CYMENU: return 20;
    // The client area of a maximised window with a caption on the primary
    // monitor.
    case SM_CXFULLSCREEN: return work.right - work.left;
    case SM_CYFULLSCREEN: return work.bottom - work.top - caption;
    case SM_CXMIN: case SM_CXMINTRACK: return 136;
    case SM_CYMIN: case SM_CYMINTRACK: return 39;
    case SM_CXSIZE: return 36;
    case SM_CYSIZE: return 22;
    // A window may be dragged as large as the whole desktop and its frame.
    case SM_CXMAXTRACK: return virtualWidth + 2 * (frame + padded) + 4;
    case SM_CYMAXTRACK: return virtualHeight + 2 * (frame + padded) + 4;
    // A maximised window fills the primary monitor's work area, its frame
    // just outside it.
    case SM_CXMAXIMIZED: return work.right - work.left + 2 * (frame + padded);
    case SM_CYMAXIMIZED: return work.bottom - work.top + 2 * (frame + padded);
    case SM_CXDOUBLECLK: case SM_CYDOUBLECLK: case SM_CXDRAG: case SM_CYDRAG: return 4;
    case SM_CXICONSPACING: case SM_CYICONSPACING: return 75;
    case SM_SWAPBUTTON: return 0;
    default: return 0;
    }
}

BOOL WINAPI SystemParametersInfoW(UINT uiAction, UINT, PVOID pvParam, UINT)
{
    if (!pvParam) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (uiAction == SPI_GETWORKAREA)
        EnsureDisplay();
    Guard guard(UserLock());
    switch (uiAction) {
    case SPI_GETWORKAREA: *static_cast<RECT*>(pvParam) = MonitorsLocked().front().work; return TRUE;
    case SPI_GETMOUSEHOVERTIME: *static_cast<UINT*>(pvParam) = 400; return TRUE;
    case SPI_GETMOUSEHOVERWIDTH:
    case SPI_GETMOUSEHOVERHEIGHT: *static_cast<UINT*>(pvParam) = 4; return TRUE;
    case SPI_GETWHEELSCROLLLINES: *static_cast<UINT*>(pvParam) = 3; return TRUE;
    default: SetLastError(ERROR_INVALID_PARAMETER); return FALSE;
    }
}
