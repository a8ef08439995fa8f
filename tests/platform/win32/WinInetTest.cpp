// WinINet over libcurl against the real tools server on 127.0.0.1.
#include "support/HeldMemory.h"
#include "support/TempDir.h"
#include "support/ToolsServer.h"

#include <errhandlingapi.h>
#include <heapapi.h>
#include <winerror.h>
#include <wininet.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

using kestrova::test::HeldBytes;
using kestrova::test::TempDir;
using kestrova::test::ToolsServer;

namespace {

// Gives the expected byte for each offset of the test body, staying in 0..250 because of the
// modulo 251. The index / 4096 term shifts the pattern once per 4096 bytes, so whole 4 KiB blocks
// that arrive out of place do not match. For example, index 4096 gives (28672 + 1) % 251 = 59,
// while the same index without the shift would give 58.
unsigned char PatternByte(size_t index)
{
    return static_cast<unsigned char>((index * 7 + index / 4096) % 251);
}

// Each test gets its own temporary directory and a tools server that serves the files written into
// it. It also gets a session opened in SetUp. m_root is declared before m_server, so the directory
// exists when the server is built from its path, and members are destroyed in reverse, so the
// server goes first.
class WinInetTest : public testing::Test {
protected:
    void SetUp() override
    {
        // TheSessionsProxyChoiceIsUsed shows that a PRECONFIG session takes http_proxy and
        // no_proxy from the environment. Every spelling in both cases is therefore cleared, so
        // that a proxy set in the calling shell cannot route these requests elsewhere.
        for (const char* name : { "http_proxy", "https_proxy", "ftp_proxy", "all_proxy", "no_proxy", "HTTP_PROXY",
                                  "HTTPS_PROXY", "FTP_PROXY", "ALL_PROXY", "NO_PROXY" })
            unsetenv(name);
        m_session = InternetOpenA("KestrovaTest/1.0", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
        // A fatal failure here skips the test body, but TearDown still runs, which is why it
        // checks m_session before closing.
        ASSERT_NE(m_session, nullptr);
    }
    void TearDown() override
    {
        if (m_session)
            InternetCloseHandle(m_session);
    }

    // A file written with m_root.File(name) is fetched under this path of the server's base URL.
    std::string Url(const std::string& name) const { return m_server.BaseUrl() + "/uploads/tools/netframework/" + name; }

    HINTERNET Open(const std::string& name)
    {
        // Passes no extra headers and no context. The caller owns the returned request and closes
        // it with InternetCloseHandle. The result is null when the connection cannot be made.
        return InternetOpenUrlA(m_session, Url(name).c_str(), nullptr, 0, INTERNET_FLAG_NO_CACHE_WRITE, 0);
    }

    // Reads to the end in chunks of at most chunk bytes; fails the test when a
    // read delivers more than it was asked for.
    std::string ReadAll(HINTERNET request, DWORD chunk, BOOL& lastResult, DWORD& lastError)
    {
        std::string body;
        // The 16 spare bytes past chunk keep a read that overruns by a little inside the string,
        // so the size check reports the overrun instead of memory being overwritten.
        std::string buffer(chunk + 16, '\0');
        for (;;) {
            // The sentinel is larger than the 1- and 1023-byte chunks, so with those chunks a call
            // that leaves got unwritten fails the size check.
            DWORD got = 12345;
            lastResult = InternetReadFile(request, buffer.data(), chunk, &got);
            // The error is taken at once, before any other call can overwrite the thread's last
            // error.
            lastError = lastResult ? 0 : GetLastError();
            EXPECT_LE(got, chunk);
            // A success with 0 bytes is the end of the data. A failure also ends the loop: body
            // keeps what arrived before it, and the caller tells the two apart through lastResult
            // and lastError.
            if (!lastResult || got == 0)
                return body;
            body.append(buffer.data(), got);
        }
    }

    TempDir m_root { "wininet" };
    ToolsServer m_server { m_root.Path() };
    HINTERNET m_session = nullptr;
};

TEST_F(WinInetTest, StreamsTheWholeBodyInReadsNoLargerThanAsked)
{
    std::string content;
    for (size_t i = 0; i < 300000; ++i)
        content += static_cast<char>(PatternByte(i));
    ASSERT_TRUE(kestrova::test::WriteFileBytes(m_root.File("pkg.exe"), content));

    // 300000 is not a multiple of any of these sizes. For example, with 65536 it is four full
    // reads and one of 37856 bytes, while 1 << 20 asks for more than the whole body in one read. A
    // chunk of 1 takes 300000 calls.
    for (DWORD chunk : { 1u, 1023u, 65536u, 1u << 20 }) {
        SCOPED_TRACE(chunk);
        HINTERNET request = Open("pkg.exe");
        ASSERT_NE(request, nullptr);
        BOOL result = FALSE;
        DWORD error = 0;
        std::string body = ReadAll(request, chunk, result, error);
        EXPECT_TRUE(result);
        EXPECT_EQ(body.size(), content.size());
        // Comparing with == under EXPECT_TRUE reports a mismatch without printing both 300000-byte
        // strings.
        EXPECT_TRUE(body == content);
        // Past the end every read keeps delivering nothing.
        char extra[8];
        // got starts nonzero, so the zero check proves that the call wrote it.
        DWORD got = 99;
        EXPECT_TRUE(InternetReadFile(request, extra, sizeof extra, &got));
        EXPECT_EQ(got, 0u);
        // The first close succeeds; HandlesOfTheWrongKindOrClosedFailCleanly checks that a second
        // one fails.
        EXPECT_TRUE(InternetCloseHandle(request));
    }
}

TEST_F(WinInetTest, AnErrorStatusStillOpensAndItsBodyIsReadable)
{
    // The server answers missing.exe with 404, yet the open still returns a handle instead of
    // failing.
    HINTERNET request = Open("missing.exe");
    ASSERT_NE(request, nullptr);

    DWORD status = 0, length = sizeof status;
    // With HTTP_QUERY_FLAG_NUMBER the status is written as a DWORD, so length starts at sizeof
    // status.
    ASSERT_TRUE(HttpQueryInfoA(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &length, nullptr));
    EXPECT_EQ(status, 404u);
    char text[16];
    length = sizeof text;
    // length must be reset to the buffer size, because the previous query overwrote it. In text
    // form it comes back as characters without the terminator, 3 for "404".
    ASSERT_TRUE(HttpQueryInfoA(request, HTTP_QUERY_STATUS_CODE, text, &length, nullptr));
    EXPECT_STREQ(text, "404");
    EXPECT_EQ(length, 3u);

    char info[260];
    DWORD infoLength = sizeof info;
    DWORD infoError = 1;
    // The last response info holds the status line of this thread's most recent response, so it
    // names the 404.
    ASSERT_TRUE(InternetGetLastResponseInfoA(&infoError, info, &infoLength));
    EXPECT_EQ(std::string(info).substr(0, 5), "HTTP/");
    EXPECT_NE(std::string(info).find("404"), std::string::npos);

    BOOL result = FALSE;
    DWORD error = 0;
    // The 404 response's body is read like any other and holds an HTML page.
    std::string body = ReadAll(request, 1023, result, error);
    EXPECT_TRUE(result);
    EXPECT_NE(body.find("<html"), std::string::npos);
    InternetCloseHandle(request);
}

TEST_F(WinInetTest, FollowsRedirectsToTheFinalAnswer)
{
    ASSERT_TRUE(kestrova::test::WriteFileBytes(m_root.File("hop.exe"), "final"));
    // The server is told to answer this path with three redirects before the file. Open follows
    // them with no extra flag, and both the status and the body are those of the final answer.
    m_server.Control(R"({"path": "/uploads/tools/netframework/hop.exe", "redirects": 3})");
    HINTERNET request = Open("hop.exe");
    ASSERT_NE(request, nullptr);
    DWORD status = 0, length = sizeof status;
    ASSERT_TRUE(HttpQueryInfoA(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &length, nullptr));
    EXPECT_EQ(status, 200u);
    BOOL result = FALSE;
    DWORD error = 0;
    EXPECT_EQ(ReadAll(request, 1023, result, error), "final");
    InternetCloseHandle(request);
}

// Wine 8's WinINet (a MinGW build of the same reads, against the same server)
// takes a clean close before the Content-Length for the end of the data: the
// read succeeds with 0 bytes. The layer fails the read instead, so that a
// caller cannot mistake half a package for a whole one; the installer
// download also counts the bytes against the Content-Length itself, which
// makes it safe with either answer.
TEST_F(WinInetTest, ATransferCutPartWayDeliversWhatArrivedThenFails)
{
    ASSERT_TRUE(kestrova::test::WriteFileBytes(m_root.File("cut.exe"), std::string(5000, 'x')));
    // Only the first request for this path has its connection closed after 100 of the 5000 bytes.
    m_server.Control(R"({"path": "/uploads/tools/netframework/cut.exe", "cut_after": 100, "cut_times": 1})");
    HINTERNET request = Open("cut.exe");
    ASSERT_NE(request, nullptr);
    // result starts TRUE, so the test passes only if a read really reports failure.
    BOOL result = TRUE;
    DWORD error = 0;
    std::string body = ReadAll(request, 1023, result, error);
    EXPECT_EQ(body, std::string(100, 'x'));
    EXPECT_FALSE(result);
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_INTERNET_CONNECTION_RESET));
    InternetCloseHandle(request);
}

