// The process list, process handles and the parent id, with real processes
// started through the shell and directly by the test.
#include "support/ForeignProcess.h"
#include "support/TempDir.h"
#include "support/WaitFor.h"

#include <layer/PathMapping.h>

#include <errhandlingapi.h>
#include <handleapi.h>
#include <libloaderapi.h>
#include <processthreadsapi.h>
#include <psapi.h>
#include <shellapi.h>
#include <synchapi.h>
#include <tlhelp32.h>
#include <winerror.h>
#include <winternl.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// posix_spawn below passes this environment on so the script runs with the test's own variables.
extern char** environ;

namespace {

using kestrova::test::ForeignProcess;
using kestrova::test::TempDir;
using kestrova::test::WriteFileBytes;

std::string Unique(const std::string& stem)
{
    // The pid suffix keeps names from clashing with processes started by another run of this
    // program at the same time.
    return stem + "-" + std::to_string(getpid()) + ".exe";
}

std::vector<PROCESSENTRY32W> Snapshot()
{
    std::vector<PROCESSENTRY32W> entries;
    // Each call takes a fresh snapshot, so a caller that polls sees processes as they start and
    // end.
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    EXPECT_NE(snapshot, INVALID_HANDLE_VALUE);
    PROCESSENTRY32W entry;
    // The zeroed entry with dwSize set is what Process32FirstW needs before it will fill it in.
    std::memset(&entry, 0, sizeof entry);
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry))
        entries.push_back(entry);
    // A walk that ends normally leaves ERROR_NO_MORE_FILES; any other code means the walk stopped
    // early.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
    CloseHandle(snapshot);
    return entries;
}

std::optional<PROCESSENTRY32W> FindByName(const std::wstring& name)
{
    // The comparison is exact and case-sensitive, and the first match wins.
    for (const auto& entry : Snapshot())
        if (name == entry.szExeFile)
            return entry;
    return std::nullopt;
}

std::optional<PROCESSENTRY32W> WaitForName(const std::wstring& name)
{
    std::optional<PROCESSENTRY32W> entry;
    // Polls until the name shows up; on time-out the result stays empty, so callers must check it.
    kestrova::test::WaitUntil([&] { return (entry = FindByName(name)).has_value(); });
    return entry;
}

// The processes whose parent is the given one, by executable name.
std::vector<std::wstring> ChildrenOf(DWORD parent)
{
    // Each call takes a fresh snapshot, which lets a caller poll until children appear.
    std::vector<std::wstring> names;
    for (const auto& entry : Snapshot())
        if (entry.th32ParentProcessID == parent)
            names.push_back(entry.szExeFile);
    return names;
}

std::wstring Wide(const std::string& text)
{
    // Widens byte by byte, which is only right for ASCII text such as the names built here.
    return std::wstring(text.begin(), text.end());
}

std::string ToolsFile(const std::string& name)
{
    // The folder is the Linux side of C:\zarvel_tools, which the test then names by its Windows
    // path.
    std::string folder = win32::DriveFolder('C') + "/zarvel_tools";
    std::filesystem::create_directories(folder);
    return folder + "/" + name;
}

// Kills a process found by pid when the test ends, whatever happened.
struct KillAtEnd {
    // Zero means nothing to kill; kill with pid 0 would signal the whole process group.
    DWORD pid = 0;
    ~KillAtEnd()
    {
        if (pid)
            kill(static_cast<pid_t>(pid), SIGKILL);
    }
};

