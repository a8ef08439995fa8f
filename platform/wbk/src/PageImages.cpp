#include "PageImages.h"

#include "PageFiles.h"

#include <stb_image.h>

#include <climits>
#include <cstddef>
#include <cstdint>

namespace wbk {

namespace {

// Images larger than this on either side are refused rather than
// decoded into a surface the page could never show.
constexpr int kLargestSide = 16384;

cairo_surface_t* SurfaceFromBytes(const std::string& bytes)
{
    if (bytes.empty() || bytes.size() > static_cast<size_t>(INT_MAX))
        return nullptr;
    int width = 0;
    int height = 0;
    int channels = 0;
    auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    int length = static_cast<int>(bytes.size());
    if (!stbi_info_from_memory(data, length, &width, &height, &channels) || width <= 0 || height <= 0
        || width > kLargestSide || height > kLargestSide)
        return nullptr;
    stbi_uc* rgba = stbi_load_from_memory(data, length, &width, &height, &channels, 4);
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
