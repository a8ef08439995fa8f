// Install runs against the local tools server, with a recording window in
// place of the main window: the page calls the run makes, the packages it
// fetches, the tool's result, and how the run waits for its own installers.
//
// The packages served here are not Windows programs, so their installers
// cannot start and their tasks end at once (the Wine tests run real ones).
#include "AppServer.h"
#include "MainWindowRecorder.h"

#include "app/MainWindowMessages.h"
#include "app/ProcessCtrl.h"
#include "app/ToolState.h"

#include "support/TempDir.h"

#include <layer/PathMapping.h>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <thread>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace kestrova::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

const char kUserAgent[] = "Mozilla/5.0 (Windows NT 10.0; WOW64) AppleWebKit/537.36 (KHTML, like Gecko) "
                          "Chrome/46.0.2490.80 Safari/537.36 Holvane";

std::string Progress(const std::string& tip, int value)
{
    return "initProgress({\"progress_tip\":\"" + tip + "\",\"progress_value\":" + std::to_string(value) + "})";
}

std::string Downloading(const std::string& version)
{
    return "正在下载.NET Framework " + version + "，请稍后...";
}

const std::string kWaiting = "正在等待安装完成，请稍后...";
const std::string kFinished = "安装完成，建议重启电脑后测试是否解决问题";
const std::string kRejected = "所选版本无效，未开始安装";

// Runs InstallVersions on a detached worker thread, as the main window does.
// The flag outlives the test, so a worker that never ends cannot write into
// a dead test.
std::shared_ptr<std::atomic<bool>> StartRun(const std::wstring& list)
{
    auto ended = std::make_shared<std::atomic<bool>>(false);
    std::thread([list, ended] {
        ProcessCtrl::GetInstance().InstallVersions(list);
        ended->store(true);
    }).detach();
    return ended;
}

class InstallWorkflowTest : public testing::Test {
protected:
    void SetUp() override
    {
        AppServer().Reset();
        ToolResultCode.store(1);
        InstallFinishedFlag.store(0);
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
    StartRun(L"1,3");
    ASSERT_TRUE(recorder.PumpUntil([&] { return Finished(); }, 60s));

    EXPECT_EQ(recorder.PageCalls(), (std::vector<std::string> {
                                        Progress(Downloading("2.0"), 33),
                                        Progress(Downloading("3.5"), 66),
                                        Progress(kWaiting, 98),
                                        Progress(kFinished, 100),
                                        "NotifyFinish(0)",
                                    }));
    EXPECT_EQ(ReceivedGets(), (std::vector<std::string> {
                                  "/uploads/tools/netframework/NetFx20SP2_x64.exe " + std::string(kUserAgent),
                                  "/uploads/tools/netframework/dotnetfx35.exe " + std::string(kUserAgent),
                              }));
    EXPECT_EQ(ReadFileBytes(win32::MapWindowsPath("C:\\zarvel_tools\\dotnetfx35.exe")), "package 3.5");
    EXPECT_EQ(ToolResultCode.load(), 5);
    EXPECT_EQ(InstallFinishedFlag.load(), 1);
    EXPECT_TRUE(ReportedEvents().empty()) << "the run records no events of its own";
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
        EXPECT_EQ(calls, (std::vector<std::string> { Progress(kRejected, 0), "NotifyFinish(1)" }))
            << Utf8Of(list.substr(0, 20));
    }
    EXPECT_TRUE(ReceivedGets().empty());
    EXPECT_EQ(ToolResultCode.load(), 1);
    EXPECT_EQ(InstallFinishedFlag.load(), 0);
}

TEST_F(InstallWorkflowTest, WithTheServerUnreachableEveryStepStillShows)
{
    setenv("KESTROVA_TOOLS_SERVER", ("http://127.0.0.1:" + std::to_string(UnusedLocalPort())).c_str(), 1);
    StartRun(L"6");
    bool finished = recorder.PumpUntil([&] { return Finished(); }, 30s);
    setenv("KESTROVA_TOOLS_SERVER", AppServer().BaseUrl().c_str(), 1);
    ASSERT_TRUE(finished);
    EXPECT_EQ(recorder.PageCalls(), (std::vector<std::string> {
                                        Progress(Downloading("4.6"), 50),
                                        Progress(kWaiting, 98),
                                        Progress(kFinished, 100),
                                        "NotifyFinish(0)",
                                    }));
    EXPECT_EQ(ToolResultCode.load(), 5);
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
    setenv("KESTROVA_TOOLS_SERVER", ("http://127.0.0.1:" + std::to_string(UnusedLocalPort())).c_str(), 1);
    for (const Case& c : cases) {
        MainWindowRecorder window;
        HWND handle = window.Handle();
        window.Destroy();
        if (!c.forgetHandle)
            MainWindowHandle.store(handle);
        ToolResultCode.store(1);
        auto ended = StartRun(L"1,2,3");
        auto deadline = Clock::now() + 30s;
        while (!ended->load() && Clock::now() < deadline)
            std::this_thread::sleep_for(20ms);
        EXPECT_TRUE(ended->load()) << c.what;
        EXPECT_EQ(ToolResultCode.load(), 5) << c.what;
        EXPECT_TRUE(window.PageCalls().empty()) << c.what;
        MainWindowHandle.store(nullptr);
    }
    setenv("KESTROVA_TOOLS_SERVER", AppServer().BaseUrl().c_str(), 1);
}

// A process the test starts under a given image name: a copy of sleep.
class ForeignProcess {
public:
    ForeignProcess(const TempDir& dir, const std::string& imageName, const char* seconds)
    {
        std::string path = dir.File(imageName);
        std::filesystem::copy_file("/bin/sleep", path, std::filesystem::copy_options::overwrite_existing);
        char* argv[] = { path.data(), const_cast<char*>(seconds), nullptr };
        if (posix_spawn(&m_pid, path.c_str(), nullptr, nullptr, argv, environ) != 0)
            m_pid = 0;
    }
    ~ForeignProcess()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }
    // Waits for the process's end; answers when it ended.
    Clock::time_point Wait()
    {
        if (m_pid > 0)
            waitpid(m_pid, nullptr, 0);
        m_pid = 0;
        return Clock::now();
    }

private:
    pid_t m_pid = 0;
};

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

    ProcessCtrl::GetInstance().StartInstallerTask(earlier);
    StartRun(L"3");
    ASSERT_TRUE(recorder.PumpUntil([&] { return recorder.PageCalls().size() >= 2; }, 30s));
    EXPECT_FALSE(std::filesystem::exists(endMark)) << "the run waits while the earlier task still runs";
    Clock::time_point holderEnded;
    std::thread waiter([&] { holderEnded = holder.Wait(); });
    bool finished = recorder.PumpUntil([&] { return Finished(); }, 30s);
    waiter.join();
    ASSERT_TRUE(finished);
    EXPECT_TRUE(std::filesystem::exists(endMark));
    // The messages are handled as they come, so the time the last one
    // arrived is the time the run ended.
    EXPECT_GE(recorder.Messages().back().arrived, holderEnded);
    EXPECT_EQ(recorder.PageCalls().back(), "NotifyFinish(0)");
}

} // namespace
} // namespace kestrova::test
