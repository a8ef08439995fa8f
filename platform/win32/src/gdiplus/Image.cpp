// Images from streams, decoded by stb_image. An animated GIF is decoded
// whole (stb composes each frame over the ones before it, as a viewer
// shows them), so selecting a frame only picks pixels.
#include "GpImage.h"

#include <stb_image.h>

#include <cstring>

namespace Gdiplus {

namespace {

// Reads a stream from its current position to its end.
bool ReadAll(IStream* stream, std::vector<unsigned char>& bytes)
{
    constexpr ULONG kChunk = 64 * 1024;
    for (;;) {
        size_t used = bytes.size();
        bytes.resize(used + kChunk);
        ULONG read = 0;
        HRESULT hr = stream->Read(bytes.data() + used, kChunk, &read);
        bytes.resize(used + read);
        if (FAILED(hr))
            return false;
        if (read < kChunk)
            return true;
    }
}

// The largest image decoded: 16384 pixels a side and 32 million pixels (a
// 128 MB frame).
constexpr int kMaxSide = 16384;
constexpr long long kMaxPixels = 1LL << 25;

enum class Format { Unknown, Png, Gif, Jpeg, Bmp };

// The formats GDI+ reads, by their signatures; stb's other decoders are
// never reached.
Format FormatOf(const unsigned char* bytes, size_t size)
{
    auto startsWith = [&](const char* magic, size_t length) {
        return size >= length && std::memcmp(bytes, magic, length) == 0;
    };
    if (startsWith("\x89PNG\r\n\x1a\n", 8))
        return Format::Png;
    if (startsWith("GIF87a", 6) || startsWith("GIF89a", 6))
        return Format::Gif;
    if (startsWith("\xFF\xD8\xFF", 3))
        return Format::Jpeg;
    if (startsWith("BM", 2))
        return Format::Bmp;
    return Format::Unknown;
}

// Every PNG chunk must lie inside the bytes: a chunk length that points
// past the end would otherwise make the decoder reserve memory for it.
bool PngChunksFit(const unsigned char* bytes, size_t size)
{
    size_t at = 8;
    while (at + 8 <= size) {
        size_t length = static_cast<size_t>(bytes[at]) << 24 | static_cast<size_t>(bytes[at + 1]) << 16
                        | static_cast<size_t>(bytes[at + 2]) << 8 | bytes[at + 3];
        if (length > size - at - 8 || size - at - 8 - length < 4)
            return false;
        if (std::memcmp(bytes + at + 4, "IEND", 4) == 0)
            return true;
        at += 12 + length;
    }
    return false;
}

// stb's RGBA bytes as straight ARGB values.
std::vector<uint32_t> ToArgb(const unsigned char* rgba, size_t pixels)
{
    std::vector<uint32_t> out(pixels);
    for (size_t i = 0; i < pixels; ++i) {
        const unsigned char* p = rgba + i * 4;
        out[i] = static_cast<uint32_t>(p[3]) << 24 | static_cast<uint32_t>(p[0]) << 16
                 | static_cast<uint32_t>(p[1]) << 8 | p[2];
    }
    return out;
}

GpImage* ImageFromStream(IStream* stream, Status& status)
{
    std::vector<unsigned char> bytes;
    status = InvalidParameter;
    if (!stream)
        return nullptr;
    status = UnknownImageFormat;
    if (!ReadAll(stream, bytes) || bytes.empty())
        return nullptr;
    return GpImage::Decode(bytes.data(), bytes.size(), status);
}

} // namespace

GpImage::~GpImage()
{
    DropSurface();
}

GpImage* GpImage::Decode(const unsigned char* bytes, size_t size, Status& status)
{
    status = UnknownImageFormat;
    if (size > 0x7FFFFFFF)
        return nullptr;
    Format format = FormatOf(bytes, size);
    if (format == Format::Unknown || (format == Format::Png && !PngChunksFit(bytes, size)))
        return nullptr;
    int length = static_cast<int>(size);
    int width = 0, height = 0, components = 0;
    // The header's size is checked before any pixel memory is taken, so a
    // few bytes cannot ask for gigabytes.
    if (!stbi_info_from_memory(bytes, length, &width, &height, &components) || width <= 0 || height <= 0)
        return nullptr;
    if (width > kMaxSide || height > kMaxSide
        || static_cast<long long>(width) * height > kMaxPixels) {
        status = OutOfMemory;
        return nullptr;
    }
    if (format == Format::Gif) {
        int* delays = nullptr;
        int count = 0;
        stbi_uc* pixels = stbi_load_gif_from_memory(bytes, length, &delays, &width, &height, &count, &components, 4);
        if (!pixels || count <= 0 || width <= 0 || height <= 0) {
            stbi_image_free(pixels);
            stbi_image_free(delays);
            return nullptr;
        }
        // Every frame is kept, so the whole animation is bounded too.
        if (static_cast<long long>(width) * height * count > kMaxPixels * 4) {
            stbi_image_free(pixels);
            stbi_image_free(delays);
            status = OutOfMemory;
            return nullptr;
        }
        auto* image = new GpImage;
        image->width = static_cast<UINT>(width);
        image->height = static_cast<UINT>(height);
        image->animated = true;
        size_t framePixels = static_cast<size_t>(width) * static_cast<size_t>(height);
        for (int i = 0; i < count; ++i) {
            image->frames.push_back(ToArgb(pixels + framePixels * 4 * i, framePixels));
            // stb reports milliseconds; GIF stores hundredths of a second.
            image->delays.push_back(delays ? delays[i] / 10 : 0);
        }
        stbi_image_free(pixels);
        stbi_image_free(delays);
        return image;
    }
    stbi_uc* pixels = stbi_load_from_memory(bytes, length, &width, &height, &components, 4);
    if (!pixels || width <= 0 || height <= 0) {
        stbi_image_free(pixels);
        return nullptr;
    }
    auto* image = new GpImage;
    image->width = static_cast<UINT>(width);
    image->height = static_cast<UINT>(height);
    image->frames.push_back(ToArgb(pixels, static_cast<size_t>(width) * static_cast<size_t>(height)));
    stbi_image_free(pixels);
    return image;
}

cairo_surface_t* GpImage::Surface()
{
    if (m_surface)
        return m_surface;
    m_surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(width), static_cast<int>(height));
    if (cairo_surface_status(m_surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(m_surface);
        m_surface = nullptr;
        return nullptr;
    }
    cairo_surface_flush(m_surface);
    unsigned char* data = cairo_image_surface_get_data(m_surface);
    int stride = cairo_image_surface_get_stride(m_surface);
    const std::vector<uint32_t>& frame = frames[activeFrame];
    for (UINT y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(stride) * y);
        for (UINT x = 0; x < width; ++x) {
            uint32_t argb = frame[static_cast<size_t>(y) * width + x];
            uint32_t a = argb >> 24;
            auto premultiply = [a](uint32_t c) { return (c * a + 127) / 255; };
            row[x] = a << 24 | premultiply((argb >> 16) & 0xFF) << 16 | premultiply((argb >> 8) & 0xFF) << 8
                     | premultiply(argb & 0xFF);
        }
    }
    cairo_surface_mark_dirty(m_surface);
    return m_surface;
}

