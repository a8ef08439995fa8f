// The HTML-like text renderer, measured and drawn with a font of fixed
// metrics (a monospaced face, whose bold variant advances as far): what
// each tag does to the extent, the fonts and colours it draws with, links
// and their rectangles, wrapping, images, alignment, and texts that must
// end however narrow the rectangle.
#include "SkinUI/core/SkinString.h"
#include "SkinUI/render/RenderEngine.h"
#include "SkinUI/render/ResourceCache.h"
#include "support/DibCanvas.h"
#include "support/SkinWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using kestrova::test::DibCanvas;
using SkinUI::CRenderEngine;
using SkinUI::CResourceCache;
using SkinUI::CSkinString;

namespace {

constexpr LPCWSTR kFace = L"Courier New";
constexpr int kSize = 16;
constexpr COLORREF kWhite = RGB(255, 255, 255);

class HtmlTextTest : public testing::Test {
protected:
    HtmlTextTest() : canvas(400, 200, kWhite)
    {
        resources.SetDefaultFont(kFace, kSize, false, false, false);
        HGDIOBJ old = SelectObject(canvas.Dc(), resources.GetFont(-1));
        GetTextMetricsW(canvas.Dc(), &tm);
        SelectObject(canvas.Dc(), old);
    }

    // The width of a text in the default font, or in one of its variants.
    int Width(LPCWSTR text, bool bold = false, bool underline = false)
    {
        HFONT font = bold || underline ? CreateVariant(bold, underline) : resources.GetFont(-1);
        HGDIOBJ old = SelectObject(canvas.Dc(), font);
        SIZE size = {};
        GetTextExtentPoint32W(canvas.Dc(), text, static_cast<int>(wcslen(text)), &size);
        SelectObject(canvas.Dc(), old);
        return size.cx;
    }
    HFONT CreateVariant(bool bold, bool underline)
    {
        HFONT font = resources.GetFont(kFace, kSize, bold, underline, false);
        return font ? font : resources.AddFont(kFace, kSize, bold, underline, false);
    }
    int LineHeight() const { return tm.tmHeight + tm.tmExternalLeading; }

    RECT Measure(LPCWSTR text, UINT style, RECT rc = {0, 0, 9999, 100})
    {
        int links = 0;
        CRenderEngine::DrawHtmlText(canvas.Dc(), &resources, rc, text, 0xFF000000, nullptr, nullptr, links,
                                    style | DT_CALCRECT);
        return rc;
    }
    void Draw(LPCWSTR text, RECT rc, UINT style, DWORD color = 0xFF000000)
    {
        int links = 0;
        CRenderEngine::DrawHtmlText(canvas.Dc(), &resources, rc, text, color, nullptr, nullptr, links, style);
    }
    // The columns (left, right exclusive) that hold ink of a colour in rows
    // top .. bottom; right is 0 when there is none.
    std::pair<int, int> InkColumns(int top, int bottom, COLORREF color)
    {
        int left = 10000, right = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < 400; ++x)
                if (canvas.At(x, y) == color) {
                    left = std::min(left, x);
                    right = std::max(right, x + 1);
                }
        return {right ? left : 0, right};
    }
    int Count(const RECT& area, COLORREF color) const { return canvas.Count(area, color); }

    CResourceCache resources;
    DibCanvas canvas;
    TEXTMETRICW tm = {};
};

