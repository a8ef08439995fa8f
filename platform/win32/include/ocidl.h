// OLE controls: the interfaces between a control object and the site that
// hosts it, beyond those of plain embedding (oleidl.h): windowless
// activation, hit testing, the control site, persistence and the site an
// object is given.
#pragma once

#include <oaidl.h>
#include <oleidl.h>

// Declared extern "C" so a QueryInterface anywhere compares against the single definition by its
// unmangled name.
extern "C" const IID IID_IOleControl;
extern "C" const IID IID_IOleControlSite;
extern "C" const IID IID_IPersistStreamInit;
extern "C" const IID IID_IObjectWithSite;
extern "C" const IID IID_IViewObjectEx;
extern "C" const IID IID_IOleInPlaceObjectWindowless;
extern "C" const IID IID_IOleInPlaceSiteEx;
extern "C" const IID IID_IOleInPlaceSiteWindowless;

// OnInPlaceActivateEx's flags.
typedef enum tagACTIVATEFLAGS { ACTIVATE_WINDOWLESS = 1 } ACTIVATEFLAGS;

// IOleInPlaceSiteWindowless::GetDC's flags.
typedef enum tagOLEDCFLAGS { OLEDC_NODRAW = 0x1, OLEDC_PAINTBKGND = 0x2, OLEDC_OFFSCREEN = 0x4 } OLEDCFLAGS;

// What IViewObjectEx::QueryHitPoint finds at a point.
typedef enum tagHITRESULT {
    // The values rise with closeness: HITRESULT_CLOSE reports a point within lCloseHint of the
    // object without being on it.
    HITRESULT_OUTSIDE = 0,
    HITRESULT_TRANSPARENT = 1,
    HITRESULT_CLOSE = 2,
    HITRESULT_HIT = 3
} HITRESULT;

// IOleControlSite::TransformCoords's directions.
typedef enum tagXFORMCOORDS {
    // A call combines one of POSITION or SIZE with one direction: XFORMCOORDS_POSITION |
    // XFORMCOORDS_HIMETRICTOCONTAINER is 0x5 and turns a HIMETRIC point into container units.
    XFORMCOORDS_POSITION = 0x1,
    XFORMCOORDS_SIZE = 0x2,
    XFORMCOORDS_HIMETRICTOCONTAINER = 0x4,
    XFORMCOORDS_CONTAINERTOHIMETRIC = 0x8,
    XFORMCOORDS_EVENTCOMPAT = 0x10
} XFORMCOORDS;

// The container's side of TransformCoords, as floats, against the POINTL that holds HIMETRIC
// units.
typedef struct tagPOINTF {
    FLOAT x;
    FLOAT y;
} POINTF, *LPPOINTF;

// What a control knows of its keyboard mnemonics.
typedef struct tagCONTROLINFO {
    // The caller sets cb to the structure's size before the control fills the rest.
    ULONG cb;
    HACCEL hAccel;
    // The number of entries in the table hAccel holds; zero means the control has no mnemonics.
    USHORT cAccel;
    DWORD dwFlags;
} CONTROLINFO, *LPCONTROLINFO;

// GetNaturalExtent's input: the mode says how the object should size itself, and sizelProposed is
// the size the container suggests.
typedef struct tagExtentInfo {
    ULONG cb;
    DWORD dwExtentMode;
    SIZEL sizelProposed;
} DVEXTENTINFO;

// The container calls this on the control, as OnAmbientPropertyChange after an ambient property
// changes and FreezeEvents to hold back or release the control's events.
struct IOleControl : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetControlInfo(CONTROLINFO* pCI) = 0;
    virtual HRESULT STDMETHODCALLTYPE OnMnemonic(MSG* pMsg) = 0;
    virtual HRESULT STDMETHODCALLTYPE OnAmbientPropertyChange(DISPID dispID) = 0;
    virtual HRESULT STDMETHODCALLTYPE FreezeEvents(BOOL bFreeze) = 0;

protected:
    ~IOleControl() = default;
};

// The control calls this on its site, as OnFocus when it gains or loses focus and TransformCoords
// to convert between HIMETRIC and container units.
struct IOleControlSite : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE OnControlInfoChanged() = 0;
    virtual HRESULT STDMETHODCALLTYPE LockInPlaceActive(BOOL fLock) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetExtendedControl(IDispatch** ppDisp) = 0;
    virtual HRESULT STDMETHODCALLTYPE TransformCoords(POINTL* pPtlHimetric, POINTF* pPtfContainer, DWORD dwFlags) = 0;
    virtual HRESULT STDMETHODCALLTYPE TranslateAccelerator(MSG* pMsg, DWORD grfModifiers) = 0;
    virtual HRESULT STDMETHODCALLTYPE OnFocus(BOOL fGotFocus) = 0;
    virtual HRESULT STDMETHODCALLTYPE ShowPropertyFrame() = 0;

protected:
    ~IOleControlSite() = default;
};

