// The Wine server of the emulated prefix. It holds the prefix's registry
// while Wine programs run and writes it to the prefix's files only as it
// ends (a few seconds after its last program), so whatever reads those files
// after a Wine program changed the registry waits for it first.
#pragma once

#include <windef.h>

namespace win32 {

// Waits until the Wine server of the C: drive's prefix has ended, at most
// milliseconds. True when it has ended (or none ran, or there is no prefix or
// no Wine); false when it still runs at the deadline.
bool WaitForWineServer(DWORD milliseconds);

} // namespace win32
