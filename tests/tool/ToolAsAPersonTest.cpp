// The built tool as a person uses it: started as a program from its own
// folder on an X server of the test's own, clicked with the real X pointer
// (xdotool), and photographed from the screen. The screenshots are kept in
// the build folder (screenshots/).
#include "support/ChildProcess.h"
#include "support/TempDir.h"
#include "support/ToolRequests.h"
#include "support/ToolsServer.h"
#include "support/WaitFor.h"
#include "support/WinePrefix.h"

#include "services/FileDigest.h"

#include <gtest/gtest.h>

// After GoogleTest, whose names Xlib's None and Bool macros would hide.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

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
    // What the server does before the tool starts; the default serves a
    // package that is none.
    virtual void PrepareServer() { WriteFileBytes(m_packages.File("dotnetfx35.exe"), "not a real package"); }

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
        PrepareServer();

        ASSERT_TRUE(
            m_display.Start({ xvfb, "-displayfd", "3", "-screen", "0", "1280x800x24", "-nolisten", "tcp" }, {}, 3));
        const std::string number = m_display.ReadLine(20);
        ASSERT_FALSE(number.empty()) << "Xvfb did not start";
        // Everything started from here on inherits the display and the
        // server's address; the C: drive is the test's own (TestMain).
        setenv("DISPLAY", (":" + number).c_str(), 1);
        setenv("KESTROVA_DISPLAY", "x11", 1);
        setenv("KESTROVA_TOOLS_SERVER", server.BaseUrl().c_str(), 1);
        setenv("KESTROVA_STATS_PAGE", (server.BaseUrl() + "/client").c_str(), 1);
        StartTool();
    }

    // Starts the tool from its folder, as a person does, and waits for its
    // window and page.
    void StartTool()
    {
        auto started = std::chrono::steady_clock::now();
        ASSERT_TRUE(tool.Start({ "/bin/sh", "-c", "cd '" + m_folder.Path() + "' && exec ./Kestrova" }, {}));
        m_window = RunForLine({ m_xdotool, "search", "--sync", "--onlyvisible", "--name", "Net Framework" });
        ASSERT_FALSE(m_window.empty()) << "the tool's window did not appear";
        m_timeToWindow = std::chrono::steady_clock::now() - started;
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

    // Whether the window is on the screen.
    bool Visible()
    {
        return !RunForLine({ m_xdotool, "search", "--onlyvisible", "--name", "Net Framework" }).empty();
    }

    // The lines of the tool's local log, without their times; empty before
    // the tool has written any.
    std::string Log()
    {
        std::string lines;
        std::error_code missing;
        for (const auto& entry : std::filesystem::directory_iterator(m_folder.File("log"), missing))
            lines += ReadFileBytes(entry.path().string());
        return lines;
    }

    TempDir m_folder { "tool" };
    TempDir m_packages { "tool-packages" };
    ToolsServer server { m_packages.Path() };
    ChildProcess m_display;
    ChildProcess tool;
    std::string m_xdotool;
    std::string m_window;
    std::chrono::steady_clock::duration m_timeToWindow {};
};

TEST_F(ToolAsAPerson, ARefusedPackageIsToldInRedAndTheToolCloses)
{
    Screenshot("tool_started.png");

    // Tick .NET Framework 3.5 and install it.
    Click(406, 105);
    EXPECT_TRUE(WaitUntil([&] { return Pixel(405, 105) == "#1e5aa8"; })) << "the check box is not ticked";
    Click(84, 202);
    ASSERT_TRUE(WaitUntil([&] { return Pixel(25, 250) == "#c53030"; }, 60s)) << "the failure did not show";
    Screenshot("tool_refused.png");

    // The close button ends the program.
    Click(598, 22);
    EXPECT_EQ(tool.Wait(), 0);

    EXPECT_EQ(Events(), (std::vector<std::string> { "0/", "2/inst", "6/5", "5/" }));
    EXPECT_EQ(ReceivedGets(server.ReceivedJson()),
              std::vector<std::string> { "/uploads/tools/netframework/dotnetfx35.exe " + std::string(kDownloadUserAgent) })
        << "the package of 3.5, fetched once";
    EXPECT_NE(Log().find("outcome: .NET Framework 3.5: not installed: 未安装：安装包未通过校验，已删除"), std::string::npos)
        << Log();
}

