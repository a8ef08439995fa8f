// The windowless text services: the engine of the rich edit control, driven
// by a host through ITextServices and asking the host for everything of the
// window it lives in through ITextHost. The vtables are in the platform's
// order, so a host written for the platform's text services drives ours.
#pragma once

#include <imm.h>
#include <objidl.h>
#include <oleauto.h>
#include <richedit.h>
#include <unknwn.h>

// The bits a host reports through TxGetPropertyBits and changes through
// OnTxPropertyBitsChange.
#define TXTBIT_RICHTEXT 0x00000001
// The bits whose names end in CHANGE hold no state: passed to OnTxPropertyBitsChange, they say
// which host property changed and has to be asked for again.
#define TXTBIT_MULTILINE 0x00000002
#define TXTBIT_READONLY 0x00000004
#define TXTBIT_SHOWACCELERATOR 0x00000008
#define TXTBIT_USEPASSWORD 0x00000010
#define TXTBIT_HIDESELECTION 0x00000020
#define TXTBIT_SAVESELECTION 0x00000040
#define TXTBIT_AUTOWORDSEL 0x00000080
#define TXTBIT_VERTICAL 0x00000100
#define TXTBIT_SELBARCHANGE 0x00000200
#define TXTBIT_WORDWRAP 0x00000400
#define TXTBIT_ALLOWBEEP 0x00000800
#define TXTBIT_DISABLEDRAG 0x00001000
#define TXTBIT_VIEWINSETCHANGE 0x00002000
#define TXTBIT_BACKSTYLECHANGE 0x00004000
#define TXTBIT_MAXLENGTHCHANGE 0x00008000
#define TXTBIT_SCROLLBARCHANGE 0x00010000
#define TXTBIT_CHARFORMATCHANGE 0x00020000
#define TXTBIT_PARAFORMATCHANGE 0x00040000
#define TXTBIT_EXTENTCHANGE 0x00080000
#define TXTBIT_CLIENTRECTCHANGE 0x00100000
#define TXTBIT_USECURRENTBKG 0x00200000

// TxSendMessage's answer for a key the text services did not use.
#define S_MSG_KEY_IGNORED ((HRESULT)0x00040201L)

// The answer of TxGetBackStyle: transparent leaves the host's background under the text, and
// opaque has the text services fill it.
enum TXTBACKSTYLE {
    TXTBACK_TRANSPARENT = 0,
    TXTBACK_OPAQUE,
};

// The answer of TxQueryHitPoint: CLOSE is a point near the text but not on it, and TRANSPARENT a
// point inside the text area where nothing is drawn.
enum TXTHITRESULT {
    TXTHITRESULT_NOHIT = 0,
    TXTHITRESULT_TRANSPARENT = 1,
    TXTHITRESULT_CLOSE = 2,
    TXTHITRESULT_HIT = 3,
};

// The dwMode of TxGetNaturalSize: one fitting mode, which can be ORed with TXTNS_INCLUDELASTLINE
// or TXTNS_EMU.
enum TXTNATURALSIZE {
    TXTNS_FITTOCONTENT2 = 0,
    TXTNS_FITTOCONTENT = 1,
    TXTNS_ROUNDTOLINE = 2,
    TXTNS_FITTOCONTENT3 = 3,
    TXTNS_FITTOCONTENTWSP = 4,
    TXTNS_INCLUDELASTLINE = 0x40000000,
    // 0x80000000 is too large for an int, so the cast makes this enumerator the negative int with
    // that bit pattern instead of widening the enum's type.
    TXTNS_EMU = (int)0x80000000,
};

enum TXTVIEW {
    TXTVIEW_ACTIVE = 0,
    TXTVIEW_INACTIVE = -1,
};

// What an EN_CHANGE sent to a windowless host carries.
enum CHANGETYPE {
    // Bits combined in dwChangeType: a change to the text that also opens a new undo unit is
    // CN_TEXTCHANGED | CN_NEWUNDO, or 3.
    CN_GENERIC = 0,
    CN_TEXTCHANGED = 1,
    CN_NEWUNDO = 2,
    CN_NEWREDO = 4,
};

// The pv that TxNotify gets with EN_CHANGE points at this record.
struct CHANGENOTIFY {
    DWORD dwChangeType;
    void* pvCookieData;
};

extern "C" const IID IID_ITextServices;
extern "C" const IID IID_ITextHost;

