// The HTML-like text renderer on any text, rectangle and flags: it must end,
// stay inside its strings and arrays, and never report more links than it
// was given slots for. The input's layout is HtmlTextFuzzDriver.h's.
#include "HtmlTextFuzzDriver.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    kestrova::fuzz::RunHtmlTextInput(data, size);
    return 0;
}
