// Checks the script guard on one text: it reads any bytes without fault,
// keeps every line where it was, and whenever the text compiles, so does
// its guarded copy (a text the guard misread would otherwise lose its time
// limit). Shared by the fuzzer and the test that replays its corpus and the
// inputs it found.
#pragma once

#include <cstddef>
#include <cstdint>

namespace wbkfuzz {

// Aborts when a property does not hold.
void CheckGuard(const uint8_t* data, size_t size);

} // namespace wbkfuzz
