// GDI+ images from streams: an animated GIF's frames and delays, a PNG with
// alpha, the table of accepted and refused headers; and the global-memory
// stream they are read from.
#include "GdiTestSupport.h"

#include <gdiplus.h>

#include "support/FuzzInputs.h"
#include "support/ImageSamples.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using gdi_test::DibSurface;
using namespace Gdiplus;

namespace {

// A stream over a global block holding the bytes, as the framework makes.
IStream* StreamOf(const std::string& bytes)
{
    // A fixed block of exactly the input's size; the stream takes its length from the block, so
    // reads stop at the last byte of `bytes`.
    HGLOBAL block = GlobalAlloc(GMEM_FIXED, bytes.size());
    std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
    GlobalUnlock(block);
    IStream* stream = nullptr;
    // With TRUE the block belongs to the stream and is freed on its last Release, so callers
    // release only the stream. EXPECT rather than ASSERT because gtest's ASSERT macros need a
    // function returning void.
    EXPECT_EQ(S_OK, CreateStreamOnHGlobal(block, TRUE, &stream));
    return stream;
}

// Encodes a width by height image of one colour as PNG bytes. The colour is given premultiplied,
// as cairo stores ARGB32, and cairo's PNG writer un-premultiplies it: 0x80800000 is alpha 0x80
// with red 0x80, which becomes straight red 0xFF.
std::string PngOf(int width, int height, uint32_t premultipliedArgb)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    // cairo requires a flush before its pixel memory is written directly and mark_dirty
    // afterwards, so it sees the new pixels.
    cairo_surface_flush(surface);
    auto* data = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface));
    for (int i = 0; i < width * height; ++i)
        data[i] = premultipliedArgb;
    cairo_surface_mark_dirty(surface);
    std::string png;
    // The callback appends each chunk to the string passed as the closure; returning success lets
    // cairo write the next one.
    cairo_surface_write_to_png_stream(
        surface,
        [](void* closure, const unsigned char* bytes, unsigned int length) {
            static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(bytes), length);
            return CAIRO_STATUS_SUCCESS;
        },
        &png);
    cairo_surface_destroy(surface);
    return png;
}

TEST(GdiplusImage, AnimatedGifFramesAndDelays)
{
    IStream* stream = StreamOf(kestrova::test::AnimatedGif(4, 3, {1, 2, 3}, {10, 25, 0}));
    Image* image = Image::FromStream(stream);
    stream->Release(); // the image keeps what it decoded
    ASSERT_EQ(Ok, image->GetLastStatus());
    EXPECT_EQ(4u, image->GetWidth());
    EXPECT_EQ(3u, image->GetHeight());

    // A GIF's frames lie along the time dimension only, so asking for pages counts none.
    ASSERT_EQ(1u, image->GetFrameDimensionsCount());
    GUID dimension {};
    ASSERT_EQ(Ok, image->GetFrameDimensionsList(&dimension, 1));
    EXPECT_TRUE(IsEqualGUID(FrameDimensionTime, dimension));
    EXPECT_EQ(3u, image->GetFrameCount(&dimension));
    EXPECT_EQ(0u, image->GetFrameCount(&FrameDimensionPage));

    // The size covers the PropertyItem header plus its value, one LONG delay per frame: three
    // frames add 12 bytes. The value pointer then points into the same buffer, past the header.
    UINT size = image->GetPropertyItemSize(PropertyTagFrameDelay);
    ASSERT_EQ(sizeof(PropertyItem) + 3 * sizeof(LONG), size);
    std::vector<unsigned char> buffer(size);
    auto* item = reinterpret_cast<PropertyItem*>(buffer.data());
    ASSERT_EQ(Ok, image->GetPropertyItem(PropertyTagFrameDelay, size, item));
    EXPECT_EQ(static_cast<PROPID>(PropertyTagFrameDelay), item->id);
    EXPECT_EQ(PropertyTagTypeLong, item->type);
    ASSERT_EQ(3 * sizeof(LONG), item->length);
    const LONG* delays = static_cast<const LONG*>(item->value);
    EXPECT_EQ(10, delays[0]);
    EXPECT_EQ(25, delays[1]);
    EXPECT_EQ(0, delays[2]);
    // A buffer one byte short of the reported size is refused rather than filled in part.
    EXPECT_EQ(InvalidParameter, image->GetPropertyItem(PropertyTagFrameDelay, size - 1, item));
    EXPECT_EQ(0u, image->GetPropertyItemSize(PropertyTagLoopCount));

    // Each selected frame draws its own colour, opaque, pixel for pixel.
    const uint32_t expected[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF};
    // The surface is one pixel larger than the 4 by 3 image on every side, so the zero border
    // shows any pixel drawn outside. It is never refilled: each frame writes the same opaque
    // pixels over the last. Frames are chosen out of order, so each selection stands alone.
    DibSurface surface(6, 5);
    Graphics graphics(surface.dc);
    for (UINT frame : {1u, 0u, 2u}) {
        SCOPED_TRACE(frame);
        ASSERT_EQ(Ok, image->SelectActiveFrame(&dimension, frame));
        ASSERT_EQ(Ok, graphics.DrawImage(image, 1, 1, 4, 3));
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 6; ++x) {
                bool inside = x >= 1 && x < 5 && y >= 1 && y < 4;
                EXPECT_EQ(inside ? expected[frame] : 0u, surface.At(x, y)) << x << "," << y;
            }
    }
    // Index 3 is one past the last of three frames.
    EXPECT_EQ(InvalidParameter, image->SelectActiveFrame(&dimension, 3));
    delete image;
}

