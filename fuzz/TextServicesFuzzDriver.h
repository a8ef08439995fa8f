// Drives text services from fuzzer bytes. The first byte chooses: RTF (the
// rest is a document, read, written out and read again, which must give the
// same text), or a sequence of messages (keys, characters, selections,
// replacements, formats, undo and redo, the clipboard, streams, scrolling,
// zoom, the host's property bits) with the text's invariants checked after
// each. With the first byte's second bit set, the sequence also takes the
// rest: the text set and read in its other ways, formats read back, options,
// modes, scrolling by lines, the undo buffer's messages, fonts, the other
// character messages, streams in other encodings and the text services'
// interface itself. Shared by the fuzzer and the test that replays its corpus and crash
// inputs.
#pragma once

#include <cstddef>
#include <cstdint>

namespace textfuzz {

void RunInput(const uint8_t* data, size_t size);

} // namespace textfuzz
