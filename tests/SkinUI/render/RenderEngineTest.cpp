// The render engine's pixels: nine-grid parts, tiling, fading, holes and
// masks, gradients, clips and the colour adjustment.
#include "SkinUI/render/RenderClip.h"
#include "SkinUI/render/RenderEngine.h"
#include "SkinUI/render/ResourceCache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

using SkinUI::CRenderClip;
using SkinUI::CRenderEngine;

namespace {

// A memory DC with a 32-bit top-down bitmap selected.
class Surface {
public:
    Surface(int width, int height, uint32_t fill) : m_width(width)
    {
        m_dc = CreateCompatibleDC(nullptr);
        m_bitmap = CRenderEngine::CreateBitmap(m_dc, width, height, reinterpret_cast<BYTE**>(&m_bits));
        m_old = SelectObject(m_dc, m_bitmap);
        for (int i = 0; i < width * height; ++i)
            m_bits[i] = fill;
    }
    ~Surface()
    {
        SelectObject(m_dc, m_old);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }
    HDC Dc() const { return m_dc; }
    HBITMAP Bitmap() const { return m_bitmap; }
    uint32_t& At(int x, int y) { return m_bits[y * m_width + x]; }

private:
    int m_width;
    HDC m_dc;
    HBITMAP m_bitmap;
    HGDIOBJ m_old;
    uint32_t* m_bits = nullptr;
};

// A bitmap whose pixels are given row by row.
class Image {
public:
    Image(int width, int height, const std::vector<uint32_t>& pixels)
    {
        m_bitmap = CRenderEngine::CreateBitmap(nullptr, width, height, reinterpret_cast<BYTE**>(&m_bits));
        for (size_t i = 0; i < pixels.size(); ++i)
            m_bits[i] = pixels[i];
    }
    ~Image() { DeleteObject(m_bitmap); }
    HBITMAP Bitmap() const { return m_bitmap; }

private:
    HBITMAP m_bitmap;
    uint32_t* m_bits = nullptr;
};

// A 6 x 6 source of nine 2 x 2 parts, each of its own colour.
const uint32_t kParts[3][3] = {
    {0xFF110000, 0xFF220000, 0xFF330000},
    {0xFF440000, 0xFF550000, 0xFF660000},
    {0xFF770000, 0xFF880000, 0xFF990000},
};

std::vector<uint32_t> NinePartSource()
{
    std::vector<uint32_t> pixels(36);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            pixels[y * 6 + x] = kParts[y / 2][x / 2];
    return pixels;
}

int ChannelDistance(uint32_t a, uint32_t b)
{
    int worst = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        int d = std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
        worst = d > worst ? d : worst;
    }
    return worst;
}

const RECT kCorners = {2, 2, 2, 2};
const RECT kSource = {0, 0, 6, 6};

} // namespace

TEST(RenderEngine, NineGridKeepsCornersAndStretchesTheRest)
{
    Image source(6, 6, NinePartSource());
    for (bool alpha : {false, true}) {
        Surface target(120, 50, 0xFF000000);
        RECT rc = {5, 5, 105, 35};
        RECT paint = {0, 0, 120, 50};
        CRenderEngine::DrawImage(target.Dc(), source.Bitmap(), rc, paint, kSource, kCorners, alpha);
        // The opaque path stretches in GDI's halftone mode, which writes
        // alpha 0 where it scales (settled under Wine); blending keeps the
        // source's alpha.
        const uint32_t stretched = alpha ? 0xFFFFFFFF : 0x00FFFFFF;
        // Corners are copied pixel for pixel; edges and middle are stretched
        // without taking in the colours of their neighbours.
        const struct {
            int x, y;
            uint32_t color;
        } corners[] = {
            {5, 5, kParts[0][0]}, {6, 6, kParts[0][0]}, {103, 5, kParts[0][2]}, {104, 6, kParts[0][2]},
            {5, 33, kParts[2][0]}, {104, 34, kParts[2][2]},
        }, rest[] = {
            {7, 5, kParts[0][1]},   {50, 5, kParts[0][1]},   {102, 6, kParts[0][1]}, {5, 7, kParts[1][0]},
            {5, 20, kParts[1][0]},  {104, 20, kParts[1][2]}, {60, 34, kParts[2][1]}, {7, 7, kParts[1][1]},
            {55, 20, kParts[1][1]}, {102, 32, kParts[1][1]},
        };
        for (const auto& sample : corners)
            EXPECT_EQ(sample.color, target.At(sample.x, sample.y)) << sample.x << "," << sample.y << " alpha " << alpha;
        for (const auto& sample : rest)
            EXPECT_EQ(sample.color & stretched, target.At(sample.x, sample.y))
                << sample.x << "," << sample.y << " alpha " << alpha;
        // Nothing outside the destination.
        EXPECT_EQ(0xFF000000u, target.At(4, 4)) << alpha;
        EXPECT_EQ(0xFF000000u, target.At(105, 35)) << alpha;
    }
}