// Closing while a version is still to install asks first; staying keeps the
// run going, closing ends the program: the worker, in the middle of its
// download, goes with the process.
TEST_F(ToolAsAPerson, ClosingDuringARunAsksFirst)
{
    // The download is held for longer than the whole test: were it to end,
    // the run would end with it and the second close would ask nothing. A
    // loaded machine takes several seconds for the clicks and looks below.
    server.Control(R"({"path": "/uploads", "delay": 600})");
    Click(406, 105);
    Click(84, 202);
    ASSERT_TRUE(WaitUntil([&] { return Events() == std::vector<std::string> { "0/", "2/inst" }; }));
    // The question's red border, at its left edge.
    Click(598, 22);
    ASSERT_TRUE(WaitUntil([&] { return Pixel(60, 180) == "#c53030"; })) << "no question";
    Screenshot("tool_close_asked.png");
    Click(261, 231);
    EXPECT_TRUE(WaitUntil([&] { return Pixel(60, 180) != "#c53030"; })) << "the question stayed";
    EXPECT_TRUE(Visible());

    Click(598, 22);
    ASSERT_TRUE(WaitUntil([&] { return Pixel(60, 180) == "#c53030"; }));
    Click(134, 231);
    EXPECT_EQ(tool.Wait(), 0);
    EXPECT_EQ(Events(), (std::vector<std::string> { "0/", "2/inst", "6/1" }));
}

// A statistics server that takes 7 seconds to answer each report holds up
// neither the window nor its close: the window shows as fast as ever, goes
// at once when closed, and the server still gets every report, in order,
// before the process ends.
class ToolWithASlowStatisticsServer : public ToolAsAPerson {
protected:
    void PrepareServer() override
    {
        ToolAsAPerson::PrepareServer();
        server.Control(R"({"path": "/Api/saveToolLog", "delay": 7})");
    }
};

TEST_F(ToolWithASlowStatisticsServer, TheWindowShowsAtOnceAndTheReportsStillGoOutInOrder)
{
    EXPECT_LT(m_timeToWindow, 3s);
    Click(406, 105);
    Click(84, 202);
    ASSERT_TRUE(WaitUntil([&] { return Pixel(25, 250) == "#c53030"; }, 60s)) << "the run did not end";
    Click(598, 22);
    auto closed = std::chrono::steady_clock::now();
    EXPECT_TRUE(WaitUntil([&] { return !Visible(); }, 2s)) << "the window stayed";
    EXPECT_LT(std::chrono::steady_clock::now() - closed, 2s);
    EXPECT_EQ(tool.Wait(), 0);
    // Each attempt gives up after 5 seconds, before the server answers, and
    // a report is tried three times, as ever: the server takes each event up
    // to three times, and the events in their order.
    std::vector<std::string> events = Events();
    std::vector<std::string> distinct;
    for (const std::string& event : events) {
        if (distinct.empty() || distinct.back() != event)
            distinct.push_back(event);
    }
    EXPECT_EQ(distinct, (std::vector<std::string> { "0/", "2/inst", "6/5", "5/" }));
    EXPECT_LE(events.size(), 3 * distinct.size());
}

// Versions into a real Wine prefix, as a person would: the stand-in
// installers of 2.0, 3.0 and 3.5 are served, and trusted through the digest
// list beside the tool.
class ToolInstallingIntoAPrefix : public ToolAsAPerson {
protected:
    void PrepareServer() override
    {
        ASSERT_TRUE(m_prefix.Ready()) << m_prefix.Problem();
        std::string digests;
        for (const char* name : { "NetFx20SP2_x64.exe", "dotnetfx3.exe", "dotnetfx35.exe" }) {
            std::string bytes = ReadFileBytes(std::string(KESTROVA_STANDIN_DIR) + "/" + name);
            ASSERT_FALSE(bytes.empty()) << "the stand-in installers are built with MinGW-w64";
            WriteFileBytes(m_packages.File(name), bytes);
            digests += Sha256OfBytes(bytes.data(), bytes.size()) + "  " + name + "\n";
        }
        WriteFileBytes(m_folder.File("packages.sha256"), digests);
        setenv("KESTROVA_STANDIN_SECONDS", "1", 1);
    }
    void TearDown() override { unsetenv("KESTROVA_STANDIN_SECONDS"); }

