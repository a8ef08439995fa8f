// Pages that scroll: a page of 10,000 lines, each a band of its own colour,
// scrolled by the wheel, the keys and the scroll bar, read back pixel by
// pixel; the picture after a scroll is the picture a full repaint paints;
// elements with overflow scroll inside the page, and scripts read and set
// every offset.
#include "PageView.h"

#include <wbk_testing.h>

#include <gtest/gtest.h>

#include <string>

namespace kestrova::test {
namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 300;
constexpr int kLines = 10000;
constexpr int kLineHeight = 20;
constexpr int kBar = 14;
constexpr uint32_t kTrack = 0xF0F0F0;
constexpr uint32_t kThumb = 0xC1C1C1;
constexpr uint32_t kHotThumb = 0x8F8F8F;

// The colour of line i: distinct for every line, never white or grey.
uint32_t LineColour(int i)
{
    return static_cast<uint32_t>(0x20 + i / 200) << 16 | static_cast<uint32_t>((i * 97) % 256) << 8
           | static_cast<uint32_t>(i % 200);
}

std::string Hex(uint32_t rgb)
{
    char text[8];
    std::snprintf(text, sizeof text, "%06x", rgb);
    return text;
}

// 10,000 lines, each 20 pixels high; its text stays left of x = 200.
std::string LongPage(const std::string& head = "", const std::string& bodyEnd = "")
{
    std::string html = "<html><head><style>body { margin: 0 } p { margin: 0; height: 20px; font-size: 12px }"
                       "</style>"
                       + head + "</head><body>";
    html.reserve(html.size() + kLines * 60);
    for (int i = 0; i < kLines; ++i)
        html += "<p style=\"background:#" + Hex(LineColour(i)) + "\">line " + std::to_string(i) + "</p>";
    return html + bodyEnd + "</body></html>";
}

// The line shown at a row of the view, read where no text is.
int LineAt(const PageView& page, int y)
{
    uint32_t rgb = page.Pixel(300, y);
    for (int i = 0; i < kLines; ++i) {
        if (LineColour(i) == rgb)
            return i;
    }
    return -1;
}

class ScrollTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_NE(page.View(), nullptr); }

    void LoadLongPage(const std::string& head = "", const std::string& bodyEnd = "")
    {
        ASSERT_TRUE(page.LoadHtml(LongPage(head, bodyEnd)));
        page.Update();
    }

    int ScrollY() { return std::stoi(page.Run("window.scrollY")); }

    PageView page{kWidth, kHeight};
};

TEST_F(ScrollTest, TheWheelScrollsTheDocumentAndTheViewShowsTheLinesBelow)
{
    LoadLongPage();
    // The layout left room for the bar: the lines stop short of it.
    EXPECT_EQ(page.Pixel(kWidth - kBar - 1, 5), LineColour(0));
    EXPECT_EQ(page.Pixel(kWidth - 1, 100), kTrack);
    EXPECT_EQ(page.Pixel(kWidth - kBar / 2, 10), kThumb);
    EXPECT_EQ(page.Run("document.documentElement.clientWidth + ' ' + document.documentElement.scrollHeight"),
              std::to_string(kWidth - kBar) + " " + std::to_string(kLines * kLineHeight));

    // One notch down: three lines of 20 pixels.
    EXPECT_TRUE(page->MouseWheel(100, 100, -WHEEL_DELTA, 0));
    std::vector<Area> areas = page.Update();
    EXPECT_EQ(ScrollY(), 60);
    EXPECT_EQ(LineAt(page, 0), 3);
    EXPECT_EQ(LineAt(page, kHeight - 1), (60 + kHeight - 1) / kLineHeight);
    // The window is told of the whole viewport, whose pixels moved, and of
    // the bar.
    ASSERT_FALSE(areas.empty());
    EXPECT_EQ(areas.back(), (Area{0, 0, kWidth - kBar, kHeight}));
    bool barReported = false;
    for (const Area& area : areas)
        barReported = barReported || (area.x <= kWidth - kBar && area.x + area.w == kWidth);
    EXPECT_TRUE(barReported);

    // Notches add up, half a notch scrolls half as far, and up stops at
    // the top.
    page->MouseWheel(100, 100, -3 * WHEEL_DELTA, 0);
    page->MouseWheel(100, 100, -WHEEL_DELTA / 2, 0);
    page.Update();
    EXPECT_EQ(ScrollY(), 60 + 180 + 30);
    EXPECT_EQ(LineAt(page, 0), 13);
    EXPECT_EQ(LineAt(page, 9), 13);
    EXPECT_EQ(LineAt(page, 10), 14);
    page->MouseWheel(100, 100, 50 * WHEEL_DELTA, 0);
    page.Update();
    EXPECT_EQ(ScrollY(), 0);
    EXPECT_EQ(LineAt(page, 0), 0);
    // At the top nothing moves, and the wheel is not the engine's.
    EXPECT_FALSE(page->MouseWheel(100, 100, WHEEL_DELTA, 0));
    // The control key zooms in a browser; it never scrolls here.
    EXPECT_FALSE(page->MouseWheel(100, 100, -WHEEL_DELTA, WBK_CONTROL));
}

