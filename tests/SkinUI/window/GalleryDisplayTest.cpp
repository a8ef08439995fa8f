// The gallery as a person sees it: opened on an X server of the test's own,
// photographed, its pixels checked group by group, then clicked, dragged and
// typed into with xdotool, each action answered by the control's
// notification; the date field's calendar is dropped down and photographed,
// and a day clicked in it. Every point the test looks at or clicks is found
// from the places the gallery tells of its named controls. The screenshots
// are kept in the build folder (screenshots/gallery*.png).
#include "ScreenGrab.h"
#include "support/ChildProcess.h"
#include "support/KeyboardKeys.h"
#include "support/WaitFor.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using namespace kestrova::test;

namespace {

// A screen of the test's X server, and where the gallery's window is placed
// on it; a window size of 0 keeps the skin's own (980 x 700).
struct Screen {
    int width;
    int height;
    int x;
    int y;
    int windowWidth;
    int windowHeight;
};

constexpr Screen kSkinSized = {1024, 768, 20, 30, 0, 0};
// A larger window on a larger screen, placed away from its corner, so that
// every point the test clicks follows the window and its layout.
constexpr Screen kLargeWindow = {1920, 1200, 517, 339, 1240, 820};

// Where a control shows on the screen.
struct Place {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int CentreX() const { return x + width / 2; }
    int CentreY() const { return y + height / 2; }
    bool Contains(const Place& inner) const
    {
        return inner.x >= x && inner.y >= y && inner.x + inner.width <= x + width &&
               inner.y + inner.height <= y + height;
    }
};

// The gallery shown on an X server of its own, and what it has told.
struct GalleryOnDisplay {
    // False, with the reason added to the test's failures, when the server
    // or the gallery did not start.
    bool Start(const std::string& xvfb, const Screen& screen)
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
        std::vector<std::string> command = {KESTROVA_GALLERY, skin, std::to_string(screen.x), std::to_string(screen.y)};
        if (screen.windowWidth > 0) {
            command.push_back(std::to_string(screen.windowWidth));
            command.push_back(std::to_string(screen.windowHeight));
        }
        if (!gallery.Start(command, env)) {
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
        return AwaitPlaces();
    }

    // Reads the gallery's lines until one is the expected line, keeping the
    // places told on the way; false when the gallery falls silent first.
    bool Heard(const std::string& expected)
    {
        for (;;) {
            const std::string line = gallery.ReadLine(30);
            if (line.empty())
                return false;
            if (line == expected)
                return true;
            Keep(line);
        }
    }

    // Reads the gallery's lines until one starts with the prefix, keeping
    // the places told on the way; the rest of that line, or empty when the
    // gallery falls silent first.
    std::string HeardAfter(const std::string& prefix)
    {
        for (;;) {
            const std::string line = gallery.ReadLine(30);
            if (line.empty())
                return {};
            if (line.rfind(prefix, 0) == 0)
                return line.substr(prefix.size());
            Keep(line);
        }
    }

    // Reads until every one of the expected lines has come, in any order.
    bool HeardAll(std::vector<std::string> expected)
    {
        while (!expected.empty()) {
            const std::string line = gallery.ReadLine(30);
            if (line.empty())
                return false;
            bool bExpected = false;
            for (auto it = expected.begin(); it != expected.end(); ++it)
                if (*it == line) {
                    expected.erase(it);
                    bExpected = true;
                    break;
                }
            if (!bExpected)
                Keep(line);
        }
        return true;
    }

    // Reads until the gallery has told its places after what it told last.
    bool AwaitPlaces()
    {
        places.clear();
        return Heard("placed");
    }

    // A place the gallery told; a failure of the test when it told none.
    Place At(const std::string& name)
    {
        auto it = places.find(name);
        if (it == places.end()) {
            ADD_FAILURE() << "the gallery told no place for " << name;
            return Place{};
        }
        return it->second;
    }
    bool Shows(const std::string& name) const { return places.count(name) != 0; }

    void Keep(const std::string& line)
    {
        std::istringstream in(line);
        std::string word, name;
        Place place;
        if (in >> word >> name >> place.x >> place.y >> place.width >> place.height && word == "place")
            places[name] = place;
    }