TEST(RenderEngine, OnlyPartsMeetingThePaintRectangleAreDrawn)
{
    Image source(6, 6, NinePartSource());
    Surface target(120, 50, 0xFF000000);
    RECT rc = {5, 5, 105, 35};
    RECT paint = {0, 0, 6, 6};  // meets the top-left corner only
    CRenderEngine::DrawImage(target.Dc(), source.Bitmap(), rc, paint, kSource, kCorners, false);
    EXPECT_EQ(kParts[0][0], target.At(5, 5));
    EXPECT_EQ(0xFF000000u, target.At(50, 5));
    EXPECT_EQ(0xFF000000u, target.At(55, 20));
    EXPECT_EQ(0xFF000000u, target.At(104, 34));
}

TEST(RenderEngine, SameSizeOpaqueImageIsCopiedAndClippedToThePaintRectangle)
{
    std::vector<uint32_t> pixels(16 * 16);
    for (int i = 0; i < 256; ++i)
        pixels[static_cast<size_t>(i)] = 0xFF000000u | static_cast<uint32_t>(i);
    Image source(16, 16, pixels);
    Surface target(20, 20, 0xFFFFFFFF);
    RECT rc = {2, 2, 18, 18};
    RECT paint = {0, 0, 10, 20};
    RECT noCorners = {0, 0, 0, 0};
    RECT whole = {0, 0, 16, 16};
    CRenderEngine::DrawImage(target.Dc(), source.Bitmap(), rc, paint, whole, noCorners, false, 255, true, true);
    EXPECT_EQ(0xFF000000u, target.At(2, 2));
    EXPECT_EQ(0xFF000000u | (5 * 16 + 7), target.At(9, 7));
    EXPECT_EQ(0xFFFFFFFFu, target.At(10, 7));  // outside the paint rectangle
}

TEST(RenderEngine, TilesAlongXCutTheLastTileFromTheFirstColumns)
{
    std::vector<uint32_t> columns(10);
    for (int x = 0; x < 10; ++x)
        columns[static_cast<size_t>(x)] = 0xFF000000u | static_cast<uint32_t>(0x10 * (x + 1));
    Image source(10, 1, columns);
    for (bool alpha : {false, true}) {
        Surface target(30, 1, 0xFF000000);
        RECT rc = {0, 0, 25, 1};
        RECT paint = {0, 0, 30, 1};
        RECT part = {0, 0, 10, 1};
        RECT noCorners = {0, 0, 0, 0};
        CRenderEngine::DrawImage(target.Dc(), source.Bitmap(), rc, paint, part, noCorners, alpha, 255, false, true);
        for (int x = 0; x < 25; ++x)
            EXPECT_EQ(columns[static_cast<size_t>(x % 10)], target.At(x, 0)) << x << " alpha " << alpha;
        EXPECT_EQ(0xFF000000u, target.At(25, 0)) << alpha;
    }
}

