// The image-size limits and the reader of image headers that applies them.
// Each format's reader walks only the container (chunks, blocks, segments),
// never the compressed pixels.
#include <layer/ImageBounds.h>

#include <cstdint>
#include <cstring>

namespace win32 {

namespace {

// A read position over the bytes that never moves past their end: every
// read reports whether the bytes were there.
class ByteReader {
public:
    ByteReader(const unsigned char* bytes, size_t size) : m_bytes(bytes), m_size(size) {}

    size_t Position() const { return m_at; }
    size_t Left() const { return m_size - m_at; }

    bool Skip(unsigned long long count)
    {
        if (count > Left())
            return false;
        m_at += static_cast<size_t>(count);
        return true;
    }

    bool Byte(uint32_t& value) { return Read(1, false, value); }
    bool Le16(uint32_t& value) { return Read(2, false, value); }
    bool Le32(uint32_t& value) { return Read(4, false, value); }
    bool Be16(uint32_t& value) { return Read(2, true, value); }
    bool Be32(uint32_t& value) { return Read(4, true, value); }

    // Whether the next bytes are tag; they are consumed either way when there.
    bool Tag(const char (&tag)[5], bool& matches)
    {
        if (Left() < 4)
            return false;
        matches = std::memcmp(m_bytes + m_at, tag, 4) == 0;
        m_at += 4;
        return true;
    }

private:
    bool Read(size_t count, bool bigEndian, uint32_t& value)
    {
        if (count > Left())
            return false;
        value = 0;
        for (size_t i = 0; i < count; ++i) {
            uint32_t byte = m_bytes[m_at + i];
            value |= bigEndian ? byte << (8 * (count - 1 - i)) : byte << (8 * i);
        }
        m_at += count;
        return true;
    }

