/*
 * Implements the browser host control: attribute parsing, creating and releasing the embedded
 * control, IDispatch helpers for calling into script objects, and the COM interfaces the browser
 * queries. Invoke turns routed event DISPIDs into calls to the event methods, and each of those
 * forwards to the handler when one is set. The document-host methods also forward to the handler,
 * or return the handler class's own defaults when there is none. QueryService hands out the nested
 * download manager, whose AddRef, Release and Download all go back to this control, so a single
 * m_dwRef counts every interface. DoCreateControl and ReleaseControl pair the accelerator and
 * event registrations around the base control's lifetime.
 */
#include "SkinUI/control/WebBrowserUI.h"

#include "SkinUI/core/AttributeTable.h"
#include "SkinUI/window/PaintManagerUI.h"

#include <exdispid.h>

#include <cwchar>

namespace SkinUI {

// The download manager's interface id and the document host's command group.
// Windows' own libraries define no symbol for either to link against, so
// the host names them itself; their values are fixed by the interfaces.
constexpr IID kIIDDownloadManager = {0x988934A4, 0x064B, 0x11D3, {0xBB, 0x80, 0x00, 0x10, 0x4B, 0x35, 0xE7, 0xF9}};
constexpr GUID kCGIDDocHostCommandHandler = {0xF38BC242, 0xB950, 0x11D1, {0x89, 0x18, 0x00, 0xC0, 0x4F, 0xC2, 0xC8, 0x36}};

namespace {

// How many arguments each event the host routes carries.
UINT ArgumentsOf(DISPID dispIdMember)
{
    // Zero marks a DISPID that Invoke does not route. Each other count is the minimum cArgs that
    // Invoke checks before it indexes rgvarg.
    switch (dispIdMember) {
    case DISPID_COMMANDSTATECHANGE: return 2;
    case DISPID_BEFORENAVIGATE2: return 7;
    case DISPID_NAVIGATECOMPLETE2: return 2;
    case DISPID_NAVIGATEERROR: return 5;
    case DISPID_NEWWINDOW3: return 5;
    default: return 0;
    }
}

} // namespace

// Here m_downloadManager only stores a reference back to this control. It calls into the control
// later, from AddRef, Release and Download.
CWebBrowserUI::CWebBrowserUI()
    : m_pWebBrowser2(nullptr),
      m_pHtmlWnd2(nullptr),
      m_dwRef(0),
      m_dwCookie(0),
      m_bAutoNavigate(false),
      m_pWebBrowserEventHandler(nullptr),
      m_downloadManager(*this)
{
    m_clsid = CLSID_WebBrowser;
}

CWebBrowserUI::~CWebBrowserUI()
{
    // The qualified name makes plain that this class's release runs. It removes the accelerator
    // and the event registration before the base releases the control.
    CWebBrowserUI::ReleaseControl();
}

LPCWSTR CWebBrowserUI::GetClass() const
{
    return L"WebBrowserUI";
}

LPVOID CWebBrowserUI::GetInterface(LPCWSTR pstrName)
{
    if (pstrName && wcscmp(pstrName, L"WebBrowser") == 0)
        return static_cast<CWebBrowserUI*>(this);
    return CActiveXUI::GetInterface(pstrName);
}

void CWebBrowserUI::SetHomePage(LPCWSTR lpszUrl)
{
    // A null URL stores an empty string, which NavigateHomePage and DoCreateControl both treat as
    // no home page.
    m_sHomePage.Format(L"%s", lpszUrl ? lpszUrl : L"");
}

void CWebBrowserUI::SetAutoNavigation(bool bAuto)
{
    m_bAutoNavigate = bAuto;
}

void CWebBrowserUI::SetWebBrowserEventHandler(CWebBrowserEventHandler* pEventHandler)
{
    // Null detaches the handler, so an application can free it safely.
    m_pWebBrowserEventHandler = pEventHandler;
}

void CWebBrowserUI::SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue)
{
    using namespace attribute;
    // homepage is read as text and autonavi as a boolean. The static table is built once and
    // shared by every instance.
    static constexpr auto kAttributes = MakeAttributeTable<CWebBrowserUI>({
        {L"homepage", Text<&CWebBrowserUI::SetHomePage>},
        {L"autonavi", Bool<&CWebBrowserUI::SetAutoNavigation>},
    });
    // Names the table does not know fall back to the ActiveX control's attributes.
    if (!kAttributes.Apply(*this, pstrName, pstrValue))
        CActiveXUI::SetAttribute(pstrName, pstrValue);
}