    // Tells a stand-in installer to end with the given code.
    void EndStandInWith(const std::string& package, const std::string& code)
    {
        std::filesystem::create_directories(m_prefix.DriveC("kestrova_standins"));
        WriteFileBytes(m_prefix.DriveC("kestrova_standins/" + package + ".exitcode"), code);
    }

    // The pixels of the status line under a version's check box (1 to 6,
    // three to a row) drawn in the green of "已安装": the line is empty or
    // grey otherwise.
    int GreenPixelsUnderVersion(int position)
    {
        const int left = 24 + 186 * ((position - 1) % 3) + 26;
        const int top = 114 + 40 * ((position - 1) / 3);
        return CountPixels(left, top, left + 150, top + 18, [](int red, int green, int blue) {
            return green >= red + 40 && green >= blue + 20;
        });
    }

    // How many pixels of the window's rectangle [x0, x1) x [y0, y1), as the
    // X server shows them, the test takes.
    template <typename Test> int CountPixels(int x0, int y0, int x1, int y1, Test test)
    {
        ::Display* display = XOpenDisplay(nullptr);
        if (!display)
            return -1;
        // A rectangle off the screen fails the one request, not the test.
        XSetErrorHandler([](::Display*, XErrorEvent*) { return 0; });
        int count = -1;
        ::Window child = 0;
        int rootX = 0, rootY = 0;
        const ::Window window = std::stoul(m_window);
        XTranslateCoordinates(display, window, DefaultRootWindow(display), x0, y0, &rootX, &rootY, &child);
        if (XImage* image
            = XGetImage(display, DefaultRootWindow(display), rootX, rootY, x1 - x0, y1 - y0, AllPlanes, ZPixmap)) {
            count = 0;
            for (int y = 0; y < y1 - y0; ++y) {
                for (int x = 0; x < x1 - x0; ++x) {
                    // A 24-bit TrueColor server, as Xvfb here is: 0xRRGGBB.
                    const unsigned long pixel = XGetPixel(image, x, y);
                    count += test(static_cast<int>(pixel >> 16 & 0xff), static_cast<int>(pixel >> 8 & 0xff),
                                  static_cast<int>(pixel & 0xff))
                        ? 1
                        : 0;
                }
            }
            XDestroyImage(image);
        }
        XCloseDisplay(display);
        return count;
    }

    WinePrefix m_prefix;
};

// One of the two installers fails (the stand-in for 3.5 is told to end with
// 1603): the page says, in red, that one did not install, and which and why.
TEST_F(ToolInstallingIntoAPrefix, OneVersionInstallsAndOneFails)
{
    EndStandInWith("dotnetfx35.exe", "1603");
    Click(34, 105);
    Click(406, 105);
    Click(84, 202);
    ASSERT_TRUE(WaitUntil([&] { return Pixel(25, 250) == "#c53030"; }, 300s)) << "the run did not end";
    // The marks of what the prefix now has come once its Wine server has
    // saved the registry.
    WaitUntil([&] { return Log().find("installed versions: 1") != std::string::npos; }, 60s);
    Screenshot("tool_one_failed.png");
    EXPECT_NE(Log().find("outcome: .NET Framework 2.0: installed: 已安装"), std::string::npos) << Log();
    EXPECT_NE(Log().find("outcome: .NET Framework 3.5: not installed: 安装失败（错误码 1603）"), std::string::npos)
        << Log();
    EXPECT_NE(Log().find("install run ended: 1 of 2 versions installed"), std::string::npos);
    Click(598, 22);
    EXPECT_EQ(tool.Wait(), 0);
    EXPECT_EQ(Events(), (std::vector<std::string> { "0/", "2/inst", "6/5", "5/" }));
}

