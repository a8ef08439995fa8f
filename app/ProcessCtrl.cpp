/*
 * Keeps the process-wide install state: weak references to every install run, pruned whenever the
 * list is added to or counted; the one installer turn that orders installers across runs; a count
 * of finished installers; and the flag behind the tool's result code. RunInstallerTask is the path
 * of a single installer. It waits for its ticket's turn, launches the file through the shell,
 * waits for the process to end, and then counts it.
 */
#include "app/ProcessCtrl.h"

#include "app/InstallRun.h"
#include "app/MainWindowMessages.h"
#include "app/ProgressObject.h"
#include "app/ToolState.h"

#include "services/PathConfig.h"
#include "services/PrefixPreparation.h"
#include "services/TextConversion.h"

#include <windows.h>
#include <shellapi.h>
#include <tlhelp32.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

constexpr wchar_t kProgressFunction[] = L"initProgress";

} // namespace

ProcessCtrl& ProcessCtrl::GetInstance()
{
    // Never destroyed: detached runs may still reach it while the process
    // ends.
    static ProcessCtrl* instance = new ProcessCtrl();
    return *instance;
}

std::shared_ptr<InstallRun> ProcessCtrl::CreateRun(const std::wstring& versionList)
{
    // The run is built before the lock is taken, so only the registration is serialized.
    auto run = std::make_shared<InstallRun>(*this, versionList);
    std::lock_guard<std::mutex> guard(m_runsLock);
    // Pruning on each creation keeps m_runs from growing with runs that are over.
    ForgetRunsNobodyHolds();
    // m_runs holds weak references, so the list never keeps a run alive; the caller and the run's
    // threads do that.
    m_runs.push_back(run);
    return run;
}

std::shared_ptr<InstallRun> ProcessCtrl::StartInstall(const std::wstring& versionList)
{
    std::shared_ptr<InstallRun> run = CreateRun(versionList);
    // When Start fails the caller gets null, and the registered run lasts only as long as
    // something else holds it.
    return run->Start() ? run : nullptr;
}

void ProcessCtrl::InstallVersions(const std::wstring& versionList)
{
    // Runs on the calling thread; the temporary shared_ptr keeps the run alive until Execute
    // returns.
    CreateRun(versionList)->Execute();
}

void ProcessCtrl::ReportProgress(unsigned percent, const std::wstring& tip)
{
    std::wstring object = BuildProgressObject(percent, tip);
    // The main window copies both texts before it answers, so they only have
    // to live as long as the send.
    SendToMainWindow(UM_CALL_PAGE, reinterpret_cast<WPARAM>(kProgressFunction),
                     reinterpret_cast<LPARAM>(object.c_str()));
}

InstallerExit ProcessCtrl::RunInstallerTask(const std::string& fileName)
{
    // The ticket is taken here, at call time, so this installer queues behind every ticket taken
    // before it, with no callback and no Windows XP version.
    return RunInstallerTask(fileName, m_turn.TakeTicket(), nullptr, false);
}

InstallerExit ProcessCtrl::RunInstallerTask(const std::string& fileName, InstallerTurn::Ticket ticket,
                                            const std::function<void()>& turnTaken, bool windowsXp)
{
    InstallerExit exit;
    {
        // Hold claims the turn now and releases it at the closing brace, before the installer is
        // counted.
        InstallerTurn::Hold turn(m_turn, ticket);
        // The callback runs while the turn is held, before the installer starts.
        if (turnTaken)
            turnTaken();
        // The Windows version is the installer's for as long as it runs, and
        // back before the next one has the turn.
        std::unique_ptr<ScopedWindowsXp> windowsVersion;
        // Declared after the Hold, so this is destroyed first and the Windows version is restored
        // before the turn is released.
        if (windowsXp)
            windowsVersion = std::make_unique<ScopedWindowsXp>();
        HANDLE process = RunInstaller(fileName, exit.shellAnswer);
        if (process) {
            exit.started = true;
            // The turn stays held until the installer ends, so a hung installer holds up every
            // later ticket of every run.
            WaitForSingleObject(process, INFINITE);
            GetExitCodeProcess(process, &exit.exitCode);
            CloseHandle(process);
        }
    }
    // Counted whether or not the installer started.
    CountFinishedInstaller();
    return exit;
}

