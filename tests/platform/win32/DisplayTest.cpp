// The X11 display across processes: on a display server of the test's own,
// one process finds another's window by class and posts it a message, and
// keys typed on the display answer a message box.
#include "support/ChildProcess.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kestrova::test::ChildProcess;
using kestrova::test::FindProgram;

TEST(DisplayTest, AnotherProcessPostsToTheHostWindowAndKeysAnswerItsMessageBox)
{
    std::string xvfb = FindProgram("Xvfb");
    if (xvfb.empty())
        GTEST_SKIP() << "Xvfb is not installed (scripts/install-deps.sh installs it); "
                        "the cross-process display test needs it";

    // A display of our own: Xvfb picks a free number and tells it on fd 3.
    ChildProcess server;
    ASSERT_TRUE(server.Start({ xvfb, "-displayfd", "3", "-screen", "0", "640x480x24", "-nolisten", "tcp" }, {}, 3));
    std::string number = server.ReadLine(20);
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

} // namespace
