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
#include "CheckTextHost.h"

#include <cstdio>
#include <string>

namespace {

const IID kIIDTextServices = {0x8d33f740, 0xcf58, 0x11ce, {0xa8, 0x9d, 0x00, 0xaa, 0x00, 0x6c, 0xad, 0xc5}};

// A host that writes down every request about a bar; the check sets its
// client rectangle and back style.
class Host : public CheckTextHost {
public:
    explicit Host(DWORD bars)
    {
        scrollBars = bars;
        client = RECT{0, 0, 0, 0};
        transparent = false;
    }

    // The requests written down since the last call, or "-" for none.
    std::string TakeRequests()
    {
        std::string taken = m_requests.empty() ? std::string("-") : m_requests;
        m_requests.clear();
        return taken;
    }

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
    // platforms: they are not written down (the base answers them quietly).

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

    std::string m_requests;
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
