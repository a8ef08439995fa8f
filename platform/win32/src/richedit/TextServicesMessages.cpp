// The messages the text services answer, and what each answers.
#include "richedit/TextServices.h"

#include "richedit/Rtf.h"

#include <stringapiset.h>
#include <winuser.h>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <cwctype>

namespace win32::richedit {

namespace {

// Copies text into a caller's buffer of `room` characters with a
// terminating zero; the count copied, without the zero.
LRESULT CopyOut(const std::wstring& text, WCHAR* buffer, size_t room)
{
    // A null buffer or zero room writes nothing and answers 0. Checking room first also keeps room
    // - 1 below from wrapping around.
    if (!buffer || room == 0)
        return 0;
    // Text that does not fit is cut, and one slot is kept for the zero. For example, 10 characters
    // with room 4 copy 3 characters and put the zero at index 3.
    const size_t count = std::min(text.size(), room - 1);
    std::wmemcpy(buffer, text.data(), count);
    buffer[count] = 0;
    return static_cast<LRESULT>(count);
}

bool IsWordCharacter(wchar_t c)
{
    // Letters, digits, the underscore and every code point above 0x2E80 count as word characters.
    // Whole-word search and WB_ISDELIMITER both use this test.
    return std::iswalnum(c) || c == L'_' || c > 0x2E80;
}

} // namespace

// The document ends paragraphs with a lone CR, and each CR gains an LF after it. For example,
// "a\rb" (3 characters) becomes "a\r\nb" (4). The reserve allows one break per 32 characters; more
// breaks only cost a reallocation.
std::wstring TextServices::WithCrLf(const std::wstring& text) const
{
    std::wstring out;
    out.reserve(text.size() + text.size() / 32);
    for (wchar_t c : text) {
        out.push_back(c);
        if (c == L'\r')
            out.push_back(L'\n');
    }
    return out;
}

// Unhandled messages come back as S_FALSE from HandleMessage, and that HRESULT is passed on as is.
// plresult is optional; when given, it receives the local result, which is 0 unless a case set it.
HRESULT STDMETHODCALLTYPE TextServices::TxSendMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT* plresult)
{
    LRESULT result = 0;
    // The services may be released by a host's answer to a notification;
    // they stay alive to the end of the message.
    AddRef();
    const HRESULT hr = HandleMessage(msg, wparam, lparam, result);
    Release();
    // The answer is a local value, so it can still be written out after Release has run.
    if (plresult)
        *plresult = result;
    return hr;
}