// The headers a download needs to resume: the sizes as text and as numbers
// (64-bit too), the part a range request got, and a header that is missing.
TEST_F(WinInetTest, ResponseHeadersAreAnsweredAsTextAndAsNumbers)
{
    ASSERT_TRUE(kestrova::test::WriteFileBytes(m_root.File("part.exe"), std::string(5000, 'p')));
    // A header length of -1 makes the headers string read up to its terminator. The range asks
    // from byte 1000 to the end, 5000 - 1000 = 4000 bytes, which the Content-Range below states as
    // bytes 1000-4999/5000.
    HINTERNET request = InternetOpenUrlA(m_session, Url("part.exe").c_str(), "Range: bytes=1000-\r\n",
                                         static_cast<DWORD>(-1), INTERNET_FLAG_NO_CACHE_WRITE, 0);
    ASSERT_NE(request, nullptr);

    DWORD status = 0, length = sizeof status;
    ASSERT_TRUE(HttpQueryInfoA(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &length, nullptr));
    EXPECT_EQ(status, static_cast<DWORD>(HTTP_STATUS_PARTIAL_CONTENT));

    char text[64];
    length = sizeof text;
    ASSERT_TRUE(HttpQueryInfoA(request, HTTP_QUERY_CONTENT_LENGTH, text, &length, nullptr));
    EXPECT_STREQ(text, "4000");
    // For text, length comes back as the 4 characters of "4000", without the terminator.
    EXPECT_EQ(length, 4u);
    length = sizeof text;
    ASSERT_TRUE(HttpQueryInfoA(request, HTTP_QUERY_CONTENT_RANGE, text, &length, nullptr));
    EXPECT_STREQ(text, "bytes 1000-4999/5000");

    DWORD number = 0;
    length = sizeof number;
    ASSERT_TRUE(HttpQueryInfoA(request, HTTP_QUERY_CONTENT_LENGTH | HTTP_QUERY_FLAG_NUMBER, &number, &length, nullptr));
    EXPECT_EQ(number, 4000u);
    ULONGLONG wide = 0;
    length = sizeof wide;
    // HTTP_QUERY_FLAG_NUMBER64 writes a ULONGLONG and reports its 8-byte size in length.
    ASSERT_TRUE(HttpQueryInfoA(request, HTTP_QUERY_CONTENT_LENGTH | HTTP_QUERY_FLAG_NUMBER64, &wide, &length, nullptr));
    EXPECT_EQ(wide, 4000u);
    EXPECT_EQ(length, sizeof wide);

    wchar_t wideText[64];
    // For the wide form, length is given in bytes, here 64 wchar_t.
    length = sizeof wideText;
    ASSERT_TRUE(HttpQueryInfoW(request, HTTP_QUERY_ACCEPT_RANGES, wideText, &length, nullptr));
    EXPECT_STREQ(wideText, L"bytes");

    length = sizeof text;
    // Clearing the last error first shows that the code checked below is set by this failed query.
    // The server sends no ETag.
    SetLastError(0);
    EXPECT_FALSE(HttpQueryInfoA(request, HTTP_QUERY_ETAG, text, &length, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_HTTP_HEADER_NOT_FOUND));

    BOOL result = FALSE;
    DWORD error = 0;
    // The header queries leave the body unread, so all 4000 bytes of the range still follow.
    EXPECT_EQ(ReadAll(request, 1023, result, error), std::string(4000, 'p'));
    InternetCloseHandle(request);
}