// Deriving from IPersist puts GetClassID first, ahead of these five; a caller readies an object
// with either InitNew, for a fresh one, or Load, from a saved stream, before using it.
struct IPersistStreamInit : public IPersist {
    virtual HRESULT STDMETHODCALLTYPE IsDirty() = 0;
    virtual HRESULT STDMETHODCALLTYPE Load(LPSTREAM pStm) = 0;
    // A true fClearDirty means a later IsDirty answers as if nothing changed since this save.
    virtual HRESULT STDMETHODCALLTYPE Save(LPSTREAM pStm, BOOL fClearDirty) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetSizeMax(ULARGE_INTEGER* pCbSize) = 0;
    virtual HRESULT STDMETHODCALLTYPE InitNew() = 0;

protected:
    ~IPersistStreamInit() = default;
};

struct IObjectWithSite : public IUnknown {
    // Passing null releases the site the object holds.
    virtual HRESULT STDMETHODCALLTYPE SetSite(IUnknown* pUnkSite) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetSite(REFIID riid, void** ppvSite) = 0;

protected:
    ~IObjectWithSite() = default;
};

// Derives from IViewObject2 (declared in oleidl.h), so these six methods follow its GetExtent in
// the vtable.
struct IViewObjectEx : public IViewObject2 {
    virtual HRESULT STDMETHODCALLTYPE GetRect(DWORD dwAspect, LPRECTL pRect) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetViewStatus(DWORD* pdwStatus) = 0;
    virtual HRESULT STDMETHODCALLTYPE QueryHitPoint(DWORD dwAspect, LPCRECT pRectBounds, POINT ptlLoc,
                                                    LONG lCloseHint, DWORD* pHitResult) = 0;
    virtual HRESULT STDMETHODCALLTYPE QueryHitRect(DWORD dwAspect, LPCRECT pRectBounds, LPCRECT pRectLoc,
                                                   LONG lCloseHint, DWORD* pHitResult) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetNaturalExtent(DWORD dwAspect, LONG lindex, DVTARGETDEVICE* ptd,
                                                       HDC hicTargetDev, DVEXTENTINFO* pExtentInfo,
                                                       LPSIZEL pSizel) = 0;

protected:
    ~IViewObjectEx() = default;
};

// A windowless object has no HWND, so its site hands it the window's messages through
// OnWindowMessage.
struct IOleInPlaceObjectWindowless : public IOleInPlaceObject {
    // Messages the object does not handle go back to the site through OnDefWindowMessage.
    virtual HRESULT STDMETHODCALLTYPE OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* plResult) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetDropTarget(IDropTarget** ppDropTarget) = 0;

protected:
    ~IOleInPlaceObjectWindowless() = default;
};

struct IOleInPlaceSiteEx : public IOleInPlaceSite {
    virtual HRESULT STDMETHODCALLTYPE OnInPlaceActivateEx(BOOL* pfNoRedraw, DWORD dwFlags) = 0;
    virtual HRESULT STDMETHODCALLTYPE OnInPlaceDeactivateEx(BOOL fNoRedraw) = 0;
    virtual HRESULT STDMETHODCALLTYPE RequestUIActivate() = 0;

protected:
    ~IOleInPlaceSiteEx() = default;
};

// The site of a windowless object lends it capture, focus, invalidation and a DC in place of a
// window of its own.
struct IOleInPlaceSiteWindowless : public IOleInPlaceSiteEx {
    virtual HRESULT STDMETHODCALLTYPE CanWindowlessActivate() = 0;
    virtual HRESULT STDMETHODCALLTYPE GetCapture() = 0;
    virtual HRESULT STDMETHODCALLTYPE SetCapture(BOOL fCapture) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetFocus() = 0;
    virtual HRESULT STDMETHODCALLTYPE SetFocus(BOOL fFocus) = 0;
    // grfFlags takes OLEDCFLAGS values; each DC from GetDC goes back through ReleaseDC on the same
    // site.
    virtual HRESULT STDMETHODCALLTYPE GetDC(LPCRECT pRect, DWORD grfFlags, HDC* phDC) = 0;
    virtual HRESULT STDMETHODCALLTYPE ReleaseDC(HDC hDC) = 0;
    virtual HRESULT STDMETHODCALLTYPE InvalidateRect(LPCRECT pRect, BOOL fErase) = 0;
    virtual HRESULT STDMETHODCALLTYPE InvalidateRgn(HRGN hRGN, BOOL fErase) = 0;
    virtual HRESULT STDMETHODCALLTYPE ScrollRect(INT dx, INT dy, LPCRECT pRectScroll, LPCRECT pRectClip) = 0;
    virtual HRESULT STDMETHODCALLTYPE AdjustRect(LPRECT prc) = 0;
    virtual HRESULT STDMETHODCALLTYPE OnDefWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam,
                                                         LRESULT* plResult) = 0;

protected:
    ~IOleInPlaceSiteWindowless() = default;
};
