// Install runs against the local tools server, with a recording window in
// place of the main window: the page calls the run makes, the packages it
// fetches, the tool's result, and how the run waits for its own installers.
//
// The installers are "run" by a Wine loader of the test's own
// (InstallFixtures.h); the Wine tests run the stand-in installers.
#include "AppServer.h"
#include "InstallFixtures.h"
#include "MainWindowRecorder.h"
#include "RunPageCalls.h"

#include "app/InstallRun.h"
#include "app/MainWindowMessages.h"
#include "app/ProcessCtrl.h"
#include "app/ToolState.h"

#include "support/ForeignProcess.h"
#include "support/PumpUntil.h"
#include "support/TempDir.h"
#include "support/ToolStateReset.h"

#include <layer/PathMapping.h>

#include <gtest/gtest.h>
#include <json/reader.h>
#include <json/value.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <memory>
#include <thread>

#include <unistd.h>

namespace kestrova::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Starts a run on a worker of its own, as the page's "Install" does.
std::shared_ptr<InstallRun> StartRun(const std::wstring& list)
{
    std::shared_ptr<InstallRun> run = ProcessCtrl::GetInstance().StartInstall(list);
    EXPECT_TRUE(run);
    return run;
}

class InstallWorkflowTest : public testing::Test {
protected:
    void SetUp() override
    {
        AppServer().Reset();
        ResetToolState();
        std::filesystem::remove_all(win32::MapWindowsPath("C:\\zarvel_tools"));
        for (const auto& entry : std::filesystem::directory_iterator(AppServerRoot().Path()))
            std::filesystem::remove_all(entry.path());
    }

    bool Finished() const
    {
        for (const RecordedMessage& message : recorder.Messages())
            if (message.message == UM_INSTALL_FINISHED)
                return true;
        return false;
    }

    // The design's page calls: the progress steps and the end.
    std::vector<std::string> DesignCalls() const
    {
        std::vector<std::string> calls;
        for (const std::string& call : recorder.PageCalls()) {
            if (call.rfind("initProgress(", 0) == 0 || call.rfind("NotifyFinish(", 0) == 0)
                calls.push_back(call);
        }
        return calls;
    }

    // The page's own version calls, in order, as "<index> <stage> <text>".
    std::vector<std::string> StateCalls() const
    {
        std::vector<std::string> calls;
        for (const std::string& call : recorder.PageCalls()) {
            if (call.rfind("ShowVersionState(", 0) != 0)
                continue;
            Json::Value state;
            std::string object = call.substr(17, call.size() - 18);
            std::unique_ptr<Json::CharReader> reader(Json::CharReaderBuilder().newCharReader());
            reader->parse(object.data(), object.data() + object.size(), &state, nullptr);
            calls.push_back(std::to_string(state["index"].asInt()) + " " + state["stage"].asString() + " "
                            + state["text"].asString());
        }
        return calls;
    }

    TrustedPackages trusted;
    FakeWineLoader wine;
    MainWindowRecorder recorder;
};

TEST_F(InstallWorkflowTest, TwoVersionsAreFetchedInOrderAndTheRunEndsAt100)
{
    trusted.Serve("NetFx20SP2_x64.exe", PackageBytes("2.0"));
    trusted.Serve("dotnetfx35.exe", PackageBytes("3.5"));
    std::shared_ptr<InstallRun> run = StartRun(L"1,3");
    ASSERT_TRUE(PumpUntil([&] { return Finished(); }, 60s));

    EXPECT_EQ(DesignCalls(), (std::vector<std::string> {
                                 Progress(Downloading("2.0"), 33),
                                 Progress(Downloading("3.5"), 66),
                                 Progress(kWaitingTip, 98),
                                 Progress(kFinishedTip, 100),
                                 kRunEnded,
                             }));
    EXPECT_EQ(ReceivedGets(), (std::vector<std::string> {
                                  "/uploads/tools/netframework/NetFx20SP2_x64.exe " + std::string(kDownloadUserAgent),
                                  "/uploads/tools/netframework/dotnetfx35.exe " + std::string(kDownloadUserAgent),
                              }));
    EXPECT_EQ(ReadFileBytes(win32::MapWindowsPath("C:\\zarvel_tools\\dotnetfx35.exe")), PackageBytes("3.5"));
    ProcessCtrl& control = ProcessCtrl::GetInstance();
    EXPECT_EQ(control.ToolResultCode(), 5);
    EXPECT_EQ(control.InstallFinishedFlag(), 1);
    ASSERT_TRUE(WaitForEventReports());
    EXPECT_TRUE(ReportedEvents().empty()) << "the run records no events of its own";

    // The run's records: each version downloaded, handed to its own task,
    // and installed. Its last page call is still to come.
    ASSERT_TRUE(PumpUntil([&] { return !run->InProgress(); }));
    std::vector<InstallRun::Version> versions = run->Versions();
    ASSERT_EQ(versions.size(), 2u);
    EXPECT_EQ(versions[0].position, 1);
    EXPECT_EQ(versions[0].installerFile, "NetFx20SP2_x64.exe");
    EXPECT_EQ(versions[1].position, 3);
    EXPECT_EQ(versions[1].installerFile, "dotnetfx35.exe");
    std::vector<InstallRun::Task> tasks = run->Tasks();
    ASSERT_EQ(tasks.size(), 2u);
    for (size_t i = 0; i < versions.size(); ++i) {
        EXPECT_EQ(versions[i].state.outcome, VersionOutcome::Installed) << i;
        ASSERT_EQ(versions[i].task, i);
        EXPECT_EQ(tasks[i].fileName, versions[i].installerFile);
        EXPECT_EQ(tasks[i].stage, InstallRun::TaskStage::Ended);
    }
    // After the run, the page hears which versions the computer has (none:
    // C: is no Wine prefix here).
    EXPECT_EQ(recorder.PageCalls().back(), "ShowInstalledVersions(\"\")");
}

