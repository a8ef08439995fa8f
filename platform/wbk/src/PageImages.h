// The images of one page, decoded once each by stb_image and kept as cairo
// surfaces (premultiplied ARGB) under their Windows path.
#pragma once

#include <cairo.h>

#include <map>
#include <string>

namespace wbk {

class PageImages {
public:
    PageImages() = default;
    ~PageImages();
    PageImages(const PageImages&) = delete;
    PageImages& operator=(const PageImages&) = delete;

    // Decodes the image at path unless already tried; null when the file
    // cannot be read or decoded, or is larger than the layer's image limits
    // allow.
    cairo_surface_t* Load(const std::string& path);
    // The image loaded before, or null.
    cairo_surface_t* Find(const std::string& path) const;

    void Clear();

private:
    std::map<std::string, cairo_surface_t*> m_images;
};

} // namespace wbk
