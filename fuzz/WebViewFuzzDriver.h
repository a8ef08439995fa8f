// Drives one web view from fuzzer bytes: a fixed page, then a sequence of
// operations the bytes choose — DOM calls from generated scripts (selectors,
// text, markup, attributes, class lists, styles, listeners added and
// removed, timers) and input events, with updates in between. Shared by
// the fuzzer and the test that replays its corpus and crash inputs.
//
// Generated scripts hold the input's text only inside string literals and
// have no loops, so every input ends.
#pragma once

#include <cstddef>
#include <cstdint>

namespace wbkfuzz {

void RunInput(const uint8_t* data, size_t size);

} // namespace wbkfuzz
