// The tool's real entry, run in the test's own process: its order, its
// window, its end. The entry takes its skin from the folder beside the
// running program, and the test program has none there, so the window is
// the skin window's empty one: no web view, no page, no page calls, and
// still the start event and the close event, in order.
#include "AppServer.h"

#include "app/ToolEntry.h"
#include "app/ToolState.h"

#include "support/ToolStateReset.h"
#include "support/WaitFor.h"

#include <gtest/gtest.h>

#include <thread>

namespace kestrova::test {
namespace {

using namespace std::chrono_literals;

TEST(ToolEntry, TheEntryCentresTitlesAndEndsWithItsEventsSent)
{
    AppServer().Reset();
    ASSERT_TRUE(ResetToolState());
    // A slow server: the entry returns only once the close event has gone
    // out, however long that takes.
    AppServer().Control(R"({"path": "/Api/saveToolLog", "delay": 1})");

    HWND window = nullptr;
    std::wstring title;
    RECT rect = {}, workArea = {};
    bool seen = false;
    std::thread user([&] {
        // The title is the last thing the entry sets before its loop.
        seen = WaitUntil(
            [&] {
                window = MainWindowHandle.load();
                if (!window)
                    return false;
                wchar_t text[64] = {};
                GetWindowTextW(window, text, 64);
                title = text;
                return title == kMainWindowTitle;
            },
            30s);
        GetWindowRect(window, &rect);
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &workArea, 0);
        PostMessageW(window, WM_CLOSE, 0, 0);
    });
    int code = RunTool(GetModuleHandleW(nullptr));
    user.join();

    ASSERT_TRUE(seen) << "the window never got its title";
    EXPECT_EQ(code, 0);
    // Centred in the work area.
    EXPECT_LE(std::abs((rect.left + rect.right) - (workArea.left + workArea.right)), 2);
    EXPECT_LE(std::abs((rect.top + rect.bottom) - (workArea.top + workArea.bottom)), 2);
    // The window, and its view, went before the entry returned; the events
    // had gone out by then.
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(ReportedEvents(), (std::vector<std::string> { "0/", "6/1" }));
}

} // namespace
} // namespace kestrova::test