TEST(GdiplusImage, PngIsOnePageAndBlendsItsAlpha)
{
    IStream* stream = StreamOf(PngOf(2, 2, 0x80800000)); // half-transparent red, premultiplied
    Bitmap bitmap(stream);
    stream->Release();
    ASSERT_EQ(Ok, bitmap.GetLastStatus());
    GUID dimension {};
    bitmap.GetFrameDimensionsList(&dimension, 1);
    EXPECT_TRUE(IsEqualGUID(FrameDimensionPage, dimension));
    EXPECT_EQ(1u, bitmap.GetFrameCount(&dimension));
    EXPECT_EQ(0u, bitmap.GetPropertyItemSize(PropertyTagFrameDelay));
    // A property size of 0 also leaves PropertyNotFound as the bitmap's last status.
    EXPECT_EQ(PropertyNotFound, bitmap.GetLastStatus());

    Color color;
    ASSERT_EQ(Ok, bitmap.GetPixel(1, 1, &color));
    EXPECT_EQ(0x80, color.GetA());
    EXPECT_NEAR(255, color.GetR(), 1);
    // x = 2 is one past the right edge of a 2-pixel-wide bitmap.
    EXPECT_EQ(InvalidParameter, bitmap.GetPixel(2, 0, &color));

    // Over opaque white, scaled up: every pixel is the same blend.
    DibSurface surface(4, 4, false, 0xFFFFFFFF);
    Graphics graphics(surface.dc);
    ASSERT_EQ(Ok, graphics.DrawImage(&bitmap, 0, 0, 4, 4));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            uint32_t pixel = surface.At(x, y);
            EXPECT_EQ(0xFFu, pixel >> 24);
            EXPECT_EQ(0xFFu, (pixel >> 16) & 0xFF);
            EXPECT_NEAR(127, static_cast<int>((pixel >> 8) & 0xFF), 1);
            EXPECT_NEAR(127, static_cast<int>(pixel & 0xFF), 1);
        }
}

// The shared table of image headers, as GDI+ reads them from a stream: a
// refused image reports the table's status and is unusable; a decoded one
// has every frame the stream holds and draws each of them.
TEST(GdiplusImage, HeaderTable)
{
    for (const auto& c : kestrova::test::ImageHeaderCases()) {
        SCOPED_TRACE(c.label);
        IStream* stream = StreamOf(c.bytes);
        Image image(stream);
        stream->Release();
        // ASSERT inside the loop ends the test at the first case whose status differs from the
        // table's.
        ASSERT_EQ(c.gdiplus, image.GetLastStatus());
        DibSurface surface(2, 2);
        Graphics graphics(surface.dc);
        // A refused image must report no size and no frames, and drawing it must fail instead of
        // drawing nothing.
        if (c.gdiplus != Ok) {
            EXPECT_EQ(0u, image.GetWidth());
            EXPECT_EQ(0u, image.GetFrameCount(&FrameDimensionTime));
            EXPECT_EQ(InvalidParameter, graphics.DrawImage(&image, 0, 0));
            continue;
        }
        // The header parsed from the same bytes gives the size and frame count that the decoded
        // image must match.
        win32::ImageHeader header;
        win32::CheckImageBytes(c.bytes.data(), c.bytes.size(), &header);
        EXPECT_EQ(header.width, image.GetWidth());
        EXPECT_EQ(header.height, image.GetHeight());
        GUID dimension {};
        ASSERT_EQ(Ok, image.GetFrameDimensionsList(&dimension, 1));
        ASSERT_EQ(header.frames, image.GetFrameCount(&dimension));
        for (UINT frame = 0; frame < header.frames; ++frame) {
            ASSERT_EQ(Ok, image.SelectActiveFrame(&dimension, frame));
            EXPECT_EQ(Ok, graphics.DrawImage(&image, 0, 0, 2, 2));
        }
    }
    // A null stream is refused with InvalidParameter.
    Image none(static_cast<IStream*>(nullptr));
    EXPECT_EQ(InvalidParameter, none.GetLastStatus());
}