HRESULT TextServices::HandleMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result)
{
    // Each case sets result as that message's answer. Most cases return S_OK even when the answer
    // reports an error; EM_GETTEXTLENGTHEX and the input cases pass on their handler's HRESULT.
    // WM_KEYUP and unknown messages return S_FALSE, so the host treats them as not handled.
    switch (msg) {
    // Text.
    case WM_SETTEXT:
        // A null lparam sets an empty text. The whole text is replaced with no undo record, and
        // TRUE is answered whatever SetTextOrRtf returns.
        SetTextOrRtf(lparam ? reinterpret_cast<const WCHAR*>(lparam) : L"", false, Undo::None);
        result = TRUE;
        return S_OK;
    case WM_GETTEXT: {
        // CRLF expansion makes this text match the WM_GETTEXTLENGTH count, which uses GTL_USECRLF.
        // wparam is the room in characters, including the zero.
        const std::wstring text = WithCrLf(m_document.Text(0, m_document.TextLength()));
        result = CopyOut(text, reinterpret_cast<WCHAR*>(lparam), wparam);
        return S_OK;
    }
    case WM_GETTEXTLENGTH: {
        // Counts characters with each CR counted twice, in code page 1200, so no byte conversion
        // runs. The HRESULT is not passed back, because this struct never has both count flags
        // set.
        GETTEXTLENGTHEX get {GTL_USECRLF | GTL_NUMCHARS, 1200};
        HRESULT hr = S_OK;
        result = GetTextLengthEx(&get, hr);
        return S_OK;
    }
    case EM_GETTEXTEX:
        result = GetTextEx(reinterpret_cast<const GETTEXTEX*>(wparam), reinterpret_cast<void*>(lparam));
        return S_OK;
    case EM_GETTEXTLENGTHEX: {
        HRESULT hr = S_OK;
        // Unlike WM_GETTEXTLENGTH, a bad flag combination is reported to the caller through the
        // returned HRESULT.
        result = GetTextLengthEx(reinterpret_cast<const GETTEXTLENGTHEX*>(wparam), hr);
        return hr;
    }
    case EM_SETTEXTEX:
        result = SetTextEx(reinterpret_cast<const SETTEXTEX*>(wparam), reinterpret_cast<const void*>(lparam));
        return S_OK;
    case EM_GETTEXTRANGE: {
        auto* range = reinterpret_cast<TEXTRANGEW*>(lparam);
        if (!range || !range->lpstrText) {
            result = 0;
            return S_OK;
        }
        int cpMin = range->chrg.cpMin;
        // A negative cpMax means the end of the text, and any cpMax is bounded by TextLength.
        int cpMax = range->chrg.cpMax < 0 ? m_document.TextLength() : range->chrg.cpMax;
        cpMax = std::min(cpMax, m_document.TextLength());
        // A negative start, or a start past the end, gives an empty string and answers 0. For
        // example, cpMin 5 with cpMax 3 answers 0.
        if (cpMin < 0 || cpMin > cpMax) {
            range->lpstrText[0] = 0;
            result = 0;
            return S_OK;
        }
        const std::wstring text = m_document.Text(cpMin, cpMax);
        // The copy is made without CRLF expansion, so the answer counts document characters, not
        // counting the zero.
        std::wmemcpy(range->lpstrText, text.data(), text.size());
        range->lpstrText[text.size()] = 0;
        result = static_cast<LRESULT>(text.size());
        return S_OK;
    }
    case EM_REPLACESEL: {
        const auto* text = reinterpret_cast<const WCHAR*>(lparam);
        // Line breaks are folded the same way as other inserted text. A null lparam inserts
        // nothing, so the call only deletes the selection.
        std::wstring folded = text ? FoldLineBreaks(text, std::wcslen(text)) : std::wstring();
        const int length = m_document.TextLength();
        // The selection length is taken before the edit, with its end bounded by the text length.
        const int replaced = std::min(SelMax(), length) - SelMin();
        // A nonzero wparam makes the replacement undoable.
        ReplaceSelectionWithText(std::move(folded), wparam ? Undo::Record : Undo::None, Source::Program);
        // The answer is the number of characters inserted. For example, with length 10 and
        // selection 2..5 (3 replaced), inserting "ab" gives length 9, so the answer is 9 - 10 + 3
        // = 2.
        result = m_document.TextLength() - length + replaced;
        return S_OK;
    }
    case EM_STREAMIN:
        result = StreamIn(wparam, reinterpret_cast<EDITSTREAM*>(lparam));
        return S_OK;
    case EM_STREAMOUT:
        result = StreamOut(wparam, reinterpret_cast<EDITSTREAM*>(lparam));
        return S_OK;

    // Selection.
    case EM_EXGETSEL:
        // A null CHARRANGE is ignored, and result stays 0.
        if (auto* range = reinterpret_cast<CHARRANGE*>(lparam))
            *range = {SelMin(), SelMax()};
        return S_OK;
    case EM_EXSETSEL:
        if (auto* range = reinterpret_cast<CHARRANGE*>(lparam))
            SetSelectionFromRange(range->cpMin, range->cpMax);
        // The answer is the selection end after SetSelectionFromRange has applied the range.
        result = SelMax();
        return S_OK;
    case EM_GETSEL:
        if (wparam)
            *reinterpret_cast<DWORD*>(wparam) = static_cast<DWORD>(SelMin());
        if (lparam)
            *reinterpret_cast<DWORD*>(lparam) = static_cast<DWORD>(SelMax());
        // MAKELONG keeps only 16 bits of each end, so an end past 0xFFFF answers -1, and callers
        // then need the DWORD pointers. For example, 3..7 packs to 0x00070003.
        result = SelMax() > 0xFFFF ? -1 : MAKELONG(SelMin(), SelMax());
        return S_OK;
    case EM_SETSEL: {
        // The value goes through INT_PTR, so a wparam of -1 keeps its sign.
        const LONG from = static_cast<LONG>(static_cast<INT_PTR>(wparam));
        const LONG to = static_cast<LONG>(lparam);
        if (from < 0) {
            SetSelectionFromRange(-1, -1);
        } else {
            // The range is ordered low to high first. For example, from 8 to 3 selects 3..8, and
            // SetSelection(8, 3) below then puts the active end at 3. When to is negative, both
            // ends become from.
            SetSelectionFromRange(std::min(from, to < 0 ? from : to), std::max(from, to < 0 ? -1 : to));
            if (to >= 0 && to < from)
                SetSelection(from, to); // the caret goes where the range ends
        }
        result = SelMax();
        return S_OK;
    }
    case EM_GETSELTEXT: {
        // The end is bounded by TextLength, and the text is copied without CRLF expansion.
        const std::wstring text = m_document.Text(SelMin(), std::min(SelMax(), m_document.TextLength()));
        if (auto* buffer = reinterpret_cast<WCHAR*>(lparam)) {
            std::wmemcpy(buffer, text.data(), text.size());
            buffer[text.size()] = 0;
        }
        result = static_cast<LRESULT>(text.size());
        return S_OK;
    }
    case EM_SELECTIONTYPE: {
        const int count = SelMax() - SelMin();
        // For example, 0 characters answer SEL_EMPTY, 1 answers SEL_TEXT, and 5 answer SEL_TEXT |
        // SEL_MULTICHAR.
        result = count == 0 ? SEL_EMPTY : count == 1 ? SEL_TEXT : SEL_TEXT | SEL_MULTICHAR;
        return S_OK;
    }
    case EM_HIDESELECTION:
        m_selectionHidden = wparam != 0;
        // The caret and the painting both depend on m_selectionHidden, so both are refreshed.
        UpdateCaret();
        Invalidate();
        return S_OK;

    // Lines and positions.
    case EM_GETLINECOUNT:
        result = m_view->LineCount();
        return S_OK;
    case EM_LINEINDEX: {
        // A negative wparam asks for the line that holds m_active.
        const int line = static_cast<INT_PTR>(wparam) < 0 ? m_view->LineOfPosition(m_active) : static_cast<int>(wparam);
        result = m_view->LineStart(line);
        return S_OK;
    }
    case EM_LINELENGTH:
        result = LineLength(wparam);
        return S_OK;
    case EM_LINEFROMCHAR:
        // A negative wparam uses the start of the selection.
        result = m_view->LineOfPosition(static_cast<INT_PTR>(wparam) < 0 ? SelMin() : static_cast<int>(wparam));
        return S_OK;
    case EM_EXLINEFROMCHAR:
        // A negative lparam becomes 0, and values above 0x7FFFFFFF are capped so the position fits
        // an int.
        result = m_view->LineOfPosition(std::max<LPARAM>(lparam, 0) > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(std::max<LPARAM>(lparam, 0)));
        return S_OK;
    case EM_GETLINE: {
        auto* buffer = reinterpret_cast<WCHAR*>(lparam);
        if (!buffer)
            return S_OK;
        WORD room = 0;
        // The first WORD of the buffer holds its room in characters. It is read with memcpy before
        // the line text overwrites it.
        std::memcpy(&room, buffer, sizeof room);
        const int start = m_view->LineStart(static_cast<int>(wparam));
        // A negative start means the line does not exist, so the answer is 0.
        if (start < 0) {
            result = 0;
            return S_OK;
        }
        int end = m_view->LineEnd(static_cast<int>(wparam));
        // A line that ends its paragraph carries the mark, unless it is the
        // document's last.
        if (end < m_document.TextLength() && m_document.Text(end, end + 1) == L"\r")
            ++end;
        const std::wstring text = m_document.Text(start, end);
        // At most room characters are copied and no zero is written. For example, room 5 with the
        // line "hello world\r" copies "hello" and answers 5.
        const size_t count = std::min<size_t>(text.size(), room);
        std::wmemcpy(buffer, text.data(), count);
        result = static_cast<LRESULT>(count);
        return S_OK;
    }
    case EM_GETFIRSTVISIBLELINE:
        // m_scrollY is the document y at the top of the client area, so the position at (0,
        // m_scrollY) lies on the first visible line.
        result = m_view->LineOfPosition(m_view->PositionFromPoint(0, m_scrollY));
        return S_OK;
    case EM_CHARFROMPOS: {
        const auto* point = reinterpret_cast<const POINTL*>(lparam);
        if (!point) {
            result = -1;
            return S_OK;
        }
        // The client point is turned into document coordinates before the hit test.
        const POINT at = ToDocument(point->x, point->y);
        result = m_view->PositionFromPoint(at.x, at.y);
        return S_OK;
    }
    case EM_POSFROMCHAR: {
        // The rich edit form names a POINTL to fill in wParam; the edit
        // control's form gives the position in wParam and answers the point.
        const bool pointer = wparam > 0xFFFF;
        // The position is clamped to 0..TextLength, so an out-of-range position reports the
        // nearest end.
        const int cp = std::clamp(static_cast<int>(pointer ? lparam : static_cast<LPARAM>(wparam)), 0,
                                  m_document.TextLength());
        const RECT caret = m_view->CaretRect(cp);
        const POINT at = ToClient(caret.left, caret.top);
        if (pointer) {
            auto* point = reinterpret_cast<POINTL*>(wparam);
            point->x = at.x;
            point->y = at.y;
            result = 0;
        } else {
            // MAKELONG keeps only the low 16 bits of each coordinate.
            result = MAKELONG(at.x, at.y);
        }
        return S_OK;
    }
    case EM_FINDWORDBREAK:
        result = FindWordBreak(wparam, lparam);
        return S_OK;
    case EM_FINDTEXT:
    case EM_FINDTEXTW:
        if (auto* find = reinterpret_cast<FINDTEXTW*>(lparam)) {
            // The short form is widened into a local FINDTEXTEXW, and passing extended = false
            // keeps chrgText unwritten.
            FINDTEXTEXW extended {find->chrg, find->lpstrText, {-1, -1}};
            result = FindText(wparam, &extended, false);
        } else {
            result = -1;
        }
        return S_OK;
    case EM_FINDTEXTEX:
    case EM_FINDTEXTEXW:
        result = FindText(wparam, reinterpret_cast<FINDTEXTEXW*>(lparam), true);
        return S_OK;

    // Scrolling.
    case WM_VSCROLL:
        // The thumb position in the high word is read as a signed 16-bit value.
        result = HandleScroll(SB_VERT, LOWORD(wparam), static_cast<short>(HIWORD(wparam)));
        return S_OK;
    case WM_HSCROLL:
        result = HandleScroll(SB_HORZ, LOWORD(wparam), static_cast<short>(HIWORD(wparam)));
        return S_OK;
    case EM_SCROLL: {
        const int before = m_scrollY;
        HandleScroll(SB_VERT, static_cast<WORD>(wparam), 0);
        // The low word is the number of lines actually moved, and the high word is TRUE. For
        // example, with LineStep 16, moving from 0 to 48 answers 3; moving up 3 lines gives
        // 0xFFFD, which is -3 as a short.
        result = MAKELRESULT(static_cast<WORD>((m_scrollY - before) / LineStep()), TRUE);
        return S_OK;
    }
    case EM_LINESCROLL: {
        // The first visible line is found the same way as in EM_GETFIRSTVISIBLELINE.
        const int first = m_view->LineOfPosition(m_view->PositionFromPoint(0, m_scrollY));
        const int target = std::max(0, first + static_cast<int>(lparam));
        // Each horizontal unit in wparam moves 8 pixels, and the sign is kept through INT_PTR.
        ScrollTo(m_scrollX + static_cast<int>(static_cast<INT_PTR>(wparam)) * 8, m_view->LineTop(target));
        result = TRUE;
        return S_OK;
    }
    case EM_SCROLLCARET:
        ScrollCaretIntoView();
        return S_OK;
    case EM_GETSCROLLPOS:
        if (auto* point = reinterpret_cast<POINT*>(lparam))
            *point = {m_scrollX, m_scrollY};
        // The answer is 1 whether or not a point was given.
        result = 1;
        return S_OK;
    case EM_SETSCROLLPOS:
        if (const auto* point = reinterpret_cast<const POINT*>(lparam))
            ScrollTo(point->x, point->y);
        result = 1;
        return S_OK;
    case WM_MOUSEWHEEL:
        // Wheel's HRESULT is returned, and result stays 0.
        return Wheel(wparam);

    // Undo.
    case EM_CANUNDO:
        result = m_undo.CanUndo();
        return S_OK;
    case EM_CANREDO:
        result = m_undo.CanRedo();
        return S_OK;
    case WM_UNDO:
    case EM_UNDO:
        result = DoUndo();
        return S_OK;
    case EM_REDO:
        result = DoRedo();
        return S_OK;
    case EM_EMPTYUNDOBUFFER:
        m_undo.Clear();
        return S_OK;
    case EM_SETUNDOLIMIT:
        // wparam is capped to the int range. The answer is the limit SetLimit actually kept.
        m_undo.SetLimit(static_cast<int>(std::min<WPARAM>(wparam, 0x7FFFFFFF)));
        result = m_undo.Limit();
        return S_OK;
    case EM_STOPGROUPTYPING:
        m_undo.StopTyping();
        return S_OK;
    case EM_GETMODIFY:
        // A modified text answers -1 (all bits set); an unmodified one answers 0.
        result = m_modified ? -1 : 0;
        return S_OK;
    case EM_SETMODIFY:
        m_modified = wparam != 0;
        return S_OK;

    // Formats.
    case EM_GETCHARFORMAT:
        result = GetCharFormat(wparam, reinterpret_cast<CHARFORMATW*>(lparam));
        return S_OK;
    case EM_SETCHARFORMAT:
        result = SetCharFormat(wparam, reinterpret_cast<const CHARFORMATW*>(lparam));
        return S_OK;
    case EM_GETPARAFORMAT:
        result = GetParaFormat(reinterpret_cast<PARAFORMAT*>(lparam));
        return S_OK;
    case EM_SETPARAFORMAT:
        result = SetParaFormat(reinterpret_cast<const PARAFORMAT*>(lparam));
        return S_OK;
    case WM_SETFONT:
        SetDefaultFromFont(reinterpret_cast<HFONT>(wparam));
        return S_OK;
    case EM_SETBKGNDCOLOR:
        // The answer is the previous color: the system window color while the system background
        // was in use. lparam is stored even when wparam turns the system color on.
        result = m_useSystemBackground ? m_host->TxGetSysColor(COLOR_WINDOW) : m_background;
        m_useSystemBackground = wparam != 0;
        m_background = static_cast<COLORREF>(lparam);
        Invalidate();
        return S_OK;

    // Settings.
    case EM_GETEVENTMASK:
        result = m_eventMask;
        return S_OK;
    case EM_SETEVENTMASK:
        result = m_eventMask;
        // Size requests report changes from the size the text has now.
        if ((lparam & ENM_REQUESTRESIZE) && !(m_eventMask & ENM_REQUESTRESIZE))
            m_naturalHeight = m_view->TotalHeight();
        m_eventMask = static_cast<DWORD>(lparam);
        return S_OK;
    case EM_GETLIMITTEXT:
        result = m_maxLength;
        return S_OK;
    case EM_LIMITTEXT:
    case EM_EXLIMITTEXT: {
        // EM_LIMITTEXT gives the limit in wparam and EM_EXLIMITTEXT in lparam. Zero or negative
        // means 65536, and larger values are capped at 0x7FFFFFFF; for example, an EM_EXLIMITTEXT
        // lparam of 0 sets 65536.
        const LPARAM asked = msg == EM_LIMITTEXT ? static_cast<LPARAM>(wparam) : lparam;
        m_maxLength = asked <= 0 ? 65536 : static_cast<DWORD>(std::min<LPARAM>(asked, 0x7FFFFFFF));
        return S_OK;
    }
    case EM_SETREADONLY:
        // Read-only is kept in both m_bits and m_options, so EM_GETOPTIONS and SetOptions agree.
        m_bits = wparam ? (m_bits | TXTBIT_READONLY) : (m_bits & ~TXTBIT_READONLY);
        m_options = wparam ? (m_options | ECO_READONLY) : (m_options & ~ECO_READONLY);
        result = TRUE;
        return S_OK;
    case EM_SETOPTIONS:
        result = SetOptions(wparam, lparam);
        return S_OK;
    case EM_GETOPTIONS:
        // ECO_READONLY is also added from IsReadOnly, in case the bit was set outside m_options.
        result = m_options | (IsReadOnly() ? ECO_READONLY : 0);
        return S_OK;
    case EM_SETLANGOPTIONS:
        m_langOptions = static_cast<DWORD>(lparam);
        result = 1;
        return S_OK;
    case EM_GETLANGOPTIONS:
        result = m_langOptions;
        return S_OK;
    case EM_AUTOURLDETECT:
        // Any bit outside the known AURL flags answers E_INVALIDARG, while the message still
        // returns S_OK. Otherwise detection is on for any nonzero wparam, and the separate kinds
        // are not stored.
        if (wparam & ~WPARAM(AURL_ENABLEURL | AURL_ENABLEEMAILADDR | AURL_ENABLETELNO | AURL_ENABLEEAURLS |
                             AURL_ENABLEDRIVELETTERS | AURL_DISABLEMIXEDLGC)) {
            result = E_INVALIDARG;
            return S_OK;
        }
        m_autoUrl = wparam != 0;
        UpdateViewSettings();
        Invalidate();
        result = 0;
        return S_OK;
    case EM_GETAUTOURLDETECT:
        result = m_autoUrl;
        return S_OK;
    case EM_GETZOOM:
        if (wparam)
            *reinterpret_cast<int*>(wparam) = m_zoomNumerator;
        if (lparam)
            *reinterpret_cast<int*>(lparam) = m_zoomDenominator;
        result = TRUE;
        return S_OK;
    case EM_SETZOOM:
        result = SetZoom(static_cast<int>(static_cast<INT_PTR>(wparam)), static_cast<int>(lparam));
        return S_OK;
    case EM_SETTEXTMODE: {
        // Only an empty document changes its mode.
        if (m_document.TextLength() > 0 || !(wparam & (TM_PLAINTEXT | TM_RICHTEXT))) {
            result = E_UNEXPECTED;
            return S_OK;
        }
        // TM_RICHTEXT wins when both modes are given; the undo and code-page bits are ignored.
        m_bits = (wparam & TM_RICHTEXT) ? (m_bits | TXTBIT_RICHTEXT) : (m_bits & ~TXTBIT_RICHTEXT);
        result = 0;
        return S_OK;
    }
    case EM_GETTEXTMODE:
        // Multilevel undo and multiple code pages are always reported.
        result = (IsRich() ? TM_RICHTEXT : TM_PLAINTEXT) | TM_MULTILEVELUNDO | TM_MULTICODEPAGE;
        return S_OK;
    case EM_SETTARGETDEVICE:
        // Only lparam 1 sets m_noWrapTarget, and every other value clears it.
        m_noWrapTarget = lparam == 1;
        UpdateViewSettings();
        UpdateScrollBars();
        Invalidate();
        result = TRUE;
        return S_OK;
    case EM_REQUESTRESIZE:
        // -1 marks that no size is remembered, unlike the TotalHeight stored when
        // ENM_REQUESTRESIZE is turned on.
        m_naturalHeight = -1;
        NotifyRequestResize();
        return S_OK;
    case EM_GETRECT:
        if (auto* rect = reinterpret_cast<RECT*>(lparam))
            *rect = m_client;
        return S_OK;
    case EM_SETRECT:
    case EM_SETRECTNP:
    case EM_SETOLECALLBACK:
        // These messages answer TRUE without changing any state.
        result = TRUE;
        return S_OK;
    case EM_GETOLEINTERFACE:
        if (lparam)
            *reinterpret_cast<void**>(lparam) = nullptr;
        // No OLE interface is offered: the pointer is set to null and the answer is FALSE.
        result = FALSE;
        return S_OK;

    // The clipboard.
    case WM_COPY:
        Copy();
        return S_OK;
    case WM_CUT:
        Cut();
        return S_OK;
    case WM_PASTE:
    case EM_PASTESPECIAL:
        Paste();
        return S_OK;
    case WM_CLEAR:
        // Only a non-empty selection is deleted, and the deletion is recorded for undo as a user
        // edit.
        if (SelMin() < SelMax())
            ReplaceSelectionWithText(std::wstring(), Undo::Record, Source::User);
        return S_OK;
    case EM_CANPASTE:
        result = CanPaste();
        return S_OK;

    // Input.
    case WM_KEYDOWN:
        return KeyDown(wparam);
    case WM_CHAR:
    case WM_IME_CHAR:
        return TypeCharacter(static_cast<wchar_t>(wparam));
    case WM_UNICHAR:
        // Asked whether characters come this way: they do.
        if (wparam == 0xFFFF) {
            result = TRUE;
            return S_OK;
        }
        return TypeCharacter(static_cast<wchar_t>(wparam));
    case WM_KEYUP:
        // S_FALSE tells the host that the key-up was not used.
        return S_FALSE;
    case WM_SETFOCUS:
        m_focused = true;
        // The caret and the painting depend on m_focused, so both are refreshed.
        UpdateCaret();
        Invalidate();
        return S_OK;
    case WM_KILLFOCUS:
        m_focused = false;
        UpdateCaret();
        Invalidate();
        return S_OK;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        const int x = GET_X_LPARAM(lparam), y = GET_Y_LPARAM(lparam);
        // The link notification goes out before the click moves the caret or selection, with the
        // raw message parameters.
        NotifyLink(msg, wparam, lparam, x, y);
        return MouseDown(x, y, msg == WM_LBUTTONDBLCLK);
    }
    case WM_MOUSEMOVE: {
        const int x = GET_X_LPARAM(lparam), y = GET_Y_LPARAM(lparam);
        NotifyLink(msg, wparam, lparam, x, y);
        return MouseMove(x, y);
    }
    case WM_LBUTTONUP:
        NotifyLink(msg, wparam, lparam, GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam));
        return MouseUp();
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
        NotifyLink(msg, wparam, lparam, GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam));
        return S_OK;
    case WM_CAPTURECHANGED:
        // Losing mouse capture ends a drag.
        m_dragging = false;
        return S_OK;
    case WM_SETCURSOR: {
        POINT point {};
        // WM_SETCURSOR carries no point, so the cursor position is read in screen coordinates and
        // turned into client coordinates through the host.
        GetCursorPos(&point);
        m_host->TxScreenToClient(&point);
        return OnTxSetCursor(DVASPECT_CONTENT, -1, nullptr, nullptr, nullptr, nullptr, nullptr, point.x, point.y);
    }
    case WM_TIMER:
        return S_OK;
    default:
        // Unknown messages are left to the host.
        return S_FALSE;
    }
}

