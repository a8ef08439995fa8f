/*
 * Turns one fuzzer input into calls on a text services instance held by a test host, and aborts
 * the process when a checked property fails. RunInput empties the clipboard and reads the first
 * byte to choose a path. One path is RunRtf, a write-then-read round trip through two separate
 * instances. The other is RunMessages, which consumes the rest through a Source cursor one step at
 * a time and runs CheckInvariants after every step. Each step draws its operands and its kind from
 * the same cursor, so one input always replays the same sequence. Streams pass through a Buffer
 * that the In and Out callbacks read or fill through the cookie.
 */
#include "fuzz/TextServicesFuzzDriver.h"

#include "support/DibCanvas.h"
#include "support/TestTextHost.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace textfuzz {

namespace {

using kestrova::test::TestTextHost;
using kestrova::test::TextServicesUnderTest;

// Cursor over the fuzzer bytes; every reader past the end yields 0 instead of failing, so a short
// input still drives complete steps with zero operands.
struct Source {
    const uint8_t* data;
    size_t size;
    size_t at = 0;

    bool Done() const { return at >= size; }
    uint8_t Byte() { return at < size ? data[at++] : 0; }
    // Result lies in 0..limit-1; limit must be nonzero.
    int Small(int limit) { return Byte() % limit; }
    std::string Bytes(size_t most)
    {
        // Length is one byte modulo most+1, cut to the bytes left: with most 120, a byte of 200
        // asks for 79, and with 30 bytes remaining that gives 30.
        const size_t count = std::min<size_t>(Byte() % (most + 1), size - std::min(at, size));
        std::string out(reinterpret_cast<const char*>(data + at), count);
        at += count;
        return out;
    }
    std::wstring Text(size_t most)
    {
        std::wstring out;
        const size_t count = Byte() % (most + 1);
        // Up to most characters, fewer when the input ends first.
        for (size_t i = 0; i < count && !Done(); ++i) {
            // A byte below 0xC0 becomes 0x20..0x7F, with 0x7F turned into a line feed: 0x41 gives
            // 'a' and 0x5F gives a line feed. 0xC0..0xDF picks one of 32 ideographs spaced 37
            // apart from 0x4E00. 0xE0..0xEF picks a table entry by b % 6. From 0xF0, two further
            // bytes make any 16-bit unit.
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

// Stream bytes with a read cursor; In consumes from read onward and Out appends, so each Buffer
// serves one direction of one stream.
struct Buffer {
    std::string bytes;
    size_t read = 0;
};

// Takes every byte offered and returns 0 so that the stream keeps going.
DWORD CALLBACK Out(DWORD_PTR cookie, LPBYTE data, LONG count, LONG* done)
{
    reinterpret_cast<Buffer*>(cookie)->bytes.append(reinterpret_cast<char*>(data), static_cast<size_t>(count));
    *done = count;
    return 0;
}

DWORD CALLBACK In(DWORD_PTR cookie, LPBYTE data, LONG count, LONG* done)
{
    auto* buffer = reinterpret_cast<Buffer*>(cookie);
    // Never more than what is left or what was asked for; once read reaches the end, done is 0,
    // which ends the stream.
    const size_t now = std::min<size_t>(buffer->bytes.size() - buffer->read, static_cast<size_t>(count));
    std::memcpy(data, buffer->bytes.data() + buffer->read, now);
    buffer->read += now;
    *done = static_cast<LONG>(now);
    return 0;
}

LRESULT StreamIn(TextServicesUnderTest& services, WPARAM format, std::string bytes)
{
    // The buffer lives on the stack for the whole Send, since In reaches it only through the
    // cookie.
    Buffer buffer {std::move(bytes), 0};
    EDITSTREAM stream {reinterpret_cast<DWORD_PTR>(&buffer), 0, In};
    return services.Send(EM_STREAMIN, format, reinterpret_cast<LPARAM>(&stream));
}

std::string StreamOut(TextServicesUnderTest& services, WPARAM format)
{
    Buffer buffer;
    EDITSTREAM stream {reinterpret_cast<DWORD_PTR>(&buffer), 0, Out};
    // Send's result is dropped, and whatever the callback gathered before a failure is still
    // returned.
    services.Send(EM_STREAMOUT, format, reinterpret_cast<LPARAM>(&stream));
    return buffer.bytes;
}

void Check(bool condition, const char* what)
{
    if (condition)
        return;
    // Aborting turns a broken property into a crash that the fuzzer records, with the property
    // named on stderr.
    std::fprintf(stderr, "broken: %s\n", what);
    std::abort();
}

// What must hold whatever came before.
void CheckInvariants(TextServicesUnderTest& services)
{
    const std::wstring text = services.Text();
    // Counts characters in code page 1200; the count must agree with the length of the string that
    // Text returns.
    GETTEXTLENGTHEX length {GTL_NUMCHARS, 1200};
    Check(services.Send(EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&length)) == static_cast<LRESULT>(text.size()),
          "the text's length is the length of its text");
    const CHARRANGE selection = services.Selection();
    // cpMax may exceed the text's length by one but no more, so an empty text allows a selection
    // of 0..1.
    Check(selection.cpMin >= 0 && selection.cpMin <= selection.cpMax &&
          selection.cpMax <= static_cast<LONG>(text.size()) + 1,
          "the selection lies in the text");
    // Even an empty text must report one line.
    Check(services.Send(EM_GETLINECOUNT) >= 1, "there is a line");
}

void RunRtf(const uint8_t* data, size_t size)
{
    // A fresh host and instance for each input, so nothing carries over from earlier inputs.
    TestTextHost host;
    TextServicesUnderTest services(host);
    StreamIn(services, SF_RTF, std::string(reinterpret_cast<const char*>(data), size));
    CheckInvariants(services);
    const std::wstring text = services.Text();
    const std::string rtf = StreamOut(services, SF_RTF);
    // The written RTF is read by a second, untouched instance, so the comparison tests only what
    // the RTF carries and not state left in the first.
    TestTextHost otherHost;
    TextServicesUnderTest other(otherHost);
    StreamIn(other, SF_RTF, rtf);
    // What the services write, they read back to the same text.
    Check(other.Text() == text, "RTF written is read back to the same text");
}

// Bytes as a NUL-ended narrow string, and as wide text of the same values.
std::string Narrow(Source& in, size_t most)
{
    // Cut at the first NUL, since the messages take c_str as a NUL-ended string; the length then
    // matches what they read.
    std::string bytes = in.Bytes(most);
    bytes.erase(std::find(bytes.begin(), bytes.end(), '\0'), bytes.end());
    return bytes;
}

// The operations that the first set leaves out: setting and reading the text
// in its other ways, reading formats back, options and modes, scrolling by
// lines and positions, the undo buffer's own messages, the other character
// messages, and the text services' interface itself. Each keeps to the
// messages' contracts: a buffer given is as large as the message may fill.
void RunMoreMessages(Source& in, TestTextHost& host, TextServicesUnderTest& services, int kind, LONG a, LONG b)
{
    // kind runs 0..19 here. a and b lie in -8..247, and many cases scale them, so positions reach
    // both below zero and past the end of the text.
    switch (kind) {
    case 0: {
        // With a = 2 and b = 10 this asks for 6..30; EM_SETSEL then sets the reversed order scaled
        // by 5, and both get-selection messages read the result back.
        CHARRANGE range {a * 3, b * 3};
        services.Send(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
        services.Send(EM_SETSEL, static_cast<WPARAM>(b * 5), a * 5);
        services.Send(EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
        DWORD from = 0, to = 0;
        services.Send(EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
        break;
    }
    case 1: {
        CHARFORMAT2W format {};
        // The low bits of a and b choose the older or newer structure size, so both layouts get
        // filled.
        format.cbSize = (a & 1) ? sizeof(CHARFORMAT2W) : sizeof(CHARFORMATW);
        services.Send(EM_GETCHARFORMAT, static_cast<WPARAM>(in.Small(4)), reinterpret_cast<LPARAM>(&format));
        PARAFORMAT2 para {};
        para.cbSize = (b & 1) ? sizeof(PARAFORMAT2) : sizeof(PARAFORMAT);
        services.Send(EM_GETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&para));
        // What was read back is set again, to the selection or all.
        services.Send(EM_SETCHARFORMAT, (a & 2) ? SCF_ALL : SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
        services.Send(EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&para));
        break;
    }
    case 2: {
        static const UINT kCodePages[] = {1200, CP_UTF8, CP_ACP, 936, 65000};
        // flags 0..7 and one of five code pages. Only 1200 takes wide text; the others take the
        // NUL-cut bytes, with an RTF header in front when a is odd.
        SETTEXTEX set {static_cast<DWORD>(in.Small(8)), kCodePages[in.Small(5)]};
        if (set.codepage == 1200) {
            const std::wstring text = in.Text(60);
            services.Send(EM_SETTEXTEX, reinterpret_cast<WPARAM>(&set), reinterpret_cast<LPARAM>(text.c_str()));
        } else {
            std::string bytes = Narrow(in, 120);
            if (a & 1)
                bytes.insert(0, "{\\rtf1 ");
            services.Send(EM_SETTEXTEX, reinterpret_cast<WPARAM>(&set), reinterpret_cast<LPARAM>(bytes.c_str()));
        }
        break;
    }
    case 3: {
        std::wstring text = in.Text(60);
        if (a & 1)
            text.insert(0, L"{\\rtf1 ");
        services.Send(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
        break;
    }
    case 4: {
        const std::wstring text = services.Text();
        // Two more than the text length: room for the whole text and its terminator, whatever
        // range is asked for.
        std::vector<WCHAR> buffer(text.size() + 2);
        TEXTRANGEW range {{a * 2, b * 2}, buffer.data()};
        services.Send(EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&range));
        services.Send(EM_GETSELTEXT, 0, reinterpret_cast<LPARAM>(buffer.data()));
        // WM_GETTEXT gets a capacity of 1..32 characters, matching the vector's size.
        std::vector<WCHAR> lines(static_cast<size_t>(in.Small(32)) + 1);
        services.Send(WM_GETTEXT, lines.size(), reinterpret_cast<LPARAM>(lines.data()));
        services.Send(WM_GETTEXTLENGTH);
        break;
    }
    case 5: {
        static const WPARAM kOperations[] = {ECOOP_SET, ECOOP_OR, ECOOP_AND, ECOOP_XOR};
        // The option value is two bytes, 0..0xFFFF, combined by one of the four operations.
        services.Send(EM_SETOPTIONS, kOperations[in.Small(4)], static_cast<LPARAM>(in.Byte() | in.Byte() << 8));
        services.Send(EM_SETREADONLY, a & 1);
        services.Send(EM_GETOPTIONS);
        break;
    }
    case 6:
        // Only an empty document takes a mode: empty it first at times.
        if (a & 1)
            services.Send(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
        services.Send(EM_SETTEXTMODE, static_cast<WPARAM>(in.Byte()));
        services.Send(EM_GETTEXTMODE);
        break;
    case 7: {
        // b - 100 gives line counts from -108 to 147, so scrolling goes both ways.
        services.Send(EM_LINESCROLL, static_cast<WPARAM>(a), b - 100);
        services.Send(EM_SCROLL, static_cast<WPARAM>(in.Small(6)));
        services.Send(EM_SCROLLCARET);
        POINT point {a * 7, b * 7 - 200};
        services.Send(EM_SETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&point));
        services.Send(EM_GETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&point));
        services.Send(EM_GETFIRSTVISIBLELINE);
        services.Send(EM_LINEFROMCHAR, static_cast<WPARAM>(b * 3));
        break;
    }
    case 8: {
        // Width and height each run 0..255 from the corner a, b.
        RECT rect {a, b, a + in.Byte(), b + in.Byte()};
        services.Send(static_cast<UINT>(in.Small(2) ? EM_SETRECT : EM_SETRECTNP), 0, reinterpret_cast<LPARAM>(&rect));
        services.Send(EM_GETRECT, 0, reinterpret_cast<LPARAM>(&rect));
        services.Send(EM_SETTARGETDEVICE, 0, in.Small(2));
        services.Send(EM_REQUESTRESIZE);
        break;
    }
    case 9:
        services.Send(EM_STOPGROUPTYPING);
        if (a & 1)
            services.Send(EM_EMPTYUNDOBUFFER);
        services.Send(EM_SETMODIFY, b & 1);
        services.Send(EM_GETMODIFY);
        services.Send(EM_CANUNDO);
        services.Send(EM_CANREDO);
        services.Send(EM_CANPASTE);
        services.Send(WM_UNDO);
        break;
    case 10: {
        // A font of the layer, or none for the system's.
        HFONT font = nullptr;
        if (a & 1)
            font = CreateFontW(b - 20, 0, 0, 0, (b & 2) ? FW_BOLD : FW_NORMAL, b & 4, b & 8, b & 16, DEFAULT_CHARSET,
                               0, 0, 0, 0, (b & 32) ? L"DejaVu Serif" : L"Noto Sans CJK SC");
        services.Send(WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
        // Deleted right after the send; this code keeps no handle to the font.
        if (font)
            DeleteObject(font);
        break;
    }
    case 11: {
        const wchar_t character = static_cast<wchar_t>(in.Byte() | in.Byte() << 8);
        services.Send(WM_IME_CHAR, static_cast<WPARAM>(character));
        // a == -8 (a zero byte) sends 0xFFFF, the value that asks whether WM_UNICHAR is handled.
        // Otherwise a = 0, b = 0 gives 0x10000, and a = 1, b = 0 gives 0x103E5.
        services.Send(WM_UNICHAR, static_cast<WPARAM>(a == -8 ? 0xFFFF : 0x10000 + a * 997 + b * 31));
        services.Send(WM_KEYUP, static_cast<WPARAM>(in.Byte()));
        services.Send(WM_TIMER, static_cast<WPARAM>(in.Byte()));
        break;
    }
    case 12:
        services.Send(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(a * 2, b * 2));
        services.Send(WM_RBUTTONUP, 0, MAKELPARAM(a * 2, b * 2));
        services.Send(WM_CAPTURECHANGED);
        services.Send(WM_SETCURSOR);
        break;
    case 13:
        services.Send(EM_HIDESELECTION, a & 1);
        services.Send(EM_SETBKGNDCOLOR, b & 1, RGB(a, b, 7));
        services.Send(EM_SETLANGOPTIONS, 0, static_cast<LPARAM>(in.Byte()));
        services.Send(EM_SELECTIONTYPE);
        // The zoom numerator and denominator are written over this call's copies of a and b, which
        // are not read again.
        services.Send(EM_GETZOOM, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
        break;
    case 14: {
        const std::wstring needle = in.Text(6);
        // FINDTEXTW searches a*2..b*2. FINDTEXTEX swaps the ends and lowers cpMax by 16, so any a
        // below 8 gives a negative end.
        FINDTEXTW find {{a * 2, b * 2}, needle.c_str()};
        services.Send(EM_FINDTEXTW, static_cast<WPARAM>(in.Small(8)), reinterpret_cast<LPARAM>(&find));
        FINDTEXTEXW findEx {{b * 2, a * 2 - 16}, needle.c_str(), {0, 0}};
        services.Send(EM_FINDTEXTEX, static_cast<WPARAM>(in.Small(8)), reinterpret_cast<LPARAM>(&findEx));
        // Every word-break code is asked at the same position, b * 2.
        for (const WPARAM code : {WB_LEFT, WB_RIGHT, WB_ISDELIMITER, WB_CLASSIFY, WB_MOVEWORDLEFT,
                                  WB_MOVEWORDRIGHT, WB_LEFTBREAK, WB_RIGHTBREAK})
            services.Send(EM_FINDWORDBREAK, code, b * 2);
        break;
    }
    case 15: {
        // The interface's own calls.
        BSTR text = nullptr;
        // The string is freed only when the call succeeds, since only then was one handed out.
        if (SUCCEEDED(services->TxGetText(&text)))
            SysFreeString(text);
        if (a & 1) {
            const std::wstring replacement = in.Text(40);
            services->TxSetText(replacement.c_str());
        }
        // The two scroll calls share one set of outputs; only that they write to them matters
        // here.
        LONG min = 0, max = 0, pos = 0, page = 0;
        BOOL enabled = FALSE;
        services->TxGetHScroll(&min, &max, &pos, &page, &enabled);
        services->TxGetVScroll(&min, &max, &pos, &page, &enabled);
        LONG width = a * 4, height = b * 4;
        SIZEL extent {width, height};
        // extent holds a*4 by b*4, width and height are both read and written, and the mode comes
        // from 0..7.
        services->TxGetNaturalSize(DVASPECT_CONTENT, nullptr, nullptr, nullptr, static_cast<DWORD>(in.Small(8)),
                                   &extent, &width, &height);
        services->TxGetCurTargetX(&width);
        services->TxGetBaseLinePos(&width);
        DWORD w = 0, h = 0;
        services->TxGetCachedSize(&w, &h);
        // Copy of the host's client rectangle, which the last kind of RunMessages changes.
        RECT client = host.client;
        DWORD hit = 0;
        services->TxQueryHitPoint(DVASPECT_CONTENT, 0, nullptr, nullptr, nullptr, nullptr, &client, a * 2, b * 2,
                                  &hit);
        services->OnTxSetCursor(DVASPECT_CONTENT, 0, nullptr, nullptr, nullptr, nullptr, &client, a * 2, b * 2);
        break;
    }
    case 16: {
        const RECT client = host.client;
        // Activation calls come in any order, repeats included.
        switch (in.Small(4)) {
        case 0:
            services->OnTxInPlaceDeactivate();
            break;
        case 1:
            services->OnTxInPlaceActivate(&client);
            break;
        case 2:
            services->OnTxUIActivate();
            break;
        default:
            services->OnTxUIDeactivate();
            break;
        }
        break;
    }
    case 17: {
        // Drawn mid-way, with whatever selection and scroll there is.
        kestrova::test::DibCanvas canvas(48, 32, RGB(255, 255, 255));
        // The 48 by 32 bounds are moved to a, b, so drawing may start outside the canvas.
        RECTL bounds {a, b, a + 48, b + 32};
        services->TxDraw(DVASPECT_CONTENT, 0, nullptr, nullptr, canvas.Dc(), nullptr, &bounds, nullptr, nullptr,
                         nullptr, 0, (a & 1) ? TXTVIEW_ACTIVE : TXTVIEW_INACTIVE);
        break;
    }
    case 18: {
        // Text streams in the other encodings, in and out.
        constexpr auto kCodePage = [](WPARAM codePage) { return SF_TEXT | SF_USECODEPAGE | codePage << 16; };
        static const WPARAM kFormats[] = {SF_TEXT | SF_UNICODE, kCodePage(CP_UTF8), kCodePage(65000),
                                          kCodePage(1200), SF_RTF | SF_UNICODE, kCodePage(936)};
        const WPARAM format = kFormats[in.Small(6)] | ((a & 1) ? SFF_SELECTION : 0);
        StreamIn(services, format, in.Bytes(160));
        // A second draw from the table, so the format written out can differ from the one read in.
        StreamOut(services, kFormats[in.Small(6)] | ((b & 1) ? SFF_SELECTION : 0));
        break;
    }
    default: {
        // A long replacement, past the text limit at times. Lines of a few
        // thousand characters keep each input quick: one paragraph's layout
        // costs what its length does, and every step lays it out again.
        const std::wstring text(static_cast<size_t>(in.Small(32)) * 64 + 1, static_cast<wchar_t>(L'a' + in.Small(26)));
        // The limit is 100 or 16384, so the longer texts exceed the smaller limit.
        services.Send(EM_EXLIMITTEXT, 0, (a & 1) ? 100 : 1 << 14);
        // TRUE makes the replacement undoable, so the undo buffer grows with each one.
        services.Send(EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
        break;
    }
    }
}

void RunMessages(Source& in, bool more)
{
    // One host and one instance for the whole sequence, so each step acts on the state that
    // earlier steps left.
    TestTextHost host;
    host.scrollBars = WS_VSCROLL | WS_HSCROLL;
    host.maxLength = 1 << 16;
    TextServicesUnderTest services(host);
    // The host's scroll bars and its 65536-character limit take effect only once the services are
    // told that those bits changed.
    services->OnTxPropertyBitsChange(TXTBIT_SCROLLBARCHANGE | TXTBIT_MAXLENGTHCHANGE, 0);
    static const int kKeys[] = {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, VK_HOME, VK_END, VK_PRIOR, VK_NEXT,
                                VK_BACK, VK_DELETE, VK_RETURN, VK_INSERT, 'A', 'C', 'X', 'V', 'Z', 'Y', 'E', 'R'};
    int steps = 0;
    // At most 400 steps, so a long input still ends in bounded time.
    while (!in.Done() && steps++ < 400) {
        // a and b lie in -8..247.
        const LONG a = static_cast<LONG>(in.Byte()) - 8;
        const LONG b = static_cast<LONG>(in.Byte()) - 8;
        // Without the flag only kinds 0..23 occur; with it, 24..43 go to RunMoreMessages as 0..19.
        const int kind = in.Small(more ? 44 : 24);
        if (kind >= 24) {
            RunMoreMessages(in, host, services, kind - 24, a, b);
            CheckInvariants(services);
            continue;
        }
        switch (kind) {
        case 0:
            // Any 16-bit character, built from two bytes.
            services.Send(WM_CHAR, static_cast<WPARAM>(in.Byte() | in.Byte() << 8));
            break;
        case 1: {
            BYTE state[256] = {};
            const uint8_t held = in.Byte();
            // Bit 0 holds shift and bit 1 holds control; 0x80 marks a key as pressed.
            state[VK_SHIFT] = (held & 1) ? 0x80 : 0;
            state[VK_CONTROL] = (held & 2) ? 0x80 : 0;
            SetKeyboardState(state);
            services.Send(WM_KEYDOWN, static_cast<WPARAM>(kKeys[in.Small(sizeof kKeys / sizeof kKeys[0])]));
            BYTE none[256] = {};
            // Cleared after the key, so later steps see no held modifier.
            SetKeyboardState(none);
            break;
        }
        case 2:
            services.Select(a * 3, b * 3);
            break;
        case 3: {
            const std::wstring text = in.Text(40);
            // An odd a makes the replacement undoable.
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
            // The mask takes three bytes at bits 0..15 and 24..31; the effects take two at bits
            // 0..7 and 16..23.
            format.dwMask = static_cast<DWORD>(in.Byte() | in.Byte() << 8 | in.Byte() << 24);
            format.dwEffects = static_cast<DWORD>(in.Byte() | in.Byte() << 16);
            format.yHeight = b * 40;
            format.yOffset = a * 20;
            format.crTextColor = RGB(a, b, a ^ b);
            format.wWeight = static_cast<WORD>(b * 10);
            format.crBackColor = RGB(b, a, 0);
            // Either name fits the face-name array with its terminator.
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
            // The tab count runs -4..35 from the byte, while all MAX_TAB_STOPS positions are
            // filled at multiples of b * 30.
            format.cTabCount = static_cast<SHORT>(in.Small(40) - 4);
            for (int i = 0; i < MAX_TAB_STOPS; ++i)
                format.rgxTabs[i] = (i + 1) * b * 30;
            services.Send(EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&format));
            break;
        }
        case 8:
        case 9: {
            // Kinds 8 and 9 both land here, so mouse input comes twice as often as any single
            // other kind.
            static const UINT kMouse[] = {WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONUP, WM_LBUTTONDBLCLK};
            services.Send(kMouse[in.Small(4)], MK_LBUTTON, MAKELPARAM(a * 2, b * 2));
            break;
        }
        case 10:
            // The four messages are consecutive, so 0..3 selects among them.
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
            // The host's bit is flipped first, so the host's answer agrees with the value passed
            // to the services.
            host.bits ^= bit;
            services->OnTxPropertyBitsChange(bit, host.bits & bit);
            break;
        }
        case 15: {
            WCHAR line[64];
            // EM_GETLINE reads its capacity from the buffer's first WORD; 0..63 stays within the
            // 64 characters.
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
            // cb is in bytes: at most 15 characters of the 16-character buffer, and in the second
            // call below the narrow buffer's 16 bytes.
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
            // Scroll code 0..8 goes in the low word, and b or a goes in the high word as the
            // position.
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
            // b * 8 ranges from -64 to 1976.
            services.Send(EM_EXLIMITTEXT, 0, b * 8);
            // Undo limit of 0..7 actions.
            services.Send(EM_SETUNDOLIMIT, static_cast<WPARAM>(in.Small(8)));
            break;
        case 22:
            services.Send(static_cast<UINT>(in.Small(2) ? WM_SETFOCUS : WM_KILLFOCUS));
            // Wheel delta b * 30, from -240 to 7410, with control held or not.
            services.Send(WM_MOUSEWHEEL, MAKEWPARAM(in.Small(2) ? MK_CONTROL : 0, b * 30));
            break;
        default:
            // Rectangle at a, b, 40..295 wide and 20..275 high; the property-bit change makes the
            // services pick it up.
            host.client = {a, b, a + 40 + in.Byte(), b + 20 + in.Byte()};
            services->OnTxPropertyBitsChange(TXTBIT_CLIENTRECTCHANGE, TXTBIT_CLIENTRECTCHANGE);
            break;
        }
        // Runs after every kind, including those that only read.
        CheckInvariants(services);
    }

    // The text is drawn, whatever it became.
    kestrova::test::DibCanvas canvas(64, 48, RGB(255, 255, 255));
    // Bounds match the 64 by 48 canvas.
    RECTL bounds {0, 0, 64, 48};
    services->TxDraw(DVASPECT_CONTENT, 0, nullptr, nullptr, canvas.Dc(), nullptr, &bounds, nullptr, nullptr, nullptr, 0,
                     TXTVIEW_ACTIVE);
}

} // namespace

void RunInput(const uint8_t* data, size_t size)
{
    // An empty input has no selector byte, so nothing runs.
    if (size < 1)
        return;
    // Each input starts from an empty clipboard, so that it runs the same
    // whatever ran before it.
    if (OpenClipboard(nullptr)) {
        EmptyClipboard();
        CloseClipboard();
    }
    // Bit 0 of the first byte selects the RTF round trip on the remaining bytes.
    if (data[0] & 1) {
        RunRtf(data + 1, size - 1);
        return;
    }
    Source in {data + 1, size - 1};
    // Bit 1 enables the second set of kinds.
    RunMessages(in, (data[0] & 2) != 0);
}

} // namespace textfuzz
