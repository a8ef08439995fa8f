// What a rich edit window answers: text and its length with paragraph marks,
// lines, selections after a replace, undo and redo, formats, zoom, limits,
// the event mask, streams, notifications, and the clipboard it copies to.
// The same source runs against our layer (a test compares it with the
// expected lines) and under Wine (scripts/check-under-wine.sh).
#include <windows.h>
#include <richedit.h>

#include <cstdio>
#include <cstring>
#include <string>

// The one rich edit window every helper sends to; main creates it before any section runs and
// returns early if creation fails, so the helpers never check it.
static HWND g_edit;
// ParentProc appends to this string; PrintNotes prints and empties it, and some sections clear it
// without printing so that only the step being checked shows.
static std::string g_notes; // notifications the parent received, in order

static std::string Escape(const WCHAR* text, long count)
{
    std::string out;
    // Both bounds are needed: returned counts cover text that may not be terminated, and fixed
    // counts cover terminated text that is shorter.
    for (long i = 0; i < count && text[i]; ++i) {
        unsigned c = static_cast<unsigned>(text[i]);
        if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else if (c >= 0x20 && c < 0x7F)
            out += static_cast<char>(c);
        else {
            // A WCHAR is at most 0xFFFF, so %04X always gives four digits; six characters and the
            // terminator fit in 16.
            char buffer[16];
            snprintf(buffer, sizeof buffer, "\\u%04X", c);
            out += buffer;
        }
    }
    return out;
}

// wParam and lParam default to zero, which is what most of the messages below take.
static LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
{
    return SendMessageW(g_edit, message, wParam, lParam);
}

// Reads the whole text with EM_GETTEXTEX into a zeroed 256-character buffer. cb is in bytes (512
// here), and codepage 1200 asks for UTF-16, matching the WCHAR buffer. The answer is the number of
// characters copied, which bounds Escape. flags passes through so Texts can ask for GT_USECRLF and
// compare it with the default.
static std::string Text(DWORD flags = GT_DEFAULT)
{
    WCHAR buffer[256] = {};
    GETTEXTEX get = {};
    get.cb = sizeof buffer;
    get.flags = flags;
    get.codepage = 1200;
    long count = static_cast<long>(Send(EM_GETTEXTEX, reinterpret_cast<WPARAM>(&get), reinterpret_cast<LPARAM>(buffer)));
    return Escape(buffer, count);
}

// SetWindowTextW goes through WM_SETTEXT, which is why the printed labels name that message.
static void SetText(const WCHAR* text)
{
    SetWindowTextW(g_edit, text);
}

