// Vouching for a package in the tools folder before it is started: its
// SHA-256 digest must be one the tool trusts (PackageDigests.h).
#pragma once

#include <string>

enum class PackageCheck {
    Matched,        // the digest is a trusted one: the package may start
    MatchedNothing, // no trusted digest matches: the file has been removed
    CouldNotRead,   // the file is missing or unreadable: nothing was changed
};

// Digests "C:\zarvel_tools\" + fileName and compares it with every digest
// trusted for that name. A package that matches nothing is removed from the
// tools folder, so that it can never be started. Each answer writes one local
// log line that says what was found. When sha256 is given it receives the
// file's digest (empty when it could not be read).
PackageCheck VerifyPackage(const std::string& fileName, std::string* sha256 = nullptr);

// The words of an answer, for log lines and messages ("matched", ...).
const char* PackageCheckName(PackageCheck check);
