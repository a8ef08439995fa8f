// The "Edit" window class: registration, the window procedure, and the
// messages that read or set the control's text, selection and settings.
#include "user/EditControl.h"

#include <imm.h>
#include <windows.h>

#include <cstring>
#include <optional>

namespace win32::user {

namespace {

// A WM_TIMER whose wParam equals this id drives auto-scrolling during a drag. Other timer ids are
// ignored.
constexpr UINT_PTR kAutoScrollTimer = 1;

// Creates the EditControl on WM_NCCREATE and stores it in extra-window slot 0. Messages that
// arrive before that, or after WM_NCDESTROY clears the slot, go to DefWindowProcW.
LRESULT CALLBACK EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* control = new EditControl(hwnd);
        SetWindowLongPtrW(hwnd, 0, reinterpret_cast<LONG_PTR>(control));
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    EditControl* control = EditControl::Of(hwnd);
    if (!control)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        // The slot is cleared before the delete, so Of returns null from then on. Notify's
        // comparison with `this` then fails for a destroyed control.
        SetWindowLongPtrW(hwnd, 0, 0);
        delete control;
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    return control->Handle(message, wParam, lParam);
}

} // namespace

void RegisterEditClass()
{
    WNDCLASSEXW edit {};
    edit.cbSize = sizeof(edit);
    // CS_DBLCLKS is what makes WM_LBUTTONDBLCLK arrive for word selection. The IDC_IBEAM class
    // cursor is what DefWindowProcW shows over the client area.
    edit.style = CS_GLOBALCLASS | CS_DBLCLKS | CS_PARENTDC;
    edit.lpfnWndProc = EditProc;
    // The extra bytes hold exactly the EditControl pointer read by Of.
    edit.cbWndExtra = sizeof(EditControl*);
    edit.hCursor = LoadCursorW(nullptr, IDC_IBEAM);
    edit.lpszClassName = L"Edit";
    RegisterClassExW(&edit);
}

EditControl::EditControl(HWND hwnd)
    : m_hwnd(hwnd)
{
}

EditControl::~EditControl()
{
    // The caret exists only while the control has the focus, since WM_SETFOCUS creates it.
    if (m_focused)
        DestroyCaret();
}

EditControl* EditControl::Of(HWND hwnd)
{
    return reinterpret_cast<EditControl*>(GetWindowLongPtrW(hwnd, 0));
}

DWORD EditControl::Style() const
{
    // Read each time: programs change the style bits directly
    // (SetWindowLongW), and the control follows.
    return static_cast<DWORD>(GetWindowLongW(m_hwnd, GWL_STYLE));
}

// Returns whether this control still exists after the parent handled the notification. The parent
// may destroy the window from inside WM_COMMAND, and a false result tells callers to stop touching
// members.
bool EditControl::Notify(WORD code)
{
    HWND parent = GetParent(m_hwnd);
    if (parent) {
        SendMessageW(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(m_hwnd), code),
                     reinterpret_cast<LPARAM>(m_hwnd));
    }
    return IsWindow(m_hwnd) && Of(m_hwnd) == this;
}