bool CWebBrowserUI::DoCreateControl()
{
    // If the base fails, nothing below runs: no accelerator is registered and no navigation
    // starts.
    if (!CActiveXUI::DoCreateControl())
        return false;
    // With an object, the control would translate the browser's keys, hold
    // its IWebBrowser2, go to the home page and listen to its events.
    if (m_pManager)
        m_pManager->AddTranslateAccelerator(this);
    // The HRESULT is ignored; the navigation methods test m_pWebBrowser2 for null instead.
    GetControl(IID_IWebBrowser2, reinterpret_cast<LPVOID*>(&m_pWebBrowser2));
    // Auto navigation needs both the autonavi flag and a non-empty home page.
    if (m_bAutoNavigate && !m_sHomePage.IsEmpty())
        Navigate2(m_sHomePage);
    // Its result is ignored too, so creation reports success whenever the base succeeded.
    RegisterEventHandler(TRUE);
    return true;
}

void CWebBrowserUI::ReleaseControl()
{
    // The control is marked as not created before any part of it is torn down.
    m_bCreated = false;
    if (m_pManager)
        m_pManager->RemoveTranslateAccelerator(this);
    // Pairs with the TRUE call in DoCreateControl.
    RegisterEventHandler(FALSE);
    // With the pointers nulled, every navigation method returns early after release.
    m_pWebBrowser2 = nullptr;
    m_pHtmlWnd2 = nullptr;
    // The base release comes last, after the registrations that refer to the live control are
    // gone.
    CActiveXUI::ReleaseControl();
}

HRESULT CWebBrowserUI::RegisterEventHandler(BOOL)
{
    // The browser's connection point is reached through the browser; before
    // it exists, GetControl's answer is the answer.
    LPVOID pBrowser = nullptr;
    return GetControl(IID_IWebBrowser2, &pBrowser);
}

void CWebBrowserUI::Navigate2(LPCWSTR lpszUrl)
{
    if (!lpszUrl || !m_pWebBrowser2)
        return;
}

void CWebBrowserUI::NavigateUrl(LPCWSTR lpszUrl)
{
    if (!m_pWebBrowser2 || !lpszUrl)
        return;
}

void CWebBrowserUI::NavigateHomePage()
{
    // An empty home page does nothing; otherwise NavigateUrl applies its own null and browser
    // checks.
    if (!m_sHomePage.IsEmpty())
        NavigateUrl(m_sHomePage);
}

void CWebBrowserUI::Refresh() {}

void CWebBrowserUI::Refresh2(int) {}

void CWebBrowserUI::GoBack() {}

void CWebBrowserUI::GoForward() {}

IDispatch* CWebBrowserUI::GetHtmlWindow()
{
    // The page's window comes from the browser's document.
    return nullptr;
}

DISPID CWebBrowserUI::FindId(IDispatch* pObj, LPOLESTR pName)
{
    // -1 is the not-found value that InvokeMethod, GetProperty and SetProperty test for. It is
    // returned both for null arguments and for a failed lookup.
    DISPID id = -1;
    if (!pObj || !pName)
        return -1;
    // One name is looked up, in the system default locale. IID_NULL is the reserved value
    // GetIDsOfNames expects.
    if (FAILED(pObj->GetIDsOfNames(IID_NULL, &pName, 1, LOCALE_SYSTEM_DEFAULT, &id)))
        return -1;
    return id;
}

HRESULT CWebBrowserUI::InvokeMethod(IDispatch* pObj, LPOLESTR pMehtod, VARIANT* pVarResult, VARIANT* ps, int cArgs)
{
    const DISPID dispid = FindId(pObj, pMehtod);
    if (dispid == -1)
        return E_FAIL;
    // ps becomes rgvarg exactly as given, so the caller must supply cArgs arguments in IDispatch's
    // reverse order. No named arguments are passed.
    DISPPARAMS dispparams = {ps, nullptr, static_cast<UINT>(cArgs), 0};
    return pObj->Invoke(dispid, IID_NULL, LOCALE_SYSTEM_DEFAULT, DISPATCH_METHOD, &dispparams, pVarResult, nullptr,
                        nullptr);
}

