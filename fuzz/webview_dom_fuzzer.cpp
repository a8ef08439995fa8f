// DOM calls and input events from fuzzer bytes on a fixed page (see
// WebViewFuzzDriver.h), under ASan and UBSan.
#include "WebViewFuzzDriver.h"

#include <cstdlib>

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
