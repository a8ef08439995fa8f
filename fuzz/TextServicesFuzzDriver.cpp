#include "fuzz/TextServicesFuzzDriver.h"

#include "support/DibCanvas.h"
#include "support/TestTextHost.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace textfuzz {

namespace {

using kestrova::test::TestTextHost;
using kestrova::test::TextServicesUnderTest;

struct Source {
    const uint8_t* data;
    size_t size;
    size_t at = 0;

    bool Done() const { return at >= size; }
    uint8_t Byte() { return at < size ? data[at++] : 0; }
    int Small(int limit) { return Byte() % limit; }
    std::string Bytes(size_t most)
    {
        const size_t count = std::min<size_t>(Byte() % (most + 1), size - std::min(at, size));
        std::string out(reinterpret_cast<const char*>(data + at), count);
        at += count;
        return out;
    }
    std::wstring Text(size_t most)
    {
        std::wstring out;
        const size_t count = Byte() % (most + 1);
        for (size_t i = 0; i < count && !Done(); ++i) {
            const uint8_t b = Byte();
            // Mostly letters and breaks, sometimes CJK and other planes.
            if (b < 0xC0)
                out.push_back(static_cast<wchar_t>(b % 0x60 + 0x20 == 0x7F ? L'\n' : b % 0x60 + 0x20));
            else if (b < 0xE0)
                out.push_back(static_cast<wchar_t>(0x4E00 + (b - 0xC0) * 37));
            else if (b < 0xF0)
                out.push_back(L"\r\n\t\x301\xD83D\x1F600"[b % 6]);
            else
                out.push_back(static_cast<wchar_t>(Byte() << 8 | Byte()));
        }
        return out;
    }
};

struct Buffer {
    std::string bytes;
    size_t read = 0;
};

DWORD CALLBACK Out(DWORD_PTR cookie, LPBYTE data, LONG count, LONG* done)
{
    reinterpret_cast<Buffer*>(cookie)->bytes.append(reinterpret_cast<char*>(data), static_cast<size_t>(count));
    *done = count;
    return 0;
}

DWORD CALLBACK In(DWORD_PTR cookie, LPBYTE data, LONG count, LONG* done)
{
    auto* buffer = reinterpret_cast<Buffer*>(cookie);
    const size_t now = std::min<size_t>(buffer->bytes.size() - buffer->read, static_cast<size_t>(count));
    std::memcpy(data, buffer->bytes.data() + buffer->read, now);
    buffer->read += now;
    *done = static_cast<LONG>(now);
    return 0;
}

LRESULT StreamIn(TextServicesUnderTest& services, WPARAM format, std::string bytes)
{
    Buffer buffer {std::move(bytes), 0};
    EDITSTREAM stream {reinterpret_cast<DWORD_PTR>(&buffer), 0, In};
    return services.Send(EM_STREAMIN, format, reinterpret_cast<LPARAM>(&stream));
}

std::string StreamOut(TextServicesUnderTest& services, WPARAM format)
{
    Buffer buffer;
    EDITSTREAM stream {reinterpret_cast<DWORD_PTR>(&buffer), 0, Out};
    services.Send(EM_STREAMOUT, format, reinterpret_cast<LPARAM>(&stream));
    return buffer.bytes;
}

void Check(bool condition, const char* what)
{
    if (condition)
        return;
    std::fprintf(stderr, "broken: %s\n", what);
    std::abort();
}

// What must hold whatever came before.
void CheckInvariants(TextServicesUnderTest& services)
{
    const std::wstring text = services.Text();
    GETTEXTLENGTHEX length {GTL_NUMCHARS, 1200};
    Check(services.Send(EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&length)) == static_cast<LRESULT>(text.size()),
          "the text's length is the length of its text");
    const CHARRANGE selection = services.Selection();
    Check(selection.cpMin >= 0 && selection.cpMin <= selection.cpMax &&
          selection.cpMax <= static_cast<LONG>(text.size()) + 1,
          "the selection lies in the text");
    Check(services.Send(EM_GETLINECOUNT) >= 1, "there is a line");
}

void RunRtf(const uint8_t* data, size_t size)
{
    TestTextHost host;
    TextServicesUnderTest services(host);
    StreamIn(services, SF_RTF, std::string(reinterpret_cast<const char*>(data), size));
    CheckInvariants(services);
    const std::wstring text = services.Text();
    const std::string rtf = StreamOut(services, SF_RTF);
    TestTextHost otherHost;
    TextServicesUnderTest other(otherHost);
    StreamIn(other, SF_RTF, rtf);
    // What the services write, they read back to the same text.
    Check(other.Text() == text, "RTF written is read back to the same text");
}