// Prints the escaped text together with the EM_EXGETSEL range, the shape most expected lines take;
// the range starts zeroed, so a control that writes nothing prints 0-0.
static void PrintSelection(const char* what)
{
    CHARRANGE range = {};
    Send(EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
    printf("%s: text \"%s\", selection %ld-%ld\n", what, Text().c_str(), static_cast<long>(range.cpMin),
           static_cast<long>(range.cpMax));
}

// Passes the pair exactly as given; Selections relies on this to feed reversed, negative and
// too-large ranges and see how the control normalises them.
static void Select(LONG from, LONG to)
{
    CHARRANGE range = {from, to};
    Send(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
}

// Asks for the selection's character format and returns its effects. The mask comes back through
// the pointer, and callers read it as the attributes that the whole selection shares. cbSize names
// CHARFORMAT2W so the control fills the larger structure.
static DWORD SelectionEffects(DWORD* mask)
{
    CHARFORMAT2W format = {};
    format.cbSize = sizeof format;
    Send(EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
    *mask = format.dwMask;
    return format.dwEffects;
}

// Records each notification from the edit as text in g_notes. For WM_COMMAND, only messages whose
// lParam is the edit count, and the code comes from HIWORD(wParam). WM_NOTIFY is recorded from any
// sender. Every message still goes on to DefWindowProcW, so recording never changes what the
// sender gets back.
static LRESULT CALLBACK ParentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND && reinterpret_cast<HWND>(lParam) == g_edit) {
        // "command ", at most four hex digits and "; " fit easily in 32 bytes.
        char buffer[32];
        snprintf(buffer, sizeof buffer, "command %X; ", HIWORD(wParam));
        g_notes += buffer;
    } else if (message == WM_NOTIFY) {
        const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
        // 64 bytes hold "selchange " with two longs, or "notify " with an eight-digit code.
        char buffer[64];
        if (header->code == EN_SELCHANGE) {
            // The cast holds because a SELCHANGE record begins with its NMHDR.
            const SELCHANGE* change = reinterpret_cast<const SELCHANGE*>(lParam);
            // Wine's selection type in the record is not Windows' (it marks
            // an empty selection SEL_MULTICHAR); only the range is compared.
            snprintf(buffer, sizeof buffer, "selchange %ld-%ld; ", static_cast<long>(change->chrg.cpMin),
                     static_cast<long>(change->chrg.cpMax));
        } else {
            // Codes other than EN_SELCHANGE are printed as bare hex, so any unexpected
            // notification still shows up in the expected lines.
            snprintf(buffer, sizeof buffer, "notify %X; ", header->code);
        }
        g_notes += buffer;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// Prints "none" when nothing arrived, then clears, so each label shows only what happened since
// the previous print.
static void PrintNotes(const char* what)
{
    printf("%s: %s\n", what, g_notes.empty() ? "none" : g_notes.c_str());
    g_notes.clear();
}

// One buffer per stream: bytes collects output or holds the input, and read is how many bytes
// StreamInFrom has handed out so far.
struct StreamBuffer {
    std::string bytes;
    size_t read = 0;
};

// EDITSTREAM callback for EM_STREAMOUT: appends each chunk and reports all count bytes as taken;
// returning 0 lets the control go on.
static DWORD CALLBACK StreamOutTo(DWORD_PTR cookie, LPBYTE buffer, LONG count, LONG* done)
{
    reinterpret_cast<StreamBuffer*>(cookie)->bytes.append(reinterpret_cast<char*>(buffer), count);
    *done = count;
    return 0;
}

// EDITSTREAM callback for EM_STREAMIN: copies at most count bytes from the read position onward.
// Once everything has been handed out, now is 0, and reporting zero bytes ends the stream. A
// 4-byte input with count 4096 copies 4 bytes on the first call and 0 on the second.
static DWORD CALLBACK StreamInFrom(DWORD_PTR cookie, LPBYTE buffer, LONG count, LONG* done)
{
    StreamBuffer* stream = reinterpret_cast<StreamBuffer*>(cookie);
    // Because now never exceeds left, read never passes the size, so this subtraction cannot wrap.
    size_t left = stream->bytes.size() - stream->read;
    size_t now = left < static_cast<size_t>(count) ? left : static_cast<size_t>(count);
    memcpy(buffer, stream->bytes.data() + stream->read, now);
    stream->read += now;
    *done = static_cast<LONG>(now);
    return 0;
}

static void Texts()
{
    // The text mixes CRLF, a lone LF and a lone CR, so each answer below shows how those breaks
    // are stored and counted.
    SetText(L"one\r\ntwo\nthree\rfour");
    printf("text: \"%s\"\n", Text().c_str());
    printf("text with CRLF: \"%s\"\n", Text(GT_USECRLF).c_str());
    // Three ways to ask for the length: the plain window message, EM_GETTEXTLENGTHEX with
    // defaults, and EM_GETTEXTLENGTHEX counting each break as CRLF in characters.
    printf("WM_GETTEXTLENGTH: %ld\n", static_cast<long>(Send(WM_GETTEXTLENGTH)));
    // The fields are flags then codepage; 1200 again asks about UTF-16 text.
    GETTEXTLENGTHEX length = {GTL_DEFAULT, 1200};
    printf("length: %ld\n", static_cast<long>(Send(EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&length))));
    length.flags = GTL_USECRLF | GTL_NUMCHARS;
    printf("length with CRLF: %ld\n", static_cast<long>(Send(EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&length))));
    WCHAR window[64] = {};
    // GetWindowTextW answers the characters copied, without the terminator, and that count bounds
    // the escape.
    long got = static_cast<long>(GetWindowTextW(g_edit, window, 64));
    printf("GetWindowText: %ld \"%s\"\n", got, Escape(window, got).c_str());

    // The buffer's size is in bytes: room for three characters and the
    // terminating zero.
    WCHAR small[8];
    // The '#' fill makes visible any character the control did not write, including the one after
    // the four that is printed separately.
    for (int i = 0; i < 8; ++i)
        small[i] = L'#';
    GETTEXTEX get = {};
    // 8 bytes, so the control has room for three characters plus the terminator.
    get.cb = 4 * sizeof(WCHAR);
    get.codepage = 1200;
    long copied = static_cast<long>(Send(EM_GETTEXTEX, reinterpret_cast<WPARAM>(&get), reinterpret_cast<LPARAM>(small)));
    printf("text into 4 characters: %ld \"%s\" then '%c'\n", copied, Escape(small, 4).c_str(), static_cast<char>(small[4]));
    // Two bytes leave room only for a terminator; resetting small[0] to '#' shows whether the
    // control wrote a zero there.
    get.cb = 1 * sizeof(WCHAR);
    small[0] = L'#';
    copied = static_cast<long>(Send(EM_GETTEXTEX, reinterpret_cast<WPARAM>(&get), reinterpret_cast<LPARAM>(small)));
    printf("text into 1 character: %ld, first %d\n", copied, static_cast<int>(small[0]));

    // The range is characters 4 to 7, and it is written into window, whose 64 characters are far
    // more than three plus a terminator.
    TEXTRANGEW range = {{4, 7}, window};
    got = static_cast<long>(Send(EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&range)));
    printf("range 4-7: %ld \"%s\"\n", got, Escape(window, got).c_str());
}

