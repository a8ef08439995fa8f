// One input of the HTML-like text fuzzer: a rectangle, text-drawing flags,
// a number of link slots and a mouse position, then the text as UTF-8. The
// fuzzer and the framework's regression test both run inputs through it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kestrova::fuzz {

// Measures the text, draws it, and draws it again with the links found the
// first time and the mouse over them.
void RunHtmlTextInput(const uint8_t* data, size_t size);

} // namespace kestrova::fuzz
