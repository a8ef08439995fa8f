#include "app/InstallRun.h"

#include "app/InstallSteps.h"
#include "app/InstalledMarks.h"
#include "app/MainWindowMessages.h"
#include "app/ProcessCtrl.h"
#include "app/ToolState.h"
#include "app/VersionCatalog.h"
#include "app/VersionListParser.h"

#include "services/LocalLog.h"
#include "services/PackageFetch.h"
#include "services/PrefixPreparation.h"
#include "services/TextConversion.h"

#include <windows.h>
#include <shellapi.h>

#include <cassert>
#include <utility>

namespace {

constexpr wchar_t kDownloadingTipStart[] = L"正在下载";
constexpr wchar_t kDownloadingTipEnd[] = L"，请稍后...";
constexpr wchar_t kPreparingTip[] = L"正在准备 Wine 环境…";
constexpr wchar_t kWaitingTip[] = L"正在等待安装完成，请稍后...";
constexpr wchar_t kFinishedTip[] = L"安装完成，建议重启电脑后测试是否解决问题";
constexpr wchar_t kRefusedWhy[] = L"安装包未通过校验，已删除";

// The pause after a package has been downloaded, before its installer may
// start; a package taken from the tools folder has none.
constexpr DWORD kPauseAfterDownloadMilliseconds = 5000;

// How often the page is shown a download's progress at most, unless the
// percent has changed.
constexpr auto kDownloadShownEvery = std::chrono::milliseconds(250);

DWORD WINAPI RunThreadBody(LPVOID parameter)
{
    std::unique_ptr<std::function<void()>> body(static_cast<std::function<void()>*>(parameter));
    (*body)();
    return 0;
}

} // namespace

std::wstring NotInstalledTip(size_t notInstalled)
{
    return L"有 " + std::to_wstring(notInstalled) + L" 个版本未安装成功，原因见下方列表";
}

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
            run.m_installing = false;
        }
    } end { *this };

    // Pass: the list. Nothing starts unless every element is a catalogue
    // position.
    if (!ReadVersionList()) {
        m_control.ReportProgress(0, kRejectedListTip);
        SendToMainWindow(UM_INSTALL_FINISHED, kInstallListRejected, 0);
        return;
    }
    const size_t count = m_versions.size();
    for (size_t i = 0; i < count; ++i)
        UpdateVersion(i, [](VersionState&) {});

    // Pass: the prefix, made ready before the first package starts.
    PreparePrefix();

    // Pass: each package in list order, handed to a task of this run, which
    // waits for its turn behind the installers before it. Only this thread
    // adds versions, so it reads their names without the lock.
    for (size_t i = 0; i < count; ++i) {
        m_control.ReportProgress(DownloadStepPercent(i + 1, count),
                                 kDownloadingTipStart + m_versions[i].displayName + kDownloadingTipEnd);
        ObtainVersion(i);
    }

    // Pass: this run's own installers.
    m_control.ReportProgress(WaitingStepPercent(count), kWaitingTip);
    WaitForTasks();
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_installing = false;
    }

    // Pass: the end, then what the prefix has now.
    ReportEnd();
    ReportInstalledVersions();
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
        version.state.position = position;
        bool known = GetVersionDisplayName(position, version.displayName)
            && GetInstallerFileName(position, version.installerFile);
        // The parser accepts catalogue positions only.
        assert(known);
        (void)known;
        versions.push_back(std::move(version));
    }
    std::lock_guard<std::mutex> guard(m_lock);
    m_versions = std::move(versions);
    m_installing = true;
    return true;
}

void InstallRun::PreparePrefix()
{
    // Outside a Wine prefix there is nothing to prepare, and nothing to say.
    if (!IsWinePrefixDrive())
        return;
    m_control.ReportProgress(0, kPreparingTip);
    std::vector<int> positions;
    for (const Version& version : m_versions)
        positions.push_back(version.position);
    PrepareWinePrefix(positions);
}

void InstallRun::ObtainVersion(size_t index)
{
    const std::string file = m_versions[index].installerFile;
    UpdateVersion(index, [](VersionState& state) { state.stage = VersionStage::Downloading; });
    PackageFetch fetch = ObtainPackage(file, [this, index](unsigned long long received, unsigned long long total) {
        ShowDownload(index, received, total);
    });

    switch (fetch.state) {
    case PackageState::Ready:
        if (!fetch.fromCache)
            Sleep(kPauseAfterDownloadMilliseconds);
        UpdateVersion(index, [](VersionState& state) { state.stage = VersionStage::WaitingToInstall; });
        StartTask(file, index);
        break;
    case PackageState::NotDownloaded:
        UpdateVersion(index, [&fetch](VersionState& state) {
            state.stage = VersionStage::Ended;
            state.outcome = VersionOutcome::NotDownloaded;
            state.why = DownloadFailureText(fetch.download.httpStatus, fetch.download.networkError);
        });
        break;
    case PackageState::Refused:
        UpdateVersion(index, [](VersionState& state) {
            state.stage = VersionStage::Ended;
            state.outcome = VersionOutcome::NotStarted;
            state.why = kRefusedWhy;
        });
        break;
    }
}