HANDLE ProcessCtrl::RunInstaller(const std::string& fileName, INT_PTR& shellAnswer)
{
    // The installer is looked for in the tools folder, as kToolsFolderWithSlash followed by the
    // file name, widened from ANSI.
    std::wstring path = AnsiToWide(std::string(kToolsFolderWithSlash) + fileName);
    SHELLEXECUTEINFOW info {};
    info.cbSize = sizeof info;
    // NOCLOSEPROCESS returns the process handle to wait on, NOASYNC lets the launch finish before
    // the call returns, and FLAG_NO_UI keeps the shell from showing error dialogs.
    info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
    info.lpVerb = L"open";
    info.lpFile = path.c_str();
    info.nShow = SW_SHOW;
    if (!ShellExecuteExW(&info)) {
        // On failure hInstApp carries the shell's error code back to the caller.
        shellAnswer = reinterpret_cast<INT_PTR>(info.hInstApp);
        return nullptr;
    }
    shellAnswer = reinterpret_cast<INT_PTR>(info.hInstApp);
    if (!info.hProcess) {
        // Started, but with no process to wait on: nothing could tell how it
        // ends, so it is never taken for installed.
        shellAnswer = SE_ERR_NOASSOC;
    }
    return info.hProcess;
}

bool ProcessCtrl::IsProcessRunning(const std::string& imageName)
{
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE || !snapshot)
        return false;
    bool found = false;
    PROCESSENTRY32W entry;
    std::memset(&entry, 0, sizeof entry);
    // dwSize must be set before Process32FirstW, or the enumeration fails.
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
        // An exact, case-sensitive match after conversion to ANSI: "setup.exe" does not match
        // "Setup.exe".
        if (std::strcmp(WideToAnsi(entry.szExeFile).c_str(), imageName.c_str()) == 0) {
            found = true;
            break;
        }
    }
    // The snapshot is closed on both the found and the not-found paths.
    CloseHandle(snapshot);
    return found;
}

int ProcessCtrl::ToolResultCode() const
{
    return m_installFinished.load() ? kToolResultInstalled : kToolResultNotInstalled;
}

int ProcessCtrl::InstallFinishedFlag() const
{
    return m_installFinished.load() ? 1 : 0;
}

size_t ProcessCtrl::RunsInProgress()
{
    std::lock_guard<std::mutex> guard(m_runsLock);
    ForgetRunsNobodyHolds();
    // A run that expires between the pruning and its lock counts as not in progress.
    return static_cast<size_t>(std::count_if(m_runs.begin(), m_runs.end(), [](const std::weak_ptr<InstallRun>& weak) {
        std::shared_ptr<InstallRun> run = weak.lock();
        return run && run->InProgress();
    }));
}

size_t ProcessCtrl::RunsInstalling()
{
    std::lock_guard<std::mutex> guard(m_runsLock);
    ForgetRunsNobodyHolds();
    return static_cast<size_t>(std::count_if(m_runs.begin(), m_runs.end(), [](const std::weak_ptr<InstallRun>& weak) {
        std::shared_ptr<InstallRun> run = weak.lock();
        // Counts the runs whose installers are still under way; OnClose asks the page before
        // closing when this is above zero.
        return run && run->Installing();
    }));
}

void ProcessCtrl::ForgetRunsNobodyHolds()
{
    // A run's threads hold it until they end, so a run nobody holds any more
    // is over for good.
    std::erase_if(m_runs, [](const std::weak_ptr<InstallRun>& run) { return run.expired(); });
}

void ProcessCtrl::ResetToolResult()
{
    m_installFinished.store(false);
}

void ProcessCtrl::MarkInstallFinished()
{
    m_installFinished.store(true);
}

void ProcessCtrl::CountFinishedInstaller()
{
    // Never reset, so this counts the installers of every run of the process.
    m_finishedInstallers.fetch_add(1);
}
