// What the "Edit" window class does: the notifications its parent gets and
// their order (typing, WM_SETTEXT, EM_REPLACESEL, undo, the limit, focus),
// selections (-1, reversed, past the end, by keys and by a double click),
// undo and its redo, the limit and its default, ES_NUMBER, ES_READONLY,
// ES_UPPERCASE and ES_PASSWORD, the clipboard it copies to and pastes from,
// margins with EC_USEFONTINFO, the caret after WM_SETTEXT, and the colour
// message it sends when it paints. The same source runs against our layer
// (a test compares it with the expected lines) and under Wine
// (scripts/check-under-wine.sh). Nothing here depends on a font's metrics:
// positions are compared with the control's own answers.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

// The parent window that receives every notification. g_edit is the single control under test:
// Create replaces it, and ParentProc only notes messages whose lParam is this handle.
HWND g_parent;
HWND g_edit;
std::string g_notes; // what the parent received, in order

// Takes the code from the high word of a WM_COMMAND wParam. Codes not listed print as EN_other, so
// an unexpected notification still shows up in the output, but not under its own name.
const char* CodeName(WORD code)
{
    switch (code) {
    case EN_SETFOCUS: return "EN_SETFOCUS";
    case EN_KILLFOCUS: return "EN_KILLFOCUS";
    case EN_CHANGE: return "EN_CHANGE";
    case EN_UPDATE: return "EN_UPDATE";
    case EN_MAXTEXT: return "EN_MAXTEXT";
    case EN_HSCROLL: return "EN_HSCROLL";
    case EN_VSCROLL: return "EN_VSCROLL";
    default: return "EN_other";
    }
}

// Joins entries with single spaces and adds no leading space, so a step's notes read like
// "EN_UPDATE EN_CHANGE".
void Note(const char* text)
{
    if (!g_notes.empty())
        g_notes += ' ';
    g_notes += text;
}

// Notes the edit's WM_COMMAND notifications and consumes them by returning 0. The two colour
// messages are noted but still fall through to DefWindowProcW, so the control gets a default brush
// to paint with. Windows other than g_edit, such as the superclass window, add nothing.
LRESULT CALLBACK ParentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        if (reinterpret_cast<HWND>(lParam) == g_edit)
            Note(CodeName(HIWORD(wParam)));
        return 0;
    case WM_CTLCOLOREDIT:
        if (reinterpret_cast<HWND>(lParam) == g_edit)
            Note("WM_CTLCOLOREDIT");
        break;
    case WM_CTLCOLORSTATIC:
        if (reinterpret_cast<HWND>(lParam) == g_edit)
            Note("WM_CTLCOLORSTATIC");
        break;
    default:
        break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

std::string Narrow(const std::wstring& text)
{
    std::string out;
    for (wchar_t c : text) {
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            char buffer[16];
            snprintf(buffer, sizeof buffer, "\\u%04X", static_cast<unsigned>(c));
            out += buffer;
        }
    }
    return out;
}

// SendMessageW is synchronous, so any notification the edit sends while handling the message is
// already in g_notes when this returns.
LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
{
    return SendMessageW(g_edit, message, wParam, lParam);
}

std::string Text()
{
    wchar_t buffer[256] = {};
    // Reads at most 255 characters. The zeroed buffer yields an empty string if nothing is copied.
    GetWindowTextW(g_edit, buffer, 256);
    return Narrow(buffer);
}

// Prints what a step left: the notes, the text, the selection.
void Print(const char* step)
{
    DWORD start = 0, end = 0;
    Send(EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    printf("%s: [%s] \"%s\" sel %lu-%lu\n", step, g_notes.c_str(), Text().c_str(), static_cast<unsigned long>(start),
           static_cast<unsigned long>(end));
    // Clearing here makes every later step's notes belong to that step alone.
    g_notes.clear();
}

void Char(wchar_t c)
{
    // An lParam of 1 is a repeat count of one.
    Send(WM_CHAR, c, 1);
}

void Type(const wchar_t* text)
{
    for (; *text; ++text)
        Char(*text);
}

// The edit reads Shift and Control from the thread's keyboard state, not from the message. This
// sets or clears the high bit (0x80, "down") of those two keys and keeps every other key as it was
// read.
void Modifiers(bool shift, bool control)
{
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_SHIFT] = shift ? 0x80 : 0;
    keys[VK_CONTROL] = control ? 0x80 : 0;
    SetKeyboardState(keys);
}

