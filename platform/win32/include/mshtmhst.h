// The document host: IDocHostUIHandler, through which a hosted browser asks
// its host about menus, borders, keys, addresses and data, and the command
// group the browser sends its host's commands in.
#pragma once

#include <docobj.h>
#include <oleidl.h>
#include <windows.h>

// The host fills this in when the browser calls GetHostInfo; cbSize carries the structure's size,
// so both sides can tell which fields the other knows.
typedef struct _DOCHOSTUIINFO {
    ULONG cbSize;
    DWORD dwFlags;
    DWORD dwDoubleClick;
    OLECHAR* pchHostCss;
    OLECHAR* pchHostNS;
} DOCHOSTUIINFO;

// Declared extern "C" so the one definition elsewhere links under its plain, unmangled name from
// any translation unit.
extern "C" const IID IID_IDocHostUIHandler;
extern "C" const GUID CGID_DocHostCommandHandler;

// The browser calls these through vtable slots in the order they are declared here, after
// IUnknown's three, so adding, removing or reordering a method shifts every later slot and breaks
// the binary interface.
struct IDocHostUIHandler : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE ShowContextMenu(DWORD dwID, POINT* ppt, IUnknown* pcmdtReserved,
                                                      IDispatch* pdispReserved) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetHostInfo(DOCHOSTUIINFO* pInfo) = 0;
    virtual HRESULT STDMETHODCALLTYPE ShowUI(DWORD dwID, IOleInPlaceActiveObject* pActiveObject,
                                             IOleCommandTarget* pCommandTarget, IOleInPlaceFrame* pFrame,
                                             IOleInPlaceUIWindow* pDoc) = 0;
    virtual HRESULT STDMETHODCALLTYPE HideUI() = 0;
    virtual HRESULT STDMETHODCALLTYPE UpdateUI() = 0;
    virtual HRESULT STDMETHODCALLTYPE EnableModeless(BOOL fEnable) = 0;
    virtual HRESULT STDMETHODCALLTYPE OnDocWindowActivate(BOOL fActivate) = 0;
    virtual HRESULT STDMETHODCALLTYPE OnFrameWindowActivate(BOOL fActivate) = 0;
    virtual HRESULT STDMETHODCALLTYPE ResizeBorder(LPCRECT prcBorder, IOleInPlaceUIWindow* pUIWindow,
                                                   BOOL fRameWindow) = 0;
    // TranslateAccelerator, by the name it has in a Unicode build.
    virtual HRESULT STDMETHODCALLTYPE TranslateAcceleratorW(LPMSG lpMsg, const GUID* pguidCmdGroup,
                                                            DWORD nCmdID) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetOptionKeyPath(LPOLESTR* pchKey, DWORD dw) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetDropTarget(IDropTarget* pDropTarget, IDropTarget** ppDropTarget) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetExternal(IDispatch** ppDispatch) = 0;
    virtual HRESULT STDMETHODCALLTYPE TranslateUrl(DWORD dwTranslate, LPWSTR pchURLIn, LPWSTR* ppchURLOut) = 0;
    virtual HRESULT STDMETHODCALLTYPE FilterDataObject(IDataObject* pDO, IDataObject** ppDORet) = 0;

protected:
    // A protected, non-virtual destructor keeps callers from deleting through this pointer, so the
    // object's lifetime ends through Release; a virtual destructor would also take vtable slots
    // and shift the methods.
    ~IDocHostUIHandler() = default;
};