// What each tag does to the measured extent, as multiples of the font's
// width and height.
TEST_F(HtmlTextTest, TagsMeasureAsTheyLayOut)
{
    const int w = Width(L"a");
    ASSERT_GT(w, 0);
    ASSERT_EQ(Width(L"abcdefghij"), 10 * w) << "the test needs a font of fixed advances";
    ASSERT_EQ(Width(L"abcd", true), 4 * w);
    const int h = LineHeight();

    struct Case {
        LPCWSTR text;
        UINT style;
        int width;  // in characters
        int height; // in pixels
    } cases[] = {
        {L"abc", DT_SINGLELINE, 3 * w, h},
        {L"{b}bold{/b} normal", DT_SINGLELINE, 11 * w, h},
        {L"<c #FFFF0000>red</c>", DT_SINGLELINE, 3 * w, h},
        {L"<r><b></r>", DT_SINGLELINE, 3 * w, h},
        {L"<r>{/r}x", DT_SINGLELINE, w, h},
        {L"<r>a<b>b</r}c", DT_SINGLELINE, 6 * w, h},
        {L"<{>x<}>", DT_SINGLELINE, 3 * w, h},
        {L"{<}x{>}", DT_SINGLELINE, 3 * w, h},
        {L"<q>a<z 5>b</q>", DT_SINGLELINE, 2 * w, h},
        {L"a<x 10>b", DT_SINGLELINE, 2 * w + 10, h},
        {L"<y 40>a", DT_SINGLELINE, w, 40},
        {L"a<n>bc", DT_SINGLELINE, 3 * w, h},
        {L"a<n>bc", 0, 2 * w, 2 * h},
        {L"a\nbc\n", 0, 2 * w, 2 * h},
        {L"a\n\nb", 0, w, 3 * h},
        {L"<p 6>a\nb</p>c", 0, w, 3 * h + 12},
        {L"a<p 6>b</p>c", 0, w, 3 * h + 6},
        {L"<b>unclosed", DT_SINGLELINE, 8 * w, h},
        {L"</b></c></a></p></s>ab", DT_SINGLELINE, 2 * w, h},
        {L"<", DT_SINGLELINE, w, h},
        {L"a<b", DT_SINGLELINE, 3 * w, h},
        {L"<b x", DT_SINGLELINE, 0, h},
    };
    for (const Case& c : cases) {
        const RECT rc = Measure(c.text, c.style);
        EXPECT_EQ(rc.right, c.width) << std::wstring(c.text).size() << " chars: " << testing::PrintToString(c.text);
        EXPECT_EQ(rc.bottom, c.height) << testing::PrintToString(c.text);
    }
}

TEST_F(HtmlTextTest, BoldDrawsInTheDefaultFontsBoldVariant)
{
    const RECT rc = {0, 0, 400, 40};
    Draw(L"{b}bold{/b} normal", rc, DT_SINGLELINE);
    ASSERT_NE(resources.GetFont(kFace, kSize, true, false, false), nullptr) << "the bold variant was added";

    // The same word drawn by the platform in the bold variant.
    DibCanvas expected(400, 200, kWhite);
    HGDIOBJ old = SelectObject(expected.Dc(), resources.GetFont(kFace, kSize, true, false, false));
    SetBkMode(expected.Dc(), TRANSPARENT);
    SetTextColor(expected.Dc(), RGB(0, 0, 0));
    TextOutW(expected.Dc(), 0, 0, L"bold", 4);
    SelectObject(expected.Dc(), old);
    const int w = Width(L"bold");
    int differing = 0;
    for (int y = 0; y < LineHeight(); ++y)
        for (int x = 0; x < w; ++x)
            differing += canvas.At(x, y) != expected.At(x, y);
    EXPECT_EQ(differing, 0);
    EXPECT_GT(Count(RECT{0, 0, w, LineHeight()}, RGB(0, 0, 0)), 20);
}

TEST_F(HtmlTextTest, AColourRunReturnsToTheTextColour)
{
    Draw(L"<c #FFFF0000>red</c>blue", RECT{0, 0, 400, 40}, DT_SINGLELINE, 0xFF0000FF);
    const int w = Width(L"a");
    const RECT red = {0, 0, 3 * w, LineHeight()};
    const RECT blue = {3 * w, 0, 7 * w, LineHeight()};
    EXPECT_GT(Count(red, RGB(255, 0, 0)), 10);
    EXPECT_EQ(Count(red, RGB(0, 0, 255)), 0);
    EXPECT_GT(Count(blue, RGB(0, 0, 255)), 10);
    EXPECT_EQ(Count(blue, RGB(255, 0, 0)), 0);
}

