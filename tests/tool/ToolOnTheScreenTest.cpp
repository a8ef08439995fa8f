// Where the built tool's window shows on screens of different sizes: in the
// middle of the work area, wholly visible, on a small screen as on a large
// one, and below a panel that a window manager keeps free at the top. Each
// case keeps a photograph of the whole screen in the build folder
// (screenshots/tool_on_<width>x<height>[_panel].png).
// GoogleTest before Xlib, whose None and Bool are macros.
#include <gtest/gtest.h>

#include "ToolOnDisplay.h"

#include "support/ChildProcess.h"
#include "support/TempDir.h"
#include "support/ToolsServer.h"
#include "support/WaitFor.h"

#include <X11/Xatom.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace kestrova::test {
namespace {

using namespace std::chrono_literals;

struct ScreenCase {
    const char* name;
    int width;
    int height;
    int panel; // the height of a panel at the top that the work area leaves out, or 0
    // Monitors set on the screen with xrandr --setmonitor (name, geometry,
    // output), and the primary one's place on the root; none: the screen is
    // the one monitor.
    std::vector<std::vector<std::string>> monitors = {};
    struct { int left, top, right, bottom; } primary = { 0, 0, 0, 0 };
};

const ScreenCase kScreens[] = {
    { "1024x768", 1024, 768, 0 },
    { "2560x1440", 2560, 1440, 0 },
    { "1024x768_panel", 1024, 768, 48 },
    // The primary monitor is the one on the right, set after the one on the
    // left, with the panel across both: the window is in the middle of the
    // primary's work area.
    { "2560x1440_primary_right", 2560, 1440, 48,
      { { "left", "1024/300x768/200+0+0", "none" }, { "*right", "1536/300x1440/200+1024+0", "screen" } },
      { 1024, 0, 2560, 1440 } },
};

// The tool started on a display against a tools server of its own.
struct ShownTool {
    // Starts it; its window once the page shows (its title band at the
    // window's top), or none.
    std::optional<MappedWindow> Show(const std::string& display, XLook& look)
    {
        if (!process.Start(folder.Command({ "DISPLAY=" + display, "KESTROVA_DISPLAY=x11",
                                            "KESTROVA_TOOLS_SERVER=" + tools.BaseUrl(),
                                            "KESTROVA_STATS_PAGE=" + tools.BaseUrl() + "/client/page" }),
                           {}))
            return std::nullopt;
        std::optional<MappedWindow> window;
        if (!WaitUntil([&] { return (window = look.WindowOf(process.Pid())).has_value(); }, 30s))
            return std::nullopt;
        auto pixel = [&](int x, int y) {
            ChildProcess probe;
            probe.Start({ KESTROVA_XSHOT, "--pixel", std::to_string(x), std::to_string(y),
                          std::to_string(window->xid) },
                        { "DISPLAY=" + display });
            return probe.ReadLine(10);
        };
        if (!WaitUntil([&] { return pixel(300, 10) == "#1e5aa8"; }, 30s))
            return std::nullopt;
        return look.WindowOf(process.Pid());
    }

