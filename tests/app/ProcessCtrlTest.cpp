// Installer supervision with real processes: small shell scripts named like
// installers in the C: drive's tools folder, started through the shell, and
// copies of sleep started directly by the test as foreign processes.
//
// Image names carry this test's pid, so that concurrent test runs on the
// same machine never see each other's installers.
#include "app/InstallRun.h"
#include "app/ProcessCtrl.h"

#include "support/ForeignProcess.h"
#include "support/TempDir.h"
#include "support/WaitFor.h"

#include <shellapi.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

using kestrova::test::ForeignProcess;
using kestrova::test::ReadFileBytes;
using kestrova::test::TempDir;
using kestrova::test::WaitUntil;
using kestrova::test::WriteExecutableFile;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

std::string Unique(const std::string& stem, const std::string& extension = ".exe")
{
    return stem + "-" + std::to_string(getpid()) + extension;
}

std::string ToolsFolder()
{
    std::string folder = std::string(std::getenv("KESTROVA_DRIVE_C")) + "/zarvel_tools";
    std::filesystem::create_directories(folder);
    return folder;
}

void WriteInstaller(const std::string& name, const std::string& body)
{
    ASSERT_TRUE(WriteExecutableFile(ToolsFolder() + "/" + name, "#!/bin/sh\n" + body));
}

double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

TEST(ProcessCtrl, GetInstanceIsOneObject)
{
    EXPECT_EQ(&ProcessCtrl::GetInstance(), &ProcessCtrl::GetInstance());
}

// Three tasks of one run: the first holds the turn while the other two
// queue behind it; each installer starts only after the one before has
// ended, in the order the tasks were started.
TEST(ProcessCtrl, TasksRunTheirInstallersStrictlyOneAfterTheOtherInTheirOrder)
{
    TempDir markers("markers");
    const std::string log = markers.File("log");
    std::vector<std::string> names;
    for (const char* stem : { "dotnetfx3", "dotnetfx35", "dotNetFx40_Full_x86_x64" }) {
        std::string name = Unique(stem);
        WriteInstaller(name, "echo '" + name + " start' >> '" + log + "'\nsleep 1\necho '" + name + " end' >> '" + log
                                 + "'\n");
        names.push_back(name);
    }

    auto& control = ProcessCtrl::GetInstance();
    int finishedBefore = control.FinishedInstallers();
    std::shared_ptr<InstallRun> run = control.CreateRun(L"");
    run->StartInstallerTask(names[0]);
    // The others start once the first has its turn, as the install run
    // starts them after the next downloads.
    ASSERT_TRUE(WaitUntil([&] { return !ReadFileBytes(log).empty(); }));
    EXPECT_TRUE(control.InstallerBusy());
    run->StartInstallerTask(names[1]);
    run->StartInstallerTask(names[2]);
    EXPECT_TRUE(run->InProgress());

    ASSERT_TRUE(WaitUntil([&] { return !run->InProgress(); }, 30s));
    EXPECT_EQ(ReadFileBytes(log), names[0] + " start\n" + names[0] + " end\n" + names[1] + " start\n" + names[1]
                                      + " end\n" + names[2] + " start\n" + names[2] + " end\n");
    EXPECT_EQ(control.FinishedInstallers(), finishedBefore + 3);
    EXPECT_FALSE(control.InstallerBusy());
    for (const InstallRun::Task& task : run->Tasks())
        EXPECT_EQ(task.stage, InstallRun::TaskStage::Ended) << task.fileName;
}

TEST(ProcessCtrl, ChildWithAnotherNameDoesNotHoldTheWait)
{
    TempDir dir("child");
    std::string helper = Unique("helper", "");
    std::filesystem::copy_file("/bin/sleep", dir.File(helper));
    std::string installer = Unique("NDP452-KB2901907-x86-x64-AllOS-ENU");
    WriteInstaller(installer, "'" + dir.File(helper) + "' 4 &\nexit 0\n");

    auto& control = ProcessCtrl::GetInstance();
    auto start = Clock::now();
    control.RunInstallerTask(installer);
    EXPECT_LT(SecondsSince(start), 3.0);
    // The installer's shell forks the child and may exit before the child
    // has exec'd the helper and taken its name, so look for it a while: it
    // runs for four seconds.
    EXPECT_TRUE(WaitUntil([&] { return control.IsProcessRunning(helper); }, 2s))
        << "the child should outlive the installer";
}

// The task waits on its own installer's process and keeps its exit code: a
// process of the same name started by someone else no longer holds it up.
TEST(ProcessCtrl, TheTaskWaitsForItsOwnInstallerAndKeepsItsExitCode)
{
    TempDir dir("foreign");
    std::string name = Unique("dotNetFx40_Full_x86_x64");
    ForeignProcess foreign(dir, name, "5");
    ASSERT_GT(foreign.Pid(), 0);
    auto& control = ProcessCtrl::GetInstance();
    ASSERT_TRUE(WaitUntil([&] { return control.IsProcessRunning(name); }));
    WriteInstaller(name, "sleep 1\nexit 5\n");

    auto start = Clock::now();
    InstallerExit exit = control.RunInstallerTask(name);
    EXPECT_GE(SecondsSince(start), 1.0) << "it waited for its installer";
    EXPECT_LT(SecondsSince(start), 4.0) << "and not for the other process";
    EXPECT_TRUE(exit.started);
    EXPECT_EQ(exit.exitCode, 5u);
    EXPECT_TRUE(control.IsProcessRunning(name));
}

TEST(ProcessCtrl, NamesDifferingOnlyInLetterCaseDoNotMatch)
{
    TempDir dir("case");
    std::string upper = Unique("DOTNETFX35", ".EXE");
    std::string lower = Unique("dotnetfx35", ".exe");
    ForeignProcess foreign(dir, upper, "5");
    auto& control = ProcessCtrl::GetInstance();
    ASSERT_TRUE(WaitUntil([&] { return control.IsProcessRunning(upper); }));
    EXPECT_FALSE(control.IsProcessRunning(lower));

    auto start = Clock::now();
    EXPECT_FALSE(control.RunInstallerTask(lower).started) << "there is no such installer";
    EXPECT_LT(SecondsSince(start), 0.9);
}

TEST(ProcessCtrl, MissingInstallerEndsTheTaskAtOnceAndCountsIt)
{
    auto& control = ProcessCtrl::GetInstance();
    int finishedBefore = control.FinishedInstallers();
    auto start = Clock::now();
    InstallerExit exit = control.RunInstallerTask(Unique("missing"));
    EXPECT_LT(SecondsSince(start), 0.9);
    EXPECT_FALSE(exit.started);
    EXPECT_EQ(exit.shellAnswer, SE_ERR_FNF);
    EXPECT_EQ(control.FinishedInstallers(), finishedBefore + 1);
    EXPECT_FALSE(control.InstallerBusy());
}

} // namespace
