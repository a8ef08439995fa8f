// GDI+ text: fonts from GDI fonts and family names, measuring that agrees
// with GDI's advances and with the drawn ink, alignment, wrapping, line
// limits, trimming and clipping. Glyph edges are anti-aliased, so checks
// look at ink boxes.
#include "GdiTestSupport.h"

#include <gdiplus.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using gdi_test::DibSurface;
using gdi_test::InkBox;
using namespace Gdiplus;

namespace {

// Both the GDI and GDI+ sides build their fonts from this one description so that they measure the
// same face; the negative height asks for a character height of 12 pixels rather than a cell
// height.
LOGFONTW Tahoma12()
{
    LOGFONTW logFont {};
    logFont.lfHeight = -12;
    logFont.lfWeight = FW_NORMAL;
    logFont.lfCharSet = DEFAULT_CHARSET;
    wcscpy(logFont.lfFaceName, L"Tahoma");
    return logFont;
}

// GDI's width of the text in the same font, for comparison.
int GdiExtent(const wchar_t* text, TEXTMETRICW* metrics = nullptr)
{
    // A 1 x 1 surface is enough, since only its DC is needed to measure with.
    DibSurface surface(1, 1);
    LOGFONTW logFont = Tahoma12();
    HFONT font = CreateFontIndirectW(&logFont);
    HGDIOBJ previous = SelectObject(surface.dc, font);
    SIZE size {};
    GetTextExtentPoint32W(surface.dc, text, static_cast<int>(wcslen(text)), &size);
    // The metrics are optional; callers that only need the width pass nothing.
    if (metrics)
        GetTextMetricsW(surface.dc, metrics);
    // The old font is selected back before DeleteObject, because a font still selected into a DC
    // should not be deleted.
    SelectObject(surface.dc, previous);
    DeleteObject(font);
    return size.cx;
}

TEST(GdiplusFont, SizesFromGdiFontsAndFamilies)
{
    DibSurface surface(1, 1);
    LOGFONTW logFont = Tahoma12();
    Font fromLogFont(surface.dc, &logFont);
    ASSERT_TRUE(fromLogFont.IsAvailable());
    // The Font takes its size from the magnitude of lfHeight, so -12 reads back as 12.
    EXPECT_FLOAT_EQ(12, fromLogFont.GetSize());

    HFONT gdiFont = CreateFontIndirectW(&logFont);
    Font fromHandle(surface.dc, gdiFont);
    EXPECT_FLOAT_EQ(12, fromHandle.GetSize());
    HGDIOBJ previous = SelectObject(surface.dc, gdiFont);
    // A Font built from just a DC takes whichever font is selected into it, here gdiFont.
    Font fromDc(surface.dc);
    EXPECT_FLOAT_EQ(12, fromDc.GetSize());
    SelectObject(surface.dc, previous);
    DeleteObject(gdiFont);

    // 9 points at 96 DPI are 12 pixels.
    Font fromFamily(L"Tahoma", 9, FontStyleBold, UnitPoint);
    LOGFONTW described {};
    // With no Graphics given, the 9-point font is described at 96 DPI, which the expected -12
    // height relies on.
    ASSERT_EQ(Ok, fromFamily.GetLogFontW(nullptr, &described));
    EXPECT_EQ(-12, described.lfHeight);
    EXPECT_EQ(FW_BOLD, described.lfWeight);
    EXPECT_EQ(FontStyleBold, fromFamily.GetStyle());
    FontFamily family(L"Arial");
    Font fromFamilyObject(&family, 16, FontStyleRegular, UnitPixel);
    EXPECT_FLOAT_EQ(16, fromFamilyObject.GetSize());

    // The cast picks the LOGFONTW overload over the HFONT one, so the null reaches the LOGFONT
    // path.
    Font broken(surface.dc, static_cast<const LOGFONTW*>(nullptr));
    EXPECT_FALSE(broken.IsAvailable());
    EXPECT_EQ(InvalidParameter, broken.GetLastStatus());
}

TEST(GdiplusText, MeasureAgreesWithGdiAndWithTheInk)
{
    const wchar_t* texts[] = {L"Installing .NET Framework 4.0", L"安装 .NET Framework 成功"};
    for (const wchar_t* text : texts) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(text)));
        TEXTMETRICW metrics {};
        int gdiWidth = GdiExtent(text, &metrics);
        DibSurface surface(300, 40);
        LOGFONTW logFont = Tahoma12();
        Font font(surface.dc, &logFont);
        Graphics graphics(surface.dc);
        graphics.SetTextRenderingHint(TextRenderingHintAntiAlias);
        // GenericTypographic adds no padding around the text, so the measured width can equal
        // GDI's advance exactly.
        StringFormat format(StringFormat::GenericTypographic());
        RectF bounds;
        ASSERT_EQ(Ok, graphics.MeasureString(text, -1, &font, RectF(10, 5, 280, 30), &format, &bounds));
        EXPECT_FLOAT_EQ(static_cast<REAL>(gdiWidth), bounds.Width);
        EXPECT_FLOAT_EQ(static_cast<REAL>(metrics.tmHeight), bounds.Height);
        // The measured box starts at the layout rectangle's origin (10, 5) because the alignment
        // is near on both axes.
        EXPECT_FLOAT_EQ(10, bounds.X);
        EXPECT_FLOAT_EQ(5, bounds.Y);

        // Black at alpha 254 on a blank surface: ink carries alpha, within
        // the measured box (a pixel of anti-aliasing aside).
        SolidBrush brush(Color(254, 0, 0, 0));
        ASSERT_EQ(Ok, graphics.DrawString(text, -1, &font, RectF(10, 5, 280, 30), &format, &brush));
        std::optional<RECT> ink = InkBox(surface, 0);
        ASSERT_TRUE(ink) << "nothing was drawn";
        // 9 rather than 10 leaves one pixel for anti-aliasing left of the box.
        EXPECT_GE(ink->left, 9);
        EXPECT_LE(ink->right, 10 + gdiWidth + 1);
        EXPECT_GE(ink->top, 5);
        EXPECT_LE(ink->bottom, 5 + metrics.tmHeight + 1);
        // The ink must span most of the text, e.g. a 160-pixel GDI width needs at least 120 pixels
        // of ink, so a box made by a few glyphs alone fails.
        EXPECT_GT(ink->right - ink->left, gdiWidth * 3 / 4);
        int strongest = 0;
        // The top byte of each pixel is its alpha. The strongest alpha must reach past 200 but
        // stay at or under the brush's 254, which shows that the brush's alpha reaches the pixels.
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 300; ++x)
                strongest = std::max<int>(strongest, surface.At(x, y) >> 24);
        EXPECT_GT(strongest, 200);
        EXPECT_LE(strongest, 254);
    }
}

