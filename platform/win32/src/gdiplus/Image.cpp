// Images from streams, decoded by stb_image. An animated GIF is decoded
// whole (stb composes each frame over the ones before it, as a viewer
// shows them), so selecting a frame only picks pixels.
#include "GpImage.h"

#include <layer/ImageBounds.h>
#include <stb_image.h>

#include <cstring>

namespace Gdiplus {

namespace {

// Reads a stream from its current position to its end. A stream longer
// than any image file the layer reads is refused as soon as it is seen to
// be, without reading the rest.
enum class ReadResult { Ok, Failed, TooLarge };
ReadResult ReadAll(IStream* stream, std::vector<unsigned char>& bytes)
{
    constexpr ULONG kChunk = 64 * 1024;
    for (;;) {
        size_t used = bytes.size();
        if (used > win32::kImageMaxFileBytes)
            return ReadResult::TooLarge;
        bytes.resize(used + kChunk);
        ULONG read = 0;
        HRESULT hr = stream->Read(bytes.data() + used, kChunk, &read);
        bytes.resize(used + read);
        if (FAILED(hr))
            return ReadResult::Failed;
        if (read < kChunk)
            return bytes.size() > win32::kImageMaxFileBytes ? ReadResult::TooLarge : ReadResult::Ok;
    }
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
    ReadResult read = ReadAll(stream, bytes);
    if (read == ReadResult::TooLarge)
        status = OutOfMemory;
    if (read != ReadResult::Ok || bytes.empty())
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
    // Pass: the header, read and judged by the layer's image-size policy
    // before any pixel memory is taken, so a few bytes cannot ask for
    // gigabytes. GDI+ reads the four formats the header reader knows.
    status = UnknownImageFormat;
    win32::ImageHeader header;
    switch (win32::CheckImageBytes(bytes, size, &header)) {
    case win32::ImageCheck::Fits:
        break;
    case win32::ImageCheck::TooLarge:
        status = OutOfMemory;
        return nullptr;
    case win32::ImageCheck::Unrecognised:
    case win32::ImageCheck::Malformed:
        return nullptr;
    }
    // Every frame of an animation is kept, so all of them count.
    if (win32::CheckImageSize(header.width, header.height, header.frames) != win32::ImageCheck::Fits) {
        status = OutOfMemory;
        return nullptr;
    }

    // Pass: decode. The decoder reads the sides again; an image is kept only
    // when they are the ones judged.
    int length = static_cast<int>(size);
    int width = 0, height = 0, components = 0;
    if (header.format == win32::ImageFormat::Gif) {
        int* delays = nullptr;
        int count = 0;
        stbi_uc* pixels = stbi_load_gif_from_memory(bytes, length, &delays, &width, &height, &count, &components, 4);
        // The decoder stops at the same place the frame count did, or
        // earlier at a frame it cannot read; never later.
        if (!pixels || count <= 0 || count > header.frames || width != header.width || height != header.height) {
            stbi_image_free(pixels);
            stbi_image_free(delays);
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
    if (!pixels || width != header.width || height != header.height) {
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
