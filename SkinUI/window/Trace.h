// The framework's trace hook and the names of window messages for traces.
#pragma once

#include <windows.h>

namespace SkinUI {

// Does nothing; the framework's trace calls stay in the code for builds
// that want to see them.
void SKIN__Trace(LPCWSTR pstrFormat, ...);

// The platform's name of a window message ("WM_PAINT"), or its code as
// "0x%04X" for a message without one here. The text of an unnamed code
// lives in one shared buffer until the next such call.
LPCWSTR SKIN__TraceMsg(UINT uMsg);

} // namespace SkinUI
