// DOM calls and input events from fuzzer bytes on a fixed page (see
// WebViewFuzzDriver.h), under ASan and UBSan.
#include "WebViewFuzzDriver.h"

#include <cstdlib>

// fontconfig keeps its configuration and caches for the life of the
// process; they are not leaks of the engine (the tests suppress them the
// same way).
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Page errors are expected by the thousand; they stay in memory.
    unsetenv("KESTROVA_DEBUG_OUTPUT");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    wbkfuzz::RunInput(data, size);
    return 0;
}
