// The umbrella header of our Win32 subset. Each area's declarations live in
// the header Windows keeps them in; this one includes them all.
#pragma once

#include <winnt.h>
#include <windef.h>
#include <winerror.h>
#include <errhandlingapi.h>
#include <handleapi.h>
#include <heapapi.h>
#include <winbase.h>
#include <wingdi.h>
#include <winuser.h>
#include <winreg.h>
// Windows programs find the C runtime's path split in stdlib.h, which here is
// glibc's; it comes with windows.h instead.
#include <stdlib_paths.h>
#ifndef WIN32_LEAN_AND_MEAN
#include <objbase.h>
#endif
