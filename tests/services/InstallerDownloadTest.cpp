// DownloadInstaller against the real tools server on 127.0.0.1, with the
// files and the log on the test's own C: drive and module folder.
#include "../platform/win32/ProxyEnvironment.h"
#include "support/TempDir.h"
#include "support/ToolRequests.h"
#include "support/ToolsServer.h"

#include "services/InstallerDownload.h"
#include "services/PathConfig.h"

#include <layer/PathMapping.h>

#include <shellapi.h>
#include <winerror.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <sys/stat.h>

using kestrova::test::ProxyEnvironment;
using kestrova::test::kDownloadUserAgent;
using kestrova::test::ReadFileBytes;
using kestrova::test::TempDir;
using kestrova::test::ToolsServer;

namespace {

// The Linux path of today's local log file.
std::string LogFilePath()
{
    // Names the file after the UTC date, so 5 March 2024 gives "20240305_log.txt" in the module's
    // "log" folder, then maps that Windows path to the Linux file the test can read.
    std::string moduleDir;
    GetModuleDir(moduleDir);
    std::time_t now = std::time(nullptr);
    std::tm utc {};
    // tm_year counts from 1900 and tm_mon from 0, which is why 1900 and 1 are added below.
    gmtime_r(&now, &utc);
    char name[64];
    std::snprintf(name, sizeof name, "%04d%02d%02d_log.txt", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday);
    return win32::MapWindowsPath((moduleDir + "log\\" + name).c_str());
}

// The messages of the log lines written since the log had offset bytes.
std::vector<std::string> LogMessagesSince(size_t offset)
{
    std::string text = ReadFileBytes(LogFilePath());
    std::vector<std::string> messages;
    // An offset past the end of the file returns no messages instead of calling substr out of
    // range. This happens when the date, and so the file, changed since the offset was taken.
    if (offset > text.size())
        return messages;
    text = text.substr(offset);
    size_t start = 0;
    // Only lines ended by CRLF are taken, so a partly written last line is left out.
    for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
        std::string line = text.substr(start, end - start);
        size_t arrow = line.find(" --> ");
        // Drops the time prefix. 5 is the length of " --> ", so "Time: 2024-3-5 31:30:5 --> one"
        // gives "one". A line without the arrow is kept whole.
        messages.push_back(arrow == std::string::npos ? line : line.substr(arrow + 5));
    }
    return messages;
}

// Each test gets its own served package folder and server, a tools folder that starts absent, and
// a log offset, so only the lines written by its own download are compared.
class InstallerDownloadTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Points DownloadInstaller at this fixture's server. TearDown unsets it so no later test
        // inherits this address.
        setenv("KESTROVA_TOOLS_SERVER", m_server.BaseUrl().c_str(), 1);
        m_toolsFolder = win32::MapWindowsPath("C:\\zarvel_tools");
        std::system(("rm -rf '" + m_toolsFolder + "'").c_str());
        // Taken last in SetUp so the messages read later begin with this test's download.
        m_logOffset = ReadFileBytes(LogFilePath()).size();
    }
    void TearDown() override { unsetenv("KESTROVA_TOOLS_SERVER"); }

    // Returns the elapsed wall time in seconds and hands the download's result back through
    // result, so a test can check both the outcome and the pause.
    double TimedDownload(const char* name, bool& result)
    {
        auto start = std::chrono::steady_clock::now();
        result = DownloadInstaller(name);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    ProxyEnvironment m_environment;
    // Declared before m_server because members are built in declaration order, and the server is
    // given this folder's path.
    TempDir m_root { "packages" };
    ToolsServer m_server { m_root.Path() };
    std::string m_toolsFolder;
    size_t m_logOffset = 0;
};

TEST_F(InstallerDownloadTest, AnErrorPageIsWrittenAndTheDownloadEndsNormally)
{
    bool result = false;
    double seconds = TimedDownload("dotnetfx35.exe", result);
    EXPECT_TRUE(result);
    EXPECT_GE(seconds, 5.0) << "the pause after a normal end";

    // The missing tools folder was created and holds the server's 404 page.
    struct stat info {};
    ASSERT_EQ(stat(m_toolsFolder.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    std::string body = ReadFileBytes(m_toolsFolder + "/dotnetfx35.exe");
    EXPECT_NE(body.find("<html"), std::string::npos);
    // The three lines a normal end writes, with nothing else logged by this test before them.
    EXPECT_EQ(LogMessagesSince(m_logOffset), (std::vector<std::string> { "1", "2", "true" }));

    // The request: the URL form, the User-Agent, no extra headers of ours.
    Json::Value received = m_server.ReceivedJson();
    // A single request shows the download was not retried after the 404.
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0]["method"].asString(), "GET");
    EXPECT_EQ(received[0]["path"].asString(), "/uploads/tools/netframework/dotnetfx35.exe");
    EXPECT_EQ(received[0]["headers"]["User-Agent"].asString(), kDownloadUserAgent);
}

