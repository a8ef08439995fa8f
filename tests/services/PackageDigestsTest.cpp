// The trusted digests: the compiled-in table of the genuine packages and the
// sha256sum-format list a user keeps beside the executable.
#include "LocalLogLines.h"
#include "support/ModuleFiles.h"
#include "support/TempDir.h"

#include "services/PackageDigests.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

using kestrova::test::LogMessagesSince;
using kestrova::test::LogOffsetNow;
using kestrova::test::ModuleFolder;
using kestrova::test::WriteFileBytes;

namespace {

// A well-formed digest used across the cases. The known table lists it for dotnetfx3.exe, as the
// last test shows.
const std::string kDigest = "6cf8921e00f52bbd888aa7a520a7bac47e818e2a850bcc44494c64d6cbfafdac";
// The same digest in upper case. The cases expect it to read back as kDigest, so parsing
// lower-cases digests.
const std::string kUpper = "6CF8921E00F52BBD888AA7A520A7BAC47E818E2A850BCC44494C64D6CBFAFDAC";

TEST(PackageDigests, TheKnownTableHoldsEveryCataloguePackageWithWellFormedDigests)
{
    // A multiset, so a name listed twice is counted twice.
    std::multiset<std::string> names;
    for (const PackageDigest& entry : KnownPackageDigests()) {
        names.insert(entry.fileName);
        EXPECT_EQ(entry.sha256.size(), 64u) << entry.fileName;
        // The table allows only lower-case hex, although parsed input may be upper case.
        EXPECT_EQ(entry.sha256.find_first_not_of("0123456789abcdef"), std::string::npos) << entry.fileName;
    }
    for (const char* name : { "NetFx20SP2_x64.exe", "dotnetfx3.exe", "dotNetFx40_Full_x86_x64.exe",
                              "NDP452-KB2901907-x86-x64-AllOS-ENU.exe", "NDP462-KB3151800-x86-x64-AllOS-ENU.exe" })
        EXPECT_EQ(names.count(name), 1u) << name;
    EXPECT_EQ(names.count("dotnetfx35.exe"), 2u) << "3.5 and 3.5 SP1 share the name";
}

// Each case is one line of list text, parsed on its own.
struct LineCase {
    const char* what;
    std::string line;
    const char* fileName; // null: the line is not taken
    const char* reason;   // the problem named for a line not taken
};

TEST(PackageDigests, EachLineFormIsTakenOrNamedWithItsReason)
{
    // A line that begins with a backslash has an escaped name. The text a\\b\nc.exe unescapes to
    // a, backslash, b, newline, c.exe, and the folder part up to that backslash is dropped,
    // leaving "b\nc.exe". A g in place of the last digit is reported as too short, because the
    // digest ends after the 63 hex digits before it.
    const LineCase cases[] = {
        { "text mode", kDigest + "  dotnetfx3.exe", "dotnetfx3.exe", nullptr },
        { "binary mode", kDigest + " *dotnetfx3.exe", "dotnetfx3.exe", nullptr },
        { "upper-case digest", kUpper + "  dotnetfx3.exe", "dotnetfx3.exe", nullptr },
        { "a folder before the name", kDigest + "  /home/u/Downloads/dotnetfx3.exe", "dotnetfx3.exe", nullptr },
        { "a Windows folder", kDigest + "  C:\\dl\\dotnetfx3.exe", "dotnetfx3.exe", nullptr },
        { "blanks inside the name", kDigest + "  my setup.exe", "my setup.exe", nullptr },
        { "an escaped name", "\\" + kDigest + "  a\\\\b\\nc.exe", "b\nc.exe", nullptr },
        { "an empty line", "", nullptr, nullptr },
        { "blanks only", "  \t ", nullptr, nullptr },
        { "a comment", "# " + kDigest + "  x.exe", nullptr, nullptr },
        { "no digest", "setup.exe", nullptr, "no digest" },
        { "a blank first", " " + kDigest + "  dotnetfx3.exe", nullptr, "no digest" },
        { "one digit short", kDigest.substr(1) + "  dotnetfx3.exe", nullptr, "digest too short" },
        { "one digit long", kDigest + "0  dotnetfx3.exe", nullptr, "digest too long" },
        { "a non-hex digit", kDigest.substr(0, 63) + "g  dotnetfx3.exe", nullptr, "digest too short" },
        { "the digest alone", kDigest, nullptr, "no file name" },
        { "a tab after the digest", kDigest + "\tdotnetfx3.exe", nullptr, "no space after the digest" },
        { "one space only", kDigest + " dotnetfx3.exe", nullptr, "no mode mark after the digest" },
        { "one space at the end", kDigest + " ", nullptr, "no mode mark after the digest" },
        { "no name after the mark", kDigest + "  ", nullptr, "no file name" },
        { "a folder and no name", kDigest + "  dir/", nullptr, "no file name" },
        { "an escape sha256sum never writes", "\\" + kDigest + "  a\\tb.exe", nullptr, "bad escape in the file name" },
        { "an escape cut off", "\\" + kDigest + "  ab.exe\\", nullptr, "bad escape in the file name" },
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<DigestListProblem> problems;
        // problems is optional. Each refused line adds one entry with its 1-based line number and
        // its reason.
        std::vector<PackageDigest> entries = ParseDigestList(c.line, &problems);
        if (c.fileName) {
            ASSERT_EQ(entries.size(), 1u);
            EXPECT_EQ(entries[0].fileName, c.fileName);
            EXPECT_EQ(entries[0].sha256, kDigest);
            EXPECT_TRUE(problems.empty());
        } else {
            EXPECT_TRUE(entries.empty());
            // Cases with no entry and no reason are lines skipped silently: empty lines, blank
            // lines and comments.
            if (c.reason) {
                ASSERT_EQ(problems.size(), 1u);
                EXPECT_EQ(problems[0].line, 1u);
                EXPECT_EQ(problems[0].reason, c.reason);
            } else {
                EXPECT_TRUE(problems.empty());
            }
        }
    }
}

TEST(PackageDigests, EveryTruncatedPrefixOfALineIsRefusedOrTakenWhole)
{
    // The 64 digest characters and two separator characters put the name at offset 66.
    std::string line = kDigest + "  dotnetfx3.exe";
    for (size_t length = 0; length < line.size(); ++length) {
        std::vector<PackageDigest> entries = ParseDigestList(line.substr(0, length));
        // A prefix that still holds the whole digest and part of the name is
        // a line for another name; anything shorter is no entry at all.
        if (length > 66) {
            // Length 70, for example, is taken whole as an entry for the name "dotn".
            ASSERT_EQ(entries.size(), 1u) << length;
            EXPECT_EQ(entries[0].fileName, line.substr(66, length - 66));
        } else {
            // Up to 66 characters the prefix is a partial digest, the digest alone, the digest
            // with one space, or the digest with two spaces and no name, and each of these is
            // refused.
            EXPECT_TRUE(entries.empty()) << length;
        }
    }
}

TEST(PackageDigests, LinesAreNumberedAcrossLineEndingsAndBadLinesSkipped)
{
    std::string text = kDigest + "  a.exe\r\n\nbroken\n" + kUpper + " *b.exe\r\n" + kDigest + "  c.exe";
    std::vector<DigestListProblem> problems;
    std::vector<PackageDigest> entries = ParseDigestList(text, &problems);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].fileName, "a.exe");
    EXPECT_EQ(entries[1].fileName, "b.exe");
    EXPECT_EQ(entries[2].fileName, "c.exe");
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].line, 3u);
}

