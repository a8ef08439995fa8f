// Preparing a Wine prefix for the .NET packages, in real prefixes made for
// the test: a planted Wine Mono removed with everything it left, a clean
// prefix given only the overrides, the Windows version set and put back, and
// the stand-in installers writing what the detection reads.
#include "LocalLogLines.h"
#include "support/CommandOutput.h"
#include "support/TempDir.h"
#include "support/WinePrefix.h"

#include "services/InstalledVersions.h"
#include "services/PrefixPreparation.h"

#include <layer/WineServer.h>

#include <windows.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using kestrova::test::LogMessagesSince;
using kestrova::test::LogOffsetNow;
using kestrova::test::TempDir;
using kestrova::test::WinePrefix;
using kestrova::test::WriteFileBytes;

namespace {

const std::string kUninstall = "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\{KESTROVA-MONO}";
const std::string kNdp = "HKLM\\Software\\Microsoft\\NET Framework Setup\\NDP\\";

// Runs "wine reg <arguments>" in the prefix; passes when it exits with 0,
// and shows what it said when it does not.
testing::AssertionResult Reg(const WinePrefix& prefix, const std::string& arguments)
{
    std::string command = "WINEPREFIX='" + prefix.Path() + "' WINEDEBUG=-all '" + prefix.Loader() + "' reg "
        + arguments + " 2>&1";
    int status = 0;
    std::string output = kestrova::test::CommandOutput(command, &status);
    if (status == 0)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << command << " answered " << status << ": " << output;
}

// What "wine reg query" prints for one value, "" when there is none.
std::string RegValue(const WinePrefix& prefix, const std::string& key, const std::string& name)
{
    std::string command = "WINEPREFIX='" + prefix.Path() + "' WINEDEBUG=-all '" + prefix.Loader() + "' reg query '"
        + key + "' /v " + name + " 2>/dev/null";
    std::string output = kestrova::test::CommandOutput(command);
    size_t type = output.find("REG_SZ    ");
    if (type == std::string::npos)
        return {};
    std::string value = output.substr(type + 10);
    return value.substr(0, value.find_first_of("\r\n"));
}

// Plants what Wine Mono leaves in a prefix: its uninstall entry (whose
// uninstall command removes the entry), its v3.5 and v4 keys in both views,
// and Wine's mscoree.dll, which carries the marker, in system32.
void PlantWineMono(const WinePrefix& prefix)
{
    ASSERT_TRUE(Reg(prefix, "add '" + kUninstall + "' /v DisplayName /d 'Wine Mono Runtime' /f"));
    ASSERT_TRUE(Reg(prefix, "add '" + kUninstall + "' /v UninstallString /d 'reg delete " + kUninstall + " /f' /f"));
    for (const char* view : { "/reg:64", "/reg:32" }) {
        ASSERT_TRUE(Reg(prefix, "add '" + kNdp + "v3.5' /v Install /t REG_DWORD /d 1 /f " + view));
        ASSERT_TRUE(Reg(prefix, "add '" + kNdp + "v4\\Full' /v Install /t REG_DWORD /d 1 /f " + view));
    }
    ASSERT_TRUE(std::filesystem::exists(prefix.DriveC("windows/system32/mscoree.dll")));
    ASSERT_TRUE(win32::WaitForWineServer(60000));
}

TEST(PrefixPreparationUnderWine, APlantedWineMonoIsRemovedWithWhatItLeft)
{
    WinePrefix prefix;
    ASSERT_TRUE(prefix.Ready()) << prefix.Problem();
    PlantWineMono(prefix);
    ASSERT_EQ(FindWineMonoEntries().size(), 1u);
    EXPECT_EQ(InstalledPositionsText(ReadInstalledVersions()), "") << "Wine Mono's keys do not count";

    size_t log = LogOffsetNow();
    PrefixPreparationResult result = PrepareWinePrefix({ 1, 3, 4 });
    EXPECT_TRUE(result.winePrefix);
    EXPECT_TRUE(result.failures.empty()) << result.failures.front();
    EXPECT_EQ(result.removedEntries, (std::vector<std::wstring> { L"Wine Mono Runtime" }));

    // What Wine itself now says about the prefix.
    EXPECT_FALSE(Reg(prefix, "query '" + kUninstall + "'"));
    for (const char* view : { "/reg:64", "/reg:32" }) {
        EXPECT_FALSE(Reg(prefix, "query '" + kNdp + "v3.5' " + view)) << view;
        EXPECT_FALSE(Reg(prefix, "query '" + kNdp + "v4' " + view)) << view;
    }
    EXPECT_FALSE(std::filesystem::exists(prefix.DriveC("windows/system32/mscoree.dll")));
    EXPECT_EQ(RegValue(prefix, "HKCU\\Software\\Wine\\DllOverrides", "mscoree"), "native");
    EXPECT_EQ(RegValue(prefix, "HKCU\\Software\\Wine\\DllOverrides", "mscorwks"), "native");
    EXPECT_EQ(RegValue(prefix, "HKCU\\Software\\Wine\\DllOverrides", "fusion"), "builtin");

    // Each step has its line in the log (which other programs of the test
    // run may write to meanwhile).
    std::vector<std::string> lines;
    for (const std::string& line : LogMessagesSince(log)) {
        if (line.rfind("prefix: ", 0) == 0)
            lines.push_back(line);
    }
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "prefix: preparing the Wine prefix");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "prefix: removed Wine Mono Runtime ({KESTROVA-MONO})"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "prefix: deleted the key NDP\\v4 left by Wine Mono (32-bit view)"),
              lines.end());
    EXPECT_EQ(lines.back(), "prefix: the Wine prefix is ready");
}

