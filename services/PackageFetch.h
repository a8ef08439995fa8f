// Getting a package ready to start: from the tools folder when a trusted
// copy is already there, else downloaded (resumed where a transfer broke
// off), and vouched for by its digest either way.
#pragma once

#include "services/InstallerDownload.h"
#include "services/PackageVerify.h"

#include <string>

enum class PackageState {
    Ready,         // a trusted package lies under its name in the tools folder
    NotDownloaded, // the download failed (download says how)
    Refused,       // the package matched no trusted digest and was removed
};

struct PackageFetch {
    PackageState state = PackageState::NotDownloaded;
    // True when the tools folder already held the trusted package and
    // nothing was fetched.
    bool fromCache = false;
    // The download, when there was one.
    DownloadResult download;
    // The digest of the package checked last (empty when none was read).
    std::string sha256;
};

// Makes "C:\zarvel_tools\" + fileName a package the tool may start, or says
// why it cannot be. A package already there is digested first: trusted, it
// is used as it is; not trusted, it is removed and fetched again. A fresh
// download is digested before it counts. Each step writes the local log. No
// pause.
// progress, when given, is told how a download goes.
PackageFetch ObtainPackage(const std::string& fileName, const DownloadProgress& progress = nullptr);
