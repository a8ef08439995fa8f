// The network component's entry points that programs look up at run time
// in "netapi32".
#include "process/BuiltinExports.h"

#include <nb30.h>

namespace {

[[maybe_unused]] const bool g_registered =
    (win32::RegisterBuiltinExports("netapi32", { { "Netbios", win32::AsFarProc(&Netbios) } }), true);

} // namespace

// Named on the link line of every program that links the network component.
extern "C" const char kestrova_netapi32_exports = 0;