TEST_F(ScrollTest, KeysScrollTheDocumentWhenTheViewHasTheFocusAndNoListenerTakesThem)
{
    LoadLongPage("<script>var taken = false;"
                 "document.addEventListener('keydown', function (e) { if (taken) e.preventDefault(); });</script>");
    const int page = std::max(kHeight * 7 / 8, kHeight - 40);
    const int most = kLines * kLineHeight - kHeight;
    // Without the focus, keys are the page's alone.
    this->page->KeyDown(VK_NEXT, 0, false);
    this->page.Update();
    EXPECT_EQ(ScrollY(), 0);
    this->page->Focus();
    const struct {
        UINT key;
        int scrollY;
    } steps[] = {
        {VK_DOWN, 40},       {VK_DOWN, 80},        {VK_UP, 40},  {VK_NEXT, 40 + page}, {VK_SPACE, 40 + 2 * page},
        {VK_PRIOR, 40 + page}, {VK_END, most},     {VK_DOWN, most}, {VK_HOME, 0},      {VK_UP, 0},
        {VK_RIGHT, 0},
    };
    for (const auto& step : steps) {
        this->page->KeyDown(step.key, 0, false);
        this->page.Update();
        EXPECT_EQ(ScrollY(), step.scrollY) << step.key;
        EXPECT_EQ(LineAt(this->page, 0), step.scrollY / kLineHeight) << step.key;
    }
    this->page.Run("taken = true");
    this->page->KeyDown(VK_NEXT, 0, false);
    this->page.Update();
    EXPECT_EQ(ScrollY(), 0);
}

TEST_F(ScrollTest, TheThumbFollowsAPersonsDragAndATrackPressPages)
{
    LoadLongPage();
    // The thumb is as long as the view is to the page, but never shorter
    // than 20: here 20 of a 300-pixel track, with 280 to travel.
    const int x = kWidth - kBar / 2;
    EXPECT_EQ(page.Pixel(x, 19), kThumb);
    EXPECT_EQ(page.Pixel(x, 20), kTrack);
    const int most = kLines * kLineHeight - kHeight;

    // Over the thumb it darkens; the page hears nothing of the bar.
    page.Run("var moves = 0; document.addEventListener('mousemove', function () { moves++; });");
    EXPECT_TRUE(page->MouseEvent(WM_MOUSEMOVE, x, 10, 0));
    page.Update();
    EXPECT_EQ(page.Pixel(x, 10), kHotThumb);
    EXPECT_EQ(page.Run("moves"), "0");

    EXPECT_TRUE(page->MouseEvent(WM_LBUTTONDOWN, x, 10, WBK_LBUTTON));
    EXPECT_TRUE(page->MouseEvent(WM_MOUSEMOVE, x, 150, WBK_LBUTTON));
    page.Update();
    const int half = (140 * most + 140) / 280;
    EXPECT_EQ(ScrollY(), half);
    EXPECT_EQ(LineAt(page, 0), half / kLineHeight);
    EXPECT_EQ(page.Pixel(x, 150), kHotThumb);
    // Wherever the pointer goes until the release, the thumb follows, and
    // it stops at the track's end.
    EXPECT_TRUE(page->MouseEvent(WM_MOUSEMOVE, -50, 5000, WBK_LBUTTON));
    page.Update();
    EXPECT_EQ(ScrollY(), most);
    EXPECT_EQ(LineAt(page, kHeight - 1), kLines - 1);
    EXPECT_TRUE(page->MouseEvent(WM_LBUTTONUP, -50, 5000, 0));
    // Once released, the pointer's moves are the page's again (counted below).
    page->MouseEvent(WM_MOUSEMOVE, 100, 100, 0);
    page.Update();
    EXPECT_EQ(page.Pixel(x, kHeight - 10), kThumb);
    EXPECT_EQ(page.Run("moves"), "1");

    // A press on the track above the thumb pages up.
    page->MouseEvent(WM_LBUTTONDOWN, x, 100, WBK_LBUTTON);
    page->MouseEvent(WM_LBUTTONUP, x, 100, 0);
    page.Update();
    EXPECT_EQ(ScrollY(), most - std::max(kHeight * 7 / 8, kHeight - 40));
}