TEST(RenderEngine, TilesAlongBothDirectionsAreNotScaled)
{
    std::vector<uint32_t> pixels = {0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004};
    Image source(2, 2, pixels);
    Surface target(5, 5, 0xFF000000);
    RECT rc = {0, 0, 5, 5};
    RECT paint = {0, 0, 5, 5};
    RECT part = {0, 0, 2, 2};
    RECT noCorners = {0, 0, 0, 0};
    CRenderEngine::DrawImage(target.Dc(), source.Bitmap(), rc, paint, part, noCorners, false, 255, false, true, true);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(pixels[static_cast<size_t>((y % 2) * 2 + x % 2)], target.At(x, y)) << x << "," << y;
}

TEST(RenderEngine, FadeBlendsAndHoleLeavesTheMiddle)
{
    Image source(6, 6, NinePartSource());
    Surface target(60, 30, 0xFF0000FF);
    RECT rc = {0, 0, 60, 30};
    CRenderEngine::DrawImage(target.Dc(), source.Bitmap(), rc, rc, kSource, kCorners, false, 128, true);
    // Half of the corner's red 0x11 over the blue: red 0x09, blue 0x7F,
    // give or take the rounding of the blend.
    uint32_t corner = target.At(0, 0);
    EXPECT_LE(ChannelDistance(0xFF09007Fu, corner), 2) << std::hex << corner;
    EXPECT_EQ(0xFF0000FFu, target.At(30, 15));  // the hole
}

TEST(RenderEngine, TransparentPixelsLeaveTheBackground)
{
    // Premultiplied: a masked (all zero) pixel and a half-covered one.
    Image source(2, 1, {0x00000000, 0x80400000});
    Surface target(2, 1, 0xFF0000FF);
    RECT rc = {0, 0, 2, 1};
    RECT part = {0, 0, 2, 1};
    RECT noCorners = {0, 0, 0, 0};
    CRenderEngine::DrawImage(target.Dc(), source.Bitmap(), rc, rc, part, noCorners, true);
    EXPECT_EQ(0xFF0000FFu, target.At(0, 0));
    EXPECT_LE(ChannelDistance(0xFF40007F, target.At(1, 0)), 1) << std::hex << target.At(1, 0);
}

TEST(RenderEngine, GradientsReachTheirEndColours)
{
    Surface target(100, 10, 0xFF000000);
    RECT rc = {0, 0, 100, 10};
    CRenderEngine::DrawGradient(target.Dc(), rc, 0xFFFF0000, 0xFF0000FF, false, 64);
    EXPECT_LE(ChannelDistance(0x00FF0000, target.At(0, 5) & 0x00FFFFFF), 3) << std::hex << target.At(0, 5);
    EXPECT_LE(ChannelDistance(0x000000FF, target.At(99, 5) & 0x00FFFFFF), 3) << std::hex << target.At(99, 5);
    EXPECT_EQ(target.At(50, 0), target.At(50, 9));  // horizontal: columns are uniform

    Surface vertical(10, 100, 0xFF000000);
    RECT rcV = {0, 0, 10, 100};
    CRenderEngine::DrawGradient(vertical.Dc(), rcV, 0xFF00FF00, 0xFF000000, true, 64);
    EXPECT_LE(ChannelDistance(0x0000FF00, vertical.At(5, 0) & 0x00FFFFFF), 3);
    EXPECT_LE(ChannelDistance(0x00000000, vertical.At(5, 99) & 0x00FFFFFF), 3);

    // Two colours of alpha 0 draw nothing; half alpha is blended on.
    Surface untouched(10, 10, 0xFF123456);
    RECT small = {0, 0, 10, 10};
    CRenderEngine::DrawGradient(untouched.Dc(), small, 0x00FF0000, 0x000000FF, false, 64);
    EXPECT_EQ(0xFF123456u, untouched.At(5, 5));
    Surface blended(10, 10, 0xFF000000);
    CRenderEngine::DrawGradient(blended.Dc(), small, 0x80FFFFFF, 0x80FFFFFF, false, 64);
    EXPECT_LE(ChannelDistance(0xFF808080, blended.At(5, 5)), 2) << std::hex << blended.At(5, 5);
}