struct ITextServices : public IUnknown {
    // Handles a window message as a window procedure would; *plresult gets what that procedure
    // would return, and S_MSG_KEY_IGNORED tells the host that a key went unused so it can pass the
    // key on.
    virtual HRESULT STDMETHODCALLTYPE TxSendMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT* plresult) = 0;
    // Draws into hdcDraw within lprcBounds. If pfnContinue is given, it is called with dwContinue
    // during a long draw, and a FALSE answer stops the draw.
    virtual HRESULT STDMETHODCALLTYPE TxDraw(DWORD dwDrawAspect, LONG lindex, void* pvAspect, DVTARGETDEVICE* ptd,
                                             HDC hdcDraw, HDC hicTargetDev, LPCRECTL lprcBounds,
                                             LPCRECTL lprcWBounds, LPRECT lprcUpdate,
                                             BOOL(CALLBACK* pfnContinue)(DWORD), DWORD dwContinue,
                                             LONG lViewId) = 0;
    virtual HRESULT STDMETHODCALLTYPE TxGetHScroll(LONG* plMin, LONG* plMax, LONG* plPos, LONG* plPage,
                                                   BOOL* pfEnabled) = 0;
    virtual HRESULT STDMETHODCALLTYPE TxGetVScroll(LONG* plMin, LONG* plMax, LONG* plPos, LONG* plPage,
                                                   BOOL* pfEnabled) = 0;
    virtual HRESULT STDMETHODCALLTYPE OnTxSetCursor(DWORD dwDrawAspect, LONG lindex, void* pvAspect,
                                                    DVTARGETDEVICE* ptd, HDC hdcDraw, HDC hicTargetDev,
                                                    LPCRECT lprcClient, INT x, INT y) = 0;
    virtual HRESULT STDMETHODCALLTYPE TxQueryHitPoint(DWORD dwDrawAspect, LONG lindex, void* pvAspect,
                                                      DVTARGETDEVICE* ptd, HDC hdcDraw, HDC hicTargetDev,
                                                      LPCRECT lprcClient, INT x, INT y, DWORD* pHitResult) = 0;
    virtual HRESULT STDMETHODCALLTYPE OnTxInPlaceActivate(LPCRECT prcClient) = 0;
    virtual HRESULT STDMETHODCALLTYPE OnTxInPlaceDeactivate() = 0;
    virtual HRESULT STDMETHODCALLTYPE OnTxUIActivate() = 0;
    virtual HRESULT STDMETHODCALLTYPE OnTxUIDeactivate() = 0;
    // The caller owns the returned BSTR and frees it with SysFreeString.
    virtual HRESULT STDMETHODCALLTYPE TxGetText(BSTR* pbstrText) = 0;
    virtual HRESULT STDMETHODCALLTYPE TxSetText(LPCWSTR pszText) = 0;
    virtual HRESULT STDMETHODCALLTYPE TxGetCurTargetX(LONG* x) = 0;
    virtual HRESULT STDMETHODCALLTYPE TxGetBaseLinePos(LONG* x) = 0;
    // *pwidth and *pheight bring in a proposed size and carry out the size the content needs under
    // dwMode.
    virtual HRESULT STDMETHODCALLTYPE TxGetNaturalSize(DWORD dwAspect, HDC hdcDraw, HDC hicTargetDev,
                                                       DVTARGETDEVICE* ptd, DWORD dwMode, const SIZEL* psizelExtent,
                                                       LONG* pwidth, LONG* pheight) = 0;
    virtual HRESULT STDMETHODCALLTYPE TxGetDropTarget(IDropTarget** ppDropTarget) = 0;
    // dwMask names the TXTBIT_ bits that changed, and dwBits holds their new values.
    virtual HRESULT STDMETHODCALLTYPE OnTxPropertyBitsChange(DWORD dwMask, DWORD dwBits) = 0;
    virtual HRESULT STDMETHODCALLTYPE TxGetCachedSize(DWORD* pdwWidth, DWORD* pdwHeight) = 0;

protected:
    // The destructor is protected, so an object cannot be deleted through this interface and goes
    // away through Release.
    ~ITextServices() = default;
};

