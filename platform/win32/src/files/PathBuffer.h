// How the path functions answer into a caller's buffer.
#pragma once

#include <windef.h>

#include <cstring>
#include <string>

namespace win32 {

// Copies a result into a caller's buffer the way the path functions do:
// the length without the NUL when it fits, else the size needed with it
// (and the buffer is left as it was).
template <class Char>
DWORD CopyPathOut(const std::basic_string<Char>& text, DWORD size, Char* buffer)
{
    if (!buffer || size < text.size() + 1)
        return static_cast<DWORD>(text.size() + 1);
    std::memcpy(buffer, text.c_str(), (text.size() + 1) * sizeof(Char));
    return static_cast<DWORD>(text.size());
}

} // namespace win32
