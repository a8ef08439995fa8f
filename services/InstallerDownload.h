// Fetches a .NET Framework redistributable from the tools server into the
// tools folder, tracing each step in the local log.
//
// The bytes arrive in "<name>.partial" beside the package and take the
// package's own name only once every byte the server announced has been
// written, so a transfer that broke off can never be started as the package.
// The next download of the same name resumes the partial file with a range
// request when the server allows it, and starts over when it does not.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

// The largest package the tool accepts (the largest genuine one is about
// 240 MB).
constexpr unsigned long long kLargestPackageBytes = 1ull << 30;

// What a partly received package is called: "<name>.partial".
extern const char kPartialPackageSuffix[];

// How one download ended.
struct DownloadResult {
    // True when the package is complete under its own name.
    bool complete = false;
    // The status of the server's final answer; 0 when no answer came.
    long httpStatus = 0;
    // The WinINet error (GetLastError) of a failed open or read; 0 when none.
    DWORD networkError = 0;
    // The bytes of the package on disk when the download ended, whole or
    // partial.
    unsigned long long bytes = 0;
    // True when the transfer went on from a partial file (206).
    bool resumed = false;
    // Why the package is not complete, as the local log says it; empty when
    // it is.
    std::string problem;
};

// Told how far a transfer has come: the bytes of the package on disk (a
// resumed transfer starts at those already there) and the package's whole
// size, 0 when the server does not say. Called on the downloading thread
// when the transfer starts, after each block written and at its end.
using DownloadProgress = std::function<void(unsigned long long received, unsigned long long total)>;

// Downloads fileName (narrow text, e.g. "dotnetfx35.exe") from the tools
// server's "/uploads/tools/netframework/" into "C:\zarvel_tools\". Returns
// result.complete. Not downloaded (false) are: no session, a URL that could
// not be opened, an answer other than 200 (or 206 to a range request), a
// package larger than kLargestPackageBytes or than the tools folder's free
// space, a transfer that ended before its Content-Length or with a network
// error, and a file that could not be written. No pause. progress, when
// given, is told how the transfer goes.
bool DownloadPackage(const char* fileName, DownloadResult& result, const DownloadProgress& progress = nullptr);

// DownloadPackage, then, when the package is complete, the line "true" in the
// local log and a five-second pause before the caller goes on. Returns
// whether the package is complete.
bool DownloadInstaller(const char* fileName);
