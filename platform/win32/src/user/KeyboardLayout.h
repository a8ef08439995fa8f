// The keyboard the layer's input speaks: a US layout. Virtual keys map to
// the characters they type, their scan codes and whether they are extended
// keys, as the key messages' parameters carry them.
#pragma once

#include <windows.h>

namespace win32::user {

// The character a key types with the given key state (shift, control and
// caps lock are read from it); 0 when the key types none.
wchar_t UsCharacter(UINT vk, const BYTE* keys);

// The scan code of a virtual key; 0 when it has none here.
UINT ScanCode(UINT vk);

// Whether a key message for the key carries the extended-key bit.
bool IsExtendedKey(UINT vk);

} // namespace win32::user
