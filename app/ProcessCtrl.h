// The process-wide object behind installing: it runs the install workflow
// (download each package, start its installer, report progress to the page)
// and supervises installer processes so that they run strictly one at a time.
//
// Each downloaded installer gets a task on its own detached thread. The task
// waits for the single installer turn, starts the installer from the tools
// folder through the shell, and waits until no process of the installer's
// image name runs any more. The end of an installer is learnt only from the
// process list; no process handle is held and no exit code is read.
#pragma once

#include "app/InstallRunTasks.h"

#include <atomic>
#include <memory>
#include <string>

// True while a task has started its installer and is waiting for it.
extern std::atomic<bool> InstallerBusy;

// The number of installer tasks that have ended, over the whole process;
// never reset.
extern std::atomic<int> FinishedInstallers;

class ProcessCtrl {
public:
    static ProcessCtrl& GetInstance();

    // One install run, on the worker thread the main window started for the
    // page's "Install": parses the version list (wide text, catalogue
    // positions separated by commas); for each position reports the download
    // to the page, downloads the package and starts its installer task
    // without waiting for it; then reports the wait, waits until every task of
    // this run has ended, reports 100, sets the tool's result and tells the
    // page that the run has finished.
    //
    // A list that holds anything but positions 1 to 6 starts nothing: the
    // page gets the progress 0 with kRejectedListTip and then "NotifyFinish"
    // with kRejectedListCode, and the tool's result is left as it was.
    void InstallVersions(const std::wstring& versionList);

    // Shows a progress step in the page: sends "initProgress" with the
    // progress object to the main window and returns once the page has run
    // it (at once when there is no main window any more).
    void ReportProgress(unsigned percent, const std::wstring& tip);

    // Starts a task for an installer file name on a new detached thread,
    // which gets its own copy of the name. Returns at once. A run passes its
    // task record, which the task reports its end to.
    void StartInstallerTask(const std::string& fileName, std::shared_ptr<InstallRunTasks> run = nullptr);

    // The task itself: claim the turn (polling once a second), start the
    // installer, poll once a second until its image name has gone from the
    // process list, give the turn back and count the task as finished.
    void RunInstallerTask(std::string fileName);

    // Starts tools folder + file name through the shell ("open"). The shell's
    // answer is not examined: an installer that cannot start simply never
    // shows up in the process list.
    void RunInstaller(const std::string& fileName);

    // Whether a process of this image name runs: the bare names of the
    // process list, converted to the ANSI code page, compared byte for byte
    // (letter case included). A failed snapshot answers false.
    bool IsProcessRunning(const std::string& imageName);

    // What the page is shown for a version list that starts nothing.
    static constexpr const wchar_t* kRejectedListTip = L"所选版本无效，未开始安装";
    static constexpr unsigned kRejectedListCode = 1;

private:
    ProcessCtrl() = default;
};
