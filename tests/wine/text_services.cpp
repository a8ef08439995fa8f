// What windowless text services (CreateTextServices) make of RTF given to
// them by each way of setting text: TxSetText, EM_SETTEXTEX in a narrow code
// page and in UTF-16, and EM_REPLACESEL. Each line tells the
// text the services then hold and whether the first character is bold, so
// that RTF read as RTF ("bold plain", bold 1) shows apart from RTF kept as
// characters ("{\rtf1...", bold 0). The same source runs against our layer (a
// test compares it with the expected lines) and under Wine
// (scripts/check-under-wine.sh).
#include "CheckTextHost.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

const IID kIIDTextServices = {0x8d33f740, 0xcf58, 0x11ce, {0xa8, 0x9d, 0x00, 0xaa, 0x00, 0x6c, 0xad, 0xc5}};

const char kNarrowRtf[] = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0{\\b bold} plain\\par}";
const WCHAR kWideRtf[] = L"{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0{\\b bold} plain\\par}";

ITextServices* g_services;

// Hands out a string's bytes to EM_STREAMIN.
DWORD CALLBACK StreamFrom(DWORD_PTR cookie, LPBYTE buffer, LONG wanted, LONG* given)
{
    auto* rest = reinterpret_cast<const char**>(cookie);
    LONG count = 0;
    while (count < wanted && (*rest)[count])
        ++count;
    std::memcpy(buffer, *rest, static_cast<size_t>(count));
    *rest += count;
    *given = count;
    return 0;
}

LRESULT Send(UINT msg, WPARAM wparam = 0, LPARAM lparam = 0)
{
    LRESULT result = 0;
    g_services->TxSendMessage(msg, wparam, lparam, &result);
    return result;
}

// The text the services hold, with line breaks and other controls escaped,
// and whether its first character is bold.
void Report(const char* how)
{
    WCHAR buffer[256] = {};
    Send(WM_GETTEXT, 256, reinterpret_cast<LPARAM>(buffer));
    std::string text;
    for (const WCHAR* p = buffer; *p; ++p) {
        if (*p == L'\r')
            text += "\\r";
        else if (*p == L'\n')
            text += "\\n";
        else if (*p >= 0x20 && *p < 0x7F)
            text += static_cast<char>(*p);
        else
            text += '?';
    }
    Send(EM_SETSEL, 0, 1);
    CHARFORMAT2W cf = {};
    cf.cbSize = sizeof(cf);
    Send(EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf));
    std::printf("%s: \"%s\" bold %d\n", how, text.c_str(), (cf.dwMask & CFM_BOLD) && (cf.dwEffects & CFE_BOLD) ? 1 : 0);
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
    CheckTextHost host;
    IUnknown* unknown = nullptr;
    if (FAILED(create(nullptr, &host, &unknown)) || !unknown ||
        FAILED(unknown->QueryInterface(kIIDTextServices, reinterpret_cast<void**>(&g_services)))) {
        std::printf("no text services\n");
        return 1;
    }
    RECT client = {0, 0, 300, 200};
    g_services->OnTxInPlaceActivate(&client);

    g_services->TxSetText(kWideRtf);
    Report("TxSetText");

    // Not checked: WM_SETTEXT. Wine keeps RTF in UTF-16 as characters there
    // (its check for "{\rtf" reads the text as bytes), where Windows'
    // rich edit documents reading text that starts so as RTF; our layer
    // reads it as RTF.

    g_services->TxSetText(L"");
    SETTEXTEX narrow = {ST_DEFAULT, CP_ACP};
    Send(EM_SETTEXTEX, reinterpret_cast<WPARAM>(&narrow), reinterpret_cast<LPARAM>(kNarrowRtf));
    Report("EM_SETTEXTEX CP_ACP");

    g_services->TxSetText(L"");
    SETTEXTEX utf8 = {ST_DEFAULT, CP_UTF8};
    Send(EM_SETTEXTEX, reinterpret_cast<WPARAM>(&utf8), reinterpret_cast<LPARAM>(kNarrowRtf));
    Report("EM_SETTEXTEX CP_UTF8");

    g_services->TxSetText(L"");
    SETTEXTEX wide = {ST_DEFAULT, 1200};
    Send(EM_SETTEXTEX, reinterpret_cast<WPARAM>(&wide), reinterpret_cast<LPARAM>(kWideRtf));
    Report("EM_SETTEXTEX 1200");

    g_services->TxSetText(L"");
    Send(EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(kWideRtf));
    Report("EM_REPLACESEL");

    // RTF ending in a paragraph mark, read over the whole text and into a
    // selection.
    g_services->TxSetText(L"");
    const char* rest = kNarrowRtf;
    EDITSTREAM stream = {reinterpret_cast<DWORD_PTR>(&rest), 0, StreamFrom};
    Send(EM_STREAMIN, SF_RTF, reinterpret_cast<LPARAM>(&stream));
    Report("EM_STREAMIN");

    g_services->TxSetText(L"ab");
    Send(EM_SETSEL, 1, 1);
    SETTEXTEX selection = {ST_SELECTION, CP_ACP};
    Send(EM_SETTEXTEX, reinterpret_cast<WPARAM>(&selection), reinterpret_cast<LPARAM>(kNarrowRtf));
    Report("EM_SETTEXTEX ST_SELECTION");

    g_services->OnTxInPlaceDeactivate();
    g_services->Release();
    unknown->Release();
    return 0;
}
