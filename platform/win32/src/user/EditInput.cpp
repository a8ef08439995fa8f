// The edit control's input: keys that move the caret and the selection,
// characters that edit, the mouse, the clipboard and undo.
#include "user/EditControl.h"

#include <imm.h>
#include <windows.h>

#include <cstring>
#include <string>

namespace win32::user {

namespace {

// Timer id shared by SetTimer on button down and double click and by KillTimer in EndDrag. The
// interval is in milliseconds, so a drag held past an edge moves the caret one character about ten
// times a second.
constexpr UINT_PTR kAutoScrollTimer = 1;
constexpr UINT kAutoScrollInterval = 100;

// GetKeyState sets the high bit of its SHORT result while the key is down, which makes the value
// negative. It reads the state as of the message being handled.
bool KeyDown(int key)
{
    return GetKeyState(key) < 0;
}

// Range of UTF-16 leading halves; OnChar stores such a half and waits for the next WM_CHAR.
bool IsHighHalf(wchar_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}

bool IsLowHalf(wchar_t c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

} // namespace

// With extend, the buffer's anchor stays and only the caret moves; without it, anchor and caret
// both become caret, collapsing the selection. It repaints only when SetSelection reports a
// change, but always scrolls the caret into view.
void EditControl::MoveTo(size_t caret, bool extend)
{
    const size_t anchor = extend ? m_buffer.Anchor() : caret;
    if (m_buffer.SetSelection(static_cast<INT_PTR>(anchor), static_cast<INT_PTR>(caret)))
        Invalidate();
    ScrollToCaret();
}

void EditControl::OnKeyDown(UINT key)
{
    // Alt combinations belong to menus and the window.
    if (KeyDown(VK_MENU))
        return;
    const bool shift = KeyDown(VK_SHIFT);
    const bool control = KeyDown(VK_CONTROL);
    const bool readOnly = Style() & ES_READONLY;
    const size_t caret = m_buffer.Caret();
    switch (key) {
    // Up acts as Left because the control has one line. Ctrl jumps to the word start that the
    // buffer finds left of the caret.
    case VK_LEFT:
    case VK_UP:
        // Left moves from the caret, not from the selection's start.
        MoveTo(control ? m_buffer.WordLeft(caret) : (caret > 0 ? caret - 1 : 0), shift);
        break;
    case VK_RIGHT:
    case VK_DOWN:
        // Ctrl+Right asks WordRight from caret + 1, so a caret already on a boundary still moves.
        // At the end of the text it stays put.
        if (control)
            MoveTo(caret < m_buffer.Length() ? m_buffer.WordRight(caret + 1) : caret, shift);
        else
            MoveTo(std::min(caret + 1, m_buffer.Length()), shift);
        break;
    case VK_HOME:
        MoveTo(0, shift);
        break;
    case VK_END:
        MoveTo(m_buffer.Length(), shift);
        break;
    case VK_DELETE:
        // Shift+Ctrl+Delete does nothing, and read-only text is never deleted.
        if (readOnly || (shift && control))
            break;
        if (m_buffer.HasSelection()) {
            if (shift)
                Cut();
            else
                Clear();
            break;
        }
        // Shift+Delete takes the character before the caret, Ctrl+Delete
        // everything after it, Delete the character after it.
        m_buffer.SetSelection(-1, 0);
        if (shift)
            MoveTo(caret > 0 ? caret - 1 : 0, true);
        else if (control)
            MoveTo(m_buffer.Length(), true);
        else
            MoveTo(std::min(caret + 1, m_buffer.Length()), true);
        // Clear goes through Replace, so the deletion can be undone and sends EN_UPDATE and
        // EN_CHANGE.
        Clear();
        break;
    // These keys call Paste and Copy directly, unlike the Ctrl+letter characters in OnChar, which
    // go through WM_PASTE and WM_COPY.
    case VK_INSERT:
        if (shift && !readOnly)
            Paste();
        else if (control)
            Copy();
        break;
    // The anchor goes to 0 and the caret to the end, so ScrollToCaret shows the end of the text.
    case 'A':
        if (control && m_buffer.SetSelection(0, static_cast<INT_PTR>(m_buffer.Length()))) {
            Invalidate();
            ScrollToCaret();
        }
        break;
    default:
        break;
    }
}

void EditControl::OnChar(wchar_t c)
{
    // A character beyond U+FFFF sent in two halves is kept as one.
    if (IsHighHalf(c)) {
        // If a second high half arrives first, it replaces the stored one.
        m_pendingHighHalf = c;
        return;
    }
    if (IsLowHalf(c)) {
        // A low half with no stored high half is dropped, never inserted alone.
        if (!m_pendingHighHalf)
            return;
        // For example, 0xD83D then 0xDE00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        c = static_cast<wchar_t>(0x10000 + ((m_pendingHighHalf - 0xD800) << 10) + (c - 0xDC00));
    }
    // Any other character clears the stored half, so a high half followed by an ordinary character
    // is discarded.
    m_pendingHighHalf = 0;

    const DWORD style = Style();
    const bool readOnly = style & ES_READONLY;
    const bool control = KeyDown(VK_CONTROL);
    switch (c) {
    case L'\r':
    case L'\n':
    case L'\t':
        // One line, and Tab moves between controls.
        return;
    // VK_BACK equals the backspace code 0x08 that WM_CHAR delivers. With no selection, the
    // character before the caret is selected and cleared; with a selection, only the selection is
    // cleared. Ctrl+Backspace is ignored.
    case VK_BACK:
        if (readOnly || control)
            return;
        if (!m_buffer.HasSelection()) {
            const size_t caret = m_buffer.Caret();
            m_buffer.SetSelection(-1, 0);
            MoveTo(caret > 0 ? caret - 1 : 0, true);
        }
        Clear();
        return;
    // Ctrl+letter keystrokes arrive as control characters. They are routed through the window's
    // own messages, so a subclass handling WM_COPY, WM_PASTE, WM_CUT or WM_UNDO sees them.
    case 0x03: // Ctrl+C
        if (!(style & ES_PASSWORD))
            SendMessageW(m_hwnd, WM_COPY, 0, 0);
        return;
    case 0x16: // Ctrl+V
        if (!readOnly)
            SendMessageW(m_hwnd, WM_PASTE, 0, 0);
        return;
    case 0x18: // Ctrl+X
        if (!readOnly && !(style & ES_PASSWORD))
            SendMessageW(m_hwnd, WM_CUT, 0, 0);
        return;
    case 0x1A: // Ctrl+Z
        if (!readOnly)
            SendMessageW(m_hwnd, WM_UNDO, 0, 0);
        return;
    default:
        break;
    }
    // ES_NUMBER takes digits only, and tells the user with a beep.
    if ((style & ES_NUMBER) && !(c >= L'0' && c <= L'9')) {
        MessageBeep(MB_OK);
        return;
    }
    // Remaining control characters and DEL are never inserted. With honorLimit set, the text limit
    // can cut the insertion.
    if (readOnly || c < L' ' || c == 0x7F)
        return;
    Replace(std::wstring(1, c), true, true, true);
}

void EditControl::OnImeComposition(LPARAM)
{
    // The input method's result goes in as one edit, as typed text would.
    HIMC context = ImmGetContext(m_hwnd);
    if (!context)
        return;
    // With a null buffer the call returns the size in bytes, not characters, hence the division by
    // sizeof(wchar_t) before the second call fills the string.
    LONG bytes = ImmGetCompositionStringW(context, GCS_RESULTSTR, nullptr, 0);
    std::wstring result;
    if (bytes > 0) {
        result.resize(static_cast<size_t>(bytes) / sizeof(wchar_t));
        ImmGetCompositionStringW(context, GCS_RESULTSTR, result.data(), static_cast<DWORD>(bytes));
    }
    ImmReleaseContext(m_hwnd, context);
    if (result.empty() || (Style() & ES_READONLY))
        return;
    // One non-digit rejects the whole result with a single beep.
    if (Style() & ES_NUMBER) {
        for (wchar_t c : result) {
            if (c < L'0' || c > L'9') {
                MessageBeep(MB_OK);
                return;
            }
        }
    }
    Replace(result, true, true, true);
}

void EditControl::OnButtonDown(WPARAM keys, int x, int)
{
    // Capture keeps mouse messages coming after the pointer leaves the window, and the timer
    // drives OnAutoScrollTimer until EndDrag kills it.
    m_dragging = true;
    m_dragSide = 0;
    SetCapture(m_hwnd);
    const size_t at = IndexAt(x);
    // Shift+click extends from the current anchor; a plain click collapses the selection at the
    // nearest boundary.
    MoveTo(at, keys & MK_SHIFT);
    SetTimer(m_hwnd, kAutoScrollTimer, kAutoScrollInterval, nullptr);
    if (!m_focused)
        SetFocus(m_hwnd);
}

void EditControl::OnDoubleClick(int x, int)
{
    // The word under the pointer, with the white space after it.
    m_dragging = true;
    m_dragSide = 0;
    SetCapture(m_hwnd);
    const size_t at = IndexAt(x);
    // Both bounds come from the same index, and start becomes the anchor that a following drag
    // extends from.
    const size_t start = m_buffer.WordLeft(at);
    const size_t end = m_buffer.WordRight(at);
    if (m_buffer.SetSelection(static_cast<INT_PTR>(start), static_cast<INT_PTR>(end)))
        Invalidate();
    ScrollToCaret();
    SetTimer(m_hwnd, kAutoScrollTimer, kAutoScrollInterval, nullptr);
    if (!m_focused)
        SetFocus(m_hwnd);
}

void EditControl::OnMouseMove(int x, int)
{
    // Moves outside a drag, or after the capture went elsewhere, are ignored.
    if (!m_dragging || GetCapture() != m_hwnd)
        return;
    // Outside the text area the timer scrolls; inside, the selection
    // follows the pointer.
    const RECT format = FormatRect();
    // For example, with format.left 4 and x -20, m_dragSide is -1 and the selection follows
    // IndexAt(4). Going past the edge is left to the timer.
    m_dragSide = x < format.left ? -1 : x > format.right ? 1 : 0;
    const int confined = std::max<int>(format.left, std::min<int>(x, format.right));
    const size_t at = IndexAt(confined);
    if (m_buffer.SetSelection(static_cast<INT_PTR>(m_buffer.Anchor()), static_cast<INT_PTR>(at)))
        Invalidate();
    ScrollToCaret();
}

void EditControl::OnAutoScrollTimer()
{
    if (!m_dragging || m_dragSide == 0)
        return;
    // Each tick moves the caret one character toward the pointer's side, keeping the anchor;
    // MoveTo's ScrollToCaret moves the text.
    const size_t caret = m_buffer.Caret();
    if (m_dragSide < 0)
        MoveTo(caret > 0 ? caret - 1 : 0, true);
    else
        MoveTo(std::min(caret + 1, m_buffer.Length()), true);
}

void EditControl::EndDrag()
{
    // Repeated calls do nothing once the drag has ended.
    if (!m_dragging)
        return;
    m_dragging = false;
    m_dragSide = 0;
    KillTimer(m_hwnd, kAutoScrollTimer);
}

void EditControl::Copy()
{
    // A password never leaves its control.
    if (!m_buffer.HasSelection() || m_passwordChar)
        return;
    // The real text is copied, never the password characters that are shown.
    const std::wstring selected =
        m_buffer.Text().substr(m_buffer.SelectionStart(), m_buffer.SelectionEnd() - m_buffer.SelectionStart());
    // Room for the terminating null that CF_UNICODETEXT text carries; c_str supplies it to the
    // memcpy.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (selected.size() + 1) * sizeof(wchar_t));
    if (!memory)
        return;
    auto* data = static_cast<wchar_t*>(GlobalLock(memory));
    std::memcpy(data, selected.c_str(), (selected.size() + 1) * sizeof(wchar_t));
    GlobalUnlock(memory);
    // Until SetClipboardData succeeds, the memory is still this code's to free; after that the
    // clipboard owns it.
    if (!OpenClipboard(m_hwnd)) {
        GlobalFree(memory);
        return;
    }
    EmptyClipboard();
    if (!SetClipboardData(CF_UNICODETEXT, memory))
        GlobalFree(memory);
    CloseClipboard();
}

void EditControl::Cut()
{
    // Cut in a password control does nothing, not even clearing.
    if (m_passwordChar)
        return;
    Copy();
    Clear();
}

void EditControl::Paste()
{
    if (Style() & ES_READONLY)
        return;
    if (!OpenClipboard(m_hwnd))
        return;
    std::wstring text;
    bool found = false;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
            // One line: the text up to its first line break.
            const size_t capacity = GlobalSize(data) / sizeof(wchar_t);
            // The scan is bounded by GlobalSize, so text without a terminating null stops at the
            // end of the block.
            size_t length = 0;
            while (length < capacity && chars[length])
                ++length;
            text.assign(chars, length);
            // For example, "a\r\nb" pastes as "a".
            const size_t lineEnd = text.find_first_of(L"\r\n");
            if (lineEnd != std::wstring::npos)
                text.resize(lineEnd);
            GlobalUnlock(data);
            found = true;
        }
    }
    // The clipboard is closed before Replace, whose notifications run parent code.
    CloseClipboard();
    // A password control loses its selection even to an empty clipboard.
    if (found || m_passwordChar)
        Replace(text, true, true, true);
}

void EditControl::Clear()
{
    if (Style() & ES_READONLY)
        return;
    Replace(std::wstring(), true, true, true);
}

bool EditControl::UndoLast()
{
    // When the buffer has nothing to undo, no notifications go out and the result is false.
    if (!m_buffer.Undo())
        return false;
    // The offsets are rebuilt for the restored text before ScrollToCaret reads them through TextX.
    Measure();
    ScrollToCaret();
    // The && chain below stops at the first Notify that finds the window destroyed.
    Invalidate();
    // The replacement's notifications, and one more once the restored
    // text is selected.
    Notify(EN_UPDATE) && Notify(EN_CHANGE) && Notify(EN_CHANGE);
    return true;
}

} // namespace win32::user
