// The window classes the system provides without registration: the dialog
// class message boxes use, and the edit control ("Edit"). The common controls register their own classes
// when the program initialises them (InitCommonControls).
#pragma once

namespace win32::user {

// Registers the system classes once per process. Called by the entry points
// that look classes up; the user lock must not be held.
void EnsureSystemClasses();

} // namespace win32::user