    const unsigned char* m_bytes;
    size_t m_size;
    size_t m_at = 0;
};

ImageFormat FormatOf(const unsigned char* bytes, size_t size)
{
    auto startsWith = [&](const char* magic, size_t length) {
        return size >= length && std::memcmp(bytes, magic, length) == 0;
    };
    if (startsWith("\x89PNG\r\n\x1a\n", 8))
        return ImageFormat::Png;
    if (startsWith("GIF87a", 6) || startsWith("GIF89a", 6))
        return ImageFormat::Gif;
    if (startsWith("\xFF\xD8\xFF", 3))
        return ImageFormat::Jpeg;
    if (startsWith("BM", 2))
        return ImageFormat::Bmp;
    return ImageFormat::Unknown;
}

// Records one frame's sides and judges them.
ImageCheck TakeSides(ImageHeader& header, long long width, long long height)
{
    header.width = width;
    header.height = height;
    header.frames = 1;
    return CheckImageSize(width, height, 1);
}

// PNG: the IHDR chunk comes first and gives the sides. Every chunk (length,
// type, data and CRC) must be inside the bytes up to and including IEND;
// whatever follows IEND is never read. A length above 2^31 - 1 is not PNG.
ImageCheck ReadPng(const unsigned char* bytes, size_t size, ImageHeader& header)
{
    ByteReader in(bytes, size);
    in.Skip(8);
    uint32_t length = 0, width = 0, height = 0;
    bool isHeader = false;
    if (!in.Be32(length) || !in.Tag("IHDR", isHeader) || !isHeader || length != 13 || !in.Be32(width)
        || !in.Be32(height))
        return ImageCheck::Malformed;
    ImageCheck sides = TakeSides(header, width, height);
    if (sides != ImageCheck::Fits)
        return sides;

    // Pass: walk the chunks from the first one again, through IEND.
    ByteReader chunks(bytes, size);
    chunks.Skip(8);
    for (;;) {
        bool isEnd = false;
        if (!chunks.Be32(length) || length > 0x7FFFFFFFu || !chunks.Tag("IEND", isEnd) || !chunks.Skip(length)
            || !chunks.Skip(4))
            return ImageCheck::Malformed;
        if (isEnd)
            return ImageCheck::Fits;
    }
}

// A GIF data-sub-block sequence: length-prefixed blocks up to a 0 length.
bool SkipSubBlocks(ByteReader& in)
{
    for (;;) {
        uint32_t length = 0;
        if (!in.Byte(length))
            return false;
        if (length == 0)
            return true;
        if (!in.Skip(length))
            return false;
    }
}

// A colour table follows its descriptor when bit 7 of the packed field is
// set: 2^(n+1) entries of three bytes, n the low three bits.
bool SkipColourTable(ByteReader& in, uint32_t packed)
{
    return !(packed & 0x80) || in.Skip(3ull << ((packed & 7) + 1));
}

// GIF: the logical screen gives the sides of every frame (a decoder composes
// each frame onto the whole screen). The blocks after it are walked to count
// the image descriptors. A stream that stops between blocks, or at a byte
// that begins no block, ends there as if at the trailer: writers often leave
// the trailer out and decoders stop at the same place. A block cut short is
// Malformed, and so is a stream without any frame.
ImageCheck ReadGif(const unsigned char* bytes, size_t size, ImageHeader& header)
{
    ByteReader in(bytes, size);
    in.Skip(6);
    uint32_t width = 0, height = 0, packed = 0;
    if (!in.Le16(width) || !in.Le16(height) || !in.Byte(packed) || !in.Skip(2))
        return ImageCheck::Malformed;
    ImageCheck sides = TakeSides(header, width, height);
    if (sides != ImageCheck::Fits)
        return sides;
    if (!SkipColourTable(in, packed))
        return ImageCheck::Malformed;

    // Pass: count the frames, checking that every block is whole.
    long long frames = 0;
    for (;;) {
        uint32_t introducer = 0;
        if (!in.Byte(introducer) || introducer == 0x3B)
            break;
        if (introducer == 0x21) {
            // An extension: its label, then its sub-blocks.
            if (!in.Skip(1) || !SkipSubBlocks(in))
                return ImageCheck::Malformed;
        } else if (introducer == 0x2C) {
            // An image: position and size, packed field, local colour table,
            // the LZW code size, then the image data.
            uint32_t framePacked = 0;
            if (!in.Skip(8) || !in.Byte(framePacked) || !SkipColourTable(in, framePacked) || !in.Skip(1)
                || !SkipSubBlocks(in))
                return ImageCheck::Malformed;
            ++frames;
        } else {
            break;
        }
    }
    header.frames = frames;
    return frames > 0 ? ImageCheck::Fits : ImageCheck::Malformed;
}

// The start-of-frame markers that carry the sides: C0 to CF except DHT
// (C4), JPG (C8) and DAC (CC).
bool IsStartOfFrame(uint32_t marker)
{
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// JPEG: segments from the start of the image to the first scan, each with a
// length that must lie inside the bytes. The first start-of-frame segment
// gives the sides, and must come before the scan. The entropy-coded data
// after the scan header has no lengths to check.
ImageCheck ReadJpeg(const unsigned char* bytes, size_t size, ImageHeader& header)
{
    ByteReader in(bytes, size);
    in.Skip(2);
    bool haveSides = false;
    for (;;) {
        uint32_t marker = 0;
        if (!in.Byte(marker) || marker != 0xFF)
            return ImageCheck::Malformed;
        // Any number of 0xFF bytes may pad before a marker.
        while (marker == 0xFF) {
            if (!in.Byte(marker))
                return ImageCheck::Malformed;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue;  // standalone markers carry no length
        if (marker == 0xD8 || marker == 0xD9 || marker == 0x00)
            return ImageCheck::Malformed;  // a second start, or the end, before any scan
        uint32_t length = 0;
        if (!in.Be16(length) || length < 2 || length - 2 > in.Left())
            return ImageCheck::Malformed;
        if (IsStartOfFrame(marker) && !haveSides) {
            uint32_t height = 0, width = 0;
            ByteReader frame = in;
            if (length < 8 || !frame.Skip(1) || !frame.Be16(height) || !frame.Be16(width))
                return ImageCheck::Malformed;
            ImageCheck sides = TakeSides(header, width, height);
            if (sides != ImageCheck::Fits)
                return sides;
            haveSides = true;
        }
        in.Skip(length - 2);
        if (marker == 0xDA)
            return haveSides ? ImageCheck::Fits : ImageCheck::Malformed;
    }
}

// BMP: the file header, an information header of one of the sizes Windows
// writes (the 12-byte core header or the 40-, 56-, 108- or 124-byte ones),
// and rows of pixels that must all lie inside the bytes at the offset the
// file header gives. Only uncompressed and bit-field pixels are read, the
// only layouts whose size follows from the header.
ImageCheck ReadBmp(const unsigned char* bytes, size_t size, ImageHeader& header)
{
    ByteReader in(bytes, size);
    in.Skip(2);
    uint32_t offset = 0, headerSize = 0;
    if (!in.Skip(8) || !in.Le32(offset) || !in.Le32(headerSize))
        return ImageCheck::Malformed;
    long long width = 0, height = 0;
    uint32_t planes = 0, bitCount = 0, compression = 0;
    if (headerSize == 12) {
        uint32_t w = 0, h = 0;
        if (!in.Le16(w) || !in.Le16(h))
            return ImageCheck::Malformed;
        width = w;
        height = h;
    } else if (headerSize == 40 || headerSize == 56 || headerSize == 108 || headerSize == 124) {
        uint32_t w = 0, h = 0;
        if (!in.Le32(w) || !in.Le32(h))
            return ImageCheck::Malformed;
        // Both are signed; a negative height means rows run top-down.
        width = static_cast<int32_t>(w);
        height = static_cast<int32_t>(h);
        if (height < 0)
            height = -height;
    } else {
        return ImageCheck::Malformed;
    }
    ImageCheck sides = TakeSides(header, width, height);
    if (sides != ImageCheck::Fits)
        return sides;
    if (!in.Le16(planes) || !in.Le16(bitCount) || (headerSize != 12 && !in.Le32(compression)))
        return ImageCheck::Malformed;
    bool knownDepth = bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 16 || bitCount == 24
                      || bitCount == 32;
    bool readable = compression == 0 || (compression == 3 && (bitCount == 16 || bitCount == 32));
    if (planes != 1 || !knownDepth || !readable)
        return ImageCheck::Malformed;

    // Pass: the pixel rows, each padded to four bytes, inside the bytes and
    // after both headers.
    unsigned long long stride = (static_cast<unsigned long long>(width) * bitCount + 31) / 32 * 4;
    unsigned long long end = offset + stride * static_cast<unsigned long long>(height);
    if (offset < 14 + headerSize || end > size)
        return ImageCheck::Malformed;
    return ImageCheck::Fits;
}

} // namespace

ImageCheck CheckImageSize(long long width, long long height, long long frames)
{
    if (width <= 0 || height <= 0 || frames <= 0)
        return ImageCheck::Malformed;
    if (width > kImageMaxSide || height > kImageMaxSide || width * height > kImageMaxFramePixels)
        return ImageCheck::TooLarge;
    if (frames > 1 && (frames > kImageMaxFrames || width * height * frames > kImageMaxAnimationPixels))
        return ImageCheck::TooLarge;
    return ImageCheck::Fits;
}

ImageCheck CheckImageBytes(const void* data, size_t size, ImageHeader* out)
{
    ImageHeader header;
    const auto* bytes = static_cast<const unsigned char*>(data);
    header.format = bytes ? FormatOf(bytes, size) : ImageFormat::Unknown;
    ImageCheck check = ImageCheck::Unrecognised;
    if (size > kImageMaxFileBytes) {
        check = ImageCheck::TooLarge;
    } else {
        switch (header.format) {
        case ImageFormat::Png:
            check = ReadPng(bytes, size, header);
            break;
        case ImageFormat::Gif:
            check = ReadGif(bytes, size, header);
            break;
        case ImageFormat::Jpeg:
            check = ReadJpeg(bytes, size, header);
            break;
        case ImageFormat::Bmp:
            check = ReadBmp(bytes, size, header);
            break;
        case ImageFormat::Unknown:
            break;
        }
    }
    if (out)
        *out = header;
    return check;
}

} // namespace win32