// The list beside the executable adds to the known digests, and each line it
// skips is named in the local log.
class LocalDigestListTest : public testing::Test {
protected:
    // Taken before anything runs, so only log lines written during the test are read.
    void SetUp() override { m_logOffset = LogOffsetNow(); }
    // Removes the list so its digests do not reach other tests.
    void TearDown() override { std::filesystem::remove(ListPath()); }
    static std::string ListPath() { return (ModuleFolder() / kLocalDigestListName).string(); }

    size_t m_logOffset = 0;
};

TEST_F(LocalDigestListTest, AddsTheUsersDigestsAndLogsTheLinesItSkips)
{
    // Differs from kDigest only in its first two characters, so it is a separate, well-formed
    // digest.
    std::string mine = "aa" + kDigest.substr(2);
    ASSERT_TRUE(WriteFileBytes(ListPath(), mine + "  dotnetfx3.exe\nnot a digest line\n"));
    // The known table's digest comes first, and the list's digest is appended after it.
    EXPECT_EQ(TrustedDigestsFor("dotnetfx3.exe"), (std::vector<std::string> { kDigest, mine }));
    // The list holds nothing for dotnetfx35.exe, so only the table's two entries count.
    EXPECT_EQ(TrustedDigestsFor("dotnetfx35.exe").size(), 2u);
    EXPECT_TRUE(TrustedDigestsFor("other.exe").empty());
    EXPECT_EQ(TrustedDigestsFor("DOTNETFX3.EXE").size(), 0u) << "names are exact, as the catalogue's are";
    std::vector<std::string> lines = LogMessagesSince(m_logOffset);
    ASSERT_FALSE(lines.empty());
    // The skipped line is named by its file, its line number and the reason.
    EXPECT_EQ(lines[0], "packages.sha256 line 2 ignored: no digest");
}

TEST_F(LocalDigestListTest, WithoutTheListOnlyTheKnownDigestsCount)
{
    std::filesystem::remove(ListPath());
    // A missing list gives no entries and writes no log line.
    EXPECT_TRUE(LoadLocalDigestList().empty());
    EXPECT_EQ(TrustedDigestsFor("dotnetfx3.exe"), (std::vector<std::string> { kDigest }));
    EXPECT_TRUE(LogMessagesSince(m_logOffset).empty());
}

} // namespace