LRESULT TextServices::GetTextEx(const GETTEXTEX* get, void* buffer)
{
    // A null struct, a null buffer or a zero size answers 0 and writes nothing.
    if (!get || !buffer || get->cb == 0)
        return 0;
    std::wstring text = (get->flags & GT_SELECTION) ? m_document.Text(SelMin(), std::min(SelMax(), m_document.TextLength()))
                                                    : m_document.Text(0, m_document.TextLength());
    if (get->flags & GT_USECRLF)
        text = WithCrLf(text);
    // The buffer's size is in bytes: in WCHARs for the Unicode code page,
    // in bytes of the code page otherwise; both keep room for the zero.
    if (get->codepage == 1200)
        return CopyOut(text, static_cast<WCHAR*>(buffer), get->cb / sizeof(WCHAR));
    auto* bytes = static_cast<char*>(buffer);
    // One byte is kept for the terminating zero.
    const size_t room = get->cb - 1;
    std::string whole;
    // The first call only measures. A size of 0, from empty text or a failed conversion, leaves
    // whole empty, so only the zero is written.
    const int size = WideCharToMultiByte(get->codepage, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0,
                                         get->lpDefaultChar, get->lpUsedDefChar);
    if (size > 0) {
        whole.resize(static_cast<size_t>(size));
        WideCharToMultiByte(get->codepage, 0, text.c_str(), static_cast<int>(text.size()), whole.data(), size,
                            get->lpDefaultChar, get->lpUsedDefChar);
    }
    // As much as fits, never half a UTF-8 sequence.
    size_t count = std::min(whole.size(), room);
    // Only when the text was cut, the end backs up over bytes of the form 10xxxxxx so that the cut
    // falls before a lead byte. For example, the bytes 61 C3 A9 with room 2 back up from 2 to 1
    // and copy only "a".
    if (count < whole.size())
        while (count > 0 && (static_cast<unsigned char>(whole[count]) & 0xC0) == 0x80)
            --count;
    std::memcpy(bytes, whole.data(), count);
    bytes[count] = 0;
    // The count does not include the zero.
    return static_cast<LRESULT>(count);
}