static void Lines()
{
    SetText(L"one\r\ntwo\nthree\rfour");
    printf("line count: %ld\n", static_cast<long>(Send(EM_GETLINECOUNT)));
    for (int line = 0; line <= 4; ++line)
        printf("line %d: index %ld, length %ld\n", line, static_cast<long>(Send(EM_LINEINDEX, line)),
               static_cast<long>(Send(EM_LINELENGTH, Send(EM_LINEINDEX, line))));
    // Positions on both sides of each break, plus 30, which lies past the end of the text
    // whichever way the breaks are counted.
    const long cps[] = {0, 3, 4, 8, 13, 14, 18, 19, 30};
    for (long cp : cps)
        printf("char %ld: line %ld\n", cp, static_cast<long>(Send(EM_EXLINEFROMCHAR, 0, cp)));
    Select(9, 9);
    // A wParam of -1 asks about the line that holds the caret, which the Select just above put at
    // 9.
    printf("line index of the caret's line: %ld\n", static_cast<long>(Send(EM_LINEINDEX, static_cast<WPARAM>(-1))));
    WCHAR line[16];
    // EM_GETLINE reads the buffer's size in characters from its first WORD before it writes the
    // line, and the copy is printed by its returned count.
    line[0] = 16;
    long got = static_cast<long>(Send(EM_GETLINE, 2, reinterpret_cast<LPARAM>(line)));
    printf("line 2: %ld \"%s\"\n", got, Escape(line, got).c_str());

    // Far right of the first line, and below the last one.
    POINTL farRight = {2000, 2};
    // EM_CHARFROMPOS here takes a POINTL in client pixels; x 2000 is far beyond the 300-pixel-wide
    // window.
    printf("char from far right of line 0: %ld\n", static_cast<long>(Send(EM_CHARFROMPOS, 0, reinterpret_cast<LPARAM>(&farRight))));
    POINTL below = {2000, 2000};
    // Both coordinates are past the window, so this asks for the position beyond the end of the
    // text.
    printf("char from below the text: %ld\n", static_cast<long>(Send(EM_CHARFROMPOS, 0, reinterpret_cast<LPARAM>(&below))));
    // A negative x, left of the client area on the first line.
    POINTL left = {-50, 2};
    printf("char from left of line 0: %ld\n", static_cast<long>(Send(EM_CHARFROMPOS, 0, reinterpret_cast<LPARAM>(&left))));
}

static void Selections()
{
    SetText(L"abcdef");
    PrintSelection("after WM_SETTEXT");
    // cpMax -1 asks for everything from cpMin to the end.
    Select(0, -1);
    PrintSelection("select 0, -1");
    // A reversed pair, to see whether the control swaps it or keeps the anchor.
    Select(4, 2);
    PrintSelection("select 4, 2");
    // 100 is past the end of the six characters.
    Select(3, 100);
    PrintSelection("select 3, 100");
    // Both ends -1, a case the control treats specially rather than as a plain range.
    Select(-1, -1);
    PrintSelection("select -1, -1");
    // EM_SETSEL reversed. EM_GETSEL writes both ends through the pointers and also packs them into
    // its answer, start in the low word and end in the high word; the answer is printed in hex so
    // both words show.
    Send(EM_SETSEL, 5, 1);
    DWORD start = 0, end = 0;
    LRESULT packed = Send(EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    printf("EM_SETSEL 5, 1: EM_GETSEL %lu-%lu answers %lX\n", static_cast<unsigned long>(start),
           static_cast<unsigned long>(end), static_cast<unsigned long>(packed));
    Select(1, 3);
    // wParam TRUE makes the replacement undoable; "bc" at 1-3 becomes "XYZ", giving "aXYZdef".
    LRESULT replaced = Send(EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"XYZ"));
    printf("replace answers %ld\n", static_cast<long>(replaced));
    PrintSelection("replace 1-3 with XYZ");
    WCHAR selected[16] = {};
    // In "aXYZdef" characters 2 to 5 are "YZd".
    Select(2, 5);
    long got = static_cast<long>(Send(EM_GETSELTEXT, 0, reinterpret_cast<LPARAM>(selected)));
    // EM_SELECTIONTYPE is printed as a number for three cases: several characters here, then one
    // character, then an empty selection.
    printf("selected text: %ld \"%s\", type %ld\n", got, Escape(selected, got).c_str(), static_cast<long>(Send(EM_SELECTIONTYPE)));
    Select(2, 3);
    printf("type of one character: %ld\n", static_cast<long>(Send(EM_SELECTIONTYPE)));
    Select(2, 2);
    printf("type of none: %ld\n", static_cast<long>(Send(EM_SELECTIONTYPE)));
}