// A view that scrolls step by step shows what a view that paints the same
// place whole shows: the moved pixels and the painted bands meet exactly.
TEST_F(ScrollTest, AScrolledPictureEqualsAFullyPaintedOne)
{
    const std::string text = "<html><head><style>body { margin: 0; font-size: 15px } div { padding: 3px 7px; "
                             "border-bottom: 1px solid #88a } .wide { width: 600px; background: #eef }</style>"
                             "</head><body>";
    std::string html = text;
    for (int i = 0; i < 300; ++i)
        html += "<div" + std::string(i % 7 == 0 ? " class=wide" : "") + ">Line " + std::to_string(i)
                + " \u4e2d\u6587 text gj&#233;</div>";
    html += "</body></html>";
    ASSERT_TRUE(page.LoadHtml(html));
    page.Update();
    page->Focus();
    PageView whole{kWidth, kHeight};
    ASSERT_TRUE(whole.LoadHtml(html));
    whole.Update();
    const struct {
        int wheel;
        UINT key;
        UINT flags;
    } steps[] = {{-WHEEL_DELTA, 0, 0},     {-2 * WHEEL_DELTA, 0, 0}, {WHEEL_DELTA / 3, 0, 0},
                 {0, VK_RIGHT, 0},         {0, VK_NEXT, 0},          {-WHEEL_DELTA, 0, WBK_SHIFT},
                 {0, VK_DOWN, 0},          {0, VK_LEFT, 0},          {WHEEL_DELTA * 2, 0, 0}};
    for (const auto& step : steps) {
        if (step.wheel)
            page->MouseWheel(50, 50, step.wheel, step.flags);
        else
            page->KeyDown(step.key, 0, false);
        page.Update();
        whole.Run("window.scrollTo(" + page.Run("scrollX") + ", " + page.Run("scrollY") + ")");
        wbkRepaintWholeOnScrollForTesting(true);
        whole.Update();
        wbkRepaintWholeOnScrollForTesting(false);
        int differing = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x)
                differing += page.Pixel(x, y) != whole.Pixel(x, y);
        }
        EXPECT_EQ(differing, 0) << "at " << page.Run("scrollX + ',' + scrollY");
    }
    EXPECT_NE(page.Run("scrollX"), "0");
}

TEST_F(ScrollTest, AnElementThatOverflowsScrollsInsideThePage)
{
    std::string rows;
    for (int i = 0; i < 50; ++i)
        rows += "<p style=\"background:#" + Hex(LineColour(i)) + "\"></p>";
    ASSERT_TRUE(page.LoadHtml("<html><head><style>body { margin: 0 } p { margin: 0; height: 20px }</style></head>"
                              "<body><div id=above style='height:40px;background:#00ff00'></div>"
                              "<div id=box style='margin-left:50px;width:200px;height:100px;overflow:auto;"
                              "border:2px solid #000000'>"
                              + rows
                              + "</div><div id=below style='height:600px;background:#0000ff'></div>"
                                "<script>var seen = [], box = document.getElementById('box');"
                                "box.addEventListener('scroll', "
                                "function (e) { seen.push(e.target.id + ':' + e.target.scrollTop); });"
                                "window.addEventListener('scroll', function () { seen.push('page:' + scrollY); });"
                                "</script></body></html>"));
    page.Update();
    // The box's content box is 200x100 at (52, 42); its bar is inside it.
    EXPECT_EQ(page.Pixel(100, 50), LineColour(0));
    EXPECT_EQ(page.Pixel(251 - 2, 80), kTrack);
    EXPECT_EQ(page.Run("box.scrollHeight + ' ' + box.clientHeight + ' ' + box.scrollWidth"), "1000 100 200");

    // The wheel over the box scrolls the box, not the page.
    EXPECT_TRUE(page->MouseWheel(100, 60, -WHEEL_DELTA, 0));
    page.Update();
    EXPECT_EQ(page.Run("box.scrollTop + ' ' + scrollY"), "60 0");
    EXPECT_EQ(page.Pixel(100, 42), LineColour(3));
    EXPECT_EQ(page.Pixel(100, 141), LineColour(7));
    // What scrolled out of the box is neither painted nor found outside it.
    EXPECT_EQ(page.Pixel(100, 20), 0x00FF00u);
    EXPECT_EQ(page.Pixel(100, 160), 0x0000FFu);
    page.Run("var hit = ''; document.addEventListener('mousedown', function (e) { hit = e.target.id; });");
    page->MouseEvent(WM_LBUTTONDOWN, 100, 20, WBK_LBUTTON);
    page->MouseEvent(WM_LBUTTONUP, 100, 20, 0);
    EXPECT_EQ(page.Run("hit"), "above");

    // At its end, the wheel goes on to the page.
    page.Run("box.scrollTop = 100000");
    page.Update();
    EXPECT_EQ(page.Run("box.scrollTop"), "900");
    EXPECT_EQ(page.Pixel(100, 141), LineColour(49));
    page->MouseWheel(100, 60, -WHEEL_DELTA, 0);
    page.Update();
    EXPECT_EQ(page.Run("box.scrollTop + ' ' + scrollY"), "900 60");
    // The box moved with the page.
    EXPECT_EQ(page.BoxOf("box").y, 40 - 60);
    EXPECT_EQ(page.Run("seen.join()"), "box:60,box:900,page:60");

    // The box's bar can be dragged too: its thumb (a tenth of the track, as
    // the box shows a tenth of its content) is at the bottom now; dragged
    // to the top, the box is back at its start.
    page.Run("scrollTo(0, 0)");
    page.Update();
    const int barX = 52 + 200 - kBar / 2;
    EXPECT_EQ(page.Pixel(barX, 138), kThumb);
    page->MouseEvent(WM_LBUTTONDOWN, barX, 138, WBK_LBUTTON);
    page->MouseEvent(WM_MOUSEMOVE, barX, 0, WBK_LBUTTON);
    page->MouseEvent(WM_LBUTTONUP, barX, 0, 0);
    page.Update();
    EXPECT_EQ(page.Run("box.scrollTop"), "0");
    EXPECT_EQ(page.Pixel(100, 42), LineColour(0));
}

