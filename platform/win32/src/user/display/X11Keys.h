// Translation of X key symbols to virtual-key codes.
#pragma once

#include <windef.h>

namespace win32::user {

// The virtual-key code of an X key symbol, or 0 for keys without one.
UINT VirtualKeyFromKeysym(unsigned long keysym);

} // namespace win32::user
