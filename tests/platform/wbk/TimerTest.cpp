// setTimeout and setInterval run as the view updates, in the order their
// moments come; what they change shows after the next update.
#include "PageView.h"

#include <wbk_testing.h>

#include <gtest/gtest.h>

namespace kestrova::test {
namespace {

// The fixture pins the test clock at m_start before the page loads, so every timer's moment counts
// from there. At sets the clock to m_start plus an elapsed time and updates the view, which runs
// what is due. Log reads the page's log array and empties it, so each step sees only what ran
// since the previous one. TearDown hands the clock back.
class TimerTest : public testing::Test {
protected:
    void SetUp() override
    {
        wbkSetClockForTesting(m_now);
        ASSERT_NE(page.View(), nullptr);
        ASSERT_TRUE(page.LoadHtml("<html><body style=\"margin:0\"><div id=t style=\"font-size:20px\">0</div>"
                                  "<script>var log = [];</script></body></html>"));
        page.Update();
    }
    void TearDown() override { wbkSetClockForTesting(std::nullopt); }

    // Moves the clock on and updates the view.
    std::vector<Area> At(uint64_t elapsed)
    {
        // elapsed is measured from m_start, not added to the last call: calling At(20) twice sets
        // the same moment both times.
        wbkSetClockForTesting(m_start + elapsed);
        return page.Update();
    }

    std::string Log()
    {
        std::string log = page.Run("log.join()");
        page.Run("log = []");
        return log;
    }

    const uint64_t m_start = 1000000;
    uint64_t m_now = m_start;
    PageView page;
};

TEST_F(TimerTest, TimersFireInTheOrderOfTheirMoments)
{
    page.Run("setTimeout(function () { log.push('a30'); }, 30);"
             "setTimeout(function (x, y) { log.push('b10' + x + y); }, 10, '+', 1);"
             "var c = setInterval(function () { log.push('c20'); }, 20);"
             "setTimeout(\"log.push('d0')\");"
             "setTimeout(function () { log.push('e10'); }, 10);");
    // Timers due at one moment run in the order they were set, so b10 precedes e10, and b10 gets
    // the extra arguments '+' and 1. The interval set at 0 misses 60 and 80 and fires once at 100;
    // its next moment is then 120, so nothing runs at 119.
    const struct {
        uint64_t at;
        const char* log;
    } steps[] = {
        {0, "d0"}, {9, ""}, {10, "b10+1,e10"}, {20, "c20"}, {35, "a30"}, {40, "c20"}, {100, "c20"}, {119, ""},
    };
    for (const auto& step : steps) {
        At(step.at);
        EXPECT_EQ(Log(), step.log) << step.at;
    }
    page.Run("clearInterval(c)");
    At(200);
    EXPECT_EQ(Log(), "");
}

TEST_F(TimerTest, TimersClearedOrAddedByATimerWaitTheirTurn)
{
    page.Run("var later = setTimeout(function () { log.push('later'); }, 10);"
             "setTimeout(function () { log.push('first'); clearTimeout(later);"
             "  setTimeout(function () { log.push('nested'); }, 0); }, 5);"
             "setTimeout(function () { throw new Error('in a timer'); }, 5);"
             "setTimeout(function () { log.push('after the error'); }, 6);");
    // 'first' (due at 5) clears 'later' before its moment at 10. The throwing timer does not stop
    // 'after the error'. 'nested', added while timers run, waits for the next update even at delay
    // 0.
    At(20);
    EXPECT_EQ(Log(), "first,after the error");
    At(20);
    EXPECT_EQ(Log(), "nested");
    // Five timers were set above, so the next id is 6. setTimeout() without a function returns 0
    // and uses no id.
    EXPECT_EQ(page.Run("setTimeout() + ',' + setTimeout('', -5, 1) + ',' + clearTimeout('nonsense')"), "0,6,undefined");
}

TEST_F(TimerTest, ATimersTextChangeShowsAfterTheNextUpdate)
{
    page.Run("var n = 0; setInterval(function () { document.getElementById('t').textContent = ++n; }, 50);");
    Area box = page.BoxOf("t");
    // Nothing is due before 50, so no area is reported.
    EXPECT_TRUE(At(49).empty());
    std::vector<Area> areas = At(50);
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_EQ(areas[0].y, box.y);
    EXPECT_EQ(areas[0].h, box.h);
    EXPECT_EQ(page.Run("document.getElementById('t').textContent"), "1");
}

} // namespace
} // namespace kestrova::test
