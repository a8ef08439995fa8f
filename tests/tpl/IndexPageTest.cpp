// The tool's page (tpl/index.html) in the web view engine, driven by mouse
// events the way the web view window feeds them, with the tool's six
// functions bound to recorders, and checked by its pixels.
#include "platform/wbk/PageView.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace kestrova::test {
namespace {

// Colours packed in the same layout page.Pixel returns. Several names share one value, so a test
// tells them apart only by where it reads.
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
constexpr uint32_t kFailedText = 0xC53030;
constexpr uint32_t kInstalledText = 0x2F855A;

// Every call the page makes to a bound function, one line each. SetUp empties it, and tests
// compare it whole: ticking versions 0 and 2 and pressing Install leaves exactly "Install 1,3".
std::vector<std::string> g_calls;

// Encodes each wchar_t on its own as one, two or three UTF-8 bytes. For example, 0xE9 is below
// 0x800, so it becomes 0xC0|3 = 0xC3 followed by 0x80|0x29 = 0xA9.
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

// Builds one line from the name and a space-separated tail. The tail holds the first `ints`
// arguments as integers joined by commas and, when `text` is set, argument 0 read as a string. So
// NCHitTest(100, 20) gives "NCHitTest 100,20", and Install("1,3") gives "Install 1,3". Returning
// jsTrue makes every call succeed from the page's side.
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

// The number of arguments each recorder reads matches the count SetUp binds it with.
jsValue Install(jsExecState es) { return Record(es, "Install", 0, true); }
jsValue Uninstall(jsExecState es) { return Record(es, "Uninstall", 0, false); }
jsValue FeedBack(jsExecState es) { return Record(es, "FeedBack", 1, false); }
jsValue CloseWnd(jsExecState es) { return Record(es, "CloseWnd", 0, false); }
jsValue NCHitTest(jsExecState es) { return Record(es, "NCHitTest", 2, false); }
jsValue NCHitEnd(jsExecState es) { return Record(es, "NCHitEnd", 0, false); }

// Each test gets its own 620x400 PageView with tpl/index.html loaded and drawn, and an empty
// g_calls.
class IndexPageTest : public testing::Test {
protected:
    static constexpr int kWidth = 620;
    static constexpr int kHeight = 400;

    void SetUp() override
    {
        // All six names are bound before LoadFile, so they are in place before the page is loaded.
        jsBindFunction("NCHitTest", &NCHitTest, 2);
        jsBindFunction("NCHitEnd", &NCHitEnd, 0);
        jsBindFunction("CloseWnd", &CloseWnd, 0);
        jsBindFunction("FeedBack", &FeedBack, 1);
        jsBindFunction("Uninstall", &Uninstall, 0);
        jsBindFunction("Install", &Install, 1);
        // g_calls is global and outlives each test, so it is emptied here.
        g_calls.clear();
        ASSERT_NE(page.View(), nullptr);
        // The page is read from the source tree named by KESTROVA_SOURCE_DIR. Update follows, so
        // the first Pixel reads find a drawn page.
        ASSERT_TRUE(page->LoadFile(WindowsPathOf(std::string(KESTROVA_SOURCE_DIR) + "/tpl/index.html").c_str()));
        page.Update();
    }

    void TearDown() override
    {
        // A person can look at the page as the test left it.
        if (const char* folder = getenv("KESTROVA_SHOT_DIR")) {
            const auto* info = testing::UnitTest::GetInstance()->current_test_info();
            // Named after the test, so each test leaves its own file.
            page.SavePng(std::string(folder) + "/index_" + info->name() + ".png");
        }
    }

    void Click(int x, int y)
    {
        // A move, a press carrying WBK_LBUTTON and a release at one point. Update afterwards lets
        // pixel reads see the result.
        page->MouseEvent(WM_MOUSEMOVE, x, y, 0);
        page->MouseEvent(WM_LBUTTONDOWN, x, y, WBK_LBUTTON);
        page->MouseEvent(WM_LBUTTONUP, x, y, 0);
        page.Update();
    }

    // The box of the n-th element a selector finds.
    Area BoxOfSelector(const std::string& selector, int n = 0)
    {
        // The selector is pasted inside single quotes, so it must not contain one. The script
        // joins left, top, width and height with spaces for sscanf to read back. A fractional
        // value stops the %d scan, so the expectation fails and prints the text, and any unread
        // fields stay 0.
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
        // Clicks the centre: a box at 10,90 sized 180x30 is clicked at 100,105.
        Click(box.x + box.w / 2, box.y + box.h / 2);
    }

