// Install runs whose packages are the stand-in installers (Windows
// programs), downloaded from the local tools server and run under the
// machine's Wine in a prefix of the test's own. Each stand-in notes its
// start and end in C:\kestrova_standins\<name>.log.
#include "AppServer.h"
#include "InstallFixtures.h"
#include "MainWindowRecorder.h"
#include "ToolWindow.h"

#include "app/InstallRun.h"

#include "app/MainWindowMessages.h"
#include "app/ProcessCtrl.h"
#include "app/VersionCatalog.h"

#include "support/PumpUntil.h"
#include "support/ToolStateReset.h"
#include "support/WinePrefix.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace kestrova::test {
namespace {

using namespace std::chrono_literals;

struct StandInRun {
    unsigned long long start = 0;
    unsigned long long end = 0;
};

// The runs a stand-in's mark file records, in order.
std::vector<StandInRun> RunsOf(const std::string& markFile)
{
    std::vector<StandInRun> runs;
    std::istringstream lines(ReadFileBytes(markFile));
    std::string word;
    unsigned long long time = 0;
    while (lines >> word >> time) {
        if (word == "start")
            runs.push_back({ time, 0 });
        else if (word == "end" && !runs.empty())
            runs.back().end = time;
        lines.ignore(1 << 20, '\n');
    }
    return runs;
}

TEST(StandIns, EveryPackageOfTheCatalogueAndTheCleanupProgramHasOne)
{
    std::vector<std::string> names(InstallerFileNames.begin(), InstallerFileNames.end());
    names.push_back("NetFx20SP2_x86.exe");
    names.push_back("cleanup_tool.exe");
    for (const std::string& name : names) {
        std::string bytes = ReadFileBytes(std::string(KESTROVA_STANDIN_DIR) + "/" + name);
        EXPECT_EQ(bytes.substr(0, 2), "MZ") << name << " is a Windows program";
    }
}

// Four versions whose stand-ins end the four ways a .NET package ends (0,
// 3010 restart needed, 1602 cancelled, 1603 failed), installed through the
// real window and page into a prefix of the test's own: the installers run
// one after the other, each outcome comes from the installer's own whole
// exit code, the page says so beside each version and in its finished
// state, and afterwards marks the versions the prefix now has.
TEST(InstallUnderWine, EachInstallersExitCodeIsItsVersionsOutcome)
{
    std::string standIns = KESTROVA_STANDIN_DIR;
    ASSERT_TRUE(std::filesystem::exists(standIns + "/dotnetfx35.exe"))
        << "the stand-in installers are built with MinGW-w64 (scripts/install-deps.sh installs it)";
    AppServer().Reset();
    for (const auto& entry : std::filesystem::directory_iterator(AppServerRoot().Path()))
        std::filesystem::remove_all(entry.path());
    TrustedPackages trusted;
    const char* packages[] = { "NetFx20SP2_x64.exe", "dotnetfx3.exe", "dotnetfx35.exe", "dotNetFx40_Full_x86_x64.exe" };
    for (const char* name : packages)
        trusted.Serve(name, ReadFileBytes(standIns + "/" + name));

    WinePrefix prefix;
    ASSERT_TRUE(prefix.Ready()) << prefix.Problem();
    std::string marks = prefix.DriveC("kestrova_standins");
    std::filesystem::create_directories(marks);
    WriteFileBytes(marks + "/dotnetfx3.exe.exitcode", "3010");
    WriteFileBytes(marks + "/dotnetfx35.exe.exitcode", "1602");
    WriteFileBytes(marks + "/dotNetFx40_Full_x86_x64.exe.exitcode", "1603");
    setenv("KESTROVA_STANDIN_SECONDS", "1", 1);
    ASSERT_TRUE(ResetToolState());

    {
        ToolWindow tool;
        ASSERT_TRUE(PumpUntil([&] { return tool.PageShown(); }, 30s, tool.Dispatch()));
        tool.RecordPageCalls();
        for (int position : { 1, 2, 3, 4 })
            tool.ClickAt(CheckBoxPoint(position).x, CheckBoxPoint(position).y);
        tool.ClickAt(kInstallPoint.x, kInstallPoint.y);
        bool finished = PumpUntil([&] { return tool.PageCalls().find("finish 0") != std::string::npos; }, 400s,
                                  tool.Dispatch());
        ASSERT_TRUE(finished) << tool.PageCalls();

        std::string calls = tool.PageCalls();
        EXPECT_EQ(calls.substr(0, calls.find('|')), "0 正在准备 Wine 环境…");
        EXPECT_EQ(calls.substr(calls.rfind("|100 ") + 1), "100 " + Utf8Of(NotInstalledTip(2)) + "|finish 0");
        EXPECT_EQ(tool.VersionStates(), "1 已安装|2 已安装，需重启电脑|3 安装已取消|"
                                        "4 安装失败（错误码 1603）：安装过程中出现严重错误");
        EXPECT_TRUE(PumpUntil(
            [&] { return tool.PixelAt(kFinishedEdgePoint.x, kFinishedEdgePoint.y) == kFailedEdgeColour; }, 5s,
            tool.Dispatch()));
        // Once the prefix's server has saved what the installers wrote, the
        // page marks what the prefix has.
        // The page was told once already when it loaded; the last call is
        // the run's.
        auto lastMarks = [&] {
            std::string calls = tool.InstalledCalls();
            size_t bar = calls.rfind('|');
            return bar == std::string::npos ? calls : calls.substr(bar + 1);
        };
        EXPECT_TRUE(PumpUntil([&] { return lastMarks() == "1,2"; }, 120s, tool.Dispatch())) << tool.InstalledCalls();
    }
    unsetenv("KESTROVA_STANDIN_SECONDS");

    // Never together: each started after the one before had ended.
    std::vector<StandInRun> runs;
    for (const char* name : packages) {
        std::vector<StandInRun> own = RunsOf(marks + "/" + name + ".log");
        ASSERT_EQ(own.size(), 1u) << name;
        runs.push_back(own[0]);
    }
    for (size_t i = 1; i < runs.size(); ++i)
        EXPECT_LE(runs[i - 1].end, runs[i].start) << packages[i];
    EXPECT_EQ(ProcessCtrl::GetInstance().ToolResultCode(), 5);
}

} // namespace
} // namespace kestrova::test
