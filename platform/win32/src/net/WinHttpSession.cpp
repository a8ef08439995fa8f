// WinHTTP sessions, the current user's proxy settings and proxy resolution
// through a configuration script.
#include "kernel/KernelObject.h"
#include "net/proxy/PacResolver.h"
#include "net/proxy/ProxyConfig.h"
#include "text/TextCodec.h"

#include <winhttp.h>
#include <errhandlingapi.h>
#include <heapapi.h>
#include <winerror.h>

#include <cstring>
#include <cwchar>

namespace {

// A session only remembers how it was opened: requests are not part of this
// subset.
class WinHttpSession final : public win32::KernelObject {
public:
    // The agent text from WinHttpOpen, empty when the caller passed null.
    std::wstring agent;
    // The access type and flags are kept as the caller gave them; WinHttpOpen checks neither.
    DWORD accessType = WINHTTP_ACCESS_TYPE_DEFAULT_PROXY;
    DWORD flags = 0;
};

// A copy of text in a GlobalAlloc block, as WinHTTP hands its strings out;
// null for an empty text.
LPWSTR GlobalCopy(const std::wstring& text)
{
    // An empty text yields null rather than a block holding only a NUL.
    if (text.empty())
        return nullptr;
    // Room for the characters and the terminating NUL: "abc" takes four WCHARs. A failed
    // allocation also gives null, which callers cannot tell apart from an empty text.
    auto* block = static_cast<LPWSTR>(GlobalAlloc(GMEM_FIXED, (text.size() + 1) * sizeof(WCHAR)));
    if (!block)
        return nullptr;
    std::wmemcpy(block, text.c_str(), text.size() + 1);
    return block;
}

} // namespace

// The proxy name and bypass arguments are ignored; only the agent, access type and flags are
// stored, and the new session is handed out through InsertHandle.
HINTERNET WINAPI WinHttpOpen(LPCWSTR pszAgentW, DWORD dwAccessType, LPCWSTR, LPCWSTR, DWORD dwFlags)
{
    auto session = std::make_shared<WinHttpSession>();
    session->agent = pszAgentW ? pszAgentW : L"";
    session->accessType = dwAccessType;
    session->flags = dwFlags;
    SetLastError(ERROR_SUCCESS);
    return win32::InsertHandle(std::move(session));
}

BOOL WINAPI WinHttpCloseHandle(HINTERNET hInternet)
{
    // The type check means that a handle of any other kind, or an unknown one, fails with
    // ERROR_INVALID_HANDLE and is left open.
    if (!win32::ReferenceHandleAs<WinHttpSession>(hInternet)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    win32::RemoveHandle(hInternet);
    return TRUE;
}

BOOL WINAPI WinHttpGetIEProxyConfigForCurrentUser(WINHTTP_CURRENT_USER_IE_PROXY_CONFIG* pProxyConfig)
{
    if (!pProxyConfig) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The user's settings are read afresh on each call. Each string goes into its own GlobalAlloc
    // block, which the caller frees. An empty setting or a failed allocation leaves that field
    // null, and the call still succeeds.
    win32::UserProxySettings settings = win32::ReadUserProxySettings();
    pProxyConfig->fAutoDetect = settings.autoDetect ? TRUE : FALSE;
    pProxyConfig->lpszAutoConfigUrl = GlobalCopy(settings.autoConfigUrl);
    pProxyConfig->lpszProxy = GlobalCopy(settings.proxyList);
    pProxyConfig->lpszProxyBypass = GlobalCopy(settings.bypassList);
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

BOOL WINAPI WinHttpGetProxyForUrl(HINTERNET hSession, LPCWSTR lpcwszUrl, WINHTTP_AUTOPROXY_OPTIONS* pAutoProxyOptions,
                                  WINHTTP_PROXY_INFO* pProxyInfo)
{
    // The checks run in a fixed order, so a bad session handle is reported before any bad
    // argument.
    if (!win32::ReferenceHandleAs<WinHttpSession>(hSession)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!lpcwszUrl || !pAutoProxyOptions || !pProxyInfo) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::string url = win32::WideToUtf8(lpcwszUrl);
    if (url.find("://") == std::string::npos) {
        SetLastError(ERROR_WINHTTP_INVALID_URL);
        return FALSE;
    }
    // Without a script URL only auto-detection (WPAD) is left, and no network
    // here announces a script that way.
    if (!(pAutoProxyOptions->dwFlags & WINHTTP_AUTOPROXY_CONFIG_URL) || !pAutoProxyOptions->lpszAutoConfigUrl) {
        // With no script URL, a request for auto-detection reports
        // ERROR_WINHTTP_AUTODETECTION_FAILED, and a request for neither is an invalid parameter.
        SetLastError((pAutoProxyOptions->dwFlags & WINHTTP_AUTOPROXY_AUTO_DETECT) ? ERROR_WINHTTP_AUTODETECTION_FAILED
                                                                                 : ERROR_INVALID_PARAMETER);
        return FALSE;
    }

    std::string list;
    // The script runs on the UTF-8 form of the URL, and any failure code it returns becomes the
    // last error unchanged.
    DWORD error = win32::ResolveProxyWithScript(win32::WideToUtf8(pAutoProxyOptions->lpszAutoConfigUrl), url, list);
    if (error != ERROR_SUCCESS) {
        SetLastError(error);
        return FALSE;
    }
    // An empty list is reported as no proxy; otherwise the whole list goes back as one
    // GlobalAlloc'd wide string.
    if (list.empty()) {
        pProxyInfo->dwAccessType = WINHTTP_ACCESS_TYPE_NO_PROXY;
        pProxyInfo->lpszProxy = nullptr;
    } else {
        pProxyInfo->dwAccessType = WINHTTP_ACCESS_TYPE_NAMED_PROXY;
        pProxyInfo->lpszProxy = GlobalCopy(win32::Utf8ToWide(list));
    }
    // The bypass field is always null on success.
    pProxyInfo->lpszProxyBypass = nullptr;
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}
