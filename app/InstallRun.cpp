#include "app/InstallRun.h"

#include "app/InstallSteps.h"
#include "app/MainWindowMessages.h"
#include "app/ProcessCtrl.h"
#include "app/ToolState.h"
#include "app/VersionCatalog.h"
#include "app/VersionListParser.h"

#include "services/InstallerDownload.h"
#include "services/TextConversion.h"

#include <windows.h>

#include <cassert>
#include <utility>

namespace {

constexpr wchar_t kDownloadingTipStart[] = L"正在下载";
constexpr wchar_t kDownloadingTipEnd[] = L"，请稍后...";
constexpr wchar_t kWaitingTip[] = L"正在等待安装完成，请稍后...";
constexpr wchar_t kFinishedTip[] = L"安装完成，建议重启电脑后测试是否解决问题";

DWORD WINAPI RunThreadBody(LPVOID parameter)
{
    std::unique_ptr<std::function<void()>> body(static_cast<std::function<void()>*>(parameter));
    (*body)();
    return 0;
}

} // namespace

InstallRun::InstallRun(ProcessCtrl& control, std::wstring versionList)
    : m_control(control)
    , m_versionList(std::move(versionList))
{
}

bool InstallRun::Start()
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_executing = true;
    }
    if (StartThread([self = shared_from_this()] { self->Execute(); }))
        return true;
    std::lock_guard<std::mutex> guard(m_lock);
    m_executing = false;
    return false;
}

void InstallRun::Execute()
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_executing = true;
    }
    // Whatever way the run ends, it is no longer executing afterwards.
    struct EndOfExecution {
        InstallRun& run;
        ~EndOfExecution()
        {
            std::lock_guard<std::mutex> guard(run.m_lock);
            run.m_executing = false;
        }
    } end { *this };

    // First read the list. Nothing starts unless every element is a
    // catalogue position.
    if (!ReadVersionList()) {
        m_control.ReportProgress(0, kRejectedListTip);
        SendToMainWindow(UM_INSTALL_FINISHED, kInstallListRejected, 0);
        return;
    }

    // Then fetch each package in list order and hand it to a task of this
    // run, which waits for its turn behind the installers before it. Only
    // this thread changes the versions, so it reads them without the lock.
    const size_t count = m_versions.size();
    for (size_t i = 0; i < count; ++i) {
        const Version& version = m_versions[i];
        m_control.ReportProgress(DownloadStepPercent(i + 1, count),
                                 kDownloadingTipStart + version.displayName + kDownloadingTipEnd);
        bool downloaded = DownloadInstaller(version.installerFile.c_str());
        size_t task = StartInstallerTask(version.installerFile);
        std::lock_guard<std::mutex> guard(m_lock);
        m_versions[i].downloadTried = true;
        m_versions[i].downloaded = downloaded;
        m_versions[i].task = task;
    }

    // Then wait for this run's own installers.
    m_control.ReportProgress(WaitingStepPercent(count), kWaitingTip);
    WaitForTasks();

    // Last, the result, then the page's finished state.
    m_control.ReportProgress(100, kFinishedTip);
    m_control.MarkInstallFinished();
    SendToMainWindow(UM_INSTALL_FINISHED, kInstallRunEnded, 0);
}

bool InstallRun::ReadVersionList()
{
    std::vector<int> positions;
    if (ParseVersionList(WideToAnsi(m_versionList), positions) != VersionListResult::Ok)
        return false;
    std::vector<Version> versions;
    for (int position : positions) {
        Version version;
        version.position = position;
        bool known = GetVersionDisplayName(position, version.displayName)
            && GetInstallerFileName(position, version.installerFile);
        // The parser accepts catalogue positions only.
        assert(known);
        (void)known;
        versions.push_back(std::move(version));
    }
    std::lock_guard<std::mutex> guard(m_lock);
    m_versions = std::move(versions);
    return true;
}

size_t InstallRun::StartInstallerTask(const std::string& fileName)
{
    size_t index = 0;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        index = m_tasks.size();
        m_tasks.push_back({ fileName, TaskStage::WaitingForTurn });
    }
    // The place in the queue is taken here, so installers start in the order
    // their tasks were started, whichever thread asks first.
    InstallerTurn::Ticket ticket = m_control.m_turn.TakeTicket();
    if (!StartThread([self = shared_from_this(), index, ticket] { self->RunTask(index, ticket); })) {
        // Without a thread the task still has to end and be counted, or the
        // run would wait for it for ever; its place in the queue is given up.
        m_control.m_turn.Skip(ticket);
        m_control.CountFinishedInstaller();
        SetTaskStage(index, TaskStage::Ended);
    }
    return index;
}

void InstallRun::RunTask(size_t index, uint64_t ticket)
{
    std::string fileName;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        fileName = m_tasks[index].fileName;
    }
    m_control.RunInstallerTask(fileName, ticket, [&] { SetTaskStage(index, TaskStage::Installing); });
    SetTaskStage(index, TaskStage::Ended);
}

void InstallRun::SetTaskStage(size_t index, TaskStage stage)
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        assert(index < m_tasks.size());
        assert(m_tasks[index].stage != TaskStage::Ended);
        m_tasks[index].stage = stage;
        if (stage == TaskStage::Ended)
            ++m_endedTasks;
    }
    if (stage == TaskStage::Ended)
        m_taskEnded.notify_all();
}

void InstallRun::WaitForTasks()
{
    std::unique_lock<std::mutex> guard(m_lock);
    m_taskEnded.wait(guard, [this] { return m_endedTasks == m_tasks.size(); });
}

bool InstallRun::InProgress() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_executing || m_endedTasks < m_tasks.size();
}

std::vector<InstallRun::Version> InstallRun::Versions() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_versions;
}

std::vector<InstallRun::Task> InstallRun::Tasks() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_tasks;
}

bool InstallRun::StartThread(std::function<void()> body)
{
    auto* owned = new std::function<void()>(std::move(body));
    HANDLE thread = CreateThread(nullptr, 0, &RunThreadBody, owned, 0, nullptr);
    if (!thread) {
        delete owned;
        return false;
    }
    // Detached: nobody waits on the handle; the body holds the run.
    CloseHandle(thread);
    return true;
}
