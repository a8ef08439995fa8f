// A script that never returns is stopped at its time limit, wherever the
// page runs it: the stop is reported on the debugger output, and the page
// and the view go on working. The cases shorten the limit; one keeps the
// real five seconds.
#include "PageView.h"

#include <layer/DebugOutput.h>
#include <wbk_testing.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace kestrova::test {
namespace {

using Clock = std::chrono::steady_clock;

constexpr uint32_t kShortLimitMs = 150;

int StopsIn(const std::vector<std::string>& lines)
{
    int stops = 0;
    for (const std::string& line : lines)
        stops += line.find("wbk: a script ran longer than") != std::string::npos;
    return stops;
}

// A bound function the program takes its time in: the pause is what the
// test is about, since time spent outside the script must not count
// towards the script's limit.
jsValue SlowNative(jsExecState)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(kShortLimitMs + 100));
    return jsTrue();
}

class ScriptTimeLimitTest : public testing::Test {
protected:
    void SetUp() override
    {
        wbkSetScriptTimeLimitForTesting(kShortLimitMs);
        jsBindFunction("SlowNative", &SlowNative, 0);
        ASSERT_NE(page.View(), nullptr);
        win32::TakeDebugOutput();
    }
    void TearDown() override { wbkSetScriptTimeLimitForTesting(std::nullopt); }

    PageView page;
};

TEST_F(ScriptTimeLimitTest, EndlessScriptsOfEveryKindAreStoppedAndThePageGoesOn)
{
    ASSERT_TRUE(page.LoadHtml("<html><body><div id=d onclick='for (;;) {}'>x</div>"
                              "<script>var before = 1; while (true) {}</script>"
                              "<script>var after = before + 1;</script></body></html>"));
    EXPECT_EQ(StopsIn(win32::TakeDebugOutput()), 1);
    EXPECT_EQ(page.Run("after"), "2");

    const char* endless[] = {
        "for (;;) {}",
        "do { } while (1)",
        "var n = 0; while (n >= 0) n++",
        // Catching the stop does not keep a loop going.
        "for (;;) { try { for (;;) {} } catch (e) {} }",
        "function f() { try { f(); } finally { f(); } } f()",
        "var o = { get v() { for (;;) {} } }; o.v",
        "eval('while (1);')",
        "new Function('for (;;);')()",
        "Function('a', 'while (a) {}')(1)",
        "[1, 2].forEach(function () { while (true) {} })",
        "document.getElementById('d').addEventListener('mousedown', function () { while (1) {} });"
        "while (1) {}",
    };
    for (const char* script : endless) {
        auto started = Clock::now();
        EXPECT_EQ(page.Run(script), "") << script;
        auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started).count();
        EXPECT_GE(took, kShortLimitMs) << script;
        EXPECT_LT(took, 30 * kShortLimitMs) << script;
        EXPECT_EQ(StopsIn(win32::TakeDebugOutput()), 1) << script;
        // Every later run has its own time.
        EXPECT_EQ(page.Run("var s = 0; for (var i = 0; i < 100; i++) s += i; s"), "4950") << script;
    }

    // Listeners, on... attributes, timers and conversions run page code too.
    page.Update();
    Area box = page.BoxOf("d");
    page->MouseEvent(WM_LBUTTONDOWN, box.x + 2, box.y + 2, WBK_LBUTTON);
    EXPECT_EQ(StopsIn(win32::TakeDebugOutput()), 1);
    page->MouseEvent(WM_LBUTTONUP, box.x + 2, box.y + 2, 0);
    EXPECT_EQ(StopsIn(win32::TakeDebugOutput()), 1);
    jsValue looping = page->RunJS(L"({ toString: function () { for (;;) {} } })");
    EXPECT_EQ(jsToWString(page->GlobalExec(), looping), L"");
    EXPECT_EQ(StopsIn(win32::TakeDebugOutput()), 1);
    EXPECT_EQ(page.Run("document.getElementById('d').textContent"), "x");
}

TEST_F(ScriptTimeLimitTest, ATimerStoppedAtTheLimitEndsAndOthersGoOn)
{
    wbkSetClockForTesting(1000);
    ASSERT_TRUE(page.LoadHtml("<html><body><script>"
                              "var ticks = 0;"
                              "var endless = setInterval(function () { for (;;) {} }, 10);"
                              "setInterval(function () { ticks++; }, 10);"
                              "setTimeout('while (1);', 10);"
                              "</script></body></html>"));
    for (uint64_t at : {1010, 1020, 1030}) {
        wbkSetClockForTesting(at);
        page.Update();
    }
    wbkSetClockForTesting(std::nullopt);
    // The endless interval ran once; the text timer once; the other every
    // time.
    EXPECT_EQ(StopsIn(win32::TakeDebugOutput()), 2);
    EXPECT_EQ(page.Run("ticks"), "3");
}

TEST_F(ScriptTimeLimitTest, TimeSpentInBoundFunctionsIsNotTheScripts)
{
    ASSERT_TRUE(page.LoadHtml("<html><body></body></html>"));
    EXPECT_EQ(page.Run("SlowNative(); var n = 0; for (var i = 0; i < 10; i++) n++; n"), "10");
    EXPECT_EQ(StopsIn(win32::TakeDebugOutput()), 0);
}

TEST(ScriptTimeLimit, AnEndlessScriptIsStoppedAfterFiveSeconds)
{
    PageView page;
    ASSERT_NE(page.View(), nullptr);
    ASSERT_TRUE(page.LoadHtml("<html><body></body></html>"));
    win32::TakeDebugOutput();
    auto started = Clock::now();
    EXPECT_EQ(page.Run("while (true) {}"), "");
    auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started).count();
    EXPECT_GE(took, 5000);
    EXPECT_LT(took, 8000);
    std::vector<std::string> output = win32::TakeDebugOutput();
    EXPECT_EQ(StopsIn(output), 1);
    EXPECT_NE(output.front().find("longer than 5 s"), std::string::npos) << output.front();
    EXPECT_EQ(page.Run("1 + 1"), "2");
}

} // namespace
} // namespace kestrova::test