// A stream longer than any image file is refused by its length.
TEST(GdiplusImage, AStreamPastTheFileLimitIsRefused)
{
    std::string bmp = kestrova::test::BmpOf(2, 2);
    // One byte past win32::kImageMaxFileBytes, zero-filled after the BMP's bytes. The stream
    // starts with a decodable image, so OutOfMemory can only come from its length.
    HGLOBAL block = GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, win32::kImageMaxFileBytes + 1);
    ASSERT_NE(nullptr, block);
    std::memcpy(GlobalLock(block), bmp.data(), bmp.size());
    GlobalUnlock(block);
    IStream* stream = nullptr;
    ASSERT_EQ(S_OK, CreateStreamOnHGlobal(block, TRUE, &stream));
    Image image(stream);
    stream->Release();
    EXPECT_EQ(OutOfMemory, image.GetLastStatus());
}

// Replays the image fuzzer's seeds and every input it found troublesome:
// each decodes or is refused, and a decoded one draws every frame.
TEST(GdiplusImage, FuzzerInputsDecodeOrFailCleanly)
{
    // replayed counts every input and decoded only those that open; the floors below catch an
    // empty or missing corpus.
    int replayed = 0, decoded = 0;
    for (const auto& input : kestrova::test::KeptFuzzInputs("gdiplus_image")) {
        SCOPED_TRACE(input.path);
        IStream* stream = StreamOf(input.bytes);
        Image image(stream);
        stream->Release();
        ++replayed;
        if (image.GetLastStatus() != Ok)
            continue;
        ++decoded;
        GUID dimension {};
        ASSERT_EQ(Ok, image.GetFrameDimensionsList(&dimension, 1));
        DibSurface surface(8, 8);
        Graphics graphics(surface.dc);
        // The frame count is read again on each pass; a decoded input with no frames draws nothing
        // and still passes.
        for (UINT frame = 0; frame < image.GetFrameCount(&dimension); ++frame) {
            ASSERT_EQ(Ok, image.SelectActiveFrame(&dimension, frame));
            EXPECT_EQ(Ok, graphics.DrawImage(&image, 0, 0, 8, 8));
        }
    }
    EXPECT_GE(replayed, 2);
    EXPECT_GE(decoded, 2); // the seeds are valid images
}

TEST(HGlobalStream, ReadWriteSeekAndLimits)
{
    IStream* stream = nullptr;
    // With a null HGLOBAL the stream allocates its own block and grows it as it is written.
    ASSERT_EQ(S_OK, CreateStreamOnHGlobal(nullptr, TRUE, &stream));
    ULONG done = 0;
    ASSERT_EQ(S_OK, stream->Write("hello world", 11, &done));
    EXPECT_EQ(11u, done);
    STATSTG stat {};
    ASSERT_EQ(S_OK, stream->Stat(&stat, STATFLAG_NONAME));
    EXPECT_EQ(11u, stat.cbSize.QuadPart);
    EXPECT_EQ(static_cast<DWORD>(STGTY_STREAM), stat.type);

    LARGE_INTEGER move {};
    move.QuadPart = 6;
    ULARGE_INTEGER position {};
    ASSERT_EQ(S_OK, stream->Seek(move, STREAM_SEEK_SET, &position));
    EXPECT_EQ(6u, position.QuadPart);
    char text[16] {};
    // From position 6 of 11 only 5 of the 16 bytes asked for exist; the zeroed buffer supplies the
    // string's terminator.
    EXPECT_EQ(S_FALSE, stream->Read(text, sizeof text, &done)); // short read at the end
    EXPECT_EQ(5u, done);
    EXPECT_STREQ("world", text);
    // Seeking 20 back from an end at 11 would land before the start, so it fails.
    move.QuadPart = -20;
    EXPECT_EQ(STG_E_INVALIDFUNCTION, stream->Seek(move, STREAM_SEEK_END, nullptr));

    IUnknown* unknown = nullptr;
    // QueryInterface adds a reference, so this Release leaves the one from CreateStreamOnHGlobal
    // and returns 1.
    ASSERT_EQ(S_OK, stream->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown)));
    EXPECT_EQ(1u, unknown->Release());
    // `other` starts non-null so the check below shows a failed QueryInterface clears it.
    void* other = reinterpret_cast<void*>(1);
    GUID elsewhere {1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
    EXPECT_EQ(E_NOINTERFACE, stream->QueryInterface(elsewhere, &other));
    EXPECT_EQ(nullptr, other);
    // The last Release returns 0 and frees the stream with its own block.
    EXPECT_EQ(0u, stream->Release());

    // Over a caller's block the stream stays within the block.
    HGLOBAL block = GlobalAlloc(GMEM_FIXED, 4);
    ASSERT_EQ(S_OK, CreateStreamOnHGlobal(block, TRUE, &stream));
    EXPECT_EQ(S_OK, stream->Write("abcd", 4, &done));
    // The stream cannot grow a fixed block of 4 bytes, so a fifth byte is refused and none is
    // counted as written.
    EXPECT_EQ(STG_E_MEDIUMFULL, stream->Write("e", 1, &done));
    EXPECT_EQ(0u, done);
    // The refused write left the block's four bytes as they were.
    EXPECT_EQ(0, std::memcmp(GlobalLock(block), "abcd", 4));
    stream->Release();
}

} // namespace
