// The text host of a rich edit: what the platform's windowless text
// services ask of the window they live in, answered for one CRichEditUI.
// The services draw into the paint manager's DC, show their caret, timers,
// capture and focus through the paint manager, and scroll through the
// control's framework scroll bars. The host keeps the properties the
// services read back (style, formats, client rectangle, limit) and tells
// the services each change with one property bit.
#pragma once

// Windows' own headers want <windows.h> before the rich edit's.
#include <windows.h>

#include <richedit.h>
#include <textserv.h>

namespace SkinUI {

// The text services' interface ids. Windows' own libraries define no symbol
// for them to link against (the rich edit module exports them as data), so
// the host names them itself; their values are fixed by the interfaces.
inline constexpr IID kIIDTextServices = {0x8d33f740, 0xcf58, 0x11ce, {0xa8, 0x9d, 0x00, 0xaa, 0x00, 0x6c, 0xad, 0xc5}};
inline constexpr IID kIIDTextHost = {0xc5bdd8d0, 0xd26e, 0x11ce, {0xa8, 0x9e, 0x00, 0xaa, 0x00, 0x6c, 0xad, 0xc5}};

class CRichEditUI;

class CTxtWinHost : public ITextHost {
public:
    // Property flags of the host.
    static constexpr DWORD kAutoWordSelection = 0x1;
    static constexpr DWORD kWordWrap = 0x2;
    static constexpr DWORD kAllowBeep = 0x4;
    static constexpr DWORD kRichText = 0x8;
    static constexpr DWORD kSaveSelection = 0x10;
    static constexpr DWORD kInPlaceActive = 0x20;
    static constexpr DWORD kTransparent = 0x40;
    static constexpr DWORD kTimerRunning = 0x80;
    static constexpr DWORD kMouseCaptured = 0x100;

    // The maximum length a limit below 1 stands for.
    static constexpr LONG kDefaultMaxLength = 32767;

    CTxtWinHost();
    CTxtWinHost(const CTxtWinHost&) = delete;
    CTxtWinHost& operator=(const CTxtWinHost&) = delete;

    // Builds the default formats from the owner, takes the style (ES_MULTILINE
    // without a creation record) and creates the text services, setting the
    // record's text. False when the services cannot be loaded or created,
    // or refuse the text; the host is then of no use.
    bool Init(CRichEditUI* pOwner, const CREATESTRUCTW* pcs);
    ITextServices* GetTextServices() const { return m_pTextServices; }
    // Replaces the whole text. Text that starts with "{\\rtf" is RTF and is
    // read as such: the services take RTF only as bytes (EM_SETTEXTEX in a
    // narrow code page), and keep what TxSetText gives as characters.
    bool SetText(LPCWSTR pstrText);

    // The rectangle the text occupies, in window client pixels.
    const RECT& GetClientRect() const { return m_rcClient; }
    void SetClientRect(const RECT& rc);
    // The default character format's colour (0xAARRGGBB) and font.
    void SetColor(DWORD dwColor);
    void SetFont(HFONT hFont);
    // Below 1 stands for kDefaultMaxLength.
    void SetLimitText(LONG nChars);
    LONG GetLimitText() const { return m_lMaxLength; }
    bool IsReadOnly() const { return (m_dwStyle & ES_READONLY) != 0; }
    void SetReadOnly(bool bReadOnly);
    bool IsRich() const { return Has(kRichText); }
    void SetRich(bool bRich);
    bool IsWordWrap() const { return Has(kWordWrap); }
    void SetWordWrap(bool bWordWrap);
    void SetTransparent(bool bTransparent);
    void SetSaveSelection(bool bSave);
    void SetSelBarWidth(LONG lWidth);
    DWORD GetStyle() const { return m_dwStyle; }
    bool IsCaptured() const { return Has(kMouseCaptured); }
    bool IsActive() const { return Has(kInPlaceActive); }

    HRESULT OnTxInPlaceActivate(LPCRECT prcClient);
    HRESULT OnTxInPlaceDeactivate();
    // Lets the services set the cursor for a point of the client
    // rectangle; false when the point lies outside it.
    bool DoSetCursor(const POINT& pt);