TEST(PrefixPreparationUnderWine, ACleanPrefixGetsOnlyTheOverridesAndTheVersionIsPutBack)
{
    WinePrefix prefix;
    ASSERT_TRUE(prefix.Ready()) << prefix.Problem();
    PrefixPreparationResult result = PrepareWinePrefix({ 5 });
    EXPECT_TRUE(result.winePrefix);
    EXPECT_TRUE(result.removedEntries.empty());
    EXPECT_EQ(result.steps, (std::vector<std::string> { "set the DLL override fusion=builtin" }));
    EXPECT_TRUE(std::filesystem::exists(prefix.DriveC("windows/system32/mscoree.dll")));
    EXPECT_EQ(RegValue(prefix, "HKCU\\Software\\Wine\\DllOverrides", "fusion"), "builtin");
    EXPECT_EQ(RegValue(prefix, "HKCU\\Software\\Wine\\DllOverrides", "mscoree"), "");

    // Without a version of its own, the prefix gets none back; with one, it
    // gets it back.
    for (const char* before : { "", "win7" }) {
        SCOPED_TRACE(before);
        if (*before) {
            ASSERT_TRUE(Reg(prefix, std::string("add 'HKCU\\Software\\Wine' /v Version /d ") + before + " /f"));
        }
        {
            ScopedWindowsXp xp;
            EXPECT_TRUE(xp.Active());
            EXPECT_EQ(RegValue(prefix, "HKCU\\Software\\Wine", "Version"), "winxp");
        }
        EXPECT_EQ(RegValue(prefix, "HKCU\\Software\\Wine", "Version"), before);
    }
}

// Runs a stand-in installer in the prefix as the install run does, waits
// for it to end and answers its exit code.
DWORD RunStandIn(const std::string& name)
{
    std::wstring path = L"C:\\standins\\" + std::wstring(name.begin(), name.end());
    SHELLEXECUTEINFOW info {};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_NOCLOSEPROCESS;
    info.lpVerb = L"open";
    info.lpFile = path.c_str();
    info.nShow = SW_SHOW;
    EXPECT_TRUE(ShellExecuteExW(&info));
    if (!info.hProcess) {
        ADD_FAILURE() << name << " did not start";
        return 0xFFFFFFFF;
    }
    EXPECT_EQ(WaitForSingleObject(info.hProcess, 120000), WAIT_OBJECT_0);
    DWORD code = 0xFFFFFFFF;
    EXPECT_TRUE(GetExitCodeProcess(info.hProcess, &code));
    CloseHandle(info.hProcess);
    EXPECT_TRUE(win32::WaitForWineServer(60000));
    return code;
}