TEST_F(HtmlTextTest, ALinkHasARectangleAndTheHoverColourUnderTheMouse)
{
    const int w = Width(L"a");
    const int h = LineHeight();
    RECT links[4] = {};
    CSkinString texts[4];
    int count = 4;
    RECT rc = {0, 0, 400, 40};
    CRenderEngine::DrawHtmlText(canvas.Dc(), &resources, rc, L"go <a home>home page</a> now", 0xFF000000, links,
                                texts, count, DT_SINGLELINE);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(texts[0], L"home");
    EXPECT_EQ(links[0].left, 3 * w);
    EXPECT_EQ(links[0].right, 12 * w);
    EXPECT_EQ(links[0].top, 0);
    EXPECT_EQ(links[0].bottom, h);
    const RECT linkArea = links[0];
    EXPECT_GT(Count(linkArea, RGB(0, 0, 255)), 10) << "the link colour";
    ASSERT_NE(resources.GetFont(kFace, kSize, false, true, false), nullptr) << "links are underlined";

    // Painted again with the mouse over the rectangle of the last paint.
    DibCanvas again(400, 200, kWhite);
    count = 4;
    rc = RECT{0, 0, 400, 40};
    CRenderEngine::DrawHtmlText(again.Dc(), &resources, rc, L"go <a home>home page</a> now", 0xFF000000, links,
                                texts, count, DT_SINGLELINE, POINT{5 * w, h / 2});
    EXPECT_EQ(count, 1);
    EXPECT_GT(again.Count(linkArea, RGB(0xD3, 0x21, 0x5F)), 10) << "the hover colour";
    EXPECT_EQ(again.Count(linkArea, RGB(0, 0, 255)), 0);
}

TEST_F(HtmlTextTest, AWrappedLinkGivesOneRectanglePerLineWithTheSameText)
{
    const int w = Width(L"a");
    const int h = LineHeight();
    RECT links[4] = {};
    CSkinString texts[4];
    int count = 4;
    RECT rc = {0, 0, 8 * w, 100};
    CRenderEngine::DrawHtmlText(canvas.Dc(), &resources, rc, L"see <a doc>the long doc</a>!", 0xFF000000, links,
                                texts, count, DT_WORDBREAK);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(texts[0], L"doc");
    EXPECT_EQ(texts[1], L"doc");
    // "see the " on the first line, "long doc!" on the second.
    EXPECT_EQ(links[0], (RECT{4 * w, 0, 8 * w, h}));
    EXPECT_EQ(links[1], (RECT{0, h, 8 * w, 2 * h}));

    // A link array too small keeps the first rectangle and counts it.
    RECT one[1] = {};
    CSkinString oneText[1];
    count = 1;
    rc = RECT{0, 0, 8 * w, 100};
    CRenderEngine::DrawHtmlText(canvas.Dc(), &resources, rc, L"see <a doc>the long doc</a>!", 0xFF000000, one,
                                oneText, count, DT_WORDBREAK);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(one[0], (RECT{4 * w, 0, 8 * w, h}));
}

TEST_F(HtmlTextTest, WordBreakWrapsAtSpacesAndAPlainCutAtTheOverflowingCharacter)
{
    const int w = Width(L"a");
    const int h = LineHeight();
    struct Case {
        UINT style;
        int lines;
        int widest; // in characters
    } cases[] = {
        // "aaa bbb ccc" in 6 characters: "aaa " / "bbb " / "ccc".
        {DT_WORDBREAK, 3, 4},
        // "aaa bb" / "b ccc".
        {0, 2, 6},
    };
    for (const Case& c : cases) {
        const RECT rc = Measure(L"aaa bbb ccc", c.style, RECT{0, 0, 6 * w, 100});
        EXPECT_EQ(rc.bottom, c.lines * h) << c.style;
        EXPECT_EQ(rc.right, c.widest * w) << c.style;
    }
    // A word after a tag moves to the next line whole; a word longer than a
    // line is cut.
    EXPECT_EQ(Measure(L"ab <b>cdefg</b>", DT_WORDBREAK, RECT{0, 0, 6 * w, 100}).bottom, 2 * h);
    const RECT longWord = Measure(L"abcdefghijklm", DT_WORDBREAK, RECT{0, 0, 6 * w, 100});
    EXPECT_EQ(longWord.bottom, 3 * h);
    EXPECT_EQ(longWord.right, 6 * w);
    // Chinese characters break anywhere.
    EXPECT_EQ(Measure(L"\u5B89\u88C5\u5B89\u88C5\u5B89\u88C5", DT_WORDBREAK,
                      RECT{0, 0, Width(L"\u5B89\u88C5") + 1, 100}).bottom, 3 * h);
}

