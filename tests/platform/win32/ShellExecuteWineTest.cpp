// A real Windows program started through the shell under the machine's own
// Wine: a fresh prefix whose drive_c is the C: drive, and the prefix's
// cmd.exe writing a file onto that drive.
#include "support/TempDir.h"
#include "support/WinePrefix.h"

#include <layer/PathMapping.h>

#include <shellapi.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

using kestrova::test::ReadFileBytes;
using kestrova::test::WinePrefix;

TEST(ShellExecuteUnderWine, AWindowsProgramRunsInThePrefixOfTheDrive)
{
    // Creating the prefix takes the seconds this test is labelled slow for.
    WinePrefix prefix;
    ASSERT_TRUE(prefix.Ready()) << prefix.Problem();

    INT_PTR answer = reinterpret_cast<INT_PTR>(ShellExecuteA(nullptr, "open", "C:\\windows\\system32\\cmd.exe",
                                                             "/c echo started by the shell> C:\\wine-ran.txt",
                                                             "C:\\", 1));
    EXPECT_GT(answer, 32);
    std::string text;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (text.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        text = ReadFileBytes(prefix.DriveC("wine-ran.txt"));
    }
    EXPECT_EQ(text, "started by the shell\r\n");
}

} // namespace