// The error page is kept under the installer's name, and starting that file
// as the install run would is refused as a bad image: the page is neither
// opened in a browser nor run.
TEST_F(InstallerDownloadTest, AnErrorPageSavedAsAnInstallerNeverStarts)
{
    TempDir bin("opener");
    std::string record = bin.File("opened.txt");
    // The script writes its first argument into record. With PATH holding only this folder, any
    // call to xdg-open runs this script.
    ASSERT_TRUE(kestrova::test::WriteExecutableFile(bin.File("xdg-open"), "#!/bin/sh\necho \"$1\" > '" + record + "'\n"));
    std::string savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", bin.Path().c_str(), 1);

    bool result = false;
    TimedDownload("dotnetfx35.exe", result);
    EXPECT_TRUE(result);
    std::string file = m_toolsFolder + "/dotnetfx35.exe";
    EXPECT_NE(ReadFileBytes(file).find("404"), std::string::npos);
    struct stat info {};
    ASSERT_EQ(stat(file.c_str(), &info), 0);
    // 0111 masks the owner, group and other execute bits.
    EXPECT_EQ(info.st_mode & 0111, 0u) << "a downloaded file never carries an execute bit";

    // ShellExecuteA returns a value above 32 on success. ERROR_BAD_FORMAT means the file was not
    // accepted as an executable image.
    INT_PTR answer = reinterpret_cast<INT_PTR>(
        ShellExecuteA(nullptr, "open", "C:\\zarvel_tools\\dotnetfx35.exe", nullptr, nullptr, 1));
    setenv("PATH", savedPath.c_str(), 1);
    EXPECT_EQ(answer, ERROR_BAD_FORMAT);
    // An empty record shows the opener script was never called.
    EXPECT_EQ(ReadFileBytes(record), "");
}

TEST_F(InstallerDownloadTest, AnEmptyBodyGivesAnEmptyFileOverAnOldOne)
{
    // The server's file is empty, while the tools folder already holds an older file of the same
    // name.
    ASSERT_TRUE(kestrova::test::WriteFileBytes(m_root.File("empty.exe"), ""));
    std::system(("mkdir -p '" + m_toolsFolder + "'").c_str());
    ASSERT_TRUE(kestrova::test::WriteFileBytes(m_toolsFolder + "/empty.exe", "old contents"));
    bool result = false;
    TimedDownload("empty.exe", result);
    EXPECT_TRUE(result);
    struct stat info {};
    ASSERT_EQ(stat((m_toolsFolder + "/empty.exe").c_str(), &info), 0);
    // A size of 0 shows the old contents were replaced rather than kept or appended to.
    EXPECT_EQ(info.st_size, 0);
    EXPECT_EQ(LogMessagesSince(m_logOffset), (std::vector<std::string> { "1", "2", "true" }));
}

TEST_F(InstallerDownloadTest, AnUnreachableServerFailsAtOnceWithoutThePause)
{
    // A local port reported as unused, so nothing answers there.
    std::string closed = "http://127.0.0.1:" + std::to_string(kestrova::test::UnusedLocalPort());
    setenv("KESTROVA_TOOLS_SERVER", closed.c_str(), 1);
    // Starts as true, so the test passes only if the download writes false.
    bool result = true;
    double seconds = TimedDownload("dotnetfx40.exe", result);
    EXPECT_FALSE(result);
    // Well below the 5 seconds that a normal end waits.
    EXPECT_LT(seconds, 4.0);
    // One line: the (empty) response information; no "1".
    EXPECT_EQ(LogMessagesSince(m_logOffset), (std::vector<std::string> { "" }));
    struct stat info {};
    // A download that never connected leaves no file behind.
    EXPECT_NE(stat((m_toolsFolder + "/dotnetfx40.exe").c_str(), &info), 0);
}

} // namespace
