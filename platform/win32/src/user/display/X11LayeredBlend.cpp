// Blending a layered window's picture over the screen beneath it, for X
// servers without a compositing manager.
#include "user/display/X11LayeredBlend.h"

#include <algorithm>
#include <cassert>

namespace win32::user::X11LayeredBlend {

namespace {

// Alpha sits in the top byte of each pixel; the three colour channels fill the low 24 bits.
constexpr uint32_t kAlphaMask = 0xFF000000u;

// Clamped at 0, so an inverted rectangle counts as empty and the size asserts expect an empty
// vector.
int Width(const RECT& rect)
{
    return std::max<int>(0, rect.right - rect.left);
}

int Height(const RECT& rect)
{
    return std::max<int>(0, rect.bottom - rect.top);
}

// One channel of source-over with a premultiplied source: the source plus
// what shows through, rounded to the nearest.
uint32_t Over(uint32_t source, uint32_t destination, uint32_t through)
{
    // Divides by 255 with rounding, through shifts. For destination 255 and through 128, t is
    // 32768, t + (t >> 8) is 32896, and >> 8 gives 128, as 255 × 128 / 255 does. The cap at 255
    // keeps a source brighter than its own alpha from spilling into the next channel.
    uint32_t t = destination * through + 128;
    return std::min<uint32_t>(255, source + ((t + (t >> 8)) >> 8));
}

} // namespace

void PaintBeneath(const RECT& rect, const std::vector<uint32_t>& background, const std::vector<Picture>& below,
                  std::vector<uint32_t>& beneath)
{
    const int width = Width(rect);
    assert(background.size() == static_cast<size_t>(width) * Height(rect));
    beneath = background;
    for (const Picture& picture : below) {
        // The part of the picture inside `rect`, in both pictures' coordinates.
        const int left = std::max<int>(rect.left, picture.rect.left);
        const int top = std::max<int>(rect.top, picture.rect.top);
        // Also clipped to the picture's pixel size, so columns and rows past its buffer are never
        // read, even when its rect is larger.
        const int right = std::min<int>({ rect.right, picture.rect.right, int(picture.rect.left + picture.width) });
        const int bottom = std::min<int>({ rect.bottom, picture.rect.bottom, int(picture.rect.top + picture.height) });
        if (left >= right || top >= bottom || !picture.pixels)
            continue;
        assert(picture.pixels->size() >= static_cast<size_t>(picture.width) * picture.height);
        for (int y = top; y < bottom; ++y) {
            const uint32_t* from = picture.pixels->data() + static_cast<size_t>(y - picture.rect.top) * picture.width;
            uint32_t* to = beneath.data() + static_cast<size_t>(y - rect.top) * width;
            // A pixel with alpha 0 leaves what lies beneath; any other alpha replaces it outright
            // and is made opaque.
            for (int x = left; x < right; ++x)
                if (uint32_t pixel = from[x - picture.rect.left]; pixel & kAlphaMask)
                    to[x - rect.left] = pixel | kAlphaMask;
        }
    }
}

void BlendOver(const std::vector<uint32_t>& picture, std::vector<uint32_t>& beneath)
{
    assert(picture.size() == beneath.size());
    for (size_t i = 0; i < picture.size(); ++i) {
        const uint32_t source = picture[i];
        // For each channel, a source of 0x40 with alpha 0x80 over 0xFF lets 127 through and gives
        // 64 + 127, which is 191; the result's alpha is always 255.
        const uint32_t through = 255 - (source >> 24);
        uint32_t out = kAlphaMask;
        for (int shift = 0; shift < 24; shift += 8)
            out |= Over((source >> shift) & 0xFF, (beneath[i] >> shift) & 0xFF, through) << shift;
        beneath[i] = out;
    }
}

void CarryBackground(const RECT& from, const std::vector<uint32_t>& fromPixels, const RECT& to,
                     std::vector<uint32_t>& screen)
{
    const int fromWidth = Width(from);
    const int toWidth = Width(to);
    // When the size does not match, such as an empty fromPixels before anything was read, screen
    // stays as it was read. When the rectangles do not overlap, the loops copy nothing.
    if (fromPixels.size() != static_cast<size_t>(fromWidth) * Height(from))
        return;
    assert(screen.size() == static_cast<size_t>(toWidth) * Height(to));
    const int left = std::max(from.left, to.left);
    const int right = std::min(from.right, to.right);
    for (int y = std::max(from.top, to.top); y < std::min(from.bottom, to.bottom); ++y)
        for (int x = left; x < right; ++x)
            screen[static_cast<size_t>(y - to.top) * toWidth + (x - to.left)] =
                fromPixels[static_cast<size_t>(y - from.top) * fromWidth + (x - from.left)];
}

} // namespace win32::user::X11LayeredBlend
