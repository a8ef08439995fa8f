// Layered windows on an X screen that no compositing manager composes.
//
// There an X window shows its pixels as they are, so a 32-bit window's
// partly transparent pixels come out unblended (a shadow's soft band turns
// into a hard black one). The backend then shows a layered window in an
// ordinary window, with its picture blended here over what lies beneath it:
// the backend's own windows below it where they are, and the screen as it
// was read back elsewhere.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

namespace win32::user::X11LayeredBlend {

// A picture on the screen: `width` × `height` premultiplied B,G,R,A pixels
// whose top-left corner is at `rect`'s. Pixels with alpha 0 show nothing.
struct Picture {
    RECT rect {};
    const std::vector<uint32_t>* pixels = nullptr;
    int width = 0;
    int height = 0;
};

// What lies beneath `rect`: `background` (the screen read back, rect-sized)
// with each of `below` painted over it, bottom first, where its pixels show
// something. Pixels of `below` that are not opaque are taken as opaque: they
// are the screen's own pixels of an ordinary window or of a blended one.
void PaintBeneath(const RECT& rect, const std::vector<uint32_t>& background, const std::vector<Picture>& below,
                  std::vector<uint32_t>& beneath);

// `picture` (premultiplied, `width` × `height`) over `beneath` (the same
// size), in place: every result pixel is opaque.
void BlendOver(const std::vector<uint32_t>& picture, std::vector<uint32_t>& beneath);

// The background of `to` from the background of `from` where the two
// overlap, and from `screen` (`to`-sized, read from the screen) elsewhere.
// A window that moves keeps what it had read beneath itself, since the
// screen now shows the window there.
void CarryBackground(const RECT& from, const std::vector<uint32_t>& fromPixels, const RECT& to,
                     std::vector<uint32_t>& screen);

} // namespace win32::user::X11LayeredBlend
