// Keyboard, mouse, links and the clipboard.
#include "richedit/TextServices.h"

#include <heapapi.h>
#include <winuser.h>

#include <algorithm>
#include <cstring>
#include <cwctype>

namespace win32::richedit {

namespace {

// GetKeyState sets the high bit of its short result while the key is down, which makes it
// negative; it reads the state as of the message being handled.
bool KeyIsDown(int key)
{
    return GetKeyState(key) < 0;
}

} // namespace

// The position is clamped to the text, so a computed 12 on a 10-character text becomes 10; with
// extend the anchor stays and only the active end moves, as Shift with an arrow needs.
void TextServices::MoveCaret(int position, bool extend)
{
    position = std::clamp(position, 0, m_document.TextLength());
    if (extend)
        SetSelection(m_anchor, position);
    else
        SetSelection(position, position);
}

std::pair<int, int> TextServices::WordAround(int cp)
{
    // A word and the spaces after it, as a double click takes them; on
    // spaces alone, the spaces.
    const int paragraph = m_document.ParagraphOf(cp);
    const int start = m_document.ParagraphStart(paragraph);
    const int end = start + m_document.ParagraphAt(paragraph).text.Length();
    // On the paragraph's mark or past it nothing is taken: an empty range at cp.
    if (cp >= end)
        return {cp, cp};
    int from = m_view->WordStart(cp);
    int to = m_view->WordEnd(cp);
    // When the view's word does not cover cp, one character is taken instead, so the range is
    // never empty; cp is below end here, so cp + 1 stays inside the paragraph.
    if (to <= cp || from > cp) {
        from = cp;
        to = cp + 1;
    }
    const std::wstring& text = m_document.ParagraphAt(paragraph).text.Get();
    // The paragraph's text is indexed from its start: cp 15 in a paragraph starting at 10 reads
    // text[5].
    while (to < end && std::iswspace(text[static_cast<size_t>(to - start)]))
        ++to;
    return {from, to};
}

HRESULT TextServices::KeyDown(WPARAM key)
{
    const bool shift = KeyIsDown(VK_SHIFT);
    const bool control = KeyIsDown(VK_CONTROL);
    const int length = m_document.TextLength();
    const bool hasSelection = SelMin() != SelMax();
    // Horizontal moves, deletes and Enter drop the goal x, so the next vertical move reads it
    // again from the caret.
    auto keepGoal = [&](bool keep) {
        if (!keep)
            m_goalX = -1;
    };
    switch (key) {
    case VK_LEFT:
    case VK_RIGHT: {
        const bool forward = key == VK_RIGHT;
        keepGoal(false);
        // With a selection and no Shift, the caret drops to the selection's edge in the key's
        // direction instead of moving.
        if (hasSelection && !shift) {
            MoveCaret(forward ? std::min(SelMax(), length) : SelMin(), false);
            return S_OK;
        }
        int to = control ? (forward ? m_view->NextWordStart(m_active) : m_view->PreviousWordStart(m_active))
                         : m_view->NextCursorPosition(m_active, forward);
        MoveCaret(to, shift);
        return S_OK;
    }
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT: {
        const RECT caret = m_view->CaretRect(m_active);
        // The goal is read from the caret only at the start of a run of vertical moves, so moving
        // down from x 120 through a line ending at x 40 returns to x 120 on the next long line.
        if (m_goalX < 0)
            m_goalX = caret.left;
        const int goal = m_goalX;
        int line = m_view->LineOfPosition(m_active);
        const int lines = m_view->LineCount();
        if (key == VK_UP || key == VK_DOWN) {
            line += key == VK_DOWN ? 1 : -1;
        } else {
            // Page keys take the line under the goal x one client height above or below the caret,
            // and scroll by that same height.
            const int target = caret.top + (key == VK_NEXT ? ClientHeight() : -ClientHeight());
            line = m_view->LineOfPosition(m_view->PositionFromPoint(goal, target));
            ScrollTo(m_scrollX, m_scrollY + (key == VK_NEXT ? ClientHeight() : -ClientHeight()));
        }
        int to;
        // Going above the first line lands at the start of the text, below the last at its end.
        if (line < 0)
            to = 0;
        else if (line >= lines)
            to = length;
        else
            to = m_view->PositionInLine(line, goal);
        MoveCaret(to, shift);
        // Set again after the move, so the next Up or Down keeps the same column.
        m_goalX = goal;
        return S_OK;
    }
    case VK_HOME:
    case VK_END: {
        keepGoal(false);
        int to;
        if (control)
            to = key == VK_HOME ? 0 : length;
        else {
            const int line = m_view->LineOfPosition(m_active);
            to = key == VK_HOME ? m_view->LineStart(line) : m_view->LineEnd(line);
        }
        MoveCaret(to, shift);
        return S_OK;
    }
    case VK_BACK:
    case VK_DELETE: {
        keepGoal(false);
        // Read-only still returns S_OK, so the key counts as handled.
        if (IsReadOnly())
            return S_OK;
        if (key == VK_DELETE && shift) {
            Cut();
            return S_OK;
        }
        // With no selection, the range to delete is selected without scrolling and then replaced
        // like any selection: Backspace at 5 selects 4 to 5.
        if (!hasSelection) {
            int from = m_active, to = m_active;
            if (key == VK_BACK)
                from = control ? m_view->PreviousWordStart(m_active) : std::max(0, m_active - 1);
            else
                to = control ? m_view->NextWordStart(m_active) : m_view->NextCursorPosition(m_active, true);
            // The end is held to the text length, so Delete at the end gives from == to and
            // nothing happens.
            to = std::min(to, length);
            if (from == to)
                return S_OK;
            SetSelection(from, to, false);
        }
        ReplaceSelectionWithText(std::wstring(), Undo::Record, Source::User);
        return S_OK;
    }
    case VK_RETURN:
        keepGoal(false);
        // A single-line edit reports Enter as not handled.
        if (!IsMultiLine())
            return S_FALSE;
        if (!IsReadOnly())
            ReplaceSelectionWithText(L"\r", Undo::Record, Source::User);
        return S_OK;
    case VK_INSERT:
        if (shift)
            Paste();
        else if (control)
            Copy();
        return S_OK;
    default:
        break;
    }
    // Past this point only Ctrl shortcuts are handled.
    if (!control)
        return S_FALSE;
    switch (key) {
    case 'A':
        // The selection runs to Length(), which Copy and MoveCaret cut back to TextLength().
        SetSelection(0, m_document.Length(), false);
        return S_OK;
    case 'C':
        Copy();
        return S_OK;
    case 'X':
        Cut();
        return S_OK;
    case 'V':
        Paste();
        return S_OK;
    case 'Z':
        DoUndo();
        return S_OK;
    case 'Y':
        DoRedo();
        return S_OK;
    case 'E':
    case 'L':
    case 'R':
    case 'J': {
        // Alignment shortcuts act only on writable rich text.
        if (IsReadOnly() || !IsRich())
            return S_OK;
        PARAFORMAT2 format {};
        format.cbSize = sizeof format;
        format.dwMask = PFM_ALIGNMENT;
        format.wAlignment = key == 'E' ? PFA_CENTER : key == 'R' ? PFA_RIGHT : key == 'J' ? PFA_JUSTIFY : PFA_LEFT;
        // PARAFORMAT2 begins with PARAFORMAT's fields, and its cbSize tells SetParaFormat which of
        // the two it holds.
        SetParaFormat(reinterpret_cast<const PARAFORMAT*>(&format));
        return S_OK;
    }
    default:
        return S_FALSE;
    }
}

HRESULT TextServices::TypeCharacter(wchar_t character)
{
    // Control characters come as keys (Enter, Backspace); Tab is typed.
    if ((character < 0x20 && character != L'\t') || character == 0x7F)
        return S_OK;
    // A character past the first plane may come as two UTF-16 halves.
    if (character >= 0xD800 && character <= 0xDBFF) {
        // A high half is held and nothing is inserted until its low half comes.
        m_highSurrogate = character;
        return S_OK;
    }
    if (character >= 0xDC00 && character <= 0xDFFF) {
        // A low half with no high half before it is dropped.
        if (!m_highSurrogate)
            return S_OK;
        character = static_cast<wchar_t>(0x10000 + ((m_highSurrogate - 0xD800) << 10) + (character - 0xDC00));
    }
    // Reaching here forgets the held half, so a high half followed by an ordinary character is
    // lost.
    m_highSurrogate = 0;
    character = ValidCharacter(character);
    // Ctrl shortcuts also produce characters, which must not be typed; AltGr reports Ctrl with
    // Alt, so its characters still go through.
    if (KeyIsDown(VK_CONTROL) && !KeyIsDown(VK_MENU) && character < 0x80 && character != L'\t')
        return S_OK;
    if (IsReadOnly())
        return S_OK;
    m_goalX = -1;
    // Undo::Typing lets successive characters join one undo step, which MouseDown and Paste end
    // with StopTyping.
    ReplaceSelectionWithText(std::wstring(1, character), Undo::Typing, Source::User);
    return S_OK;
}

HRESULT TextServices::MouseDown(int x, int y, bool doubleClick)
{
    m_host->TxSetFocus();
    // With client left 10 and m_scrollX 30, x 50 becomes document x 70.
    const POINT at = ToDocument(x, y);
    const int cp = m_view->PositionFromPoint(at.x, at.y);
    m_goalX = -1;
    m_undo.StopTyping();
    if (doubleClick) {
        // The double-clicked word is kept so dragging extends by words from it.
        m_dragWord = WordAround(cp);
        m_wordDrag = true;
        SetSelection(m_dragWord.first, m_dragWord.second);
    } else {
        m_wordDrag = false;
        // Shift with a click extends the selection from the anchor.
        MoveCaret(cp, KeyIsDown(VK_SHIFT));
    }
    m_dragging = true;
    // Capture keeps moves and the release coming while the mouse is outside the window.
    m_host->TxSetCapture(TRUE);
    return S_OK;
}

HRESULT TextServices::MouseMove(int x, int y)
{
    if (!m_dragging)
        return S_OK;
    const POINT at = ToDocument(x, y);
    const int cp = m_view->PositionFromPoint(at.x, at.y);
    if (m_wordDrag) {
        // By whole words from the word first clicked.
        const auto word = WordAround(cp);
        // Dragging before the first word anchors at its end: first word 10 to 16, mouse in a word
        // 2 to 7, selection 16 to 2.
        if (cp < m_dragWord.first)
            SetSelection(m_dragWord.second, word.first);
        else
            SetSelection(m_dragWord.first, std::max(word.second, m_dragWord.second));
    } else {
        SetSelection(m_anchor, cp);
    }
    return S_OK;
}

HRESULT TextServices::MouseUp()
{
    if (m_dragging) {
        m_dragging = false;
        m_host->TxSetCapture(FALSE);
    }
    return S_OK;
}

bool TextServices::NotifyLink(UINT msg, WPARAM wparam, LPARAM lparam, int x, int y)
{
    // Links are reported only with automatic URL detection on and ENM_LINK in the event mask.
    if (!m_autoUrl || !(m_eventMask & ENM_LINK))
        return false;
    const POINT at = ToDocument(x, y);
    const int cp = m_view->PositionFromPoint(at.x, at.y);
    CHARRANGE range {};
    // The point must lie on the link's text, not just nearest to it.
    if (!m_view->LinkAt(cp, range) && !(cp > 0 && m_view->LinkAt(cp - 1, range)))
        return false;
    // The point must also lie between the top of the link's first character and the bottom of its
    // last.
    const RECT first = m_view->CaretRect(range.cpMin);
    const RECT last = m_view->CaretRect(range.cpMax);
    if (at.y < first.top || at.y >= last.bottom)
        return false;
    ENLINK link {};
    link.msg = msg;
    link.wParam = wparam;
    link.lParam = lparam;
    link.chrg = range;
    // The notification carries the original mouse message and its parameters.
    m_host->TxNotify(EN_LINK, &link);
    return true;
}

HRESULT TextServices::Wheel(WPARAM wparam)
{
    const int delta = GET_WHEEL_DELTA_WPARAM(wparam);
    if (GET_KEYSTATE_WPARAM(wparam) & MK_CONTROL) {
        // Ctrl and the wheel zoom by a tenth a notch.
        const double now = m_zoomDenominator > 0 ? double(m_zoomNumerator) / m_zoomDenominator : 1.0;
        // One notch of 120 from zoom 1.0 gives 1.1, held between 1/64 and 64.
        const double next = std::clamp(now * (1.0 + 0.1 * delta / WHEEL_DELTA), 1.0 / 64, 64.0);
        // The zoom is set in hundredths: 1.1 becomes 110/100, and at least 1.
        SetZoom(std::max(1, static_cast<int>(next * 100 + 0.5)), 100);
        return S_OK;
    }
    // Three lines a notch, in integer steps: a delta of 40 scrolls one line, and a positive delta
    // scrolls up.
    const int lines = 3 * delta / WHEEL_DELTA;
    ScrollTo(m_scrollX, m_scrollY - lines * LineStep());
    return S_OK;
}

bool TextServices::Copy()
{
    const int cpMin = SelMin();
    const int cpMax = std::min(SelMax(), m_document.TextLength());
    // An empty selection or a password field copies nothing.
    if (cpMin >= cpMax || Has(TXTBIT_USEPASSWORD))
        return false;
    const std::wstring text = WithCrLf(m_document.Text(cpMin, cpMax));
    if (!OpenClipboard(nullptr))
        return false;
    EmptyClipboard();
    // The size includes the terminating null.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(WCHAR));
    if (memory) {
        std::memcpy(GlobalLock(memory), text.c_str(), (text.size() + 1) * sizeof(WCHAR));
        GlobalUnlock(memory);
        // On success the clipboard owns the memory; otherwise it is freed here.
        if (!SetClipboardData(CF_UNICODETEXT, memory))
            GlobalFree(memory);
    }
    CloseClipboard();
    return memory != nullptr;
}

bool TextServices::Cut()
{
    // Nothing is deleted unless the copy succeeded, so a password field cannot be cut.
    if (IsReadOnly() || !Copy())
        return false;
    return ReplaceSelectionWithText(std::wstring(), Undo::Record, Source::User);
}

bool TextServices::CanPaste() const
{
    // The system converts CF_TEXT to CF_UNICODETEXT on request, so Paste reading only
    // CF_UNICODETEXT can still take either.
    return IsClipboardFormatAvailable(CF_UNICODETEXT) || IsClipboardFormatAvailable(CF_TEXT);
}

bool TextServices::Paste()
{
    if (IsReadOnly() || !OpenClipboard(nullptr))
        return false;
    std::wstring text;
    bool found = false;
    if (HANDLE memory = GetClipboardData(CF_UNICODETEXT)) {
        const auto* wide = static_cast<const WCHAR*>(GlobalLock(memory));
        // The length is bounded by the block's size, so data with no null is not read past its
        // end.
        const size_t room = GlobalSize(memory) / sizeof(WCHAR);
        size_t length = 0;
        while (wide && length < room && wide[length])
            ++length;
        if (wide)
            text = FoldLineBreaks(wide, length);
        GlobalUnlock(memory);
        found = wide != nullptr;
    }
    CloseClipboard();
    if (!found)
        return false;
    // A paste ends any typing run, so it is undone as its own step.
    m_undo.StopTyping();
    return ReplaceSelectionWithText(std::move(text), Undo::Record, Source::User);
}

} // namespace win32::richedit