void GpImage::DropSurface()
{
    if (m_surface)
        cairo_surface_destroy(m_surface);
    m_surface = nullptr;
}

Image::Image(IStream* stream, BOOL)
{
    Status status = Ok;
    nativeImage = ImageFromStream(stream, status);
    if (!nativeImage)
        lastResult = status;
}

Image::~Image()
{
    delete nativeImage;
}

Image* Image::FromStream(IStream* stream, BOOL useEmbeddedColorManagement)
{
    return new Image(stream, useEmbeddedColorManagement);
}

ImageType Image::GetType() const
{
    return nativeImage ? ImageTypeBitmap : ImageTypeUnknown;
}

UINT Image::GetWidth()
{
    if (!nativeImage) {
        SetStatus(InvalidParameter);
        return 0;
    }
    return nativeImage->width;
}

UINT Image::GetHeight()
{
    if (!nativeImage) {
        SetStatus(InvalidParameter);
        return 0;
    }
    return nativeImage->height;
}

UINT Image::GetFrameDimensionsCount()
{
    if (!nativeImage) {
        SetStatus(InvalidParameter);
        return 0;
    }
    return 1;
}

Status Image::GetFrameDimensionsList(GUID* dimensionIDs, UINT count)
{
    if (!nativeImage || !dimensionIDs || count < 1)
        return SetStatus(InvalidParameter);
    dimensionIDs[0] = nativeImage->animated ? FrameDimensionTime : FrameDimensionPage;
    return Ok;
}

