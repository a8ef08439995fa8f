// DownloadInstaller and DownloadPackage against the real tools server on
// 127.0.0.1, with the files and the log on the test's own C: drive and
// module folder.
#include "ToolsFolderTest.h"
#include "support/HeldMemory.h"
#include "support/ToolRequests.h"

#include "services/InstallerDownload.h"
#include "services/PathConfig.h"

#include <layer/PathMapping.h>

#include <shellapi.h>
#include <winerror.h>
#include <wininet.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>

using kestrova::test::kDownloadUserAgent;
using kestrova::test::LogMessagesSince;
using kestrova::test::LogOffsetNow;
using kestrova::test::PeakMemory;
using kestrova::test::ReadFileBytes;
using kestrova::test::WriteFileBytes;

namespace {

const char kPackagePath[] = "/uploads/tools/netframework/";

// 4,096 bytes that differ from place to place, so a misplaced part shows.
std::string PackageBytes(size_t size = 4096)
{
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 31 + i / 256) % 251);
    return bytes;
}

class InstallerDownloadTest : public kestrova::test::ToolsFolderTest {
protected:
    double TimedDownload(const char* name, bool& result)
    {
        auto start = std::chrono::steady_clock::now();
        result = DownloadInstaller(name);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    // The Range header of every package request the server received, "" for
    // a request without one.
    std::vector<std::string> PackageRequestRanges()
    {
        std::vector<std::string> ranges;
        for (const Json::Value& request : m_server.ReceivedJson()) {
            if (request["path"].asString().rfind(kPackagePath, 0) == 0)
                ranges.push_back(request["headers"].get("Range", "").asString());
        }
        return ranges;
    }
};

TEST_F(InstallerDownloadTest, AWholePackageIsWrittenLoggedAndFollowedByThePause)
{
    ASSERT_TRUE(WriteFileBytes(m_root.File("dotnetfx35.exe"), PackageBytes()));
    bool result = false;
    double seconds = TimedDownload("dotnetfx35.exe", result);
    EXPECT_TRUE(result);
    EXPECT_GE(seconds, 5.0) << "the pause after a normal end";

    // The missing tools folder was created and holds the package, and
    // nothing else: no partial file is left.
    EXPECT_TRUE(ReadFileBytes(Tools("dotnetfx35.exe")) == PackageBytes());
    EXPECT_FALSE(Exists("dotnetfx35.exe.partial"));
    EXPECT_EQ(LogMessagesSince(m_logOffset), (std::vector<std::string> { "1", "2", "true" }));

    // The request: the URL form, the User-Agent, no extra headers of ours.
    Json::Value received = m_server.ReceivedJson();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0]["method"].asString(), "GET");
    EXPECT_EQ(received[0]["path"].asString(), "/uploads/tools/netframework/dotnetfx35.exe");
    EXPECT_EQ(received[0]["headers"]["User-Agent"].asString(), kDownloadUserAgent);
    EXPECT_FALSE(received[0]["headers"].isMember("Range"));

    // A file is never made runnable by the download.
    struct stat info {};
    ASSERT_EQ(stat(Tools("dotnetfx35.exe").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0111, 0u);
}

TEST_F(InstallerDownloadTest, AnEmptyBodyGivesAnEmptyFileOverAnOldOne)
{
    ASSERT_TRUE(WriteFileBytes(m_root.File("empty.exe"), ""));
    std::filesystem::create_directories(m_toolsFolder);
    ASSERT_TRUE(WriteFileBytes(Tools("empty.exe"), "old contents"));
    DownloadResult result;
    EXPECT_TRUE(DownloadPackage("empty.exe", result));
    EXPECT_EQ(result.httpStatus, 200);
    EXPECT_EQ(std::filesystem::file_size(Tools("empty.exe")), 0u);
    EXPECT_EQ(LogMessagesSince(m_logOffset), (std::vector<std::string> { "1", "2" }));
}

// An answer that is not the package is no download: nothing is written under
// the package's name (so nothing can be started), and the log and the result
// carry the status.
TEST_F(InstallerDownloadTest, AnErrorAnswerIsNotDownloadedAndItsStatusKept)
{
    const std::pair<const char*, long> cases[] = {
        { nullptr, 404 },
        { R"({"path": "/uploads/tools/netframework/", "status": 500, "body": "oops"})", 500 },
        { R"({"path": "/uploads/tools/netframework/", "status": 206, "body": "part"})", 206 },
    };
    for (const auto& [control, status] : cases) {
        SCOPED_TRACE(status);
        m_server.Reset();
        if (control)
            m_server.Control(control);
        size_t offset = LogOffsetNow();
        bool result = true;
        double seconds = TimedDownload("dotnetfx35.exe", result);
        EXPECT_FALSE(result);
        EXPECT_LT(seconds, 4.0) << "no pause after a failure";
        EXPECT_FALSE(Exists("dotnetfx35.exe"));
        EXPECT_FALSE(Exists("dotnetfx35.exe.partial"));
        EXPECT_EQ(LogMessagesSince(offset), (std::vector<std::string> {
                                                "dotnetfx35.exe: not downloaded: the server answered HTTP "
                                                    + std::to_string(status),
                                            }));
        DownloadResult detail;
        EXPECT_FALSE(DownloadPackage("dotnetfx35.exe", detail));
        EXPECT_EQ(detail.httpStatus, status);
        EXPECT_FALSE(detail.complete);
    }
}