    // The colour inside the n-th check box.
    uint32_t CheckBoxColour(int n)
    {
        Area box = BoxOfSelector(".check .box", n);
        // Reads 3 pixels in from the box's top-left corner, so the reading falls inside the box
        // rather than on its edge.
        return page.Pixel(box.x + 3, box.y + 3);
    }

    // The colour of a button with the mouse elsewhere.
    uint32_t ButtonColour(const std::string& id)
    {
        // The mouse goes to the bottom-left corner first, so a hover on the button cannot change
        // the reading taken 4 pixels inside it.
        page->MouseEvent(WM_MOUSEMOVE, 1, kHeight - 1, 0);
        page.Update();
        Area box = page.BoxOf(id);
        return page.Pixel(box.x + 4, box.y + 4);
    }

    std::string Text(const std::string& id) { return page.Run("document.getElementById('" + id + "').textContent"); }

    void Progress(int value, const std::string& tip)
    {
        // The tip is pasted into the JSON unescaped, so it must not contain a double quote or a
        // backslash.
        page.Run("initProgress({\"progress_tip\":\"" + tip + "\",\"progress_value\":" + std::to_string(value) + "});");
        page.Update();
    }

    // The pixels of an area within 48 of a colour in each channel: text of
    // that colour, whose edges are smoothed into the background.
    int CountOf(const Area& area, uint32_t rgb)
    {
        // Counts a pixel only when all three 8-bit channels are within 48 of the target. Against
        // 0x102030, the pixel 0x405060 counts because every channel differs by exactly 48;
        // 0x415060 does not, because its top channel differs by 49.
        int count = 0;
        for (int y = area.y; y < area.y + area.h; ++y) {
            for (int x = area.x; x < area.x + area.w; ++x) {
                uint32_t pixel = page.Pixel(x, y);
                bool near = true;
                for (int shift : { 0, 8, 16 }) {
                    int a = static_cast<int>((pixel >> shift) & 0xFF), b = static_cast<int>((rgb >> shift) & 0xFF);
                    near = near && std::abs(a - b) <= 48;
                }
                count += near ? 1 : 0;
            }
        }
        return count;
    }

    // The page's own call for a version of the run.
    void VersionState(int index, int position, const std::string& stage, bool installed, const std::string& text)
    {
        // Sends an empty outcome each time. The stage and text are pasted unescaped. `index`
        // counts the run's versions from 0, and `position` is the version's place on the page from
        // 1.
        page.Run("ShowVersionState({\"index\":" + std::to_string(index) + ",\"position\":" + std::to_string(position)
                 + ",\"stage\":\"" + stage + "\",\"outcome\":\"\",\"installed\":" + (installed ? "true" : "false")
                 + ",\"text\":\"" + text + "\"});");
        page.Update();
    }

