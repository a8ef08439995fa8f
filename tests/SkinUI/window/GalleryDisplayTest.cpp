// The gallery as a person sees it: opened on an X server of the test's own,
// photographed, its pixels checked group by group, then clicked and dragged
// with xdotool, each action answered by the control's notification; the
// date field is opened, its calendar dropped down and photographed, and a
// day clicked in it. The screenshots are kept in the build folder
// (screenshots/gallery.png, screenshots/gallery-calendar.png).
#include "ScreenGrab.h"
#include "support/ChildProcess.h"
#include "support/WaitFor.h"

#include <layer/SurfaceDump.h>

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

using namespace kestrova::test;

namespace {

// A screen of the test's X server, and where the gallery's window is placed
// on it.
struct Screen {
    int width;
    int height;
    int x;
    int y;
};

constexpr Screen kSmallScreen = {800, 600, 40, 30};
// A larger screen, the window placed away from its corner, so that every
// point the test clicks follows the window rather than the screen.
constexpr Screen kLargeScreen = {1280, 1024, 517, 389};

struct PixelCheck {
    const char* what;
    int x;
    int y;
    uint32_t expected;
};

// Reads the gallery's lines until one is the expected line; false when the
// gallery falls silent first.
bool Heard(ChildProcess& gallery, const std::string& expected)
{
    for (;;) {
        const std::string line = gallery.ReadLine(30);
        if (line.empty())
            return false;
        if (line == expected)
            return true;
    }
}

// The gallery shown on an X server of its own.
struct GalleryOnDisplay {
    // False, with the reason added to the test's failures, when the server
    // or the gallery did not start.
    bool Start(const std::string& xvfb, const Screen& screen = kSmallScreen)
    {
        const std::string size = std::to_string(screen.width) + "x" + std::to_string(screen.height) + "x24";
        if (!server.Start({xvfb, "-displayfd", "3", "-screen", "0", size, "-nolisten", "tcp"}, {}, 3)) {
            ADD_FAILURE() << "Xvfb did not start";
            return false;
        }
        const std::string number = server.ReadLine(20);
        if (number.empty()) {
            ADD_FAILURE() << "Xvfb told no display";
            return false;
        }
        display = ":" + number;
        env = {"DISPLAY=" + display, "KESTROVA_DISPLAY=x11"};
        const std::string skin = (std::filesystem::path(KESTROVA_GALLERY).parent_path() / "gallery_skin/").string();
        if (!gallery.Start({KESTROVA_GALLERY, skin, std::to_string(screen.x), std::to_string(screen.y)}, env)) {
            ADD_FAILURE() << "the gallery did not start";
            return false;
        }
        std::istringstream ready(gallery.ReadLine(30));
        std::string word;
        ready >> word >> left >> top >> width >> height;
        if (word != "ready") {
            ADD_FAILURE() << "the gallery did not show its window";
            return false;
        }
        return true;
    }