    // Runs xdotool with the arguments on the gallery's display.
    void Xdotool(const std::vector<std::string>& args)
    {
        ChildProcess tool;
        std::vector<std::string> command = {FindProgram("xdotool")};
        command.insert(command.end(), args.begin(), args.end());
        ASSERT_TRUE(tool.Start(command, env));
        EXPECT_EQ(tool.Wait(), 0);
    }
    void ClickAt(int x, int y) { Xdotool({"mousemove", std::to_string(x), std::to_string(y), "click", "1"}); }
    void Click(const Place& place) { ClickAt(place.CentreX(), place.CentreY()); }

    ChildProcess server;
    ChildProcess gallery;
    std::string display;
    std::vector<std::string> env;
    std::map<std::string, Place> places;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

struct PixelCheck {
    const char* what;
    int x;
    int y;
    uint32_t expected;
};

bool HaveDisplayTools()
{
    return !FindProgram("Xvfb").empty() && !FindProgram("xdotool").empty();
}

std::string ShotPath(const std::string& name)
{
    return std::string(KESTROVA_BINARY_DIR) + "/screenshots/" + name;
}

// Photographs the gallery (keeping the photographs under the name given),
// checks chosen pixels of each group, then uses every kind of control as a
// person would.
void ShowEveryGroupAndAnswerAPerson(const Screen& screenSize, const std::string& shotName)
{
    if (!HaveDisplayTools())
        GTEST_SKIP() << "Xvfb and xdotool are needed (scripts/install-deps.sh installs them)";
    GalleryOnDisplay shown;
    ASSERT_TRUE(shown.Start(FindProgram("Xvfb"), screenSize));
    const int left = shown.left;
    const int top = shown.top;
    EXPECT_EQ(shown.left, screenSize.x);
    EXPECT_EQ(shown.top, screenSize.y);
    EXPECT_EQ(shown.width, screenSize.windowWidth > 0 ? screenSize.windowWidth : 980);
    EXPECT_EQ(shown.height, screenSize.windowHeight > 0 ? screenSize.windowHeight : 700);

    // The first two columns keep their width and their groups their
    // height, whatever the window's size: these points are the window's.
    const PixelCheck checks[] = {
        {"caption bar", 260, 5, 0x2D5A9B},
        {"image button's normal image", 30, 232, 0x3A8FD8},
        {"checked check box's mark", 22, 325, 0x2E9E48},
        {"a quarter of the progress bar", 340, 70, 0x2E9E48},
        {"progress bar beyond its quarter", 420, 70, 0xDDDDDD},
        {"slider's thumb at 40", 410, 138, 0xF2A33A},
        {"first tile", 360, 255, 0xF2A33A},
    };
    Screenshot screen(screenSize.width, screenSize.height);
    auto at = [&screen, left, top](int x, int y) { return screen.At(left + x, top + y); };
    // The window reaches the screen a little after it says it is ready, its
    // top first: the wait ends once the tree at its bottom right shows.
    const Place openFolder = shown.At("tree_net/folder");
    ASSERT_TRUE(WaitUntil([&] {
        return screen.Take(shown.display) && at(260, 5) == 0x2D5A9Bu && at(410, 138) == 0xF2A33Au &&
               screen.At(openFolder.x + 7, openFolder.y + 8) == 0x1F5FA0u;
    }));
    for (const PixelCheck& check : checks)
        EXPECT_EQ(at(check.x, check.y), check.expected) << check.what << " at " << check.x << ", " << check.y;

    // The spinner turns to its next frame every half second, so whichever
    // frame shows depends on when the screen is taken: it must come round
    // to its first frame, and then move on from it.
    auto spinnerShows = [&](uint32_t colour) {
        return WaitUntil([&] { return screen.Take(shown.display) && at(340, 192) == colour; });
    };
    EXPECT_TRUE(spinnerShows(0xD04040u)) << "GIF's first frame at 340, 192";
    EXPECT_TRUE(spinnerShows(0x2E9E48u)) << "GIF's second frame at 340, 192";

    // The groups the skin lays out by the window's size, found by their
    // places: the close button, the header beyond its last column, the open
    // and the closed folder of the tree.
    const Place close = shown.At("closebtn");
    EXPECT_EQ(close.x + close.width, left + shown.width);
    EXPECT_EQ(screen.At(close.x + 2, close.y + 5), 0xD04040u) << "close button";
    const Place header = shown.At("report_header");
    EXPECT_EQ(screen.At(header.x + header.width - 3, header.y + 3), 0xDDE6F2u) << "list header";
    const Place open = shown.At("tree_net/folder");
    EXPECT_EQ(screen.At(open.x + 7, open.y + 8), 0x1F5FA0u) << "the open folder's minus";
    EXPECT_EQ(screen.At(open.x + 7, open.y + 6), 0xFFFFFFu) << "the open folder has no plus";
    const Place closed = shown.At("tree_4/folder");
    EXPECT_EQ(screen.At(closed.x + 7, closed.y + 6), 0x1F5FA0u) << "the closed folder's plus";
    EXPECT_FALSE(shown.Shows("tree_45")) << "a closed folder's node shows";
    // Rows alternate their background; the report is filled with rows.
    const Place row0 = shown.At("report_row0");
    const Place row1 = shown.At("report_row1");
    EXPECT_NE(screen.At(row0.x + row0.width - 3, row0.CentreY()), screen.At(row1.x + row1.width - 3, row1.CentreY()));
    EXPECT_FALSE(shown.Shows("report_row299"));
    EXPECT_TRUE(screen.Save(ShotPath(shotName + "-1-shown.png")));

    // Buttons, options, links and the slider.
    shown.Click(shown.At("imagebutton"));
    EXPECT_TRUE(shown.Heard("click imagebutton"));
    shown.Click(shown.At("large"));
    EXPECT_TRUE(shown.Heard("selectchanged large"));
    // The first link wraps, so it takes two slots: "another" is the third,
    // on the text's third line.
    const Place linktext = shown.At("linktext");
    shown.ClickAt(linktext.x + 81, linktext.y + 40);
    EXPECT_TRUE(shown.Heard("link linktext 2"));
    // Dragged beyond the slider's right end, it reports its maximum.
    const Place slider = shown.At("slider");
    shown.Xdotool({"mousemove", std::to_string(slider.x + 80), std::to_string(slider.CentreY()), "mousedown", "1",
                   "mousemove", std::to_string(slider.x + slider.width + 60), std::to_string(slider.CentreY()),
                   "mouseup", "1"});
    EXPECT_TRUE(shown.Heard("valuechanged slider 100"));

    // The date field: a click opens its picker; once it has the focus, a
    // click on the picker's button at its right end drops the calendar
    // down, and the gallery tells where the calendar is and where a day of
    // it is; the day clicked, a click elsewhere closes the picker and the
    // field shows the day.
    const Place datefield = shown.At("datefield");
    shown.Click(datefield);
    ASSERT_TRUE(shown.Heard("setfocus datefield"));
    shown.ClickAt(datefield.x + datefield.width - 6, datefield.CentreY());
    std::istringstream calendar(shown.HeardAfter("calendar "));
    std::string day;
    int dayX = 0, dayY = 0;
    Place drop;
    calendar >> dayX >> dayY >> day >> drop.x >> drop.y >> drop.width >> drop.height;
    ASSERT_FALSE(day.empty()) << "the calendar did not drop down";
    // The calendar is on the screen once its title shows in the selection
    // colour inside its border and the day's cell in the calendar's white.
    const COLORREF highlight = ::GetSysColor(COLOR_HIGHLIGHT);
    const uint32_t title = (GetRValue(highlight) << 16) | (GetGValue(highlight) << 8) | GetBValue(highlight);
    EXPECT_TRUE(WaitUntil([&] {
        return screen.Take(shown.display) && screen.At(drop.CentreX(), drop.y + 2) == title &&
               screen.At(dayX - 6, dayY) == 0xFFFFFFu;
    })) << "the calendar at " << drop.x << ", " << drop.y;
    EXPECT_TRUE(screen.Save(ShotPath(shotName + "-calendar.png")));
    shown.ClickAt(dayX, dayY);
    const Place layouts = shown.At("layouts");
    shown.ClickAt(layouts.x + 4, layouts.y + 4);
    EXPECT_TRUE(shown.Heard("date datefield " + day));

    // A row of the report picked with the mouse, then with the keys; End
    // brings the last row into view.
    shown.Click(shown.At("report_row2"));
    EXPECT_TRUE(shown.Heard("itemselect report 2 .NET 3.5 #2"));
    shown.Xdotool({"key", "Down"});
    EXPECT_TRUE(shown.Heard("itemselect report 3 .NET 4.0 #3"));
    shown.Xdotool({"key", "End"});
    EXPECT_TRUE(shown.Heard("itemselect report 299 .NET 4.6 #299"));
    ASSERT_TRUE(shown.AwaitPlaces());
    EXPECT_TRUE(shown.At("report").Contains(shown.At("report_row299")));
    EXPECT_FALSE(shown.Shows("report_row0"));

    // The combo box opened with a click, an item picked in its pop-up; the
    // face shows it.
    shown.Click(shown.At("combo"));
    EXPECT_TRUE(shown.Heard("dropdown combo"));
    ASSERT_TRUE(shown.AwaitPlaces());
    const Place item = shown.At("combo_45");
    EXPECT_GE(item.y, shown.At("combo").y + shown.At("combo").height) << "the pop-up opens below the combo box";
    ASSERT_TRUE(WaitUntil([&] { return screen.Take(shown.display) && screen.At(item.x + 2, item.CentreY()) == 0xFFFFFFu; }));
    EXPECT_TRUE(screen.Save(ShotPath(shotName + "-2-combo-open.png")));
    shown.Click(item);
    EXPECT_TRUE(shown.Heard("itemselect combo 4 .NET Framework 4.5"));

    // The tree: a folder opened shows its nodes; a check box checked checks
    // the nodes under it.
    shown.Click(shown.At("tree_4/folder"));
    EXPECT_TRUE(shown.Heard("expand tree_4 1"));
    ASSERT_TRUE(shown.AwaitPlaces());
    EXPECT_TRUE(shown.Shows("tree_45"));
    EXPECT_FALSE(shown.Shows("combo_45")) << "the combo box's pop-up stayed open";
    shown.Click(shown.At("tree_4/check"));
    EXPECT_TRUE(shown.HeardAll({"check tree_4 1", "check tree_40 1", "check tree_45 1", "check tree_46 1"}));

    // The rich edit's notes, clicked into and typed into.
    shown.Click(shown.At("richedit_notes"));
    shown.Xdotool({"type", "--delay", "20", "Kestrova"});
    EXPECT_TRUE(shown.Heard("textchanged richedit_notes Kestrova"));
    ASSERT_TRUE(shown.AwaitPlaces());
    EXPECT_TRUE(screen.Take(shown.display));
    EXPECT_TRUE(screen.Save(ShotPath(shotName + "-3-used.png")));

    shown.Click(shown.At("closebtn"));
    EXPECT_EQ(shown.gallery.Wait(), 0);
}

TEST(GalleryDisplayTest, EveryGroupShowsAndAnswersAPerson)
{
    ShowEveryGroupAndAnswerAPerson(kSkinSized, "gallery");
}

TEST(GalleryDisplayTest, EveryGroupShowsAndAnswersAPersonInALargerWindow)
{
    ShowEveryGroupAndAnswerAPerson(kLargeWindow, "gallery-large");
}

// The window placed so that its menu button has room on its right for the
// menu and not for a sub-menu beside it.
constexpr Screen kMenuRoom = {1280, 800, 180, 30, 0, 0};

// The gallery casts its shadow from a window stacked directly below its own;
// right-clicking the caption's menu button opens its context menu, hovering
// "View" opens the sub-menu (to the left, as the right side has no room),
// and choosing "Word wrap" checks it and tells the gallery, with every menu
// then closed; opened again, the item shows its mark, and a click on the
// gallery closes the menus. The open menus are photographed
// (screenshots/gallery-menu.png, gallery-menu-checked.png).
TEST(GalleryDisplayTest, TheMenuButtonOpensATwoLevelMenuAndTellsTheChoice)
{
    if (!HaveDisplayTools())
        GTEST_SKIP() << "Xvfb and xdotool are needed (scripts/install-deps.sh installs them)";
    GalleryOnDisplay shown;
    ASSERT_TRUE(shown.Start(FindProgram("Xvfb"), kMenuRoom));
    const int left = shown.left;
    const int top = shown.top;
    Screenshot screen(kMenuRoom.width, kMenuRoom.height);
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
            if (w.x == left && w.y == top && w.width == shown.width && w.height == shown.height)
                return below.x == left - 4 && below.y == top - 3 && below.width == shown.width + 12 &&
                       below.height == shown.height + 12;
        }
        return false;
    };
    EXPECT_TRUE(WaitUntil(shadowBelowGallery)) << "the shadow stands directly below the gallery";

