// The "RichEdit50W" window: the text services hosted in a window of their
// own, as the platform's rich edit library offers them to dialogs and
// programs. The host answers for the window (its DC, caret, timers, scroll
// bars and styles) and turns the services' notifications into the parent's
// WM_COMMAND and WM_NOTIFY messages.
#include <layer/RichEditClasses.h>

#include <imm.h>
#include <textserv.h>
#include <windows.h>

#include <mutex>

namespace {

class WindowHost final : public ITextHost {
public:
    explicit WindowHost(HWND hwnd, DWORD style)
        : m_hwnd(hwnd)
        , m_style(style)
    {
        // The default character format handed to the services through TxGetCharFormat; the mask
        // marks every listed field as set, and yHeight is in twips, so 200 is 10 points.
        m_charFormat.cbSize = sizeof m_charFormat;
        m_charFormat.dwMask = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_SIZE | CFM_COLOR |
                              CFM_FACE | CFM_OFFSET | CFM_CHARSET;
        m_charFormat.dwEffects = CFE_AUTOCOLOR;
        m_charFormat.yHeight = 200;
        m_charFormat.bCharSet = DEFAULT_CHARSET;
        wcscpy(m_charFormat.szFaceName, L"Segoe UI");
        m_paraFormat.cbSize = sizeof m_paraFormat;
        m_paraFormat.dwMask = PFM_ALIGNMENT | PFM_STARTINDENT | PFM_RIGHTINDENT | PFM_OFFSET;
        // ES_CENTER is tested before ES_RIGHT, so a style with both bits centres.
        m_paraFormat.wAlignment = (style & ES_CENTER) ? PFA_CENTER : (style & ES_RIGHT) ? PFA_RIGHT : PFA_LEFT;
    }

    ITextServices* Services() const { return m_services; }
    void SetServices(ITextServices* services) { m_services = services; }
    DWORD Style() const { return m_style; }

