// A host for the system web browser object, made for the element
// WebBrowser: navigation, the document-host hooks and the browser's events,
// all forwarded to an optional handler. On this platform the browser object
// is not created: navigation does nothing, and the host answers the
// document-host, command and event calls as it would with no handler set.
#pragma once

#include "SkinUI/control/ActiveXUI.h"
#include "SkinUI/control/WebBrowserEventHandler.h"
#include "SkinUI/window/TranslateAccelerator.h"

#include <docobj.h>
#include <servprov.h>

namespace SkinUI {

class CWebBrowserUI : public CActiveXUI,
                      public IDocHostUIHandler,
                      public IServiceProvider,
                      public IOleCommandTarget,
                      public IDispatch,
                      public ITranslateAccelerator {
public:
    CWebBrowserUI();
    ~CWebBrowserUI() override;

    LPCWSTR GetClass() const override;
    LPVOID GetInterface(LPCWSTR pstrName) override;

    void SetHomePage(LPCWSTR lpszUrl);
    LPCWSTR GetHomePage() const { return m_sHomePage; }
    void SetAutoNavigation(bool bAuto = true);
    bool IsAutoNavigation() const { return m_bAutoNavigate; }

    // A handler to forward to, or null for none.
    void SetWebBrowserEventHandler(CWebBrowserEventHandler* pEventHandler);
    CWebBrowserEventHandler* GetWebBrowserEventHandler() const { return m_pWebBrowserEventHandler; }

    // Each needs the browser (and a URL where one is taken).
    void Navigate2(LPCWSTR lpszUrl);
    void NavigateUrl(LPCWSTR lpszUrl);
    void NavigateHomePage();
    void Refresh();
    void Refresh2(int Level);
    void GoBack();
    void GoForward();

    IWebBrowser2* GetWebBrowser2() { return m_pWebBrowser2; }
    // The page's window with one reference for the caller, or null.
    IDispatch* GetHtmlWindow();

    static DISPID FindId(IDispatch* pObj, LPOLESTR pName);
    static HRESULT InvokeMethod(IDispatch* pObj, LPOLESTR pMehtod, VARIANT* pVarResult, VARIANT* ps, int cArgs);
    static HRESULT GetProperty(IDispatch* pObj, LPOLESTR pName, VARIANT* pValue);
    static HRESULT SetProperty(IDispatch* pObj, LPOLESTR pName, VARIANT* pValue);

    void SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue) override;
    bool DoCreateControl() override;
    void ReleaseControl() override;
    HRESULT RegisterEventHandler(BOOL inAdvise);

    // The browser's events, from Invoke.
    void BeforeNavigate2(IDispatch* pDisp, VARIANT*& url, VARIANT*& Flags, VARIANT*& TargetFrameName,
                         VARIANT*& PostData, VARIANT*& Headers, VARIANT_BOOL*& Cancel);
    void NavigateError(IDispatch* pDisp, VARIANT*& url, VARIANT*& TargetFrameName, VARIANT*& StatusCode,
                       VARIANT_BOOL*& Cancel);
    void NavigateComplete2(IDispatch* pDisp, VARIANT*& url);
    void ProgressChange(LONG nProgress, LONG nProgressMax);
    void NewWindow3(IDispatch** pDisp, VARIANT_BOOL*& Cancel, DWORD dwFlags, BSTR bstrUrlContext, BSTR bstrUrl);
    void CommandStateChange(long Command, VARIANT_BOOL Enable);

