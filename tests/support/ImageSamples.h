// Image files made for tests (PNG, GIF, JPEG, BMP and TGA bytes), and the one
// table of accepted and refused image headers that the layer's tests (its
// header reader, GDI bitmaps, GDI+ images) and the framework's image loader
// all run.
#pragma once

#include <windows.h>

#include <gdiplus.h>
#include <layer/ImageBounds.h>

#include <string>
#include <vector>

namespace kestrova::test {

// A PNG of the given pixels: red, green, blue and alpha bytes, row by row.
std::string EncodePng(int width, int height, const std::string& rgba);

// A GIF89a of solid-colour frames over a four-colour palette (black, red,
// green, blue), with the given delays in hundredths of a second.
std::string AnimatedGif(int width, int height, const std::vector<int>& frameColors, const std::vector<int>& delays);

// A GIF whose screen is width x height, with frames that each cover one
// pixel and carry no image data: many frames or a large screen in few bytes.
std::string GifOfEmptyFrames(int width, int height, int frames);

// A baseline JPEG of width x height grey pixels.
std::string JpegOf(int width, int height);

// A 24-bit BMP with a 40-byte information header; a negative height stores
// the rows top-down. Every pixel is the same blue, green, red.
std::string BmpOf(int width, int height);

// A run-length-coded TGA of width x height opaque white pixels: a format the
// framework's decoder reads but the layer's header reader does not know.
std::string TgaOf(int width, int height);

// Where a JPEG marker's segment starts (its 0xFF byte), or npos.
size_t JpegSegmentAt(const std::string& jpeg, unsigned char marker);

// One row of the table: what each reader of image files does with the bytes.
struct ImageHeaderCase {
    const char* label;
    std::string bytes;
    // The layer's header reader.
    win32::ImageCheck check;
    // A GDI+ image made from a stream over the bytes (every frame decoded).
    Gdiplus::Status gdiplus;
    // The framework's image loader (the first frame decoded).
    bool framework;
    // A GDI bitmap the size of the sides the header reader found.
    bool bitmap;
};

const std::vector<ImageHeaderCase>& ImageHeaderCases();

} // namespace kestrova::test