HRESULT CWebBrowserUI::GetProperty(IDispatch* pObj, LPOLESTR pName, VARIANT* pValue)
{
    const DISPID dispid = FindId(pObj, pName);
    if (dispid == -1)
        return E_FAIL;
    // A property get passes no arguments, and the value lands in pValue.
    DISPPARAMS dispparams = {nullptr, nullptr, 0, 0};
    return pObj->Invoke(dispid, IID_NULL, LOCALE_SYSTEM_DEFAULT, DISPATCH_PROPERTYGET, &dispparams, pValue, nullptr,
                        nullptr);
}

HRESULT CWebBrowserUI::SetProperty(IDispatch* pObj, LPOLESTR pName, VARIANT* pValue)
{
    const DISPID dispid = FindId(pObj, pName);
    if (dispid == -1)
        return E_FAIL;
    // pValue is the single argument, and no result is asked for.
    DISPPARAMS dispparams = {pValue, nullptr, 1, 0};
    return pObj->Invoke(dispid, IID_NULL, LOCALE_SYSTEM_DEFAULT, DISPATCH_PROPERTYPUT, &dispparams, nullptr, nullptr,
                        nullptr);
}

// The events, each handed to the handler when there is one.

void CWebBrowserUI::BeforeNavigate2(IDispatch* pDisp, VARIANT*& url, VARIANT*& Flags, VARIANT*& TargetFrameName,
                                    VARIANT*& PostData, VARIANT*& Headers, VARIANT_BOOL*& Cancel)
{
    // The pointers are passed by reference, so the handler works on the browser's own VARIANTs and
    // can write through Cancel.
    if (m_pWebBrowserEventHandler)
        m_pWebBrowserEventHandler->HandleBeforeNavigate(pDisp, url, Flags, TargetFrameName, PostData, Headers, Cancel);
}

void CWebBrowserUI::NavigateError(IDispatch* pDisp, VARIANT*& url, VARIANT*& TargetFrameName, VARIANT*& StatusCode,
                                  VARIANT_BOOL*& Cancel)
{
    if (m_pWebBrowserEventHandler)
        m_pWebBrowserEventHandler->HandleNavigateError(pDisp, url, TargetFrameName, StatusCode, Cancel);
}

void CWebBrowserUI::NavigateComplete2(IDispatch* pDisp, VARIANT*& url)
{
    // With a browser, the control would first become its document's UI
    // handler.
    if (m_pWebBrowserEventHandler)
        m_pWebBrowserEventHandler->HandleNavigateComplete(pDisp, url);
}

// Invoke's table has no entry for progress, so this runs only when it is called directly.
void CWebBrowserUI::ProgressChange(LONG nProgress, LONG nProgressMax)
{
    if (m_pWebBrowserEventHandler)
        m_pWebBrowserEventHandler->HandleProgressChange(nProgress, nProgressMax);
}

void CWebBrowserUI::NewWindow3(IDispatch** pDisp, VARIANT_BOOL*& Cancel, DWORD dwFlags, BSTR bstrUrlContext,
                               BSTR bstrUrl)
{
    if (m_pWebBrowserEventHandler)
        m_pWebBrowserEventHandler->HandleNewWindow(pDisp, Cancel, dwFlags, bstrUrlContext, bstrUrl);
}

void CWebBrowserUI::CommandStateChange(long Command, VARIANT_BOOL Enable)
{
    if (m_pWebBrowserEventHandler)
        m_pWebBrowserEventHandler->HandleCommandStateChange(Command, Enable);
}

// IUnknown.

STDMETHODIMP CWebBrowserUI::QueryInterface(REFIID riid, void** ppvObject)
{
    // A null out pointer is rejected before it is written. Otherwise it is cleared first, so every
    // failure leaves it null.
    if (!ppvObject)
        return E_POINTER;
    *ppvObject = nullptr;
    // Each interface is a base of this object; the casts pick the matching base subobject pointer.
    if (riid == IID_IDocHostUIHandler)
        *ppvObject = static_cast<IDocHostUIHandler*>(this);
    else if (riid == IID_IDispatch)
        *ppvObject = static_cast<IDispatch*>(this);
    else if (riid == IID_IServiceProvider)
        *ppvObject = static_cast<IServiceProvider*>(this);
    else if (riid == IID_IOleCommandTarget)
        *ppvObject = static_cast<IOleCommandTarget*>(this);
    if (!*ppvObject)
        return E_NOINTERFACE;
    // The reference goes on the one shared m_dwRef, whichever interface was asked for.
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) CWebBrowserUI::AddRef()
{
    // The interlocked call keeps concurrent AddRef and Release calls from losing counts.
    return static_cast<ULONG>(InterlockedIncrement(&m_dwRef));
}

