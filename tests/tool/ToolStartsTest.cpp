// The built tool started again and again on an X server, as people start it:
// every start shows its window, including a start right after the previous
// instance was killed in the middle of its run (the server, left without
// clients, resets itself just then), and with the server gone every start
// says why it shows nothing and ends with a failure code.
// GoogleTest before Xlib, whose None and Bool are macros.
#include <gtest/gtest.h>

#include "ToolOnDisplay.h"

#include "support/ChildProcess.h"
#include "support/TempDir.h"
#include "support/ToolsServer.h"
#include "support/WaitFor.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace kestrova::test {
namespace {

using namespace std::chrono_literals;

constexpr int kStarts = 200;
// Starts are made in rounds: most with the server up, the last few of each
// round with it stopped, after which it is started again.
constexpr int kRound = 50;
constexpr int kStartsWithoutServer = 4;
// The tool's message when its display cannot be opened.
constexpr char kDisplayFailure[] = "cannot open the X display";

// The name of a display no server holds now: no socket and no lock file.
// Servers started with -displayfd take the lowest free numbers, so the
// search starts far above them.
std::string UnusedDisplayName()
{
    for (int number = 900;; ++number) {
        const std::string n = std::to_string(number);
        if (!std::filesystem::exists("/tmp/.X11-unix/X" + n) && !std::filesystem::exists("/tmp/.X" + n + "-lock"))
            return ":" + n;
    }
}

// Everything the tool wrote to its standard error, its lines joined with
// " / ": a library's complaint names its function only after its first line.
std::string WhatItSaid(ChildProcess& tool)
{
    std::string said;
    for (int line = 0; line < 20; ++line) {
        std::string next = tool.ReadLine(1);
        if (next.empty())
            break;
        said += (said.empty() ? "" : " / ") + next;
    }
    return said;
}

// One lane of starts: a server of its own and the tool, started `count`
// times. What went wrong is added to `faults`, one line per start.
void RunLane(int lane, int count, const std::vector<std::string>& baseEnv, const ToolFolder& folder,
             std::vector<std::string>& faults)
{
    XServer server;
    if (!server.Start("1024x768x24")) {
        faults.push_back("lane " + std::to_string(lane) + ": Xvfb did not start");
        return;
    }
    std::string display = server.Name();
    bool up = true;
    for (int start = 0; start < count; ++start) {
        const std::string what = "lane " + std::to_string(lane) + " start " + std::to_string(start) + ": ";
        const bool serverUp = start % kRound < kRound - kStartsWithoutServer;
        if (serverUp && !up) {
            if (!server.Start("1024x768x24")) {
                faults.push_back(what + "Xvfb did not start again");
                return;
            }
            display = server.Name();
            up = true;
        }
        if (!serverUp && up) {
            server.Stop();
            up = false;
        }

        std::vector<std::string> env = baseEnv;
        // Without a server the tool looks at a display no server holds: the
        // number of the lane's stopped server may be taken at once by a
        // server another test starts.
        env.push_back("DISPLAY=" + (up ? display : UnusedDisplayName()));
        ChildProcess tool;
        // Its standard error comes back here.
        if (!tool.Start(folder.Command(env), {}, 2)) {
            faults.push_back(what + "the tool did not start");
            continue;
        }

        int code = 0;
        bool ended = false;
        if (!serverUp) {
            ended = WaitUntil([&] { return tool.Ended(code); }, 20s);
            std::string said = tool.ReadLine(5);
            if (!ended)
                faults.push_back(what + "without a server, the tool did not end");
            else if (code == 0)
                faults.push_back(what + "without a server, the tool ended with 0");
            else if (said.find(kDisplayFailure) == std::string::npos)
                faults.push_back(what + "without a server, the tool ended with " + std::to_string(code) +
                                 " and said \"" + said + "\"");
            continue;
        }

        // The test looks as xdotool's search does, with a short connection
        // for each look: when it closes one while no other client is left,
        // the server resets, and the tool's own connection may fall into
        // that moment, as it may on a desktop where a script polls.
        bool mapped = WaitUntil(
            [&] {
                if (tool.Ended(code)) {
                    ended = true;
                    return true;
                }
                XLook look(display);
                return look.Connected() && look.WindowOf(tool.Pid()).has_value();
            },
            30s);
        if (ended || !mapped)
            faults.push_back(what + (ended ? "the tool ended with " + std::to_string(code) : "no window after 30 s") +
                             " and said \"" + WhatItSaid(tool) + "\"");
        // Closed in the middle of its run: the next start follows at once.
        tool.Kill();
    }
}

TEST(ToolStarts, EveryStartMapsAWindowOrSaysWhyNot)
{
    ASSERT_FALSE(FindProgram("Xvfb").empty()) << "Xvfb comes with scripts/install-deps.sh";
    ToolFolder folder;
    TempDir packages { "tool-packages" };
    ToolsServer tools { packages.Path() };
    const std::vector<std::string> env = { "KESTROVA_DISPLAY=x11", "KESTROVA_TOOLS_SERVER=" + tools.BaseUrl(),
                                           "KESTROVA_STATS_PAGE=" + tools.BaseUrl() + "/client/page" };

    // Two lanes, each with its own server, keep both cores busy while one
    // tool waits on its display.
    constexpr int kLanes = 2;
    std::vector<std::vector<std::string>> faults(kLanes);
    const auto began = std::chrono::steady_clock::now();
    std::vector<std::thread> lanes;
    for (int lane = 0; lane < kLanes; ++lane)
        lanes.emplace_back(RunLane, lane, kStarts / kLanes, std::cref(env), std::cref(folder), std::ref(faults[lane]));
    for (auto& lane : lanes)
        lane.join();
    const auto seconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began).count() / 1000.0;
    std::printf("%d starts in %.1f s\n", kStarts, seconds);

    std::vector<std::string> all;
    for (const auto& lane : faults)
        all.insert(all.end(), lane.begin(), lane.end());
    std::string listed;
    for (const std::string& fault : all)
        listed += "\n  " + fault;
    EXPECT_TRUE(all.empty()) << all.size() << " of " << kStarts << " starts went wrong:" << listed;
}

} // namespace
} // namespace kestrova::test
