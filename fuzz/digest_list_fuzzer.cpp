// Feeds arbitrary bytes to the reader of sha256sum-format digest lists. Every
// entry it takes must be a well-formed digest for a bare, non-empty name, and
// every line it skips must be named with a line that exists.
#include "services/PackageDigests.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<DigestListProblem> problems;
    std::vector<PackageDigest> entries = ParseDigestList(text, &problems);
    size_t lines = 1;
    for (char c : text)
        lines += c == '\n';
    for (const PackageDigest& entry : entries) {
        if (entry.sha256.size() != 64 || entry.sha256.find_first_not_of("0123456789abcdef") != std::string::npos)
            std::abort();
        if (entry.fileName.empty() || entry.fileName.find_first_of("/\\") != std::string::npos)
            std::abort();
    }
    for (const DigestListProblem& problem : problems) {
        if (problem.line == 0 || problem.line > lines || problem.reason.empty())
            std::abort();
    }
    if (entries.size() + problems.size() > lines)
        std::abort();
    return 0;
}
