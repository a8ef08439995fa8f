// The WinINet entry points: sessions, URL requests, streaming reads and the
// calling thread's last server response.
#include "net/WinInetRequest.h"

#include "text/TextCodec.h"

#include <layer/CurlGlobal.h>

#include <wininet.h>
#include <errhandlingapi.h>
#include <winerror.h>

#include <cstdio>
#include <cstring>
#include <cwchar>

namespace {

// What the last server that answered this thread's requests said (its status
// line); empty when no server answered.
thread_local std::string t_lastResponse;

// Validation comes before libcurl is touched. An unknown access type, or INTERNET_OPEN_TYPE_PROXY
// with an empty proxy list, fails with ERROR_INVALID_PARAMETER. InitialiseCurl runs before the
// first session is handed out, ahead of any request that uses libcurl.
HINTERNET OpenSession(std::string agent, DWORD accessType, std::string proxy, std::string bypass, DWORD flags)
{
    switch (accessType) {
    case INTERNET_OPEN_TYPE_PRECONFIG:
    case INTERNET_OPEN_TYPE_DIRECT:
    case INTERNET_OPEN_TYPE_PROXY:
    case INTERNET_OPEN_TYPE_PRECONFIG_WITH_NO_AUTOPROXY:
        break;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (accessType == INTERNET_OPEN_TYPE_PROXY && proxy.empty()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    win32::InitialiseCurl();
    auto session = std::make_shared<win32::InternetSession>();
    session->agent = std::move(agent);
    session->accessType = accessType;
    session->proxyList = std::move(proxy);
    session->bypassList = std::move(bypass);
    session->flags = flags;
    SetLastError(ERROR_SUCCESS);
    return win32::InsertHandle(std::move(session));
}

HINTERNET OpenUrl(HINTERNET hInternet, const std::string& url, const std::string& headers, DWORD flags)
{
    // Cleared first, so a call that fails before any server answers leaves no stale response from
    // an earlier request on this thread.
    t_lastResponse.clear();
    auto session = win32::ReferenceHandleAs<win32::InternetSession>(hInternet);
    if (!session) {
        // A handle of the internet kind that is not a session gets
        // ERROR_INTERNET_INCORRECT_HANDLE_TYPE; an unknown handle gets ERROR_INVALID_HANDLE.
        SetLastError(win32::ReferenceHandleAs<win32::InternetHandle>(hInternet) ? ERROR_INTERNET_INCORRECT_HANDLE_TYPE
                                                                                : ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if (url.empty()) {
        SetLastError(ERROR_INTERNET_INVALID_URL);
        return nullptr;
    }
    auto request = std::make_shared<win32::InternetRequest>();
    DWORD error = request->Open(*session, url, headers, flags);
    // Recorded before the error check, so InternetGetLastResponseInfo can still show what a server
    // said when Open fails after it answered.
    t_lastResponse = request->StatusLine();
    if (error != ERROR_SUCCESS) {
        SetLastError(error);
        return nullptr;
    }
    SetLastError(ERROR_SUCCESS);
    return win32::InsertHandle(std::move(request));
}

// Extra headers come with a length, or -1 for a NUL-terminated text.
std::string HeaderText(LPCSTR headers, DWORD length)
{
    if (!headers)
        return {};
    if (length == static_cast<DWORD>(-1))
        return headers;
    return std::string(headers, strnlen(headers, length));
}

std::wstring HeaderText(LPCWSTR headers, DWORD length)
{
    if (!headers)
        return {};
    // Same rule as the narrow form, with the length counted in wide characters.
    if (length == static_cast<DWORD>(-1))
        return headers;
    return std::wstring(headers, wcsnlen(headers, length));
}

// Copies text (and its NUL) into a caller's buffer of capacity characters:
// the WinINet convention for sizes is characters without the NUL on success
// and the size needed, NUL included, on ERROR_INSUFFICIENT_BUFFER.
template <class Char>
BOOL CopyOut(const std::basic_string<Char>& text, Char* buffer, LPDWORD length, DWORD units)
{
    if (!length) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // units is the size of one character in the caller's *length, so *length / units is the
    // capacity in characters. Example with units 1 and text "OK": needed is 3. A length of 2 fails
    // and sets *length to 3; a length of 10 copies three bytes and sets *length to 2.
    DWORD needed = static_cast<DWORD>(text.size() + 1);
    if (!buffer || *length / units < needed) {
        *length = needed * units;
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    std::memcpy(buffer, text.c_str(), needed * sizeof(Char));
    *length = static_cast<DWORD>(text.size()) * units;
    return TRUE;
}

// The status line's reason phrase ("Not Found" of "HTTP/1.1 404 Not Found").
std::string ReasonPhrase(const std::string& statusLine)
{
    // No second space means no reason phrase: "HTTP/1.1 200" gives an empty text, as does a line
    // without any space.
    size_t first = statusLine.find(' ');
    if (first == std::string::npos)
        return {};
    size_t second = statusLine.find(' ', first + 1);
    return second == std::string::npos ? std::string() : statusLine.substr(second + 1);
}

// The response headers HttpQueryInfo answers by level.
struct HeaderLevel {
    DWORD level;
    const char* name;
};

// Only these headers, plus the status code and status text, can be queried; any other level fails
// with ERROR_HTTP_HEADER_NOT_FOUND.
const HeaderLevel kHeaderLevels[] = {
    { HTTP_QUERY_CONTENT_TYPE, "Content-Type" },   { HTTP_QUERY_CONTENT_LENGTH, "Content-Length" },
    { HTTP_QUERY_LAST_MODIFIED, "Last-Modified" }, { HTTP_QUERY_LOCATION, "Location" },
    { HTTP_QUERY_ACCEPT_RANGES, "Accept-Ranges" }, { HTTP_QUERY_CONTENT_RANGE, "Content-Range" },
    { HTTP_QUERY_ETAG, "ETag" },
};

// Writes a number of size bytes (a DWORD or a 64-bit value) to the caller.
BOOL CopyNumber(ULONGLONG value, DWORD size, LPVOID buffer, LPDWORD length)
{
    // The caller's *length must be at least size bytes; otherwise it is set to size. A DWORD
    // result keeps only the low 32 bits of the value.
    if (!buffer || *length < size) {
        *length = size;
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    if (size == sizeof(DWORD)) {
        DWORD narrow = static_cast<DWORD>(value);
        std::memcpy(buffer, &narrow, sizeof narrow);
    } else {
        std::memcpy(buffer, &value, sizeof value);
    }
    *length = size;
    return TRUE;
}

// The leading decimal digits of a header value, as WinINet reads a header
// asked for as a number.
ULONGLONG LeadingNumber(const std::string& text)
{
    // Parsing stops at the first non-digit, so "1234; x" gives 1234, and a value that starts with
    // a space or a sign gives 0.
    ULONGLONG value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            break;
        value = value * 10 + static_cast<ULONGLONG>(c - '0');
    }
    return value;
}

BOOL QueryInfo(HINTERNET hRequest, DWORD dwInfoLevel, LPVOID lpBuffer, LPDWORD lpdwBufferLength, bool wide)
{
    auto request = win32::ReferenceHandleAs<win32::InternetRequest>(hRequest);
    if (!request) {
        SetLastError(win32::ReferenceHandleAs<win32::InternetHandle>(hRequest) ? ERROR_INTERNET_INCORRECT_HANDLE_TYPE
                                                                               : ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!lpdwBufferLength) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The low 16 bits pick the header and the upper bits are modifier flags. NUMBER64 is tested
    // first, so when both number flags are set the answer is 8 bytes.
    DWORD level = dwInfoLevel & 0xFFFF;
    DWORD numberSize = (dwInfoLevel & HTTP_QUERY_FLAG_NUMBER64) ? sizeof(ULONGLONG)
        : (dwInfoLevel & HTTP_QUERY_FLAG_NUMBER)                ? sizeof(DWORD)
                                                                : 0;
    std::string text;
    // The status code is answered as a number or as decimal text, so 404 becomes "404".
    if (level == HTTP_QUERY_STATUS_CODE) {
        long code = request->StatusCode();
        if (numberSize)
            return CopyNumber(static_cast<ULONGLONG>(code), numberSize, lpBuffer, lpdwBufferLength);
        text = std::to_string(code);
    } else if (level == HTTP_QUERY_STATUS_TEXT && !numberSize) {
        text = ReasonPhrase(request->StatusLine());
    } else {
        const HeaderLevel* header = nullptr;
        for (const HeaderLevel& candidate : kHeaderLevels)
            header = candidate.level == level ? &candidate : header;
        // A level outside the table and a header the response lacks both fail the same way.
        if (!header || !request->HeaderValue(header->name, text)) {
            SetLastError(ERROR_HTTP_HEADER_NOT_FOUND);
            return FALSE;
        }
        if (numberSize)
            return CopyNumber(LeadingNumber(text), numberSize, lpBuffer, lpdwBufferLength);
    }
    // The W form gets wide text and counts *lpdwBufferLength in bytes, sizeof(wchar_t) per
    // character.
    if (wide)
        return CopyOut(win32::Utf8ToWide(text), static_cast<wchar_t*>(lpBuffer), lpdwBufferLength, sizeof(wchar_t));
    return CopyOut(text, static_cast<char*>(lpBuffer), lpdwBufferLength, 1);
}

} // namespace

HINTERNET WINAPI InternetOpenA(LPCSTR lpszAgent, DWORD dwAccessType, LPCSTR lpszProxy, LPCSTR lpszProxyBypass,
                               DWORD dwFlags)
{
    // Null strings become empty ones, so a null proxy with INTERNET_OPEN_TYPE_PROXY fails the
    // empty-list check.
    return OpenSession(lpszAgent ? lpszAgent : "", dwAccessType, lpszProxy ? lpszProxy : "",
                       lpszProxyBypass ? lpszProxyBypass : "", dwFlags);
}

HINTERNET WINAPI InternetOpenW(LPCWSTR lpszAgent, DWORD dwAccessType, LPCWSTR lpszProxy, LPCWSTR lpszProxyBypass,
                               DWORD dwFlags)
{
    return OpenSession(win32::WideToUtf8(lpszAgent), dwAccessType, win32::WideToUtf8(lpszProxy),
                       win32::WideToUtf8(lpszProxyBypass), dwFlags);
}

HINTERNET WINAPI InternetOpenUrlA(HINTERNET hInternet, LPCSTR lpszUrl, LPCSTR lpszHeaders, DWORD dwHeadersLength,
                                  DWORD dwFlags, DWORD_PTR)
{
    // A null URL becomes empty and fails in OpenUrl with ERROR_INTERNET_INVALID_URL.
    return OpenUrl(hInternet, lpszUrl ? lpszUrl : "", HeaderText(lpszHeaders, dwHeadersLength), dwFlags);
}

HINTERNET WINAPI InternetOpenUrlW(HINTERNET hInternet, LPCWSTR lpszUrl, LPCWSTR lpszHeaders, DWORD dwHeadersLength,
                                  DWORD dwFlags, DWORD_PTR)
{
    // The header length is applied to the wide text before conversion, so it counts wide
    // characters, not UTF-8 bytes.
    return OpenUrl(hInternet, win32::WideToUtf8(lpszUrl), win32::WideToUtf8(HeaderText(lpszHeaders, dwHeadersLength)),
                   dwFlags);
}

BOOL WINAPI InternetReadFile(HINTERNET hFile, LPVOID lpBuffer, DWORD dwNumberOfBytesToRead,
                             LPDWORD lpdwNumberOfBytesRead)
{
    // A null buffer is accepted only for a read of zero bytes. The count is zeroed before the
    // handle check, so any failure reports nothing read.
    if (!lpdwNumberOfBytesRead || (!lpBuffer && dwNumberOfBytesToRead > 0)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *lpdwNumberOfBytesRead = 0;
    auto request = win32::ReferenceHandleAs<win32::InternetRequest>(hFile);
    if (!request) {
        SetLastError(win32::ReferenceHandleAs<win32::InternetHandle>(hFile) ? ERROR_INTERNET_INCORRECT_HANDLE_TYPE
                                                                            : ERROR_INVALID_HANDLE);
        return FALSE;
    }
    DWORD delivered = 0, error = ERROR_SUCCESS;
    // A success with zero bytes delivered, for a non-zero request, marks the end of the response.
    if (!request->Read(lpBuffer, dwNumberOfBytesToRead, delivered, error)) {
        SetLastError(error);
        return FALSE;
    }
    *lpdwNumberOfBytesRead = delivered;
    return TRUE;
}

BOOL WINAPI InternetCloseHandle(HINTERNET hInternet)
{
    // Any handle of the internet kind is closed here; other kinds fail with ERROR_INVALID_HANDLE.
    if (!win32::ReferenceHandleAs<win32::InternetHandle>(hInternet)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    win32::RemoveHandle(hInternet);
    return TRUE;
}

BOOL WINAPI InternetGetLastResponseInfoA(LPDWORD lpdwError, LPSTR lpszBuffer, LPDWORD lpdwBufferLength)
{
    // No extended error code is kept, so *lpdwError is always 0. The text is this thread's last
    // status line, empty when no server answered.
    if (lpdwError)
        *lpdwError = 0;
    return CopyOut(t_lastResponse, lpszBuffer, lpdwBufferLength, 1);
}

BOOL WINAPI InternetGetLastResponseInfoW(LPDWORD lpdwError, LPWSTR lpszBuffer, LPDWORD lpdwBufferLength)
{
    if (lpdwError)
        *lpdwError = 0;
    // The W form counts characters, as the A form counts bytes.
    return CopyOut(win32::Utf8ToWide(t_lastResponse), lpszBuffer, lpdwBufferLength, 1);
}

BOOL WINAPI HttpQueryInfoA(HINTERNET hRequest, DWORD dwInfoLevel, LPVOID lpBuffer, LPDWORD lpdwBufferLength, LPDWORD)
{
    return QueryInfo(hRequest, dwInfoLevel, lpBuffer, lpdwBufferLength, false);
}

BOOL WINAPI HttpQueryInfoW(HINTERNET hRequest, DWORD dwInfoLevel, LPVOID lpBuffer, LPDWORD lpdwBufferLength, LPDWORD)
{
    return QueryInfo(hRequest, dwInfoLevel, lpBuffer, lpdwBufferLength, true);
}