void Key(UINT vk, bool shift = false, bool control = false)
{
    Modifiers(shift, control);
    Send(WM_KEYDOWN, vk, 1);
    // 0xC0000001 marks a key release: the key was down before and is now up, with a repeat count
    // of 1.
    Send(WM_KEYUP, vk, 0xC0000001);
    // Releasing the modifiers afterwards keeps later Char calls from being read as Ctrl or Shift
    // input.
    Modifiers(false, false);
}

void SetText(const wchar_t* text)
{
    SetWindowTextW(g_edit, text);
    // The notes are dropped so that text set up for a test does not appear in the next printed
    // step.
    g_notes.clear();
}

HWND Create(DWORD style, const wchar_t* text = L"")
{
    // Only one edit exists at a time. Notes are cleared after the old one is destroyed, so
    // anything sent while destroying it or creating the new one is not printed.
    if (g_edit)
        DestroyWindow(g_edit);
    g_notes.clear();
    g_edit = CreateWindowExW(0, L"Edit", text, WS_CHILD | WS_VISIBLE | style, 10, 10, 300, 24, g_parent,
                             reinterpret_cast<HMENU>(7), nullptr, nullptr);
    return g_edit;
}

void SetClipboardText(const wchar_t* text)
{
    // The byte count includes the terminator: "x9" takes 3 wide characters, or 6 bytes.
    size_t bytes = (wcslen(text) + 1) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    memcpy(GlobalLock(memory), text, bytes);
    GlobalUnlock(memory);
    OpenClipboard(g_parent);
    EmptyClipboard();
    // Once set, the clipboard owns the memory, so it is not freed here.
    SetClipboardData(CF_UNICODETEXT, memory);
    CloseClipboard();
}

std::string ClipboardText()
{
    // "(none)" is returned when the clipboard cannot be opened or holds no Unicode text, which
    // keeps that case apart from an empty string.
    std::string out = "(none)";
    if (!OpenClipboard(g_parent))
        return out;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        out = Narrow(static_cast<const wchar_t*>(GlobalLock(data)));
        GlobalUnlock(data);
    }
    CloseClipboard();
    return out;
}

void ClassAndCreation()
{
    WNDCLASSEXW info = {};
    info.cbSize = sizeof info;
    // The record is zeroed first, so the printed fields are only what GetClassInfoExW filled in.
    BOOL found = GetClassInfoExW(nullptr, L"Edit", &info) != 0;
    printf("class Edit found %d dblclks %d parentdc %d window bytes %d\n", found, (info.style & CS_DBLCLKS) != 0,
           (info.style & CS_PARENTDC) != 0, info.cbWndExtra >= static_cast<int>(sizeof(void*)));

    // A superclass: the class record under another name, calling the
    // edit's own procedure.
    static WNDPROC editProc = info.lpfnWndProc;
    // The superclass keeps the Edit record's style and extra bytes. The lambda captures nothing so
    // that it converts to a WNDPROC, and it reaches the edit procedure through the static
    // variable.
    info.lpszClassName = L"EditSuper";
    info.hInstance = GetModuleHandleW(nullptr);
    info.lpfnWndProc = [](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        return CallWindowProcW(editProc, hwnd, message, wParam, lParam);
    };
    printf("superclass registered %d\n", RegisterClassExW(&info) != 0);
    HWND super = CreateWindowExW(0, L"EditSuper", L"super", WS_CHILD | WS_VISIBLE, 0, 0, 100, 20, g_parent, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    // Replacing characters 1 to 3 of "super" with "X" gives "sXer".
    SendMessageW(super, EM_SETSEL, 1, 3);
    SendMessageW(super, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"X"));
    wchar_t buffer[32] = {};
    GetWindowTextW(super, buffer, 32);
    printf("superclass edits \"%s\"\n", Narrow(buffer).c_str());
    DestroyWindow(super);

    Create(ES_AUTOHSCROLL, L"hello");
    Print("created with text");
    // These are the state and answers of an edit given its text at creation, before any editing.
    printf("created: modified %d can undo %d dlgcode 0x%lx limit %ld\n", static_cast<int>(Send(EM_GETMODIFY)),
           static_cast<int>(Send(EM_CANUNDO)), static_cast<unsigned long>(Send(WM_GETDLGCODE)),
           static_cast<long>(Send(EM_GETLIMITTEXT)));
    printf("password char of a plain edit %d\n", static_cast<int>(Send(EM_GETPASSWORDCHAR)));
}

