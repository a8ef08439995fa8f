// When windowless text services ask their host to show, hide, enable or
// disable a scroll bar. A skin's rich edit lays itself out again whenever
// its host is asked for a bar, so a request that comes with nothing changed
// costs the window a layout (and moves its first focus to a later paint).
// The host here is driven as the framework drives its own: created, given
// its text, made transparent, activated in place before it has a size,
// then given a client rectangle, the same one again, a taller one and the
// first again. Each line tells the requests one step brought, for each kind
// of scroll-bar style and for text that overflows the first rectangle and
// text that does not. The same source runs against our layer (a test
// compares it with the expected lines) and under Wine
// (scripts/check-under-wine.sh).
#include <windows.h>
#include <richedit.h>
#include <textserv.h>

#include <cstdio>
#include <string>

namespace {

const IID kIIDTextServices = {0x8d33f740, 0xcf58, 0x11ce, {0xa8, 0x9d, 0x00, 0xaa, 0x00, 0x6c, 0xad, 0xc5}};

// A host whose client rectangle and scroll-bar style the check sets, and
// which writes down every request about a bar.
class Host : public ITextHost {
public:
    explicit Host(DWORD scrollBars) : m_scrollBars(scrollBars)
    {
        m_cf.cbSize = sizeof(m_cf);
        m_cf.dwMask = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_SIZE | CFM_COLOR | CFM_FACE |
                      CFM_OFFSET | CFM_CHARSET;
        m_cf.yHeight = 200;
        m_cf.crTextColor = RGB(0, 0, 0);
        m_cf.bCharSet = DEFAULT_CHARSET;
        lstrcpyW(m_cf.szFaceName, L"Arial");
        m_pf.cbSize = sizeof(m_pf);
        m_pf.dwMask = PFM_ALIGNMENT;
        m_pf.wAlignment = PFA_LEFT;
    }

    // The requests written down since the last call, or "-" for none.
    std::string TakeRequests()
    {
        std::string taken = m_requests.empty() ? std::string("-") : m_requests;
        m_requests.clear();
        return taken;
    }

    RECT client = {0, 0, 0, 0};
    bool transparent = false;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** ppv) override
    {
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

    HDC STDMETHODCALLTYPE TxGetDC() override { return GetDC(nullptr); }
    INT STDMETHODCALLTYPE TxReleaseDC(HDC hdc) override { return ReleaseDC(nullptr, hdc); }
    BOOL STDMETHODCALLTYPE TxShowScrollBar(INT bar, BOOL show) override
    {
        Write("show " + Bar(bar) + (show ? " 1" : " 0"));
        return TRUE;
    }
    BOOL STDMETHODCALLTYPE TxEnableScrollBar(INT bar, INT arrows) override
    {
        Write("enable " + Bar(bar) + (arrows == ESB_DISABLE_BOTH ? " off" : arrows == ESB_ENABLE_BOTH ? " on" : " ?"));
        return TRUE;
    }
    // Ranges and positions follow the fonts, which differ between
    // platforms: they are not written down.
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
        *pdwScrollBar = m_scrollBars;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE TxGetPasswordChar(TCHAR* pch) override
    {
        *pch = 0;
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE TxGetAcceleratorPos(LONG* pcp) override
    {
        *pcp = -1;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE TxGetExtent(LPSIZEL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE OnTxCharFormatChange(const CHARFORMATW*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnTxParaFormatChange(const PARAFORMAT*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE TxGetPropertyBits(DWORD dwMask, DWORD* pdwBits) override
    {
        *pdwBits = (TXTBIT_RICHTEXT | TXTBIT_MULTILINE | TXTBIT_WORDWRAP) & dwMask;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE TxNotify(DWORD, void*) override { return S_OK; }
    HIMC STDMETHODCALLTYPE TxImmGetContext() override { return nullptr; }
    void STDMETHODCALLTYPE TxImmReleaseContext(HIMC) override {}
    HRESULT STDMETHODCALLTYPE TxGetSelectionBarWidth(LONG* lSelBarWidth) override
    {
        *lSelBarWidth = 0;
        return S_OK;
    }

private:
    static std::string Bar(INT bar)
    {
        return bar == SB_VERT ? "vert" : bar == SB_HORZ ? "horz" : bar == SB_BOTH ? "both" : "?";
    }
    void Write(const std::string& request)
    {
        if (!m_requests.empty())
            m_requests += ", ";
        m_requests += request;
    }

    DWORD m_scrollBars;
    std::string m_requests;
    CHARFORMATW m_cf = {};
    PARAFORMAT m_pf = {};
};

struct Case {
    const char* name;
    DWORD scrollBars;
    int lines;
};

// Forty lines overflow a 100-pixel client area in any face; one line fits.
const Case kCases[] = {
    {"vscroll disablenoscroll, long", WS_VSCROLL | ES_DISABLENOSCROLL, 40},
    {"vscroll disablenoscroll, short", WS_VSCROLL | ES_DISABLENOSCROLL, 1},
    {"vscroll autovscroll, long", WS_VSCROLL | ES_AUTOVSCROLL, 40},
    {"vscroll autovscroll, short", WS_VSCROLL | ES_AUTOVSCROLL, 1},
    {"none, long", 0, 40},
};

void Run(PCreateTextServices create, const Case& c)
{
    Host host(c.scrollBars);
    IUnknown* unknown = nullptr;
    ITextServices* services = nullptr;
    if (FAILED(create(nullptr, &host, &unknown)) || !unknown ||
        FAILED(unknown->QueryInterface(kIIDTextServices, reinterpret_cast<void**>(&services)))) {
        std::printf("%s: no text services\n", c.name);
        return;
    }
    auto step = [&](const char* what) { std::printf("%s: %s: %s\n", c.name, what, host.TakeRequests().c_str()); };
    step("created");

    std::wstring text;
    for (int i = 0; i < c.lines; ++i)
        text += i + 1 < c.lines ? L"line\r" : L"line";
    services->TxSetText(text.c_str());
    step("text set");

    host.transparent = true;
    services->OnTxPropertyBitsChange(TXTBIT_BACKSTYLECHANGE, TXTBIT_BACKSTYLECHANGE);
    step("made transparent");

    services->OnTxInPlaceActivate(nullptr);
    step("activated without a size");

    const RECT first = {0, 0, 300, 100};
    const RECT tall = {0, 0, 300, 2000};
    const struct {
        const char* what;
        RECT rect;
    } sizes[] = {
        {"first client rectangle", first},
        {"same rectangle again", first},
        {"taller rectangle", tall},
        {"first rectangle again", first},
    };
    for (const auto& size : sizes) {
        host.client = size.rect;
        services->OnTxPropertyBitsChange(TXTBIT_CLIENTRECTCHANGE, TXTBIT_CLIENTRECTCHANGE);
        step(size.what);
    }

    services->OnTxInPlaceDeactivate();
    services->Release();
    unknown->Release();
}

} // namespace

int main()
{
    HMODULE module = LoadLibraryW(L"msftedit.dll");
    auto create = module ? reinterpret_cast<PCreateTextServices>(
                               reinterpret_cast<void*>(GetProcAddress(module, "CreateTextServices")))
                         : nullptr;
    if (!create) {
        std::printf("no CreateTextServices\n");
        return 1;
    }
    for (const Case& c : kCases)
        Run(create, c);
    return 0;
}
