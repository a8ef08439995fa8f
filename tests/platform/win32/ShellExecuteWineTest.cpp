// A real Windows program started through the shell under the machine's own
// Wine: a fresh prefix whose drive_c is the C: drive, and the prefix's
// cmd.exe writing a file onto that drive.
#include "support/TempDir.h"
#include "support/WaitFor.h"
#include "support/WinePrefix.h"

#include <layer/PathMapping.h>

#include <handleapi.h>
#include <processthreadsapi.h>
#include <shellapi.h>
#include <synchapi.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>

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
    // Wine's first start of a program in a new prefix takes seconds.
    std::string text;
    kestrova::test::WaitUntil(
        [&] {
            text = ReadFileBytes(prefix.DriveC("wine-ran.txt"));
            return text.find('\n') != std::string::npos;
        },
        std::chrono::seconds(60));
    EXPECT_EQ(text, "started by the shell\r\n");
}

// An installer's exit codes are wider than the eight bits Linux keeps
// (3010 would arrive as 194): the process handle gives the whole code of a
// Windows program all the same.
TEST(ShellExecuteUnderWine, TheProcessHandleGivesAWindowsProgramsWholeExitCode)
{
    WinePrefix prefix;
    ASSERT_TRUE(prefix.Ready()) << prefix.Problem();
    for (DWORD expected : { 3010u, 0u, 1602u }) {
        std::wstring parameters = L"/c exit " + std::to_wstring(expected);
        SHELLEXECUTEINFOW info {};
        info.cbSize = sizeof info;
        info.fMask = SEE_MASK_NOCLOSEPROCESS;
        info.lpVerb = L"open";
        info.lpFile = L"C:\\windows\\system32\\cmd.exe";
        info.lpParameters = parameters.c_str();
        ASSERT_TRUE(ShellExecuteExW(&info)) << expected;
        ASSERT_NE(info.hProcess, nullptr) << expected;
        EXPECT_EQ(WaitForSingleObject(info.hProcess, 120000), static_cast<DWORD>(WAIT_OBJECT_0)) << expected;
        DWORD code = 12345;
        EXPECT_TRUE(GetExitCodeProcess(info.hProcess, &code));
        EXPECT_EQ(code, expected);
        CloseHandle(info.hProcess);
    }
}

} // namespace