LRESULT TextServices::GetTextLengthEx(const GETTEXTLENGTHEX* get, HRESULT& hr)
{
    // Asking for both characters and bytes is invalid. E_INVALIDARG is then both the HRESULT and
    // the answer.
    if (!get || ((get->flags & GTL_NUMCHARS) && (get->flags & GTL_NUMBYTES))) {
        hr = E_INVALIDARG;
        return E_INVALIDARG;
    }
    std::wstring text = m_document.Text(0, m_document.TextLength());
    long length = static_cast<long>(text.size());
    if (get->flags & GTL_USECRLF)
        length += static_cast<long>(std::count(text.begin(), text.end(), L'\r'));
    if ((get->flags & GTL_NUMBYTES) && get->codepage != 1200) {
        if (get->flags & GTL_USECRLF)
            text = WithCrLf(text);
        // A byte count in another code page converts the text, with CRLF expansion when asked, and
        // measures the result.
        return WideCharToMultiByte(get->codepage, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0,
                                   nullptr, nullptr);
    }
    if ((get->flags & GTL_NUMBYTES) && get->codepage == 1200)
        return length * static_cast<long>(sizeof(WCHAR));
    // This character count is also the answer when no count flag is set.
    return length;
}

LRESULT TextServices::SetTextEx(const SETTEXTEX* set, const void* text)
{
    // A null struct answers 0. A null text pointer leaves wide empty, so the text is cleared.
    if (!set)
        return 0;
    std::wstring wide;
    if (text) {
        if (set->codepage == 1200) {
            wide = static_cast<const WCHAR*>(text);
        } else {
            const char* narrow = static_cast<const char*>(text);
            // RTF stays bytes: it is read in its own code pages.
            if (std::strncmp(narrow, "{\\rtf", 5) == 0) {
                Fragment fragment;
                // The RTF is read on top of InsertionFormat.
                const int format = InsertionFormat();
                ReadRtf(narrow, m_document, format, 0, fragment);
                if (set->flags & ST_SELECTION) {
                    const int cpMin = SelMin();
                    ReplaceRange(cpMin, std::min(SelMax(), m_document.TextLength()), fragment,
                                 (set->flags & ST_KEEPUNDO) ? Undo::Record : Undo::None, Source::Program);
                    // The caret goes after the inserted fragment. For example, cpMin 4 with a
                    // fragment of length 6 puts it at 10.
                    SetSelection(cpMin + fragment.Length(), cpMin + fragment.Length());
                    NotifyChange();
                } else {
                    // As in SetTextOrRtf, the closing mark of RTF read for the whole document is
                    // dropped before ReplaceAll.
                    fragment.DropClosingMark();
                    ReplaceAll(std::move(fragment));
                }
                return 1;
            }
            // A length of -1 makes the count include the terminating zero, so the string is sized
            // one less. A failed conversion leaves it empty.
            const int count = MultiByteToWideChar(set->codepage, 0, narrow, -1, nullptr, 0);
            wide.resize(static_cast<size_t>(std::max(count - 1, 0)));
            if (count > 1)
                MultiByteToWideChar(set->codepage, 0, narrow, -1, wide.data(), count);
        }
    }
    // RTF comes in a narrow code page (read above); UTF-16 text is taken as
    // characters, whatever it starts with.
    SetTextOrRtf(wide.c_str(), (set->flags & ST_SELECTION) != 0,
                 (set->flags & ST_KEEPUNDO) ? Undo::Record : Undo::None, false);
    // Once set is non-null, the answer is 1 whatever SetTextOrRtf returns.
    return 1;
}

