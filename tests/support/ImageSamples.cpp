/*
 * Builds image files as byte strings. PNG, JPEG and TGA go through stb_image_write's callback
 * writers, which append into a std::string through AppendTo; GIF and BMP are laid out byte by byte
 * with the little-endian Word and Dword helpers. The unnamed helpers make damaged samples by
 * overwriting header fields of a good file at the offsets each format fixes. ImageHeaderCases
 * builds its table of samples once and hands out that same vector on every call.
 */
#include "support/ImageSamples.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>

namespace kestrova::test {

namespace {

// Callback for the stbi_write_*_to_func writers: context is the string being filled, and each call
// appends the next piece of the encoded file.
void AppendTo(void* context, void* data, int size)
{
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
}

// Low byte first, as GIF and BMP store their fields: 300 gives 0x2C then 0x01.
void Word(std::string& out, int value)
{
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

// Low word first, so 54 becomes 36 00 00 00.
void Dword(std::string& out, uint32_t value)
{
    Word(out, static_cast<int>(value & 0xFFFF));
    Word(out, static_cast<int>(value >> 16));
}

// The bytes with some of them, from at on, replaced.
std::string Patched(std::string bytes, size_t at, std::initializer_list<unsigned char> patch)
{
    // at() throws std::out_of_range if the patch runs past the end, instead of growing the copy.
    for (unsigned char byte : patch)
        bytes.at(at++) = static_cast<char>(byte);
    return bytes;
}

// Big-endian, as PNG stores its numbers: 16385 gives 00 00 40 01.
std::string Be32(uint32_t value)
{
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
            static_cast<char>(value)};
}

// A PNG with its header's sides replaced (the header's CRC no longer
// matches; nothing here checks it before the sides).
std::string PngWithSides(uint32_t width, uint32_t height)
{
    // Width and height sit at bytes 16 and 20, after the 8-byte signature and the IHDR chunk's
    // 4-byte length and 4-byte type.
    std::string png = EncodePng(1, 1, std::string(4, '\xFF'));
    return png.replace(16, 4, Be32(width)).replace(20, 4, Be32(height));
}

std::string BmpWithSides(int32_t width, int32_t height)
{
    // Offset 18 is the width, after the 14-byte file header and the 4-byte size of the information
    // header, and the height follows it. Only these 8 bytes change; the pixel rows stay those of a
    // 2x2 image.
    std::string bmp = BmpOf(2, 2);
    std::string sides;
    Dword(sides, static_cast<uint32_t>(width));
    Dword(sides, static_cast<uint32_t>(height));
    return bmp.replace(18, 8, sides);
}

} // namespace

std::string EncodePng(int width, int height, const std::string& rgba)
{
    std::string png;
    // The stride is width * 4 bytes because each pixel has four channels, so rgba must hold width
    // * height * 4 bytes.
    stbi_write_png_to_func(AppendTo, &png, width, height, 4, rgba.data(), width * 4);
    return png;
}

// Each pixel is written as a clear code and a literal, so the LZW codes stay
// three bits wide.
std::string AnimatedGif(int width, int height, const std::vector<int>& frameColors, const std::vector<int>& delays)
{
    std::string out = "GIF89a";
    Word(out, width);
    Word(out, height);
    out += '\x91';  // global colour table of 4 entries
    out += '\0';
    out += '\0';
    const unsigned char palette[4][3] = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    for (const auto& entry : palette)
        out.append(reinterpret_cast<const char*>(entry), 3);
    for (size_t f = 0; f < frameColors.size(); ++f) {
        // Graphic control extension: introducer, label and block size 4, then the packed flags,
        // the delay, the transparent index and the block terminator.
        out += "\x21\xF9\x04";
        out += '\0';
        Word(out, delays[f]);
        out += '\0';
        out += '\0';
        // An image descriptor at 0,0 that covers the whole screen and has no local colour table.
        out += '\x2C';
        Word(out, 0);
        Word(out, 0);
        Word(out, width);
        Word(out, height);
        out += '\0';
        out += '\x02';  // minimum code size
        std::string data;
        // Codes are packed least significant bit first. bits holds what is not yet a full byte,
        // and count says how many of its bits are in use.
        unsigned bits = 0, count = 0;
        auto code = [&](unsigned value) {
            bits |= value << count;
            count += 3;
            while (count >= 8) {
                data += static_cast<char>(bits & 0xFF);
                bits >>= 8;
                count -= 8;
            }
        };
        // With a minimum code size of 2, code 4 is the clear code and 5 the end code. A 2x2 frame
        // gives eight codes plus the end code: 27 bits, which is three full bytes with three bits
        // left over.
        for (int i = 0; i < width * height; ++i) {
            code(4);
            code(static_cast<unsigned>(frameColors[f]));
        }
        code(5);
        // The leftover bits go out in one padded byte, so the 2x2 frame's data is four bytes.
        if (count)
            data += static_cast<char>(bits & 0xFF);
        // Each sub-block holds at most 255 bytes after its length byte; the zero byte after the
        // last one ends the frame's data.
        for (size_t at = 0; at < data.size(); at += 255) {
            size_t chunk = std::min<size_t>(255, data.size() - at);
            out += static_cast<char>(chunk);
            out.append(data, at, chunk);
        }
        out += '\0';
    }
    out += '\x3B';
    return out;
}

std::string GifOfEmptyFrames(int width, int height, int frames)
{
    std::string out = "GIF89a";
    Word(out, width);
    Word(out, height);
    out += '\x80';  // global colour table of 2 entries
    out += '\0';
    out += '\0';
    out.append("\0\0\0\xFF\xFF\xFF", 6);
    for (int f = 0; f < frames; ++f) {
        out += '\x2C';
        Word(out, 0);
        Word(out, 0);
        // Each frame is 1x1 at the corner, however large the screen is.
        Word(out, 1);
        Word(out, 1);
        out += '\0';
        out += '\x02';  // minimum code size, then no data at all
        // A zero-length sub-block, so the frame's data ends before any code.
        out += '\0';
    }
    out += '\x3B';
    return out;
}

std::string JpegOf(int width, int height)
{
    std::string jpeg;
    // Every channel is 0x80, a mid grey; 90 is the encoder's quality.
    std::string rgb(static_cast<size_t>(width) * height * 3, '\x80');
    stbi_write_jpg_to_func(AppendTo, &jpeg, width, height, 3, rgb.data(), 90);
    return jpeg;
}

std::string BmpOf(int width, int height)
{
    // For BmpOf(3, -2): rows is 2, the stride of 9 bytes rounds up to 12, and the file size is 54
    // + 24 = 78.
    int rows = height < 0 ? -height : height;
    int stride = (width * 3 + 3) & ~3;
    std::string out = "BM";
    Dword(out, static_cast<uint32_t>(54 + stride * rows));
    Dword(out, 0);
    Dword(out, 54);  // the pixels follow the two headers
    // The 40-byte information header starts here. The height keeps its sign, so a negative value
    // reaches the file as given.
    Dword(out, 40);
    Dword(out, static_cast<uint32_t>(width));
    Dword(out, static_cast<uint32_t>(height));
    Word(out, 1);   // planes
    Word(out, 24);  // bits per pixel
    Dword(out, 0);  // BI_RGB
    Dword(out, static_cast<uint32_t>(stride * rows));
    Dword(out, 2835);
    Dword(out, 2835);
    Dword(out, 0);
    Dword(out, 0);
    for (int y = 0; y < rows; ++y) {
        std::string row;
        for (int x = 0; x < width; ++x)
            row += "\x30\x20\x10";
        row.resize(static_cast<size_t>(stride), '\0');
        out += row;
    }
    return out;
}

std::string TgaOf(int width, int height)
{
    std::string tga;
    std::string rgba(static_cast<size_t>(width) * height * 4, '\xFF');
    stbi_write_tga_to_func(AppendTo, &tga, width, height, 4, rgba.data());
    return tga;
}

size_t JpegSegmentAt(const std::string& jpeg, unsigned char marker)
{
    // Starts after the 2-byte start-of-image marker. Each segment is 0xFF, its marker byte and a
    // big-endian length that counts itself but not the marker bytes, so the next segment begins 2
    // + length further on.
    size_t at = 2;
    // Gives npos when the bytes run out or a segment does not start with 0xFF.
    while (at + 4 <= jpeg.size() && static_cast<unsigned char>(jpeg[at]) == 0xFF) {
        auto found = static_cast<unsigned char>(jpeg[at + 1]);
        if (found == marker)
            return at;
        if (found == 0xDA)
            break;  // the scan's data has no segment lengths
        at += 2 + (static_cast<size_t>(static_cast<unsigned char>(jpeg[at + 2])) << 8
                   | static_cast<unsigned char>(jpeg[at + 3]));
    }
    return std::string::npos;
}

const std::vector<ImageHeaderCase>& ImageHeaderCases()
{
    using win32::ImageCheck;
    using Gdiplus::Ok;
    using Gdiplus::OutOfMemory;
    using Gdiplus::UnknownImageFormat;

    // The static is initialised once, on the first call, by the immediately invoked lambda; C++
    // guarantees this happens once even across threads.
    static const std::vector<ImageHeaderCase> cases = [] {
        // The rows patch byte 33, which is the length of the chunk after IHDR (an 8-byte signature
        // plus a 25-byte IHDR). The last 12 bytes are the empty IEND chunk, so dropping 6 bytes
        // cuts inside it.
        const std::string png = EncodePng(3, 2, std::string(24, '\x7F'));
        // In these GIFs the header, screen and four-colour table take 25 bytes. So substr(0, 30)
        // ends 5 bytes into the first control extension, and substr(0, 25) keeps no frame. The
        // 0xF7 flags in the table-past-the-end row ask for 256 colours, which is 768 bytes.
        const std::string gif = AnimatedGif(4, 3, {1, 2, 3}, {10, 25, 0});
        // One frame: screen, colour table, control extension, descriptor and
        // code size come before the first data sub-block's length.
        const std::string oneFrameGif = AnimatedGif(2, 2, {1}, {5});
        // 6 header + 7 screen + 12 for four 3-byte colours + 8 control extension + 10 descriptor +
        // 1 code size puts the first data length at byte 44.
        const size_t firstGifData = 6 + 7 + 12 + 8 + 10 + 1;
        const std::string jpeg = JpegOf(8, 8);
        const size_t frameHeader = JpegSegmentAt(jpeg, 0xC0);
        // These positions come from walking the segments. frameHeader + 5 skips marker, length and
        // precision, so the side row writes height 1 and width 0x4001, which is 16385; quantTables
        // + 2 is that segment's length.
        const size_t quantTables = JpegSegmentAt(jpeg, 0xDB);
        const size_t scan = JpegSegmentAt(jpeg, 0xDA);
        // Offset 10 holds the pixel offset, patched to 65536; offset 30 is the compression field,
        // and 1 there means run-length coding.
        const std::string bmp = BmpOf(2, 2);
        // A TGA's width sits at offset 12, little-endian, so 0x4E20 is 20000.
        const std::string tga = TgaOf(2, 2);

        return std::vector<ImageHeaderCase>{
            // label, bytes, header reader, GDI+, framework, GDI bitmap
            {"png", png, ImageCheck::Fits, Ok, true, true},
            {"png followed by other bytes", png + "trailing", ImageCheck::Fits, Ok, true, true},
            {"png side past the limit", PngWithSides(16385, 1), ImageCheck::TooLarge, OutOfMemory, false, false},
            {"png pixels past the limit", PngWithSides(16384, 4097), ImageCheck::TooLarge, OutOfMemory, false,
             false},
            {"png side of 0", PngWithSides(0, 1), ImageCheck::Malformed, UnknownImageFormat, false, false},
            {"png chunk length past the end", Patched(png, 33, {0x00, 0xFF, 0xFF, 0xFF}), ImageCheck::Malformed,
             UnknownImageFormat, false, true},
            {"png chunk length above 2^31", Patched(png, 33, {0x80, 0, 0, 0}), ImageCheck::Malformed,
             UnknownImageFormat, false, true},
            {"png cut inside its last chunk", png.substr(0, png.size() - 6), ImageCheck::Malformed,
             UnknownImageFormat, false, true},
            {"png without IEND", png.substr(0, png.size() - 12), ImageCheck::Malformed, UnknownImageFormat, false,
             true},

            {"gif", gif, ImageCheck::Fits, Ok, true, true},
            {"gif without its trailer", gif.substr(0, gif.size() - 1), ImageCheck::Fits, Ok, true, true},
            {"gif side past the limit", GifOfEmptyFrames(20000, 1, 1), ImageCheck::TooLarge, OutOfMemory, false,
             false},
            {"gif pixels past the limit", GifOfEmptyFrames(16384, 4097, 1), ImageCheck::TooLarge, OutOfMemory,
             false, false},
            {"gif frames past the limit", GifOfEmptyFrames(1, 1, 4097), ImageCheck::Fits, OutOfMemory, true, true},
            {"gif frames x pixels past the limit", GifOfEmptyFrames(2048, 2048, 17), ImageCheck::Fits, OutOfMemory,
             true, true},
            {"gif sub-block past the end", Patched(oneFrameGif, firstGifData, {0xFF}), ImageCheck::Malformed,
             UnknownImageFormat, false, true},
            {"gif cut inside an extension", gif.substr(0, 30), ImageCheck::Malformed, UnknownImageFormat, false,
             true},
            {"gif colour table past the end", std::string("GIF89a\x01\x00\x01\x00\xF7\x00\x00\x3B", 14),
             ImageCheck::Malformed, UnknownImageFormat, false, true},
            {"gif without a frame", oneFrameGif.substr(0, 25) + "\x3B", ImageCheck::Malformed, UnknownImageFormat,
             false, true},

            {"jpeg", jpeg, ImageCheck::Fits, Ok, true, true},
            {"jpeg side past the limit", Patched(jpeg, frameHeader + 5, {0x00, 0x01, 0x40, 0x01}),
             ImageCheck::TooLarge, OutOfMemory, false, false},
            {"jpeg segment length past the end", Patched(jpeg, quantTables + 2, {0xFF, 0xFF}),
             ImageCheck::Malformed, UnknownImageFormat, false, false},
            {"jpeg cut before its scan", jpeg.substr(0, scan), ImageCheck::Malformed, UnknownImageFormat, false,
             true},
            {"jpeg scan before any frame header",
             std::string("\xFF\xD8\xFF\xDA\x00\x08\x01\x01\x00\x00\x3F\x00\xFF\xD9", 14), ImageCheck::Malformed,
             UnknownImageFormat, false, false},

            {"bmp", bmp, ImageCheck::Fits, Ok, true, true},
            {"bmp stored top-down", BmpOf(3, -2), ImageCheck::Fits, Ok, true, true},
            {"bmp side past the limit", BmpWithSides(16385, 1), ImageCheck::TooLarge, OutOfMemory, false, false},
            {"bmp pixels past the limit", BmpWithSides(16384, -4097), ImageCheck::TooLarge, OutOfMemory, false,
             false},
            {"bmp negative width", BmpWithSides(-2, 2), ImageCheck::Malformed, UnknownImageFormat, false, false},
            {"bmp rows past the end", BmpWithSides(2, 64), ImageCheck::Malformed, UnknownImageFormat, false, true},
            {"bmp pixel offset past the end", Patched(bmp, 10, {0x00, 0x00, 0x01, 0x00}), ImageCheck::Malformed,
             UnknownImageFormat, false, true},
            {"bmp run-length coded", Patched(bmp, 30, {1}), ImageCheck::Malformed, UnknownImageFormat, false, true},

            {"empty", "", ImageCheck::Unrecognised, UnknownImageFormat, false, false},
            {"not an image", "not an image at all", ImageCheck::Unrecognised, UnknownImageFormat, false, false},
            {"tga", tga, ImageCheck::Unrecognised, UnknownImageFormat, true, false},
            {"tga side past the limit", Patched(tga, 12, {0x20, 0x4E}), ImageCheck::Unrecognised,
             UnknownImageFormat, false, false},
        };
    }();
    return cases;
}

} // namespace kestrova::test