static void UndoAndRedo()
{
    SetText(L"abc");
    // Shows whether WM_SETTEXT leaves anything to undo before any edit is made.
    printf("can undo after WM_SETTEXT: %ld\n", static_cast<long>(Send(EM_CANUNDO)));
    Select(3, 3);
    // Two separate undoable insertions at the end of "abc"; one undo then shows whether they form
    // one step or two.
    Send(EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"1"));
    Send(EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"2"));
    printf("can undo: %ld, can redo: %ld\n", static_cast<long>(Send(EM_CANUNDO)), static_cast<long>(Send(EM_CANREDO)));
    printf("undo answers %ld\n", static_cast<long>(Send(EM_UNDO)));
    PrintSelection("after one undo");
    printf("can redo: %ld\n", static_cast<long>(Send(EM_CANREDO)));
    printf("redo answers %ld\n", static_cast<long>(Send(EM_REDO)));
    PrintSelection("after redo");
    // Two undos after the redo, then one more with nothing left, to print what an empty undo
    // answers.
    Send(EM_UNDO);
    Send(EM_UNDO);
    PrintSelection("after two undos");
    printf("undo with nothing left answers %ld\n", static_cast<long>(Send(EM_UNDO)));
    // wParam FALSE inserts without recording an undo step, and the next line shows whether that
    // empties what can be undone.
    Send(EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(L"!"));
    PrintSelection("replace without undo");
    printf("can undo after it: %ld\n", static_cast<long>(Send(EM_CANUNDO)));

    SetText(L"");
    // Three typed characters, then one undo, show whether typing is grouped into one undo step.
    Send(WM_CHAR, 'x');
    Send(WM_CHAR, 'y');
    Send(WM_CHAR, 'z');
    PrintSelection("typed xyz");
    Send(EM_UNDO);
    PrintSelection("one undo after typing");

    SetText(L"");
    // With room for only two steps, three single insertions and three undos show how much of the
    // oldest one survives.
    Send(EM_SETUNDOLIMIT, 2);
    Send(EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"a"));
    Send(EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"b"));
    Send(EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"c"));
    Send(EM_UNDO);
    Send(EM_UNDO);
    Send(EM_UNDO);
    PrintSelection("three undos with a limit of 2");
    // Raises the limit again so the rest of the run is not capped at two steps.
    Send(EM_SETUNDOLIMIT, 100);

    SetText(L"plain text");
    Select(0, 5);
    CHARFORMAT2W bold = {};
    bold.cbSize = sizeof bold;
    // dwMask names bold as the only attribute being set, and dwEffects turns it on for characters
    // 0-5, "plain".
    bold.dwMask = CFM_BOLD;
    bold.dwEffects = CFE_BOLD;
    printf("bold answers %ld\n", static_cast<long>(Send(EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&bold))));
    printf("can undo the format: %ld\n", static_cast<long>(Send(EM_CANUNDO)));
    DWORD mask = 0;
    printf("bold: %ld\n", static_cast<long>(SelectionEffects(&mask) & CFE_BOLD));
    // Windows undoes the format; Wine keeps the text bold. The unit tests
    // hold Windows' answer.
    Send(EM_EMPTYUNDOBUFFER);
    // EM_EMPTYUNDOBUFFER discards all undo steps, so this prints what EM_CANUNDO answers with none
    // left.
    printf("can undo after emptying: %ld\n", static_cast<long>(Send(EM_CANUNDO)));
}

