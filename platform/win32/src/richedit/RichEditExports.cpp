// The rich edit library's entry points that programs look up at run time:
// "CreateTextServices" in "msftedit" (and in the older "riched20"), and the
// window classes that loading either library registers.
#include "process/BuiltinExports.h"

#include <layer/RichEditClasses.h>
#include <textserv.h>

namespace {

void RegisterClassesOnLoad()
{
    win32::RegisterRichEditClasses();
}

[[maybe_unused]] const bool g_registered = [] {
    for (const char* module : {"msftedit", "riched20"}) {
        win32::RegisterBuiltinExports(module, {{"CreateTextServices", win32::AsFarProc(&CreateTextServices)}});
        win32::RegisterBuiltinLoadHook(module, &RegisterClassesOnLoad);
    }
    return true;
}();

} // namespace

// Named on the link line of every program that links the rich edit.
extern "C" const char kestrova_msftedit_exports = 0;
