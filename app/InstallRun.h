// One install run: the page's version list; a record of each version it
// names, in list order, with where it stands and how it ended; the installer
// tasks the run has started; and the threads it runs on. Runs are made by
// ProcessCtrl, which gives every run the one installer turn, so that
// installers never overlap.
//
// The run makes a Wine prefix ready first (where C: is one), then gets one
// package after the other (from the tools folder when a trusted copy is
// there, else downloaded and vouched for by its digest) and hands each to a
// task of its own, which waits for its turn behind the installers before it,
// starts the installer and keeps its exit code. Then the run waits for its
// own tasks, however many other runs have started or finished meanwhile,
// tells the page how many versions did not install, sets the tool's result
// and tells the page that it has finished. Last, it tells the page which
// versions the prefix now has.
//
// The page hears of every change of a version's state (ShowVersionState,
// VersionState.h) besides the design's progress steps.
//
// The run is shared (std::shared_ptr) by whoever made it and by each of its
// threads, which hold it until they end: the worker and the tasks are
// detached and never joined, and a thread that outlives the window that
// started the run still has its run to report to.
#pragma once

#include "app/VersionState.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class ProcessCtrl;

class InstallRun : public std::enable_shared_from_this<InstallRun> {
public:
    // How far one installer task has come.
    enum class TaskStage {
        WaitingForTurn,
        Installing,
        Ended,
    };

    static constexpr size_t kNoVersion = static_cast<size_t>(-1);

    struct Task {
        std::string fileName;
        TaskStage stage = TaskStage::WaitingForTurn;
        // The version it installs, or kNoVersion for a task started on its
        // own (StartInstallerTask).
        size_t version = kNoVersion;
    };

    static constexpr size_t kNoTask = static_cast<size_t>(-1);

    // One version of the list, in list order.
    struct Version {
        int position = 0;
        std::wstring displayName;
        std::string installerFile;
        VersionState state;
        // The task that runs its installer, once its package is ready.
        size_t task = kNoTask;
    };

    // What the page is shown for a version list that starts nothing.
    static constexpr const wchar_t* kRejectedListTip = L"所选版本无效，未开始安装";

    // Made by ProcessCtrl::CreateRun.
    InstallRun(ProcessCtrl& control, std::wstring versionList);
    InstallRun(const InstallRun&) = delete;
    InstallRun& operator=(const InstallRun&) = delete;

    // Starts Execute on a worker thread of the run's own and returns at
    // once. False when no thread could be made; nothing has started then.
    bool Start();

    // The whole run, on the calling thread. A list that holds anything but
    // positions 1 to 6 starts nothing: the page gets the progress 0 with
    // kRejectedListTip and then "NotifyFinish" with kInstallListRejected,
    // and the tool's result is left as it was.
    void Execute();

    // Starts an installer task for a file in the tools folder on a thread of
    // its own and returns at once; answers the task's number.
    size_t StartInstallerTask(const std::string& fileName);

    // Blocks until every task started so far has ended.
    void WaitForTasks();

    // Whether the run is still going: its worker has not ended, or a task of
    // the run has not.
    bool InProgress() const;
    // Whether versions of the run are still to install: from its list's
    // reading until its last installer has ended.
    bool Installing() const;

    const std::wstring& VersionList() const { return m_versionList; }
    // Copies of the records as they are now.
    std::vector<Version> Versions() const;
    std::vector<Task> Tasks() const;

private:
    // The one place the run's threads start: runs body on a new detached
    // thread that holds the run until it ends. False when there is no
    // thread.
    bool StartThread(std::function<void()> body);

    size_t StartTask(const std::string& fileName, size_t version);
    // The body of task number index, whose place in the queue for the turn
    // is ticket.
    void RunTask(size_t index, uint64_t ticket);
    void SetTaskStage(size_t index, TaskStage stage);
    // Records the versions of the parsed positions; false when the list is
    // rejected.
    bool ReadVersionList();

    // The passes of Execute.
    void PreparePrefix();
    void ObtainVersion(size_t index);
    void ReportEnd();

    // Changes a version's state and shows it in the page.
    void UpdateVersion(size_t index, const std::function<void(VersionState&)>& change);
    // Shows a download's progress, at most a few times a second.
    void ShowDownload(size_t index, unsigned long long received, unsigned long long total);

    ProcessCtrl& m_control;
    const std::wstring m_versionList;

    mutable std::mutex m_lock;
    std::condition_variable m_taskEnded;
    // Between Start (or the start of Execute) and the end of Execute.
    bool m_executing = false;
    // While versions are still to install.
    bool m_installing = false;
    std::vector<Version> m_versions;
    std::vector<Task> m_tasks;
    size_t m_endedTasks = 0;
    // When the page was last shown a download's progress, and its percent.
    std::chrono::steady_clock::time_point m_lastDownloadShown;
    unsigned m_lastDownloadPercent = 0;
};

// The tip of the run's last progress step when not every version installed:
// "有 N 个版本未安装成功，原因见下方列表".
std::wstring NotInstalledTip(size_t notInstalled);
