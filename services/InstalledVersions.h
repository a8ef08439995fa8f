// Which .NET Framework versions of the catalogue the emulated Windows already
// has, read from its registry (the detection values the redistributables
// write), and whether Wine Mono stands in for .NET there.
#pragma once

#include <array>
#include <string>
#include <vector>

// The catalogue's positions 1 to 6; element p - 1 answers position p.
using InstalledSet = std::array<bool, 6>;

// One uninstall entry of the registry.
struct UninstallEntry {
    std::wstring keyName;     // the entry's key under ...\CurrentVersion\Uninstall
    std::wstring displayName; // its "DisplayName"
};

// The uninstall entries Wine Mono's packages leave ("Wine Mono Windows
// Support", "Wine Mono Runtime", "Wine Mono" and their versions), from both
// views of HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall.
std::vector<UninstallEntry> FindWineMonoEntries();

// Per catalogue position, whether the version is installed:
//   1 (2.0)  NDP\v2.0.50727 Install = 1
//   2 (3.0)  NDP\v3.0\Setup InstallSuccess = 1
//   3 (3.5)  NDP\v3.5 Install = 1
//   4 (4.0)  NDP\v4\Full Install = 1
//   5 (4.5)  NDP\v4\Full Release >= 379893 (4.5.2)
//   6 (4.6)  NDP\v4\Full Release >= 394802 (4.6.2)
// under HKLM\SOFTWARE\Microsoft\NET Framework Setup, in either view. Wine
// Mono writes v3.5 and v4 keys of its own: while one of its uninstall entries
// is present, those keys do not count.
//
// The registry is read as the prefix's Wine server last saved it; right after
// installers ran, wait for the server first (win32::WaitForWineServer, which
// can take seconds, so not on the UI thread).
InstalledSet ReadInstalledVersions();

// The positions of a set as the text "1,3" (empty when none).
std::string InstalledPositionsText(const InstalledSet& installed);
