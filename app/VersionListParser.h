// Reading the page's version list, "1,3" or "6", into catalogue positions.
//
// The list is split at every ",". Each element is read like the standard
// decimal conversion: white space before the number is skipped, a sign is
// allowed, and the digits up to the first other character are taken, so
// "1, 3" gives 1 and 3 and "3a" gives 3. A position given twice is kept
// twice ("3,3" installs 3.5 twice, one after the other).
//
// The whole list is rejected, with no position returned, when any element
// holds no number (an empty list, "1,,3", a trailing comma, letters), or a
// number outside 1 to 6, or when it has more than kLongestVersionList
// elements. A rejected list starts nothing, so the page can be told at once
// instead of the run installing part of what was asked.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The most elements a list may have: a page names each version once, but a
// list that repeats versions is still taken, up to this bound.
constexpr size_t kLongestVersionList = 64;

enum class VersionListResult {
    Ok,
    EmptyElement,     // an element of white space only, or nothing
    NotANumber,       // an element that does not start with a number
    OutOfCatalog,     // a number outside 1 to 6
    TooLong,          // more than kLongestVersionList elements
};

// Parses narrow text in the ANSI code page. On success fills positions in
// list order; on failure leaves it empty.
VersionListResult ParseVersionList(const std::string& list, std::vector<int>& positions);
