#include "services/BrowserLaunch.h"

#include "support/TempDir.h"
#include "support/WaitFor.h"

#include <windows.h>
#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>

namespace {

using kestrova::test::ReadFileBytes;
using kestrova::test::TempDir;
using kestrova::test::WriteFileBytes;

// How a program on the search path answers the shell.
enum class Program {
    Absent,    // Not there at all.
    Records,   // Starts, and writes its name and arguments to the record.
    NotFound,  // A script whose interpreter is missing: the start fails with "file not found".
    Refused,   // A script whose interpreter may not be run: the start is refused.
};

struct LaunchCase {
    const char* name;
    Program opener;   // The desktop's URL opener, the default handler.
    Program iexplore; // "iexplore.exe"
    Program rundll32; // "rundll32.exe"
    const char* record;
};

const char kUrl[] = "http://stats.example/client?pag=1&name=x";

// A search path of recording programs stands in for the desktop: the
// programs are real processes started by the shell, and the record shows
// which of them ran, in what order, with which arguments.
class BrowserLaunchTest : public testing::Test {
protected:
    void SetUp() override
    {
        const char* path = std::getenv("PATH");
        m_savedPath = path ? path : "";
        setenv("PATH", m_folder.Path().c_str(), 1);
        WriteFileBytes(m_folder.File("interpreter-without-execute-bit"), "");
    }
    void TearDown() override { setenv("PATH", m_savedPath.c_str(), 1); }

    void Install(const std::string& name, Program program)
    {
        std::string script;
        switch (program) {
        case Program::Absent:
            return;
        case Program::Records:
            script = "#!/bin/sh\necho \"" + name + " $*\" >> '" + RecordPath() + "'\n";
            break;
        case Program::NotFound:
            script = "#!" + m_folder.File("missing-interpreter") + "\n";
            break;
        case Program::Refused:
            script = "#!" + m_folder.File("interpreter-without-execute-bit") + "\n";
            break;
        }
        WriteFileBytes(m_folder.File(name), script);
        chmod(m_folder.File(name).c_str(), 0755);
    }

    std::string RecordPath() const { return m_folder.File("record.txt"); }

    // The started programs run on their own, detached, but the process list
    // names this process as their starter while they run: once none is left,
    // every launch has written its line.
    std::string SettledRecord()
    {
        EXPECT_TRUE(kestrova::test::WaitUntil([] { return StartedProcesses() == 0; }))
            << "started programs still running";
        return ReadFileBytes(RecordPath());
    }

    static int StartedProcesses()
    {
        int count = 0;
        HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
        PROCESSENTRY32W entry {};
        entry.dwSize = sizeof entry;
        for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry))
            count += entry.th32ParentProcessID == GetCurrentProcessId();
        CloseHandle(snapshot);
        return count;
    }

    TempDir m_folder { "browser" };
    std::string m_savedPath;
};

TEST_F(BrowserLaunchTest, OrderOfAttemptsAndStopOnFileNotFound)
{
    const std::string url = kUrl;
    const LaunchCase cases[] = {
        { "default handler opens it: one launch", Program::Records, Program::Records, Program::Records,
          "xdg-open " },
        { "access denied: iexplore.exe opens it", Program::Refused, Program::Records, Program::Records,
          "iexplore.exe " },
        { "file not found: nothing else is tried", Program::NotFound, Program::Records, Program::Records, "" },
        { "iexplore.exe not found: rundll32.exe is not tried", Program::Refused, Program::Absent,
          Program::Records, "" },
        { "both refuse: rundll32's URL handler", Program::Absent, Program::Refused, Program::Records,
          "rundll32.exe url.dll,FileProtocolHandler " },
    };
    for (const LaunchCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* name : { "xdg-open", "iexplore.exe", "rundll32.exe", "record.txt" })
            std::remove(m_folder.File(name).c_str());
        Install("xdg-open", c.opener);
        Install("iexplore.exe", c.iexplore);
        Install("rundll32.exe", c.rundll32);

        bool started = OpenUrlInBrowser(L"http://stats.example/client?pag=1&name=x");

        std::string expected = *c.record ? std::string(c.record) + url + "\n" : "";
        EXPECT_EQ(SettledRecord(), expected);
        EXPECT_EQ(started, *c.record != '\0') << "it says whether a browser was started";
    }
}

TEST_F(BrowserLaunchTest, MissingUrlStartsNothing)
{
    Install("xdg-open", Program::Records);
    EXPECT_FALSE(OpenUrlInBrowser(nullptr));
    EXPECT_EQ(SettledRecord(), "");
}

} // namespace
