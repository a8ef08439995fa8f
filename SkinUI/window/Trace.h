// The framework's trace hook and the names of window messages for traces.
#pragma once

#include <windows.h>

namespace SkinUI {

// The framework's trace hook: it does nothing, and the framework itself
// never calls it. It stays for code written against the framework.
void SKIN__Trace(LPCWSTR pstrFormat, ...);

// The platform's name of a window message ("WM_PAINT"), or its code as
// "0x%04X" for a message without one here. The text of an unnamed code
// lives in one shared buffer until the next such call.
LPCWSTR SKIN__TraceMsg(UINT uMsg);

} // namespace SkinUI
