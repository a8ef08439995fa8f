/*
 * Makes 32-bit bitmaps over pixels of three kinds: its own zeroed vector, memory wrapped from an
 * owner, or memory asked for on first access. Each accessor calls Materialize, which for an
 * on-demand bitmap runs Provide once and then MakeImages; the other two build the pixman image at
 * once. A bottom-up bitmap gets an image starting at its last scanline with a negative stride.
 */
#include "GdiBitmap.h"

#include <cassert>
#include <cstring>

namespace win32 {

std::shared_ptr<GdiBitmap> GdiBitmap::Create(int width, int height, bool bottomUp, bool isDibSection)
{
    assert(width > 0 && height > 0);
    std::shared_ptr<GdiBitmap> bitmap(new GdiBitmap);
    bitmap->m_width = width;
    bitmap->m_height = height;
    // Owned rows are packed, four bytes per pixel with no padding.
    bitmap->m_strideBytes = width * 4;
    bitmap->m_bottomUp = bottomUp;
    bitmap->m_isDibSection = isDibSection;
    bitmap->m_owned.assign(static_cast<size_t>(width) * height, 0);
    bitmap->m_memory = bitmap->m_owned.data();
    bitmap->MakeImages();
    return bitmap;
}

std::shared_ptr<GdiBitmap> GdiBitmap::Wrap(uint32_t* pixels, int width, int height, int strideBytes,
                                           std::shared_ptr<const void> owner)
{
    assert(pixels && width > 0 && height > 0 && strideBytes >= width * 4 && strideBytes % 4 == 0);
    std::shared_ptr<GdiBitmap> bitmap(new GdiBitmap);
    bitmap->m_width = width;
    bitmap->m_height = height;
    bitmap->m_strideBytes = strideBytes;
    bitmap->m_isDibSection = true;
    bitmap->m_memory = pixels;
    bitmap->m_pixelsOwner = std::move(owner);
    bitmap->MakeImages();
    return bitmap;
}

std::shared_ptr<GdiBitmap> GdiBitmap::WrapOnDemand(int width, int height, std::function<WrappedPixels()> provide)
{
    assert(width > 0 && height > 0 && provide);
    std::shared_ptr<GdiBitmap> bitmap(new GdiBitmap);
    bitmap->m_width = width;
    bitmap->m_height = height;
    bitmap->m_isDibSection = true;
    // No memory or image yet: the first accessor to touch pixels calls Provide.
    bitmap->m_provide = std::move(provide);
    return bitmap;
}

GdiBitmap::~GdiBitmap()
{
    // The images are released before the member destructors free the pixels or their owner.
    if (m_opaqueView)
        pixman_image_unref(m_opaqueView);
    if (m_image)
        pixman_image_unref(m_image);
}

void GdiBitmap::Provide() const
{
    assert(!m_memory && m_provide);
    WrappedPixels wrapped = m_provide();
    assert(wrapped.pixels && wrapped.strideBytes >= m_width * 4 && wrapped.strideBytes % 4 == 0);
    m_strideBytes = wrapped.strideBytes;
    m_pixelsOwner = std::move(wrapped.owner);
    // m_memory must be set before MakeImages, whose Row(0) calls Materialize and would otherwise
    // call Provide again.
    m_memory = wrapped.pixels;
    // What the provider holds (a window, through its handle) is no longer
    // needed once the pixels are here.
    m_provide = nullptr;
    MakeImages();
}

uint32_t* GdiBitmap::Row(int y) const
{
    assert(y >= 0 && y < m_height);
    Materialize();
    // With height 4 bottom-up, row 0 is scanline 3, the last in memory.
    int scanline = m_bottomUp ? m_height - 1 - y : y;
    return reinterpret_cast<uint32_t*>(static_cast<char*>(m_memory) + static_cast<ptrdiff_t>(scanline) * m_strideBytes);
}

void GdiBitmap::MakeImages() const
{
    // Row(0) is the top row; for a bottom-up bitmap it lies last in memory, and the negative
    // stride walks back toward the start.
    int stride = m_bottomUp ? -m_strideBytes : m_strideBytes;
    m_image = pixman_image_create_bits_no_clear(PIXMAN_a8r8g8b8, m_width, m_height, Row(0), stride);
    assert(m_image);
}

pixman_image_t* GdiBitmap::OpaqueView() const
{
    Materialize();
    // Made on first use and kept until the bitmap is destroyed.
    if (!m_opaqueView) {
        int stride = m_bottomUp ? -m_strideBytes : m_strideBytes;
        m_opaqueView = pixman_image_create_bits_no_clear(PIXMAN_x8r8g8b8, m_width, m_height, Row(0), stride);
    }
    return m_opaqueView;
}

int GdiBitmap::Describe(int size, void* buffer) const
{
    BITMAP record {};
    record.bmType = 0;
    record.bmWidth = m_width;
    record.bmHeight = m_height;
    // StrideBytes materializes an on-demand bitmap, so the m_memory read below is already set.
    record.bmWidthBytes = StrideBytes();
    record.bmPlanes = 1;
    record.bmBitsPixel = 32;
    // Only DIB sections expose their bits, as in GDI.
    record.bmBits = m_isDibSection ? m_memory : nullptr;

    // With no buffer, the size of the record the bitmap would fill comes back.
    if (!buffer)
        return m_isDibSection ? static_cast<int>(sizeof(DIBSECTION)) : static_cast<int>(sizeof(BITMAP));
    if (m_isDibSection && size >= static_cast<int>(sizeof(DIBSECTION))) {
        DIBSECTION section {};
        section.dsBm = record;
        section.dsBmih.biSize = sizeof(BITMAPINFOHEADER);
        section.dsBmih.biWidth = m_width;
        // A negative height marks the DIB as top-down.
        section.dsBmih.biHeight = m_bottomUp ? m_height : -m_height;
        section.dsBmih.biPlanes = 1;
        section.dsBmih.biBitCount = 32;
        section.dsBmih.biCompression = BI_RGB;
        section.dsBmih.biSizeImage = static_cast<DWORD>(m_strideBytes) * m_height;
        std::memcpy(buffer, &section, sizeof section);
        return sizeof section;
    }
    // A DIB section asked with a buffer too small for a DIBSECTION gets only its BITMAP.
    if (size < static_cast<int>(sizeof(BITMAP)))
        return 0;
    std::memcpy(buffer, &record, sizeof record);
    return sizeof record;
}

} // namespace win32