static void Keys()
{
    // Each key starts from "ab" with the caret placed again, so the cases do not affect one
    // another; return and backspace are sent both as WM_CHAR and as WM_KEYDOWN to see which one
    // the control acts on.
    SetText(L"ab");
    Select(2, 2);
    Send(WM_CHAR, '\r');
    PrintSelection("WM_CHAR return");
    SetText(L"ab");
    Select(2, 2);
    Send(WM_KEYDOWN, VK_RETURN, 0x001C0001);
    PrintSelection("WM_KEYDOWN return");
    SetText(L"ab");
    Select(2, 2);
    Send(WM_CHAR, '\b');
    PrintSelection("WM_CHAR backspace");
    SetText(L"ab");
    Select(2, 2);
    Send(WM_KEYDOWN, VK_BACK, 0x000E0001);
    PrintSelection("WM_KEYDOWN backspace");
    SetText(L"ab");
    Select(0, 0);
    Send(WM_KEYDOWN, VK_DELETE, 0x01530001);
    PrintSelection("WM_KEYDOWN delete");
    SetText(L"ab");
    Select(1, 1);
    Send(WM_CHAR, '\t');
    PrintSelection("WM_CHAR tab");
    // Right, End and Home run in sequence on one line from position 0, each printing where the
    // caret lands.
    SetText(L"ab cd");
    Select(0, 0);
    Send(WM_KEYDOWN, VK_RIGHT, 0x014D0001);
    PrintSelection("right");
    Send(WM_KEYDOWN, VK_END, 0x014F0001);
    PrintSelection("end");
    Send(WM_KEYDOWN, VK_HOME, 0x01470001);
    PrintSelection("home");
}

static void Formats()
{
    SetText(L"one two");
    // Wine keeps the bold of earlier text through WM_SETTEXT: start plain.
    CHARFORMAT2W plain = {};
    plain.cbSize = sizeof plain;
    plain.dwMask = CFM_BOLD;
    // SCF_ALL with CFM_BOLD in the mask and no effects turns bold off across the whole text.
    Send(EM_SETCHARFORMAT, SCF_ALL, reinterpret_cast<LPARAM>(&plain));
    Select(0, 3);
    CHARFORMAT2W format = {};
    format.cbSize = sizeof format;
    // Italic is in the mask but not in dwEffects, so it is turned off; yHeight is in twips (300 is
    // 15 points).
    format.dwMask = CFM_BOLD | CFM_ITALIC | CFM_SIZE | CFM_COLOR;
    format.dwEffects = CFE_BOLD;
    format.yHeight = 300;
    // As a COLORREF, red sits in the low byte: RGB(200, 10, 20) is 0x140AC8, which is how it
    // prints below.
    format.crTextColor = RGB(200, 10, 20);
    Send(EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
    // 0-5 covers the formatted "one" and the plain " t", so the mask bits show which attributes
    // agree across both.
    Select(0, 5);
    DWORD mask = 0;
    DWORD effects = SelectionEffects(&mask);
    printf("mixed selection: bold agrees %d, italic agrees %d, size agrees %d, colour agrees %d, italic %d\n",
           (mask & CFM_BOLD) != 0, (mask & CFM_ITALIC) != 0, (mask & CFM_SIZE) != 0, (mask & CFM_COLOR) != 0,
           (effects & CFE_ITALIC) != 0);
    // 1-2 lies inside the formatted word, so every attribute set above should read back here.
    Select(1, 2);
    CHARFORMAT2W read = {};
    read.cbSize = sizeof read;
    Send(EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&read));
    printf("inside: bold %d, height %ld, colour %06lX\n", (read.dwEffects & CFE_BOLD) != 0,
           static_cast<long>(read.yHeight), static_cast<unsigned long>(read.crTextColor));
    // An empty selection right after the bold word, to show which side's format the caret takes.
    Select(3, 3);
    Send(EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&read));
    printf("caret after the bold word: bold %d\n", (read.dwEffects & CFE_BOLD) != 0);

    PARAFORMAT2 para = {};
    para.cbSize = sizeof para;
    para.dwMask = PFM_ALIGNMENT | PFM_STARTINDENT;
    para.wAlignment = PFA_CENTER;
    para.dxStartIndent = 360;
    // EM_SETPARAFORMAT applies to the paragraph holding the selection; dxStartIndent is in twips.
    printf("paragraph format answers %ld\n", static_cast<long>(Send(EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&para))));
    PARAFORMAT2 back = {};
    back.cbSize = sizeof back;
    Send(EM_GETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&back));
    printf("alignment %u, start indent %ld, alignment agrees %d\n", back.wAlignment,
           static_cast<long>(back.dxStartIndent), (back.dwMask & PFM_ALIGNMENT) != 0);
    // The struct is reused with an alignment value the code treats as bad, keeping the same mask.
    para.wAlignment = 9;
    printf("a bad alignment answers %ld\n", static_cast<long>(Send(EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&para))));
    // cbSize 3 is smaller than any CHARFORMAT structure, so the call should be refused; its answer
    // is printed.
    format.cbSize = 3;
    printf("a bad format size answers %ld\n", static_cast<long>(Send(EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format))));
}