    // Built with the fixture's size before SetUp runs, so SetUp can check View() and load into it.
    PageView page { kWidth, kHeight };
};

TEST_F(IndexPageTest, ShowsTheBandTheSixVersionsAndTheButtons)
{
    // The top centre, 4 pixels down, must be the band.
    EXPECT_EQ(page.Pixel(kWidth / 2, 4), kBand);
    const char* names[] = { ".NET Framework 2.0", ".NET Framework 3.0", ".NET Framework 3.5",
                            ".NET Framework 4.0", ".NET Framework 4.5", ".NET Framework 4.6" };
    for (int i = 0; i < 6; ++i) {
        // The check mark is part of each cell's textContent, so the expected text starts with
        // U+2713 before the name.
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
    // The left edge at mid-height is the border, while ButtonColour's reading 4 pixels in is the
    // white inside.
    EXPECT_EQ(page.Pixel(uninstall.x, uninstall.y + uninstall.h / 2), kButton);
    EXPECT_EQ(Text("install"), "\u5b89\u88c5");
    EXPECT_EQ(Text("uninstall"), "\u5378\u8f7d");
    EXPECT_EQ(page.Run("document.getElementById('progress').className"), "") << "no progress before a run";
    // The footer takes the bottom of the window.
    Area footer = page.BoxOf("footer");
    // The footer ends exactly at the window's bottom edge.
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
    // Cells 0 and 2 reach Install as "1,3": the page counts versions from 1 and passes them as one
    // string.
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
    // Integer division; with bar.w = 402 the fill is 400 * 33 / 100 = 132 pixels wide.
    EXPECT_EQ(fill.w, (bar.w - 2) * 33 / 100);
    EXPECT_EQ(page.Pixel(fill.x + 2, fill.y + 4), kFill);
    // Two pixels past the fill's end must already be the empty bar.
    EXPECT_EQ(page.Pixel(fill.x + fill.w + 2, fill.y + 4), kBarEmpty);
    // A strip 18 pixels high starting 2 pixels below the bar must have more than 50 non-white
    // pixels.
    EXPECT_GT(page.CountNot(Area { bar.x, bar.y + bar.h + 2, bar.w, 18 }, 0xFFFFFF), 50) << "the tip is drawn";

    Progress(98, "\u6b63\u5728\u7b49\u5f85\u5b89\u88c5\u5b8c\u6210\uff0c\u8bf7\u7a0d\u540e...");
    fill = page.BoxOf("fill");
    // At 98%, with bar.w = 402, the fill is 400 * 98 / 100 = 392 pixels.
    EXPECT_EQ(fill.w, (bar.w - 2) * 98 / 100);
}

TEST_F(IndexPageTest, FinishShowsTheClosingTextInTheBarsPlaceAndEnablesTheButtons)
{
    ClickSelector(".check", 0);
    ClickSelector("#install");
    // Version 0 is marked installed before the finish, so the failure list below must stay empty.
    VersionState(0, 1, "ended", true, "已安装");
    Progress(100, "安装完成，建议重启电脑后测试是否解决问题");
    EXPECT_EQ(page.Run("document.getElementById('finished').className"), "") << "not before NotifyFinish";
    page.Run("NotifyFinish(0);");
    page.Update();

    Area panel = page.BoxOf("finished");
    // Asserted so that the reads near the panel's bottom stay within it.
    ASSERT_GT(panel.h, 0);
    // Read near the bottom: the box the engine reports for an element with
    // a top margin starts at its margin.
    EXPECT_EQ(page.Pixel(panel.x + 1, panel.y + panel.h - 3), kFinishedEdge);
    EXPECT_EQ(page.Pixel(panel.x + panel.w - 3, panel.y + panel.h - 3), kFinishedPanel);
    EXPECT_EQ(Text("finished-title"), "安装完成，建议重启电脑后测试是否解决问题");
    EXPECT_EQ(page.Run("document.querySelectorAll('#failures .item').length"), "0");
    EXPECT_EQ(Text("percent"), "100%");
    EXPECT_EQ(page.Run("document.getElementById('progress').className"), "") << "the panel takes the bar's place";
    EXPECT_EQ(ButtonColour("install"), kButton);
    // Where the tests and scripts/run-tool.sh look for the finished state.
    EXPECT_EQ(page.Pixel(25, 250), kFinishedEdge);
    EXPECT_LE(panel.y + panel.h, page.BoxOf("footer").y);

    // A new run can start, and it hides the finished state again.
    ClickSelector("#install");
    // Cell 0 is still ticked after the finish, so a second Install sends "1" with no new click.
    EXPECT_EQ(g_calls.back(), "Install 1");
    EXPECT_EQ(page.Run("document.getElementById('finished').className"), "");
}

// Beside each ticked version, what happens to it; at the end, in red, how
// many did not install, and below it which and why. Six versions that all
// fail fit above the footer.
TEST_F(IndexPageTest, EveryVersionThatDidNotInstallIsListedWithWhy)
{
    // All six cells are ticked, so positions 1 to 6 in the loop below each match a ticked cell.
    for (int i = 0; i < 6; ++i)
        ClickSelector(".check", i);
    ClickSelector("#install");
    VersionState(0, 1, "downloading", false, "正在下载 1.0 MB / 2.0 MB（50%）");
    EXPECT_EQ(page.Run("document.querySelectorAll('.check .state')[0].textContent"), "正在下载 1.0 MB / 2.0 MB（50%）");
    Area line = BoxOfSelector(".check .state", 0);
    // More than 30 non-white pixels in the state line.
    EXPECT_GT(page.CountNot(line, 0xFFFFFF), 30) << "the state is drawn under the name";
    Area check = BoxOfSelector(".check", 0);
    EXPECT_LE(line.y + line.h, check.y + check.h) << "inside its version's cell";

    const char* whys[] = { "安装失败（错误码 1603）", "安装已取消", "下载失败：服务器返回 HTTP 404",
                           "未安装：安装包未通过校验，已删除", "下载失败：无法连接服务器（网络错误 12029）",
                           "未安装：未找到 Wine，无法运行 Windows 安装程序" };
    for (int i = 0; i < 6; ++i)
        VersionState(i, i + 1, "ended", false, whys[i]);
    Progress(100, "有 6 个版本未安装成功，原因见下方列表");
    page.Run("NotifyFinish(0);");
    page.Update();

    EXPECT_EQ(page.Pixel(25, 250), kFailedEdge);
    EXPECT_EQ(Text("finished-title"), "有 6 个版本未安装成功，原因见下方列表");
    EXPECT_EQ(page.Run("document.querySelectorAll('#failures .item').length"), "6");
    // The page writes each failure as the version's name followed by its reason; item 2 holds
    // whys[2].
    EXPECT_EQ(page.Run("document.querySelectorAll('#failures .item')[2].textContent"),
              ".NET Framework 3.5：下载失败：服务器返回 HTTP 404");
    Area last = BoxOfSelector("#failures .item", 5);
    EXPECT_LE(last.y + last.h, page.BoxOf("footer").y) << "the list stays above the footer";
    // The state under a version that did not install is red.
    EXPECT_GT(CountOf(BoxOfSelector(".check .state", 2), kFailedText), 5);
}

TEST_F(IndexPageTest, InstalledVersionsAreMarkedAndStillTickable)
{
    // The list counts from 1, as Install's does, so "1,3" marks cells 0 and 2.
    page.Run("ShowInstalledVersions('1,3');");
    page.Update();
    EXPECT_EQ(page.Run("document.querySelectorAll('.check .state')[0].textContent"), "已安装");
    EXPECT_EQ(page.Run("document.querySelectorAll('.check .state')[1].textContent"), "");
    EXPECT_EQ(page.Run("document.querySelectorAll('.check .state')[2].textContent"), "已安装");
    EXPECT_GT(CountOf(BoxOfSelector(".check .state", 2), kInstalledText), 5);
    // A marked version can be ticked again, to repair it.
    ClickSelector(".check", 2);
    EXPECT_EQ(CheckBoxColour(2), kChecked);
    // No Update is needed here, as only text is read afterwards.
    page.Run("ShowInstalledVersions('');");
    EXPECT_EQ(page.Run("document.querySelectorAll('.check .state')[0].textContent"), "");
}

// A new action clears what the last one left; the note asking for a choice
// goes as soon as a version is ticked.
TEST_F(IndexPageTest, ANewActionClearsTheOldResult)
{
    // With nothing ticked, Install sends no call and shows a note instead.
    ClickSelector("#install");
    EXPECT_EQ(Text("note"), "请先选择要安装的版本。");
    ClickSelector(".check", 1);
    EXPECT_EQ(Text("note"), "");

    ClickSelector("#install");
    // Index 0 of the run is the version at position 2, that is cell 1, whose state line is read
    // below.
    VersionState(0, 2, "ended", true, "已安装");
    Progress(100, "安装完成，建议重启电脑后测试是否解决问题");
    page.Run("NotifyFinish(0);");
    // Uninstall after a finish must clear the panel, the progress bar and cell 1's state.
    ClickSelector("#uninstall");
    EXPECT_EQ(page.Run("document.getElementById('finished').className"), "");
    EXPECT_EQ(page.Run("document.getElementById('progress').className"), "");
    EXPECT_EQ(page.Run("document.querySelectorAll('.check .state')[1].textContent"), "");
    EXPECT_EQ(Text("note"), "已启动卸载工具，请按其提示操作。");
}

// Closing during a run asks first: from the page's close button, or when
// the tool asks the page (a close from outside).
TEST_F(IndexPageTest, ClosingDuringARunAsksFirst)
{
    auto shown = [&] { return page.Run("document.getElementById('confirm').className") == "shown"; };
    ClickSelector(".check", 2);
    ClickSelector("#install");
    // Cleared after Install, so only calls made while closing are counted.
    g_calls.clear();
    ClickSelector("#close");
    EXPECT_TRUE(shown());
    EXPECT_TRUE(g_calls.empty()) << "nothing closes before the answer";
    Area confirm = page.BoxOf("confirm");
    // The confirm box's left edge at mid-height is drawn in the failure colour.
    EXPECT_EQ(page.Pixel(confirm.x, confirm.y + confirm.h / 2), kFailedEdge);
    EXPECT_NE(page.Run("document.getElementById('confirm').textContent").find("尚未开始安装的版本将不会安装"),
              std::string::npos);
    ClickSelector("#confirm-stay");
    EXPECT_FALSE(shown());
    EXPECT_TRUE(g_calls.empty());

    // The same box opened by the tool rather than by the close button.
    page.Run("AskToClose();");
    page.Update();
    EXPECT_TRUE(shown());
    ClickSelector("#confirm-close");
    EXPECT_FALSE(shown());
    // Only the close answer sends CloseWnd.
    EXPECT_EQ(g_calls, std::vector<std::string> { "CloseWnd" });
}

TEST_F(IndexPageTest, FeedBackWithoutABrowserSaysSo)
{
    page.Run("FeedBackNotOpened();");
    EXPECT_EQ(Text("note"), "未能打开浏览器，请先安装 xdg-utils");
}

TEST_F(IndexPageTest, ARejectedListShowsTheTipAsAFailure)
{
    ClickSelector(".check", 3);
    ClickSelector("#install");
    // A rejected list ends at 0% and NotifyFinish(1).
    Progress(0, "\u6240\u9009\u7248\u672c\u65e0\u6548\uff0c\u672a\u5f00\u59cb\u5b89\u88c5");
    page.Run("NotifyFinish(1);");
    page.Update();
    Area bar = page.BoxOf("bar");
    // The bar's left edge turns to the failure colour, and the finished panel does not appear.
    EXPECT_EQ(page.Pixel(bar.x, bar.y + bar.h / 2), kFailedEdge);
    EXPECT_EQ(page.Run("document.getElementById('finished').className"), "");
    EXPECT_EQ(ButtonColour("install"), kButton);
}

TEST_F(IndexPageTest, TheOtherFunctionsOfThePage)
{
    struct Case {
        const char* what;
        const char* selector;
        // The calls expected from that one click, with g_calls emptied before it.
        std::vector<std::string> calls;
        // The note beside the buttons afterwards.
        std::string note;
    };
    const std::string choose = "请先选择要安装的版本。";
    const std::string started = "已启动卸载工具，请按其提示操作。";
    // The cases run in this order on one page. The note from Uninstall is still there when the
    // feedback link and the close button are clicked, so reordering the cases changes what they
    // expect. With no run going, close sends CloseWnd at once.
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
    // Page coordinates: the cells form two rows at y 105 and 145 and three columns at x 34, 220
    // and 406.
    const Case cases[] = {
        { ".check", 0, 34, 105 }, { ".check", 1, 220, 105 }, { ".check", 2, 406, 105 },
        { ".check", 3, 34, 145 }, { ".check", 4, 220, 145 }, { ".check", 5, 406, 145 },
        { ".check .box", 2, 406, 105 },
        { "#install", 0, 84, 202 }, { "#uninstall", 0, 220, 202 }, { "#close", 0, 598, 22 },
    };
    for (const Case& c : cases) {
        Area box = BoxOfSelector(c.selector, c.n);
        // Half-open boxes: a point on the right or bottom edge counts as outside.
        EXPECT_TRUE(c.x >= box.x && c.x < box.x + box.w && c.y >= box.y && c.y < box.y + box.h)
            << c.selector << " " << c.n << " is at " << box.x << "," << box.y << " " << box.w << "x" << box.h;
    }
}

TEST_F(IndexPageTest, TheBandDragsWhileTheButtonIsHeld)
{
    page->MouseEvent(WM_MOUSEMOVE, 100, 20, 0);
    // The press at 100,20 and each move while the button is held record NCHitTest with its point,
    // including points outside the page. The release records NCHitEnd. Moves with no button held
    // record nothing.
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
    // Four entries in all: nothing from the press at 300,200 or its drag.
    EXPECT_EQ(g_calls, (std::vector<std::string> { "NCHitTest 100,20", "NCHitTest 130,25", "NCHitTest 700,-30",
                                                    "NCHitEnd" }));
}

} // namespace
} // namespace kestrova::test
