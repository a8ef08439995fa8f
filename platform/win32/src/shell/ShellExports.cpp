// The shell's entry points that programs look up at run time in "shell32".
#include "process/BuiltinExports.h"

#include <shellapi.h>

namespace {

[[maybe_unused]] const bool g_registered =
    (win32::RegisterBuiltinExports("shell32",
                                   {
                                       { "ShellExecuteW", win32::AsFarProc(&ShellExecuteW) },
                                       { "ShellExecuteA", win32::AsFarProc(&ShellExecuteA) },
                                       { "ShellExecuteExW", win32::AsFarProc(&ShellExecuteExW) },
                                   }),
     true);

} // namespace

// Named on the link line of every program that links the shell.
extern "C" const char kestrova_shell32_exports = 0;