void InstallRun::ReportEnd()
{
    // Pass: the outcome of each version, in the local log, where the run
    // command (and a person) reads how the run ended.
    size_t notInstalled = 0;
    size_t count = 0;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        count = m_versions.size();
        for (const Version& version : m_versions) {
            bool installed = IsInstalled(version.state.outcome);
            notInstalled += installed ? 0 : 1;
            WriteLog(("outcome: " + WideToAnsi(version.displayName) + ": " + (installed ? "installed: " : "not installed: ")
                      + WideToAnsi(VersionStateText(version.state)))
                         .c_str());
        }
    }
    WriteLog(("install run ended: " + std::to_string(count - notInstalled) + " of " + std::to_string(count)
              + " versions installed")
                 .c_str());
    m_control.ReportProgress(100, notInstalled == 0 ? std::wstring(kFinishedTip) : NotInstalledTip(notInstalled));
    // The tool's result is what the close event has always carried: the
    // run has reached its end.
    m_control.MarkInstallFinished();
    SendToMainWindow(UM_INSTALL_FINISHED, kInstallRunEnded, 0);
}

void InstallRun::UpdateVersion(size_t index, const std::function<void(VersionState&)>& change)
{
    std::wstring object;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        assert(index < m_versions.size());
        change(m_versions[index].state);
        object = VersionStateObject(index, m_versions[index].state);
    }
    // Sent outside the lock: the page call waits for the UI thread.
    SendToMainWindow(UM_CALL_PAGE, reinterpret_cast<WPARAM>(kShowVersionStateFunction),
                     reinterpret_cast<LPARAM>(object.c_str()));
}

void InstallRun::ShowDownload(size_t index, unsigned long long received, unsigned long long total)
{
    unsigned percent = total > 0 ? static_cast<unsigned>(received * 100 / total) : 0;
    auto now = std::chrono::steady_clock::now();
    bool whole = total > 0 && received >= total;
    if (!whole && received > 0 && percent == m_lastDownloadPercent && now - m_lastDownloadShown < kDownloadShownEvery)
        return;
    m_lastDownloadShown = now;
    m_lastDownloadPercent = percent;
    UpdateVersion(index, [received, total](VersionState& state) {
        state.received = received;
        state.total = total;
    });
}

size_t InstallRun::StartInstallerTask(const std::string& fileName)
{
    return StartTask(fileName, kNoVersion);
}

size_t InstallRun::StartTask(const std::string& fileName, size_t version)
{
    size_t index = 0;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        index = m_tasks.size();
        m_tasks.push_back({ fileName, TaskStage::WaitingForTurn, version });
        if (version != kNoVersion)
            m_versions[version].task = index;
    }
    // The place in the queue is taken here, so installers start in the order
    // their tasks were started, whichever thread asks first.
    InstallerTurn::Ticket ticket = m_control.m_turn.TakeTicket();
    if (!StartThread([self = shared_from_this(), index, ticket] { self->RunTask(index, ticket); })) {
        // Without a thread the task still has to end and be counted, or the
        // run would wait for it for ever; its place in the queue is given up.
        m_control.m_turn.Skip(ticket);
        m_control.CountFinishedInstaller();
        if (version != kNoVersion) {
            UpdateVersion(version, [](VersionState& state) {
                state.stage = VersionStage::Ended;
                state.outcome = VersionOutcome::NotStarted;
                state.why = StartFailureText(SE_ERR_OOM);
            });
        }
        SetTaskStage(index, TaskStage::Ended);
    }
    return index;
}

void InstallRun::RunTask(size_t index, uint64_t ticket)
{
    std::string fileName;
    size_t version = kNoVersion;
    int position = 0;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        fileName = m_tasks[index].fileName;
        version = m_tasks[index].version;
        position = version != kNoVersion ? m_versions[version].position : 0;
    }
    InstallerExit exit = m_control.RunInstallerTask(
        fileName, ticket,
        [&] {
            SetTaskStage(index, TaskStage::Installing);
            if (version != kNoVersion)
                UpdateVersion(version, [](VersionState& state) { state.stage = VersionStage::Installing; });
        },
        NeedsWindowsXp(position));
    // The version's outcome reaches the page before the task counts as
    // ended, so the run's end never overtakes it.
    if (version != kNoVersion) {
        UpdateVersion(version, [&exit](VersionState& state) {
            state.stage = VersionStage::Ended;
            if (exit.started) {
                state.exitCode = exit.exitCode;
                state.outcome = OutcomeOfExitCode(exit.exitCode);
            } else {
                state.outcome = VersionOutcome::NotStarted;
                state.why = StartFailureText(exit.shellAnswer);
            }
        });
    }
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

bool InstallRun::Installing() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_installing;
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
