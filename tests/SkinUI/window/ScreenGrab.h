// For the display tests: what an X server's screen shows. Kept apart from
// the tests because Xlib's headers define names (None, Status) that clash
// with GoogleTest's.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kestrova::test {

// Reads the top-left width x height pixels of the display's screen as
// 0x00RRGGBB values, row by row; false when the display cannot be read.
bool GrabScreen(const std::string& display, int width, int height, std::vector<uint32_t>& pixels);

} // namespace kestrova::test
