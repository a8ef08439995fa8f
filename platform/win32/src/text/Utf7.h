// UTF-7, the mail-safe form of Unicode: ASCII letters, digits and a few
// marks stand for themselves; every other character is written as UTF-16 in
// modified base64 between "+" and "-".
#pragma once

#include <string>
#include <string_view>

namespace win32 {

// Encodes wide text. A character past U+FFFF (one wide character here) is
// written as its surrogate pair, as UTF-16 text holds it; values past
// U+10FFFF become U+FFFD. Every shifted run is ended by "-".
std::string Utf7Encode(std::wstring_view text);

// Decodes UTF-7. Nothing is refused: a byte outside the shifted runs stands
// for the character of its value, bits left over when a run ends are
// dropped, and a surrogate pair decoded from a run becomes one character.
std::wstring Utf7Decode(std::string_view bytes);

} // namespace win32
