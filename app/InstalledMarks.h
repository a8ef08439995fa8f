// Which versions of the catalogue the prefix already has, shown in the page
// as "已安装" marks beside them: the page's own function
// ShowInstalledVersions(list), called like the design's page calls (through
// the main window) with the positions as text, "1,3" (empty when none).
// The page may still tick a marked version, to repair it.
#pragma once

// The page function that marks the installed versions.
inline constexpr wchar_t kShowInstalledVersionsFunction[] = L"ShowInstalledVersions";

// Reads the installed versions on the calling thread and tells the page. It
// waits for the prefix's Wine server first, so that what installers wrote
// is read (seconds after they ran): never on the UI thread.
void ReportInstalledVersions();

// ReportInstalledVersions on a detached thread of its own; false when none
// could be started.
bool StartInstalledVersionsReport();
