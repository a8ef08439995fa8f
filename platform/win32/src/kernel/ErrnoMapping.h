// Turning Linux error numbers into the Win32 codes callers check.
#pragma once

#include <winnt.h>

namespace win32 {

// The Win32 code closest to an errno value.
DWORD ErrorFromErrno(int error);

} // namespace win32