TEST(ProcessSnapshot, ProcessStartedThroughTheShellKeepsItsFileNameAndItsStarterAsParent)
{
    // A long name, far past the kernel's 15-character command name, run by an
    // interpreter: neither "sh" nor a cut name may show.
    std::string name = Unique("NDP462-KB3151800-x86-x64-AllOS-ENU");
    // The script starts two sleep processes, one in the background and one in the foreground,
    // which the children check below counts.
    ASSERT_TRUE(kestrova::test::WriteExecutableFile(ToolsFile(name), "#!/bin/sh\nsleep 3 &\nsleep 3\n"));
    std::string windowsPath = "C:\\zarvel_tools\\" + name;
    // ShellExecute reports success with a value above 32.
    ASSERT_GT(reinterpret_cast<INT_PTR>(ShellExecuteA(nullptr, "open", windowsPath.c_str(), nullptr, nullptr, 1)), 32);

    auto entry = WaitForName(Wide(name));
    ASSERT_TRUE(entry) << "no process named " << name;
    // Set up right after the process is found, so it is killed even if a later assertion stops the
    // test.
    KillAtEnd cleanup { entry->th32ProcessID };
    EXPECT_EQ(entry->th32ParentProcessID, GetCurrentProcessId()) << "the double fork must not hide the starter";
    EXPECT_GE(entry->cntThreads, 1u);

    // Its children inherited the launch record but are named by their own
    // executable, with the script as their parent.
    std::vector<std::wstring> children;
    // Polls because the children may not exist yet when the script's own entry first appears.
    EXPECT_TRUE(kestrova::test::WaitUntil([&] {
        children = ChildrenOf(entry->th32ProcessID);
        return children == std::vector<std::wstring> { L"sleep", L"sleep" };
    })) << children.size() << " children";

    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, entry->th32ProcessID);
    ASSERT_NE(process, nullptr);
    wchar_t path[MAX_PATH];
    // The module path of an interpreted script is the script's Windows path, not the
    // interpreter's.
    ASSERT_GT(GetModuleFileNameExW(process, nullptr, path, MAX_PATH), 0u);
    EXPECT_EQ(std::wstring(path), Wide(windowsPath));
    char narrow[8];
    // With an 8-character buffer, 7 characters plus the NUL fit, and the call returns the 7
    // copied.
    EXPECT_EQ(GetModuleFileNameExA(process, nullptr, narrow, sizeof narrow), 7u);
    EXPECT_STREQ(narrow, "C:\\zarv");

    PROCESS_BASIC_INFORMATION information;
    ULONG length = 0;
    ASSERT_EQ(NtQueryInformationProcess(process, ProcessBasicInformation, &information, sizeof information, &length),
              STATUS_SUCCESS);
    EXPECT_EQ(length, sizeof information);
    // The 48-byte structure is the 64-bit layout; a 24-byte buffer is refused below with
    // STATUS_INFO_LENGTH_MISMATCH.
    EXPECT_EQ(sizeof information, 48u);
    EXPECT_EQ(information.UniqueProcessId, entry->th32ProcessID);
    EXPECT_EQ(information.InheritedFromUniqueProcessId, GetCurrentProcessId());
    EXPECT_EQ(NtQueryInformationProcess(process, ProcessBasicInformation, &information, 24, nullptr),
              STATUS_INFO_LENGTH_MISMATCH);

    // The handle is signalled when the process ends.
    EXPECT_EQ(WaitForSingleObject(process, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeProcess(process, &code));
    EXPECT_EQ(code, static_cast<DWORD>(STILL_ACTIVE));
    EXPECT_TRUE(TerminateProcess(process, 1));
    EXPECT_EQ(WaitForSingleObject(process, 5000), static_cast<DWORD>(WAIT_OBJECT_0));
    // Once the handle is signalled the process must already be gone from the list.
    EXPECT_FALSE(FindByName(Wide(name)));
    CloseHandle(process);
}

