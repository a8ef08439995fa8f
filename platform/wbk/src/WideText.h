// Conversions between the wide text of the engine's interface and the
// UTF-8 text of the page, the layout engine and the script engine.
#pragma once

#include <string>
#include <string_view>

namespace wbk {

// Decodes UTF-8. The script engine writes characters outside the basic
// plane either as one four-byte sequence or as two three-byte surrogate
// sequences; both give one character. Bytes that form no character give
// U+FFFD each.
std::wstring Utf8ToWide(std::string_view text);
void AppendUtf8AsWide(std::string_view text, std::wstring& out);

// Encodes wide text as UTF-8; values that are no Unicode character (lone
// surrogates, values past U+10FFFF) become U+FFFD.
std::string WideToUtf8(std::wstring_view text);

// ASCII letters in lower case, other bytes as they are (for attribute and
// property names).
std::string LowerAscii(std::string text);

// Appends one code point as UTF-8 (no checks).
void AppendUtf8(char32_t character, std::string& out);

// The next code point of UTF-8 text at position i (which it advances past
// the sequence); U+FFFD for a malformed sequence, which consumes one byte.
char32_t NextCodePoint(std::string_view text, size_t& i);

} // namespace wbk