static void Settings()
{
    printf("default event mask: %lX\n", static_cast<unsigned long>(Send(EM_GETEVENTMASK)));
    // EM_SETEVENTMASK answers the mask it replaces, so the second, identical call shows the mask
    // the first one set.
    printf("set mask answers %lX\n", static_cast<unsigned long>(Send(EM_SETEVENTMASK, 0, ENM_CHANGE | ENM_SELCHANGE)));
    printf("set it again answers %lX\n", static_cast<unsigned long>(Send(EM_SETEVENTMASK, 0, ENM_CHANGE | ENM_SELCHANGE)));
    printf("default limit: %ld\n", static_cast<long>(Send(EM_GETLIMITTEXT)));
    // EM_EXLIMITTEXT takes the limit in lParam.
    Send(EM_EXLIMITTEXT, 0, 5);
    printf("limit after 5: %ld\n", static_cast<long>(Send(EM_GETLIMITTEXT)));
    SetText(L"");
    // The mask set above is still on, so notifications from typing are discarded here and again
    // after it, keeping them out of Notifications.
    g_notes.clear();
    // Seven characters, one WM_CHAR each, against a limit of 5.
    for (const char* c = "abcdefg"; *c; ++c)
        Send(WM_CHAR, *c);
    PrintSelection("typed 7 with a limit of 5");
    g_notes.clear();
    // Ten characters through WM_SETTEXT, to see whether the limit applies to it.
    SetText(L"0123456789");
    PrintSelection("WM_SETTEXT past the limit");
    // Position 10 is the end only if all ten characters were kept; the replacement then tests the
    // limit against EM_REPLACESEL.
    Select(10, 10);
    Send(EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"X"));
    PrintSelection("replace past the limit");
    // Both limit messages are given zero, and each answer is printed, since zero need not mean a
    // limit of zero.
    Send(EM_EXLIMITTEXT, 0, 0);
    printf("limit after 0: %ld\n", static_cast<long>(Send(EM_GETLIMITTEXT)));
    Send(EM_LIMITTEXT, 0, 0);
    printf("limit after EM_LIMITTEXT 0: %ld\n", static_cast<long>(Send(EM_GETLIMITTEXT)));
    // Restores a roomy limit for the remaining sections.
    Send(EM_EXLIMITTEXT, 0, 32767);

    // The -1 presets show whether EM_GETZOOM wrote anything.
    int numerator = -1, denominator = -1;
    Send(EM_GETZOOM, reinterpret_cast<WPARAM>(&numerator), reinterpret_cast<LPARAM>(&denominator));
    printf("zoom: %d/%d\n", numerator, denominator);
    // Ratios just past 64 on either side, an ordinary 2/1, and 0/0; only 2/1 is read back.
    printf("zoom 65/1 answers %ld\n", static_cast<long>(Send(EM_SETZOOM, 65, 1)));
    printf("zoom 2/1 answers %ld\n", static_cast<long>(Send(EM_SETZOOM, 2, 1)));
    Send(EM_GETZOOM, reinterpret_cast<WPARAM>(&numerator), reinterpret_cast<LPARAM>(&denominator));
    printf("zoom: %d/%d\n", numerator, denominator);
    printf("zoom 1/65 answers %ld\n", static_cast<long>(Send(EM_SETZOOM, 1, 65)));
    printf("zoom 0/0 answers %ld\n", static_cast<long>(Send(EM_SETZOOM, 0, 0)));
    printf("auto URL detection: %ld\n", static_cast<long>(Send(EM_GETAUTOURLDETECT)));
    printf("turning it on answers %ld\n", static_cast<long>(Send(EM_AUTOURLDETECT, TRUE)));
    printf("auto URL detection: %ld\n", static_cast<long>(Send(EM_GETAUTOURLDETECT)));
    printf("modified: %ld\n", static_cast<long>(Send(EM_GETMODIFY)));
    // The flag is cleared before each check, and its value is printed as != 0 because only being
    // nonzero matters.
    Send(EM_SETMODIFY, FALSE);
    Send(WM_CHAR, 'q');
    printf("modified after typing: %ld\n", static_cast<long>(Send(EM_GETMODIFY) != 0));
    Send(EM_SETMODIFY, FALSE);
    SetText(L"new");
    printf("modified after WM_SETTEXT: %ld\n", static_cast<long>(Send(EM_GETMODIFY) != 0));
    // Turns URL detection back off so later sections see the default.
    Send(EM_AUTOURLDETECT, FALSE);
}

static void Notifications()
{
    // ENM_CHANGE and ENM_SELCHANGE are on for every step below except the last, which runs with
    // the mask cleared.
    Send(EM_SETEVENTMASK, 0, ENM_CHANGE | ENM_SELCHANGE);
    // Drops anything that setting the mask may have sent.
    g_notes.clear();
    SetText(L"abc");
    PrintNotes("WM_SETTEXT");
    Select(1, 2);
    PrintNotes("select 1-2");
    // The same range again, to see whether an unchanged selection still notifies.
    Select(1, 2);
    PrintNotes("select 1-2 again");
    Send(EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"Q"));
    PrintNotes("replace");
    Send(WM_CHAR, 'z');
    PrintNotes("typing");
    Send(EM_SETEVENTMASK, 0, 0);
    Send(WM_CHAR, 'w');
    PrintNotes("typing with no mask");
}

