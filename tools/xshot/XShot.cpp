// kestrova-xshot: writes what an X server shows as a PNG file, or tells the
// colour of one pixel.
//
//   kestrova-xshot OUTPUT.png [WINDOW]
//   kestrova-xshot --pixel X Y [WINDOW]     prints #rrggbb
//
// WINDOW is an X window id (decimal or 0x hexadecimal, as xdotool prints
// them); without it the whole root window is taken, and X and Y are in the
// window's coordinates. The picture is what the server holds for the
// window's area on the root window, so overlapping windows show as a person
// would see them. Uses the DISPLAY of the environment. Exits with 1 and a
// message when anything fails.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cairo.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int Fail(const char* message)
{
    std::fprintf(stderr, "kestrova-xshot: %s\n", message);
    return 1;
}

// The shift that brings a visual's colour mask down to its lowest bit.
int ShiftOf(unsigned long mask)
{
    int shift = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

} // namespace

int main(int argc, char** argv)
{
    bool pixelOnly = argc >= 2 && std::strcmp(argv[1], "--pixel") == 0;
    int pixelX = 0, pixelY = 0;
    const char* windowArgument = nullptr;
    if (pixelOnly && (argc == 4 || argc == 5)) {
        pixelX = std::atoi(argv[2]);
        pixelY = std::atoi(argv[3]);
        windowArgument = argc == 5 ? argv[4] : nullptr;
    } else if (!pixelOnly && (argc == 2 || argc == 3)) {
        windowArgument = argc == 3 ? argv[2] : nullptr;
    } else {
        return Fail("usage: kestrova-xshot OUTPUT.png [WINDOW] | --pixel X Y [WINDOW]");
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return Fail("cannot open the display");
    Window root = DefaultRootWindow(display);

    // The area to take, in root coordinates.
    int x = 0, y = 0;
    unsigned width = 0, height = 0;
    if (windowArgument) {
        Window window = static_cast<Window>(std::strtoul(windowArgument, nullptr, 0));
        XWindowAttributes attributes;
        if (!window || !XGetWindowAttributes(display, window, &attributes))
            return Fail("no such window");
        Window child;
        XTranslateCoordinates(display, window, root, 0, 0, &x, &y, &child);
        width = static_cast<unsigned>(attributes.width);
        height = static_cast<unsigned>(attributes.height);
    } else {
        XWindowAttributes attributes;
        XGetWindowAttributes(display, root, &attributes);
        width = static_cast<unsigned>(attributes.width);
        height = static_cast<unsigned>(attributes.height);
    }
    if (pixelOnly) {
        if (pixelX < 0 || pixelY < 0 || pixelX >= static_cast<int>(width) || pixelY >= static_cast<int>(height))
            return Fail("the pixel is outside the window");
        x += pixelX;
        y += pixelY;
        width = height = 1;
    }
    // Keep to the screen: the server has no pixels beyond it.
    int screenWidth = DisplayWidth(display, DefaultScreen(display));
    int screenHeight = DisplayHeight(display, DefaultScreen(display));
    if (x < 0) {
        width = x + static_cast<int>(width) > 0 ? width + x : 0;
        x = 0;
    }
    if (y < 0) {
        height = y + static_cast<int>(height) > 0 ? height + y : 0;
        y = 0;
    }
    if (x + static_cast<int>(width) > screenWidth)
        width = screenWidth > x ? static_cast<unsigned>(screenWidth - x) : 0;
    if (y + static_cast<int>(height) > screenHeight)
        height = screenHeight > y ? static_cast<unsigned>(screenHeight - y) : 0;
    if (!width || !height)
        return Fail("the window is off the screen");

    // The pixels, converted from the visual's masks to cairo's
    // 32-bit RGB.
    XImage* image = XGetImage(display, root, x, y, width, height, AllPlanes, ZPixmap);
    if (!image)
        return Fail("cannot read the pixels");
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(width),
                                                          static_cast<int>(height));
    unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    int redShift = ShiftOf(image->red_mask), greenShift = ShiftOf(image->green_mask);
    int blueShift = ShiftOf(image->blue_mask);
    unsigned long redMax = image->red_mask >> redShift, greenMax = image->green_mask >> greenShift;
    unsigned long blueMax = image->blue_mask >> blueShift;
    for (unsigned row = 0; row < height; ++row) {
        auto* out = reinterpret_cast<uint32_t*>(data + row * stride);
        for (unsigned column = 0; column < width; ++column) {
            unsigned long pixel = XGetPixel(image, static_cast<int>(column), static_cast<int>(row));
            unsigned long r = ((pixel & image->red_mask) >> redShift) * 255 / (redMax ? redMax : 1);
            unsigned long g = ((pixel & image->green_mask) >> greenShift) * 255 / (greenMax ? greenMax : 1);
            unsigned long b = ((pixel & image->blue_mask) >> blueShift) * 255 / (blueMax ? blueMax : 1);
            out[column] = static_cast<uint32_t>((r << 16) | (g << 8) | b);
        }
    }
    cairo_surface_mark_dirty(surface);
    XDestroyImage(image);
    XCloseDisplay(display);

    if (pixelOnly) {
        std::printf("#%06x\n", *reinterpret_cast<uint32_t*>(data) & 0xFFFFFFu);
        cairo_surface_destroy(surface);
        return 0;
    }

    cairo_status_t status = cairo_surface_write_to_png(surface, argv[1]);
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS)
        return Fail("cannot write the PNG file");
    return 0;
}
