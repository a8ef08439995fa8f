// The one image-size policy: its limits at and past each edge, the header
// reader over the shared table of accepted and refused headers and over
// every cut-short image, GIF frames counted from the stream, and GDI
// bitmaps held to the same sides.
#include <windows.h>

#include <layer/ImageBounds.h>

#include "support/ImageSamples.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using win32::CheckImageBytes;
using win32::CheckImageSize;
using win32::ImageCheck;
using win32::ImageHeader;

namespace {

TEST(ImageBounds, SizesAtAndPastEachLimit)
{
    const struct {
        long long width, height, frames;
        ImageCheck check;
    } cases[] = {
        {1, 1, 1, ImageCheck::Fits},
        {16384, 4096, 1, ImageCheck::Fits},
        {8192, 8192, 1, ImageCheck::Fits},
        {16385, 1, 1, ImageCheck::TooLarge},
        {1, 16385, 1, ImageCheck::TooLarge},
        {16384, 4097, 1, ImageCheck::TooLarge},
        {8193, 8192, 1, ImageCheck::TooLarge},
        {1, 1, 4096, ImageCheck::Fits},
        {1, 1, 4097, ImageCheck::TooLarge},
        {4096, 4096, 4, ImageCheck::Fits},
        {4096, 4096, 5, ImageCheck::TooLarge},
        {1LL << 40, 1LL << 40, 1LL << 40, ImageCheck::TooLarge},
        {0, 1, 1, ImageCheck::Malformed},
        {1, -1, 1, ImageCheck::Malformed},
        {1, 1, 0, ImageCheck::Malformed},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.check, CheckImageSize(c.width, c.height, c.frames)) << c.width << " x " << c.height << " x "
                                                                        << c.frames;
}

TEST(ImageBounds, HeaderTable)
{
    for (const auto& c : kestrova::test::ImageHeaderCases())
        EXPECT_EQ(c.check, CheckImageBytes(c.bytes.data(), c.bytes.size())) << c.label;
    std::string png = kestrova::test::EncodePng(1, 1, std::string(4, '\xFF'));
    EXPECT_EQ(ImageCheck::Unrecognised, CheckImageBytes(nullptr, 0));
    EXPECT_EQ(ImageCheck::TooLarge, CheckImageBytes(png.data(), win32::kImageMaxFileBytes + 1));
}

// The sides of every refused header are refused as a bitmap too, and the
// sides of every readable one make a bitmap.
TEST(ImageBounds, GdiBitmapsOfTheHeaderTablesSides)
{
    for (const auto& c : kestrova::test::ImageHeaderCases()) {
        ImageHeader header;
        CheckImageBytes(c.bytes.data(), c.bytes.size(), &header);
        BITMAPINFO info {};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = static_cast<LONG>(header.width);
        info.bmiHeader.biHeight = -static_cast<LONG>(header.height);
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        EXPECT_EQ(c.bitmap, bitmap != nullptr) << c.label;
        if (bitmap)
            DeleteObject(bitmap);
        else
            EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), GetLastError()) << c.label;
    }
}

TEST(ImageBounds, GifFramesAreCountedFromTheStream)
{
    const struct {
        std::string bytes;
        long long width, height, frames;
    } cases[] = {
        {kestrova::test::AnimatedGif(4, 3, {1, 2, 3}, {10, 25, 0}), 4, 3, 3},
        {kestrova::test::AnimatedGif(2, 2, {1}, {5}), 2, 2, 1},
        {kestrova::test::GifOfEmptyFrames(7, 5, 4097), 7, 5, 4097},
    };
    for (const auto& c : cases) {
        ImageHeader header;
        ASSERT_EQ(ImageCheck::Fits, CheckImageBytes(c.bytes.data(), c.bytes.size(), &header));
        EXPECT_EQ(win32::ImageFormat::Gif, header.format);
        EXPECT_EQ(c.width, header.width);
        EXPECT_EQ(c.height, header.height);
        EXPECT_EQ(c.frames, header.frames);
    }
}

// Every prefix of a sample image that stops inside its structure is
// Malformed. A GIF may end after any whole frame, so the one-frame sample's
// structure ends before its trailer; a JPEG's ends with its scan header,
// after which come entropy-coded bytes with no lengths to check.
TEST(ImageBounds, EveryCutShortImageIsMalformed)
{
    const std::string jpeg = kestrova::test::JpegOf(8, 8);
    const size_t scan = kestrova::test::JpegSegmentAt(jpeg, 0xDA);
    ASSERT_NE(std::string::npos, scan);
    const size_t scanHeaderEnd = scan + 2 + (static_cast<size_t>(static_cast<unsigned char>(jpeg[scan + 2])) << 8
                                             | static_cast<unsigned char>(jpeg[scan + 3]));
    const std::string gif = kestrova::test::AnimatedGif(3, 2, {1}, {4});
    const std::string png = kestrova::test::EncodePng(3, 2, std::string(24, '\x40'));
    const std::string bmp = kestrova::test::BmpOf(3, 3);
    const struct {
        const char* label;
        const std::string& bytes;
        size_t signature;
        size_t structureEnd;
    } samples[] = {
        {"png", png, 8, png.size()},
        {"gif", gif, 6, gif.size() - 1},
        {"jpeg", jpeg, 3, scanHeaderEnd},
        {"bmp", bmp, 2, bmp.size()},
    };
    for (const auto& sample : samples) {
        SCOPED_TRACE(sample.label);
        ASSERT_EQ(ImageCheck::Fits, CheckImageBytes(sample.bytes.data(), sample.bytes.size()));
        ASSERT_EQ(ImageCheck::Fits, CheckImageBytes(sample.bytes.data(), sample.structureEnd));
        for (size_t length = 0; length < sample.structureEnd; ++length) {
            // A block of exactly the prefix, so that a read past it is caught.
            std::vector<unsigned char> prefix(sample.bytes.begin(), sample.bytes.begin() + length);
            ImageCheck expected = length < sample.signature ? ImageCheck::Unrecognised : ImageCheck::Malformed;
            EXPECT_EQ(expected, CheckImageBytes(prefix.data(), prefix.size())) << "cut at " << length;
        }
    }
}

} // namespace