// Each version's state as it changes: waiting, downloading, waiting for the
// turn, installing, and its outcome. The next download overlaps the
// installer before it: 3.5 is fetched while 2.0 still installs.
TEST_F(InstallWorkflowTest, EachVersionsStateReachesThePageAsItChanges)
{
    trusted.Serve("NetFx20SP2_x64.exe", PackageBytes("2.0"));
    trusted.Serve("dotnetfx35.exe", PackageBytes("3.5"));
    wine.SetSeconds(7);
    StartRun(L"1,3");
    ASSERT_TRUE(PumpUntil([&] { return Finished(); }, 90s));
    std::vector<std::string> calls = StateCalls();
    auto at = [&](const std::string& call) {
        return std::find(calls.begin(), calls.end(), call) - calls.begin();
    };
    const std::string bytes = std::to_string(PackageBytes("2.0").size());
    // Each version's own order.
    for (const char* index : { "0", "1" }) {
        std::string i = index;
        EXPECT_LT(at(i + " waiting 等待下载"), at(i + " downloading 正在下载 0.0 MB")) << i;
        EXPECT_LT(at(i + " downloading 正在下载 0.0 MB"), at(i + " downloaded 已下载，等待安装")) << i;
        EXPECT_LT(at(i + " downloaded 已下载，等待安装"), at(i + " installing 正在安装…")) << i;
        EXPECT_LT(at(i + " installing 正在安装…"), at(i + " ended 已安装")) << i;
        EXPECT_LT(at(i + " ended 已安装"), static_cast<long>(calls.size())) << i;
    }
    // The overlap: 3.5 was downloaded while 2.0 installed.
    EXPECT_LT(at("0 installing 正在安装…"), at("1 downloaded 已下载，等待安装"));
    EXPECT_LT(at("1 downloaded 已下载，等待安装"), at("0 ended 已安装"));
}

// "3,3" installs 3.5 twice, one after the other; the second time the
// package is taken from the tools folder, where the first left it.
TEST_F(InstallWorkflowTest, APositionGivenTwiceInstallsTwice)
{
    trusted.Serve("dotnetfx35.exe", PackageBytes("3.5"));
    std::shared_ptr<InstallRun> run = StartRun(L"3,3");
    ASSERT_TRUE(PumpUntil([&] { return Finished(); }, 60s));
    EXPECT_EQ(ReceivedGets().size(), 1u);
    EXPECT_EQ(wine.Runs(), "dotnetfx35.exe\ndotnetfx35.exe\n");
    std::vector<InstallRun::Version> versions = run->Versions();
    ASSERT_EQ(versions.size(), 2u);
    EXPECT_EQ(versions[1].state.outcome, VersionOutcome::Installed);
    EXPECT_EQ(DesignCalls()[3], Progress(kFinishedTip, 100));
}

TEST_F(InstallWorkflowTest, ARejectedListStartsNothingAndTellsThePage)
{
    const std::wstring lists[] = {
        L"", L"1,,3", L"1,3,", L"7", L"0", L"-1", L"abc", L"a3",
        // One element more than the bound.
        L"3" + [] { std::wstring more; for (int i = 0; i < 64; ++i) more += L",3"; return more; }(),
        std::wstring(100000, L'1'), L"1" + std::wstring(200000, L','), L"１",
    };
    for (const std::wstring& list : lists) {
        size_t before = recorder.PageCalls().size();
        // On the window's own thread the sends are direct calls.
        ProcessCtrl::GetInstance().InstallVersions(list);
        std::vector<std::string> calls = recorder.PageCalls();
        calls.erase(calls.begin(), calls.begin() + static_cast<long>(before));
        EXPECT_EQ(calls, (std::vector<std::string> { Progress(kRejectedTip, 0), kListRejected }))
            << Utf8Of(list.substr(0, 20));
    }
    EXPECT_TRUE(ReceivedGets().empty());
    EXPECT_EQ(ProcessCtrl::GetInstance().ToolResultCode(), 1);
    EXPECT_EQ(ProcessCtrl::GetInstance().InstallFinishedFlag(), 0);
}