void TextAndSelection()
{
    Create(ES_AUTOHSCROLL, L"hello");
    // The selection is set before WM_SETTEXT, so the print shows what the new text does to an
    // existing selection.
    Send(EM_SETSEL, 2, 4);
    SetWindowTextW(g_edit, L"abc");
    Print("WM_SETTEXT");
    printf("after WM_SETTEXT: modified %d can undo %d\n", static_cast<int>(Send(EM_GETMODIFY)),
           static_cast<int>(Send(EM_CANUNDO)));

    const struct {
        int start, end;
    } selections[] = {{0, -1}, {1, 2}, {-1, 0}, {3, 1}, {2, 99}, {-5, 1}, {0, 0}};
    for (const auto& s : selections) {
        Send(EM_SETSEL, static_cast<WPARAM>(s.start), static_cast<LPARAM>(s.end));
        char step[64];
        snprintf(step, sizeof step, "EM_SETSEL %d,%d", s.start, s.end);
        Print(step);
    }
    // A reversed selection keeps its caret at the start it was given: typing
    // replaces it, and shift+right moves that end.
    Send(EM_SETSEL, 3, 1);
    Key(VK_RIGHT, true);
    Print("EM_SETSEL 3,1 then shift+right");

    // Focus notifications appear in the next print, and again after focus moves back to the
    // parent.
    SetFocus(g_edit);
    Print("SetFocus");
    Send(EM_SETSEL, 3, 3);
    Char(L'x');
    Print("WM_CHAR x");
    printf("after typing: modified %d\n", static_cast<int>(Send(EM_GETMODIFY)));
    // The flag is cleared by hand so that EM_GETMODIFY can be seen returning 0 after an edit.
    Send(EM_SETMODIFY, FALSE);
    printf("EM_SETMODIFY 0: modified %d\n", static_cast<int>(Send(EM_GETMODIFY)));
    SetFocus(g_parent);
    Print("focus away");
}

