#include "services/InstallerDownload.h"

#include "services/LocalLog.h"
#include "services/PathConfig.h"
#include "services/TextConversion.h"

#include <windows.h>
#include <wininet.h>

#include <cstdlib>
#include <string>
#include <vector>

const char kPartialPackageSuffix[] = ".partial";

namespace {

const char kUserAgent[] = "Mozilla/5.0 (Windows NT 10.0; WOW64) AppleWebKit/537.36 (KHTML, like Gecko) "
                          "Chrome/46.0.2490.80 Safari/537.36 Holvane";
const char kDownloadPath[] = "/uploads/tools/netframework/";
constexpr DWORD kReadSize = 1023;
constexpr DWORD kPauseMilliseconds = 5000;
constexpr DWORD kStagingSize = 64 * 1024;
static_assert(kStagingSize >= kReadSize);

// The handles of one download, released however the download ends.
struct DownloadHandles {
    HINTERNET session = nullptr;
    HINTERNET url = nullptr;
    HANDLE file = INVALID_HANDLE_VALUE;

    ~DownloadHandles()
    {
        CloseFile();
        CloseUrl();
        if (session)
            InternetCloseHandle(session);
    }
    void CloseFile()
    {
        if (file != INVALID_HANDLE_VALUE)
            CloseHandle(file);
        file = INVALID_HANDLE_VALUE;
    }
    void CloseUrl()
    {
        if (url)
            InternetCloseHandle(url);
        url = nullptr;
    }
};

// A number of bytes for a log line.
std::string Bytes(unsigned long long count)
{
    return std::to_string(count);
}

// Parses a whole decimal text; false for anything else (no sign, no blanks).
bool ParseCount(const std::string& text, unsigned long long& value)
{
    if (text.empty() || text.size() > 19)
        return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + static_cast<unsigned long long>(c - '0');
    }
    return true;
}

bool QueryHeader(HINTERNET url, DWORD level, std::string& value)
{
    char text[128] = {};
    DWORD length = sizeof text;
    if (!HttpQueryInfoA(url, level, text, &length, nullptr))
        return false;
    value.assign(text, length);
    return true;
}

long QueryStatus(HINTERNET url)
{
    DWORD status = 0, length = sizeof status;
    if (!HttpQueryInfoA(url, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &length, nullptr))
        return 0;
    return static_cast<long>(status);
}

// The first byte and the whole size of "bytes first-last/size".
bool ParseContentRange(const std::string& text, unsigned long long& first, unsigned long long& size)
{
    const std::string unit = "bytes ";
    if (text.compare(0, unit.size(), unit) != 0)
        return false;
    size_t dash = text.find('-', unit.size());
    size_t slash = text.find('/', unit.size());
    unsigned long long last = 0;
    return dash != std::string::npos && slash != std::string::npos && dash < slash
        && ParseCount(text.substr(unit.size(), dash - unit.size()), first)
        && ParseCount(text.substr(dash + 1, slash - dash - 1), last) && ParseCount(text.substr(slash + 1), size)
        && first <= last && last < size;
}