TEST_F(WinInetTest, AClosedPortFailsWithNoServerResponse)
{
    // The port comes from UnusedLocalPort, so the connection is refused and the open returns null
    // with ERROR_INTERNET_CANNOT_CONNECT.
    std::string url = "http://127.0.0.1:" + std::to_string(kestrova::test::UnusedLocalPort()) + "/x";
    SetLastError(0);
    EXPECT_EQ(InternetOpenUrlA(m_session, url.c_str(), nullptr, 0, INTERNET_FLAG_NO_CACHE_WRITE, 0), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INTERNET_CANNOT_CONNECT));

    // info starts as "stale", so the checks show that the call empties it: no response arrived, so
    // length 0 and an empty string are reported. A null error pointer is accepted.
    char info[260] = "stale";
    DWORD length = sizeof info;
    ASSERT_TRUE(InternetGetLastResponseInfoA(nullptr, info, &length));
    EXPECT_EQ(length, 0u);
    EXPECT_STREQ(info, "");
}

TEST_F(WinInetTest, HandlesOfTheWrongKindOrClosedFailCleanly)
{
    char buffer[16];
    DWORD got = 7;
    // The session handle is of the wrong kind for a read. got starts at 7, so its zero proves the
    // failed call wrote it.
    EXPECT_FALSE(InternetReadFile(m_session, buffer, sizeof buffer, &got));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INTERNET_INCORRECT_HANDLE_TYPE));
    EXPECT_EQ(got, 0u);

    ASSERT_TRUE(kestrova::test::WriteFileBytes(m_root.File("a.exe"), "abc"));
    HINTERNET request = Open("a.exe");
    ASSERT_NE(request, nullptr);
    EXPECT_TRUE(InternetCloseHandle(request));
    // Once closed, the handle value is stale: a second close, a read and a URL open using it as
    // the session all report ERROR_INVALID_HANDLE.
    EXPECT_FALSE(InternetCloseHandle(request));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(InternetReadFile(request, buffer, sizeof buffer, &got));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(InternetOpenUrlA(request, Url("a.exe").c_str(), nullptr, 0, 0, 0), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST_F(WinInetTest, TheSessionsProxyChoiceIsUsed)
{
    ASSERT_TRUE(kestrova::test::WriteFileBytes(m_root.File("p.exe"), "via"));
    // server is the tools server used as a proxy, and closed is a refused port. local names the
    // server as localhost, so the bypass rules and no_proxy, which match host names, can apply to
    // it.
    std::string server = "127.0.0.1:" + std::to_string(m_server.Port());
    std::string closed = "127.0.0.1:" + std::to_string(kestrova::test::UnusedLocalPort());
    std::string local = "http://localhost:" + std::to_string(m_server.Port()) + "/uploads/tools/netframework/p.exe";
    struct Case {
        const char* name;
        DWORD access;
        std::string proxy, bypass, environment, noProxy, url;
        bool opens;
    } cases[] = {
        { "named proxy", INTERNET_OPEN_TYPE_PROXY, server, "", "", "", "http://kestrova.invalid/p", true },
        { "dead proxy", INTERNET_OPEN_TYPE_PROXY, closed, "", "", "", local, false },
        { "bypassed dead proxy", INTERNET_OPEN_TYPE_PROXY, closed, "<local>", "", "", local, true },
        { "wildcard bypass", INTERNET_OPEN_TYPE_PROXY, "http=" + closed, "LOCAL*", "", "", local, true },
        { "direct ignores the environment", INTERNET_OPEN_TYPE_DIRECT, "", "", closed, "", local, true },
        { "preconfig uses the environment", INTERNET_OPEN_TYPE_PRECONFIG, "", "", closed, "", local, false },
        { "preconfig honours no_proxy", INTERNET_OPEN_TYPE_PRECONFIG, "", "", closed, "localhost", local, true },
    };
    // The cases run in order. The named proxy sends a request for an unresolvable host to the
    // tools server. A closed proxy fails unless localhost is bypassed, either by <local> or by
    // LOCAL* (matched regardless of case against an http= per-scheme entry). DIRECT ignores
    // http_proxy. PRECONFIG follows http_proxy unless no_proxy names localhost.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The server is reset for each case, because the check below expects exactly one received
        // request.
        m_server.Reset();
        if (!c.environment.empty())
            setenv("http_proxy", c.environment.c_str(), 1);
        if (!c.noProxy.empty())
            setenv("no_proxy", c.noProxy.c_str(), 1);
        // Empty table fields are passed as null, not as empty strings.
        HINTERNET session = InternetOpenA("agent", c.access, c.proxy.empty() ? nullptr : c.proxy.c_str(),
                                          c.bypass.empty() ? nullptr : c.bypass.c_str(), 0);
        ASSERT_NE(session, nullptr);
        HINTERNET request = InternetOpenUrlA(session, c.url.c_str(), nullptr, 0, 0, 0);
        EXPECT_EQ(request != nullptr, c.opens);
        // Only the case addressed to the .invalid host reaches the server as a proxy. The path it
        // records is the whole URL, which is how a request sent through a proxy names its target.
        if (request && c.url.find("invalid") != std::string::npos) {
            Json::Value received = m_server.ReceivedJson();
            ASSERT_EQ(received.size(), 1u);
            EXPECT_EQ(received[0]["path"].asString(), "http://kestrova.invalid/p");
        }
        if (request)
            InternetCloseHandle(request);
        InternetCloseHandle(session);
        // Both variables are cleared after every case, so the next case starts with no environment
        // proxy.
        unsetenv("http_proxy");
        unsetenv("no_proxy");
    }
}