struct ITextHost : public IUnknown {
    // Each DC that TxGetDC returns goes back through TxReleaseDC.
    virtual HDC STDMETHODCALLTYPE TxGetDC() = 0;
    virtual INT STDMETHODCALLTYPE TxReleaseDC(HDC hdc) = 0;
    virtual BOOL STDMETHODCALLTYPE TxShowScrollBar(INT fnBar, BOOL fShow) = 0;
    virtual BOOL STDMETHODCALLTYPE TxEnableScrollBar(INT fuSBFlags, INT fuArrowflags) = 0;
    virtual BOOL STDMETHODCALLTYPE TxSetScrollRange(INT fnBar, LONG nMinPos, INT nMaxPos, BOOL fRedraw) = 0;
    virtual BOOL STDMETHODCALLTYPE TxSetScrollPos(INT fnBar, INT nPos, BOOL fRedraw) = 0;
    virtual void STDMETHODCALLTYPE TxInvalidateRect(LPCRECT prc, BOOL fMode) = 0;
    virtual void STDMETHODCALLTYPE TxViewChange(BOOL fUpdate) = 0;
    virtual BOOL STDMETHODCALLTYPE TxCreateCaret(HBITMAP hbmp, INT xWidth, INT yHeight) = 0;
    virtual BOOL STDMETHODCALLTYPE TxShowCaret(BOOL fShow) = 0;
    virtual BOOL STDMETHODCALLTYPE TxSetCaretPos(INT x, INT y) = 0;
    virtual BOOL STDMETHODCALLTYPE TxSetTimer(UINT idTimer, UINT uTimeout) = 0;
    virtual void STDMETHODCALLTYPE TxKillTimer(UINT idTimer) = 0;
    virtual void STDMETHODCALLTYPE TxScrollWindowEx(INT dx, INT dy, LPCRECT lprcScroll, LPCRECT lprcClip,
                                                    HRGN hrgnUpdate, LPRECT lprcUpdate, UINT fuScroll) = 0;
    virtual void STDMETHODCALLTYPE TxSetCapture(BOOL fCapture) = 0;
    virtual void STDMETHODCALLTYPE TxSetFocus() = 0;
    virtual void STDMETHODCALLTYPE TxSetCursor(HCURSOR hcur, BOOL fText) = 0;
    virtual BOOL STDMETHODCALLTYPE TxScreenToClient(LPPOINT lppt) = 0;
    virtual BOOL STDMETHODCALLTYPE TxClientToScreen(LPPOINT lppt) = 0;
    // TxActivate returns the previous state in plOldState, and passing that to TxDeactivate
    // restores it.
    virtual HRESULT STDMETHODCALLTYPE TxActivate(LONG* plOldState) = 0;
    virtual HRESULT STDMETHODCALLTYPE TxDeactivate(LONG lNewState) = 0;
    virtual HRESULT STDMETHODCALLTYPE TxGetClientRect(LPRECT prc) = 0;
    virtual HRESULT STDMETHODCALLTYPE TxGetViewInset(LPRECT prc) = 0;
    // The host owns the default formats these point to; the services ask again after
    // TXTBIT_CHARFORMATCHANGE or TXTBIT_PARAFORMATCHANGE.
    virtual HRESULT STDMETHODCALLTYPE TxGetCharFormat(const CHARFORMATW** ppCF) = 0;
    virtual HRESULT STDMETHODCALLTYPE TxGetParaFormat(const PARAFORMAT** ppPF) = 0;
    virtual COLORREF STDMETHODCALLTYPE TxGetSysColor(int nIndex) = 0;
    virtual HRESULT STDMETHODCALLTYPE TxGetBackStyle(TXTBACKSTYLE* pstyle) = 0;
    virtual HRESULT STDMETHODCALLTYPE TxGetMaxLength(DWORD* plength) = 0;
    virtual HRESULT STDMETHODCALLTYPE TxGetScrollBars(DWORD* pdwScrollBar) = 0;
    virtual HRESULT STDMETHODCALLTYPE TxGetPasswordChar(TCHAR* pch) = 0;
    virtual HRESULT STDMETHODCALLTYPE TxGetAcceleratorPos(LONG* pcp) = 0;
    virtual HRESULT STDMETHODCALLTYPE TxGetExtent(LPSIZEL lpExtent) = 0;
    virtual HRESULT STDMETHODCALLTYPE OnTxCharFormatChange(const CHARFORMATW* pcf) = 0;
    virtual HRESULT STDMETHODCALLTYPE OnTxParaFormatChange(const PARAFORMAT* ppf) = 0;
    virtual HRESULT STDMETHODCALLTYPE TxGetPropertyBits(DWORD dwMask, DWORD* pdwBits) = 0;
    // iNotify is an EN_ code and pv its record, such as a SELCHANGE for EN_SELCHANGE.
    virtual HRESULT STDMETHODCALLTYPE TxNotify(DWORD iNotify, void* pv) = 0;
    virtual HIMC STDMETHODCALLTYPE TxImmGetContext() = 0;
    virtual void STDMETHODCALLTYPE TxImmReleaseContext(HIMC himc) = 0;
    virtual HRESULT STDMETHODCALLTYPE TxGetSelectionBarWidth(LONG* lSelBarWidth) = 0;

protected:
    ~ITextHost() = default;
};

// Creates text services for a host. The answer is the services' own
// IUnknown (it does not delegate to punkOuter); ask it for IID_ITextServices.
// The host is held, not owned: it must outlive the services.
extern "C" HRESULT WINAPI CreateTextServices(IUnknown* punkOuter, ITextHost* pITextHost, IUnknown** ppUnk);
// The type of CreateTextServices, for a pointer obtained at run time.
typedef HRESULT(WINAPI* PCreateTextServices)(IUnknown* punkOuter, ITextHost* pITextHost, IUnknown** ppUnk);