bool EditControl::Replace(const std::wstring& text, bool canUndo, bool honorLimit, bool sendChange)
{
    // Replacing nothing with nothing is no edit at all; anything else tells
    // the parent, even when the limit left the text as it was.
    if (text.empty() && !m_buffer.HasSelection())
        return true;
    // The case style is read from the window on each edit, so style changes take effect on the
    // next insertion.
    m_buffer.SetCaseStyle(Style());
    // The limit is told before the change, as Windows tells it.
    const size_t kept = m_buffer.Length() - (m_buffer.SelectionEnd() - m_buffer.SelectionStart());
    // For example, with 10 characters, 3 of them selected and a limit of 8, the kept count is 7.
    // Inserting 2 gives 9, which exceeds 8, so EN_MAXTEXT goes out first and the buffer inserts
    // only 1 character.
    const bool overLimit = honorLimit && kept + text.size() > m_buffer.Limit();
    if (overLimit && !Notify(EN_MAXTEXT))
        return false;

    // Without horizontal scrolling the text may not grow wider than the
    // control shows.
    std::optional<FontDC> measuring;
    std::function<bool(const std::wstring&)> fits;
    // The width test applies only to limited edits. Creation text and WM_SETTEXT text are not cut
    // by it.
    if (honorLimit && !(Style() & ES_AUTOHSCROLL)) {
        measuring.emplace(EffectiveFont());
        const RECT format = FormatRect();
        fits = [dc = measuring->Get(), width = format.right - format.left, mask = m_passwordChar](
                   const std::wstring& all) {
            const std::wstring shown = mask ? std::wstring(all.size(), mask) : all;
            SIZE size {};
            GetTextExtentPoint32W(dc, shown.data(), static_cast<int>(shown.size()), &size);
            return size.cx <= width;
        };
    }
    const EditBuffer::Replaced result = m_buffer.ReplaceSelection(text, canUndo, honorLimit, fits);
    // The measuring DC is released as soon as the buffer has finished with `fits`, before Measure
    // and the notifications run.
    measuring.reset();
    // A cut made only by `fits` is reported afterwards. A cut already announced as over the limit
    // is not reported twice.
    if (result.truncated && !overLimit && !Notify(EN_MAXTEXT))
        return false;
    if (result.changed) {
        Measure();
        ScrollToCaret();
        Invalidate();
    }
    if (!sendChange)
        return true;
    // EN_CHANGE is sent only if the control survived EN_UPDATE.
    return Notify(EN_UPDATE) && Notify(EN_CHANGE);
}

