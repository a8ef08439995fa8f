// An install run of two versions whose packages are the stand-in installers
// (Windows programs), downloaded from the local tools server and run under
// the machine's Wine in a prefix of the test's own. Each stand-in notes its
// start and end in C:\kestrova_standins\<name>.log.
#include "AppServer.h"
#include "MainWindowRecorder.h"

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

TEST(InstallUnderWine, TwoStandInsRunOneAfterTheOtherAndTheRunWaitsForTheLast)
{
    std::string standIns = KESTROVA_STANDIN_DIR;
    ASSERT_TRUE(std::filesystem::exists(standIns + "/dotnetfx35.exe"))
        << "the stand-in installers are built with MinGW-w64 (scripts/install-deps.sh installs it)";
    AppServer().Reset();
    for (const char* name : { "dotnetfx3.exe", "dotnetfx35.exe" })
        std::filesystem::copy_file(standIns + "/" + name, AppServerRoot().File(name),
                                   std::filesystem::copy_options::overwrite_existing);

    WinePrefix prefix;
    ASSERT_TRUE(prefix.Ready()) << prefix.Problem();
    setenv("KESTROVA_STANDIN_SECONDS", "2", 1);
    ResetToolState();

    MainWindowRecorder recorder;
    std::string marks = prefix.DriveC("kestrova_standins");
    std::vector<StandInRun> atTheEnd[2];
    recorder.onMessage = [&](const RecordedMessage& message) {
        if (message.message == UM_CALL_PAGE && message.text.find("\"progress_value\":100") != std::string::npos) {
            atTheEnd[0] = RunsOf(marks + "/dotnetfx3.exe.log");
            atTheEnd[1] = RunsOf(marks + "/dotnetfx35.exe.log");
        }
    };
    ProcessCtrl::GetInstance().StartInstall(L"2,3");
    bool finished = PumpUntil(
        [&] {
            for (const RecordedMessage& message : recorder.Messages())
                if (message.message == UM_INSTALL_FINISHED)
                    return true;
            return false;
        },
        180s);
    unsetenv("KESTROVA_STANDIN_SECONDS");
    ASSERT_TRUE(finished);

    // The downloaded packages are the stand-ins, byte for byte.
    EXPECT_EQ(ReadFileBytes(prefix.DriveC("zarvel_tools/dotnetfx35.exe")),
              ReadFileBytes(standIns + "/dotnetfx35.exe"));

    // Each ran once, and had ended when the run reported 100.
    ASSERT_EQ(atTheEnd[0].size(), 1u) << ReadFileBytes(marks + "/dotnetfx3.exe.log");
    ASSERT_EQ(atTheEnd[1].size(), 1u) << ReadFileBytes(marks + "/dotnetfx35.exe.log");
    EXPECT_NE(atTheEnd[0][0].end, 0u);
    EXPECT_NE(atTheEnd[1][0].end, 0u) << "the run's end waits for the last installer";
    // Never together: the second started after the first had ended.
    EXPECT_LE(atTheEnd[0][0].end, atTheEnd[1][0].start);
    EXPECT_EQ(ProcessCtrl::GetInstance().ToolResultCode(), 5);
}

} // namespace
} // namespace kestrova::test
