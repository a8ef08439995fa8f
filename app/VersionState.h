// Where one version of an install run stands, and how it ended: what the
// page shows beside the version while the run goes on, and what the run's
// end says about it.
//
// The page is told through a function of its own, ShowVersionState(state),
// called like the design's page calls (through the main window, from the
// run's threads), with a JSON object:
//
//   {"index":0,"position":3,"stage":"downloading","outcome":"","installed":false,
//    "text":"正在下载 1.2 MB / 3.0 MB（40%）"}
//
// index is the version's place in the run's list (a position given twice
// has two), stage one of the names below, outcome empty until the version
// has ended, installed whether it counts as installed, and text what the
// page shows.
#pragma once

#include <windows.h>

#include <string>

enum class VersionStage {
    Waiting,          // its turn to download has not come
    Downloading,      // its package is being fetched
    WaitingToInstall, // fetched, its installer waits for the turn
    Installing,       // its installer runs
    Ended,            // it has an outcome
};

enum class VersionOutcome {
    None,                   // not ended yet
    Installed,              // the installer ended with 0
    InstalledRestartNeeded, // 3010 or 1641: installed, the computer must restart
    Cancelled,              // 1602: the user cancelled the installer
    Failed,                 // any other code
    NotStarted,             // the package was refused or could not be started
    NotDownloaded,          // the download failed
};

struct VersionState {
    int position = 0;
    VersionStage stage = VersionStage::Waiting;
    VersionOutcome outcome = VersionOutcome::None;
    // Downloading: the bytes on disk and the package's size (0: unknown).
    unsigned long long received = 0;
    unsigned long long total = 0;
    // Failed (and every installer that ran): the installer's exit code.
    DWORD exitCode = 0;
    // NotStarted and NotDownloaded: why, as the page says it.
    std::wstring why;
};

// The outcome of an installer that ended with this exit code.
VersionOutcome OutcomeOfExitCode(DWORD code);

// Whether the outcome counts as installed.
bool IsInstalled(VersionOutcome outcome);

// The text the page shows for a state, in Chinese.
std::wstring VersionStateText(const VersionState& state);

// Why a download failed, from its HTTP status and network error (either
// may be 0), for the page.
std::wstring DownloadFailureText(long httpStatus, DWORD networkError);

// Why the shell could not start an installer, from its answer (the shell's
// error code, at most 32), for the page.
std::wstring StartFailureText(INT_PTR shellAnswer);

// The argument of the page's ShowVersionState: the JSON object above.
std::wstring VersionStateObject(size_t index, const VersionState& state);

// The page function that shows a version's state.
inline constexpr wchar_t kShowVersionStateFunction[] = L"ShowVersionState";
