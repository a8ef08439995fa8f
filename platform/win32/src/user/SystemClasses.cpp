// Registration of the classes every process finds ready-made.
#include "user/SystemClasses.h"

#include "user/EditControl.h"

#include <windows.h>

#include <mutex>

namespace win32::user {

void EnsureSystemClasses()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // The dialog class: message boxes subclass their windows, so the
        // class itself only needs the default behaviour.
        WNDCLASSEXW dialog {};
        dialog.cbSize = sizeof(dialog);
        dialog.style = CS_GLOBALCLASS | CS_SAVEBITS | CS_DBLCLKS;
        dialog.lpfnWndProc = DefWindowProcW;
        dialog.cbWndExtra = 30;
        dialog.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        dialog.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        dialog.lpszClassName = L"#32770";
        RegisterClassExW(&dialog);

        RegisterEditClass();
    });
}

} // namespace win32::user