LRESULT TextServices::LineLength(WPARAM cp)
{
    // A negative cp asks for the characters of the selection's lines that are not selected.
    if (static_cast<INT_PTR>(cp) < 0) {
        // The characters of the selection's lines that are not selected;
        // no character is selected, so no line counts.
        if (SelMin() == SelMax())
            return 0;
        const int first = m_view->LineOfPosition(SelMin());
        const int last = m_view->LineOfPosition(SelMax());
        return (SelMin() - m_view->LineStart(first)) + (m_view->LineEnd(last) - std::min(SelMax(), m_view->LineEnd(last)));
    }
    // cp is capped at Length() before the conversion to int, and a position past TextLength
    // answers 0.
    const int at = static_cast<int>(std::min<WPARAM>(cp, static_cast<WPARAM>(m_document.Length())));
    if (at > m_document.TextLength())
        return 0;
    const int line = m_view->LineOfPosition(at);
    return m_view->LineEnd(line) - m_view->LineStart(line);
}

LRESULT TextServices::HandleScroll(int bar, WORD code, int position)
{
    const bool vertical = bar == SB_VERT;
    const int page = vertical ? ClientHeight() : ClientWidth();
    // The vertical step is LineStep(), and the horizontal step is 16 pixels.
    const int step = vertical ? LineStep() : 16;
    int now = vertical ? m_scrollY : m_scrollX;
    switch (code) {
    case SB_LINEUP: now -= step; break;
    case SB_LINEDOWN: now += step; break;
    // A page keeps one step of overlap but moves at least one step. For example, page 300 with
    // step 20 moves 280.
    case SB_PAGEUP: now -= std::max(step, page - step); break;
    case SB_PAGEDOWN: now += std::max(step, page - step); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: now = position; break;
    case SB_TOP: now = 0; break;
    // The bottom is the full height or the widest line. ScrollTo receives that value as is.
    case SB_BOTTOM: now = vertical ? m_view->TotalHeight() : m_view->WidestLine(); break;
    // Unknown codes do not scroll.
    default: return 0;
    }
    if (vertical)
        ScrollTo(m_scrollX, now);
    else
        ScrollTo(now, m_scrollY);
    // The answer is always 0, even after a scroll.
    return 0;
}