TEST_F(HtmlTextTest, EveryLineTakesAtLeastOneCharacterOrImage)
{
    const int w = Width(L"a");
    const int h = LineHeight();
    // Narrower than a character: one per line, whatever the style.
    for (UINT style : {0u, static_cast<UINT>(DT_WORDBREAK), static_cast<UINT>(DT_END_ELLIPSIS),
                       static_cast<UINT>(DT_WORDBREAK | DT_END_ELLIPSIS)}) {
        const RECT rc = Measure(L"abc", style, RECT{0, 0, w / 2, 10});
        EXPECT_EQ(rc.bottom, 3 * h) << style;
        DibCanvas small(8, 8, kWhite);
        RECT drawn = {0, 0, 2, 8};
        int links = 0;
        CRenderEngine::DrawHtmlText(small.Dc(), &resources, drawn, L"abc<b>d</b>\n<x 9999>e", 0xFF000000,
                                    nullptr, nullptr, links, style);
    }
    // An image wider than the rectangle takes a line of its own.
    HBITMAP bitmap = CRenderEngine::CreateBitmap(nullptr, 30, 10, nullptr);
    ASSERT_NE(resources.AddImage(L"wide", bitmap, 30, 10, false), nullptr);
    EXPECT_EQ(Measure(L"<i wide><i wide>a", 0, RECT{0, 0, 20, 10}).bottom, 3 * h);
}

TEST_F(HtmlTextTest, TheEndEllipsisHoldsForRunsShorterThanIt)
{
    const int w = Width(L"a");
    // Cut until "..." fits after what is left.
    EXPECT_EQ(Measure(L"abcdefgh", DT_SINGLELINE | DT_END_ELLIPSIS, RECT{0, 0, 5 * w, 100}).right, 5 * w);
    // Runs of one and two characters at the edge: the cut removes what it
    // must and never more than the run.
    for (LPCWSTR text : {L"abc<b>d</b>e", L"abc<b>de</b>f", L"abcd<b>e</b>", L"ab"}) {
        const RECT rc = Measure(text, DT_SINGLELINE | DT_END_ELLIPSIS, RECT{0, 0, 4 * w, 100});
        EXPECT_LE(rc.right, 4 * w) << testing::PrintToString(text);
        Draw(text, RECT{0, 0, 4 * w, 40}, DT_SINGLELINE | DT_END_ELLIPSIS);
    }
    // Nothing to the right of the rectangle is drawn.
    EXPECT_EQ(InkColumns(0, 40, RGB(0, 0, 0)).second <= 4 * w, true);
}

TEST_F(HtmlTextTest, AnImageStripShowsThePartOfItsIndex)
{
    // Three 10 x 10 parts: red, green, blue.
    BYTE* bits = nullptr;
    HBITMAP bitmap = CRenderEngine::CreateBitmap(nullptr, 30, 10, &bits);
    auto* pixels = reinterpret_cast<uint32_t*>(bits);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 30; ++x)
            pixels[y * 30 + x] = x < 10 ? 0xFFFF0000 : (x < 20 ? 0xFF00FF00 : 0xFF0000FF);
    ASSERT_NE(resources.AddImage(L"strip", bitmap, 30, 10, false), nullptr);

    const RECT rc = Measure(L"<i strip 3 1>", DT_SINGLELINE);
    EXPECT_EQ(rc.right, 10);
    Draw(L"a<i strip 3 1><i strip 3 7>", RECT{0, 0, 400, 40}, DT_SINGLELINE);
    const int w = Width(L"a");
    // Each image sits on the bottom of the line, centred on its height.
    const int top = (LineHeight() - 10) - (LineHeight() - 10) / 2;
    EXPECT_EQ(Count(RECT{w, top, w + 10, top + 10}, RGB(0, 255, 0)), 100) << "the middle third";
    EXPECT_EQ(Count(RECT{w + 10, top, w + 20, top + 10}, RGB(255, 0, 0)), 100) << "an index past the end is 0";
    // A missing image draws nothing and takes no room.
    EXPECT_EQ(Measure(L"<i missing.png 2 1>ab", DT_SINGLELINE).right, 2 * w);
}

