// Drawing a band of a page and finding what is under a point hand the
// layout engine only the elements that reach the band or the point. A page
// with every kind of box that paints away from its place in the flow
// (lists numbered from their first item, floats, relative and absolute
// boxes with a z-index, content clipped by its box, boxes pulled up by a
// negative margin, tables, inline blocks, a box that scrolls inside the
// page, nested runs of lines) is scrolled by the wheel and the keys step
// by step; after every step its picture equals the picture of the same
// page at the same place drawn whole with every element walked, and what
// is under each point of a grid is what the whole walk finds.
#include "PageView.h"

#include <wbk_testing.h>

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace kestrova::test {
namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 300;

// Gives every element of the markup an id of its own ("e<n>", in
// document order), so that a target names the element it is.
std::string WithIds(const std::string& markup)
{
    std::string out;
    out.reserve(markup.size() * 5 / 4);
    int next = 0;
    for (size_t i = 0; i < markup.size(); ++i) {
        out += markup[i];
        if (markup[i] != '<' || i + 1 >= markup.size() || !std::isalpha(static_cast<unsigned char>(markup[i + 1])))
            continue;
        size_t end = markup.find_first_of(" >", i + 1);
        out.append(markup, i + 1, end - i - 1);
        out += " id=e" + std::to_string(next++);
        i = end - 1;
    }
    return out;
}

std::string Section(int s)
{
    std::string html;
    for (int i = 0; i < 30; ++i)
        html += "<p class='line" + std::string(i % 2 ? " odd" : "") + "'>Line " + std::to_string(i) + " of part "
                + std::to_string(s) + " <i>ff italic</i> gjy</p>";
    html += "<ol>";
    for (int i = 0; i < 25; ++i)
        html += "<li>Item</li>";
    html += "</ol>";
    html += "<div class=far>far<div class=abs></div></div>";
    html += "<div class=clip>clipped<div class=out></div></div>";
    html += "<div class=rel>moved up</div>";
    html += "<div class=fl></div><p>Text that wraps around the float beside it, long enough for several lines "
            "in a view four hundred pixels wide.</p><div style='clear: both'></div>";
    html += "<div>";
    for (int i = 0; i < 20; ++i)
        html += "<span class=ib></span>";
    html += "</div><div class=neg>pulled up</div><table>";
    for (int r = 0; r < 6; ++r)
        html += "<tr><td>r" + std::to_string(r) + "</td><td>cell</td><td class=dark>x</td></tr>";
    html += "</table><div class=box>";
    for (int i = 0; i < 30; ++i)
        html += "<p class=line>Inside line " + std::to_string(i) + "</p>";
    html += "</div><div><div>";
    for (int g = 0; g < 3; ++g) {
        html += "<div class=group>";
        for (int i = 0; i < 10; ++i)
            html += "<p class=line>Group " + std::to_string(g) + " line " + std::to_string(i) + "</p>";
        html += "</div>";
    }
    html += "</div></div><ul>";
    for (int i = 0; i < 10; ++i)
        html += "<li>Point</li>";
    return html + "</ul>";
}

std::string RichPage()
{
    std::string html = "<html><head><style>"
                       "body { margin: 8px; font: 13px sans-serif }"
                       ".line { margin: 0; padding: 2px 4px } .odd { background: #eeeeff }"
                       ".far { position: relative; height: 30px; background: #ccccff }"
                       ".abs { position: absolute; top: 200px; left: 200px; width: 80px; height: 40px;"
                       " background: #cc00cc }"
                       ".clip { overflow: hidden; height: 40px; position: relative; background: #ffdddd }"
                       ".out { position: absolute; left: 20px; top: 30px; width: 60px; height: 50px;"
                       " background: #00aa00 }"
                       ".rel { position: relative; top: -25px; left: 30px; width: 150px; height: 20px;"
                       " background: #ff8800; z-index: 2 }"
                       ".fl { float: left; width: 60px; height: 70px; background: #88ccff; margin: 2px }"
                       ".ib { display: inline-block; width: 30px; height: 18px; background: #99cc99; margin: 1px }"
                       ".neg { margin-top: -12px; background: #ffcc99; height: 24px }"
                       "table { border-collapse: collapse } td { border: 1px solid #333333; padding: 2px;"
                       " background: #eeeeee } .dark { background: #555555 }"
                       ".box { overflow: auto; height: 120px; border: 2px solid #444466; background: #ffffee }"
                       ".group { border-left: 3px solid #888888 }"
                       "</style></head><body>";
    for (int s = 0; s < 4; ++s)
        html += Section(s);
    return WithIds(html + "</body></html>");
}

class BandDrawingTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(page.View(), nullptr);
        ASSERT_NE(whole.View(), nullptr);
        const std::string html = RichPage();
        ASSERT_TRUE(page.LoadHtml(html));
        page.Update();
        ASSERT_TRUE(whole.LoadHtml(html));
        UpdateWhole();
        // What is under a point is told by the contextmenu event, which
        // changes nothing on the page.
        page.Run("var hit = ''; document.addEventListener('contextmenu', function (e) { hit = e.target.id; });");
    }

    void TearDown() override
    {
        wbkDrawEveryElementForTesting(false);
        wbkRepaintWholeOnScrollForTesting(false);
    }

    // The reference: the whole viewport painted, every element walked.
    void UpdateWhole()
    {
        wbkDrawEveryElementForTesting(true);
        wbkRepaintWholeOnScrollForTesting(true);
        whole.Update();
        wbkRepaintWholeOnScrollForTesting(false);
        wbkDrawEveryElementForTesting(false);
    }

    // Puts the reference where the page is: the document and the first
    // box that scrolls inside it.
    void FollowPage()
    {
        whole.Run("scrollTo(" + page.Run("scrollX") + ", " + page.Run("scrollY") + ");"
                  "document.querySelector('.box').scrollTop = "
                  + page.Run("document.querySelector('.box').scrollTop"));
        UpdateWhole();
    }

    int DifferingPixels()
    {
        int differing = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x)
                differing += page.Pixel(x, y) != whole.Pixel(x, y);
        }
        return differing;
    }

    // The id of the element under each point of a grid over the view.
    std::vector<std::string> Targets()
    {
        std::vector<std::string> targets;
        for (int y = 3; y < kHeight; y += 71) {
            for (int x = 5; x < kWidth; x += 79) {
                page.Run("hit = ''");
                page->ContextMenuEvent(x, y, 0);
                targets.push_back(std::to_string(x) + "," + std::to_string(y) + ": " + page.Run("hit"));
            }
        }
        return targets;
    }

    std::string Where() { return page.Run("scrollY + ' box ' + document.querySelector('.box').scrollTop"); }

    PageView page{kWidth, kHeight};
    PageView whole{kWidth, kHeight};
};