TEST_F(InstallerDownloadTest, AnUnreachableServerFailsAtOnceWithTheNetworkError)
{
    std::string closed = "http://127.0.0.1:" + std::to_string(kestrova::test::UnusedLocalPort());
    setenv("KESTROVA_TOOLS_SERVER", closed.c_str(), 1);
    DownloadResult result;
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(DownloadPackage("dotnetfx40.exe", result));
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 4.0);
    EXPECT_EQ(result.httpStatus, 0);
    EXPECT_EQ(result.networkError, static_cast<DWORD>(ERROR_INTERNET_CANNOT_CONNECT));
    // The (empty) response information, then why; no "1".
    EXPECT_EQ(LogMessagesSince(m_logOffset),
              (std::vector<std::string> {
                  "", "dotnetfx40.exe: not downloaded: the address could not be opened (network error 12029)" }));
    EXPECT_FALSE(Exists("dotnetfx40.exe"));
}

// A transfer that ends early, whether the server closes at once or stalls
// first, leaves only a partial file that cannot be started as the package;
// the next download asks for the rest and completes the package.
TEST_F(InstallerDownloadTest, ACutTransferIsNeverCompleteAndResumesWithARange)
{
    const char* cuts[] = {
        R"({"path": "/uploads/tools/netframework/", "cut_after": 2048})",
        R"({"path": "/uploads/tools/netframework/", "cut_after": 2048, "stall": 1})",
    };
    ASSERT_TRUE(WriteFileBytes(m_root.File("dotnetfx35.exe"), PackageBytes()));
    for (const char* cut : cuts) {
        SCOPED_TRACE(cut);
        m_server.Reset();
        std::filesystem::remove_all(m_toolsFolder);
        m_server.Control(cut);
        size_t offset = LogOffsetNow();

        bool result = true;
        double seconds = TimedDownload("dotnetfx35.exe", result);
        EXPECT_FALSE(result);
        EXPECT_LT(seconds, 4.5);
        EXPECT_FALSE(Exists("dotnetfx35.exe"));
        EXPECT_TRUE(ReadFileBytes(Tools("dotnetfx35.exe.partial")) == PackageBytes().substr(0, 2048));
        std::vector<std::string> lines = LogMessagesSince(offset);
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(lines[0], "1");
        EXPECT_EQ(lines[1], "2");
        EXPECT_NE(lines[2].find("after 2048 of 4096 bytes"), std::string::npos) << lines[2];
        EXPECT_NE(lines[2].find("kept for a resume"), std::string::npos) << lines[2];
        // What the install run would start is not there.
        EXPECT_EQ(reinterpret_cast<INT_PTR>(
                      ShellExecuteA(nullptr, "open", "C:\\zarvel_tools\\dotnetfx35.exe", nullptr, nullptr, 1)),
                  ERROR_FILE_NOT_FOUND);

        DownloadResult resumed;
        EXPECT_TRUE(DownloadPackage("dotnetfx35.exe", resumed));
        EXPECT_TRUE(resumed.resumed);
        EXPECT_EQ(resumed.httpStatus, 206);
        EXPECT_EQ(resumed.bytes, 4096u);
        EXPECT_TRUE(ReadFileBytes(Tools("dotnetfx35.exe")) == PackageBytes());
        EXPECT_FALSE(Exists("dotnetfx35.exe.partial"));
        EXPECT_EQ(PackageRequestRanges(), (std::vector<std::string> { "", "bytes=2048-" }));
    }
}

// Where a resume cannot work, the package is fetched whole: a server that
// ignores ranges, and a partial file longer than the package.
TEST_F(InstallerDownloadTest, APartialFileTheServerWillNotContinueStartsOver)
{
    ASSERT_TRUE(WriteFileBytes(m_root.File("dotnetfx35.exe"), PackageBytes()));
    const std::pair<const char*, std::string> cases[] = {
        { R"({"path": "/uploads/tools/netframework/", "no_ranges": true})", PackageBytes().substr(0, 1000) },
        { nullptr, std::string(5000, 'z') },
    };
    for (const auto& [control, partial] : cases) {
        SCOPED_TRACE(partial.size());
        m_server.Reset();
        if (control)
            m_server.Control(control);
        std::filesystem::create_directories(m_toolsFolder);
        ASSERT_TRUE(WriteFileBytes(Tools("dotnetfx35.exe.partial"), partial));
        DownloadResult result;
        EXPECT_TRUE(DownloadPackage("dotnetfx35.exe", result));
        EXPECT_FALSE(result.resumed);
        EXPECT_TRUE(ReadFileBytes(Tools("dotnetfx35.exe")) == PackageBytes());
        EXPECT_FALSE(Exists("dotnetfx35.exe.partial"));
        EXPECT_EQ(PackageRequestRanges().front(), "bytes=" + std::to_string(partial.size()) + "-");
    }
}

// A server that claims 20 GB is refused before a byte is written, and the
// process holds no more memory than before.
TEST_F(InstallerDownloadTest, AHugeClaimIsRefusedBeforeAnythingIsWritten)
{
    m_server.Control(R"({"path": "/uploads/tools/netframework/", "claim": 21474836480})");
    PeakMemory memory;
    DownloadResult result;
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(DownloadPackage("NDP462-KB3151800-x86-x64-AllOS-ENU.exe", result));
    memory.Stop();
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 10.0);
    EXPECT_LT(memory.Growth(), 100u << 20);
    EXPECT_EQ(result.httpStatus, 200);
    EXPECT_NE(result.problem.find("claims 21474836480 bytes, more than the 1073741824-byte ceiling"), std::string::npos)
        << result.problem;
    EXPECT_FALSE(Exists("NDP462-KB3151800-x86-x64-AllOS-ENU.exe"));
    EXPECT_FALSE(Exists("NDP462-KB3151800-x86-x64-AllOS-ENU.exe.partial"));
}

} // namespace