TEST(GdiplusText, AlignmentPlacesTheBox)
{
    const wchar_t* text = L"Setup";
    TEXTMETRICW metrics {};
    int width = GdiExtent(text, &metrics);
    // The same layout rectangle spans x 10 to 110 and y 20 to 70, and the expected corners below
    // are derived from it.
    const RectF layout(10, 20, 100, 50);
    const struct {
        StringAlignment horizontal, vertical;
        REAL x, y;
    } cases[] = {
        {StringAlignmentNear, StringAlignmentNear, 10, 20},
        {StringAlignmentCenter, StringAlignmentNear, 10 + (100 - width) / 2.0f, 20},
        {StringAlignmentFar, StringAlignmentNear, 110.0f - width, 20},
        {StringAlignmentNear, StringAlignmentCenter, 10, 20 + (50 - metrics.tmHeight) / 2.0f},
        {StringAlignmentFar, StringAlignmentFar, 110.0f - width, 70.0f - metrics.tmHeight},
    };
    DibSurface surface(1, 1);
    LOGFONTW logFont = Tahoma12();
    Font font(surface.dc, &logFont);
    Graphics graphics(surface.dc);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.horizontal << "," << c.vertical);
        StringFormat format(StringFormat::GenericTypographic());
        format.SetAlignment(c.horizontal);
        format.SetLineAlignment(c.vertical);
        RectF bounds;
        ASSERT_EQ(Ok, graphics.MeasureString(text, -1, &font, layout, &format, &bounds));
        EXPECT_FLOAT_EQ(c.x, bounds.X);
        EXPECT_FLOAT_EQ(c.y, bounds.Y);
        EXPECT_FLOAT_EQ(static_cast<REAL>(width), bounds.Width);
    }
}

