// The SHA-256 digests a package must carry before the tool starts it: the
// genuine Microsoft redistributables' (compiled in, as download caches pin
// them) and those the user adds in "packages.sha256" beside the executable.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// One trusted digest: 64 lower-case hexadecimal digits and the file name it
// belongs to (a bare name: any folder of the list's line is dropped).
struct PackageDigest {
    std::string fileName;
    std::string sha256;
};

// A line of a digest list that was not taken, and why.
struct DigestListProblem {
    size_t line; // 1-based
    std::string reason;
};

// The digests of the genuine packages, in catalogue order (3.5 has two:
// 3.5 and 3.5 SP1 ship under the same name).
const std::vector<PackageDigest>& KnownPackageDigests();

// Reads a list in the format sha256sum writes: per line 64 hexadecimal
// digits (either case), a space, a space or "*" (binary mode), then the file
// name. A line that starts with "\" carries a name in which "\\" stands for
// a backslash and "\n" for a line break, as sha256sum escapes such names.
// Blank lines and lines starting with "#" are skipped silently; every other
// line that does not fit is skipped and named in problems (when given).
std::vector<PackageDigest> ParseDigestList(std::string_view text, std::vector<DigestListProblem>* problems = nullptr);

// The name of the local list, beside the executable.
extern const char kLocalDigestListName[]; // "packages.sha256"

// The module directory + "packages.sha256", parsed; empty when the file is
// missing. Lines it skips are written to the local log, one line each.
std::vector<PackageDigest> LoadLocalDigestList();

// Every digest trusted for a file name: the known ones and the local list's.
std::vector<std::string> TrustedDigestsFor(const std::string& fileName);
