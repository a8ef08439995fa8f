// A windowless text host for the checks that drive text services directly:
// rich, multi-line, word-wrapped 10-point Arial in a client rectangle the
// check sets, and a quiet answer to every other request. A check that
// watches a request overrides it. Header-only, so that each check still
// builds from its one source, against our layer and with MinGW alike.
#pragma once

#include <windows.h>
#include <richedit.h>
#include <textserv.h>

// Every request is answered from fixed values or the three public fields, and every notification
// is accepted and dropped, so text services see a host with no window behind it.
class CheckTextHost : public ITextHost {
public:
    CheckTextHost()
    {
        // The member initialisers zero the whole struct first, so any field not set here, such as
        // the effects and the offset, stays zero.
        m_cf.cbSize = sizeof(m_cf);
        // The mask also claims bold, italic, underline, strikeout and offset, whose values stay
        // zero, so the services take the text as plain with no offset.
        m_cf.dwMask = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_SIZE | CFM_COLOR | CFM_FACE |
                      CFM_OFFSET | CFM_CHARSET;
        // Twips: 200 / 20 = 10 points.
        m_cf.yHeight = 200;
        m_cf.crTextColor = RGB(0, 0, 0);
        m_cf.bCharSet = DEFAULT_CHARSET;
        lstrcpyW(m_cf.szFaceName, L"Arial");
        m_pf.cbSize = sizeof(m_pf);
        // Only the alignment is claimed, and it is left.
        m_pf.dwMask = PFM_ALIGNMENT;
        m_pf.wAlignment = PFA_LEFT;
    }
    virtual ~CheckTextHost() = default;

    // What the host answers when asked; a check changes them and tells the
    // services which property changed.
    RECT client = {0, 0, 300, 200};
    bool transparent = true;
    // TxGetScrollBars passes this back unchanged; zero asks for no scroll bars.
    DWORD scrollBars = 0;

    // No interface is offered for any identifier, and the out pointer is always set to null.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** ppv) override
    {
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    // Counts are not kept, so no Release ever deletes the host; whoever made it ends it.
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

    // A screen device context, which TxReleaseDC gives back the same way.
    HDC STDMETHODCALLTYPE TxGetDC() override { return GetDC(nullptr); }
    INT STDMETHODCALLTYPE TxReleaseDC(HDC hdc) override { return ReleaseDC(nullptr, hdc); }
    BOOL STDMETHODCALLTYPE TxShowScrollBar(INT, BOOL) override { return TRUE; }
    BOOL STDMETHODCALLTYPE TxEnableScrollBar(INT, INT) override { return TRUE; }
    BOOL STDMETHODCALLTYPE TxSetScrollRange(INT, LONG, INT, BOOL) override { return TRUE; }
    BOOL STDMETHODCALLTYPE TxSetScrollPos(INT, INT, BOOL) override { return TRUE; }
    void STDMETHODCALLTYPE TxInvalidateRect(LPCRECT, BOOL) override {}
    void STDMETHODCALLTYPE TxViewChange(BOOL) override {}
    BOOL STDMETHODCALLTYPE TxCreateCaret(HBITMAP, INT, INT) override { return TRUE; }
    BOOL STDMETHODCALLTYPE TxShowCaret(BOOL) override { return TRUE; }
    BOOL STDMETHODCALLTYPE TxSetCaretPos(INT, INT) override { return TRUE; }
    BOOL STDMETHODCALLTYPE TxSetTimer(UINT, UINT) override { return TRUE; }
    void STDMETHODCALLTYPE TxKillTimer(UINT) override {}
    void STDMETHODCALLTYPE TxScrollWindowEx(INT, INT, LPCRECT, LPCRECT, HRGN, LPRECT, UINT) override {}
    void STDMETHODCALLTYPE TxSetCapture(BOOL) override {}
    void STDMETHODCALLTYPE TxSetFocus() override {}
    void STDMETHODCALLTYPE TxSetCursor(HCURSOR, BOOL) override {}
    // Points are left as they are, so screen and client coordinates are treated as one.
    BOOL STDMETHODCALLTYPE TxScreenToClient(LPPOINT) override { return TRUE; }
    BOOL STDMETHODCALLTYPE TxClientToScreen(LPPOINT) override { return TRUE; }
    HRESULT STDMETHODCALLTYPE TxActivate(LONG* plOldState) override
    {
        *plOldState = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE TxDeactivate(LONG) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE TxGetClientRect(LPRECT prc) override
    {
        *prc = client;
        return S_OK;
    }
    // No inset, so the text area is the whole client rectangle.
    HRESULT STDMETHODCALLTYPE TxGetViewInset(LPRECT prc) override
    {
        SetRect(prc, 0, 0, 0, 0);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE TxGetCharFormat(const CHARFORMATW** ppCF) override
    {
        *ppCF = &m_cf;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE TxGetParaFormat(const PARAFORMAT** ppPF) override
    {
        *ppPF = &m_pf;
        return S_OK;
    }
    COLORREF STDMETHODCALLTYPE TxGetSysColor(int nIndex) override { return GetSysColor(nIndex); }
    HRESULT STDMETHODCALLTYPE TxGetBackStyle(TXTBACKSTYLE* pstyle) override
    {
        *pstyle = transparent ? TXTBACK_TRANSPARENT : TXTBACK_OPAQUE;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE TxGetMaxLength(DWORD* plength) override
    {
        *plength = 32767;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE TxGetScrollBars(DWORD* pdwScrollBar) override
    {
        *pdwScrollBar = scrollBars;
        return S_OK;
    }
    // S_FALSE with a zero character reports that no password character is used.
    HRESULT STDMETHODCALLTYPE TxGetPasswordChar(TCHAR* pch) override
    {
        *pch = 0;
        return S_FALSE;
    }
    // Minus one reports no accelerator character.
    HRESULT STDMETHODCALLTYPE TxGetAcceleratorPos(LONG* pcp) override
    {
        *pcp = -1;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE TxGetExtent(LPSIZEL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE OnTxCharFormatChange(const CHARFORMATW*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnTxParaFormatChange(const PARAFORMAT*) override { return S_OK; }
    // Only the requested bits among the three are set: a mask of TXTBIT_MULTILINE |
    // TXTBIT_READONLY gets back just TXTBIT_MULTILINE.
    HRESULT STDMETHODCALLTYPE TxGetPropertyBits(DWORD dwMask, DWORD* pdwBits) override
    {
        *pdwBits = (TXTBIT_RICHTEXT | TXTBIT_MULTILINE | TXTBIT_WORDWRAP) & dwMask;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE TxNotify(DWORD, void*) override { return S_OK; }
    // No input method context, so the services work without one.
    HIMC STDMETHODCALLTYPE TxImmGetContext() override { return nullptr; }
    void STDMETHODCALLTYPE TxImmReleaseContext(HIMC) override {}
    HRESULT STDMETHODCALLTYPE TxGetSelectionBarWidth(LONG* lSelBarWidth) override
    {
        *lSelBarWidth = 0;
        return S_OK;
    }

private:
    CHARFORMATW m_cf = {};
    PARAFORMAT m_pf = {};
};
