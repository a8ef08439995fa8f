// Best-fit mapping for code page 1252.
#pragma once

namespace win32 {

// The byte code page 1252 writes for a character it lacks, as its best fit,
// or -1 when the character has none (and becomes the default character).
int BestFit1252(char32_t character);

} // namespace win32
