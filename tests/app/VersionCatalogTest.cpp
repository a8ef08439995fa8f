/*
 * Checks the version catalogue: display names and installer files for positions 1 to 6, rejection
 * of any other position with the outputs cleared, and the choice of the 2.0 package by
 * architecture. FakeWinePrefix points KESTROVA_DRIVE_C at a temporary drive_c whose prefix's
 * system.reg names an architecture, and restores the variable when it is destroyed. The tests
 * expect IsWow64 to follow that file at every lookup, and to report 32-bit when kernel32 hides
 * IsWow64Process.
 */
#include "app/VersionCatalog.h"

#include "support/TempDir.h"

#include <layer/ModuleExports.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using kestrova::test::TempDir;
using kestrova::test::WriteFileBytes;

// Points the C: drive at the drive_c of a fake Wine prefix of the given
// architecture for the life of the object.
class FakeWinePrefix {
public:
    explicit FakeWinePrefix(const std::string& architecture)
        : m_previous(std::getenv("KESTROVA_DRIVE_C"))
    {
        // drive_c is made inside the prefix folder, and the prefix's system.reg carries the
        // architecture on its #arch line.
        std::filesystem::create_directories(m_root.File("prefix/drive_c"));
        WriteFileBytes(m_root.File("prefix/system.reg"),
                       "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n#arch=" + architecture + "\n");
        setenv("KESTROVA_DRIVE_C", m_root.File("prefix/drive_c").c_str(), 1);
    }
    ~FakeWinePrefix() { setenv("KESTROVA_DRIVE_C", m_previous.c_str(), 1); }

private:
    // Declared before m_previous, so it is built first; the destructor body restores the variable
    // before this folder is removed.
    TempDir m_root { "prefix" };
    std::string m_previous;
};

TEST(VersionCatalog, DisplayNamesAndPackagesOfEveryPosition)
{
    struct Case {
        int position;
        const wchar_t* display;
        const char* file;
    };
    // This host is x86_64 without a prefix: 64-bit Windows.
    const Case cases[] = {
        { 1, L".NET Framework 2.0", "NetFx20SP2_x64.exe" },
        { 2, L".NET Framework 3.0", "dotnetfx3.exe" },
        { 3, L".NET Framework 3.5", "dotnetfx35.exe" },
        { 4, L".NET Framework 4.0", "dotNetFx40_Full_x86_x64.exe" },
        { 5, L".NET Framework 4.5", "NDP452-KB2901907-x86-x64-AllOS-ENU.exe" },
        { 6, L".NET Framework 4.6", "NDP462-KB3151800-x86-x64-AllOS-ENU.exe" },
    };
    // The host must read as 64-bit here, or position 1 would give the x86 package.
    ASSERT_TRUE(IsWow64());
    for (const auto& c : cases) {
        std::wstring display;
        std::string file;
        EXPECT_TRUE(GetVersionDisplayName(c.position, display)) << c.position;
        EXPECT_TRUE(GetInstallerFileName(c.position, file)) << c.position;
        EXPECT_EQ(display, c.display);
        EXPECT_EQ(file, c.file);
    }
}

TEST(VersionCatalog, PositionsOutsideTheCatalogueAreRejected)
{
    // The smallest int is written as -2147483647 - 1 because the literal 2147483648 does not fit
    // in an int.
    for (int position : { -1, 0, 7, 100, -2147483647 - 1, 2147483647 }) {
        // Both outputs start non-empty, so the checks below prove that a rejected lookup clears
        // them.
        std::wstring display = L"stale";
        std::string file = "stale";
        EXPECT_FALSE(GetVersionDisplayName(position, display)) << position;
        EXPECT_FALSE(GetInstallerFileName(position, file)) << position;
        EXPECT_TRUE(display.empty());
        EXPECT_TRUE(file.empty());
    }
}

TEST(VersionCatalog, ThirtyTwoBitWindowsGetsTheX86PackageOfTwoPointZeroOnly)
{
    FakeWinePrefix prefix("win32");
    // Under a win32 prefix only position 1 changes, to its x86 package; the others are the same
    // for both architectures.
    EXPECT_FALSE(IsWow64());
    const char* expected[] = {
        "NetFx20SP2_x86.exe",
        "dotnetfx3.exe",
        "dotnetfx35.exe",
        "dotNetFx40_Full_x86_x64.exe",
        "NDP452-KB2901907-x86-x64-AllOS-ENU.exe",
        "NDP462-KB3151800-x86-x64-AllOS-ENU.exe",
    };
    for (int position = 1; position <= 6; ++position) {
        std::string file;
        ASSERT_TRUE(GetInstallerFileName(position, file)) << position;
        EXPECT_EQ(file, expected[position - 1]) << position;
    }
}

// Two architectures in turn within one test: if the answer were cached, position 1 would give the
// x64 package both times.
TEST(VersionCatalog, ArchitectureIsTakenAnewAtEveryLookup)
{
    std::string file;
    {
        FakeWinePrefix prefix("win64");
        ASSERT_TRUE(GetInstallerFileName(1, file));
        EXPECT_EQ(file, "NetFx20SP2_x64.exe");
    }
    {
        FakeWinePrefix prefix("win32");
        ASSERT_TRUE(GetInstallerFileName(1, file));
        EXPECT_EQ(file, "NetFx20SP2_x86.exe");
    }
}

TEST(VersionCatalog, WindowsWithoutIsWow64ProcessCountsAsThirtyTwoBit)
{
    // The export is shown again before any check, so that a failed check cannot leave it hidden,
    // and the final IsWow64 call sees it.
    ASSERT_TRUE(win32::SetBuiltinExportHidden("kernel32", "IsWow64Process", true));
    bool wow64 = IsWow64();
    std::string file;
    bool found = GetInstallerFileName(1, file);
    win32::SetBuiltinExportHidden("kernel32", "IsWow64Process", false);
    EXPECT_FALSE(wow64);
    EXPECT_TRUE(found);
    EXPECT_EQ(file, "NetFx20SP2_x86.exe");
    // With the export back, the host reads as 64-bit again.
    EXPECT_TRUE(IsWow64());
}

} // namespace
