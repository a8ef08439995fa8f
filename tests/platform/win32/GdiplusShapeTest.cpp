// GDI+ shapes over a DC: fills, outlines with every pen alignment, dashes,
// rounded-rectangle paths, and the DC's clip and origin. Whole-pixel shapes
// are checked exactly; anti-aliased curves only where they must be solid or
// untouched.
#include "GdiTestSupport.h"

#include <gdiplus.h>

#include <gtest/gtest.h>

using gdi_test::DibSurface;
using namespace Gdiplus;

namespace {

constexpr uint32_t kBlank = 0x00000000;
constexpr uint32_t kRed = 0xFFFF0000;

// The pixels of a surface as a picture: '#' for `ink`, '.' for `blank`,
// '?' for anything else.
std::string Picture(DibSurface& surface, uint32_t ink, uint32_t blank = kBlank)
{
    std::string out;
    for (int y = 0; y < surface.Height(); ++y) {
        for (int x = 0; x < surface.Width(); ++x) {
            uint32_t pixel = surface.At(x, y);
            out += pixel == ink ? '#' : pixel == blank ? '.' : '?';
        }
        out += '\n';
    }
    return out;
}

TEST(GdiplusStartup, VersionsAndTokens)
{
    ULONG_PTR token = 0;
    GdiplusStartupInput input;
    ASSERT_EQ(Ok, GdiplusStartup(&token, &input, nullptr));
    EXPECT_NE(0u, token);
    GdiplusShutdown(token);

    GdiplusStartupInput future;
    future.GdiplusVersion = 9;
    EXPECT_EQ(UnsupportedGdiplusVersion, GdiplusStartup(&token, &future, nullptr));
    EXPECT_EQ(InvalidParameter, GdiplusStartup(&token, nullptr, nullptr));
    GdiplusStartupInput noThread(nullptr, TRUE);
    EXPECT_EQ(InvalidParameter, GdiplusStartup(&token, &noThread, nullptr));
}

// Settled under Wine 8: whole coordinates of a fill are pixel edges, with
// and without anti-aliasing, and GDI+ writes real alpha (unlike GDI).
TEST(GdiplusFill, SolidRectanglesCoverWholePixelsWithAlpha)
{
    DibSurface surface(6, 4);
    Graphics graphics(surface.dc);
    EXPECT_EQ(SmoothingModeDefault, graphics.GetSmoothingMode());
    SolidBrush red(Color(255, 255, 0, 0));
    for (SmoothingMode mode : {SmoothingModeNone, SmoothingModeAntiAlias}) {
        SCOPED_TRACE(mode);
        surface.Fill(kBlank);
        ASSERT_EQ(Ok, graphics.SetSmoothingMode(mode));
        ASSERT_EQ(Ok, graphics.FillRectangle(&red, 1, 1, 3, 2));
        EXPECT_EQ("......\n"
                  ".###..\n"
                  ".###..\n"
                  "......\n",
                  Picture(surface, kRed));
    }

    // Half-transparent blue over opaque white: premultiplied source over.
    surface.Fill(0xFFFFFFFF);
    SolidBrush blue(Color(128, 0, 0, 255));
    graphics.FillRectangle(&blue, 0, 0, 6, 4);
    uint32_t pixel = surface.At(2, 2);
    EXPECT_EQ(0xFFu, pixel >> 24);
    EXPECT_NEAR(127, static_cast<int>((pixel >> 16) & 0xFF), 1);
    EXPECT_NEAR(127, static_cast<int>((pixel >> 8) & 0xFF), 1);
    EXPECT_EQ(0xFFu, pixel & 0xFF);
}

TEST(GdiplusFill, ClipOriginAndBottomUpTargets)
{
    DibSurface surface(6, 4, /*bottomUp=*/true);
    IntersectClipRect(surface.dc, 0, 0, 4, 4);
    SetViewportOrgEx(surface.dc, 1, 0, nullptr);
    Graphics graphics(surface.dc);
    SolidBrush red(Color(255, 255, 0, 0));
    graphics.FillRectangle(&red, 0, 0, 10, 1);
    EXPECT_EQ(".###..\n"
              "......\n"
              "......\n"
              "......\n",
              Picture(surface, kRed));
}

// An opaque rectangle on whole pixels is written straight into the target;
// every other fill goes through the path rasteriser. Both must leave the
// same pixels, whatever the clip, the origin and the row order, and the
// clip is the one the DC had when the Graphics was made.
TEST(GdiplusFill, WholePixelRectanglesMatchTheSameRectangleAsAPath)
{
    struct Fill {
        REAL x, y, width, height;
        ARGB color;
    };
    const Fill fills[] = {
        {0, 0, 40, 7, 0xFF2040C0},   // the whole surface, wide enough for pixman's fill
        {2, 1, 4, 3, 0xFFFF0000},    // inside, narrow
        {-3, 5, 50, 9, 0xFF00FF00},  // past three edges
        {1.5f, 2, 3, 2, 0xFF0000FF}, // half a pixel off: the path's own edges
        {3, 3, 2, 2, 0x80FFFFFF},    // translucent: blended over what is there
        {4, 0, 0, 5, 0xFFFFFF00},    // empty
    };
    for (bool bottomUp : {false, true}) {
        SCOPED_TRACE(bottomUp ? "bottom-up" : "top-down");
        DibSurface direct(40, 7, bottomUp, 0x11223344);
        DibSurface path(40, 7, bottomUp, 0x11223344);
        for (DibSurface* surface : {&direct, &path}) {
            HRGN clip = CreateRectRgn(0, 0, 4, 7);
            HRGN second = CreateRectRgn(6, 2, 40, 5);
            CombineRgn(clip, clip, second, RGN_OR);
            SelectClipRgn(surface->dc, clip);
            DeleteObject(second);
            DeleteObject(clip);
            SetViewportOrgEx(surface->dc, 1, -1, nullptr);
        }
        Graphics directGraphics(direct.dc);
        Graphics pathGraphics(path.dc);
        // A clip set afterwards does not reach a Graphics already made.
        for (DibSurface* surface : {&direct, &path})
            IntersectClipRect(surface->dc, 0, 0, 1, 1);
        for (const Fill& fill : fills) {
            SolidBrush brush{Color(fill.color)};
            EXPECT_EQ(Ok, directGraphics.FillRectangle(&brush, fill.x, fill.y, fill.width, fill.height));
            GraphicsPath rectangle;
            rectangle.AddRectangle(RectF(fill.x, fill.y, fill.width, fill.height));
            EXPECT_EQ(Ok, pathGraphics.FillPath(&brush, &rectangle));
        }
        for (int y = 0; y < 7; ++y) {
            for (int x = 0; x < 40; ++x)
                ASSERT_EQ(path.At(x, y), direct.At(x, y)) << "at " << x << "," << y;
        }
        EXPECT_EQ(0xFF2040C0u, direct.At(1, 0)) << "the origin moves the fill";
        EXPECT_EQ(0x11223344u, direct.At(5, 3)) << "outside the clip";
    }
}

struct OutlineCase {
    const char* name;
    REAL width;
    PenAlignment alignment;
    bool antialias;
    const char* picture;
};

// The framework's outline: a rectangle of width - 1 and height - 1 at the
// control's corner, so a one-pixel pen lands on the control's edge pixels
// and an inset pen grows inwards from there. (Wine 8 agrees on the centred
// cases but ignores inset alignment, drawing a two-pixel inset pen centred.)
TEST(GdiplusOutline, RectangleOutlinesByWidthAndAlignment)
{
    const OutlineCase cases[] = {
        {"1 centre", 1, PenAlignmentCenter, false,
         "######\n#....#\n#....#\n#....#\n######\n"},
        {"1 centre, anti-aliased", 1, PenAlignmentCenter, true,
         "######\n#....#\n#....#\n#....#\n######\n"},
        {"1 inset", 1, PenAlignmentInset, true,
         "######\n#....#\n#....#\n#....#\n######\n"},
        {"2 inset", 2, PenAlignmentInset, true,
         "######\n######\n##..##\n######\n######\n"},
        {"2 inset, aliased", 2, PenAlignmentInset, false,
         "######\n######\n##..##\n######\n######\n"},
    };
    for (const OutlineCase& c : cases) {
        SCOPED_TRACE(c.name);
        DibSurface surface(6, 5);
        Graphics graphics(surface.dc);
        graphics.SetSmoothingMode(c.antialias ? SmoothingModeAntiAlias : SmoothingModeNone);
        Pen pen(Color(255, 255, 0, 0), c.width);
        pen.SetAlignment(c.alignment);
        ASSERT_EQ(Ok, graphics.DrawRectangle(&pen, 0, 0, 5, 4));
        EXPECT_EQ(c.picture, Picture(surface, kRed));
    }
}

// Settled under Wine 8: a solid line lights the pixels of both its end
// points, anti-aliased or not.
TEST(GdiplusOutline, SolidLinesIncludeBothEnds)
{
    for (SmoothingMode mode : {SmoothingModeNone, SmoothingModeAntiAlias}) {
        SCOPED_TRACE(mode);
        DibSurface surface(8, 3);
        Graphics graphics(surface.dc);
        graphics.SetSmoothingMode(mode);
        Pen pen(Color(255, 255, 0, 0), 1);
        ASSERT_EQ(Ok, graphics.DrawLine(&pen, 1, 1, 6, 1));
        EXPECT_EQ("........\n"
                  ".######.\n"
                  "........\n",
                  Picture(surface, kRed));
    }
}

TEST(GdiplusOutline, DashStylesRepeatInPenWidths)
{
    const struct {
        DashStyle style;
        int period;
        int on;
    } cases[] = {
        {DashStyleSolid, 1, 1},
        {DashStyleDash, 4, 3},
        {DashStyleDot, 2, 1},
        {DashStyleDashDot, 6, 4},
        {DashStyleDashDotDot, 8, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        DibSurface surface(40, 3);
        Graphics graphics(surface.dc);
        Pen pen(Color(255, 255, 0, 0), 1);
        ASSERT_EQ(Ok, pen.SetDashStyle(c.style));
        graphics.DrawLine(&pen, 0, 1, 39, 1);
        // Away from the ends, each period holds `on` red pixels and the
        // pattern repeats; the rows above and below stay blank.
        for (int x = 2; x + c.period < 38; ++x)
            EXPECT_EQ(surface.At(x, 1), surface.At(x + c.period, 1)) << x;
        int on = 0;
        for (int x = 8; x < 8 + c.period; ++x)
            on += surface.At(x, 1) == kRed;
        EXPECT_EQ(c.on, on);
        for (int x = 0; x < 40; ++x) {
            EXPECT_EQ(kBlank, surface.At(x, 0));
            EXPECT_EQ(kBlank, surface.At(x, 2));
        }
    }
    Pen pen(Color(255, 0, 0, 0));
    EXPECT_EQ(InvalidParameter, pen.SetDashStyle(DashStyleCustom));
}

// The framework's rounded outline: lines and quarter arcs in one closed
// figure, corner boxes twice the corner size.
void AddRoundRect(GraphicsPath& path, int left, int top, int right, int bottom, int w, int h)
{
    path.AddLine(left, bottom - h, left, top + h);
    path.AddArc(left, top, 2 * w, 2 * h, 180, 90);
    path.AddLine(left + w, top, right - w, top);
    path.AddArc(right - 2 * w - 1, top, 2 * w, 2 * h, 270, 90);
    path.AddLine(right - 1, top + h, right - 1, bottom - h);
    path.AddArc(right - 2 * w - 1, bottom - 2 * h - 1, 2 * w, 2 * h, 0, 90);
    path.AddLine(right - w, bottom - 1, left + w, bottom - 1);
    path.AddArc(left, bottom - 2 * h - 1, 2 * w, 2 * h, 90, 90);
    path.CloseFigure();
}

TEST(GdiplusPath, RoundedRectangleOutlineAndFill)
{
    DibSurface surface(30, 20);
    Graphics graphics(surface.dc);
    graphics.SetSmoothingMode(SmoothingModeAntiAlias);
    GraphicsPath path;
    AddRoundRect(path, 0, 0, 30, 20, 6, 6);
    EXPECT_EQ(1u, path.Figures().size());
    RectF bounds;
    path.GetBounds(&bounds);
    EXPECT_NEAR(0, bounds.X, 0.01);
    EXPECT_NEAR(29, bounds.GetRight(), 0.01);
    EXPECT_NEAR(19, bounds.GetBottom(), 0.01);

    Pen pen(Color(255, 255, 0, 0), 1);
    pen.SetAlignment(PenAlignmentInset);
    ASSERT_EQ(Ok, graphics.DrawPath(&pen, &path));
    // Straight edges are solid on the edge pixels; the corners are cut, the
    // inside untouched, and the shape is symmetric.
    for (int y = 7; y < 13; ++y) {
        EXPECT_EQ(kRed, surface.At(0, y)) << y;
        EXPECT_EQ(kRed, surface.At(29, y)) << y;
        EXPECT_EQ(kBlank, surface.At(1, y)) << y;
    }
    for (int x = 7; x < 23; ++x) {
        EXPECT_EQ(kRed, surface.At(x, 0)) << x;
        EXPECT_EQ(kRed, surface.At(x, 19)) << x;
    }
    EXPECT_EQ(kBlank, surface.At(0, 0));
    EXPECT_EQ(kBlank, surface.At(29, 19));
    EXPECT_EQ(kBlank, surface.At(15, 10));
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 15; ++x)
            EXPECT_NEAR(static_cast<int>(surface.At(x, y) >> 24), static_cast<int>(surface.At(29 - x, y) >> 24), 24)
                << x << "," << y;

    surface.Fill(kBlank);
    SolidBrush red(Color(255, 255, 0, 0));
    ASSERT_EQ(Ok, graphics.FillPath(&red, &path));
    EXPECT_EQ(kBlank, surface.At(0, 0));
    EXPECT_EQ(kRed, surface.At(15, 10));
    EXPECT_EQ(kRed, surface.At(3, 10));
}

TEST(GdiplusGraphics, BadTargetsAndArgumentsFailWithoutDrawing)
{
    Graphics graphics(reinterpret_cast<HDC>(static_cast<uintptr_t>(0xBAD0)));
    EXPECT_NE(Ok, graphics.GetLastStatus());
    Pen pen(Color(255, 0, 0, 0));
    SolidBrush brush(Color(255, 0, 0, 0));
    EXPECT_EQ(InvalidParameter, graphics.DrawLine(&pen, 0, 0, 5, 5));
    EXPECT_EQ(InvalidParameter, graphics.FillRectangle(&brush, 0, 0, 5, 5));

    DibSurface surface(4, 4);
    Graphics good(surface.dc);
    EXPECT_EQ(InvalidParameter, good.DrawLine(nullptr, 0, 0, 3, 3));
    EXPECT_EQ(InvalidParameter, good.FillPath(&brush, nullptr));
    EXPECT_EQ(InvalidParameter, good.DrawImage(nullptr, 0, 0));
    GraphicsPath path;
    EXPECT_EQ(InvalidParameter, path.AddArc(0, 0, 0, 10, 0, 90));
}

} // namespace