TEST_F(BandDrawingTest, AScrolledPageEqualsThePageDrawnWholeAtEveryStep)
{
    struct Step {
        int wheel;  // wheel delta, or 0 for the key
        UINT key;
        int x, y;   // where the wheel turns; -1: over the first inner box
    };
    const Step steps[] = {
        {-WHEEL_DELTA, 0, 100, 100},        {-3 * WHEEL_DELTA, 0, 100, 100},
        {-WHEEL_DELTA / 3, 0, 100, 100},    {-7 * WHEEL_DELTA, 0, 100, 100},
        {WHEEL_DELTA, 0, 100, 100},         {-25 * WHEEL_DELTA, 0, 100, 100},
        {WHEEL_DELTA / 2, 0, 100, 100},     {0, VK_NEXT, 0, 0},
        {-WHEEL_DELTA, 0, -1, -1},          {-WHEEL_DELTA / 3, 0, -1, -1},
        {-2 * WHEEL_DELTA, 0, -1, -1},      {-WHEEL_DELTA, 0, 100, 100},
        {0, VK_DOWN, 0, 0},                 {0, VK_END, 0, 0},
        {WHEEL_DELTA / 3, 0, 100, 100},     {2 * WHEEL_DELTA, 0, 100, 100},
    };
    page->Focus();
    bool boxSeen = false;
    bool bottomSeen = false;
    for (const Step& step : steps) {
        if (step.wheel && step.x < 0) {
            // The first inner box is brought into the view once, then the
            // wheel turns over it.
            if (!boxSeen) {
                page.Run("scrollTo(0, document.querySelector('.box').getBoundingClientRect().top + scrollY - 60)");
                page.Update();
                boxSeen = true;
            }
            Area box = page.BoxOf(page.Run("document.querySelector('.box').id"));
            page->MouseWheel(box.x + 40, box.y + 30, step.wheel, 0);
        } else if (step.wheel) {
            page->MouseWheel(step.x, step.y, step.wheel, 0);
        } else {
            page->KeyDown(step.key, 0, false);
        }
        page.Update();
        FollowPage();
        EXPECT_EQ(DifferingPixels(), 0) << "at " << Where();
        bottomSeen = bottomSeen || page.Run("scrollY + document.documentElement.clientHeight"
                                            " == document.documentElement.scrollHeight")
                                       == "true";
    }
    // The steps reached the bottom end and scrolled the inner box.
    EXPECT_TRUE(bottomSeen);
    EXPECT_NE(page.Run("document.querySelector('.box').scrollTop"), "0");
    EXPECT_GT(std::stoi(page.Run("document.documentElement.scrollHeight")), 4 * 1000);
}

TEST_F(BandDrawingTest, WhatIsUnderAPointIsWhatTheWholeWalkFinds)
{
    const int offsets[] = {0, 1037, 5000, 1000000};
    for (int offset : offsets) {
        page.Run("scrollTo(0, " + std::to_string(offset) + ")");
        page.Update();
        std::vector<std::string> culled = Targets();
        wbkDrawEveryElementForTesting(true);
        std::vector<std::string> walked = Targets();
        wbkDrawEveryElementForTesting(false);
        EXPECT_EQ(culled, walked) << "at " << Where();
        // The grid found elements, not only the body.
        int elements = 0;
        for (const std::string& target : culled)
            elements += target.find(": e") != std::string::npos;
        EXPECT_GT(elements, 0) << "at " << Where();
    }
}

} // namespace
} // namespace kestrova::test
