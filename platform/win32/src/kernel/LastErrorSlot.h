// The calling thread's last-error code.
//
// GetLastError and SetLastError read and write this slot. The text library
// lies below the kernel library (the kernel's ANSI entry points and its debug
// output convert through the text codec), so the code-page functions set the
// slot through this header rather than linking back up to the kernel.
#pragma once

#include <winnt.h>

namespace win32 {

// Each thread keeps its own last-error code, as on Windows.
inline thread_local DWORD t_lastError = 0;

inline void SetThreadLastError(DWORD code)
{
    t_lastError = code;
}

} // namespace win32
