// The built tool as a person uses it: started as a program from its own
// folder on an X server of the test's own, clicked with the real X pointer
// (xdotool), and photographed from the screen. The screenshots are kept in
// the build folder (screenshots/tool_started.png and
// screenshots/tool_finished.png).
#include "support/ChildProcess.h"
#include "support/TempDir.h"
#include "support/ToolsServer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace kestrova::test {
namespace {

using namespace std::chrono_literals;

// Runs a program until it prints its first line or ends, for at most the
// given time; that line. A program still running then is stopped.
std::string RunForLine(const std::vector<std::string>& argv, int seconds = 30)
{
    ChildProcess child;
    if (!child.Start(argv, {}))
        return {};
    return child.ReadLine(seconds);
}

bool WaitFor(const std::function<bool()>& condition, std::chrono::seconds limit)
{
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(200ms);
    }
    return true;
}

TEST(ToolAsAPerson, TicksAVersionInstallsItSeesItFinishedAndCloses)
{
    const std::string xvfb = FindProgram("Xvfb");
    const std::string xdotool = FindProgram("xdotool");
    ASSERT_FALSE(xvfb.empty() || xdotool.empty()) << "Xvfb and xdotool come with scripts/install-deps.sh";
    const std::string xshot = KESTROVA_XSHOT;

    // The tool runs from a folder of its own, as deployed: the executable
    // with its skin and page beside it.
    TempDir folder("tool");
    for (const char* part : { "Kestrova", "skin", "tpl" })
        std::filesystem::copy(std::string(KESTROVA_TOOL_DIR) + "/" + part, folder.File(part),
                              std::filesystem::copy_options::recursive);

    TempDir packages("tool-packages");
    WriteFileBytes(packages.File("dotnetfx35.exe"), "not a real package");
    ToolsServer server(packages.Path());

    ChildProcess display;
    ASSERT_TRUE(display.Start({ xvfb, "-displayfd", "3", "-screen", "0", "1280x800x24", "-nolisten", "tcp" }, {}, 3));
    const std::string number = display.ReadLine(20);
    ASSERT_FALSE(number.empty()) << "Xvfb did not start";
    // Everything started from here on inherits the display and the
    // server's address; the C: drive is the test's own (TestMain).
    setenv("DISPLAY", (":" + number).c_str(), 1);
    setenv("KESTROVA_DISPLAY", "x11", 1);
    setenv("KESTROVA_TOOLS_SERVER", server.BaseUrl().c_str(), 1);
    setenv("KESTROVA_STATS_PAGE", (server.BaseUrl() + "/client/page").c_str(), 1);

    ChildProcess tool;
    ASSERT_TRUE(tool.Start({ "/bin/sh", "-c", "cd '" + folder.Path() + "' && exec ./Kestrova" }, {}));
    std::string window = RunForLine({ xdotool, "search", "--sync", "--onlyvisible", "--name", "Net Framework" });
    ASSERT_FALSE(window.empty()) << "the tool's window did not appear";

    auto pixel = [&](int x, int y) {
        return RunForLine({ xshot, "--pixel", std::to_string(x), std::to_string(y), window });
    };
    auto click = [&](int x, int y) {
        RunForLine({ xdotool, "mousemove", "--window", window, std::to_string(x), std::to_string(y), "click", "1" });
        std::this_thread::sleep_for(300ms);
    };
    const std::string shots = std::string(KESTROVA_BINARY_DIR) + "/screenshots/";
    std::filesystem::create_directories(shots);

    // The page is shown: its title band is at the top of the window.
    ASSERT_TRUE(WaitFor([&] { return pixel(300, 10) == "#1e5aa8"; }, 30s)) << pixel(300, 10);
    RunForLine({ xshot, shots + "tool_started.png", window });

    // Tick .NET Framework 3.5 and install it.
    click(406, 110);
    EXPECT_EQ(pixel(405, 110), "#1e5aa8") << "the check box is ticked";
    click(84, 202);
    ASSERT_TRUE(WaitFor([&] { return pixel(25, 300) == "#38a169"; }, 60s)) << "the finished state did not show";
    RunForLine({ xshot, shots + "tool_finished.png", window });
    EXPECT_TRUE(std::filesystem::exists(shots + "tool_finished.png"));

    // The close button ends the program.
    click(598, 22);
    EXPECT_EQ(tool.Wait(), 0);

    std::vector<std::string> events;
    bool fetched = false;
    for (const Json::Value& request : server.ReceivedJson()) {
        if (request["path"].asString() == "/uploads/tools/netframework/dotnetfx35.exe")
            fetched = true;
        if (request["path"].asString() != "/Api/saveToolLog")
            continue;
        std::string state, data;
        for (const Json::Value& part : request["parts"]) {
            if (part[0].asString() == "state")
                state = part[1].asString();
            if (part[0].asString() == "data")
                data = part[1].asString();
        }
        events.push_back(state + "/" + data);
    }
    EXPECT_TRUE(fetched);
    EXPECT_EQ(events, (std::vector<std::string> { "0/", "2/inst", "6/5", "5/" }));
}

} // namespace
} // namespace kestrova::test
