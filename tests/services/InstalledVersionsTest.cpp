// Installed versions read from a prefix's registry file: each detection
// value, the Release thresholds, both views, and Wine Mono's keys.
#include "support/TempDir.h"

#include "services/InstalledVersions.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using kestrova::test::TempDir;
using kestrova::test::WriteFileBytes;

namespace {

const std::string kNdp = "[Software\\\\Microsoft\\\\NET Framework Setup\\\\NDP\\\\";
const std::string kNdp32 = "[Software\\\\Wow6432Node\\\\Microsoft\\\\NET Framework Setup\\\\NDP\\\\";
const std::string kMonoEntry = "[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Uninstall\\\\"
                               "{DE624609-C6B5-486A-9274-EF0B854F6BC5}] 1\n\"DisplayName\"=\"Wine Mono Runtime\"\n";
const std::string kV35 = kNdp + "v3.5] 1\n\"Install\"=dword:00000001\n";
const std::string kV4 = kNdp + "v4\\\\Full] 1\n\"Install\"=dword:00000001\n\"Release\"=dword:0006040e\n";

struct Case {
    const char* what;
    std::string keys;
    const char* installed;
};

TEST(InstalledVersions, EachDetectionValueAndWineMonosKeys)
{
    const Case cases[] = {
        { "a clean prefix", "", "" },
        { "2.0", kNdp + "v2.0.50727] 1\n\"Install\"=dword:00000001\n", "1" },
        { "2.0 not finished", kNdp + "v2.0.50727] 1\n\"Install\"=dword:00000000\n", "" },
        { "3.0", kNdp + "v3.0\\\\Setup] 1\n\"InstallSuccess\"=dword:00000001\n", "2" },
        { "3.0 as a string is no DWORD", kNdp + "v3.0\\\\Setup] 1\n\"InstallSuccess\"=\"1\"\n", "" },
        { "3.5", kV35, "3" },
        { "3.5 in the 32-bit view only", kNdp32 + "v3.5] 1\n\"Install\"=dword:00000001\n", "3" },
        { "4.0 alone", kNdp + "v4\\\\Full] 1\n\"Install\"=dword:00000001\n", "4" },
        { "4.5.2 exactly", kNdp + "v4\\\\Full] 1\n\"Install\"=dword:00000001\n\"Release\"=dword:0005cbf5\n", "4,5" },
        { "just below 4.5.2", kNdp + "v4\\\\Full] 1\n\"Install\"=dword:00000001\n\"Release\"=dword:0005cbf4\n", "4" },
        { "4.6.2 exactly", kNdp + "v4\\\\Full] 1\n\"Install\"=dword:00000001\n\"Release\"=dword:00060632\n", "4,5,6" },
        { "4.6.1 (394254)", kV4, "4,5" },
        { "Wine Mono's 3.5 and 4 keys", kMonoEntry + kV35 + kV4, "" },
        { "Wine Mono does not hide 2.0", kMonoEntry + kNdp + "v2.0.50727] 1\n\"Install\"=dword:00000001\n", "1" },
        { "another program's uninstall entry",
          "[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Uninstall\\\\Other] 1\n\"DisplayName\"=\"Mono\"\n"
              + kV35,
          "3" },
    };
    std::string oldDrive = std::getenv("KESTROVA_DRIVE_C") ? std::getenv("KESTROVA_DRIVE_C") : "";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir prefix("installed");
        std::filesystem::create_directories(prefix.File("drive_c"));
        ASSERT_TRUE(WriteFileBytes(prefix.File("system.reg"),
                                   "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n#arch=win64\n\n"
                                       + c.keys));
        setenv("KESTROVA_DRIVE_C", prefix.File("drive_c").c_str(), 1);
        EXPECT_EQ(InstalledPositionsText(ReadInstalledVersions()), c.installed);
    }
    setenv("KESTROVA_DRIVE_C", oldDrive.c_str(), 1);
}

TEST(InstalledVersions, WineMonosEntriesAreFoundInEitherView)
{
    TempDir prefix("mono");
    std::filesystem::create_directories(prefix.File("drive_c"));
    std::string keys = kMonoEntry
        + "[Software\\\\Wow6432Node\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Uninstall\\\\{W}] 1\n"
          "\"DisplayName\"=\"Wine Mono Windows Support\"\n";
    ASSERT_TRUE(WriteFileBytes(prefix.File("system.reg"), "WINE REGISTRY Version 2\n#arch=win64\n" + keys));
    std::string oldDrive = std::getenv("KESTROVA_DRIVE_C");
    setenv("KESTROVA_DRIVE_C", prefix.File("drive_c").c_str(), 1);
    std::vector<UninstallEntry> entries = FindWineMonoEntries();
    setenv("KESTROVA_DRIVE_C", oldDrive.c_str(), 1);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].displayName, L"Wine Mono Runtime");
    EXPECT_EQ(entries[1].keyName, L"{W}");
}

} // namespace