LRESULT EditControl::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        return OnCreate(reinterpret_cast<const CREATESTRUCTW*>(lParam));

    // Text.
    case WM_GETTEXT:
        return GetText(wParam, lParam);
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(m_buffer.Length());
    case WM_SETTEXT:
        SetText(reinterpret_cast<const wchar_t*>(lParam));
        return TRUE;
    case EM_GETLINE:
        return GetLine(lParam);
    case EM_LINELENGTH:
        return static_cast<LRESULT>(m_buffer.Length());
    case EM_GETLINECOUNT:
        return 1;
    case EM_LINEINDEX:
    case EM_LINEFROMCHAR:
        return 0;
    case EM_GETFIRSTVISIBLELINE:
        // A single-line control answers with its first visible character.
        return static_cast<LRESULT>(m_firstVisible);

    // Selection and editing.
    case EM_GETSEL:
        return GetSelection(wParam, lParam);
    case EM_SETSEL:
        // Each value goes through int first, so a 32-bit -1 carried in a 64-bit parameter becomes
        // -1 again. SetSelection treats a -1 anchor as "drop the selection".
        if (m_buffer.SetSelection(static_cast<INT_PTR>(static_cast<int>(wParam)),
                                  static_cast<INT_PTR>(static_cast<int>(lParam)))) {
            Invalidate();
        }
        if (!m_dragging)
            ScrollToCaret();
        PlaceCaret();
        return 0;
    case EM_REPLACESEL:
        // A nonzero wParam makes the replacement undoable. Replacements from this message always
        // honour the limit and notify the parent.
        Replace(lParam ? reinterpret_cast<const wchar_t*>(lParam) : L"", wParam != 0, true, true);
        return 0;
    case EM_SCROLLCARET:
        ScrollToCaret();
        return TRUE;
    case EM_CANUNDO:
        return m_buffer.CanUndo();
    case EM_UNDO:
    case WM_UNDO:
        return UndoLast();
    case EM_EMPTYUNDOBUFFER:
        m_buffer.EmptyUndo();
        return 0;
    case EM_GETMODIFY:
        return m_buffer.Modified();
    case EM_SETMODIFY:
        m_buffer.SetModified(wParam != 0);
        return 0;
    case EM_LIMITTEXT:
        m_buffer.SetLimit(static_cast<size_t>(static_cast<UINT>(wParam)));
        return 0;
    case EM_GETLIMITTEXT:
        return static_cast<LRESULT>(m_buffer.Limit());
    case WM_CUT:
        Cut();
        return 0;
    case WM_COPY:
        Copy();
        return 0;
    case WM_PASTE:
        Paste();
        return 0;
    case WM_CLEAR:
        Clear();
        return 0;

    // Settings.
    case EM_SETPASSWORDCHAR:
        SetPasswordChar(static_cast<wchar_t>(wParam));
        return 0;
    case EM_GETPASSWORDCHAR:
        return m_passwordChar;
    case EM_SETREADONLY:
        SetReadOnly(wParam != 0);
        return TRUE;
    case EM_SETMARGINS:
        SetMargins(wParam, lParam);
        return 0;
    case EM_GETMARGINS:
        // The left margin is in the low word and the right margin in the high word.
        return MAKELONG(m_leftMargin, m_rightMargin);
    case EM_GETRECT:
        if (lParam)
            *reinterpret_cast<RECT*>(lParam) = FormatRect();
        return 0;
    case WM_SETFONT:
        SetFont(reinterpret_cast<HFONT>(wParam), LOWORD(lParam) != 0);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(m_font);
    case EM_CHARFROMPOS:
        return CharFromPos(lParam);
    case EM_POSFROMCHAR:
        return PosFromChar(wParam);

    // Input.
    case WM_KEYDOWN:
        OnKeyDown(static_cast<UINT>(wParam));
        return 0;
    case WM_CHAR:
    case WM_IME_CHAR:
        OnChar(static_cast<wchar_t>(wParam));
        return 0;
    case WM_IME_COMPOSITION:
        if (lParam & GCS_RESULTSTR) {
            OnImeComposition(lParam);
            return 0;
        }
        return DefWindowProcW(m_hwnd, message, wParam, lParam);
    case WM_GETDLGCODE:
        // The dialog manager passes this control its characters and arrow keys. DLGC_HASSETSEL has
        // it select the text when tabbing in.
        return DLGC_HASSETSEL | DLGC_WANTCHARS | DLGC_WANTARROWS;
    case WM_LBUTTONDOWN:
        OnButtonDown(wParam, static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        return 0;
    case WM_LBUTTONDBLCLK:
        OnDoubleClick(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        return 0;
    case WM_MOUSEMOVE:
        OnMouseMove(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        return 0;
    case WM_LBUTTONUP:
        // Capture is released only if this control holds it for a drag. EndDrag runs either way.
        if (m_dragging && GetCapture() == m_hwnd)
            ReleaseCapture();
        EndDrag();
        return 0;
    case WM_CAPTURECHANGED:
        EndDrag();
        return 0;
    case WM_TIMER:
        if (wParam == kAutoScrollTimer)
            OnAutoScrollTimer();
        return 0;

    // Focus and state.
    case WM_SETFOCUS:
        m_focused = true;
        // The caret is one pixel wide and one line tall, created at the current font's line
        // height.
        CreateCaret(m_hwnd, nullptr, 1, m_lineHeight);
        PlaceCaret();
        ShowCaret(m_hwnd);
        // The selection shows at once: the control paints itself before it
        // tells its parent.
        if (IsWindowVisible(m_hwnd)) {
            HDC dc = GetDC(m_hwnd);
            PaintTo(dc);
            ReleaseDC(m_hwnd, dc);
        }
        // Notify runs last, after the caret is placed and the selection is shown.
        Notify(EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        m_focused = false;
        // The caret is destroyed and the control repainted, so the selection's focused look goes
        // away.
        DestroyCaret();
        Invalidate();
        Notify(EN_KILLFOCUS);
        return 0;
    case WM_ENABLE:
        Invalidate();
        return 0;
    case WM_SIZE:
        ScrollToCaret();
        Invalidate();
        return 0;
    case WM_STYLECHANGED:
        Measure();
        Invalidate();
        return 0;

    // Painting.
    case WM_ERASEBKGND:
        // The paint fills the background with the parent's brush.
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT paint {};
        if (HDC dc = BeginPaint(m_hwnd, &paint)) {
            PaintTo(dc);
            EndPaint(m_hwnd, &paint);
        }
        return 0;
    }
    default:
        return DefWindowProcW(m_hwnd, message, wParam, lParam);
    }
}

LRESULT EditControl::OnCreate(const CREATESTRUCTW* create)
{
    if (create->style & ES_PASSWORD)
        m_passwordChar = L'*';
    // Sets the line height and average width before any text is measured.
    SetFont(nullptr, false);
    // The text a window is created with is no change the user made: no
    // notification, nothing to undo, the caret at its start. (It does count
    // as a modification, as Windows counts it.)
    if (create->lpszName && !IS_INTRESOURCE(create->lpszName) && *create->lpszName) {
        m_buffer.SetCaseStyle(create->style);
        // The creation text ignores the limit and leaves the undo record empty.
        m_buffer.ReplaceSelection(create->lpszName, false, false);
        m_buffer.SetSelection(0, 0);
        Measure();
    }
    return 0;
}

LRESULT EditControl::GetText(WPARAM size, LPARAM buffer) const
{
    auto* out = reinterpret_cast<wchar_t*>(buffer);
    if (!out || size == 0)
        return 0;
    const std::wstring& text = m_buffer.Text();
    // The size includes the terminator. For example, a size of 4 and the text "hello" copy "hel"
    // plus a 0 and return 3.
    size_t count = std::min(text.size(), static_cast<size_t>(size) - 1);
    std::memcpy(out, text.data(), count * sizeof(wchar_t));
    out[count] = 0;
    return static_cast<LRESULT>(count);
}

void EditControl::SetText(const wchar_t* text)
{
    // A caret of -1 becomes a huge unsigned value clamped to the end, so the whole text is
    // selected and then replaced.
    m_buffer.SetSelection(0, -1);
    m_buffer.SetCaseStyle(Style());
    m_buffer.ReplaceSelection(text ? text : L"", false, false);
    m_firstVisible = 0;
    // The replacement just set the modified flag, so clearing it here makes text set by the
    // program count as unmodified.
    m_buffer.SetModified(false);
    m_buffer.SetSelection(0, 0);
    Measure();
    Invalidate();
    // The parent hears of it once the selection is set.
    if (!Notify(EN_UPDATE) || !Notify(EN_CHANGE))
        return;
    ScrollToCaret();
    PlaceCaret();
}

LRESULT EditControl::GetSelection(WPARAM start, LPARAM end) const
{
    const auto first = static_cast<DWORD>(m_buffer.SelectionStart());
    const auto last = static_cast<DWORD>(m_buffer.SelectionEnd());
    if (start)
        *reinterpret_cast<DWORD*>(start) = first;
    if (end)
        *reinterpret_cast<DWORD*>(end) = last;
    // The 16-bit packed form cannot hold an offset above 0xFFFF, so -1 is returned instead. The
    // DWORD pointers still get the full values.
    return first > 0xFFFF || last > 0xFFFF ? -1 : MAKELONG(first, last);
}

LRESULT EditControl::GetLine(LPARAM buffer) const
{
    // The buffer's first WORD holds its size in characters.
    auto* out = reinterpret_cast<wchar_t*>(buffer);
    if (!out)
        return 0;
    WORD size = 0;
    // The size is copied out first because the text copy overwrites it. The line index in wParam
    // is not read, since there is only one line.
    std::memcpy(&size, out, sizeof size);
    size_t count = std::min<size_t>(size, m_buffer.Length());
    std::memcpy(out, m_buffer.Text().data(), count * sizeof(wchar_t));
    // No terminator is written when the text fills the buffer exactly. For example, a size of 3
    // and the text "hello" give "hel" and a result of 3.
    if (count < size)
        out[count] = 0;
    return static_cast<LRESULT>(count);
}

void EditControl::SetMargins(WPARAM which, LPARAM margins)
{
    // EC_USEFONTINFO takes half the font's average character width, for
    // an outline font set with WM_SETFONT; the system font has none.
    const int fromFont = m_font ? m_averageWidth / 2 : 0;
    const WORD left = LOWORD(margins);
    const WORD right = HIWORD(margins);
    if (which & EC_LEFTMARGIN)
        m_leftMargin = left == EC_USEFONTINFO ? fromFont : left;
    if (which & EC_RIGHTMARGIN)
        m_rightMargin = right == EC_USEFONTINFO ? fromFont : right;
    ScrollToCaret();
    PlaceCaret();
    Invalidate();
}

void EditControl::SetFont(HFONT font, bool redraw)
{
    m_font = font;
    TEXTMETRICW metrics {};
    SIZE letters {};
    {
        FontDC measuring(EffectiveFont());
        GetTextMetricsW(measuring.Get(), &metrics);
        // The average width as dialogs reckon it: over the Latin letters.
        static const wchar_t kLetters[] = L"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
        GetTextExtentPoint32W(measuring.Get(), kLetters, 52, &letters);
    }
    m_lineHeight = metrics.tmHeight > 0 ? metrics.tmHeight : 16;
    // The 52 letters span twice the 26-letter width, and the +1 rounds the halving. For example, a
    // span of 390 gives 390/26 = 15, and (15+1)/2 = 8.
    m_averageWidth = (letters.cx / 26 + 1) / 2;
    if (font)
        SetMargins(EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELONG(EC_USEFONTINFO, EC_USEFONTINFO));
    Measure();
    if (m_focused) {
        // A caret cannot change height, so a focused control replaces it with one at the new line
        // height.
        DestroyCaret();
        CreateCaret(m_hwnd, nullptr, 1, m_lineHeight);
        PlaceCaret();
        ShowCaret(m_hwnd);
    }
    ScrollToCaret();
    if (redraw)
        Invalidate();
}

void EditControl::SetPasswordChar(wchar_t c)
{
    if (c == m_passwordChar)
        return;
    m_passwordChar = c;
    LONG style = GetWindowLongW(m_hwnd, GWL_STYLE);
    // The ES_PASSWORD bit is kept in step with the mask character, so readers of Style() see
    // whether the text is masked.
    SetWindowLongW(m_hwnd, GWL_STYLE, c ? (style | ES_PASSWORD) : (style & ~ES_PASSWORD));
    Measure();
    ScrollToCaret();
    PlaceCaret();
    Invalidate();
}

void EditControl::SetReadOnly(bool readOnly)
{
    LONG style = GetWindowLongW(m_hwnd, GWL_STYLE);
    // Only the style bit changes. The repaint shows the read-only look.
    SetWindowLongW(m_hwnd, GWL_STYLE, readOnly ? (style | ES_READONLY) : (style & ~ES_READONLY));
    Invalidate();
}

LRESULT EditControl::CharFromPos(LPARAM point) const
{
    // Only x is read, sign-extended from the low word. The index is packed into 16 bits.
    const int x = static_cast<short>(LOWORD(point));
    // The line is 0: a single-line control has one.
    return MAKELONG(static_cast<WORD>(IndexAt(x)), 0);
}

LRESULT EditControl::PosFromChar(WPARAM index) const
{
    // Only characters have positions: the end of the text has none.
    if (index >= m_buffer.Length())
        return -1;
    const RECT format = FormatRect();
    // Going through short keeps a negative x, for a character scrolled out to the left, in 16-bit
    // two's complement. The y value is the format rectangle's top.
    return MAKELONG(static_cast<WORD>(static_cast<short>(TextX(index))), static_cast<WORD>(format.top));
}

} // namespace win32::user