TEST_F(WinInetTest, ALargeResponseIsNeverHeldInMemory)
{
    // 200 MB written in 1 MB blocks of a known pattern.
    constexpr size_t kTotal = 200u * 1024 * 1024;
    {
        // 253 does not divide 1 MiB, so the byte at file offset n is (n % 2^20) % 253. The
        // position within each block therefore matters, not just the offset modulo 253.
        std::string block(1 << 20, '\0');
        for (size_t i = 0; i < block.size(); ++i)
            block[i] = static_cast<char>(i % 253);
        FILE* file = std::fopen(m_root.File("big.exe").c_str(), "wb");
        ASSERT_NE(file, nullptr);
        for (size_t written = 0; written < kTotal; written += block.size())
            ASSERT_EQ(std::fwrite(block.data(), 1, block.size(), file), block.size());
        std::fclose(file);
    }
    HINTERNET request = Open("big.exe");
    ASSERT_NE(request, nullptr);
    // The baseline is taken after the open, so only growth during the reads counts toward the
    // peak.
    size_t baseline = HeldBytes();
    size_t peak = baseline;
    size_t total = 0;
    bool patternHolds = true;
    char buffer[1023];
    // got starts at 1 to enter the loop, which ends on the first zero-byte read.
    for (DWORD got = 1; got > 0;) {
        ASSERT_TRUE(InternetReadFile(request, buffer, sizeof buffer, &got));
        for (DWORD i = 0; i < got && patternHolds; i += 211)
            patternHolds = static_cast<unsigned char>(buffer[i]) == (total + i) % (1 << 20) % 253;
        total += got;
        // Reads never exceed 1023 bytes, so the first total past each 16 MiB boundary lies less
        // than 1023 beyond it. Memory is therefore sampled at least once per boundary.
        if (total % (16u << 20) < sizeof buffer)
            peak = std::max(peak, HeldBytes());
    }
    InternetCloseHandle(request);
    EXPECT_EQ(total, kTotal);
    EXPECT_TRUE(patternHolds);
    // 200 MiB passes through while the held memory may grow by less than 32 MiB.
    EXPECT_LT(peak - baseline, 32u << 20) << "the response was buffered instead of streamed";
}

} // namespace