    // Answers only for IUnknown and ITextHost, returning this object with one more reference.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override
    {
        if (riid == IID_IUnknown || riid == IID_ITextHost) {
            *ppv = this;
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_references; }
    // The host deletes itself when the last reference goes; the window's own reference is dropped
    // at WM_NCDESTROY or on a failed WM_NCCREATE.
    ULONG STDMETHODCALLTYPE Release() override
    {
        const ULONG left = --m_references;
        if (left == 0)
            delete this;
        return left;
    }

    // Each DC from GetDC is paired with TxReleaseDC by the services.
    HDC STDMETHODCALLTYPE TxGetDC() override { return GetDC(m_hwnd); }
    INT STDMETHODCALLTYPE TxReleaseDC(HDC hdc) override { return ReleaseDC(m_hwnd, hdc); }
    // The layer's windows draw no scroll bars of their own: the ranges are
    // kept by the services and asked for with their scroll messages.
    BOOL STDMETHODCALLTYPE TxShowScrollBar(INT, BOOL) override { return TRUE; }
    BOOL STDMETHODCALLTYPE TxEnableScrollBar(INT, INT) override { return TRUE; }
    BOOL STDMETHODCALLTYPE TxSetScrollRange(INT, LONG, INT, BOOL) override { return TRUE; }
    BOOL STDMETHODCALLTYPE TxSetScrollPos(INT, INT, BOOL) override { return TRUE; }
    void STDMETHODCALLTYPE TxInvalidateRect(LPCRECT prc, BOOL fMode) override { InvalidateRect(m_hwnd, prc, fMode); }
    void STDMETHODCALLTYPE TxViewChange(BOOL fUpdate) override
    {
        if (fUpdate)
            UpdateWindow(m_hwnd);
    }
    BOOL STDMETHODCALLTYPE TxCreateCaret(HBITMAP hbmp, INT xWidth, INT yHeight) override
    {
        return CreateCaret(m_hwnd, hbmp, xWidth, yHeight);
    }
    BOOL STDMETHODCALLTYPE TxShowCaret(BOOL fShow) override { return fShow ? ShowCaret(m_hwnd) : HideCaret(m_hwnd); }
    BOOL STDMETHODCALLTYPE TxSetCaretPos(INT x, INT y) override { return SetCaretPos(x, y); }
    BOOL STDMETHODCALLTYPE TxSetTimer(UINT idTimer, UINT uTimeout) override
    {
        return SetTimer(m_hwnd, idTimer, uTimeout, nullptr) != 0;
    }
    void STDMETHODCALLTYPE TxKillTimer(UINT idTimer) override { KillTimer(m_hwnd, idTimer); }
    // The window is not scrolled by bits: the whole client area is invalidated and redrawn through
    // WM_PAINT instead.
    void STDMETHODCALLTYPE TxScrollWindowEx(INT, INT, LPCRECT, LPCRECT, HRGN, LPRECT, UINT) override
    {
        InvalidateRect(m_hwnd, nullptr, FALSE);
    }
    // Capture is released only when this window holds it, so a release never takes capture away
    // from another window.
    void STDMETHODCALLTYPE TxSetCapture(BOOL fCapture) override
    {
        if (fCapture)
            SetCapture(m_hwnd);
        else if (GetCapture() == m_hwnd)
            ReleaseCapture();
    }
    void STDMETHODCALLTYPE TxSetFocus() override { SetFocus(m_hwnd); }
    void STDMETHODCALLTYPE TxSetCursor(HCURSOR hcur, BOOL) override { SetCursor(hcur); }
    BOOL STDMETHODCALLTYPE TxScreenToClient(LPPOINT lppt) override { return ScreenToClient(m_hwnd, lppt); }
    BOOL STDMETHODCALLTYPE TxClientToScreen(LPPOINT lppt) override { return ClientToScreen(m_hwnd, lppt); }
    HRESULT STDMETHODCALLTYPE TxActivate(LONG*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE TxDeactivate(LONG) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE TxGetClientRect(LPRECT prc) override
    {
        return GetClientRect(m_hwnd, prc) ? S_OK : E_FAIL;
    }
    // No inset: the services lay out text over the whole client rectangle.
    HRESULT STDMETHODCALLTYPE TxGetViewInset(LPRECT prc) override
    {
        SetRectEmpty(prc);
        return S_OK;
    }
    // The CHARFORMAT2W member is handed out as a CHARFORMATW; its cbSize tells the services which
    // size they were given.
    HRESULT STDMETHODCALLTYPE TxGetCharFormat(const CHARFORMATW** ppCF) override
    {
        *ppCF = reinterpret_cast<const CHARFORMATW*>(&m_charFormat);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE TxGetParaFormat(const PARAFORMAT** ppPF) override
    {
        *ppPF = reinterpret_cast<const PARAFORMAT*>(&m_paraFormat);
        return S_OK;
    }
    COLORREF STDMETHODCALLTYPE TxGetSysColor(int nIndex) override { return GetSysColor(nIndex); }
    HRESULT STDMETHODCALLTYPE TxGetBackStyle(TXTBACKSTYLE* pstyle) override
    {
        *pstyle = TXTBACK_OPAQUE;
        return S_OK;
    }
    // The services limit the text to 32767 characters, whatever the window style.
    HRESULT STDMETHODCALLTYPE TxGetMaxLength(DWORD* plength) override
    {
        *plength = 32767;
        return S_OK;
    }
    // Only the scroll-related style bits are passed on, so the services see the same scroll
    // options the window was created with.
    HRESULT STDMETHODCALLTYPE TxGetScrollBars(DWORD* pdwScrollBar) override
    {
        *pdwScrollBar = m_style & (WS_VSCROLL | WS_HSCROLL | ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_DISABLENOSCROLL);
        return S_OK;
    }
    // The character is always '*'; S_FALSE tells the services not to use it unless ES_PASSWORD is
    // set.
    HRESULT STDMETHODCALLTYPE TxGetPasswordChar(TCHAR* pch) override
    {
        *pch = L'*';
        return (m_style & ES_PASSWORD) ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE TxGetAcceleratorPos(LONG* pcp) override
    {
        *pcp = -1;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE TxGetExtent(LPSIZEL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE OnTxCharFormatChange(const CHARFORMATW*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnTxParaFormatChange(const PARAFORMAT*) override { return S_OK; }
    // Starts from rich text and maps edit styles to property bits; word wrap is set only for a
    // multiline window with no horizontal scrolling, and the result is masked to the bits asked
    // for.
    HRESULT STDMETHODCALLTYPE TxGetPropertyBits(DWORD dwMask, DWORD* pdwBits) override
    {
        DWORD bits = TXTBIT_RICHTEXT;
        if (m_style & ES_MULTILINE)
            bits |= TXTBIT_MULTILINE;
        if (m_style & ES_READONLY)
            bits |= TXTBIT_READONLY;
        if (m_style & ES_PASSWORD)
            bits |= TXTBIT_USEPASSWORD;
        if (!(m_style & ES_NOHIDESEL))
            bits |= TXTBIT_HIDESELECTION;
        if ((m_style & ES_MULTILINE) && !(m_style & (WS_HSCROLL | ES_AUTOHSCROLL)))
            bits |= TXTBIT_WORDWRAP;
        *pdwBits = bits & dwMask;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE TxNotify(DWORD iNotify, void* pv) override
    {
        // A window with no parent sends no notifications and reports them as handled.
        HWND parent = GetParent(m_hwnd);
        if (!parent)
            return S_OK;
        const int id = GetDlgCtrlID(m_hwnd);
        // The edit control's codes go as WM_COMMAND, the rich edit's own as
        // WM_NOTIFY with their record.
        if (iNotify < EN_MSGFILTER) {
            SendMessageW(parent, WM_COMMAND, MAKEWPARAM(id, iNotify), reinterpret_cast<LPARAM>(m_hwnd));
            return S_OK;
        }
        // WM_NOTIFY needs the services' record to carry the header, so a null record sends
        // nothing.
        if (!pv)
            return S_OK;
        auto* header = static_cast<NMHDR*>(pv);
        header->hwndFrom = m_hwnd;
        header->idFrom = static_cast<UINT_PTR>(id);
        header->code = iNotify;
        // A nonzero answer from the parent becomes S_FALSE, which turns down the change the
        // notification asked about.
        return SendMessageW(parent, WM_NOTIFY, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(pv)) ? S_FALSE : S_OK;
    }
    HIMC STDMETHODCALLTYPE TxImmGetContext() override { return ImmGetContext(m_hwnd); }
    void STDMETHODCALLTYPE TxImmReleaseContext(HIMC himc) override { ImmReleaseContext(m_hwnd, himc); }
    HRESULT STDMETHODCALLTYPE TxGetSelectionBarWidth(LONG* lSelBarWidth) override
    {
        *lSelBarWidth = 0;
        return S_OK;
    }

private:
    // Starts at one: the reference owned by the window itself.
    ULONG m_references = 1;
    HWND m_hwnd;
    DWORD m_style;
    ITextServices* m_services = nullptr;
    CHARFORMAT2W m_charFormat {};
    PARAFORMAT2 m_paraFormat {};
};

// Slot 0 of the window's extra bytes, sized by cbWndExtra at registration; it reads null before
// WM_NCCREATE stores the host and after WM_NCDESTROY clears it.
WindowHost* HostOf(HWND hwnd)
{
    return reinterpret_cast<WindowHost*>(GetWindowLongPtrW(hwnd, 0));
}

LRESULT CALLBACK RichEditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Messages sent before WM_NCCREATE, or after WM_NCDESTROY, find no host and go to
    // DefWindowProcW at the end.
    WindowHost* host = HostOf(hwnd);
    switch (message) {
    case WM_NCCREATE: {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        // The host is created with one reference, owned by the window.
        auto* made = new WindowHost(hwnd, static_cast<DWORD>(create->style));
        IUnknown* unknown = nullptr;
        ITextServices* services = nullptr;
        // When the services cannot be created or lack ITextServices, the host's own reference is
        // dropped and FALSE makes window creation fail.
        if (FAILED(CreateTextServices(nullptr, made, &unknown)) ||
            FAILED(unknown->QueryInterface(IID_ITextServices, reinterpret_cast<void**>(&services)))) {
            if (unknown)
                unknown->Release();
            made->Release();
            return FALSE;
        }
        // Only the ITextServices pointer is kept; the IUnknown from CreateTextServices is released
        // at once.
        unknown->Release();
        made->SetServices(services);
        SetWindowLongPtrW(hwnd, 0, reinterpret_cast<LONG_PTR>(made));
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    // WM_CREATE follows a successful WM_NCCREATE, so the host is present; the services are
    // activated in place over the client rectangle before they receive any text.
    case WM_CREATE: {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        RECT client {};
        GetClientRect(hwnd, &client);
        host->Services()->OnTxInPlaceActivate(&client);
        // The window's name is its first text, set as WM_SETTEXT sets it.
        if (create->lpszName && !IS_INTRESOURCE(create->lpszName)) {
            LRESULT ignored = 0;
            host->Services()->TxSendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(create->lpszName), &ignored);
        }
        return 0;
    }
    case WM_NCDESTROY:
        if (host) {
            // The slot is cleared first, so any message that arrives during teardown takes the
            // no-host path. The services are deactivated and released before the host's reference
            // is dropped.
            SetWindowLongPtrW(hwnd, 0, 0);
            host->Services()->OnTxInPlaceDeactivate();
            host->Services()->Release();
            host->Release();
        }
        return DefWindowProcW(hwnd, message, wParam, lParam);
    case WM_SIZE:
        if (host)
            host->Services()->OnTxPropertyBitsChange(TXTBIT_CLIENTRECTCHANGE, TXTBIT_CLIENTRECTCHANGE);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        // BeginPaint and EndPaint run even without a host, so the update region is still
        // validated.
        HDC dc = BeginPaint(hwnd, &paint);
        if (host) {
            RECT client {};
            GetClientRect(hwnd, &client);
            host->Services()->TxDraw(DVASPECT_CONTENT, -1, nullptr, nullptr, dc, nullptr,
                                     reinterpret_cast<LPCRECTL>(&client), nullptr, &paint.rcPaint, nullptr, 0,
                                     TXTVIEW_ACTIVE);
        }
        EndPaint(hwnd, &paint);
        return 0;
    }
    // Erasing is left to TxDraw, which paints an opaque background as TxGetBackStyle reports.
    case WM_ERASEBKGND:
        return 1;
    case WM_GETDLGCODE:
        // Multiline windows take every key, Enter and Tab included, away from dialog navigation.
        return DLGC_WANTCHARS | DLGC_WANTARROWS | ((host && (host->Style() & ES_MULTILINE)) ? DLGC_WANTALLKEYS : 0);
    case WM_NCHITTEST:
        return HTCLIENT;
    default:
        break;
    }
    if (!host)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    LRESULT result = 0;
    // Every other message goes to the services; S_FALSE means they did not handle it, and
    // DefWindowProcW gets it.
    const HRESULT hr = host->Services()->TxSendMessage(message, wParam, lParam, &result);
    if (hr == S_FALSE)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    return result;
}

} // namespace

bool win32::RegisterRichEditClasses()
{
    // The classes are registered once per process; later calls return the first result.
    static bool registered = [] {
        bool all = true;
        for (const wchar_t* name : {RICHEDIT_CLASS50W, MSFTEDIT_CLASS}) {
            WNDCLASSW windowClass {};
            windowClass.style = CS_DBLCLKS | CS_GLOBALCLASS;
            windowClass.lpfnWndProc = RichEditProc;
            // One pointer of extra bytes holds the WindowHost read by HostOf.
            windowClass.cbWndExtra = sizeof(void*);
            windowClass.hCursor = LoadCursorW(nullptr, IDC_IBEAM);
            windowClass.lpszClassName = name;
            // The two names differ only in case, which class names ignore:
            // the second answers that it exists already.
            if (!RegisterClassW(&windowClass) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
                all = false;
        }
        return all;
    }();
    return registered;
}