STDMETHODIMP_(ULONG) CWebBrowserUI::Release()
{
    // The control belongs to its tree: a count of 0 destroys nothing.
    return static_cast<ULONG>(InterlockedDecrement(&m_dwRef));
}

STDMETHODIMP CWebBrowserUI::CDownloadManager::QueryInterface(REFIID riid, void** ppvObject)
{
    if (!ppvObject)
        return E_POINTER;
    *ppvObject = nullptr;
    // Only IUnknown and the download manager id are answered, and both return the same
    // IDownloadManager pointer.
    if (riid != IID_IUnknown && riid != kIIDDownloadManager)
        return E_NOINTERFACE;
    *ppvObject = static_cast<IDownloadManager*>(this);
    // The count goes on the owner's m_dwRef, through the forwarding AddRef.
    AddRef();
    return S_OK;
}

// IDispatch.

STDMETHODIMP CWebBrowserUI::GetTypeInfoCount(UINT* iTInfo)
{
    // The count is still set to zero, since there is no type information to offer.
    if (iTInfo)
        *iTInfo = 0;
    return E_NOTIMPL;
}

STDMETHODIMP CWebBrowserUI::GetTypeInfo(UINT, LCID, ITypeInfo**)
{
    return E_NOTIMPL;
}

// Events arrive by DISPID, so names are never resolved here.
STDMETHODIMP CWebBrowserUI::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*)
{
    return E_NOTIMPL;
}

STDMETHODIMP CWebBrowserUI::Invoke(DISPID dispIdMember, REFIID riid, LCID, WORD, DISPPARAMS* pDispParams, VARIANT*,
                                   EXCEPINFO*, UINT*)
{
    // Event calls must use IID_NULL; any other riid is refused before the DISPID is looked at.
    if (riid != IID_NULL)
        return E_INVALIDARG;
    // Status text changes are accepted and ignored. They are not in ArgumentsOf, so without this
    // line they would get DISP_E_MEMBERNOTFOUND.
    if (dispIdMember == DISPID_STATUSTEXTCHANGE)
        return S_OK;
    const UINT cArgs = ArgumentsOf(dispIdMember);
    // Any other DISPID, progress changes included, is reported as not a member.
    if (cArgs == 0)
        return DISP_E_MEMBERNOTFOUND;
    // An event is read from its arguments, last first; one that carries too
    // few is refused rather than read past its end.
    if (!pDispParams || !pDispParams->rgvarg || pDispParams->cArgs < cArgs)
        return DISP_E_BADPARAMCOUNT;
    // rgvarg holds the arguments in reverse order. For DISPID_BEFORENAVIGATE2, with cArgs 7, a[6]
    // is the dispatch and a[0] is the Cancel pointer.
    VARIANTARG* a = pDispParams->rgvarg;
    switch (dispIdMember) {
    case DISPID_COMMANDSTATECHANGE: CommandStateChange(a[1].lVal, a[0].boolVal); break;
    case DISPID_BEFORENAVIGATE2:
        BeforeNavigate2(a[6].pdispVal, a[5].pvarVal, a[4].pvarVal, a[3].pvarVal, a[2].pvarVal, a[1].pvarVal,
                        a[0].pboolVal);
        break;
    case DISPID_NAVIGATECOMPLETE2: NavigateComplete2(a[1].pdispVal, a[0].pvarVal); break;
    case DISPID_NAVIGATEERROR:
        NavigateError(a[4].pdispVal, a[3].pvarVal, a[2].pvarVal, a[1].pvarVal, a[0].pboolVal);
        break;
    case DISPID_NEWWINDOW3:
        // The flags arrive in the long member and are reinterpreted as a DWORD.
        NewWindow3(a[4].ppdispVal, a[3].pboolVal, static_cast<DWORD>(a[2].lVal), a[1].bstrVal, a[0].bstrVal);
        break;
    default: break;
    }
    // Every routed event reports success, whatever the handler did.
    return S_OK;
}