TEST(ProcessSnapshot, ForeignProcessesAreNamedByExecutableOrByTheirScript)
{
    TempDir dir("foreign");
    std::string binary = Unique("copied-sleep-with-a-long-name");
    std::string script = Unique("script-run-by-sh");
    ASSERT_TRUE(WriteFileBytes(dir.File(script), "sleep 3\n"));

    // The process is started with the argument "3" and listed under its own name, not the name of
    // the program it was copied from.
    ForeignProcess binaryProcess(dir, binary, "3");
    ASSERT_GT(binaryProcess.Pid(), 0);
    pid_t binaryPid = binaryProcess.Pid();
    std::string scriptPath = dir.File(script);
    // Run through /bin/sh with -e: the entry must still carry the script's file name, as
    // FindByName checks next.
    char* scriptArgv[] = { const_cast<char*>("/bin/sh"), const_cast<char*>("-e"), scriptPath.data(), nullptr };
    pid_t scriptPid = 0;
    ASSERT_EQ(posix_spawn(&scriptPid, "/bin/sh", nullptr, nullptr, scriptArgv, environ), 0);

    // Both entries are captured before the processes are killed, so the checks below run on what
    // the list showed while they lived.
    auto binaryEntry = WaitForName(Wide(binary));
    auto scriptEntry = WaitForName(Wide(script));
    binaryProcess.Kill();
    kill(scriptPid, SIGKILL);
    // Reaping the script's pid keeps a zombie from lingering after the test.
    waitpid(scriptPid, nullptr, 0);

    ASSERT_TRUE(binaryEntry);
    ASSERT_TRUE(scriptEntry);
    EXPECT_EQ(binaryEntry->th32ProcessID, static_cast<DWORD>(binaryPid));
    EXPECT_EQ(binaryEntry->th32ParentProcessID, GetCurrentProcessId());
    EXPECT_EQ(scriptEntry->th32ProcessID, static_cast<DWORD>(scriptPid));
    // Ended processes (zombies not yet reaped included) leave the list.
    EXPECT_FALSE(FindByName(Wide(binary)));
}

TEST(ProcessSnapshot, OwnProcessIsListedUnderItsExecutableName)
{
    char path[MAX_PATH * 4];
    ASSERT_GT(GetModuleFileNameA(nullptr, path, sizeof path), 0u);
    std::string name = path;
    // Keeps what follows the last backslash, the bare executable name the list uses.
    name = name.substr(name.find_last_of('\\') + 1);
    // Other runs of this test program may be listed too: find our own pid.
    std::optional<PROCESSENTRY32W> entry;
    for (const auto& candidate : Snapshot())
        if (candidate.th32ProcessID == GetCurrentProcessId())
            entry = candidate;
    ASSERT_TRUE(entry);
    EXPECT_EQ(std::wstring(entry->szExeFile), Wide(name));
    // The parent id reported for this process is its real Linux parent.
    EXPECT_EQ(entry->th32ParentProcessID, static_cast<DWORD>(getppid()));

    // The ANSI walk gives the same list.
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32 narrow;
    narrow.dwSize = sizeof narrow;
    bool found = false;
    // The loop stops at the first match, so the entry is not overwritten by a later one.
    for (BOOL more = Process32First(snapshot, &narrow); more && !found; more = Process32Next(snapshot, &narrow))
        found = narrow.th32ProcessID == GetCurrentProcessId() && name == narrow.szExeFile;
    EXPECT_TRUE(found);
    // A wrong dwSize makes the ANSI walk refuse to start.
    narrow.dwSize = 8;
    EXPECT_FALSE(Process32First(snapshot, &narrow));
    CloseHandle(snapshot);
}

TEST(OpenProcess, UnknownProcessIdsFail)
{
    // Pid 0, a large unused pid, and the largest DWORD all fail with ERROR_INVALID_PARAMETER.
    for (DWORD pid : { 0u, 0x7ffffff0u, 0xffffffffu }) {
        SetLastError(ERROR_SUCCESS);
        EXPECT_EQ(OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, pid), nullptr) << pid;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER)) << pid;
    }
    PROCESS_BASIC_INFORMATION information;
    // An arbitrary value that no open call returned is rejected as a handle.
    EXPECT_EQ(NtQueryInformationProcess(reinterpret_cast<HANDLE>(UINT_PTR { 0x7ff0 }), ProcessBasicInformation,
                                        &information, sizeof information, nullptr),
              STATUS_INVALID_HANDLE);
    // The current-process pseudo-handle is accepted and reports this process's own pid.
    EXPECT_EQ(NtQueryInformationProcess(GetCurrentProcess(), ProcessBasicInformation, &information, sizeof information,
                                        nullptr),
              STATUS_SUCCESS);
    EXPECT_EQ(information.UniqueProcessId, GetCurrentProcessId());
}

} // namespace
