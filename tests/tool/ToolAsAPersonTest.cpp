// The built tool as a person uses it: started as a program from its own
// folder on an X server of the test's own, clicked with the real X pointer
// (xdotool), and photographed from the screen. The screenshots are kept in
// the build folder (screenshots/tool_started.png and
// screenshots/tool_finished.png).
#include "support/ChildProcess.h"
#include "support/TempDir.h"
#include "support/ToolRequests.h"
#include "support/ToolsServer.h"
#include "support/WaitFor.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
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

// The built tool on an X server of the test's own, against a local tools
// server, with helpers to look at it and click it.
class ToolAsAPerson : public testing::Test {
protected:
    void SetUp() override
    {
        const std::string xvfb = FindProgram("Xvfb");
        m_xdotool = FindProgram("xdotool");
        ASSERT_FALSE(xvfb.empty() || m_xdotool.empty()) << "Xvfb and xdotool come with scripts/install-deps.sh";

        // The tool runs from a folder of its own, as deployed: the executable
        // with its skin and page beside it.
        for (const char* part : { "Kestrova", "skin", "tpl" })
            std::filesystem::copy(std::string(KESTROVA_TOOL_DIR) + "/" + part, m_folder.File(part),
                                  std::filesystem::copy_options::recursive);
        WriteFileBytes(m_packages.File("dotnetfx35.exe"), "not a real package");

        ASSERT_TRUE(
            m_display.Start({ xvfb, "-displayfd", "3", "-screen", "0", "1280x800x24", "-nolisten", "tcp" }, {}, 3));
        const std::string number = m_display.ReadLine(20);
        ASSERT_FALSE(number.empty()) << "Xvfb did not start";
        // Everything started from here on inherits the display and the
        // server's address; the C: drive is the test's own (TestMain).
        setenv("DISPLAY", (":" + number).c_str(), 1);
        setenv("KESTROVA_DISPLAY", "x11", 1);
        setenv("KESTROVA_TOOLS_SERVER", server.BaseUrl().c_str(), 1);
        setenv("KESTROVA_STATS_PAGE", (server.BaseUrl() + "/client/page").c_str(), 1);

        ASSERT_TRUE(tool.Start({ "/bin/sh", "-c", "cd '" + m_folder.Path() + "' && exec ./Kestrova" }, {}));
        m_window = RunForLine({ m_xdotool, "search", "--sync", "--onlyvisible", "--name", "Net Framework" });
        ASSERT_FALSE(m_window.empty()) << "the tool's window did not appear";
        // The page is shown: its title band is at the top of the window.
        ASSERT_TRUE(WaitUntil([&] { return Pixel(300, 10) == "#1e5aa8"; }, 30s)) << Pixel(300, 10);
    }

    // The colour of a point of the window, as "#rrggbb".
    std::string Pixel(int x, int y)
    {
        return RunForLine({ KESTROVA_XSHOT, "--pixel", std::to_string(x), std::to_string(y), m_window });
    }

    // xdotool returns once the X server has the events; the tool takes them
    // in order, so a test waits only for what it wants to see.
    void Click(int x, int y)
    {
        RunForLine(
            { m_xdotool, "mousemove", "--window", m_window, std::to_string(x), std::to_string(y), "click", "1" });
    }

    // Keeps a screenshot of the window in the build folder.
    void Screenshot(const std::string& name)
    {
        const std::string shots = std::string(KESTROVA_BINARY_DIR) + "/screenshots/";
        std::filesystem::create_directories(shots);
        RunForLine({ KESTROVA_XSHOT, shots + name, m_window });
        EXPECT_TRUE(std::filesystem::exists(shots + name));
    }

    // The usage events the server took, as "state/data".
    std::vector<std::string> Events() { return ReportedEvents(server.ReceivedJson()); }

    TempDir m_folder { "tool" };
    TempDir m_packages { "tool-packages" };
    ToolsServer server { m_packages.Path() };
    ChildProcess m_display;
    ChildProcess tool;
    std::string m_xdotool;
    std::string m_window;
};

TEST_F(ToolAsAPerson, TicksAVersionInstallsItSeesItFinishedAndCloses)
{
    Screenshot("tool_started.png");

    // Tick .NET Framework 3.5 and install it.
    Click(406, 110);
    EXPECT_TRUE(WaitUntil([&] { return Pixel(405, 110) == "#1e5aa8"; })) << "the check box is not ticked";
    Click(84, 202);
    ASSERT_TRUE(WaitUntil([&] { return Pixel(25, 300) == "#38a169"; }, 60s)) << "the finished state did not show";
    Screenshot("tool_finished.png");

    // The close button ends the program.
    Click(598, 22);
    EXPECT_EQ(tool.Wait(), 0);

    EXPECT_EQ(Events(), (std::vector<std::string> { "0/", "2/inst", "6/5", "5/" }));
    EXPECT_EQ(ReceivedGets(server.ReceivedJson()),
              std::vector<std::string> { "/uploads/tools/netframework/dotnetfx35.exe " + std::string(kDownloadUserAgent) })
        << "the package of 3.5, fetched once";
}

// Closing while the run is still downloading ends the program normally: the
// worker, in the middle of its download, goes with the process.
TEST_F(ToolAsAPerson, ClosingDuringARunEndsTheProgramCleanly)
{
    server.Control(R"({"path": "/uploads", "delay": 3})");
    Click(406, 110);
    Click(84, 202);
    ASSERT_TRUE(WaitUntil([&] { return Events() == std::vector<std::string> { "0/", "2/inst" }; }));
    Click(598, 22);
    EXPECT_EQ(tool.Wait(), 0);
    EXPECT_EQ(Events(), (std::vector<std::string> { "0/", "2/inst", "6/1" }));
}

} // namespace
} // namespace kestrova::test