void KeysAndWords()
{
    // The words start at 0, 6 and 10, and the text is 15 characters long. Four presses of
    // Ctrl+Right therefore include one made at the end of the text.
    Create(ES_AUTOHSCROLL, L"hello big world");
    SetFocus(g_edit);
    // The notes from SetFocus are dropped so that only the key steps print.
    g_notes.clear();
    Send(EM_SETSEL, 0, 0);
    std::string stops;
    for (int i = 0; i < 4; ++i) {
        Key(VK_RIGHT, false, true);
        DWORD start = 0, end = 0;
        Send(EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        // With no selection the start and end are equal, so the end is the caret.
        stops += std::to_string(end) + " ";
    }
    printf("ctrl+right stops: %s\n", stops.c_str());
    stops.clear();
    for (int i = 0; i < 4; ++i) {
        Key(VK_LEFT, false, true);
        DWORD start = 0, end = 0;
        Send(EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        stops += std::to_string(end) + " ";
    }
    printf("ctrl+left stops: %s\n", stops.c_str());

    // Character 7 is the "i" of "big". Two Shift+Left presses reach 5, the space before the word.
    Send(EM_SETSEL, 7, 7);
    Key(VK_LEFT, true);
    Key(VK_LEFT, true);
    Print("shift+left twice from 7");
    Key(VK_LEFT);
    Print("left after a selection");
    Key(VK_END, true);
    Print("shift+end");
    Key(VK_HOME);
    Print("home");
    Key(VK_RIGHT, true, true);
    Print("ctrl+shift+right");
    // Not checked here: Ctrl+A, which selects everything in the edit
    // control of the common controls' version 6 (ours does), but not in the
    // older one Wine runs a program without a manifest with.

    // Double click on the second word (the point just inside its third
    // character).
    const LRESULT at = Send(EM_POSFROMCHAR, 6);
    const LPARAM point = MAKELPARAM(LOWORD(at) + 1, HIWORD(at) + 2);
    Send(WM_LBUTTONDOWN, MK_LBUTTON, point);
    Send(WM_LBUTTONUP, 0, point);
    // The messages follow what a real double click delivers to a class with CS_DBLCLKS: down, up,
    // double-click, up.
    Send(WM_LBUTTONDBLCLK, MK_LBUTTON, point);
    Send(WM_LBUTTONUP, 0, point);
    Print("double click in \"big\"");
    printf("char from the pos of 6: %d\n", LOWORD(Send(EM_CHARFROMPOS, 0, point)));
    // 15 is the text's length, and 16 is one past it.
    printf("pos of the end is -1: %d, past the end is -1: %d\n", Send(EM_POSFROMCHAR, 15) == -1,
           Send(EM_POSFROMCHAR, 16) == -1);
    // Focus returns to the parent, and its EN_KILLFOCUS is discarded so that it does not lead the
    // next section's notes.
    SetFocus(g_parent);
    g_notes.clear();
}

void EditingAndUndo()
{
    Create(ES_AUTOHSCROLL, L"abc");
    Send(EM_SETSEL, 3, 3);
    // "de" is typed after "abc". The second undo shows whether undo also redoes.
    Type(L"de");
    Print("typed de");
    Send(EM_UNDO);
    Print("EM_UNDO");
    Send(EM_UNDO);
    Print("EM_UNDO again");

    Send(EM_SETSEL, 1, 3);
    Send(EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"XY"));
    Print("EM_REPLACESEL XY over 1-3");
    printf("can undo %d\n", static_cast<int>(Send(EM_CANUNDO)));
    Send(WM_UNDO);
    Print("WM_UNDO");
    Send(EM_SETSEL, 0, 0);
    // FALSE asks that the change not be undoable, so the EM_CANUNDO that follows shows its effect.
    Send(EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(L"Z"));
    Print("EM_REPLACESEL without undo");
    printf("can undo %d\n", static_cast<int>(Send(EM_CANUNDO)));
    // Replacing an empty selection with nothing shows whether an edit that changes nothing still
    // notifies.
    Send(EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L""));
    Print("EM_REPLACESEL of nothing");

    Send(EM_SETSEL, 4, 4);
    // Character 8 is a backspace. From 4, two of them remove the characters at 3 and 2.
    Char(8);
    Char(8);
    Print("two backspaces");
    Send(EM_UNDO);
    Print("undo the backspaces");
    Send(EM_SETSEL, 0, 0);
    Key(VK_DELETE);
    Print("delete");
    Send(EM_EMPTYUNDOBUFFER);
    printf("emptied: can undo %d\n", static_cast<int>(Send(EM_CANUNDO)));
    Send(EM_SETSEL, 1, 2);
    // Tab (9), return (13) and escape (27) are typed over a selection in a single-line control.
    Char(L'\t');
    Char(L'\r');
    Char(27);
    Print("tab, return and escape");
}

void Limit()
{
    Create(ES_AUTOHSCROLL);
    // With a limit of 5, the four characters set next leave room for one more.
    Send(EM_LIMITTEXT, 5);
    printf("limit %ld\n", static_cast<long>(Send(EM_GETLIMITTEXT)));
    SetText(L"abcd");
    Send(EM_SETSEL, 4, 4);
    Char(L'e');
    Print("fifth character");
    Char(L'f');
    Print("sixth character");
    // Replacing one character with three would make the text 7 long, past the limit.
    Send(EM_SETSEL, 1, 2);
    Send(EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"123"));
    Print("EM_REPLACESEL past the limit");
    SetWindowTextW(g_edit, L"0123456789");
    Print("WM_SETTEXT past the limit");
    Send(EM_LIMITTEXT, 0);
    printf("limit 0 gives %ld\n", static_cast<long>(Send(EM_GETLIMITTEXT)));
}

