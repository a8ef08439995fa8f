// The install workflow of ProcessCtrl: one run per "Install" request of the
// page, on its own worker thread.
//
// Downloads are strictly sequential and overlap with the installers: while
// the installer of one package runs (in its task), the next package is being
// fetched. The run's only feedback is the page's progress; failed downloads
// and failed installers are not detected, as the task of a package that did
// not arrive ends at once.
#include "app/ProcessCtrl.h"

#include "app/InstallSteps.h"
#include "app/MainWindowMessages.h"
#include "app/ProgressObject.h"
#include "app/ToolState.h"
#include "app/VersionCatalog.h"
#include "app/VersionListParser.h"

#include "services/InstallerDownload.h"
#include "services/TextConversion.h"

#include <windows.h>

#include <cassert>
#include <vector>

namespace {

constexpr wchar_t kDownloadingTipStart[] = L"正在下载";
constexpr wchar_t kDownloadingTipEnd[] = L"，请稍后...";
constexpr wchar_t kWaitingTip[] = L"正在等待安装完成，请稍后...";
constexpr wchar_t kFinishedTip[] = L"安装完成，建议重启电脑后测试是否解决问题";

constexpr wchar_t kProgressFunction[] = L"initProgress";

} // namespace

void ProcessCtrl::ReportProgress(unsigned percent, const std::wstring& tip)
{
    std::wstring object = BuildProgressObject(percent, tip);
    // The main window copies both texts before it answers, so they only have
    // to live as long as the send.
    SendToMainWindow(UM_CALL_PAGE, reinterpret_cast<WPARAM>(kProgressFunction),
                     reinterpret_cast<LPARAM>(object.c_str()));
}

void ProcessCtrl::InstallVersions(const std::wstring& versionList)
{
    // Pass 1: read the list. Nothing starts unless every element is a
    // catalogue position.
    std::vector<int> positions;
    if (ParseVersionList(WideToAnsi(versionList), positions) != VersionListResult::Ok) {
        ReportProgress(0, kRejectedListTip);
        SendToMainWindow(UM_INSTALL_FINISHED, kRejectedListCode, 0);
        return;
    }

    // Pass 2: fetch each package in list order and hand it to a task of this
    // run, which waits for its turn behind the installers before it.
    const size_t count = positions.size();
    auto tasks = std::make_shared<InstallRunTasks>();
    for (size_t i = 0; i < count; ++i) {
        std::wstring name;
        std::string file;
        bool known = GetVersionDisplayName(positions[i], name) && GetInstallerFileName(positions[i], file);
        // Pass 1 checked every position against the catalogue.
        assert(known);
        (void)known;
        ReportProgress(DownloadStepPercent(i + 1, count), kDownloadingTipStart + name + kDownloadingTipEnd);
        DownloadInstaller(file.c_str());
        StartInstallerTask(file, tasks);
    }

    // Pass 3: wait for this run's own installers, however many tasks other
    // runs have started or finished meanwhile.
    ReportProgress(WaitingStepPercent(count), kWaitingTip);
    tasks->WaitForAll();

    // Pass 4: the result, then the page's finished state.
    ReportProgress(100, kFinishedTip);
    ToolResultCode.store(5);
    InstallFinishedFlag.store(1);
    SendToMainWindow(UM_INSTALL_FINISHED, 0, 0);
}