    // IUnknown.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppvObject) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // ITextHost.
    HDC STDMETHODCALLTYPE TxGetDC() override;
    INT STDMETHODCALLTYPE TxReleaseDC(HDC hdc) override;
    BOOL STDMETHODCALLTYPE TxShowScrollBar(INT fnBar, BOOL fShow) override;
    BOOL STDMETHODCALLTYPE TxEnableScrollBar(INT fuSBFlags, INT fuArrowflags) override;
    BOOL STDMETHODCALLTYPE TxSetScrollRange(INT fnBar, LONG nMinPos, INT nMaxPos, BOOL fRedraw) override;
    BOOL STDMETHODCALLTYPE TxSetScrollPos(INT fnBar, INT nPos, BOOL fRedraw) override;
    void STDMETHODCALLTYPE TxInvalidateRect(LPCRECT prc, BOOL fMode) override;
    void STDMETHODCALLTYPE TxViewChange(BOOL fUpdate) override;
    BOOL STDMETHODCALLTYPE TxCreateCaret(HBITMAP hbmp, INT xWidth, INT yHeight) override;
    BOOL STDMETHODCALLTYPE TxShowCaret(BOOL fShow) override;
    BOOL STDMETHODCALLTYPE TxSetCaretPos(INT x, INT y) override;
    BOOL STDMETHODCALLTYPE TxSetTimer(UINT idTimer, UINT uTimeout) override;
    void STDMETHODCALLTYPE TxKillTimer(UINT idTimer) override;
    void STDMETHODCALLTYPE TxScrollWindowEx(INT dx, INT dy, LPCRECT lprcScroll, LPCRECT lprcClip, HRGN hrgnUpdate,
                                            LPRECT lprcUpdate, UINT fuScroll) override;
    void STDMETHODCALLTYPE TxSetCapture(BOOL fCapture) override;
    void STDMETHODCALLTYPE TxSetFocus() override;
    void STDMETHODCALLTYPE TxSetCursor(HCURSOR hcur, BOOL fText) override;
    BOOL STDMETHODCALLTYPE TxScreenToClient(LPPOINT lppt) override;
    BOOL STDMETHODCALLTYPE TxClientToScreen(LPPOINT lppt) override;
    HRESULT STDMETHODCALLTYPE TxActivate(LONG* plOldState) override;
    HRESULT STDMETHODCALLTYPE TxDeactivate(LONG lNewState) override;
    HRESULT STDMETHODCALLTYPE TxGetClientRect(LPRECT prc) override;
    HRESULT STDMETHODCALLTYPE TxGetViewInset(LPRECT prc) override;
    HRESULT STDMETHODCALLTYPE TxGetCharFormat(const CHARFORMATW** ppCF) override;
    HRESULT STDMETHODCALLTYPE TxGetParaFormat(const PARAFORMAT** ppPF) override;
    COLORREF STDMETHODCALLTYPE TxGetSysColor(int nIndex) override;
    HRESULT STDMETHODCALLTYPE TxGetBackStyle(TXTBACKSTYLE* pstyle) override;
    HRESULT STDMETHODCALLTYPE TxGetMaxLength(DWORD* plength) override;
    HRESULT STDMETHODCALLTYPE TxGetScrollBars(DWORD* pdwScrollBar) override;
    HRESULT STDMETHODCALLTYPE TxGetPasswordChar(TCHAR* pch) override;
    HRESULT STDMETHODCALLTYPE TxGetAcceleratorPos(LONG* pcp) override;
    HRESULT STDMETHODCALLTYPE TxGetExtent(LPSIZEL lpExtent) override;
    HRESULT STDMETHODCALLTYPE OnTxCharFormatChange(const CHARFORMATW* pcf) override;
    HRESULT STDMETHODCALLTYPE OnTxParaFormatChange(const PARAFORMAT* ppf) override;
    HRESULT STDMETHODCALLTYPE TxGetPropertyBits(DWORD dwMask, DWORD* pdwBits) override;
    HRESULT STDMETHODCALLTYPE TxNotify(DWORD iNotify, void* pv) override;
    HIMC STDMETHODCALLTYPE TxImmGetContext() override;
    void STDMETHODCALLTYPE TxImmReleaseContext(HIMC himc) override;
    HRESULT STDMETHODCALLTYPE TxGetSelectionBarWidth(LONG* lSelBarWidth) override;

    // Deactivates and releases the text services; Release calls it when the
    // last reference goes.
    virtual ~CTxtWinHost();

private:
    bool Has(DWORD dwFlag) const { return (m_dwFlags & dwFlag) != 0; }
    void SetFlag(DWORD dwFlag, bool bOn) { m_dwFlags = bOn ? (m_dwFlags | dwFlag) : (m_dwFlags & ~dwFlag); }
    // Tells the services that one property changed.
    void PropertyChanged(DWORD dwBit);
    // The window the owner paints in, or null while it has no manager.
    HWND PaintWindow() const;
    // Whether the owner's manager draws the caret itself (layered windows).
    bool UsesManagerCaret() const;
    // The default character format takes the font's height, effects,
    // character set, pitch and face.
    void ApplyFont(HFONT hFont);
    void InitDefaultCharFormat();
    void InitDefaultParaFormat();

    ULONG m_cRefs;
    CRichEditUI* m_pOwner;
    ITextServices* m_pTextServices;
    HMODULE m_hRichEditModule;
    DWORD m_dwFlags;
    DWORD m_dwStyle;
    CHARFORMAT2W m_cf;
    PARAFORMAT2 m_pf;
    RECT m_rcClient;
    SIZEL m_sizelExtent;
    LONG m_lMaxLength;
    LONG m_lSelBarWidth;
    LONG m_laccelpos;
    WCHAR m_chPasswordChar;
};

} // namespace SkinUI