// The first word of each line of a stand-in's mark file.
std::vector<std::string> Marks(const WinePrefix& prefix, const std::string& name)
{
    std::vector<std::string> marks;
    std::string text = kestrova::test::ReadFileBytes(prefix.DriveC("kestrova_standins/" + name + ".log"));
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        std::string line = text.substr(start, (end == std::string::npos ? text.size() : end) - start);
        marks.push_back(line.substr(0, line.find(' ')));
        start = end == std::string::npos ? text.size() : end + 1;
    }
    return marks;
}

// The stand-ins write what the detection reads, refuse a prefix where Wine
// Mono stands in (as the real packages do), install once the prefix is
// prepared, and the cleanup program takes it all away.
TEST(PrefixPreparationUnderWine, StandInsAreDetectedRefuseWineMonoAndAreCleanedUp)
{
    WinePrefix prefix;
    ASSERT_TRUE(prefix.Ready()) << prefix.Problem();
    std::filesystem::copy(KESTROVA_STANDIN_DIR, prefix.DriveC("standins"));
    setenv("KESTROVA_STANDIN_SECONDS", "0", 1);

    const std::string ndp462 = "NDP462-KB3151800-x86-x64-AllOS-ENU.exe";
    RunStandIn("NetFx20SP2_x64.exe");
    RunStandIn("dotnetfx35.exe");
    EXPECT_EQ(InstalledPositionsText(ReadInstalledVersions()), "1,3");

    // Wine Mono's v4 key looks like a newer version: nothing is installed.
    PlantWineMono(prefix);
    EXPECT_EQ(RunStandIn(ndp462), 1638u) << "a same or newer version is there";
    EXPECT_EQ(Marks(prefix, ndp462), (std::vector<std::string> { "start", "refused" }));
    EXPECT_EQ(InstalledPositionsText(ReadInstalledVersions()), "1");

    PrefixPreparationResult result = PrepareWinePrefix({ 6 });
    EXPECT_TRUE(result.failures.empty()) << result.failures.front();
    EXPECT_EQ(RunStandIn(ndp462), 0u);
    EXPECT_EQ(Marks(prefix, ndp462), (std::vector<std::string> { "start", "refused", "start", "end" }));
    EXPECT_EQ(InstalledPositionsText(ReadInstalledVersions()), "1,4,5,6");

    RunStandIn("cleanup_tool.exe");
    EXPECT_EQ(InstalledPositionsText(ReadInstalledVersions()), "");
    unsetenv("KESTROVA_STANDIN_SECONDS");
}

TEST(PrefixPreparation, OutsideAWinePrefixNothingIsTouched)
{
    TempDir drive("plain-drive");
    std::string oldDrive = std::getenv("KESTROVA_DRIVE_C") ? std::getenv("KESTROVA_DRIVE_C") : "";
    setenv("KESTROVA_DRIVE_C", drive.Path().c_str(), 1);
    unsetenv("WINEPREFIX");
    size_t log = LogOffsetNow();
    PrefixPreparationResult result = PrepareWinePrefix({ 1, 2, 3, 4, 5, 6 });
    {
        ScopedWindowsXp xp;
        EXPECT_FALSE(xp.Active());
    }
    setenv("KESTROVA_DRIVE_C", oldDrive.c_str(), 1);
    EXPECT_FALSE(result.winePrefix);
    EXPECT_TRUE(result.steps.empty());
    EXPECT_TRUE(std::filesystem::is_empty(drive.Path()));
    EXPECT_EQ(LogMessagesSince(log), (std::vector<std::string> { "prefix: C: is not a Wine prefix; nothing to prepare" }));
}

} // namespace
