#include "app/ProcessCtrl.h"

#include "app/InstallRun.h"
#include "app/MainWindowMessages.h"
#include "app/ProgressObject.h"
#include "app/ToolState.h"

#include "services/PathConfig.h"
#include "services/TextConversion.h"

#include <windows.h>
#include <shellapi.h>
#include <tlhelp32.h>

#include <algorithm>
#include <cstring>

namespace {

// How often a task looks at the process list while its installer runs.
constexpr DWORD kProcessPollMilliseconds = 1000;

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
    auto run = std::make_shared<InstallRun>(*this, versionList);
    std::lock_guard<std::mutex> guard(m_runsLock);
    ForgetRunsNobodyHolds();
    m_runs.push_back(run);
    return run;
}

std::shared_ptr<InstallRun> ProcessCtrl::StartInstall(const std::wstring& versionList)
{
    std::shared_ptr<InstallRun> run = CreateRun(versionList);
    return run->Start() ? run : nullptr;
}

void ProcessCtrl::InstallVersions(const std::wstring& versionList)
{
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

void ProcessCtrl::RunInstallerTask(const std::string& fileName)
{
    RunInstallerTask(fileName, m_turn.TakeTicket(), nullptr);
}

void ProcessCtrl::RunInstallerTask(const std::string& fileName, InstallerTurn::Ticket ticket,
                                   const std::function<void()>& turnTaken)
{
    {
        InstallerTurn::Hold turn(m_turn, ticket);
        if (turnTaken)
            turnTaken();
        RunInstaller(fileName);
        while (IsProcessRunning(fileName))
            Sleep(kProcessPollMilliseconds);
    }
    CountFinishedInstaller();
}

void ProcessCtrl::RunInstaller(const std::string& fileName)
{
    std::string path = std::string(kToolsFolderWithSlash) + fileName;
    ShellExecuteA(nullptr, "open", path.c_str(), nullptr, nullptr, SW_SHOW);
}

bool ProcessCtrl::IsProcessRunning(const std::string& imageName)
{
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE || !snapshot)
        return false;
    bool found = false;
    PROCESSENTRY32W entry;
    std::memset(&entry, 0, sizeof entry);
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
        if (std::strcmp(WideToAnsi(entry.szExeFile).c_str(), imageName.c_str()) == 0) {
            found = true;
            break;
        }
    }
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
    return static_cast<size_t>(std::count_if(m_runs.begin(), m_runs.end(), [](const std::weak_ptr<InstallRun>& weak) {
        std::shared_ptr<InstallRun> run = weak.lock();
        return run && run->InProgress();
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
    m_finishedInstallers.fetch_add(1);
}
