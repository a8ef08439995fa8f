// The application's hooks into a browser host: the browser's events, and
// the document-host and download calls, each with the arguments of the
// host operation that forwards it. The defaults are what the host answers
// when no handler is set.
#pragma once

#include <downloadmgr.h>
#include <exdisp.h>
#include <mshtmhst.h>

namespace SkinUI {

class CWebBrowserEventHandler {
public:
    virtual ~CWebBrowserEventHandler() = default;

    // The browser's events.
    virtual void HandleBeforeNavigate(IDispatch*, VARIANT*&, VARIANT*&, VARIANT*&, VARIANT*&, VARIANT*&,
                                      VARIANT_BOOL*&)
    {
    }
    virtual void HandleNavigateError(IDispatch*, VARIANT*&, VARIANT*&, VARIANT*&, VARIANT_BOOL*&) {}
    virtual void HandleNavigateComplete(IDispatch*, VARIANT*&) {}
    virtual void HandleProgressChange(LONG, LONG) {}
    virtual void HandleNewWindow(IDispatch**&, VARIANT_BOOL*&, DWORD, BSTR, BSTR) {}
    virtual void HandleCommandStateChange(long, VARIANT_BOOL) {}

    // The document host's calls.
    virtual HRESULT HandleShowContextMenu(DWORD, POINT*, IUnknown*, IDispatch*) { return S_FALSE; }
    virtual HRESULT HandleGetHostInfo(DOCHOSTUIINFO*) { return E_NOTIMPL; }
    virtual HRESULT HandleShowUI(DWORD, IOleInPlaceActiveObject*, IOleCommandTarget*, IOleInPlaceFrame*,
                                 IOleInPlaceUIWindow*)
    {
        return S_OK;
    }
    virtual HRESULT HandleHideUI() { return S_OK; }
    virtual HRESULT HandleUpdateUI() { return S_OK; }
    virtual HRESULT HandleEnableModeless(BOOL) { return E_NOTIMPL; }
    virtual HRESULT HandleDocWindowActivate(BOOL) { return E_NOTIMPL; }
    virtual HRESULT HandleFrameWindowActivate(BOOL) { return E_NOTIMPL; }
    virtual HRESULT HandleResizeBorder(LPCRECT, IOleInPlaceUIWindow*, BOOL) { return E_NOTIMPL; }
    virtual HRESULT HandleTranslateAccelerator(LPMSG, const GUID*, DWORD) { return S_FALSE; }
    virtual HRESULT HandleGetOptionKeyPath(LPOLESTR*, DWORD) { return E_NOTIMPL; }
    virtual HRESULT HandleGetDropTarget(IDropTarget*, IDropTarget**) { return S_FALSE; }
    virtual HRESULT HandleGetExternal(IDispatch**) { return S_FALSE; }
    virtual HRESULT HandleTranslateUrl(DWORD, LPWSTR, LPWSTR*) { return E_NOTIMPL; }
    virtual HRESULT HandleFilterDataObject(IDataObject*, IDataObject**) { return E_NOTIMPL; }
    virtual HRESULT HandleDownload(IMoniker*, IBindCtx*, DWORD, LONG, BINDINFO*, LPCOLESTR, LPCOLESTR, UINT)
    {
        return S_OK;
    }
};

} // namespace SkinUI
