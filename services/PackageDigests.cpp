/*
 * Supplies the digests accepted for each package name from two sources: a compiled-in table and a
 * list file beside the executable. ParseDigestList splits text into lines and hands each to
 * ParseLine, which uses UnescapeName and BareName to reduce the name to a bare file name.
 * LoadLocalDigestList reads the file, parses it and logs every rejected line. TrustedDigestsFor
 * merges both sources for one name, and it reads the local file afresh on every call.
 */
#include "services/PackageDigests.h"

#include "services/LocalLog.h"
#include "services/PathConfig.h"

#include <windows.h>

#include <algorithm>
#include <cctype>

namespace {

// A list larger than this is not a list of digests someone keeps by hand;
// only its first part is read.
constexpr DWORD kLargestList = 1024 * 1024;
// A SHA-256 digest is 32 bytes, written as 64 hexadecimal digits.
constexpr size_t kDigestDigits = 64;

// The last segment of a name a line may give with a folder.
std::string BareName(const std::string& name)
{
    size_t slash = name.find_last_of("/\\");
    // Both separators count, so "dl/x64\\setup.exe" gives "setup.exe". A name ending in a
    // separator gives empty text, which ParseLine reports as "no file name".
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

// Undoes sha256sum's escaping of a name; false for an escape it never writes.
bool UnescapeName(std::string_view escaped, std::string& name)
{
    name.clear();
    for (size_t i = 0; i < escaped.size(); ++i) {
        if (escaped[i] != '\\') {
            name.push_back(escaped[i]);
            continue;
        }
        // A backslash as the last character has nothing to escape, so the whole line is refused.
        if (++i == escaped.size())
            return false;
        if (escaped[i] == '\\')
            name.push_back('\\');
        else if (escaped[i] == 'n')
            name.push_back('\n');
        else
            return false;
    }
    return true;
}

// Reads one line (without its line break); returns the reason it is not a
// digest line, or an empty text when entry was filled.
std::string ParseLine(std::string_view line, PackageDigest& entry)
{
    // The leading backslash only marks the name as escaped; dropping it puts the digest at index 0
    // for the checks below.
    bool escaped = !line.empty() && line.front() == '\\';
    if (escaped)
        line.remove_prefix(1);
    size_t digits = 0;
    // Counting the whole hex run lets the reason tell the cases apart: 63 digits then a space is
    // "digest too short", and 65 digits is "digest too long".
    while (digits < line.size() && std::isxdigit(static_cast<unsigned char>(line[digits])))
        ++digits;
    if (digits == 0)
        return "no digest";
    if (digits != kDigestDigits)
        return digits < kDigestDigits ? "digest too short" : "digest too long";
    if (line.size() == kDigestDigits)
        return "no file name";
    if (line[kDigestDigits] != ' ')
        return "no space after the digest";
    // The name starts at index 66, after the space and the mode mark; "*" and " " are treated
    // alike.
    if (line.size() == kDigestDigits + 1 || (line[kDigestDigits + 1] != ' ' && line[kDigestDigits + 1] != '*'))
        return "no mode mark after the digest";
    std::string_view rawName = line.substr(kDigestDigits + 2);
    std::string name;
    if (escaped) {
        if (!UnescapeName(rawName, name))
            return "bad escape in the file name";
    } else {
        name.assign(rawName);
    }
    name = BareName(name);
    if (name.empty())
        return "no file name";
    entry.fileName = std::move(name);
    entry.sha256.resize(kDigestDigits);
    for (size_t i = 0; i < kDigestDigits; ++i)
        entry.sha256[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(line[i])));
    return {};
}

} // namespace

const char kLocalDigestListName[] = "packages.sha256";

const std::vector<PackageDigest>& KnownPackageDigests()
{
    // Built once, on the first call. A name may appear more than once, and each entry is a
    // separate accepted digest.
    static const std::vector<PackageDigest> digests = {
        { "NetFx20SP2_x64.exe", "430315c97c57ac158e7311bbdbb7130de3e88dcf5c450a25117c74403e558fbe" },
        { "dotnetfx3.exe", "6cf8921e00f52bbd888aa7a520a7bac47e818e2a850bcc44494c64d6cbfafdac" },
        { "dotnetfx35.exe", "3e3a4104bad9a0c270ed5cbe8abb986de9afaf0281a98998bdbdc8eaab85c3b6" },
        { "dotnetfx35.exe", "0582515bde321e072f8673e829e175ed2e7a53e803127c50253af76528e66bc1" },
        { "dotNetFx40_Full_x86_x64.exe", "65e064258f2e418816b304f646ff9e87af101e4c9552ab064bb74d281c38659f" },
        { "NDP452-KB2901907-x86-x64-AllOS-ENU.exe", "6c2c589132e830a185c5f40f82042bee3022e721a216680bd9b3995ba86f3781" },
        { "NDP462-KB3151800-x86-x64-AllOS-ENU.exe", "b4cbb4bc9a3983ec3be9f80447e0d619d15256a9ce66ff414ae6e3856705e237" },
    };
    return digests;
}

std::vector<PackageDigest> ParseDigestList(std::string_view text, std::vector<DigestListProblem>* problems)
{
    std::vector<PackageDigest> entries;
    size_t number = 0;
    // number counts every line, blank and comment lines included, so a reported number matches the
    // line in an editor.
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without a line break is still read: end is npos, so the whole remainder is
        // taken and consumed.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++number;
        // Stripping a trailing CR lets files with CRLF line endings parse.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // Only a "#" in the first column marks a comment; a line of nothing but spaces or tabs
        // counts as blank.
        if (line.find_first_not_of(" \t") == std::string_view::npos || line.front() == '#')
            continue;
        PackageDigest entry;
        std::string reason = ParseLine(line, entry);
        if (reason.empty())
            entries.push_back(std::move(entry));
        else if (problems)
            problems->push_back({ number, std::move(reason) });
    }
    return entries;
}

std::vector<PackageDigest> LoadLocalDigestList()
{
    std::string moduleDir;
    GetModuleDir(moduleDir);
    std::string path = moduleDir + kLocalDigestListName;
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return {};
    // One read of at most kLargestList bytes; anything beyond it is ignored, and a line cut at
    // that point is parsed as it stands.
    std::string text(kLargestList, '\0');
    DWORD read = 0;
    BOOL ok = ReadFile(file, text.data(), kLargestList, &read, nullptr);
    CloseHandle(file);
    // A failed read is treated like a missing file: no entries and nothing logged.
    if (!ok)
        return {};
    text.resize(read);

    std::vector<DigestListProblem> problems;
    std::vector<PackageDigest> entries = ParseDigestList(text, &problems);
    for (const DigestListProblem& problem : problems) {
        std::string line = std::string(kLocalDigestListName) + " line " + std::to_string(problem.line)
            + " ignored: " + problem.reason;
        WriteLog(line.c_str());
    }
    return entries;
}

std::vector<std::string> TrustedDigestsFor(const std::string& fileName)
{
    std::vector<std::string> digests;
    // File names compare byte for byte, so one that differs only in case finds nothing. A digest
    // already taken from the earlier list is not added twice.
    auto take = [&](const std::vector<PackageDigest>& list) {
        for (const PackageDigest& entry : list) {
            if (entry.fileName == fileName && std::find(digests.begin(), digests.end(), entry.sha256) == digests.end())
                digests.push_back(entry.sha256);
        }
    };
    // The compiled table goes first, so its digests lead the result.
    take(KnownPackageDigests());
    take(LoadLocalDigestList());
    return digests;
}