TEST_F(InstallWorkflowTest, WithTheServerUnreachableEveryStepStillShows)
{
    DownloadsUnreachable downloads;
    StartRun(L"6");
    ASSERT_TRUE(PumpUntil([&] { return Finished(); }, 30s));
    EXPECT_EQ(DesignCalls(), (std::vector<std::string> {
                                 Progress(Downloading("4.6"), 50),
                                 Progress(kWaitingTip, 98),
                                 Progress(Utf8Of(NotInstalledTip(1)), 100),
                                 kRunEnded,
                             }));
    EXPECT_EQ(StateCalls().back(), "0 ended 下载失败：无法连接服务器（网络错误 12029）");
    EXPECT_EQ(ProcessCtrl::GetInstance().ToolResultCode(), 5);
}

// The package of 4.6 is the one version 6 fetches, and a server without it
// answers 404, which the page is told.
TEST_F(InstallWorkflowTest, Version6FetchesItsPackage)
{
    StartRun(L"6");
    ASSERT_TRUE(PumpUntil([&] { return Finished(); }, 30s));
    EXPECT_EQ(ReceivedGets(), std::vector<std::string> { "/uploads/tools/netframework/NDP462-KB3151800-x86-x64-AllOS-ENU.exe "
                                                         + std::string(kDownloadUserAgent) });
    EXPECT_EQ(StateCalls().back(), "0 ended 下载失败：服务器返回 HTTP 404");
}

// The mended fault: a worker whose window is gone drops its page calls and
// runs to its end instead of waiting for a window that will never answer.
TEST_F(InstallWorkflowTest, AWorkerWhoseWindowIsGoneDropsItsPageCalls)
{
    struct Case {
        const char* what;
        bool forgetHandle;
    };
    const Case cases[] = {
        { "the window was destroyed and forgotten", true },
        { "the window was destroyed but its handle is still known", false },
    };
    DownloadsUnreachable downloads;
    for (const Case& c : cases) {
        MainWindowRecorder window;
        HWND handle = window.Handle();
        window.Destroy();
        if (!c.forgetHandle)
            MainWindowHandle.store(handle);
        ResetToolState();
        std::shared_ptr<InstallRun> run = StartRun(L"1,2,3");
        // Nothing here pumps messages: a run that waited for the window
        // would never end.
        EXPECT_TRUE(WaitUntil([&] { return !run->InProgress(); }, 30s)) << c.what;
        EXPECT_EQ(ProcessCtrl::GetInstance().ToolResultCode(), 5) << c.what;
        EXPECT_TRUE(window.PageCalls().empty()) << c.what;
        MainWindowHandle.store(nullptr);
    }
}

// FinishedInstallers counts the tasks of every run, so a run that compared
// it with its own number of tasks would end as soon as an earlier run's task
// ended. Here an earlier run's task ends first, and the run's own installer
// runs on for seconds after: the run ends only after its own.
TEST_F(InstallWorkflowTest, TheRunWaitsForItsOwnTasksNotForThoseOfOtherRuns)
{
    TempDir dir("own-tasks");
    std::string tools = win32::MapWindowsPath("C:\\zarvel_tools");
    std::filesystem::create_directories(tools);
    std::string earlier = "earlier-" + std::to_string(getpid()) + ".exe";
    std::string earlierEnd = dir.File("earlier.end");
    ASSERT_TRUE(WriteExecutableFile(tools + "/" + earlier, "#!/bin/sh\ntouch '" + earlierEnd + "'\n"));
    trusted.Serve("dotnetfx35.exe", PackageBytes("3.5"));
    wine.SetSeconds(3);

    std::shared_ptr<InstallRun> other = ProcessCtrl::GetInstance().CreateRun(L"");
    other->StartInstallerTask(earlier);
    std::shared_ptr<InstallRun> run = StartRun(L"3");
    ASSERT_TRUE(PumpUntil([&] { return Finished(); }, 60s));
    EXPECT_TRUE(std::filesystem::exists(earlierEnd));
    EXPECT_EQ(other->Tasks()[0].stage, InstallRun::TaskStage::Ended);
    // When the page heard of the end, the run's own installer had ended.
    EXPECT_EQ(run->Versions()[0].state.outcome, VersionOutcome::Installed);
    EXPECT_EQ(run->Tasks()[0].stage, InstallRun::TaskStage::Ended);
    EXPECT_EQ(wine.Runs(), "dotnetfx35.exe\n");
}

} // namespace
} // namespace kestrova::test
