// Automatic URL detection: the addresses in a paragraph's text that the
// text services show and report as links.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace win32::richedit {

// The [start, end) offsets of each address: a scheme the platform knows
// (http:, https:, ftp:, mailto:, file:, news:, telnet:, gopher:, wais:,
// prospero:, nntp:) or "www." followed by characters up to a space or a
// bracket, with trailing punctuation left out.
std::vector<std::pair<int, int>> FindUrls(const std::wstring& text);

} // namespace win32::richedit
