// The stand-in for the tool's page, driven the way the tool drives it:
// check boxes drawn by the page toggle on click, the buttons call bound
// functions with the chosen versions, dragging the title band reports the
// mouse, and progress calls from the tool show after the next update.
#include "PageView.h"

#include <gtest/gtest.h>

namespace kestrova::test {
namespace {

// SetUp binds three native functions and then clears g_calls. Each bound function appends a line
// naming itself and its arguments, so a test checks the page's calls by comparing g_calls with the
// lines it expects. Click sends a move, a press and a release at one point. CentreOf asks the page
// for an element's bounding box and returns its centre.
std::vector<std::string> g_calls;

// Each character below 0x80 is kept, and any other character becomes '?'. For example, L"1,3"
// gives "1,3".
std::string Narrow(const std::wstring& text)
{
    std::string out;
    for (wchar_t c : text)
        out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    return out;
}

jsValue Install(jsExecState es)
{
    g_calls.push_back("Install " + Narrow(jsToWString(es, jsArg(es, 0))));
    return jsTrue();
}

jsValue NCHitTest(jsExecState es)
{
    g_calls.push_back("NCHitTest " + std::to_string(jsToInt(es, jsArg(es, 0))) + ","
                      + std::to_string(jsToInt(es, jsArg(es, 1))));
    return jsTrue();
}

jsValue NCHitEnd(jsExecState)
{
    g_calls.push_back("NCHitEnd");
    return jsTrue();
}

class ToolPageTest : public testing::Test {
protected:
    void SetUp() override
    {
        jsBindFunction("Install", &Install, 1);
        jsBindFunction("NCHitTest", &NCHitTest, 2);
        jsBindFunction("NCHitEnd", &NCHitEnd, 0);
        g_calls.clear();
        ASSERT_NE(page.View(), nullptr);
        ASSERT_TRUE(page.LoadTestPage("tool_page.html"));
        page.Update();
        // When WBK_SHOT is set, the loaded page's picture is saved to that path.
        if (const char* shot = getenv("WBK_SHOT"))
            page.SavePng(shot);
    }

    void Click(int x, int y)
    {
        // The move comes first so the page sees the pointer over the target before the press.
        page->MouseEvent(WM_MOUSEMOVE, x, y, 0);
        page->MouseEvent(WM_LBUTTONDOWN, x, y, WBK_LBUTTON);
        page->MouseEvent(WM_LBUTTONUP, x, y, 0);
    }

    // The centre of the n-th element a selector finds.
    std::pair<int, int> CentreOf(const std::string& selector, int n = 0)
    {
        std::string text = page.Run("(function () { var r = document.querySelectorAll('" + selector + "')["
                                    + std::to_string(n) + "].getBoundingClientRect();"
                                    "return (r.left + r.width / 2) + ' ' + (r.top + r.height / 2); })()");
        int x = 0, y = 0;
        // %d stops at a decimal point, so a fractional centre such as "40.5 20" gives 40 and 20.
        EXPECT_EQ(std::sscanf(text.c_str(), "%d %d", &x, &y), 2) << text;
        return {x, y};
    }

    PageView page{800, 600};
};

TEST_F(ToolPageTest, CheckBoxesToggleAndInstallSendsTheChosenVersions)
{
    EXPECT_EQ(page.Pixel(400, 10), 0x2B6CB0u) << "the title band";
    auto [x, y] = CentreOf(".check", 0);
    Click(x, y);
    std::vector<Area> areas = page.Update();
    ASSERT_FALSE(areas.empty());
    // Each repainted area must stay under 200 × 60 = 12,000 pixels.
    for (const Area& area : areas)
        EXPECT_LT(area.w * area.h, 200 * 60) << "only the check box repaints";
    EXPECT_EQ(page.Run("document.querySelectorAll('.checked').length"), "2");
    auto [ix, iy] = CentreOf("#install");
    Click(ix, iy);
    EXPECT_EQ(g_calls, std::vector<std::string>{"Install 1,3"});
}

TEST_F(ToolPageTest, DraggingTheBandReportsTheMouseUntilRelease)
{
    page->MouseEvent(WM_LBUTTONDOWN, 100, 20, WBK_LBUTTON);
    page->MouseEvent(WM_MOUSEMOVE, 110, 25, WBK_LBUTTON);
    // While the button is held, even a point outside the view (900, -40) is reported. The release
    // reports NCHitEnd, and the move after it reports nothing.
    page->MouseEvent(WM_MOUSEMOVE, 900, -40, WBK_LBUTTON);
    page->MouseEvent(WM_LBUTTONUP, 900, -40, 0);
    page->MouseEvent(WM_MOUSEMOVE, 120, 30, 0);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"NCHitTest 100,20", "NCHitTest 110,25", "NCHitTest 900,-40",
                                                  "NCHitEnd"}));
}

TEST_F(ToolPageTest, ProgressFromTheToolShowsAfterTheNextUpdate)
{
    page.Run("initProgress({\"progress_tip\":\"\u6b63\u5728\u4e0b\u8f7d.NET Framework 3.5\","
             "\"progress_value\":25});");
    page.Update();
    EXPECT_EQ(page.Run("document.getElementById('percent').textContent"), "25%");
    Area fill = page.BoxOf("fill");
    Area bar = page.BoxOf("bar");
    // 25% fills a quarter of the bar's width less 2. For example, a bar 402 wide gives a fill 100
    // wide.
    EXPECT_EQ(fill.w, (bar.w - 2) / 4);
    EXPECT_EQ(page.Pixel(fill.x + 2, fill.y + 2), 0x2B6CB0u);
    // This point is 2 pixels past the fill's right edge, in the part of the bar that is still
    // empty.
    EXPECT_EQ(page.Pixel(fill.x + fill.w + 2, fill.y + 2), 0xEBF4FFu);
    page.Run("NotifyFinish(0);");
    page.Update();
    EXPECT_EQ(page.Run("document.getElementById('tip').textContent"), "\u5b89\u88c5\u5b8c\u6210");
}

} // namespace
} // namespace kestrova::test