TEST_F(ScrollTest, ScriptsScrollAndAPageThatFitsHasNoBar)
{
    LoadLongPage();
    page.Run("window.scrollTo(0, 1000)");
    page.Update();
    EXPECT_EQ(LineAt(page, 0), 50);
    page.Run("scrollBy(0, -10); document.documentElement.scrollTop += 5");
    page.Update();
    EXPECT_EQ(page.Run("scrollY + ' ' + pageYOffset + ' ' + document.documentElement.scrollTop"), "995 995 995");
    page.Run("scrollTo({ top: 1e12 })");
    page.Update();
    EXPECT_EQ(ScrollY(), kLines * kLineHeight - kHeight);
    page.Run("scrollTo(NaN, -5)");
    page.Update();
    EXPECT_EQ(ScrollY(), 0);

    // A page that fits shows no bar and does not scroll.
    ASSERT_TRUE(page.LoadHtml("<html><body style='margin:0;background:#ff0000'><p>short</p></body></html>"));
    page.Update();
    EXPECT_EQ(page.Pixel(kWidth - 1, kHeight - 1), 0xFF0000u);
    EXPECT_FALSE(page->MouseWheel(10, 10, -WHEEL_DELTA, 0));
    // overflow: hidden on the body: no bar, no scrolling by a person, but a
    // script still can.
    ASSERT_TRUE(page.LoadHtml(LongPage("<style>body { overflow: hidden }</style>")));
    page.Update();
    EXPECT_EQ(page.Pixel(kWidth - 1, 100), LineColour(5));
    EXPECT_FALSE(page->MouseWheel(10, 10, -WHEEL_DELTA, 0));
    page.Run("scrollTo(0, 40)");
    page.Update();
    EXPECT_EQ(LineAt(page, 0), 2);
}

TEST_F(ScrollTest, AFixedElementStaysInTheViewWhileTheDocumentScrolls)
{
    LoadLongPage("<style>#bar { position: fixed; left: 0; top: 250px; width: 100px; height: 30px; "
                 "background: #ff00ff }</style>",
                 "<div id=bar></div>");
    EXPECT_EQ(page.Pixel(50, 260), 0xFF00FFu);
    page->MouseWheel(200, 100, -2 * WHEEL_DELTA, 0);
    page.Update();
    EXPECT_EQ(page.Pixel(50, 260), 0xFF00FFu);
    EXPECT_EQ(page.Pixel(50, 240), LineColour((120 + 240) / kLineHeight));
    EXPECT_EQ(page.Pixel(300, 260), LineColour((120 + 260) / kLineHeight));
    EXPECT_EQ(page.BoxOf("bar"), (Area{0, 250, 100, 30}));
}

} // namespace
} // namespace kestrova::test
