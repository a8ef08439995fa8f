// The X11 display across processes: on a display server of the test's own,
// one process finds another's window by class and posts it a message, and
// keys typed on the display answer a message box, and Chinese text typed
// on the display arrives in an edit control whole and in order.
#include "support/ChildProcess.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kestrova::test::ChildProcess;
using kestrova::test::FindProgram;

// A display server of the test's own: Xvfb picks a free number and tells it
// on fd 3. Empty when Xvfb is not installed or did not start.
std::string StartDisplay(ChildProcess& server)
{
    std::string xvfb = FindProgram("Xvfb");
    if (xvfb.empty() || !server.Start({ xvfb, "-displayfd", "3", "-screen", "0", "640x480x24", "-nolisten", "tcp" }, {}, 3))
        return {};
    return server.ReadLine(20);
}

TEST(DisplayTest, AnotherProcessPostsToTheHostWindowAndKeysAnswerItsMessageBox)
{
    if (FindProgram("Xvfb").empty())
        GTEST_SKIP() << "Xvfb is not installed (scripts/install-deps.sh installs it); "
                        "the cross-process display test needs it";
    ChildProcess server;
    std::string number = StartDisplay(server);
    ASSERT_FALSE(number.empty()) << "Xvfb did not start";
    std::vector<std::string> env = { "DISPLAY=:" + number, "KESTROVA_DISPLAY=x11" };

    ChildProcess host;
    ASSERT_TRUE(host.Start({ KESTROVA_DISPLAY_PEER, "host" }, env));
    ASSERT_EQ(host.ReadLine(20), "ready");

    ChildProcess notify;
    ASSERT_TRUE(notify.Start({ KESTROVA_DISPLAY_PEER, "notify" }, env));
    EXPECT_EQ(notify.Wait(), 0);

    // The closing notice arrives with its message number and wParam.
    EXPECT_EQ(host.ReadLine(20), "received 2037 1");

    // The host's message box is a real window on the display: keys typed
    // into it move to "No" and press it.
    ChildProcess press;
    ASSERT_TRUE(press.Start({ KESTROVA_DISPLAY_PEER, "press" }, env));
    EXPECT_EQ(press.Wait(), 0);
    EXPECT_EQ(host.ReadLine(20), "answer 7");
    EXPECT_EQ(host.Wait(), 0);
}

TEST(DisplayTest, ChineseTextTypedOnTheDisplayArrivesInAnEditControlWholeAndInOrder)
{
    std::string xdotool = FindProgram("xdotool");
    if (FindProgram("Xvfb").empty() || xdotool.empty())
        GTEST_SKIP() << "Xvfb and xdotool are not installed (scripts/install-deps.sh installs them)";
    ChildProcess server;
    std::string number = StartDisplay(server);
    ASSERT_FALSE(number.empty()) << "Xvfb did not start";
    std::vector<std::string> env = { "DISPLAY=:" + number, "KESTROVA_DISPLAY=x11" };

    // Ideographs, a space, Latin letters and a character beyond U+FFFF.
    const std::string typed = "\xE4\xB8\xAD\xE6\x96\x87\xE8\xBE\x93\xE5\x85\xA5 ab\xF0\x9D\x84\x9E";
    ChildProcess edit;
    ASSERT_TRUE(edit.Start({ KESTROVA_DISPLAY_PEER, "edit", "8" }, env));
    ASSERT_EQ(edit.ReadLine(20), "ready");
    // With no window manager the keyboard follows the pointer: it rests on
    // the window while xdotool types.
    ChildProcess mouse;
    ASSERT_TRUE(mouse.Start({ xdotool, "mousemove", "100", "25" }, env));
    ASSERT_EQ(mouse.Wait(), 0);
    ChildProcess type;
    ASSERT_TRUE(type.Start({ xdotool, "type", "--delay", "30", typed }, env));
    ASSERT_EQ(type.Wait(), 0);
    EXPECT_EQ(edit.ReadLine(20), "text 4e2d 6587 8f93 5165 20 61 62 1d11e");
    EXPECT_EQ(edit.Wait(), 0);
}

} // namespace
