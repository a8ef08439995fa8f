/*
 * Checks a package in the tools folder against the digests TrustedDigestsFor gives for its name,
 * writing one log line per answer and deleting a file that matches none. PackageCheckName turns
 * each answer into words for log lines.
 */
#include "services/PackageVerify.h"

#include "services/FileDigest.h"
#include "services/LocalLog.h"
#include "services/PackageDigests.h"
#include "services/PathConfig.h"

#include <windows.h>

#include <algorithm>

PackageCheck VerifyPackage(const std::string& fileName, std::string* sha256)
{
    std::string path = std::string(kToolsFolderWithSlash) + fileName;
    std::string digest;
    if (sha256)
        sha256->clear();
    // A missing or unreadable file deletes nothing, and *sha256 stays empty because it was cleared
    // above.
    if (!Sha256OfFile(path, digest)) {
        std::string line = "verify " + fileName + ": cannot be read (error " + std::to_string(GetLastError()) + ")";
        WriteLog(line.c_str());
        return PackageCheck::CouldNotRead;
    }
    if (sha256)
        *sha256 = digest;

    std::vector<std::string> trusted = TrustedDigestsFor(fileName);
    if (std::find(trusted.begin(), trusted.end(), digest) != trusted.end()) {
        std::string line = "verify " + fileName + ": sha256 " + digest + " is trusted";
        WriteLog(line.c_str());
        return PackageCheck::Matched;
    }

    // A package nobody vouches for never stays where it could be started.
    bool removed = DeleteFileA(path.c_str()) != FALSE;
    std::string line = "verify " + fileName + ": sha256 " + digest + " matches none of "
        + std::to_string(trusted.size()) + " trusted digest(s) for this name; "
        + (removed ? "removed" : "could not be removed (error " + std::to_string(GetLastError()) + ")");
    WriteLog(line.c_str());
    return PackageCheck::MatchedNothing;
}

const char* PackageCheckName(PackageCheck check)
{
    switch (check) {
    case PackageCheck::Matched:
        return "matched";
    case PackageCheck::MatchedNothing:
        return "matched nothing";
    case PackageCheck::CouldNotRead:
        return "could not read";
    }
    // Reached only for a value outside the three enumerators.
    return "?";
}