    // IUnknown: one count for every interface, which destroys nothing.
    STDMETHODIMP QueryInterface(REFIID riid, void** ppvObject) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    // IDispatch: the browser's events.
    STDMETHODIMP GetTypeInfoCount(UINT* iTInfo) override;
    STDMETHODIMP GetTypeInfo(UINT iTInfo, LCID lcid, ITypeInfo** ppTInfo) override;
    STDMETHODIMP GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID lcid, DISPID* rgDispId) override;
    STDMETHODIMP Invoke(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags, DISPPARAMS* pDispParams,
                        VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) override;

    // IDocHostUIHandler.
    STDMETHODIMP ShowContextMenu(DWORD dwID, POINT* pptPosition, IUnknown* pCommandTarget,
                                 IDispatch* pDispatchObjectHit) override;
    STDMETHODIMP GetHostInfo(DOCHOSTUIINFO* pInfo) override;
    STDMETHODIMP ShowUI(DWORD dwID, IOleInPlaceActiveObject* pActiveObject, IOleCommandTarget* pCommandTarget,
                        IOleInPlaceFrame* pFrame, IOleInPlaceUIWindow* pDoc) override;
    STDMETHODIMP HideUI() override;
    STDMETHODIMP UpdateUI() override;
    STDMETHODIMP EnableModeless(BOOL fEnable) override;
    STDMETHODIMP OnDocWindowActivate(BOOL fActivate) override;
    STDMETHODIMP OnFrameWindowActivate(BOOL fActivate) override;
    STDMETHODIMP ResizeBorder(LPCRECT prcBorder, IOleInPlaceUIWindow* pUIWindow, BOOL fFrameWindow) override;
    STDMETHODIMP TranslateAcceleratorW(LPMSG lpMsg, const GUID* pguidCmdGroup, DWORD nCmdID) override;
    STDMETHODIMP GetOptionKeyPath(LPOLESTR* pchKey, DWORD dwReserved) override;
    STDMETHODIMP GetDropTarget(IDropTarget* pDropTarget, IDropTarget** ppDropTarget) override;
    STDMETHODIMP GetExternal(IDispatch** ppDispatch) override;
    STDMETHODIMP TranslateUrl(DWORD dwTranslate, LPWSTR pchURLIn, LPWSTR* ppchURLOut) override;
    STDMETHODIMP FilterDataObject(IDataObject* pDO, IDataObject** ppDORet) override;

    // IServiceProvider: the download manager.
    STDMETHODIMP QueryService(REFGUID guidService, REFIID riid, void** ppvObject) override;

    // IOleCommandTarget: the browser's script errors.
    STDMETHODIMP QueryStatus(const GUID* pguidCmdGroup, ULONG cCmds, OLECMD prgCmds[], OLECMDTEXT* pCmdText) override;
    STDMETHODIMP Exec(const GUID* pguidCmdGroup, DWORD nCmdID, DWORD nCmdexecopt, VARIANT* pvaIn,
                      VARIANT* pvaOut) override;

    // IDownloadManager's Download, through the control's download manager.
    virtual HRESULT STDMETHODCALLTYPE Download(IMoniker* pmk, IBindCtx* pbc, DWORD dwBindVerb, LONG grfBINDF,
                                               BINDINFO* pBindInfo, LPCOLESTR pszHeaders, LPCOLESTR pszRedir,
                                               UINT uiCP);

    // The paint manager's accelerator translator.
    LRESULT TranslateAcceleratorW(MSG* pMsg) override;

private:
    // The download manager QueryService hands out; it counts with the
    // control and forwards Download to it.
    class CDownloadManager final : public IDownloadManager {
    public:
        explicit CDownloadManager(CWebBrowserUI& owner) : m_owner(owner) {}
        STDMETHODIMP QueryInterface(REFIID riid, void** ppvObject) override;
        STDMETHODIMP_(ULONG) AddRef() override { return m_owner.AddRef(); }
        STDMETHODIMP_(ULONG) Release() override { return m_owner.Release(); }
        STDMETHODIMP Download(IMoniker* pmk, IBindCtx* pbc, DWORD dwBindVerb, LONG grfBINDF, BINDINFO* pBindInfo,
                              LPCOLESTR pszHeaders, LPCOLESTR pszRedir, UINT uiCP) override
        {
            return m_owner.Download(pmk, pbc, dwBindVerb, grfBINDF, pBindInfo, pszHeaders, pszRedir, uiCP);
        }

    private:
        CWebBrowserUI& m_owner;
    };

    IWebBrowser2* m_pWebBrowser2;
    IHTMLWindow2* m_pHtmlWnd2;
    LONG m_dwRef;
    DWORD m_dwCookie;
    CSkinString m_sHomePage;
    bool m_bAutoNavigate;
    CWebBrowserEventHandler* m_pWebBrowserEventHandler;
    CDownloadManager m_downloadManager;
};

} // namespace SkinUI
