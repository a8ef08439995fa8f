#include "PageImages.h"

#include "PageFiles.h"

#include <layer/ImageBounds.h>

#include <stb_image.h>

#include <climits>
#include <cstddef>
#include <cstdint>

namespace wbk {

namespace {

// A page image is judged by the layer's image-size policy before any pixel
// memory is taken, as the skin's images are: a file of a few bytes cannot
// ask for gigabytes. Formats the header reader does not know go to the
// decoder, which reads more of them; their sides are judged from its own
// reading of their header. Only the first frame of an animation is decoded,
// so only its sides count.
bool FitsImageBounds(const stbi_uc* data, int length, int& width, int& height)
{
    win32::ImageHeader header;
    win32::ImageCheck check = win32::CheckImageBytes(data, static_cast<size_t>(length), &header);
    width = static_cast<int>(header.width);
    height = static_cast<int>(header.height);
    if (check == win32::ImageCheck::Unrecognised) {
        int channels = 0;
        check = stbi_info_from_memory(data, length, &width, &height, &channels) ? win32::CheckImageSize(width, height)
                                                                                 : win32::ImageCheck::Malformed;
    }
    return check == win32::ImageCheck::Fits;
}

cairo_surface_t* SurfaceFromBytes(const std::string& bytes)
{
    if (bytes.empty() || bytes.size() > static_cast<size_t>(INT_MAX))
        return nullptr;
    auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    int length = static_cast<int>(bytes.size());
    int judgedWidth = 0;
    int judgedHeight = 0;
    if (!FitsImageBounds(data, length, judgedWidth, judgedHeight))
        return nullptr;
    // The decoder reads the sides again; an image is kept only when they are
    // the ones judged.
    int width = 0;
    int height = 0;
    int channels = 0;
    stbi_uc* rgba = stbi_load_from_memory(data, length, &width, &height, &channels, 4);
    if (rgba && (width != judgedWidth || height != judgedHeight)) {
        stbi_image_free(rgba);
        rgba = nullptr;
    }
    if (!rgba)
        return nullptr;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        stbi_image_free(rgba);
        cairo_surface_destroy(surface);
        return nullptr;
    }
    cairo_surface_flush(surface);
    unsigned char* pixels = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(pixels + static_cast<std::ptrdiff_t>(y) * stride);
        const stbi_uc* source = rgba + static_cast<size_t>(y) * width * 4;
        for (int x = 0; x < width; ++x, source += 4) {
            uint32_t alpha = source[3];
            auto premultiply = [alpha](uint32_t value) { return (value * alpha + 127) / 255; };
            row[x] = alpha << 24 | premultiply(source[0]) << 16 | premultiply(source[1]) << 8 | premultiply(source[2]);
        }
    }
    cairo_surface_mark_dirty(surface);
    stbi_image_free(rgba);
    return surface;
}

} // namespace

PageImages::~PageImages()
{
    Clear();
}

cairo_surface_t* PageImages::Load(const std::string& path)
{
    auto found = m_images.find(path);
    if (found != m_images.end())
        return found->second;
    std::string bytes;
    cairo_surface_t* surface = ReadPageFile(path, bytes) ? SurfaceFromBytes(bytes) : nullptr;
    m_images.emplace(path, surface);
    return surface;
}

cairo_surface_t* PageImages::Find(const std::string& path) const
{
    auto found = m_images.find(path);
    return found == m_images.end() ? nullptr : found->second;
}

void PageImages::Clear()
{
    for (auto& [path, surface] : m_images) {
        if (surface)
            cairo_surface_destroy(surface);
    }
    m_images.clear();
}

} // namespace wbk
