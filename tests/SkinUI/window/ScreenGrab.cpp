// Reading an X server's screen through Xlib.
#include "ScreenGrab.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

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

} // namespace kestrova::test
