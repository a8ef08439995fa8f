// For the display tests: an X server of the test's own and what its screen
// shows. Kept apart from the tests because Xlib's headers define names
// (None, Status) that clash with GoogleTest's.
#pragma once

#include "support/ChildProcess.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kestrova::test {

// Reads the top-left width x height pixels of the display's screen as
// 0x00RRGGBB values, row by row; false when the display cannot be read.
bool GrabScreen(const std::string& display, int width, int height, std::vector<uint32_t>& pixels);

// A mapped child of the root window: where it stands on the screen.
struct StackedWindow {
    int x;
    int y;
    int width;
    int height;
};

// The root's mapped children, bottom to top (X's stacking order); false
// when the display cannot be read.
bool StackedWindows(const std::string& display, std::vector<StackedWindow>& windows);

// Starts Xvfb with one screen of the size; it picks a free display number.
// The display's name (":N"), or empty when it did not start.
std::string StartXvfb(ChildProcess& server, int width, int height);

// What a screen shows, 0x00RRGGBB per pixel.
class Screenshot {
public:
    Screenshot(int width, int height) : m_width(width), m_height(height) {}
    bool Take(const std::string& display) { return GrabScreen(display, m_width, m_height, pixels); }
    uint32_t At(int x, int y) const { return pixels.at(static_cast<size_t>(y) * m_width + x); }
    // Written as an opaque PNG, its folder made if missing.
    bool Save(const std::string& path) const;

    std::vector<uint32_t> pixels;

private:
    int m_width;
    int m_height;
};

} // namespace kestrova::test
