// Rich Text Format as far as the text services' formats carry it: font and
// colour tables, bold, italic, underline, strike-out, font size, colour,
// font, raised and lowered text, paragraph alignment, indents and tab stops,
// paragraphs, tabs and Unicode characters. Everything else is skipped.
#pragma once

#include "richedit/TextDocument.h"

#include <string>
#include <string_view>

namespace win32::richedit {

// Reads RTF into a fragment whose formats are added to the document's
// tables, starting from the given formats. False when the bytes are not RTF
// (they do not start with "{\rtf").
bool ReadRtf(std::string_view rtf, TextDocument& document, int charFormat, int paraFormat, Fragment& out);

// Writes [cpMin, cpMax) of the document as RTF.
std::string WriteRtf(const TextDocument& document, int cpMin, int cpMax);

} // namespace win32::richedit