bool TextServices::SetZoom(int numerator, int denominator)
{
    // Off (0, 0), or a ratio between 1/64 and 64.
    const bool off = numerator == 0 && denominator == 0;
    // For example, 3/200 is rejected because 64 × 3 = 192 < 200, while 1/64 and 64/1 are accepted.
    if (!off && (numerator <= 0 || denominator <= 0 || numerator > 64 * denominator || 64 * numerator < denominator))
        return false;
    m_zoomNumerator = numerator;
    m_zoomDenominator = denominator;
    // The view, the scroll bars and the caret all depend on the zoom, so each is refreshed.
    UpdateViewSettings();
    UpdateScrollBars();
    UpdateCaret();
    Invalidate();
    return true;
}

LRESULT TextServices::SetOptions(WPARAM operation, LPARAM options)
{
    const DWORD value = static_cast<DWORD>(options);
    switch (operation) {
    case ECOOP_SET: m_options = value; break;
    case ECOOP_OR: m_options |= value; break;
    case ECOOP_AND: m_options &= value; break;
    case ECOOP_XOR: m_options ^= value; break;
    // An unknown operation answers 0 and leaves the options unchanged.
    default: return 0;
    }
    m_bits = (m_options & ECO_READONLY) ? (m_bits | TXTBIT_READONLY) : (m_bits & ~TXTBIT_READONLY);
    // The sense is inverted: ECO_NOHIDESEL clears TXTBIT_HIDESELECTION.
    m_bits = (m_options & ECO_NOHIDESEL) ? (m_bits & ~TXTBIT_HIDESELECTION) : (m_bits | TXTBIT_HIDESELECTION);
    m_bits = (m_options & ECO_AUTOWORDSELECTION) ? (m_bits | TXTBIT_AUTOWORDSEL) : (m_bits & ~TXTBIT_AUTOWORDSEL);
    Invalidate();
    // The answer is the new option set.
    return m_options;
}

