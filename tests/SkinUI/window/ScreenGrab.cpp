// Reading an X server's screen through Xlib, and starting the server.
#include "ScreenGrab.h"

#include <layer/SurfaceDump.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <filesystem>

namespace kestrova::test {

bool GrabScreen(const std::string& display, int width, int height, std::vector<uint32_t>& pixels)
{
    Display* x = XOpenDisplay(display.c_str());
    if (!x)
        return false;
    XImage* image = XGetImage(x, DefaultRootWindow(x), 0, 0, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (!image) {
        XCloseDisplay(x);
        return false;
    }
    pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
            pixels[static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(column)] =
                static_cast<uint32_t>(XGetPixel(image, column, row)) & 0x00FFFFFF;
    XDestroyImage(image);
    XCloseDisplay(x);
    return true;
}

namespace {

// A window the program under test destroys between the query of the root's
// children and the question about one of them is gone, not a failure: its
// error must not end the test (Xlib's default handler exits).
int IgnoreXError(Display*, XErrorEvent*)
{
    return 0;
}

} // namespace

bool StackedWindows(const std::string& display, std::vector<StackedWindow>& windows)
{
    Display* x = XOpenDisplay(display.c_str());
    if (!x)
        return false;
    XSetErrorHandler(IgnoreXError);
    ::Window root = 0;
    ::Window parent = 0;
    ::Window* children = nullptr;
    unsigned count = 0;
    windows.clear();
    if (XQueryTree(x, DefaultRootWindow(x), &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count; ++i) {
            XWindowAttributes attributes;
            if (XGetWindowAttributes(x, children[i], &attributes) && attributes.map_state == IsViewable)
                windows.push_back({attributes.x, attributes.y, attributes.width, attributes.height});
        }
        XFree(children);
    }
    XCloseDisplay(x);
    return true;
}

std::string StartXvfb(ChildProcess& server, int width, int height)
{
    const std::string xvfb = FindProgram("Xvfb");
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    // Xvfb tells the number it took on descriptor 3.
    if (xvfb.empty() || !server.Start({xvfb, "-displayfd", "3", "-screen", "0", screen, "-nolisten", "tcp"}, {}, 3))
        return {};
    const std::string number = server.ReadLine(20);
    return number.empty() ? std::string() : ":" + number;
}

bool Screenshot::Save(const std::string& path) const
{
    // B, G, R, A bytes in memory, every pixel opaque.
    std::vector<uint32_t> bgra(pixels.size());
    for (size_t i = 0; i < pixels.size(); ++i)
        bgra[i] = pixels[i] | 0xFF000000u;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    return win32::WritePixelsPng(bgra.data(), m_width, m_height, m_width * 4, path, true);
}

} // namespace kestrova::test
