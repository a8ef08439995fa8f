// The tool's page (tpl/index.html) in the web view engine, driven by mouse
// events the way the web view window feeds them, with the tool's six
// functions bound to recorders, and checked by its pixels.
#include "platform/wbk/PageView.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace kestrova::test {
namespace {

constexpr uint32_t kBand = 0x1E5AA8;
constexpr uint32_t kChecked = 0x1E5AA8;
constexpr uint32_t kUnchecked = 0xFFFFFF;
constexpr uint32_t kButton = 0x1E5AA8;
constexpr uint32_t kButtonDisabled = 0xCBD5E0;
constexpr uint32_t kBarEmpty = 0xEBF4FF;
constexpr uint32_t kFill = 0x1E5AA8;
constexpr uint32_t kFinishedPanel = 0xF0FFF4;
constexpr uint32_t kFinishedEdge = 0x38A169;
constexpr uint32_t kFailedEdge = 0xC53030;

std::vector<std::string> g_calls;

std::string Utf8(const wchar_t* text)
{
    std::string out;
    for (; *text; ++text) {
        unsigned c = static_cast<unsigned>(*text);
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

jsValue Record(jsExecState es, const char* name, int ints, bool text)
{
    std::string call = name;
    for (int i = 0; i < ints; ++i)
        call += (i ? "," : " ") + std::to_string(jsToInt(es, jsArg(es, i)));
    if (text)
        call += " " + Utf8(jsToWString(es, jsArg(es, 0)).c_str());
    g_calls.push_back(call);
    return jsTrue();
}

jsValue Install(jsExecState es) { return Record(es, "Install", 0, true); }
jsValue Uninstall(jsExecState es) { return Record(es, "Uninstall", 0, false); }
jsValue FeedBack(jsExecState es) { return Record(es, "FeedBack", 1, false); }
jsValue CloseWnd(jsExecState es) { return Record(es, "CloseWnd", 0, false); }
jsValue NCHitTest(jsExecState es) { return Record(es, "NCHitTest", 2, false); }
jsValue NCHitEnd(jsExecState es) { return Record(es, "NCHitEnd", 0, false); }

class IndexPageTest : public testing::Test {
protected:
    static constexpr int kWidth = 620;
    static constexpr int kHeight = 400;

    void SetUp() override
    {
        jsBindFunction("NCHitTest", &NCHitTest, 2);
        jsBindFunction("NCHitEnd", &NCHitEnd, 0);
        jsBindFunction("CloseWnd", &CloseWnd, 0);
        jsBindFunction("FeedBack", &FeedBack, 1);
        jsBindFunction("Uninstall", &Uninstall, 0);
        jsBindFunction("Install", &Install, 1);
        g_calls.clear();
        ASSERT_NE(page.View(), nullptr);
        ASSERT_TRUE(page->LoadFile(WindowsPathOf(std::string(KESTROVA_SOURCE_DIR) + "/tpl/index.html").c_str()));
        page.Update();
    }

    void TearDown() override
    {
        // A person can look at the page as the test left it.
        if (const char* folder = getenv("KESTROVA_SHOT_DIR")) {
            const auto* info = testing::UnitTest::GetInstance()->current_test_info();
            page.SavePng(std::string(folder) + "/index_" + info->name() + ".png");
        }
    }

    void Click(int x, int y)
    {
        page->MouseEvent(WM_MOUSEMOVE, x, y, 0);
        page->MouseEvent(WM_LBUTTONDOWN, x, y, WBK_LBUTTON);
        page->MouseEvent(WM_LBUTTONUP, x, y, 0);
        page.Update();
    }

    // The box of the n-th element a selector finds.
    Area BoxOfSelector(const std::string& selector, int n = 0)
    {
        std::string text = page.Run("(function () { var r = document.querySelectorAll('" + selector + "')["
                                    + std::to_string(n) + "].getBoundingClientRect();"
                                    "return r.left + ' ' + r.top + ' ' + r.width + ' ' + r.height; })()");
        Area area {};
        EXPECT_EQ(std::sscanf(text.c_str(), "%d %d %d %d", &area.x, &area.y, &area.w, &area.h), 4) << text;
        return area;
    }

    void ClickSelector(const std::string& selector, int n = 0)
    {
        Area box = BoxOfSelector(selector, n);
        Click(box.x + box.w / 2, box.y + box.h / 2);
    }

    // The colour inside the n-th check box.
    uint32_t CheckBoxColour(int n)
    {
        Area box = BoxOfSelector(".check .box", n);
        return page.Pixel(box.x + 3, box.y + 3);
    }

    // The colour of a button with the mouse elsewhere.
    uint32_t ButtonColour(const std::string& id)
    {
        page->MouseEvent(WM_MOUSEMOVE, 1, kHeight - 1, 0);
        page.Update();
        Area box = page.BoxOf(id);
        return page.Pixel(box.x + 4, box.y + 4);
    }

    std::string Text(const std::string& id) { return page.Run("document.getElementById('" + id + "').textContent"); }

    void Progress(int value, const std::string& tip)
    {
        page.Run("initProgress({\"progress_tip\":\"" + tip + "\",\"progress_value\":" + std::to_string(value) + "});");
        page.Update();
    }

    PageView page { kWidth, kHeight };
};

TEST_F(IndexPageTest, ShowsTheBandTheSixVersionsAndTheButtons)
{
    EXPECT_EQ(page.Pixel(kWidth / 2, 4), kBand);
    const char* names[] = { ".NET Framework 2.0", ".NET Framework 3.0", ".NET Framework 3.5",
                            ".NET Framework 4.0", ".NET Framework 4.5", ".NET Framework 4.6" };
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(page.Run("document.querySelectorAll('.check')[" + std::to_string(i) + "].textContent"),
                  std::string("\u2713") + names[i]);
        EXPECT_EQ(CheckBoxColour(i), kUnchecked) << i;
        Area box = BoxOfSelector(".check", i);
        EXPECT_GT(box.y, 44) << "below the band";
        EXPECT_LE(box.x + box.w, kWidth) << i;
    }
    EXPECT_EQ(ButtonColour("install"), kButton);
    // Uninstall is outlined: white inside a border of the band's colour.
    EXPECT_EQ(ButtonColour("uninstall"), kUnchecked);
    Area uninstall = page.BoxOf("uninstall");
    EXPECT_EQ(page.Pixel(uninstall.x, uninstall.y + uninstall.h / 2), kButton);
    EXPECT_EQ(Text("install"), "\u5b89\u88c5");
    EXPECT_EQ(Text("uninstall"), "\u5378\u8f7d");
    EXPECT_EQ(page.Run("document.getElementById('progress').className"), "") << "no progress before a run";
    // The footer takes the bottom of the window.
    Area footer = page.BoxOf("footer");
    EXPECT_EQ(footer.y + footer.h, kHeight);
}

TEST_F(IndexPageTest, ChosenVersionsGoToInstallAndTheRunDisablesEverything)
{
    ClickSelector(".check", 0);
    ClickSelector(".check", 2);
    EXPECT_EQ(CheckBoxColour(0), kChecked);
    EXPECT_EQ(CheckBoxColour(1), kUnchecked);
    EXPECT_EQ(CheckBoxColour(2), kChecked);
    ClickSelector("#install");
    EXPECT_EQ(g_calls, std::vector<std::string> { "Install 1,3" });
    EXPECT_EQ(ButtonColour("install"), kButtonDisabled);
    EXPECT_EQ(ButtonColour("uninstall"), kButtonDisabled);

    // During the run nothing can be chosen or started.
    ClickSelector(".check", 1);
    ClickSelector("#install");
    ClickSelector("#uninstall");
    EXPECT_EQ(CheckBoxColour(1), kUnchecked);
    EXPECT_EQ(g_calls.size(), 1u);
}

TEST_F(IndexPageTest, ProgressFillsTheBarWithThePercentageAndTip)
{
    ClickSelector(".check", 5);
    ClickSelector("#install");
    Progress(33, "\u6b63\u5728\u4e0b\u8f7d.NET Framework 4.6\uff0c\u8bf7\u7a0d\u540e...");
    EXPECT_EQ(Text("percent"), "33%");
    EXPECT_EQ(Text("tip"), "\u6b63\u5728\u4e0b\u8f7d.NET Framework 4.6\uff0c\u8bf7\u7a0d\u540e...");
    Area bar = page.BoxOf("bar");
    Area fill = page.BoxOf("fill");
    EXPECT_EQ(fill.w, (bar.w - 2) * 33 / 100);
    EXPECT_EQ(page.Pixel(fill.x + 2, fill.y + 4), kFill);
    EXPECT_EQ(page.Pixel(fill.x + fill.w + 2, fill.y + 4), kBarEmpty);
    EXPECT_GT(page.CountNot(Area { bar.x, bar.y + bar.h + 2, bar.w, 18 }, 0xFFFFFF), 50) << "the tip is drawn";

    Progress(98, "\u6b63\u5728\u7b49\u5f85\u5b89\u88c5\u5b8c\u6210\uff0c\u8bf7\u7a0d\u540e...");
    fill = page.BoxOf("fill");
    EXPECT_EQ(fill.w, (bar.w - 2) * 98 / 100);
}

TEST_F(IndexPageTest, FinishShowsTheRestartAdviceAndEnablesTheButtons)
{
    ClickSelector(".check", 0);
    ClickSelector("#install");
    Progress(100, "\u5b89\u88c5\u5b8c\u6210\uff0c\u5efa\u8bae\u91cd\u542f\u7535\u8111\u540e\u6d4b\u8bd5\u662f\u5426\u89e3\u51b3\u95ee\u9898");
    EXPECT_EQ(page.Run("document.getElementById('finished').className"), "") << "not before NotifyFinish";
    page.Run("NotifyFinish(0);");
    page.Update();

    Area panel = page.BoxOf("finished");
    ASSERT_GT(panel.h, 0);
    // Read near the bottom: the box the engine reports for an element with
    // a top margin starts at its margin.
    EXPECT_EQ(page.Pixel(panel.x + 1, panel.y + panel.h - 3), kFinishedEdge);
    EXPECT_EQ(page.Pixel(panel.x + panel.w - 3, panel.y + panel.h - 3), kFinishedPanel);
    EXPECT_NE(page.Run("document.getElementById('finished').textContent").find(
                  "\u5efa\u8bae\u91cd\u542f\u7535\u8111\u540e\u6d4b\u8bd5\u662f\u5426\u89e3\u51b3\u95ee\u9898"),
              std::string::npos);
    EXPECT_EQ(Text("percent"), "100%");
    EXPECT_EQ(ButtonColour("install"), kButton);
    // Where scripts/run-tool.sh looks for the finished state; nothing
    // overlaps the footer.
    EXPECT_EQ(page.Pixel(25, 300), kFinishedEdge);
    EXPECT_LE(panel.y + panel.h, page.BoxOf("footer").y);

    // A new run can start, and it hides the finished state again.
    ClickSelector("#install");
    EXPECT_EQ(g_calls.back(), "Install 1");
    EXPECT_EQ(page.Run("document.getElementById('finished').className"), "");
}

TEST_F(IndexPageTest, ARejectedListShowsTheTipAsAFailure)
{
    ClickSelector(".check", 3);
    ClickSelector("#install");
    Progress(0, "\u6240\u9009\u7248\u672c\u65e0\u6548\uff0c\u672a\u5f00\u59cb\u5b89\u88c5");
    page.Run("NotifyFinish(1);");
    page.Update();
    Area bar = page.BoxOf("bar");
    EXPECT_EQ(page.Pixel(bar.x, bar.y + bar.h / 2), kFailedEdge);
    EXPECT_EQ(page.Run("document.getElementById('finished').className"), "");
    EXPECT_EQ(ButtonColour("install"), kButton);
}

TEST_F(IndexPageTest, TheOtherFunctionsOfThePage)
{
    struct Case {
        const char* what;
        const char* selector;
        std::vector<std::string> calls;
        // The note beside the buttons afterwards.
        std::string note;
    };
    const std::string choose = "请先选择要安装的版本。";
    const std::string started = "已启动卸载工具，请按其提示操作。";
    const Case cases[] = {
        { "Install with nothing chosen asks for a choice", "#install", {}, choose },
        { "Uninstall says what it started", "#uninstall", { "Uninstall" }, started },
        { "the feedback link", "#feedback", { "FeedBack 1" }, started },
        { "the close button, which starts no drag", "#close", { "CloseWnd" }, started },
    };
    for (const Case& c : cases) {
        g_calls.clear();
        ClickSelector(c.selector);
        EXPECT_EQ(g_calls, c.calls) << c.what;
        EXPECT_EQ(Text("note"), c.note) << c.what;
    }
}

// scripts/run-tool.sh and the test that drives the built tool with the X
// pointer click these points of the window, whose client area is the page.
TEST_F(IndexPageTest, ThePointsTheRunCommandClicksHitTheirElements)
{
    struct Case {
        const char* selector;
        int n;
        int x, y;
    };
    const Case cases[] = {
        { ".check", 0, 34, 110 }, { ".check", 1, 220, 110 }, { ".check", 2, 406, 110 },
        { ".check", 3, 34, 150 }, { ".check", 4, 220, 150 }, { ".check", 5, 406, 150 },
        { "#install", 0, 84, 202 }, { "#uninstall", 0, 220, 202 }, { "#close", 0, 598, 22 },
    };
    for (const Case& c : cases) {
        Area box = BoxOfSelector(c.selector, c.n);
        EXPECT_TRUE(c.x >= box.x && c.x < box.x + box.w && c.y >= box.y && c.y < box.y + box.h)
            << c.selector << " " << c.n << " is at " << box.x << "," << box.y << " " << box.w << "x" << box.h;
    }
}

TEST_F(IndexPageTest, TheBandDragsWhileTheButtonIsHeld)
{
    page->MouseEvent(WM_MOUSEMOVE, 100, 20, 0);
    page->MouseEvent(WM_LBUTTONDOWN, 100, 20, WBK_LBUTTON);
    page->MouseEvent(WM_MOUSEMOVE, 130, 25, WBK_LBUTTON);
    // The window captures the mouse, so moves outside the page still come.
    page->MouseEvent(WM_MOUSEMOVE, 700, -30, WBK_LBUTTON);
    page->MouseEvent(WM_LBUTTONUP, 700, -30, 0);
    page->MouseEvent(WM_MOUSEMOVE, 140, 30, 0);
    // A press below the band is no drag.
    page->MouseEvent(WM_LBUTTONDOWN, 300, 200, WBK_LBUTTON);
    page->MouseEvent(WM_MOUSEMOVE, 310, 210, WBK_LBUTTON);
    page->MouseEvent(WM_LBUTTONUP, 310, 210, 0);
    EXPECT_EQ(g_calls, (std::vector<std::string> { "NCHitTest 100,20", "NCHitTest 130,25", "NCHitTest 700,-30",
                                                    "NCHitEnd" }));
}

} // namespace
} // namespace kestrova::test
