// The gallery as a person sees it: opened on an X server of the test's own,
// photographed, its pixels checked group by group, then clicked and dragged
// with xdotool, each action answered by the control's notification. The
// screenshot is kept in the build folder (screenshots/gallery.png).
#include "ScreenGrab.h"
#include "support/ChildProcess.h"
#include "support/KeyboardKeys.h"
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

// Runs xdotool with the arguments on the display the environment names.
void Xdotool(const std::string& xdotool, const std::vector<std::string>& env, const std::vector<std::string>& args)
{
    ChildProcess tool;
    std::vector<std::string> command = {xdotool};
    command.insert(command.end(), args.begin(), args.end());
    ASSERT_TRUE(tool.Start(command, env));
    EXPECT_EQ(tool.Wait(), 0);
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
        // The window tells of the focus it gives as it is shown before it
        // tells that it is shown.
        std::string word;
        while (word != "ready") {
            const std::string line = gallery.ReadLine(30);
            if (line.empty())
                break;
            std::istringstream ready(line);
            ready >> word >> left >> top >> width >> height;
        }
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

    auto run = [&](const std::vector<std::string>& args) { Xdotool(xdotool, env, args); };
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

// Reads the gallery's lines until one starts with the prefix; the rest of
// that line, or empty when the gallery falls silent first.
std::string HeardAfter(ChildProcess& gallery, const std::string& prefix)
{
    for (;;) {
        const std::string line = gallery.ReadLine(30);
        if (line.empty())
            return {};
        if (line.rfind(prefix, 0) == 0)
            return line.substr(prefix.size());
    }
}

// The gallery casts its shadow from a window stacked directly below its own;
// right-clicking the caption's menu button opens its context menu, hovering
// "View" opens the sub-menu (to the left, as the right side has no room),
// and choosing "Word wrap" checks it and tells the gallery, with every menu
// then closed; opened again, the item shows its mark, and a click on the
// gallery closes the menus. The open menus are photographed
// (screenshots/gallery-menu.png, gallery-menu-checked.png).
TEST(GalleryDisplayTest, TheMenuButtonOpensATwoLevelMenuAndTellsTheChoice)
{
    const std::string xvfb = FindProgram("Xvfb");
    const std::string xdotool = FindProgram("xdotool");
    if (xvfb.empty() || xdotool.empty())
        GTEST_SKIP() << "Xvfb and xdotool are needed (scripts/install-deps.sh installs them)";
    GalleryOnDisplay shown;
    ASSERT_TRUE(shown.Start(xvfb, kSmallScreen));
    const int left = shown.left;
    const int top = shown.top;
    Screenshot screen(kSmallScreen.width, kSmallScreen.height);
    ASSERT_TRUE(WaitUntil([&] { return screen.Take(shown.display) && screen.At(left + 260, top + 5) == 0x2D5A9Bu; }));

    // Size 6, offset 2,3: the shadow's window is the gallery's grown by 6 on
    // each side and moved by the offset, directly below the gallery's.
    std::vector<StackedWindow> stack;
    auto shadowBelowGallery = [&] {
        if (!StackedWindows(shown.display, stack))
            return false;
        for (size_t i = 1; i < stack.size(); ++i) {
            const StackedWindow& w = stack[i];
            const StackedWindow& below = stack[i - 1];
            if (w.x == left && w.y == top && w.width == 640 && w.height == 480)
                return below.x == left - 4 && below.y == top - 3 && below.width == 652 && below.height == 492;
        }
        return false;
    };
    EXPECT_TRUE(WaitUntil(shadowBelowGallery)) << "the shadow stands directly below the gallery";

    auto run = [&](const std::vector<std::string>& args) { Xdotool(xdotool, shown.env, args); };
    auto at = [](int value) { return std::to_string(value); };

    // The menu button is in the caption, left of the close button.
    run({"mousemove", at(left + 582), at(top + 14), "click", "3"});
    std::istringstream opened(HeardAfter(shown.gallery, "menuopen "));
    int menuLeft = 0, menuTop = 0, menuWidth = 0, menuHeight = 0;
    opened >> menuLeft >> menuTop >> menuWidth >> menuHeight;
    ASSERT_GT(menuWidth, 0) << "the menu did not open";
    EXPECT_EQ(menuLeft, left + 582) << "the menu opens at the pointer";
    EXPECT_EQ(menuHeight, 30 + 30 + 6 + 30) << "three items and a separator";

    // The pointer is moved only once the menu's window is on the screen:
    // before, the motion would go to the gallery below it.
    auto menuShown = [&] {
        if (!StackedWindows(shown.display, stack))
            return false;
        for (const StackedWindow& w : stack)
            if (w.x == menuLeft && w.y == menuTop && w.width == menuWidth && w.height == menuHeight)
                return true;
        return false;
    };
    ASSERT_TRUE(WaitUntil(menuShown));

    // "View" is the fourth row: below two items and the separator.
    const int viewY = menuTop + 30 + 30 + 6 + 15;
    run({"mousemove", at(menuLeft + menuWidth / 2), at(viewY)});
    // No room on the right of the 800-pixel screen: the sub-menu opens to
    // the left of the menu, level with "View": its grey border shows there,
    // and "View" is lit.
    const int subLeft = menuLeft - menuWidth;
    const int subX = menuLeft - 75;
    ASSERT_TRUE(WaitUntil([&] {
        return screen.Take(shown.display) && screen.At(subLeft, viewY) == 0x8C8F94u &&
               screen.At(menuLeft + 10, viewY) == 0xD7E6F7u;
    })) << "the sub-menu did not show left of the menu: " << std::hex << screen.At(subLeft, viewY) << " at its "
        << "border, " << screen.At(menuLeft + 10, viewY) << " on View";
    const std::string shot = std::string(KESTROVA_BINARY_DIR) + "/screenshots/gallery-menu.png";
    EXPECT_TRUE(screen.Save(shot));

    run({"mousemove", at(subX), at(viewY), "click", "1"});
    EXPECT_EQ(HeardAfter(shown.gallery, "menuclick "), "menu_wrap 1");
    // Every menu has closed: no window stands where either menu stood.
    auto menusGone = [&] {
        if (!StackedWindows(shown.display, stack))
            return false;
        for (const StackedWindow& w : stack)
            if ((w.x == menuLeft || w.x == menuLeft - menuWidth) && w.y == (w.x == menuLeft ? menuTop : viewY - 15))
                return false;
        return true;
    };
    EXPECT_TRUE(WaitUntil(menusGone));

    // Opened again, the sub-menu shows the mark the gallery kept: the tick
    // centred in the icon column of "Word wrap".
    run({"mousemove", at(left + 582), at(top + 14), "click", "3"});
    ASSERT_FALSE(HeardAfter(shown.gallery, "menuopen ").empty());
    ASSERT_TRUE(WaitUntil(menuShown));
    run({"mousemove", at(menuLeft + menuWidth / 2), at(viewY)});
    auto tickShows = [&] {
        if (!screen.Take(shown.display))
            return false;
        for (int y = viewY - 8; y <= viewY + 8; ++y)
            for (int x = subLeft + 5; x < subLeft + 21; ++x)
                if (screen.At(x, y) == 0x333333u)
                    return true;
        return false;
    };
    EXPECT_TRUE(WaitUntil(tickShows)) << "the check item shows no mark";
    EXPECT_TRUE(screen.Save(std::string(KESTROVA_BINARY_DIR) + "/screenshots/gallery-menu-checked.png"));
    // A click on the gallery takes the focus from the menus: they all close.
    run({"mousemove", at(left + 100), at(top + 300), "click", "1"});
    EXPECT_TRUE(WaitUntil(menusGone));

    run({"mousemove", at(left + 620), at(top + 12), "click", "1"});
    EXPECT_EQ(shown.gallery.Wait(), 0);
}

// Chinese typed into the gallery's edit box reaches it whole and in order.
TEST(GalleryDisplayTest, ChineseTypedIntoTheEditBoxArrivesWholeAndInOrder)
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

    // The window reaches the screen a little after it says it is ready.
    std::vector<uint32_t> pixels;
    ASSERT_TRUE(WaitUntil([&] {
        return GrabScreen(shown.display, kSmallScreen.width, kSmallScreen.height, pixels) &&
               pixels.at(static_cast<size_t>(top + 5) * kSmallScreen.width + left + 260) == 0x2D5A9Bu;
    })) << "the window did not reach the screen";

    // The edit box lies below the options, in the first column.
    ChildProcess click;
    ASSERT_TRUE(click.Start({xdotool, "mousemove", std::to_string(left + 150), std::to_string(top + 379), "click",
                             "1"},
                            env));
    EXPECT_EQ(click.Wait(), 0);
    // The keyboard has keys for the four characters, as a Chinese layout
    // would, and each is typed once the gallery has told of the one before,
    // as a person types them one by one.
    ASSERT_TRUE(GiveKeysTo(shown.display, {U'\u5B89', U'\u88C5', U'\u5378', U'\u8F7D'}));
    ASSERT_TRUE(Heard(shown.gallery, "setfocus edit")) << "the edit box did not take the focus";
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
