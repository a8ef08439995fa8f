// Random RTF and random message sequences for the text services
// (fuzz/TextServicesFuzzDriver.h says what the bytes mean).
#include "fuzz/TextServicesFuzzDriver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    textfuzz::RunInput(data, size);
    return 0;
}