// 2.0, 3.0 and 3.5 are ticked, and the server has 3.0's package with one byte
// changed: it is refused and removed, never started, the page says so, and
// 3.5 after it still installs. The tool is closed and started again, and the
// second run shows, before anything is ticked, what the first installed:
// "已安装" in green under 2.0 and 3.5 and nothing under the others; 2.0,
// installed again from there, comes from the tools folder, not the server.
// Both runs are photographed.
TEST_F(ToolInstallingIntoAPrefix, ARefusedPackageStartsNothingAndASecondRunShowsWhatTheFirstInstalled)
{
    std::string tampered = ReadFileBytes(m_packages.File("dotnetfx3.exe"));
    tampered[tampered.size() / 2] ^= 1;
    WriteFileBytes(m_packages.File("dotnetfx3.exe"), tampered);
    Click(34, 105);
    Click(220, 105);
    Click(406, 105);
    Click(84, 202);
    ASSERT_TRUE(WaitUntil([&] { return Log().find("install run ended") != std::string::npos; }, 300s))
        << "the run did not end: " << Log();
    EXPECT_NE(Log().find("install run ended: 2 of 3 versions installed"), std::string::npos) << Log();
    EXPECT_NE(Log().find("outcome: .NET Framework 3.0: not installed: 未安装：安装包未通过校验，已删除"),
              std::string::npos)
        << Log();
    EXPECT_NE(Log().find("outcome: .NET Framework 3.5: installed: 已安装"), std::string::npos) << Log();
    // In red on the page, and nothing of 3.0 left or started in the prefix.
    EXPECT_TRUE(WaitUntil([&] { return Pixel(25, 250) == "#c53030"; })) << Pixel(25, 250);
    EXPECT_FALSE(std::filesystem::exists(m_prefix.DriveC("zarvel_tools/dotnetfx3.exe")));
    EXPECT_FALSE(std::filesystem::exists(m_prefix.DriveC("kestrova_standins/dotnetfx3.exe.log")));
    // The marks come once the prefix's Wine server has saved the registry.
    EXPECT_TRUE(WaitUntil([&] { return Log().find("installed versions: 1,3") != std::string::npos; }, 60s))
        << Log();
    Screenshot("tool_run1_installed.png");
    Click(598, 22);
    ASSERT_EQ(tool.Wait(), 0);

    // The second run, with a fresh log, from the same folder into the same
    // prefix.
    std::filesystem::remove_all(m_folder.File("log"));
    StartTool();
    ASSERT_TRUE(WaitUntil([&] { return Log().find("installed versions: 1,3") != std::string::npos; }, 60s))
        << "the second run did not read what the first installed: " << Log();
    EXPECT_TRUE(WaitUntil([&] { return GreenPixelsUnderVersion(1) > 10 && GreenPixelsUnderVersion(3) > 10; }))
        << "no mark under 2.0 or 3.5: " << GreenPixelsUnderVersion(1) << ", " << GreenPixelsUnderVersion(3);
    for (int position : { 2, 4, 5, 6 })
        EXPECT_EQ(GreenPixelsUnderVersion(position), 0) << "a mark under version " << position;
    Screenshot("tool_run2_shows_installed.png");

    // An installed version may still be ticked, to repair it: its package,
    // kept in the tools folder and still matching, is not fetched again.
    Click(34, 105);
    Click(84, 202);
    ASSERT_TRUE(WaitUntil([&] { return Log().find("install run ended") != std::string::npos; }, 300s))
        << "the repair did not end: " << Log();
    EXPECT_NE(Log().find("install run ended: 1 of 1 versions installed"), std::string::npos) << Log();
    EXPECT_EQ(ReceivedGets(server.ReceivedJson()).size(), 3u) << "each package is fetched once, in the first run";
    Click(598, 22);
    EXPECT_EQ(tool.Wait(), 0);
}

} // namespace
} // namespace kestrova::test