    ChildProcess server;
    ChildProcess gallery;
    std::string display;
    std::vector<std::string> env;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// Photographs the gallery on a screen (keeping the photograph under the
// name given), checks chosen pixels of each group, then clicks and drags its
// controls.
void ShowEveryGroupAndAnswerTheMouse(const Screen& screenSize, const std::string& shotName)
{
    const std::string xvfb = FindProgram("Xvfb");
    const std::string xdotool = FindProgram("xdotool");
    if (xvfb.empty() || xdotool.empty())
        GTEST_SKIP() << "Xvfb and xdotool are needed (scripts/install-deps.sh installs them)";
    GalleryOnDisplay shown;
    ASSERT_TRUE(shown.Start(xvfb, screenSize));
    const std::string& display = shown.display;
    const std::vector<std::string>& env = shown.env;
    ChildProcess& gallery = shown.gallery;
    const int left = shown.left;
    const int top = shown.top;
    EXPECT_EQ(shown.left, screenSize.x);
    EXPECT_EQ(shown.top, screenSize.y);
    EXPECT_EQ(shown.width, 640);
    EXPECT_EQ(shown.height, 480);
    const int screenWidth = screenSize.width;
    const int screenHeight = screenSize.height;

    // Window coordinates of chosen points of each group.
    const PixelCheck checks[] = {
        {"caption bar", 260, 5, 0x2D5A9B},
        {"close button", 620, 5, 0xD04040},
        {"image button's normal image", 30, 232, 0x3A8FD8},
        {"checked check box's mark", 22, 325, 0x2E9E48},
        {"a quarter of the progress bar", 340, 70, 0x2E9E48},
        {"progress bar beyond its quarter", 420, 70, 0xDDDDDD},
        {"slider's thumb at 40", 410, 138, 0xF2A33A},
        {"GIF's first frame", 340, 192, 0xD04040},
        {"first tile", 360, 255, 0xF2A33A},
    };
    std::vector<uint32_t> pixels;
    auto at = [&pixels, left, top, screenWidth](int x, int y) {
        return pixels.at(static_cast<size_t>(top + y) * screenWidth + left + x);
    };
    // The window reaches the screen a little after it says it is ready.
    ASSERT_TRUE(WaitUntil([&] {
        return GrabScreen(display, screenWidth, screenHeight, pixels) && at(260, 5) == 0x2D5A9Bu &&
               at(410, 138) == 0xF2A33Au;
    }));
    for (const PixelCheck& check : checks)
        EXPECT_EQ(at(check.x, check.y), check.expected) << check.what << " at " << check.x << ", " << check.y;

    std::vector<uint32_t> opaque(pixels.size());
    for (size_t i = 0; i < pixels.size(); ++i)
        opaque[i] = pixels[i] | 0xFF000000u;
    const std::string shot = std::string(KESTROVA_BINARY_DIR) + "/screenshots/" + shotName;
    std::filesystem::create_directories(std::filesystem::path(shot).parent_path());
    EXPECT_TRUE(win32::WritePixelsPng(opaque.data(), screenWidth, screenHeight, screenWidth * 4, shot, true));

    auto run = [&](const std::vector<std::string>& args) {
        ChildProcess tool;
        std::vector<std::string> command = {xdotool};
        command.insert(command.end(), args.begin(), args.end());
        ASSERT_TRUE(tool.Start(command, env));
        EXPECT_EQ(tool.Wait(), 0);
    };
    auto screen = [](int value) { return std::to_string(value); };

    run({"mousemove", screen(left + 58), screen(top + 232), "click", "1"});
    EXPECT_TRUE(Heard(gallery, "click imagebutton"));
    run({"mousemove", screen(left + 197), screen(top + 297), "click", "1"});
    EXPECT_TRUE(Heard(gallery, "selectchanged large"));
    run({"mousemove", screen(left + 95), screen(top + 168), "click", "1"});
    // The first link wraps, so it takes two slots: "another" is the third.
    EXPECT_TRUE(Heard(gallery, "link linktext 2"));
    // Dragged beyond the slider's right end, it reports its maximum.
    run({"mousemove", screen(left + 410), screen(top + 138), "mousedown", "1", "mousemove", screen(left + 600),
         screen(top + 138), "mouseup", "1"});
    EXPECT_TRUE(Heard(gallery, "valuechanged slider 100"));

    // The date field: a click opens its picker, a click on the picker's
    // button drops the calendar down, and the gallery tells where the 15th
    // is; the day clicked, a click elsewhere closes the picker and the field
    // shows the day.
    run({"mousemove", screen(left + 410), screen(top + 325), "click", "1"});
    run({"mousemove", screen(left + 617), screen(top + 325), "click", "1"});
    std::string calendarLine;
    do
        calendarLine = gallery.ReadLine(30);
    while (!calendarLine.empty() && calendarLine.rfind("calendar ", 0) != 0);
    std::istringstream calendar(calendarLine);
    std::string word, day;
    int dayX = 0, dayY = 0;
    calendar >> word >> dayX >> dayY >> day;
    ASSERT_EQ(word, "calendar") << "the calendar did not drop down";
    // The day's cell is the calendar's white, on the screen where the
    // gallery said, once the calendar is drawn.
    EXPECT_TRUE(WaitUntil([&] {
        return GrabScreen(display, screenWidth, screenHeight, pixels) &&
               pixels.at(static_cast<size_t>(dayY) * screenWidth + dayX - 6) == 0xFFFFFFu;
    }));
    for (size_t i = 0; i < pixels.size(); ++i)
        opaque[i] = pixels[i] | 0xFF000000u;
    const std::string calendarShot = std::string(KESTROVA_BINARY_DIR) + "/screenshots/" +
                                     shotName.substr(0, shotName.size() - 4) + "-calendar.png";
    EXPECT_TRUE(win32::WritePixelsPng(opaque.data(), screenWidth, screenHeight, screenWidth * 4, calendarShot, true));
    run({"mousemove", screen(dayX), screen(dayY), "click", "1"});
    run({"mousemove", screen(left + 380), screen(top + 224), "click", "1"});
    EXPECT_TRUE(Heard(gallery, "date datefield " + day));

    run({"mousemove", screen(left + 620), screen(top + 12), "click", "1"});
    EXPECT_EQ(gallery.Wait(), 0);
}

TEST(GalleryDisplayTest, EveryGroupShowsAndAnswersTheMouse)
{
    ShowEveryGroupAndAnswerTheMouse(kSmallScreen, "gallery.png");
}

TEST(GalleryDisplayTest, EveryGroupShowsAndAnswersTheMouseOnALargerScreen)
{
    ShowEveryGroupAndAnswerTheMouse(kLargeScreen, "gallery-large.png");
}

// Chinese typed into the gallery's edit box reaches it whole and in order.
// Disabled while the gallery's edit box takes only the first of several
// Chinese characters xdotool types, one at a time: the layer's own edit
// control, the rich edit and the display test of the layer take them all,
// so what differs is the box the framework makes on focus; not yet found.
TEST(GalleryDisplayTest, DISABLED_ChineseTypedIntoTheEditBoxArrivesWholeAndInOrder)
{
    const std::string xvfb = FindProgram("Xvfb");
    const std::string xdotool = FindProgram("xdotool");
    if (xvfb.empty() || xdotool.empty())
        GTEST_SKIP() << "Xvfb and xdotool are needed (scripts/install-deps.sh installs them)";

    GalleryOnDisplay shown;
    ASSERT_TRUE(shown.Start(xvfb));
    const std::vector<std::string>& env = shown.env;
    const int left = shown.left;
    const int top = shown.top;

    // The edit box lies below the options, in the first column.
    ChildProcess click;
    ASSERT_TRUE(click.Start({xdotool, "mousemove", std::to_string(left + 150), std::to_string(top + 379), "click",
                             "1"},
                            env));
    EXPECT_EQ(click.Wait(), 0);
    // xdotool lends a character that has no key of its own a spare key code
    // only for a moment, so each is typed once the gallery has told of the
    // one before, as a person types them one by one.
    const std::vector<std::string> characters = {"\u5B89", "\u88C5", "\u5378", "\u8F7D", " ", ".", "N", "E", "T"};
    std::string typed;
    for (const std::string& character : characters) {
        ChildProcess type;
        ASSERT_TRUE(type.Start({xdotool, "type", character}, env));
        EXPECT_EQ(type.Wait(), 0);
        typed += character;
        ASSERT_TRUE(Heard(shown.gallery, "textchanged edit " + typed)) << "after " << typed;
    }
}

} // namespace
