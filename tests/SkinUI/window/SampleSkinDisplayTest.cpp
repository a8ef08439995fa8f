// The sample skin as a person sees it: opened as a real window on an X
// server of the test's own, photographed from the screen, its pixels
// checked at chosen points, then clicked with xdotool to show its other
// page. The screenshots are kept in the build folder
// (screenshots/sample_skin.png and screenshots/sample_skin_tab1.png).
#include "ScreenGrab.h"
#include "support/ChildProcess.h"

#include <gtest/gtest.h>

#include <layer/PathMapping.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

using namespace kestrova::test;

namespace {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;

struct PixelCheck {
    const char* what;
    int x;
    int y;
    uint32_t expected;
};

TEST(SampleSkinDisplayTest, TheSampleWindowShowsItsPartsAndItsTabsWork)
{
    const std::string xvfb = FindProgram("Xvfb");
    const std::string xdotool = FindProgram("xdotool");
    if (xvfb.empty() || xdotool.empty())
        GTEST_SKIP() << "Xvfb and xdotool are needed (scripts/install-deps.sh installs them)";

    // A display of our own.
    ChildProcess server;
    const std::string display = StartXvfb(server, kScreenWidth, kScreenHeight);
    ASSERT_FALSE(display.empty()) << "Xvfb did not start";
    const std::vector<std::string> env = {"DISPLAY=" + display, "KESTROVA_DISPLAY=x11"};

    // The window is a Win32 program: it takes the folder by its Windows name.
    ChildProcess window;
    ASSERT_TRUE(window.Start({KESTROVA_SAMPLE_PEER, win32::UnmapLinuxPath(KESTROVA_SAMPLE_SKIN_DIR), "40", "30"}, env));
    std::istringstream ready(window.ReadLine(30));
    std::string word;
    int left = 0, top = 0, width = 0, height = 0;
    ready >> word >> left >> top >> width >> height;
    ASSERT_EQ(word, "ready");
    EXPECT_EQ(left, 40);
    EXPECT_EQ(top, 30);
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 240);

    const std::string shots = std::string(KESTROVA_BINARY_DIR) + "/screenshots/";
    Screenshot first(kScreenWidth, kScreenHeight);
    ASSERT_TRUE(first.Take(display));
    EXPECT_TRUE(first.Save(shots + "sample_skin.png"));

    // Window coordinates of the skin: a 28-pixel caption bar, a 24-pixel
    // tab bar, then the side panel (90 wide) and the list, whose rows are
    // 24 high with 2 between them inside an inset of 4, and whose scroll
    // bar (10 wide, no buttons) lies along the list's right inset.
    const PixelCheck checks[] = {
        {"caption bar", 100, 10, 0x2D5A9B},
        {"close button", 305, 14, 0xD04040},
        {"maximise button", 278, 14, 0x3C6EB4},
        {"selected tab button", 40, 40, 0xFFFFFF},
        {"other tab button", 120, 40, 0xC8C8C8},
        {"tab bar beyond the buttons", 200, 40, 0xE0E0E0},
        {"side panel", 45, 150, 0xDCE6F0},
        {"first row's marker", 100, 64, 0x3A8FD8},
        {"first row's filler", 200, 64, 0xC0D4EA},
        {"first row's inset", 200, 57, 0xEAF2FB},
        {"gap between rows", 200, 81, 0xFFFFFF},
        {"second row's marker", 100, 90, 0x3A8FD8},
        {"scroll thumb's outline", 306, 100, 0x85E4FF},
        {"list below the thumb", 311, 200, 0xFFFFFF},
    };
    for (const PixelCheck& check : checks)
        EXPECT_EQ(first.At(left + check.x, top + check.y), check.expected)
            << check.what << " at " << check.x << ", " << check.y;
    // The round corner leaves the screen's own black there.
    EXPECT_EQ(first.At(left, top), 0x000000u);
    EXPECT_EQ(first.At(left - 1, top + 100), 0x000000u);

    // A click on the second tab button shows the tile page.
    ChildProcess click;
    ASSERT_TRUE(click.Start({xdotool, "mousemove", std::to_string(left + 120), std::to_string(top + 40), "click",
                             "1"},
                            env));
    EXPECT_EQ(click.Wait(), 0);
    EXPECT_EQ(window.ReadLine(30), "shown 1");
    Screenshot second(kScreenWidth, kScreenHeight);
    ASSERT_TRUE(second.Take(display));
    EXPECT_TRUE(second.Save(shots + "sample_skin_tab1.png"));
    // Tiles of 90 x 30 centred in cells of 106, rows as high as the tiles.
    EXPECT_EQ(second.At(left + 50, top + 67), 0xF2A33Au);
    EXPECT_EQ(second.At(left + 159, top + 67), 0x4CAF50u);
    EXPECT_EQ(second.At(left + 50, top + 100), 0x607D8Bu);
    EXPECT_EQ(second.At(left + 45, top + 150), 0xFFFFFFu);
}

} // namespace