TEST_F(HtmlTextTest, AlignmentPlacesTheWholeText)
{
    const int w = Width(L"a");
    const int h = LineHeight();
    // A single line centred, and on the right.
    Draw(L"ab<b>cd</b>", RECT{0, 0, 20 * w, 3 * h}, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    auto ink = InkColumns(0, 3 * h, RGB(0, 0, 0));
    EXPECT_GE(ink.first, 8 * w);
    EXPECT_LE(ink.second, 12 * w);
    EXPECT_EQ(InkColumns(0, h, RGB(0, 0, 0)).second, 0) << "vertically centred";
    EXPECT_GT(InkColumns(h, 2 * h, RGB(0, 0, 0)).second, 0);

    // Several lines: each line as a whole, its runs kept together.
    DibCanvas fresh(400, 200, kWhite);
    int links = 0;
    RECT rc = {0, 0, 20 * w, 3 * h};
    CRenderEngine::DrawHtmlText(fresh.Dc(), &resources, rc, L"ab<b>cd</b>\nefghijkl", 0xFF000000, nullptr, nullptr,
                                links, DT_CENTER);
    int left = 10000, right = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < 400; ++x)
            if (fresh.At(x, y) == RGB(0, 0, 0)) {
                left = std::min(left, x);
                right = std::max(right, x + 1);
            }
    EXPECT_GE(left, 8 * w);
    EXPECT_LE(right, 12 * w);
}

TEST_F(HtmlTextTest, SelectionDrawsOnTheSelectedBackground)
{
    resources.SetDefaultSelectedBkColor(0xFF00FF00);
    Draw(L"ab<s>cd</s>ef", RECT{0, 0, 400, 40}, DT_SINGLELINE);
    const int w = Width(L"a");
    EXPECT_EQ(Count(RECT{0, 0, 2 * w, LineHeight()}, RGB(0, 255, 0)), 0);
    EXPECT_GT(Count(RECT{2 * w, 0, 4 * w, LineHeight()}, RGB(0, 255, 0)), 2 * w * LineHeight() / 2);
    EXPECT_EQ(Count(RECT{4 * w, 0, 6 * w, LineHeight()}, RGB(0, 255, 0)), 0);
}

TEST_F(HtmlTextTest, AFontTagSelectsByIndexOrByDescription)
{
    const int index = static_cast<int>(resources.GetCustomFontCount());
    ASSERT_NE(resources.AddFont(kFace, 32, false, false, false), nullptr);
    TEXTMETRICW big = {};
    HGDIOBJ old = SelectObject(canvas.Dc(), resources.GetFont(index));
    GetTextMetricsW(canvas.Dc(), &big);
    SelectObject(canvas.Dc(), old);
    const std::wstring byIndex = L"a<f " + std::to_wstring(index) + L">b</f>";
    EXPECT_EQ(Measure(byIndex.c_str(), DT_SINGLELINE).bottom, big.tmHeight + big.tmExternalLeading);
    // A description adds the font it names, once.
    const DWORD before = resources.GetCustomFontCount();
    Measure(L"<f Courier 20 Bold ITALIC>x</f><f Courier 20 bold italic>y</f>", DT_SINGLELINE);
    EXPECT_EQ(resources.GetCustomFontCount(), before + 1);
    EXPECT_NE(resources.GetFont(L"Courier", 20, true, false, true), nullptr);
}

TEST_F(HtmlTextTest, NothingIsDoneWithoutTextResourcesOrRoom)
{
    int links = 5;
    RECT rc = {0, 0, 100, 100};
    CRenderEngine::DrawHtmlText(canvas.Dc(), nullptr, rc, L"x", 0, nullptr, nullptr, links, 0);
    EXPECT_EQ(links, 0);
    CRenderEngine::DrawHtmlText(canvas.Dc(), &resources, rc, nullptr, 0, nullptr, nullptr, links, 0);
    RECT empty = {10, 10, 10, 50};
    CRenderEngine::DrawHtmlText(canvas.Dc(), &resources, empty, L"x", 0xFF000000, nullptr, nullptr, links, 0);
    EXPECT_EQ(Count(RECT{0, 0, 400, 200}, RGB(0, 0, 0)), 0);
    RECT measured = {5, 5, 100, 100};
    CRenderEngine::DrawHtmlText(canvas.Dc(), &resources, measured, L"", 0, nullptr, nullptr, links, DT_CALCRECT);
    EXPECT_EQ(measured, (RECT{5, 5, 5, 5}));
}

} // namespace
