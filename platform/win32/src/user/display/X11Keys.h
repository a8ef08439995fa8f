// Translation of X key symbols to virtual-key codes.
#pragma once

#include <windef.h>

namespace win32::user {

// The virtual key (VK_PACKET) of a character typed without a key of a US
// keyboard, as input tools and xdotool type Chinese: the key message
// carries the character, and WM_CHAR follows.
constexpr UINT kPacketKey = 0xE7;

// The virtual-key code of an X key symbol, or 0 for keys without one.
UINT VirtualKeyFromKeysym(unsigned long keysym);

} // namespace win32::user