    auto at = [](int value) { return std::to_string(value); };
    const Place button = shown.At("menubtn");
    const Place close = shown.At("closebtn");

    // The menu button is in the caption, left of the close button.
    shown.Xdotool({"mousemove", at(button.CentreX()), at(button.CentreY()), "click", "3"});
    std::istringstream opened(shown.HeardAfter("menuopen "));
    int menuLeft = 0, menuTop = 0, menuWidth = 0, menuHeight = 0;
    opened >> menuLeft >> menuTop >> menuWidth >> menuHeight;
    ASSERT_GT(menuWidth, 0) << "the menu did not open";
    EXPECT_EQ(menuLeft, button.CentreX()) << "the menu opens at the pointer";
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
    shown.Xdotool({"mousemove", at(menuLeft + menuWidth / 2), at(viewY)});
    // No room on the right of the screen: the sub-menu opens to the left of
    // the menu, level with "View": its grey border shows there, and "View"
    // is lit.
    const int subLeft = menuLeft - menuWidth;
    const int subX = menuLeft - 75;
    ASSERT_TRUE(WaitUntil([&] {
        return screen.Take(shown.display) && screen.At(subLeft, viewY) == 0x8C8F94u &&
               screen.At(menuLeft + 10, viewY) == 0xD7E6F7u;
    })) << "the sub-menu did not show left of the menu: " << std::hex << screen.At(subLeft, viewY) << " at its "
        << "border, " << screen.At(menuLeft + 10, viewY) << " on View";
    EXPECT_TRUE(screen.Save(ShotPath("gallery-menu.png")));