TEST(RenderEngine, RoundClipExcludesTheCornersUntilItEnds)
{
    Surface target(30, 30, 0xFF000000);
    RECT fill = {0, 0, 30, 30};
    HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    {
        CRenderClip clip;
        RECT rc = {0, 0, 30, 30};
        RECT item = {0, 0, 20, 20};
        CRenderClip::GenerateRoundClip(target.Dc(), rc, item, 5, 5, clip);
        FillRect(target.Dc(), &fill, white);
        EXPECT_EQ(0xFF000000u, target.At(0, 0));          // cut off by the round corner
        EXPECT_EQ(0x00FFFFFFu, target.At(10, 0));         // GDI fills leave alpha 0
        EXPECT_EQ(0x00FFFFFFu, target.At(10, 10));
        // A round region ends one pixel before its right and bottom
        // (Wine: the box of CreateRoundRectRgn(0, 0, 21, 21, 10, 10) is
        // 0, 0, 20, 20), so the enlarged region covers the item rectangle.
        EXPECT_EQ(0x00FFFFFFu, target.At(19, 10));
        EXPECT_EQ(0x00FFFFFFu, target.At(10, 19));
        EXPECT_EQ(0xFF000000u, target.At(20, 10));
        EXPECT_EQ(0xFF000000u, target.At(10, 20));

        // Drawing outside the clip for a while.
        CRenderClip::UseOldClipBegin(target.Dc(), clip);
        RECT outside = {25, 25, 26, 26};
        FillRect(target.Dc(), &outside, white);
        CRenderClip::UseOldClipEnd(target.Dc(), clip);
        RECT outside2 = {27, 27, 28, 28};
        FillRect(target.Dc(), &outside2, white);
        EXPECT_EQ(0x00FFFFFFu, target.At(25, 25));
        EXPECT_EQ(0xFF000000u, target.At(27, 27));
    }
    FillRect(target.Dc(), &fill, white);
    EXPECT_EQ(0x00FFFFFFu, target.At(0, 0));  // the earlier clip is back
    DeleteObject(white);
}

TEST(RenderEngine, AdjustColor)
{
    EXPECT_EQ(0x80123456u, CRenderEngine::AdjustColor(0x80123456, 180, 100, 100));
    // No saturation: a grey of the same lightness, alpha kept. The low byte
    // is read as red here.
    EXPECT_EQ(0x807F7F7Fu, CRenderEngine::AdjustColor(0x800000FF, 180, 0, 100));
    // A half turn of hue takes red to cyan; the conversion back in single
    // precision cuts blue to 254.
    EXPECT_EQ(0xFFFEFF00u, CRenderEngine::AdjustColor(0xFF0000FF, 0, 100, 100));
    EXPECT_EQ(0xFFFEFF00u, CRenderEngine::AdjustColor(0xFF0000FF, 360, 100, 100));
    // Lightness doubled makes a mid grey nearly white.
    EXPECT_EQ(0xFFFEFEFEu, CRenderEngine::AdjustColor(0xFF7F7F7F, 180, 100, 200));
}

TEST(RenderEngine, DrawColorKeepsRealAlphaAndSkipsTransparentColours)
{
    Surface target(10, 10, 0xFF0000FF);
    RECT rc = {2, 2, 8, 8};
    CRenderEngine::DrawColor(target.Dc(), rc, 0x00FF0000);
    EXPECT_EQ(0xFF0000FFu, target.At(5, 5));
    CRenderEngine::DrawColor(target.Dc(), rc, 0xFFFF0000);
    EXPECT_EQ(0xFFFF0000u, target.At(2, 2));
    EXPECT_EQ(0xFFFF0000u, target.At(7, 7));
    EXPECT_EQ(0xFF0000FFu, target.At(8, 8));
    // Half-transparent colours blend, premultiplied.
    Surface blank(4, 4, 0x00000000);
    RECT all = {0, 0, 4, 4};
    CRenderEngine::DrawColor(blank.Dc(), all, 0x800000FF);
    EXPECT_LE(ChannelDistance(0x80000080, blank.At(1, 1)), 1) << std::hex << blank.At(1, 1);
}

