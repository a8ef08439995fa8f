// The window manager's entry points that programs look up at run time in
// "user32": those that older Windows versions lack.
#include "process/BuiltinExports.h"

#include <winuser.h>

namespace {

[[maybe_unused]] const bool g_registered =
    (win32::RegisterBuiltinExports("user32",
                                   {
                                       { "SetLayeredWindowAttributes", win32::AsFarProc(&SetLayeredWindowAttributes) },
                                       { "UpdateLayeredWindow", win32::AsFarProc(&UpdateLayeredWindow) },
                                   }),
     true);

} // namespace

// Named on the link line of every program that links the window manager.
extern "C" const char kestrova_user32_exports = 0;
