#include "services/HttpClient.h"

#include "services/TextConversion.h"

// The form is built with libcurl's form calls (curl_formadd, curl_formfree),
// which newer libcurl marks deprecated in favour of its MIME calls; both send
// the same multipart body, and these are the calls this client is built on.
#define CURL_DISABLE_DEPRECATION
#include <curl/curl.h>

#include <layer/CurlGlobal.h>

#include <algorithm>
#include <cwchar>

namespace {

// The body as far as the caller's buffer can hold it. The rest is taken from
// libcurl and dropped as it arrives, so a huge answer costs time, not memory,
// and the transfer still ends as it would have.
struct BodyCollector {
    std::string body;
    size_t limit = 0;
};

// Keeps the delivered block up to the limit; it never aborts the transfer.
size_t CollectBody(char* data, size_t size, size_t count, void* userdata)
{
    auto* collector = static_cast<BodyCollector*>(userdata);
    size_t bytes = size * count;
    if (collector->body.size() < collector->limit)
        collector->body.append(data, std::min(bytes, collector->limit - collector->body.size()));
    return bytes;
}

// The request lock of the whole process. It is created on first use and
// never deleted: a detached thread may still post while the process exits.
CRITICAL_SECTION& RequestLock()
{
    static CRITICAL_SECTION* lock = [] {
        auto* section = new CRITICAL_SECTION;
        InitializeCriticalSection(section);
        return section;
    }();
    return *lock;
}

// Releases the request's libcurl objects on every way out of PostForm.
class RequestObjects {
public:
    explicit RequestObjects(CURL* curl)
        : m_curl(curl)
    {
    }
    ~RequestObjects()
    {
        if (m_form)
            curl_formfree(m_form);
        curl_easy_cleanup(m_curl);
    }
    RequestObjects(const RequestObjects&) = delete;
    RequestObjects& operator=(const RequestObjects&) = delete;

    curl_httppost* m_form = nullptr;
    curl_httppost* m_lastPart = nullptr;

private:
    CURL* m_curl;
};

constexpr int kUrlCapacity = 1300;
constexpr int kAttempts = 3;

} // namespace

HttpClient::RequestLockHolder::RequestLockHolder()
{
    EnterCriticalSection(&RequestLock());
}

HttpClient::RequestLockHolder::~RequestLockHolder()
{
    LeaveCriticalSection(&RequestLock());
}

HttpClient::HttpClient()
    : m_baseUrl {}
    , m_proxySettingsPath(nullptr)
    , m_httpProxy(false)
    , m_httpsProxy(false)
    , m_socksProxy(false)
{
}

HttpClient::~HttpClient() = default;

HttpClient& HttpClient::GetInstance()
{
    // Never destroyed: a detached thread may still post while the process
    // exits, and libcurl's global clean-up is never called.
    static HttpClient* instance = new HttpClient;
    return *instance;
}

int HttpClient::Init(const wchar_t* baseUrl, const wchar_t* proxySettingsPath)
{
    if (!baseUrl || !proxySettingsPath)
        return -1;
    win32::InitialiseCurl();
    RequestLockHolder lock;
    std::wcsncpy(m_baseUrl, baseUrl, 259);
    m_baseUrl[259] = L'\0';
    m_baseUrlText = m_baseUrl;
    m_proxySettingsPath = proxySettingsPath;
    return 0;
}

std::string HttpClient::Proxy() const
{
    RequestLockHolder lock;
    return m_proxy;
}

bool HttpClient::HttpProxyFound() const
{
    RequestLockHolder lock;
    return m_httpProxy;
}

bool HttpClient::HttpsProxyFound() const
{
    RequestLockHolder lock;
    return m_httpsProxy;
}

bool HttpClient::SocksProxyFound() const
{
    RequestLockHolder lock;
    return m_socksProxy;
}

int HttpClient::PostForm(const wchar_t* path, const std::map<std::string, std::string>& fields, wchar_t* response,
                         int capacity)
{
    // Pass: the arguments and the request handle.
    if (!path || !response || capacity <= 0)
        return -1;
    win32::InitialiseCurl();
    CURL* curl = curl_easy_init();
    if (!curl)
        return -2;

    // Pass: one request at a time in the whole process. The libcurl
    // objects are released before the lock is left.
    RequestLockHolder lock;
    RequestObjects scope(curl);

    // Pass: the URL, cut to its buffer rather than overflowing it.
    std::wstring url = m_baseUrlText + path;
    if (url.size() > kUrlCapacity - 1)
        url.resize(kUrlCapacity - 1);
    std::string narrowUrl = WideToAnsi(url);
    curl_easy_setopt(curl, CURLOPT_URL, narrowUrl.c_str());

    // Pass: the proxy. An empty proxy text means a direct
    // connection; it is set explicitly so that libcurl does not fall back on
    // the proxy variables of the environment behind the detection's back.
    const wchar_t* settingsPath = m_proxySettingsPath ? m_proxySettingsPath : L"";
    if (GetPrivateProfileIntW(L"SelectCustomProxy", L"YesOrNo", 0, settingsPath) != 0)
        LoadCustomProxy();
    else
        DetectProxy();
    curl_easy_setopt(curl, CURLOPT_PROXY, m_proxy.c_str());
    if (!m_proxy.empty() && m_socksProxy)
        curl_easy_setopt(curl, CURLOPT_PROXYTYPE, static_cast<long>(CURLPROXY_SOCKS5));

    // Pass: the transport options, in this order.
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 0L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 0L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 5L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);

    // Pass: the body collector. A character of the ANSI code page takes at
    // most four bytes, so this many bytes always fill the caller's capacity.
    BodyCollector collector;
    collector.limit = static_cast<size_t>(capacity) * 4;
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, CollectBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &collector);

    // Pass: the form, in the map's order, then "submit".
    for (const auto& [name, value] : fields) {
        curl_formadd(&scope.m_form, &scope.m_lastPart, CURLFORM_COPYNAME, name.c_str(), CURLFORM_COPYCONTENTS,
                     value.c_str(), CURLFORM_END);
    }
    curl_formadd(&scope.m_form, &scope.m_lastPart, CURLFORM_COPYNAME, "submit", CURLFORM_COPYCONTENTS, "send",
                 CURLFORM_END);
    curl_easy_setopt(curl, CURLOPT_HTTPPOST, scope.m_form);

    // Pass: up to three attempts; the body is kept across them.
    bool performed = false;
    for (int attempt = 0; attempt < kAttempts && !performed; ++attempt)
        performed = curl_easy_perform(curl) == CURLE_OK;

    // Pass: the status. When every attempt failed there was no complete
    // response, whatever status line a broken attempt may have carried.
    long status = 0;
    if (!performed || curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status) != CURLE_OK)
        return 0;
    if (status == 200) {
        // The text is cut at the caller's capacity and always terminated.
        std::wstring text = AnsiToWide(std::string(collector.body.c_str()));
        size_t count = std::min<size_t>(text.size(), static_cast<size_t>(capacity) - 1);
        std::wmemcpy(response, text.data(), count);
        response[count] = L'\0';
    }
    return static_cast<int>(status);
}
