/*
 * Resolves a proxy for one URL through an automatic configuration script. FetchScript downloads
 * the script with libcurl into a string capped at kScriptLimit. EvaluatePacScript then runs it for
 * the URL and the host that HostOfUrl extracts, and PacAnswerToProxyList rewrites the returned
 * string into the WinHTTP list form. ResolveProxyWithScript chains these steps in that order and
 * reports a download failure and an evaluation or parse failure as two distinct error codes.
 */
#include "net/proxy/PacResolver.h"

#include "net/proxy/PacScript.h"

#include <winerror.h>
#include <winhttp.h>

#include <layer/CurlGlobal.h>

#include <curl/curl.h>

#include <cctype>
#include <sstream>

namespace win32 {

namespace {

// A script larger than this is not a proxy script.
constexpr size_t kScriptLimit = 1024 * 1024;

// Returning fewer bytes than offered makes libcurl abort the transfer, so an oversized script
// fails the fetch instead of being cut short; for example, 1,048,000 bytes held plus 1,000 new is
// more than 1,048,576, so this returns 0.
size_t AppendScript(char* data, size_t size, size_t count, void* userdata)
{
    auto* script = static_cast<std::string*>(userdata);
    size_t bytes = size * count;
    if (script->size() + bytes > kScriptLimit)
        return 0;
    script->append(data, bytes);
    return bytes;
}

bool FetchScript(const std::string& scriptUrl, std::string& script)
{
    InitialiseCurl();
    CURL* curl = curl_easy_init();
    if (!curl)
        return false;
    curl_easy_setopt(curl, CURLOPT_URL, scriptUrl.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https,file");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // The script itself is always fetched directly: it is what decides the
    // proxy, and the environment's proxy variables must not creep in.
    curl_easy_setopt(curl, CURLOPT_PROXY, "");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 10L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 30L);
    // An HTTP status of 400 or above fails the transfer, so an error page is never evaluated as a
    // script.
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, AppendScript);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &script);
    CURLcode result = curl_easy_perform(curl);
    curl_easy_cleanup(curl);
    return result == CURLE_OK;
}

std::string Upper(const std::string& text)
{
    std::string upper;
    for (char c : text)
        upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

} // namespace

std::string HostOfUrl(const std::string& url)
{
    std::string rest = url;
    size_t scheme = rest.find("://");
    if (scheme != std::string::npos)
        rest = rest.substr(scheme + 3);
    rest = rest.substr(0, rest.find_first_of("/?#"));
    size_t at = rest.rfind('@');
    if (at != std::string::npos)
        rest = rest.substr(at + 1);
    if (!rest.empty() && rest[0] == '[') {
        size_t close = rest.find(']');
        return close == std::string::npos ? rest.substr(1) : rest.substr(1, close - 1);
    }
    return rest.substr(0, rest.find(':'));
}

// Keywords match in any case, and each entry must be one keyword followed by exactly one address;
// DIRECT entries are dropped, so "PROXY a:1; socks b:2; DIRECT" gives "a:1;socks=b:2", and an
// answer holding only DIRECT gives an empty list, meaning a direct connection.
bool PacAnswerToProxyList(const std::string& answer, std::string& list)
{
    list.clear();
    std::stringstream entries(answer);
    std::string entry;
    while (std::getline(entries, entry, ';')) {
        std::istringstream words(entry);
        std::string keyword, proxy, extra;
        if (!(words >> keyword))
            continue; // An empty entry ("PROXY a:1;") is harmless.
        keyword = Upper(keyword);
        if (keyword == "DIRECT")
            continue;
        if (!(words >> proxy) || (words >> extra))
            return false;
        std::string item;
        if (keyword == "PROXY" || keyword == "HTTP" || keyword == "HTTPS")
            item = proxy;
        else if (keyword == "SOCKS" || keyword == "SOCKS4" || keyword == "SOCKS5")
            item = "socks=" + proxy;
        else
            return false;
        if (!list.empty())
            list += ';';
        list += item;
    }
    return true;
}

// The list is cleared first, so a failure before the parse leaves it empty; an empty scriptUrl
// counts as a download failure.
DWORD ResolveProxyWithScript(const std::string& scriptUrl, const std::string& url, std::string& list)
{
    list.clear();
    std::string script;
    if (scriptUrl.empty() || !FetchScript(scriptUrl, script))
        return ERROR_WINHTTP_UNABLE_TO_DOWNLOAD_SCRIPT;
    std::string answer;
    if (EvaluatePacScript(script, url, HostOfUrl(url), kPacEvaluationTimeoutMilliseconds, answer) != PacStatus::Ok)
        return ERROR_WINHTTP_BAD_AUTO_PROXY_SCRIPT;
    if (!PacAnswerToProxyList(answer, list))
        return ERROR_WINHTTP_BAD_AUTO_PROXY_SCRIPT;
    return ERROR_SUCCESS;
}

} // namespace win32
