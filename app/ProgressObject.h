// The progress object the tool hands to the page's "initProgress": a JSON
// object with the members "progress_tip" (the text to show) and
// "progress_value" (the percentage), in that order, written compactly.
#pragma once

#include <string>

// The object as wide text. The tip goes through the ANSI code page on its way
// into the JSON text, so characters outside that code page are not kept; in
// the string only the quotation mark, the backslash and control characters
// are escaped, every other character is written as it is.
std::wstring BuildProgressObject(unsigned percent, const std::wstring& tip);
