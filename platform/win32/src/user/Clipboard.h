// The clipboard's link to the display backend: the backend tells the
// clipboard when another client of the display took the selection over.
#pragma once

namespace win32::user {

// Called by the display backend (on its own thread) when the display's
// clipboard now belongs to someone else: the data this process set is no
// longer what the clipboard holds.
void OnDisplayClipboardLost();

} // namespace win32::user