LRESULT TextServices::FindText(WPARAM flags, FINDTEXTEXW* find, bool extended)
{
    if (!find || !find->lpstrText)
        return -1;
    // The needle's line breaks are folded as inserted text is, so a CRLF in the search text
    // matches a stored break.
    const std::wstring needle = FoldLineBreaks(find->lpstrText, std::wcslen(find->lpstrText));
    const int length = m_document.TextLength();
    // An empty needle finds nothing.
    if (needle.empty())
        return -1;
    const bool down = flags & FR_DOWN;
    const bool matchCase = flags & FR_MATCHCASE;
    const bool wholeWord = flags & FR_WHOLEWORD;
    int from = std::clamp<int>(find->chrg.cpMin, 0, length);
    // A negative cpMax searches to the end when going down, or to 0 when going up.
    int to = find->chrg.cpMax < 0 ? (down ? length : 0) : std::clamp<int>(find->chrg.cpMax, 0, length);
    const std::wstring text = m_document.Text(0, length);
    // Without FR_MATCHCASE, characters are compared after towlower.
    auto same = [&](wchar_t a, wchar_t b) { return matchCase ? a == b : std::towlower(a) == std::towlower(b); };
    auto matchesAt = [&](int at) {
        if (at < 0 || at + static_cast<int>(needle.size()) > length)
            return false;
        for (size_t i = 0; i < needle.size(); ++i)
            if (!same(text[static_cast<size_t>(at) + i], needle[i]))
                return false;
        if (wholeWord) {
            const int end = at + static_cast<int>(needle.size());
            // For a whole word, the characters on either side, when present, must not be word
            // characters.
            if ((at > 0 && IsWordCharacter(text[static_cast<size_t>(at) - 1])) ||
                (end < length && IsWordCharacter(text[static_cast<size_t>(end)])))
                return false;
        }
        return true;
    };
    int found = -1;
    if (down) {
        // Going down, a match must end at or before to, and the first one from from is taken.
        for (int at = from; at + static_cast<int>(needle.size()) <= to && found < 0; ++at)
            if (matchesAt(at))
                found = at;
    } else {
        // Going up, a match must end at or before from, and the one nearest from is taken. For
        // example, needle length 2 with from 10 and to 0 tries 8, 7, … down to 0.
        for (int at = from - static_cast<int>(needle.size()); at >= to && found < 0; --at)
            if (matchesAt(at))
                found = at;
    }
    if (extended) {
        find->chrgText.cpMin = found;
        // For example, a match at 5 for a 3-character needle reports 5..8. No match reports
        // -1..-1.
        find->chrgText.cpMax = found < 0 ? -1 : found + static_cast<int>(needle.size());
    }
    return found;
}

LRESULT TextServices::FindWordBreak(WPARAM code, LPARAM cp)
{
    // The position is clamped to 0..TextLength before the view is asked.
    const int at = std::clamp(static_cast<int>(cp), 0, m_document.TextLength());
    switch (code) {
    case WB_LEFT:
    case WB_MOVEWORDLEFT:
        return m_view->PreviousWordStart(at);
    case WB_RIGHT:
    case WB_MOVEWORDRIGHT:
        return m_view->NextWordStart(at);
    case WB_LEFTBREAK:
        return m_view->WordStart(at);
    case WB_RIGHTBREAK:
        return m_view->WordEnd(at);
    case WB_ISDELIMITER: {
        const std::wstring c = m_document.Text(at, at + 1);
        // The position at the end, with no character there, counts as a delimiter.
        return c.empty() || !IsWordCharacter(c[0]);
    }
    case WB_CLASSIFY:
        // WB_CLASSIFY and unknown codes answer 0.
        return 0;
    default:
        return 0;
    }
}

} // namespace win32::richedit