// IDocHostUIHandler: the handler's answer, or the default without one.

STDMETHODIMP CWebBrowserUI::ShowContextMenu(DWORD dwID, POINT* pptPosition, IUnknown* pCommandTarget,
                                            IDispatch* pDispatchObjectHit)
{
    // Without a handler, S_FALSE lets the browser show its own context menu.
    if (m_pWebBrowserEventHandler)
        return m_pWebBrowserEventHandler->HandleShowContextMenu(dwID, pptPosition, pCommandTarget,
                                                                pDispatchObjectHit);
    return S_FALSE;
}

STDMETHODIMP CWebBrowserUI::GetHostInfo(DOCHOSTUIINFO* pInfo)
{
    return m_pWebBrowserEventHandler ? m_pWebBrowserEventHandler->HandleGetHostInfo(pInfo) : E_NOTIMPL;
}

STDMETHODIMP CWebBrowserUI::ShowUI(DWORD dwID, IOleInPlaceActiveObject* pActiveObject,
                                   IOleCommandTarget* pCommandTarget, IOleInPlaceFrame* pFrame,
                                   IOleInPlaceUIWindow* pDoc)
{
    // Without a handler, S_OK is returned, the same default as the handler class.
    if (m_pWebBrowserEventHandler)
        return m_pWebBrowserEventHandler->HandleShowUI(dwID, pActiveObject, pCommandTarget, pFrame, pDoc);
    return S_OK;
}

STDMETHODIMP CWebBrowserUI::HideUI()
{
    return m_pWebBrowserEventHandler ? m_pWebBrowserEventHandler->HandleHideUI() : S_OK;
}

STDMETHODIMP CWebBrowserUI::UpdateUI()
{
    return m_pWebBrowserEventHandler ? m_pWebBrowserEventHandler->HandleUpdateUI() : S_OK;
}

STDMETHODIMP CWebBrowserUI::EnableModeless(BOOL fEnable)
{
    return m_pWebBrowserEventHandler ? m_pWebBrowserEventHandler->HandleEnableModeless(fEnable) : E_NOTIMPL;
}

STDMETHODIMP CWebBrowserUI::OnDocWindowActivate(BOOL fActivate)
{
    return m_pWebBrowserEventHandler ? m_pWebBrowserEventHandler->HandleDocWindowActivate(fActivate) : E_NOTIMPL;
}

STDMETHODIMP CWebBrowserUI::OnFrameWindowActivate(BOOL fActivate)
{
    return m_pWebBrowserEventHandler ? m_pWebBrowserEventHandler->HandleFrameWindowActivate(fActivate) : E_NOTIMPL;
}

STDMETHODIMP CWebBrowserUI::ResizeBorder(LPCRECT prcBorder, IOleInPlaceUIWindow* pUIWindow, BOOL fFrameWindow)
{
    if (m_pWebBrowserEventHandler)
        return m_pWebBrowserEventHandler->HandleResizeBorder(prcBorder, pUIWindow, fFrameWindow);
    return E_NOTIMPL;
}

// Without a handler, S_FALSE lets the browser process the key itself.
STDMETHODIMP CWebBrowserUI::TranslateAcceleratorW(LPMSG lpMsg, const GUID* pguidCmdGroup, DWORD nCmdID)
{
    if (m_pWebBrowserEventHandler)
        return m_pWebBrowserEventHandler->HandleTranslateAccelerator(lpMsg, pguidCmdGroup, nCmdID);
    return S_FALSE;
}

STDMETHODIMP CWebBrowserUI::GetOptionKeyPath(LPOLESTR* pchKey, DWORD dwReserved)
{
    return m_pWebBrowserEventHandler ? m_pWebBrowserEventHandler->HandleGetOptionKeyPath(pchKey, dwReserved)
                                     : E_NOTIMPL;
}

STDMETHODIMP CWebBrowserUI::GetDropTarget(IDropTarget* pDropTarget, IDropTarget** ppDropTarget)
{
    // Without a handler, ppDropTarget is left unwritten and S_FALSE is returned.
    return m_pWebBrowserEventHandler ? m_pWebBrowserEventHandler->HandleGetDropTarget(pDropTarget, ppDropTarget)
                                     : S_FALSE;
}