    shown.Xdotool({"mousemove", at(subX), at(viewY), "click", "1"});
    EXPECT_EQ(shown.HeardAfter("menuclick "), "menu_wrap 1");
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
    shown.Xdotool({"mousemove", at(button.CentreX()), at(button.CentreY()), "click", "3"});
    ASSERT_FALSE(shown.HeardAfter("menuopen ").empty());
    ASSERT_TRUE(WaitUntil(menuShown));
    shown.Xdotool({"mousemove", at(menuLeft + menuWidth / 2), at(viewY)});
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
    EXPECT_TRUE(screen.Save(ShotPath("gallery-menu-checked.png")));
    // A click on the gallery's caption takes the focus from the menus: they
    // all close.
    shown.ClickAt(left + 100, top + 14);
    EXPECT_TRUE(WaitUntil(menusGone));

    shown.Click(close);
    EXPECT_EQ(shown.gallery.Wait(), 0);
}

// Chinese typed into the gallery's edit box reaches it whole and in order.
TEST(GalleryDisplayTest, ChineseTypedIntoTheEditBoxArrivesWholeAndInOrder)
{
    if (!HaveDisplayTools())
        GTEST_SKIP() << "Xvfb and xdotool are needed (scripts/install-deps.sh installs them)";
    GalleryOnDisplay shown;
    ASSERT_TRUE(shown.Start(FindProgram("Xvfb"), kSkinSized));
    // The window reaches the screen a little after it says it is ready.
    Screenshot screen(kSkinSized.width, kSkinSized.height);
    ASSERT_TRUE(WaitUntil([&] {
        return screen.Take(shown.display) && screen.At(shown.left + 260, shown.top + 5) == 0x2D5A9Bu;
    })) << "the window did not reach the screen";
    // The keyboard has keys for the four characters, as a Chinese layout
    // would, and each is typed once the gallery has told of the one before,
    // as a person types them one by one.
    ASSERT_TRUE(GiveKeysTo(shown.display, {U'\u5B89', U'\u88C5', U'\u5378', U'\u8F7D'}));
    shown.Click(shown.At("edit"));
    ASSERT_TRUE(shown.Heard("setfocus edit")) << "the edit box did not take the focus";
    const std::vector<std::string> characters = {"\u5B89", "\u88C5", "\u5378", "\u8F7D", " ", ".", "N", "E", "T"};
    std::string typed;
    for (const std::string& character : characters) {
        shown.Xdotool({"type", character});
        typed += character;
        ASSERT_TRUE(shown.Heard("textchanged edit " + typed)) << "after " << typed;
    }
}

} // namespace