void RunMessages(Source& in)
{
    TestTextHost host;
    host.scrollBars = WS_VSCROLL | WS_HSCROLL;
    host.maxLength = 1 << 16;
    TextServicesUnderTest services(host);
    services->OnTxPropertyBitsChange(TXTBIT_SCROLLBARCHANGE | TXTBIT_MAXLENGTHCHANGE, 0);
    static const int kKeys[] = {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, VK_HOME, VK_END, VK_PRIOR, VK_NEXT,
                                VK_BACK, VK_DELETE, VK_RETURN, VK_INSERT, 'A', 'C', 'X', 'V', 'Z', 'Y', 'E', 'R'};
    int steps = 0;
    while (!in.Done() && steps++ < 400) {
        const LONG a = static_cast<LONG>(in.Byte()) - 8;
        const LONG b = static_cast<LONG>(in.Byte()) - 8;
        switch (in.Small(24)) {
        case 0:
            services.Send(WM_CHAR, static_cast<WPARAM>(in.Byte() | in.Byte() << 8));
            break;
        case 1: {
            BYTE state[256] = {};
            const uint8_t held = in.Byte();
            state[VK_SHIFT] = (held & 1) ? 0x80 : 0;
            state[VK_CONTROL] = (held & 2) ? 0x80 : 0;
            SetKeyboardState(state);
            services.Send(WM_KEYDOWN, static_cast<WPARAM>(kKeys[in.Small(sizeof kKeys / sizeof kKeys[0])]));
            BYTE none[256] = {};
            SetKeyboardState(none);
            break;
        }
        case 2:
            services.Select(a * 3, b * 3);
            break;
        case 3: {
            const std::wstring text = in.Text(40);
            services.Send(EM_REPLACESEL, a & 1, reinterpret_cast<LPARAM>(text.c_str()));
            break;
        }
        case 4:
            services.Send(EM_UNDO);
            break;
        case 5:
            services.Send(EM_REDO);
            break;
        case 6: {
            CHARFORMAT2W format {};
            format.cbSize = (a & 1) ? sizeof(CHARFORMAT2W) : sizeof(CHARFORMATW);
            format.dwMask = static_cast<DWORD>(in.Byte() | in.Byte() << 8 | in.Byte() << 24);
            format.dwEffects = static_cast<DWORD>(in.Byte() | in.Byte() << 16);
            format.yHeight = b * 40;
            format.yOffset = a * 20;
            format.crTextColor = RGB(a, b, a ^ b);
            format.wWeight = static_cast<WORD>(b * 10);
            format.crBackColor = RGB(b, a, 0);
            wcscpy(format.szFaceName, (b & 1) ? L"DejaVu Serif" : L"宋体");
            services.Send(EM_SETCHARFORMAT, static_cast<WPARAM>(in.Small(16)), reinterpret_cast<LPARAM>(&format));
            break;
        }
        case 7: {
            PARAFORMAT2 format {};
            format.cbSize = sizeof format;
            format.dwMask = static_cast<DWORD>(in.Byte() | in.Byte() << 24);
            format.wAlignment = static_cast<WORD>(in.Small(6));
            format.dxStartIndent = a * 100;
            format.dxOffset = b * 100;
            format.dxRightIndent = (a - b) * 50;
            format.cTabCount = static_cast<SHORT>(in.Small(40) - 4);
            for (int i = 0; i < MAX_TAB_STOPS; ++i)
                format.rgxTabs[i] = (i + 1) * b * 30;
            services.Send(EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&format));
            break;
        }
        case 8:
        case 9: {
            static const UINT kMouse[] = {WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONUP, WM_LBUTTONDBLCLK};
            services.Send(kMouse[in.Small(4)], MK_LBUTTON, MAKELPARAM(a * 2, b * 2));
            break;
        }
        case 10:
            services.Send(static_cast<UINT>(WM_CUT + in.Small(4))); // cut, copy, paste, clear
            break;
        case 11:
            StreamIn(services, static_cast<WPARAM>((in.Small(2) ? SF_RTF : SF_TEXT) | (a & 1 ? SFF_SELECTION : 0)),
                     in.Bytes(200));
            break;
        case 12:
            StreamOut(services, static_cast<WPARAM>((in.Small(2) ? SF_RTF : SF_TEXT) | (a & 1 ? SFF_SELECTION : 0)));
            break;
        case 13:
            services.Send(EM_SETZOOM, static_cast<WPARAM>(a), b);
            break;
        case 14: {
            static const DWORD kBits[] = {TXTBIT_MULTILINE, TXTBIT_WORDWRAP, TXTBIT_RICHTEXT, TXTBIT_READONLY,
                                          TXTBIT_USEPASSWORD, TXTBIT_HIDESELECTION};
            const DWORD bit = kBits[in.Small(6)];
            host.bits ^= bit;
            services->OnTxPropertyBitsChange(bit, host.bits & bit);
            break;
        }
        case 15: {
            WCHAR line[64];
            const WORD room = static_cast<WORD>(in.Small(64));
            std::memcpy(line, &room, sizeof room);
            services.Send(EM_GETLINE, static_cast<WPARAM>(a), reinterpret_cast<LPARAM>(line));
            services.Send(EM_LINEINDEX, static_cast<WPARAM>(b));
            services.Send(EM_LINELENGTH, static_cast<WPARAM>(a * 4));
            services.Send(EM_EXLINEFROMCHAR, 0, b * 4);
            break;
        }
        case 16: {
            POINTL point {a * 3, b * 3};
            services.Send(EM_CHARFROMPOS, 0, reinterpret_cast<LPARAM>(&point));
            services.Send(EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&point), a * 4);
            break;
        }
        case 17: {
            WCHAR buffer[16];
            GETTEXTEX get {static_cast<DWORD>(in.Small(16) * sizeof(WCHAR)), static_cast<DWORD>(in.Small(4)), 1200,
                           nullptr, nullptr};
            services.Send(EM_GETTEXTEX, reinterpret_cast<WPARAM>(&get), reinterpret_cast<LPARAM>(buffer));
            char narrow[16];
            get.cb = static_cast<DWORD>(in.Small(16));
            get.codepage = CP_UTF8;
            services.Send(EM_GETTEXTEX, reinterpret_cast<WPARAM>(&get), reinterpret_cast<LPARAM>(narrow));
            break;
        }
        case 18:
            services.Send(WM_VSCROLL, MAKEWPARAM(in.Small(9), b));
            services.Send(WM_HSCROLL, MAKEWPARAM(in.Small(9), a));
            break;
        case 19:
            services.Send(EM_AUTOURLDETECT, a & 1);
            services.Send(EM_SETEVENTMASK, 0, ENM_CHANGE | ENM_SELCHANGE | ENM_LINK | ENM_REQUESTRESIZE);
            break;
        case 20: {
            const std::wstring needle = in.Text(6);
            FINDTEXTEXW find {{a, b}, needle.c_str(), {0, 0}};
            services.Send(EM_FINDTEXTEXW, static_cast<WPARAM>(in.Small(8)), reinterpret_cast<LPARAM>(&find));
            services.Send(EM_FINDWORDBREAK, static_cast<WPARAM>(in.Small(8)), a);
            break;
        }
        case 21:
            services.Send(EM_EXLIMITTEXT, 0, b * 8);
            services.Send(EM_SETUNDOLIMIT, static_cast<WPARAM>(in.Small(8)));
            break;
        case 22:
            services.Send(static_cast<UINT>(in.Small(2) ? WM_SETFOCUS : WM_KILLFOCUS));
            services.Send(WM_MOUSEWHEEL, MAKEWPARAM(in.Small(2) ? MK_CONTROL : 0, b * 30));
            break;
        default:
            host.client = {a, b, a + 40 + in.Byte(), b + 20 + in.Byte()};
            services->OnTxPropertyBitsChange(TXTBIT_CLIENTRECTCHANGE, TXTBIT_CLIENTRECTCHANGE);
            break;
        }
        CheckInvariants(services);
    }

    // The text is drawn, whatever it became.
    kestrova::test::DibCanvas canvas(64, 48, RGB(255, 255, 255));
    RECTL bounds {0, 0, 64, 48};
    services->TxDraw(DVASPECT_CONTENT, 0, nullptr, nullptr, canvas.Dc(), nullptr, &bounds, nullptr, nullptr, nullptr, 0,
                     TXTVIEW_ACTIVE);
}

} // namespace

void RunInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return;
    // Each input starts from an empty clipboard, so that it runs the same
    // whatever ran before it.
    if (OpenClipboard(nullptr)) {
        EmptyClipboard();
        CloseClipboard();
    }
    if (data[0] & 1) {
        RunRtf(data + 1, size - 1);
        return;
    }
    Source in {data + 1, size - 1};
    RunMessages(in);
}

} // namespace textfuzz
