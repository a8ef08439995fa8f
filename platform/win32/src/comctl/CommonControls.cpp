// Initialising the common controls registers their window classes, as
// loading comctl32 does on Windows.
#include "comctl/CommonControls.h"

#include <commctrl.h>

#include <mutex>

namespace win32::comctl {

namespace {

void EnsureClasses()
{
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterTooltipClass();
        RegisterMonthCalClass();
        RegisterDateTimePickClass();
    });
}

} // namespace

} // namespace win32::comctl

BOOL WINAPI InitCommonControlsEx(const INITCOMMONCONTROLSEX* picce)
{
    if (!picce || picce->dwSize != sizeof(INITCOMMONCONTROLSEX))
        return FALSE;
    win32::comctl::EnsureClasses();
    return TRUE;
}

void WINAPI InitCommonControls(void)
{
    win32::comctl::EnsureClasses();
}
