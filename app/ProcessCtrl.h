// The process-wide object behind installing. It makes the install runs
// (InstallRun: one per "Install" request of the page), holds what all runs
// share (the single installer turn, the count of finished installer tasks
// and the tool's result), and supervises installer processes.
//
// An installer task waits for the turn, starts its installer from the tools
// folder through the shell with a process handle, waits on that handle until
// the installer's process has ended, and keeps its exit code, from which the
// run tells how the version ended.
#pragma once

#include "app/InstallerTurn.h"

#include <windows.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class InstallRun;

// How an installer task's installer ran.
struct InstallerExit {
    // Whether the shell started it.
    bool started = false;
    // The shell's answer when it did not (at most 32).
    INT_PTR shellAnswer = 0;
    // The installer's exit code, once it has ended.
    DWORD exitCode = 0;
};

// The values of ToolResultCode, which the close event carries as its data.
enum ToolResult : int {
    // No install run has reached its end.
    kToolResultNotInstalled = 1,
    // An install run has reached its end.
    kToolResultInstalled = 5,
};

class ProcessCtrl {
public:
    static ProcessCtrl& GetInstance();

    // Makes a run of the version list (wide text, catalogue positions
    // separated by commas) that has not started yet; the process keeps
    // track of it while it is in progress.
    std::shared_ptr<InstallRun> CreateRun(const std::wstring& versionList);

    // The page's "Install": a new run of the version list on a worker thread
    // of its own. Returns at once, with the run, or null when no thread
    // could be started (nothing has started then).
    std::shared_ptr<InstallRun> StartInstall(const std::wstring& versionList);

    // One whole install run on the calling thread (InstallRun::Execute).
    void InstallVersions(const std::wstring& versionList);

    // Shows a progress step in the page: sends "initProgress" with the
    // progress object to the main window and returns once the page has run
    // it (at once when there is no main window any more).
    void ReportProgress(unsigned percent, const std::wstring& tip);

    // One installer task on the calling thread: waits for the turn behind
    // every task that asked before, starts the installer, waits until its
    // process has ended, gives the turn back and counts the task as
    // finished. Answers how the installer ran.
    InstallerExit RunInstallerTask(const std::string& fileName);

    // Starts tools folder + file name through the shell ("open") with a
    // process handle; the handle (the caller closes it), or null with the
    // shell's answer in shellAnswer when it could not be started.
    HANDLE RunInstaller(const std::string& fileName, INT_PTR& shellAnswer);

    // Whether a process of this image name runs: the bare names of the
    // process list, converted to the ANSI code page, compared byte for byte
    // (letter case included). A failed snapshot answers false.
    bool IsProcessRunning(const std::string& imageName);

    // True while a task has started its installer and waits for it.
    bool InstallerBusy() const { return m_turn.Taken(); }
    // The installer tasks of every run that have ended; never reset.
    int FinishedInstallers() const { return m_finishedInstallers.load(); }
    // kToolResultNotInstalled until an install run has reached its end,
    // kToolResultInstalled afterwards.
    int ToolResultCode() const;
    // 1 once an install run has reached its end, else 0.
    int InstallFinishedFlag() const;

    // The runs that are still going: their worker has not ended or a task
    // of theirs has not.
    size_t RunsInProgress();
    // The runs that still have versions to install.
    size_t RunsInstalling();

    // Gives the tool back the result it starts with. A process that plays
    // several sessions of the tool one after the other (a test) calls this
    // between them.
    void ResetToolResult();

private:
    friend class InstallRun;

    ProcessCtrl() = default;
    ProcessCtrl(const ProcessCtrl&) = delete;
    ProcessCtrl& operator=(const ProcessCtrl&) = delete;

    // The task as a run's task thread runs it: its place in the queue was
    // taken when the run started the task, and turnTaken is called once the
    // turn is the task's. With windowsXp, the prefix's Windows version is
    // "winxp" while the installer runs (PrefixPreparation.h), set and put
    // back while the task holds the turn.
    InstallerExit RunInstallerTask(const std::string& fileName, InstallerTurn::Ticket ticket,
                                   const std::function<void()>& turnTaken, bool windowsXp);

    // A run has reached its end, whatever its versions' outcomes: the tool's
    // result becomes "installed", as the close event has always said.
    void MarkInstallFinished();
    // A task has ended, normally or because it never got a thread.
    void CountFinishedInstaller();
    // Drops the runs that nobody holds any more; called with m_runsLock held.
    void ForgetRunsNobodyHolds();

    InstallerTurn m_turn;
    std::atomic<int> m_finishedInstallers { 0 };
    std::atomic<bool> m_installFinished { false };

    std::mutex m_runsLock;
    // The runs made; one that nobody holds any more is dropped at the next
    // look.
    std::vector<std::weak_ptr<InstallRun>> m_runs;
};
