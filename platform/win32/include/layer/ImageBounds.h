// How large an image the layer and the UI framework agree to read: one set
// of limits shared by GDI's bitmaps, GDI+'s image decoding and the
// framework's image loader, and one reader of image headers that applies
// them before a decoder reserves any memory.
//
// The limits, and why:
//   - a side of at most 16384 pixels: far past any screen or skin image, and
//     half of what cairo can draw into (32767), so every bitmap can be drawn;
//   - at most 2^26 pixels in one frame (64 Mi pixels, 256 MiB at four bytes
//     a pixel), as big as a 16384 x 4096 strip or an 8192 x 8192 square; a
//     decoder holds its own RGBA copy next to the bitmap, so one image may
//     cost twice that while it loads;
//   - an animation whose frames are all kept may hold no more pixels in all
//     than one still frame may (2^26), and at most 4096 frames, since every
//     frame costs some bookkeeping however small it is;
//   - at most 64 MiB of file: the whole file is in memory while it decodes,
//     and no skin or page image comes near it (an uncompressed BMP at the
//     frame limit would be 256 MiB, which is not worth reading).
//
// A header is read from the bytes alone: the container's structure (PNG
// chunks through IEND, GIF blocks and sub-blocks, JPEG segments up to the
// first scan, a BMP's pixel array) must lie inside the bytes, so a length
// that runs past the end is refused here rather than handed to a decoder
// that would reserve memory for it first. A GIF's frames are counted from
// its stream, before any frame is decoded.
#pragma once

#include <cstddef>

namespace win32 {

constexpr int kImageMaxSide = 16384;
constexpr long long kImageMaxFramePixels = 1LL << 26;
constexpr long long kImageMaxAnimationPixels = 1LL << 26;
constexpr long long kImageMaxFrames = 4096;
constexpr size_t kImageMaxFileBytes = size_t(64) << 20;

enum class ImageFormat { Unknown, Png, Gif, Jpeg, Bmp };

enum class ImageCheck {
    Fits,
    // None of the four formats this reader knows: only the decoder can tell.
    Unrecognised,
    // The structure is broken, cut short, or declares bytes past the end.
    Malformed,
    // A side, a frame, the frames together or the file exceed the limits.
    TooLarge,
};

struct ImageHeader {
    ImageFormat format = ImageFormat::Unknown;
    long long width = 0;
    long long height = 0;
    // The frames in the stream: a GIF's image descriptors, 1 for the others.
    long long frames = 0;
};

// Whether width x height pixels, frames times over, fit the limits (frames
// is how many frames the caller will keep decoded at once). Sides of 0 or
// less are Malformed.
ImageCheck CheckImageSize(long long width, long long height, long long frames = 1);

// Reads the header of an image file held in memory: the file's size is
// checked first, then the sides of one frame as soon as the header gives
// them, then the rest of the structure. header
// (which may be null) receives what was read, also when the answer is not
// Fits. The frames are counted but not judged, since only the caller knows
// how many it keeps: a decoder of every frame follows this with
// CheckImageSize(width, height, frames).
ImageCheck CheckImageBytes(const void* bytes, size_t size, ImageHeader* header = nullptr);

} // namespace win32