TEST(RenderEngine, OutlinesStayInsideTheRectangle)
{
    Surface target(20, 20, 0xFF000000);
    RECT rc = {2, 2, 12, 10};
    CRenderEngine::DrawRect(target.Dc(), rc, 2, 0xFFFFFFFF);
    EXPECT_EQ(0xFFFFFFFFu, target.At(2, 2));
    EXPECT_EQ(0xFFFFFFFFu, target.At(3, 3));    // two pixels wide, inward
    EXPECT_EQ(0xFFFFFFFFu, target.At(11, 9));   // the last pixel inside
    EXPECT_EQ(0xFF000000u, target.At(12, 5));   // nothing past the right edge
    EXPECT_EQ(0xFF000000u, target.At(6, 5));    // the inside is untouched

    Surface round(30, 30, 0xFF000000);
    RECT rr = {0, 0, 30, 30};
    CRenderEngine::DrawRoundRect(round.Dc(), rr, 6, 6, 1, 0xFFFFFFFF);
    EXPECT_EQ(0xFFFFFFFFu, round.At(15, 0));    // the straight top edge
    EXPECT_EQ(0xFFFFFFFFu, round.At(0, 15));
    EXPECT_EQ(0xFFFFFFFFu, round.At(29, 15));
    EXPECT_EQ(0xFFFFFFFFu, round.At(15, 29));
    EXPECT_EQ(0xFF000000u, round.At(0, 0));     // the corners are cut
    EXPECT_EQ(0xFF000000u, round.At(29, 29));
    EXPECT_EQ(0xFF000000u, round.At(15, 15));

    Surface line(10, 10, 0xFF000000);
    RECT diagonal = {0, 5, 9, 5};
    CRenderEngine::DrawLine(line.Dc(), diagonal, 1, 0xFF00FF00);
    EXPECT_EQ(0xFF00FF00u, line.At(0, 5));
    EXPECT_EQ(0xFF00FF00u, line.At(9, 5));
    EXPECT_EQ(0xFF000000u, line.At(5, 4));
}

TEST(RenderEngine, TextMeasuredIsTextDrawn)
{
    SkinUI::CResourceCache resources;
    const HFONT font = resources.GetFont(-1);
    for (bool gdiplus : {false, true}) {
        Surface target(200, 40, 0x00000000);
        RECT measured = {10, 5, 190, 35};
        CRenderEngine::DrawText(target.Dc(), measured, L"Install .NET \u5B89\u88C5", 0xFFFFFFFF, font,
                                DT_SINGLELINE | DT_CALCRECT, gdiplus);
        EXPECT_GT(measured.right - measured.left, 20) << gdiplus;
        EXPECT_GT(measured.bottom - measured.top, 8) << gdiplus;
        RECT drawn = measured;
        CRenderEngine::DrawText(target.Dc(), drawn, L"Install .NET \u5B89\u88C5", 0xFFFFFFFF, font, DT_SINGLELINE,
                                gdiplus);
        // Every inked pixel lies inside the measured rectangle.
        int inked = 0;
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 200; ++x) {
                if ((target.At(x, y) & 0x00FFFFFF) == 0)
                    continue;
                ++inked;
                EXPECT_TRUE(x >= measured.left && x < measured.right && y >= measured.top && y < measured.bottom)
                    << x << "," << y << " gdiplus " << gdiplus;
            }
        }
        EXPECT_GT(inked, 20) << gdiplus;
        // GDI+ text carries alpha, at most 254; GDI text leaves it at 0.
        uint32_t alpha = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 200; ++x)
                alpha = std::max(alpha, target.At(x, y) >> 24);
        if (gdiplus) {
            EXPECT_GT(alpha, 0u);
            EXPECT_LE(alpha, 0xFEu);
        } else {
            EXPECT_EQ(0u, alpha);
        }
    }
    HDC dc = CreateCompatibleDC(nullptr);
    SIZE size = CRenderEngine::GetTextSize(dc, L"abc", font, 0);
    DeleteDC(dc);
    EXPECT_GT(size.cx, 0);
    EXPECT_EQ(0, CRenderEngine::GetTextSize(nullptr, L"abc", font, 0).cx);
}