// The size of a file, or 0 when it does not exist.
unsigned long long FileBytes(const std::string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data {};
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data))
        return 0;
    return (static_cast<unsigned long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// One download: the state the passes below share.
class Download {
public:
    Download(const std::string& name, DownloadResult& result, const DownloadProgress& progress)
        : m_name(name)
        , m_result(result)
        , m_progress(progress)
        , m_target(std::string(kToolsFolderWithSlash) + name)
        , m_partial(m_target + kPartialPackageSuffix)
        , m_source(WideToAnsi(GetToolsServerBaseUrl()) + kDownloadPath + name)
    {
    }

    bool Run();

private:
    enum class Answer { Usable, StartOver, NotDownloaded };

    bool Fail(const std::string& problem)
    {
        m_result.problem = m_name + ": " + problem;
        WriteLog(m_result.problem.c_str());
        return false;
    }
    bool OpenUrl(unsigned long long offset);
    Answer CheckAnswer(unsigned long long offset, unsigned long long& expected);
    bool CheckRoom(unsigned long long expected, unsigned long long offset);
    bool Transfer(unsigned long long offset, unsigned long long expected);

    std::string m_name;
    DownloadResult& m_result;
    const DownloadProgress& m_progress;
    std::string m_target;
    std::string m_partial;
    std::string m_source;
    DownloadHandles m_handles;
};

bool Download::OpenUrl(unsigned long long offset)
{
    std::string headers;
    if (offset > 0)
        headers = "Range: bytes=" + Bytes(offset) + "-\r\n";
    m_handles.url = InternetOpenUrlA(m_handles.session, m_source.c_str(), offset > 0 ? headers.c_str() : nullptr,
                                     offset > 0 ? static_cast<DWORD>(-1) : 0, INTERNET_FLAG_NO_CACHE_WRITE, 0);
    if (m_handles.url)
        return true;
    m_result.networkError = GetLastError();
    DWORD error = m_result.networkError;
    char info[260] = {};
    DWORD length = sizeof info;
    InternetGetLastResponseInfoA(&error, info, &length);
    WriteLog(info);
    return Fail("not downloaded: the address could not be opened (network error "
                + std::to_string(m_result.networkError) + ")");
}

// Reads the status of the answer: a whole package (200), the rest of a
// partial one (206 from the offset asked for), or something to start over
// from or give up on. expected receives the package's whole size, 0 when
// the server does not say.
Download::Answer Download::CheckAnswer(unsigned long long offset, unsigned long long& expected)
{
    m_result.httpStatus = QueryStatus(m_handles.url);
    expected = 0;
    std::string text;
    if (m_result.httpStatus == HTTP_STATUS_OK) {
        if (QueryHeader(m_handles.url, HTTP_QUERY_CONTENT_LENGTH, text) && !ParseCount(text, expected)) {
            Fail("not downloaded: the server's Content-Length \"" + text + "\" is not a size");
            return Answer::NotDownloaded;
        }
        return Answer::Usable;
    }
    if (offset > 0 && m_result.httpStatus == HTTP_STATUS_PARTIAL_CONTENT) {
        unsigned long long first = 0;
        if (QueryHeader(m_handles.url, HTTP_QUERY_CONTENT_RANGE, text) && ParseContentRange(text, first, expected)
            && first == offset)
            return Answer::Usable;
        WriteLog((m_name + ": the server sent another part than asked for (" + text + "); starting over").c_str());
        return Answer::StartOver;
    }
    if (offset > 0 && m_result.httpStatus == HTTP_STATUS_RANGE_NOT_SATISFIABLE) {
        WriteLog((m_name + ": the partial file is no part of the server's package; starting over").c_str());
        return Answer::StartOver;
    }
    Fail("not downloaded: the server answered HTTP " + std::to_string(m_result.httpStatus));
    return Answer::NotDownloaded;
}

// Whether a package of expected bytes, offset of which are already on disk,
// may be downloaded: under the ceiling and with room in the tools folder.
bool Download::CheckRoom(unsigned long long expected, unsigned long long offset)
{
    if (expected > kLargestPackageBytes) {
        return Fail("not downloaded: the server claims " + Bytes(expected) + " bytes, more than the "
                    + Bytes(kLargestPackageBytes) + "-byte ceiling");
    }
    ULARGE_INTEGER available {};
    if (expected > offset && GetDiskFreeSpaceExA(kToolsFolderWithSlash, &available, nullptr, nullptr)
        && available.QuadPart < expected - offset) {
        return Fail("not downloaded: it needs " + Bytes(expected - offset) + " bytes and the tools folder has "
                    + Bytes(available.QuadPart) + " free");
    }
    return true;
}

// Streams the body into the partial file (appended to from offset, or new)
// and decides whether the package is complete.
bool Download::Transfer(unsigned long long offset, unsigned long long expected)
{
    WriteLog("1");
    m_handles.file = CreateFileA(m_partial.c_str(), GENERIC_WRITE, 0, nullptr, offset > 0 ? OPEN_EXISTING : CREATE_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    if (m_handles.file == INVALID_HANDLE_VALUE) {
        WriteLog("2");
        return Fail("not downloaded: " + m_partial + " cannot be created (error " + std::to_string(GetLastError())
                    + ")");
    }
    LARGE_INTEGER end {};
    SetFilePointerEx(m_handles.file, end, nullptr, FILE_END);
    m_result.resumed = offset > 0;

    // The received bytes are staged and written in large blocks, as a
    // buffered binary stream would write them: one system call per 1023-byte
    // read would cost more than the transfer itself.
    std::vector<char> staging(kStagingSize);
    DWORD staged = 0;
    unsigned long long total = offset;
    DWORD writeError = 0;
    auto flush = [&] {
        DWORD written = 0;
        if (staged > 0 && writeError == 0
            && (!WriteFile(m_handles.file, staging.data(), staged, &written, nullptr) || written != staged))
            writeError = GetLastError() ? GetLastError() : ERROR_DISK_FULL;
        staged = 0;
    };
    bool readFailed = false, overCeiling = false;
    if (m_progress)
        m_progress(total, expected);
    for (;;) {
        if (kStagingSize - staged < kReadSize) {
            flush();
            // Told once per staged block, not per read.
            if (m_progress)
                m_progress(total, expected);
        }
        DWORD received = 0;
        if (!InternetReadFile(m_handles.url, staging.data() + staged, kReadSize, &received)) {
            readFailed = true;
            m_result.networkError = GetLastError();
            break;
        }
        if (received == 0)
            break;
        staged += received;
        total += received;
        // A server that sends more than it announced, or more than any
        // package may be, is not sending a package.
        if (total > kLargestPackageBytes || (expected > 0 && total > expected)) {
            overCeiling = true;
            break;
        }
        if (writeError)
            break;
    }
    flush();
    if (m_progress)
        m_progress(total, expected);
    m_handles.CloseFile();
    WriteLog("2");
    m_handles.CloseUrl();
    m_result.bytes = total;

    if (overCeiling) {
        DeleteFileA(m_partial.c_str());
        m_result.bytes = 0;
        return Fail("not downloaded: the server sent more than " + Bytes(expected > 0 ? expected : kLargestPackageBytes)
                    + " bytes; the partial file was removed");
    }
    if (writeError)
        return Fail("not downloaded: writing " + m_partial + " failed (error " + std::to_string(writeError) + ")");
    if (readFailed) {
        return Fail("not downloaded: the transfer broke off after " + Bytes(total) + " of "
                    + (expected ? Bytes(expected) : std::string("an unknown number of")) + " bytes (network error "
                    + std::to_string(m_result.networkError) + "); kept for a resume");
    }
    if (expected > 0 && total < expected) {
        return Fail("not downloaded: the transfer ended after " + Bytes(total) + " of " + Bytes(expected)
                    + " bytes; kept for a resume");
    }

    // Every byte is there: the package takes its own name.
    if (!MoveFileExA(m_partial.c_str(), m_target.c_str(), MOVEFILE_REPLACE_EXISTING))
        return Fail("not downloaded: " + m_partial + " cannot be renamed (error " + std::to_string(GetLastError()) + ")");
    m_result.complete = true;
    return true;
}

bool Download::Run()
{
    // Pass: the tools folder, and what an earlier download left.
    if (GetFileAttributesA(kToolsFolder) == INVALID_FILE_ATTRIBUTES)
        CreateDirectoryA(kToolsFolder, nullptr);
    unsigned long long offset = FileBytes(m_partial);
    if (offset >= kLargestPackageBytes) {
        DeleteFileA(m_partial.c_str());
        offset = 0;
    }

    // Pass: the session, with the user's proxy settings.
    m_handles.session = InternetOpenA(kUserAgent, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
    if (!m_handles.session) {
        m_result.networkError = GetLastError();
        WriteLog("hSession=NULL");
        return Fail("not downloaded: no internet session (error " + std::to_string(m_result.networkError) + ")");
    }

    // Pass: the answer. A partial file the server will not continue is
    // dropped and the package asked for whole, once.
    unsigned long long expected = 0;
    for (;;) {
        if (!OpenUrl(offset))
            return false;
        Answer answer = CheckAnswer(offset, expected);
        if (answer == Answer::NotDownloaded) {
            m_handles.CloseUrl();
            return false;
        }
        if (answer == Answer::Usable)
            break;
        m_handles.CloseUrl();
        DeleteFileA(m_partial.c_str());
        offset = 0;
    }
    // A whole answer to a range request: the server does not resume.
    if (m_result.httpStatus == HTTP_STATUS_OK && offset > 0) {
        WriteLog((m_name + ": the server sends the whole package; starting over").c_str());
        offset = 0;
    }

    // Pass: room for it, then the transfer. Whatever stood under the
    // package's name goes first: an old file is never taken for the new one.
    if (!CheckRoom(expected, offset)) {
        m_handles.CloseUrl();
        return false;
    }
    DeleteFileA(m_target.c_str());
    return Transfer(offset, expected);
}

} // namespace

bool DownloadPackage(const char* fileName, DownloadResult& result, const DownloadProgress& progress)
{
    result = DownloadResult();
    std::string name = fileName ? fileName : "";
    try {
        Download download(name, result, progress);
        return download.Run();
    } catch (...) {
        WriteLog("crash");
        result.complete = false;
        result.problem = name + ": not downloaded: an exception ended the download";
        return false;
    }
}

bool DownloadInstaller(const char* fileName)
{
    DownloadResult result;
    if (!DownloadPackage(fileName, result))
        return false;
    // Success is logged, then a fixed pause before the caller goes on.
    WriteLog("true");
    Sleep(kPauseMilliseconds);
    return true;
}
