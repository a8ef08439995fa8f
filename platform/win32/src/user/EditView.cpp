// Where the edit control's characters are, how it scrolls, where its caret
// goes, and how it paints.
//
// The text sits on one line at the top of the format rectangle (the client
// area less the margins). It scrolls by whole characters: when the caret
// leaves the format rectangle, the text moves until the caret is a third of
// the width inside it, as Windows moves it.
#include "user/EditControl.h"

#include <imm.h>
#include <windows.h>

#include <algorithm>
#include <cassert>

namespace win32::user {

HFONT EditControl::EffectiveFont() const
{
    return m_font ? m_font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
}

std::wstring EditControl::Shown() const
{
    const std::wstring& text = m_buffer.Text();
    return m_passwordChar ? std::wstring(text.size(), m_passwordChar) : text;
}

void EditControl::Measure()
{
    const std::wstring shown = Shown();
    m_offsets.assign(shown.size() + 1, 0);
    if (!shown.empty()) {
        FontDC measuring(EffectiveFont());
        SIZE size {};
        GetTextExtentExPointW(measuring.Get(), shown.data(), static_cast<int>(shown.size()), -1, nullptr,
                              m_offsets.data() + 1, &size);
    }
    m_firstVisible = std::min(m_firstVisible, shown.size());
}

RECT EditControl::FormatRect() const
{
    RECT client {};
    GetClientRect(m_hwnd, &client);
    RECT format = client;
    format.left += m_leftMargin;
    format.right = std::max(format.left, format.right - m_rightMargin);
    format.bottom = format.top + m_lineHeight;
    return format;
}

int EditControl::TextX(size_t index) const
{
    assert(m_offsets.size() == m_buffer.Length() + 1);
    const RECT format = FormatRect();
    const int width = format.right - format.left;
    const int total = m_offsets.back();
    int shift = 0;
    // Centred and right-aligned text keeps its place while it fits.
    if (m_firstVisible == 0 && total < width) {
        if (Style() & ES_CENTER)
            shift = (width - total) / 2;
        else if (Style() & ES_RIGHT)
            shift = width - total;
    }
    index = std::min(index, m_offsets.size() - 1);
    return format.left + shift + m_offsets[index] - m_offsets[m_firstVisible];
}

size_t EditControl::IndexAt(int x) const
{
    // The character boundary nearest to x, over the whole text: points left
    // or right of the format rectangle reach the characters scrolled out.
    const int base = TextX(0);
    const int relative = x - base;
    auto it = std::lower_bound(m_offsets.begin(), m_offsets.end(), relative);
    if (it == m_offsets.end())
        return m_buffer.Length();
    size_t index = static_cast<size_t>(it - m_offsets.begin());
    if (index > 0 && relative - m_offsets[index - 1] < *it - relative)
        --index;
    return index;
}

void EditControl::ScrollToCaret()
{
    const RECT format = FormatRect();
    const int width = format.right - format.left;
    const size_t caret = m_buffer.Caret();
    const size_t length = m_buffer.Length();
    const size_t before = m_firstVisible;
    int x = TextX(caret);
    if (x < format.left) {
        const int goal = format.left + width / 3;
        do {
            --m_firstVisible;
            x = TextX(caret);
        } while (x < goal && m_firstVisible > 0);
    } else if (x > format.right) {
        const int goal = format.right - width / 3;
        int last = 0;
        do {
            ++m_firstVisible;
            x = TextX(caret);
            last = TextX(length);
        } while (x > goal && last > format.right && m_firstVisible < length);
    }
    if (m_firstVisible != before)
        Invalidate();
    PlaceCaret();
}

void EditControl::PlaceCaret()
{
    if (!m_focused)
        return;
    const RECT format = FormatRect();
    const int x = TextX(m_buffer.Caret());
    SetCaretPos(x, format.top);
    // An input method composes where the caret is.
    if (HIMC context = ImmGetContext(m_hwnd)) {
        COMPOSITIONFORM form {};
        form.dwStyle = CFS_POINT;
        form.ptCurrentPos = {x, format.top};
        form.rcArea = format;
        ImmSetCompositionWindow(context, &form);
        ImmReleaseContext(m_hwnd, context);
    }
}

void EditControl::Invalidate()
{
    InvalidateRect(m_hwnd, nullptr, FALSE);
}

HBRUSH EditControl::NotifyCtlColor(HDC dc)
{
    // A control the user cannot type into asks for the colours of static
    // text.
    const UINT message = (!IsWindowEnabled(m_hwnd) || (Style() & ES_READONLY)) ? WM_CTLCOLORSTATIC
                                                                                : WM_CTLCOLOREDIT;
    HWND parent = GetParent(m_hwnd);
    auto brush = reinterpret_cast<HBRUSH>(
        SendMessageW(parent, message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(m_hwnd)));
    if (!brush)
        brush = reinterpret_cast<HBRUSH>(
            DefWindowProcW(parent, message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(m_hwnd)));
    return brush;
}

void EditControl::PaintTo(HDC dc)
{
    const int saved = SaveDC(dc);
    RECT client {};
    GetClientRect(m_hwnd, &client);
    if (HBRUSH brush = NotifyCtlColor(dc))
        FillRect(dc, &client, brush);
    HGDIOBJ oldFont = SelectObject(dc, EffectiveFont());
    if (!IsWindowEnabled(m_hwnd))
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));

    // Pass 1: which characters show: from the first visible one to the
    // first whose start lies past the format rectangle.
    const RECT format = FormatRect();
    IntersectClipRect(dc, format.left, format.top, format.right, format.bottom);
    const std::wstring shown = Shown();
    const size_t first = m_firstVisible;
    const size_t last = std::min(shown.size(), IndexAt(format.right) + 1);

    // Pass 2: the runs before, in and after the selection; the selection
    // shows while the control has the focus, or always with ES_NOHIDESEL.
    size_t selStart = m_buffer.SelectionStart();
    size_t selEnd = m_buffer.SelectionEnd();
    if (!(m_focused || (Style() & ES_NOHIDESEL)))
        selStart = selEnd = 0;
    auto run = [&](size_t from, size_t to, bool selected) {
        from = std::max(from, first);
        to = std::min(to, last);
        if (from >= to)
            return;
        COLORREF oldBack = 0, oldText = 0;
        int oldMode = 0;
        if (selected) {
            oldBack = SetBkColor(dc, GetSysColor(COLOR_HIGHLIGHT));
            oldText = SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
            oldMode = SetBkMode(dc, OPAQUE);
        }
        TextOutW(dc, TextX(from), format.top, shown.data() + from, static_cast<int>(to - from));
        if (selected) {
            SetBkColor(dc, oldBack);
            SetTextColor(dc, oldText);
            SetBkMode(dc, oldMode);
        }
    };
    run(0, selStart, false);
    run(selStart, selEnd, true);
    run(selEnd, shown.size(), false);

    SelectObject(dc, oldFont);
    RestoreDC(dc, saved);
}

} // namespace win32::user
