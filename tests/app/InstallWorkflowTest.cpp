// Install runs against the local tools server, with a recording window in
// place of the main window: the page calls the run makes, the packages it
// fetches, the tool's result, and how the run waits for its own installers.
//
// The packages served here are not Windows programs, so their installers
// cannot start and their tasks end at once (the Wine tests run real ones).
#include "AppServer.h"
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
    }

    bool Finished() const
    {
        for (const RecordedMessage& message : recorder.Messages())
            if (message.message == UM_INSTALL_FINISHED)
                return true;
        return false;
    }

    MainWindowRecorder recorder;
};

TEST_F(InstallWorkflowTest, TwoVersionsAreFetchedInOrderAndTheRunEndsAt100)
{
    WriteFileBytes(AppServerRoot().File("NetFx20SP2_x64.exe"), "package 2.0");
    WriteFileBytes(AppServerRoot().File("dotnetfx35.exe"), "package 3.5");
    std::shared_ptr<InstallRun> run = StartRun(L"1,3");
    ASSERT_TRUE(PumpUntil([&] { return Finished(); }, 60s));

    EXPECT_EQ(recorder.PageCalls(), (std::vector<std::string> {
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
    EXPECT_EQ(ReadFileBytes(win32::MapWindowsPath("C:\\zarvel_tools\\dotnetfx35.exe")), "package 3.5");
    ProcessCtrl& control = ProcessCtrl::GetInstance();
    EXPECT_EQ(control.ToolResultCode(), 5);
    EXPECT_EQ(control.InstallFinishedFlag(), 1);
    EXPECT_TRUE(ReportedEvents().empty()) << "the run records no events of its own";

    // The run's records: each version downloaded and handed to its own task,
    // and every task over (a served package that is no Windows program never
    // starts).
    ASSERT_TRUE(WaitUntil([&] { return !run->InProgress(); }));
    std::vector<InstallRun::Version> versions = run->Versions();
    ASSERT_EQ(versions.size(), 2u);
    EXPECT_EQ(versions[0].position, 1);
    EXPECT_EQ(versions[0].installerFile, "NetFx20SP2_x64.exe");
    EXPECT_EQ(versions[1].position, 3);
    EXPECT_EQ(versions[1].installerFile, "dotnetfx35.exe");
    std::vector<InstallRun::Task> tasks = run->Tasks();
    ASSERT_EQ(tasks.size(), 2u);
    for (size_t i = 0; i < versions.size(); ++i) {
        EXPECT_TRUE(versions[i].downloadTried && versions[i].downloaded) << i;
        ASSERT_EQ(versions[i].task, i);
        EXPECT_EQ(tasks[i].fileName, versions[i].installerFile);
        EXPECT_EQ(tasks[i].stage, InstallRun::TaskStage::Ended);
    }
}

TEST_F(InstallWorkflowTest, ARejectedListStartsNothingAndTellsThePage)
{
    const std::wstring lists[] = {
        L"", L"1,,3", L"1,3,", L"7", L"0", L"-1", L"abc", L"3a", L"1,2,3,4,5,6,1",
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
    EXPECT_EQ(recorder.PageCalls(), (std::vector<std::string> {
                                        Progress(Downloading("4.6"), 50),
                                        Progress(kWaitingTip, 98),
                                        Progress(kFinishedTip, 100),
                                        kRunEnded,
                                    }));
    EXPECT_EQ(ProcessCtrl::GetInstance().ToolResultCode(), 5);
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
// ended. The run here waits for its own task, which a process of its
// installer's name holds up after an earlier task has given back the turn.
TEST_F(InstallWorkflowTest, TheRunWaitsForItsOwnTasksNotForThoseOfOtherRuns)
{
    TempDir dir("own-tasks");
    std::string tools = win32::MapWindowsPath("C:\\zarvel_tools");
    std::filesystem::create_directories(tools);
    std::string earlier = "earlier-" + std::to_string(getpid()) + ".exe";
    std::string endMark = dir.File("earlier.end");
    ASSERT_TRUE(WriteExecutableFile(tools + "/" + earlier, "#!/bin/sh\nsleep 8\ntouch '" + endMark + "'\n"));
    ForeignProcess holder(dir, "dotnetfx35.exe", "12");

    std::shared_ptr<InstallRun> other = ProcessCtrl::GetInstance().CreateRun(L"");
    other->StartInstallerTask(earlier);
    StartRun(L"3");
    ASSERT_TRUE(PumpUntil([&] { return recorder.PageCalls().size() >= 2; }, 30s));
    EXPECT_FALSE(std::filesystem::exists(endMark)) << "the run waits while the earlier task still runs";
    Clock::time_point holderEnded;
    std::thread waiter([&] { holderEnded = holder.Wait(); });
    bool finished = PumpUntil([&] { return Finished(); }, 30s);
    waiter.join();
    ASSERT_TRUE(finished);
    EXPECT_TRUE(std::filesystem::exists(endMark));
    // The messages are handled as they come, so the time the last one
    // arrived is the time the run ended.
    EXPECT_GE(recorder.Messages().back().arrived, holderEnded);
    EXPECT_EQ(recorder.PageCalls().back(), kRunEnded);
}

} // namespace
} // namespace kestrova::test