    ToolFolder folder;
    TempDir packages { "tool-packages" };
    ToolsServer tools { packages.Path() };
    ChildProcess process;
};

// Named by the case in the test's output.
void PrintTo(const ScreenCase& screen, std::ostream* out)
{
    *out << screen.name;
}

class ToolOnTheScreen : public testing::TestWithParam<ScreenCase> {};

TEST_P(ToolOnTheScreen, ShowsInTheMiddleOfTheWorkAreaWhollyVisible)
{
    const ScreenCase& screen = GetParam();
    XServer server;
    ASSERT_TRUE(server.Start(std::to_string(screen.width) + "x" + std::to_string(screen.height) + "x24"))
        << "Xvfb comes with scripts/install-deps.sh";
    // The test's connection is held throughout, so the server keeps what is
    // set on its root.
    XLook look(server.Name());
    ASSERT_TRUE(look.Connected());
    auto work = screen.primary;
    if (work.right == 0)
        work = { 0, 0, screen.width, screen.height };
    for (const std::vector<std::string>& monitor : screen.monitors) {
        ChildProcess xrandr;
        std::vector<std::string> command = { FindProgram("xrandr"), "--setmonitor" };
        command.insert(command.end(), monitor.begin(), monitor.end());
        ASSERT_TRUE(xrandr.Start(command, { "DISPLAY=" + server.Name() }));
        ASSERT_EQ(xrandr.Wait(), 0) << "xrandr comes with scripts/install-deps.sh";
    }
    if (screen.panel) {
        // What a window manager with a panel at the top announces.
        work.top = std::max(work.top, screen.panel);
        long area[4] = { 0, screen.panel, screen.width, screen.height - screen.panel };
        XChangeProperty(look.Get(), DefaultRootWindow(look.Get()), XInternAtom(look.Get(), "_NET_WORKAREA", False),
                        XA_CARDINAL, 32, PropModeReplace, reinterpret_cast<unsigned char*>(area), 4);
        XSync(look.Get(), False);
    }

    ShownTool tool;
    std::optional<MappedWindow> window = tool.Show(server.Name(), look);
    ASSERT_TRUE(window) << "the tool's window or its page did not show";

    const std::string shots = std::string(KESTROVA_BINARY_DIR) + "/screenshots/";
    std::filesystem::create_directories(shots);
    ChildProcess shot;
    shot.Start({ KESTROVA_XSHOT, shots + "tool_on_" + screen.name + ".png" }, { "DISPLAY=" + server.Name() });
    EXPECT_TRUE(shot.Wait() == 0 && std::filesystem::exists(shots + "tool_on_" + screen.name + ".png"));

    // Wholly inside the work area.
    EXPECT_GE(window->x, work.left);
    EXPECT_GE(window->y, work.top);
    EXPECT_LE(window->x + window->width, work.right);
    EXPECT_LE(window->y + window->height, work.bottom);
    // In its middle, to the pixel that halving may lose.
    EXPECT_NEAR(window->x, (work.left + work.right) / 2 - window->width / 2, 1);
    EXPECT_NEAR(window->y, (work.top + work.bottom) / 2 - window->height / 2, 1);
}

// A drag begun in the title band follows the pointer wherever it goes until
// the button is released: one quick motion far out of the band, and out of
// the window, moves the window by the pointer's whole travel.
TEST(ToolDrag, AQuickDragOutOfTheBandMovesTheWindowByThePointersTravel)
{
    const std::string xdotool = FindProgram("xdotool");
    ASSERT_FALSE(xdotool.empty()) << "xdotool comes with scripts/install-deps.sh";
    XServer server;
    ASSERT_TRUE(server.Start("1280x1024x24"));
    XLook look(server.Name());
    ASSERT_TRUE(look.Connected());
    ShownTool tool;
    const std::optional<MappedWindow> before = tool.Show(server.Name(), look);
    ASSERT_TRUE(before) << "the tool's window or its page did not show";

    // Press in the band, then one motion to the left of the window and far
    // below it, then release.
    const int startX = before->x + 200, startY = before->y + 20;
    const int dx = -before->x - 100 + 150, dy = before->height + 150;
    auto xdo = [&](std::vector<std::string> args) {
        args.insert(args.begin(), xdotool);
        ChildProcess run;
        run.Start(args, { "DISPLAY=" + server.Name() });
        return run.Wait();
    };
    ASSERT_EQ(xdo({ "mousemove", std::to_string(startX), std::to_string(startY), "mousedown", "1" }), 0);
    ASSERT_EQ(xdo({ "mousemove", std::to_string(startX + dx), std::to_string(startY + dy) }), 0);
    ASSERT_EQ(xdo({ "mouseup", "1" }), 0);

    std::optional<MappedWindow> after;
    EXPECT_TRUE(WaitUntil(
        [&] {
            after = look.WindowOf(tool.process.Pid());
            return after && after->x == before->x + dx && after->y == before->y + dy;
        },
        10s))
        << "the window is at " << (after ? std::to_string(after->x) + "," + std::to_string(after->y) : "nowhere")
        << ", was at " << before->x << "," << before->y << ", the pointer moved by " << dx << "," << dy;
}

INSTANTIATE_TEST_SUITE_P(Screens, ToolOnTheScreen, testing::ValuesIn(kScreens),
                         [](const testing::TestParamInfo<ScreenCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace kestrova::test
