// A decoded GDI+ image: every frame as straight (not premultiplied) ARGB
// pixels, the frame delays of an animation, and the frame drawn next.
#pragma once

#include <gdiplus.h>

#include <cairo.h>

#include <cstdint>
#include <vector>

namespace Gdiplus {

class GpImage {
public:
    ~GpImage();

    // Decodes PNG, JPEG, BMP or GIF bytes; a GIF keeps all its frames.
    // Returns null, with the reason in `status`, for bytes that are no
    // image (UnknownImageFormat) or an image too large (OutOfMemory).
    static GpImage* Decode(const unsigned char* bytes, size_t size, Status& status);

    UINT width = 0;
    UINT height = 0;
    bool animated = false; // a GIF: frames along time
    std::vector<std::vector<uint32_t>> frames;
    std::vector<LONG> delays; // hundredths of a second, one per frame
    UINT activeFrame = 0;

    // The active frame premultiplied for drawing; made on first use.
    cairo_surface_t* Surface();
    void DropSurface();

private:
    cairo_surface_t* m_surface = nullptr;
};

} // namespace Gdiplus