UINT Image::GetFrameCount(const GUID* dimensionID)
{
    if (!nativeImage || !dimensionID) {
        SetStatus(InvalidParameter);
        return 0;
    }
    const GUID& own = nativeImage->animated ? FrameDimensionTime : FrameDimensionPage;
    if (*dimensionID != own) {
        SetStatus(InvalidParameter);
        return 0;
    }
    return static_cast<UINT>(nativeImage->frames.size());
}

Status Image::SelectActiveFrame(const GUID* dimensionID, UINT frameIndex)
{
    if (GetFrameCount(dimensionID) == 0)
        return SetStatus(InvalidParameter);
    if (frameIndex >= nativeImage->frames.size())
        return SetStatus(InvalidParameter);
    if (frameIndex != nativeImage->activeFrame) {
        nativeImage->activeFrame = frameIndex;
        nativeImage->DropSurface();
    }
    return Ok;
}

UINT Image::GetPropertyCount()
{
    return nativeImage && nativeImage->animated ? 1 : 0;
}

UINT Image::GetPropertyItemSize(PROPID propId)
{
    if (!nativeImage) {
        SetStatus(InvalidParameter);
        return 0;
    }
    if (propId != PropertyTagFrameDelay || !nativeImage->animated) {
        SetStatus(PropertyNotFound);
        return 0;
    }
    return static_cast<UINT>(sizeof(PropertyItem) + nativeImage->delays.size() * sizeof(LONG));
}

Status Image::GetPropertyItem(PROPID propId, UINT propSize, PropertyItem* buffer)
{
    if (!nativeImage || !buffer)
        return SetStatus(InvalidParameter);
    UINT size = GetPropertyItemSize(propId);
    if (size == 0)
        return SetStatus(PropertyNotFound);
    if (propSize != size)
        return SetStatus(InvalidParameter);
    // The value follows the item in the caller's buffer.
    auto* values = reinterpret_cast<LONG*>(buffer + 1);
    std::memcpy(values, nativeImage->delays.data(), nativeImage->delays.size() * sizeof(LONG));
    buffer->id = propId;
    buffer->length = static_cast<ULONG>(nativeImage->delays.size() * sizeof(LONG));
    buffer->type = PropertyTagTypeLong;
    buffer->value = values;
    return Ok;
}

Bitmap::Bitmap(IStream* stream, BOOL useEmbeddedColorManagement)
    : Image(stream, useEmbeddedColorManagement)
{
}

Bitmap* Bitmap::FromStream(IStream* stream, BOOL useEmbeddedColorManagement)
{
    return new Bitmap(stream, useEmbeddedColorManagement);
}

Status Bitmap::GetPixel(INT x, INT y, Color* color)
{
    if (!nativeImage || !color || x < 0 || y < 0 || static_cast<UINT>(x) >= nativeImage->width
        || static_cast<UINT>(y) >= nativeImage->height)
        return SetStatus(InvalidParameter);
    color->SetValue(nativeImage->frames[nativeImage->activeFrame][static_cast<size_t>(y) * nativeImage->width + x]);
    return Ok;
}

} // namespace Gdiplus
