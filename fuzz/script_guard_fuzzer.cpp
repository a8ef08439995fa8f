// The script guard on arbitrary text (see ScriptGuardFuzzDriver.h), under
// ASan and UBSan.
#include "ScriptGuardFuzzDriver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    wbkfuzz::CheckGuard(data, size);
    return 0;
}
