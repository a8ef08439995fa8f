#include "services/PackageFetch.h"

#include "services/LocalLog.h"
#include "services/PathConfig.h"

#include <windows.h>

PackageFetch ObtainPackage(const std::string& fileName, const DownloadProgress& progress)
{
    PackageFetch fetch;
    std::string target = std::string(kToolsFolderWithSlash) + fileName;

    // Pass: a package already in the tools folder. One that matches nothing
    // is removed by the check and fetched anew.
    if (GetFileAttributesA(target.c_str()) != INVALID_FILE_ATTRIBUTES
        && VerifyPackage(fileName, &fetch.sha256) == PackageCheck::Matched) {
        WriteLog((fileName + ": the trusted package is already in the tools folder; not fetched again").c_str());
        fetch.state = PackageState::Ready;
        fetch.fromCache = true;
        return fetch;
    }

    // Pass: the download.
    if (!DownloadPackage(fileName.c_str(), fetch.download, progress)) {
        fetch.state = PackageState::NotDownloaded;
        return fetch;
    }

    // Pass: the downloaded package must be one the tool trusts.
    switch (VerifyPackage(fileName, &fetch.sha256)) {
    case PackageCheck::Matched:
        fetch.state = PackageState::Ready;
        break;
    case PackageCheck::MatchedNothing:
        fetch.state = PackageState::Refused;
        break;
    case PackageCheck::CouldNotRead:
        fetch.state = PackageState::NotDownloaded;
        break;
    }
    return fetch;
}
