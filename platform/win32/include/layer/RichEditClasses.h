// The rich edit library's window classes. On Windows loading "msftedit.dll"
// registers them; here the module table calls this when a program loads the
// library, and a program of the layer's own may call it directly.
#pragma once

namespace win32 {

// Registers "RichEdit50W" (and "RICHEDIT50W", the same class under the
// name the platform's headers spell it) for the process: windows whose text
// services are the layer's own. Later calls do nothing. False when a class
// could not be registered.
bool RegisterRichEditClasses();

} // namespace win32