void Styles()
{
    Create(ES_AUTOHSCROLL | ES_NUMBER);
    // Only "a" is not a digit. The paste that follows checks whether the same filter also applies
    // to pasted text.
    Type(L"1a2");
    Print("ES_NUMBER typed 1a2");
    SetClipboardText(L"x9");
    Send(WM_PASTE);
    Print("ES_NUMBER pasted x9");

    Create(ES_AUTOHSCROLL | ES_UPPERCASE);
    Type(L"ab");
    Print("ES_UPPERCASE typed ab");
    SetWindowTextW(g_edit, L"cd");
    Print("ES_UPPERCASE WM_SETTEXT cd");

    // "fixed" is read-only, so typing, pasting, cutting, clearing and EM_REPLACESEL each show
    // whether they change it.
    Create(ES_AUTOHSCROLL | ES_READONLY, L"fixed");
    Send(EM_SETSEL, 5, 5);
    Char(L'x');
    Print("read-only typed x");
    Send(EM_SETSEL, 0, 2);
    Send(WM_COPY);
    printf("read-only copy gives \"%s\"\n", ClipboardText().c_str());
    Send(WM_PASTE);
    Send(WM_CUT);
    Send(WM_CLEAR);
    Print("read-only paste, cut, clear");
    Send(EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"ok"));
    Print("read-only EM_REPLACESEL");
    // UpdateWindow paints at once, so any colour message sent while painting is noted before
    // Print.
    InvalidateRect(g_edit, nullptr, TRUE);
    UpdateWindow(g_edit);
    Print("read-only paints");
    Send(EM_SETREADONLY, FALSE);
    printf("EM_SETREADONLY 0: style bit %d\n", (GetWindowLongW(g_edit, GWL_STYLE) & ES_READONLY) != 0);
    InvalidateRect(g_edit, nullptr, TRUE);
    UpdateWindow(g_edit);
    Print("editable paints");
    EnableWindow(g_edit, FALSE);
    // The notes are cleared again so that only the messages from painting the disabled control
    // print.
    g_notes.clear();
    InvalidateRect(g_edit, nullptr, TRUE);
    UpdateWindow(g_edit);
    Print("disabled paints");
    EnableWindow(g_edit, TRUE);

    Create(ES_AUTOHSCROLL | ES_PASSWORD, L"secret");
    printf("password char %d\n", static_cast<int>(Send(EM_GETPASSWORDCHAR)));
    // Not checked here: WM_COPY and WM_CUT of a password, which Wine's edit
    // control copies to the clipboard. Ours refuses, as Windows does: a
    // password never leaves its control.
    Send(EM_SETPASSWORDCHAR, '#');
    printf("password char now %d\n", static_cast<int>(Send(EM_GETPASSWORDCHAR)));
    // A password character of 0 shows whether the ES_PASSWORD style bit is dropped. The plain edit
    // below checks the reverse.
    Send(EM_SETPASSWORDCHAR, 0);
    printf("password char 0: style bit %d\n", (GetWindowLongW(g_edit, GWL_STYLE) & ES_PASSWORD) != 0);
    Create(ES_AUTOHSCROLL);
    Send(EM_SETPASSWORDCHAR, '*');
    printf("password char set: style bit %d\n", (GetWindowLongW(g_edit, GWL_STYLE) & ES_PASSWORD) != 0);
}

void Clipboard()
{
    Create(ES_AUTOHSCROLL, L"copy this");
    // Characters 5 to 9 of "copy this" are "this". Cutting them leaves "copy ".
    Send(EM_SETSEL, 5, 9);
    Send(WM_COPY);
    printf("copied \"%s\"\n", ClipboardText().c_str());
    Send(WM_CUT);
    Print("cut");
    printf("cut \"%s\"\n", ClipboardText().c_str());
    // A two-line paste into a single-line control.
    SetClipboardText(L"one\r\ntwo");
    Send(WM_PASTE);
    Print("pasted two lines");
    Send(EM_UNDO);
    Print("undo the paste");
    SetClipboardText(L"ab");
    SetFocus(g_edit);
    g_notes.clear();
    Send(EM_SETSEL, 0, 0);
    Modifiers(false, true);
    // 0x16 is the character Ctrl+V produces, and 0x18 and 0x1A are those of Ctrl+X and Ctrl+Z.
    // Control is held down in the keyboard state while they are sent.
    Send(WM_CHAR, 0x16, 1);
    Modifiers(false, false);
    Print("ctrl+V");
    Send(EM_SETSEL, 0, 2);
    Modifiers(false, true);
    Send(WM_CHAR, 0x18, 1);
    Send(WM_CHAR, 0x1A, 1);
    Modifiers(false, false);
    Print("ctrl+X then ctrl+Z");
    SetFocus(g_parent);
    g_notes.clear();
}