TEST(GdiplusText, WrappingLineLimitAndTrimming)
{
    const wchar_t* text = L"Downloading the redistributable package now";
    TEXTMETRICW metrics {};
    GdiExtent(text, &metrics);
    int twoWords = GdiExtent(L"Downloading the");
    // Two pixels over the width of the first two words lets "Downloading the" fit on one line but
    // not the next word as well.
    REAL narrow = static_cast<REAL>(twoWords + 2);
    REAL lineHeight = static_cast<REAL>(metrics.tmHeight);
    DibSurface surface(1, 1);
    LOGFONTW logFont = Tahoma12();
    Font font(surface.dc, &logFont);
    Graphics graphics(surface.dc);

    // A height of 0 sets no limit on the lines, so the wrapped text takes all three of its lines.
    const struct {
        const char* name;
        INT flags;
        StringTrimming trimming;
        REAL height;
        INT lines;
    } cases[] = {
        {"wraps at spaces", 0, StringTrimmingNone, 0, 3},
        {"no wrap keeps one line", StringFormatFlagsNoWrap, StringTrimmingNone, 0, 1},
        {"a line and a half show both", 0, StringTrimmingNone, lineHeight * 1.5f, 2},
        {"line limit shows whole lines only", StringFormatFlagsLineLimit, StringTrimmingNone, lineHeight * 1.5f, 1},
        {"ellipsis on one line", StringFormatFlagsNoWrap, StringTrimmingEllipsisCharacter, 0, 1},
        {"ellipsis where lines were cut", StringFormatFlagsLineLimit, StringTrimmingEllipsisCharacter,
         lineHeight * 2, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // These formats start from the default rather than the typographic one, so only the flags
        // and trimming differ between cases.
        StringFormat format(c.flags);
        format.SetTrimming(c.trimming);
        RectF bounds;
        INT fitted = 0, lines = 0;
        ASSERT_EQ(Ok, graphics.MeasureString(text, -1, &font, RectF(0, 0, narrow, c.height), &format, &bounds,
                                             &fitted, &lines));
        EXPECT_EQ(c.lines, lines);
        // The height always covers whole lines. The line-and-a-half box shows two lines and so
        // measures 2 x tmHeight, overflowing the box, unless LineLimit drops the cut line.
        EXPECT_FLOAT_EQ(lineHeight * static_cast<REAL>(c.lines), bounds.Height);
        bool wraps = !(c.flags & StringFormatFlagsNoWrap);
        // Unwrapped, untrimmed text keeps its full single line and runs past the narrow box.
        // Wrapping or an ellipsis keeps it within the box.
        if (wraps || c.trimming != StringTrimmingNone)
            EXPECT_LE(bounds.Width, narrow);
        else
            EXPECT_GT(bounds.Width, narrow);
    }

    // The first wrapped line breaks after "the", as a reader would.
    RectF firstLine;
    // With the default format and a box one line high, only the first line is measured.
    graphics.MeasureString(text, -1, &font, RectF(0, 0, narrow, lineHeight), nullptr, &firstLine);
    // The line's width matches "Downloading the" alone: the space before the next word adds
    // nothing.
    EXPECT_FLOAT_EQ(static_cast<REAL>(twoWords), firstLine.Width);
}

TEST(GdiplusText, ClippingFollowsTheFormat)
{
    const wchar_t* text = L"A line far too long for its box";
    DibSurface reference(1, 1);
    LOGFONTW logFont = Tahoma12();
    // The font is made once from a DC of its own and reused on each case's surface.
    Font font(reference.dc, &logFont);
    const struct {
        const char* name;
        INT flags;
        bool clipped;
    } cases[] = {
        {"clipped by default", StringFormatFlagsNoWrap, true},
        {"no clip", StringFormatFlagsNoWrap | StringFormatFlagsNoClip, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DibSurface surface(200, 30);
        Graphics graphics(surface.dc);
        // NoWrap keeps the text on one line, so it runs well past the 40-pixel-wide box.
        StringFormat format(c.flags);
        format.SetTrimming(StringTrimmingNone);
        SolidBrush brush(Color(255, 0, 0, 0));
        ASSERT_EQ(Ok, graphics.DrawString(text, -1, &font, RectF(5, 5, 40, 20), &format, &brush));
        std::optional<RECT> ink = InkBox(surface, 0);
        ASSERT_TRUE(ink) << "nothing was drawn";
        // The box ends at 5 + 40 = 45, so clipped ink stops there, while unclipped ink reaches
        // past 60.
        if (c.clipped)
            EXPECT_LE(ink->right, 45);
        else
            EXPECT_GT(ink->right, 60);
    }
}

} // namespace