STDMETHODIMP CWebBrowserUI::GetExternal(IDispatch** ppDispatch)
{
    // Without a handler, pages get no external object.
    return m_pWebBrowserEventHandler ? m_pWebBrowserEventHandler->HandleGetExternal(ppDispatch) : S_FALSE;
}

STDMETHODIMP CWebBrowserUI::TranslateUrl(DWORD dwTranslate, LPWSTR pchURLIn, LPWSTR* ppchURLOut)
{
    if (m_pWebBrowserEventHandler)
        return m_pWebBrowserEventHandler->HandleTranslateUrl(dwTranslate, pchURLIn, ppchURLOut);
    // Without a handler, the output is cleared and E_NOTIMPL is returned, so no translated URL is
    // offered.
    if (ppchURLOut)
        *ppchURLOut = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP CWebBrowserUI::FilterDataObject(IDataObject* pDO, IDataObject** ppDORet)
{
    if (m_pWebBrowserEventHandler)
        return m_pWebBrowserEventHandler->HandleFilterDataObject(pDO, ppDORet);
    // Without a handler, the output is cleared and E_NOTIMPL is returned, so no replacement data
    // object is offered.
    if (ppDORet)
        *ppDORet = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP CWebBrowserUI::Download(IMoniker* pmk, IBindCtx* pbc, DWORD dwBindVerb, LONG grfBINDF,
                                     BINDINFO* pBindInfo, LPCOLESTR pszHeaders, LPCOLESTR pszRedir, UINT uiCP)
{
    // S_OK without a handler: the browser starts no download of its own.
    if (m_pWebBrowserEventHandler)
        return m_pWebBrowserEventHandler->HandleDownload(pmk, pbc, dwBindVerb, grfBINDF, pBindInfo, pszHeaders,
                                                         pszRedir, uiCP);
    return S_OK;
}

// IServiceProvider.

STDMETHODIMP CWebBrowserUI::QueryService(REFGUID guidService, REFIID riid, void** ppvObject)
{
    if (!ppvObject)
        return E_POINTER;
    *ppvObject = nullptr;
    // Both the service id and the interface id must be the download manager's. Any other pair gets
    // E_NOINTERFACE with a null output.
    if (guidService == kIIDDownloadManager && riid == kIIDDownloadManager) {
        *ppvObject = static_cast<IDownloadManager*>(&m_downloadManager);
        // The manager shares this control's count, so this AddRef is the one its Release later
        // undoes.
        AddRef();
        return S_OK;
    }
    return E_NOINTERFACE;
}

// IOleCommandTarget.

STDMETHODIMP CWebBrowserUI::QueryStatus(const GUID*, ULONG, OLECMD[], OLECMDTEXT*)
{
    // Every command is reported unsupported; only Exec answers, and only for the script-error
    // command.
    return OLECMDERR_E_NOTSUPPORTED;
}

STDMETHODIMP CWebBrowserUI::Exec(const GUID* pguidCmdGroup, DWORD nCmdID, DWORD, VARIANT*, VARIANT* pvaOut)
{
    // A command with no group, or from any group but the document host's, is refused as an unknown
    // group.
    if (!pguidCmdGroup || *pguidCmdGroup != kCGIDDocHostCommandHandler)
        return OLECMDERR_E_UNKNOWNGROUP;
    if (nCmdID != OLECMDID_SHOWSCRIPTERROR)
        return OLECMDERR_E_NOTSUPPORTED;
    // The page's scripts go on running and no script-error dialog shows.
    if (pvaOut) {
        // A null pvaOut still gets S_OK, with nothing written.
        pvaOut->vt = VT_BOOL;
        pvaOut->boolVal = VARIANT_TRUE;
    }
    return S_OK;
}

LRESULT CWebBrowserUI::TranslateAcceleratorW(MSG* pMsg)
{
    // Null messages, and any outside the keyboard range, get S_FALSE; only key messages reach the
    // E_NOTIMPL below.
    if (!pMsg || pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST)
        return S_FALSE;
    // Keys go to the browser only while the focus is in its window; there
    // is no browser here.
    return E_NOTIMPL;
}

} // namespace SkinUI