void Margins()
{
    Create(ES_AUTOHSCROLL);
    LRESULT margins = Send(EM_GETMARGINS);
    printf("margins without a font %d,%d\n", LOWORD(margins), HIWORD(margins));
    // A height of -13 asks for characters 13 pixels tall.
    HFONT font = CreateFontW(-13, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"Tahoma");
    Send(WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    printf("WM_GETFONT is the font %d\n", Send(WM_GETFONT) == reinterpret_cast<LRESULT>(font));
    HDC dc = GetDC(g_edit);
    HGDIOBJ old = SelectObject(dc, font);
    SIZE letters = {};
    GetTextExtentPoint32W(dc, L"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ", 52, &letters);
    SelectObject(dc, old);
    ReleaseDC(g_edit, dc);
    // cx / 26 is twice the average letter width, and the +1 rounds the half up. For example, cx
    // 312 gives 12, then 6, and the margins expected are 3.
    const int average = (letters.cx / 26 + 1) / 2;
    margins = Send(EM_GETMARGINS);
    printf("margins with a font are half the average width: %d %d\n", LOWORD(margins) == average / 2,
           HIWORD(margins) == average / 2);
    // Only the left margin is set here. The check confirms the right one keeps its font-derived
    // value.
    Send(EM_SETMARGINS, EC_LEFTMARGIN, MAKELONG(7, 0));
    margins = Send(EM_GETMARGINS);
    printf("left margin 7: %d, right kept %d\n", LOWORD(margins), HIWORD(margins) == average / 2);
    Send(EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELONG(0, 0));
    margins = Send(EM_GETMARGINS);
    printf("margins 0: %d,%d\n", LOWORD(margins), HIWORD(margins));
    // EC_USEFONTINFO in the high word asks for the right margin to be derived from the font again.
    Send(EM_SETMARGINS, EC_RIGHTMARGIN, MAKELONG(0, EC_USEFONTINFO));
    margins = Send(EM_GETMARGINS);
    printf("right margin from the font: %d %d\n", LOWORD(margins), HIWORD(margins) == average / 2);
    // The text starts at the left margin.
    SetText(L"abc");
    // The x of character 0 should equal the new left margin of 5.
    Send(EM_SETMARGINS, EC_LEFTMARGIN, MAKELONG(5, 0));
    printf("first character at the margin %d\n", LOWORD(Send(EM_POSFROMCHAR, 0)));
    // g_edit is nulled so that no later Create destroys it again. The font is deleted only after
    // the control that uses it is gone.
    DestroyWindow(g_edit);
    g_edit = nullptr;
    DeleteObject(font);
}

} // namespace

int main()
{
    WNDCLASSW parentClass = {};
    parentClass.lpfnWndProc = ParentProc;
    parentClass.hInstance = GetModuleHandleW(nullptr);
    parentClass.lpszClassName = L"EditCheckParent";
    RegisterClassW(&parentClass);
    g_parent = CreateWindowExW(0, L"EditCheckParent", L"parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 200,
                               nullptr, nullptr, parentClass.hInstance, nullptr);
    // The parent is made the active, focused window so that the SetFocus calls in each section
    // take effect.
    SetForegroundWindow(g_parent);
    SetFocus(g_parent);

    // The sections run in this order, and each one starts from a fresh edit made by Create.
    ClassAndCreation();
    TextAndSelection();
    KeysAndWords();
    EditingAndUndo();
    Limit();
    Styles();
    Clipboard();
    Margins();
    DestroyWindow(g_parent);
    return 0;
}