static void Streams()
{
    SetText(L"ab\r\ncd");
    StreamBuffer out;
    // The fields are cookie, error and callback; the cookie carries the StreamBuffer address to
    // StreamOutTo.
    EDITSTREAM stream = {reinterpret_cast<DWORD_PTR>(&out), 0, StreamOutTo};
    LRESULT written = Send(EM_STREAMOUT, SF_TEXT, reinterpret_cast<LPARAM>(&stream));
    std::string shown;
    for (char c : out.bytes)
        shown += c == '\r' ? std::string("\\r") : c == '\n' ? std::string("\\n") : std::string(1, c);
    printf("stream out text: %ld \"%s\"\n", static_cast<long>(written), shown.c_str());

    StreamBuffer rtf;
    rtf.bytes = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl ;\\red255\\green0\\blue0;}"
                "{\\b bold}\\par {\\cf1 red}\\tab x\\u8364?}";
    EDITSTREAM in = {reinterpret_cast<DWORD_PTR>(&rtf), 0, StreamInFrom};
    // SF_RTF without SFF_SELECTION replaces the whole text; dwError carries any error the stream
    // reported.
    LRESULT read = Send(EM_STREAMIN, SF_RTF, reinterpret_cast<LPARAM>(&in));
    printf("stream in RTF: %ld, error %lu\n", static_cast<long>(read), static_cast<unsigned long>(in.dwError));
    PrintSelection("after RTF");
    // 0-4 is "bold", the text of the bold group.
    Select(0, 4);
    DWORD mask = 0;
    printf("first word bold: %ld\n", static_cast<long>(SelectionEffects(&mask) & CFE_BOLD));
    // With the paragraph mark counted as one character after "bold", 5-8 is "red".
    Select(5, 8);
    CHARFORMAT2W read2 = {};
    read2.cbSize = sizeof read2;
    Send(EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&read2));
    // Wine carries the bold of a closed group on past \par; Windows does
    // not, and the unit tests hold that.
    printf("second word colour: %06lX\n", static_cast<unsigned long>(read2.crTextColor));

    StreamBuffer plain;
    // Plain text with one CRLF and one lone LF, replacing everything as SF_TEXT.
    plain.bytes = "x\r\ny\nz";
    EDITSTREAM in2 = {reinterpret_cast<DWORD_PTR>(&plain), 0, StreamInFrom};
    read = Send(EM_STREAMIN, SF_TEXT, reinterpret_cast<LPARAM>(&in2));
    printf("stream in text: %ld\n", static_cast<long>(read));
    PrintSelection("after text");
    Select(1, 1);
    StreamBuffer more;
    more.bytes = "MORE";
    EDITSTREAM in3 = {reinterpret_cast<DWORD_PTR>(&more), 0, StreamInFrom};
    // SFF_SELECTION inserts at the selection (the caret at 1) instead of replacing the whole text.
    read = Send(EM_STREAMIN, SF_TEXT | SFF_SELECTION, reinterpret_cast<LPARAM>(&in3));
    printf("stream into the selection: %ld\n", static_cast<long>(read));
    PrintSelection("after it");
}

