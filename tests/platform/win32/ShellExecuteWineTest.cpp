// A real Windows program started through the shell under the machine's own
// Wine: a fresh prefix whose drive_c is the C: drive, and the prefix's
// cmd.exe writing a file onto that drive.
#include "support/TempDir.h"

#include <layer/PathMapping.h>

#include <shellapi.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include <unistd.h>

namespace {

using kestrova::test::ReadFileBytes;
using kestrova::test::TempDir;

// The first of the programs that exists and may run; empty when none does.
std::string FirstProgram(std::initializer_list<std::string> candidates)
{
    for (const std::string& candidate : candidates) {
        if (candidate.find('/') != std::string::npos) {
            if (access(candidate.c_str(), X_OK) == 0)
                return candidate;
            continue;
        }
        for (const char* folder : { "/usr/local/bin/", "/usr/bin/", "/bin/" }) {
            if (access((folder + candidate).c_str(), X_OK) == 0)
                return folder + candidate;
        }
    }
    return {};
}

// Runs a shell command with the prefix in its environment; true when it
// exits with 0.
bool RunInPrefix(const std::string& prefix, const std::string& command)
{
    std::string line = "WINEPREFIX='" + prefix + "' WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml=' " + command
        + " >/dev/null 2>&1";
    return std::system(line.c_str()) == 0;
}

TEST(ShellExecuteUnderWine, AWindowsProgramRunsInThePrefixOfTheDrive)
{
    std::string loader = FirstProgram({ "wine", "wine64", "/usr/lib/wine/wine64" });
    std::string server = FirstProgram({ "wineserver", "/usr/lib/wine/wineserver64", "/usr/lib/wine/wineserver" });
    ASSERT_FALSE(loader.empty()) << "Wine is part of the test set-up (scripts/install-deps.sh)";
    ASSERT_FALSE(server.empty());

    // Creating the prefix takes the seconds this test is labelled slow for.
    TempDir prefix("realwine");
    ASSERT_TRUE(RunInPrefix(prefix.Path(), "'" + loader + "' wineboot --init"));
    ASSERT_TRUE(RunInPrefix(prefix.Path(), "'" + server + "' -w"));
    setenv("KESTROVA_DRIVE_C", prefix.File("drive_c").c_str(), 1);
    unsetenv("KESTROVA_WINE");
    unsetenv("WINEPREFIX"); // the shell sets it from the drive

    INT_PTR answer = reinterpret_cast<INT_PTR>(ShellExecuteA(nullptr, "open", "C:\\windows\\system32\\cmd.exe",
                                                             "/c echo started by the shell> C:\\wine-ran.txt",
                                                             "C:\\", 1));
    EXPECT_GT(answer, 32);
    std::string text;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (text.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        text = ReadFileBytes(prefix.File("drive_c/wine-ran.txt"));
    }
    EXPECT_EQ(text, "started by the shell\r\n");

    // The prefix's server outlives its last program by a few seconds; it
    // goes before the prefix does.
    RunInPrefix(prefix.Path(), "'" + server + "' -k");
}

} // namespace