static void Clipboard(HWND parent)
{
    // The clipboard is not open yet, so these first two calls show how closing and emptying fail,
    // with the error code.
    printf("close when not open: %d\n", CloseClipboard() != 0);
    printf("empty when not open: %d, error %lu\n", EmptyClipboard() != 0, static_cast<unsigned long>(GetLastError()));
    printf("open: %d\n", OpenClipboard(parent) != 0);
    // A second open by the window that already holds the clipboard.
    printf("open again: %d\n", OpenClipboard(parent) != 0);
    printf("empty: %d\n", EmptyClipboard() != 0);
    printf("formats after emptying: %d\n", CountClipboardFormats());
    const WCHAR text[] = L"clip\r\nboard";
    // sizeof text includes the terminator. Once SetClipboardData succeeds, the clipboard owns the
    // block, so it is never freed here.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, sizeof text);
    memcpy(GlobalLock(memory), text, sizeof text);
    GlobalUnlock(memory);
    printf("set answers the handle: %d\n", SetClipboardData(CF_UNICODETEXT, memory) == memory);
    printf("close: %d\n", CloseClipboard() != 0);
    // Counted after closing, so the count includes whatever the system offers beside the one
    // format set.
    printf("formats after setting text: %d\n", CountClipboardFormats());
    OpenClipboard(parent);
    // EnumClipboardFormats(0) starts the enumeration and needs the clipboard open, hence the open
    // just above.
    printf("first format enumerated: %u\n", EnumClipboardFormats(0));
    // The parent still holds the clipboard, and the CloseClipboard after it releases whichever
    // window holds it.
    printf("opened by another window: %d\n", OpenClipboard(g_edit) != 0);
    CloseClipboard();
    // Only CF_UNICODETEXT was set, so CF_TEXT shows whether a converted form is offered, and
    // CF_BITMAP should not be.
    printf("unicode available: %d, text available: %d, bitmap available: %d\n",
           IsClipboardFormatAvailable(CF_UNICODETEXT) != 0, IsClipboardFormatAvailable(CF_TEXT) != 0,
           IsClipboardFormatAvailable(CF_BITMAP) != 0);
    // Cleared first so the printed error comes from GetClipboardData alone.
    SetLastError(0);
    printf("get when not open: %d, error %lu\n", GetClipboardData(CF_UNICODETEXT) != nullptr,
           static_cast<unsigned long>(GetLastError()));
    // A null owner opens the clipboard without tying it to a window.
    OpenClipboard(nullptr);
    HANDLE wide = GetClipboardData(CF_UNICODETEXT);
    HANDLE narrow = GetClipboardData(CF_TEXT);
    const WCHAR* wideText = static_cast<const WCHAR*>(GlobalLock(wide));
    printf("unicode text: \"%s\"\n", Escape(wideText, 100).c_str());
    GlobalUnlock(wide);
    const char* narrowText = static_cast<const char*>(GlobalLock(narrow));
    std::string shown;
    // The loop stops on a null pointer as well as at the terminator.
    for (const char* c = narrowText; c && *c; ++c)
        shown += *c == '\r' ? std::string("\\r") : *c == '\n' ? std::string("\\n") : std::string(1, *c);
    printf("ANSI text: \"%s\"\n", shown.c_str());
    GlobalUnlock(narrow);
    printf("bitmap: %d\n", GetClipboardData(CF_BITMAP) != nullptr);
    CloseClipboard();

    // The edit copies to and pastes from the clipboard.
    SetText(L"copy me\r\nplease");
    // The range runs across the paragraph mark, so the copy shows how the mark reaches the
    // clipboard.
    Select(5, 11);
    Send(WM_COPY);
    OpenClipboard(nullptr);
    wide = GetClipboardData(CF_UNICODETEXT);
    printf("copied: \"%s\"\n", Escape(static_cast<const WCHAR*>(GlobalLock(wide)), 100).c_str());
    GlobalUnlock(wide);
    CloseClipboard();
    Select(0, 0);
    // The paste goes in at the start, and the cut that follows removes the first two characters of
    // the result.
    Send(WM_PASTE);
    PrintSelection("pasted at the start");
    Select(0, 2);
    Send(WM_CUT);
    PrintSelection("cut the first two");
    // EM_CANPASTE with 0 asks about any format the control accepts.
    printf("can paste: %d\n", Send(EM_CANPASTE, 0) != 0);
}

int main()
{
    // Loading msftedit.dll registers the RichEdit50W class used below.
    LoadLibraryW(L"msftedit.dll");
    WNDCLASSW parentClass = {};
    // The parent's procedure is ParentProc, so every notification from the edit lands in g_notes.
    parentClass.lpfnWndProc = ParentProc;
    parentClass.hInstance = GetModuleHandleW(nullptr);
    parentClass.lpszClassName = L"RichEditCheckParent";
    RegisterClassW(&parentClass);
    HWND parent = CreateWindowExW(0, L"RichEditCheckParent", L"parent", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300,
                                  nullptr, nullptr, parentClass.hInstance, nullptr);
    // The edit is a multi-line child of the parent with control id 7. Every section shares it and
    // sets its own text, but settings such as the event mask and limits carry from one section to
    // the next.
    g_edit = CreateWindowExW(0, L"RichEdit50W", L"", WS_CHILD | WS_VISIBLE | ES_MULTILINE, 0, 0, 300, 200, parent,
                             reinterpret_cast<HMENU>(7), parentClass.hInstance, nullptr);
    printf("window: %d\n", g_edit != nullptr);
    if (!g_edit)
        return 1;
    // The order matters: Settings clears notes and resets the limit that later sections rely on,
    // and Clipboard comes last because it changes the system clipboard.
    Texts();
    Lines();
    Selections();
    UndoAndRedo();
    Keys();
    Formats();
    Settings();
    Notifications();
    Streams();
    Clipboard(parent);
    // Destroying the parent destroys the edit with it.
    DestroyWindow(parent);
    return 0;
}
