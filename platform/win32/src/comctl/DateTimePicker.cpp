// The date-time picker: registration, messages, fields and the drop-down.
#include "comctl/DateTimePicker.h"

#include "comctl/CalendarDate.h"
#include "comctl/CommonControls.h"
#include "comctl/ControlProc.h"
#include "comctl/MonthCalControl.h"
#include "comctl/PaintHelpers.h"

#include <commctrl.h>

#include <algorithm>
#include <cwchar>

namespace win32::comctl {

namespace {

// Left inset, in pixels, of the date text. FieldRect and Paint both add it, so the highlight, the
// hit zones and the drawn digits line up.
constexpr int kTextLeft = 3;


// GetKeyState sets the high bit of its SHORT result while the key is held, which makes the value
// negative. OnKeyDown uses it to tell Alt+Down from plain Down.
bool KeyDown(int key)
{
    return GetKeyState(key) < 0;
}

} // namespace

// The extra window bytes hold one pointer at offset 0, which is where Of reads the control object.
// CS_DBLCLKS makes a second quick press arrive as WM_LBUTTONDBLCLK, which is handled like a press.
void RegisterDateTimePickClass()
{
    WNDCLASSEXW wc {};
    wc.cbSize = sizeof(wc);
    wc.style = CS_GLOBALCLASS | CS_DBLCLKS;
    wc.lpfnWndProc = ControlProc<DateTimePicker>;
    wc.cbWndExtra = sizeof(DateTimePicker*);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = DATETIMEPICK_CLASSW;
    RegisterClassExW(&wc);
}

// The picker starts valid, holding the current local date and time of day. The result of
// WithDayOfWeek replaces it.
DateTimePicker::DateTimePicker(HWND hwnd, const CREATESTRUCTW*)
    : m_hwnd(hwnd)
{
    GetLocalTime(&m_date);
    m_date = WithDayOfWeek(m_date);
}

DateTimePicker* DateTimePicker::Of(HWND hwnd)
{
    return reinterpret_cast<DateTimePicker*>(GetWindowLongPtrW(hwnd, 0));
}

LRESULT DateTimePicker::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The style is read once per message. Mouse presses, Alt+Down and DTM_SETSYSTEMTIME all
    // consult it.
    const DWORD style = static_cast<DWORD>(GetWindowLongW(m_hwnd, GWL_STYLE));
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        if (HDC dc = BeginPaint(m_hwnd, &ps)) {
            Paint(dc);
            EndPaint(m_hwnd, &ps);
        }
        return 0;
    }
    // Returning 1 reports the background as erased. Paint fills the whole client area itself.
    case WM_ERASEBKGND: return 1;
    case WM_SETFONT:
        m_font = reinterpret_cast<HFONT>(wParam);
        // The low word of lParam is WM_SETFONT's redraw flag. Without it the new font shows only
        // at the next paint.
        if (LOWORD(lParam))
            InvalidateRect(m_hwnd, nullptr, FALSE);
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(m_font);
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_ENABLE: InvalidateRect(m_hwnd, nullptr, FALSE); return 0;
    case WM_SETFOCUS:
        m_focused = true;
        InvalidateRect(m_hwnd, nullptr, FALSE);
        return 0;
    case WM_KILLFOCUS:
        m_focused = false;
        // Digits typed so far are dropped when the focus leaves, so typing after the focus returns
        // starts a new value.
        m_typed.clear();
        InvalidateRect(m_hwnd, nullptr, FALSE);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        // SetFocus sends focus messages whose handlers can destroy this window. The handle is kept
        // in a local so the check that follows does not read the object.
        HWND self = m_hwnd;
        SetFocus(m_hwnd);
        if (!IsWindow(self))
            return 0;
        POINT point = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        RECT button = ButtonRect();
        // The button exists only without DTS_UPDOWN. A press on it toggles the calendar.
        if (!(style & DTS_UPDOWN) && PtInRect(&button, point)) {
            if (m_calendar)
                CloseUp();
            else
                DropDown();
            return 0;
        }
        int field = FieldAt(point.x);
        // Choosing a different field discards partly typed digits. A press on the current field
        // keeps them.
        if (field >= 0 && field != m_field) {
            m_field = field;
            m_typed.clear();
            InvalidateRect(m_hwnd, nullptr, FALSE);
        }
        return 0;
    }
    case WM_KEYDOWN: OnKeyDown(static_cast<UINT>(wParam)); return 0;
    case WM_SYSKEYDOWN:
        // Alt+Down arrives as WM_SYSKEYDOWN. It is swallowed while the calendar is open, and with
        // DTS_UPDOWN it goes on to DefWindowProcW.
        if (wParam == VK_DOWN && !(style & DTS_UPDOWN)) {
            if (!m_calendar)
                DropDown();
            return 0;
        }
        break;
    case WM_CHAR: OnChar(static_cast<wchar_t>(wParam)); return 0;
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        // Only notifications from the calendar now dropped down are handled.
        if (header && m_calendar && header->hwndFrom == m_calendar)
            OnCalendarNotify(header);
        return 0;
    }
    case WM_DESTROY:
        // The member is cleared before DestroyWindow, so messages handled during the calendar's
        // destruction see no calendar. Unlike CloseUp, this sends no DTN_CLOSEUP.
        if (m_calendar) {
            HWND calendar = m_calendar;
            m_calendar = nullptr;
            DestroyWindow(calendar);
        }
        return 0;

    case DTM_GETSYSTEMTIME: {
        // No record to fill answers "no date", as Wine does.
        auto* out = reinterpret_cast<SYSTEMTIME*>(lParam);
        if (!out)
            return GDT_NONE;
        // With no date, the caller's record is left as it was.
        if (!m_valid)
            return GDT_NONE;
        *out = m_date;
        return GDT_VALID;
    }
    case DTM_SETSYSTEMTIME: {
        // Clearing the date is accepted only with DTS_SHOWNONE. Otherwise FALSE is returned and
        // the date is kept.
        if (wParam == GDT_NONE) {
            if (!(style & DTS_SHOWNONE))
                return FALSE;
            m_valid = false;
            InvalidateRect(m_hwnd, nullptr, FALSE);
            return TRUE;
        }
        const auto* in = reinterpret_cast<const SYSTEMTIME*>(lParam);
        // Any flag other than GDT_VALID, a null record or an invalid date is refused without
        // changing anything.
        if (wParam != GDT_VALID || !in || !IsValidDate(*in))
            return FALSE;
        m_date = WithDayOfWeek(*in);
        m_valid = true;
        // An open calendar is moved to the new date so both show the same day.
        if (m_calendar)
            SendMessageW(m_calendar, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&m_date));
        InvalidateRect(m_hwnd, nullptr, FALSE);
        return TRUE;
    }
    // Null whenever the calendar is not dropped down.
    case DTM_GETMONTHCAL: return reinterpret_cast<LRESULT>(m_calendar);
    case DTM_CLOSEMONTHCAL:
        // A calendar that lost the mouse names itself: an earlier one's
        // late request does not close a later drop-down.
        if (m_calendar && (!lParam || reinterpret_cast<HWND>(lParam) == m_calendar))
            CloseUp();
        return 0;
    default: break;
    }
    return DefWindowProcW(m_hwnd, message, wParam, lParam);
}

HFONT DateTimePicker::Font() const
{
    return m_font ? m_font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

std::wstring DateTimePicker::Text() const
{
    wchar_t text[24];
    // The text is laid out in fixed columns: the year in characters 0–3, a dash, the month in 5–6,
    // a dash, and the day in 8–9. The starts tables in FieldRect and Paint depend on this layout.
    swprintf(text, 24, L"%04d-%02d-%02d", m_date.wYear, m_date.wMonth, m_date.wDay);
    return text;
}

// The field's place in the text: the width of what comes before it, to the
// width of the text up to its end.
RECT DateTimePicker::FieldRect(HDC dc, int field) const
{
    // Each field's first character, with the end of the text at index 3. For the month, "before"
    // measures the 5 characters "2026-" and "through" measures the 7 characters "2026-03", so the
    // rectangle spans just "03". Year and month stop one character short of the next start to
    // leave out the dash.
    static const int starts[FieldCount + 1] = {0, 5, 8, 10};
    std::wstring text = Text();
    SIZE before {}, through {};
    GetTextExtentPoint32W(dc, text.c_str(), starts[field], &before);
    GetTextExtentPoint32W(dc, text.c_str(), field == Day ? starts[Day + 1] : starts[field + 1] - 1, &through);
    RECT client;
    GetClientRect(m_hwnd, &client);
    // The rectangle is inset 2 pixels from the top and bottom of the client area.
    return RECT{kTextLeft + before.cx, client.top + 2, kTextLeft + through.cx, client.bottom - 2};
}

RECT DateTimePicker::ButtonRect() const
{
    RECT client;
    GetClientRect(m_hwnd, &client);
    // With DTS_UPDOWN the rectangle is empty. Paint tests its width and PtInRect never matches it.
    if (GetWindowLongW(m_hwnd, GWL_STYLE) & DTS_UPDOWN)
        return RECT{};
    // The button is as wide as the system's vertical scroll bar and sits against the right edge.
    return RECT{client.right - GetSystemMetrics(SM_CXVSCROLL), client.top, client.right, client.bottom};
}

int DateTimePicker::FieldAt(int x) const
{
    // Measurement uses the same font Paint selects, so the hit zones match the drawn text.
    FontDC measure(Font());
    // The year reaches 4 pixels past its last digit, over the dash. The day's huge slack takes
    // everything to its right.
    for (int field = Year; field < FieldCount; ++field) {
        RECT rect = FieldRect(measure.Get(), field);
        // A press between two fields goes to the one it follows.
        if (x < rect.right + (field == Day ? 1 << 20 : 4))
            return field;
    }
    // -1 means no field. The press handler then keeps the current field.
    return -1;
}

bool DateTimePicker::NotifyParent(NMHDR& header)
{
    // The caller fills only the code. The header is completed here and sent synchronously.
    header.hwndFrom = m_hwnd;
    header.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(m_hwnd));
    HWND self = m_hwnd;
    if (HWND parent = GetParent(m_hwnd))
        SendMessageW(parent, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
    // The parent's handler may destroy the picker. The result tells whether the window still
    // exists.
    return IsWindow(self) != FALSE;
}

void DateTimePicker::NotifyDateChange()
{
    NMDATETIMECHANGE change {};
    change.nmhdr.code = DTN_DATETIMECHANGE;
    change.dwFlags = m_valid ? GDT_VALID : GDT_NONE;
    change.st = m_date;
    NotifyParent(change.nmhdr);
}

void DateTimePicker::ChangeDate(const SYSTEMTIME& date)
{
    // An invalid date is ignored. So is a date equal to the current one while valid: Up on the
    // year at kLastYear clamps to the same year and sends nothing.
    if (!IsValidDate(date) || (m_valid && CompareDates(date, m_date) == 0))
        return;
    m_date = WithDayOfWeek(date);
    m_valid = true;
    InvalidateRect(m_hwnd, nullptr, FALSE);
    // The parent is told last, so its handler reads the new date through DTM_GETSYSTEMTIME.
    NotifyDateChange();
}

// The calendar drops down below the picker (above it when the work area
// ends first), left-aligned unless the style aligns it right. It takes the
// keyboard focus, and the mouse capture so that a press anywhere else
// closes it.
void DateTimePicker::DropDown()
{
    // Only one calendar exists at a time.
    if (m_calendar)
        return;
    // The calendar is created with no size, and the picker is its owner. It is sized once it has
    // measured itself.
    HWND calendar = CreateWindowExW(WS_EX_TOOLWINDOW, MONTHCAL_CLASSW, nullptr, WS_POPUP | WS_BORDER, 0, 0, 0, 0,
                                    m_hwnd, nullptr, nullptr, nullptr);
    if (!calendar)
        return;
    m_calendar = calendar;
    // This names the window that receives the calendar's notifications and its DTM_CLOSEMONTHCAL
    // requests.
    SendMessageW(calendar, kMonthCalSetNotify, reinterpret_cast<WPARAM>(m_hwnd), 0);
    SendMessageW(calendar, WM_SETFONT, reinterpret_cast<WPARAM>(m_font), FALSE);
    SYSTEMTIME shown = m_date;
    // Without a date, the calendar opens on today.
    if (!m_valid)
        GetLocalTime(&shown);
    SendMessageW(calendar, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&shown));

    RECT size {};
    // MCM_GETMINREQRECT gives the client size the calendar measured. AdjustWindowRectEx adds the
    // border.
    SendMessageW(calendar, MCM_GETMINREQRECT, 0, reinterpret_cast<LPARAM>(&size));
    AdjustWindowRectEx(&size, WS_POPUP | WS_BORDER, FALSE, WS_EX_TOOLWINDOW);
    const int width = size.right - size.left;
    const int height = size.bottom - size.top;
    RECT picker;
    GetWindowRect(m_hwnd, &picker);
    int x = (GetWindowLongW(m_hwnd, GWL_STYLE) & DTS_RIGHTALIGN) ? picker.right - width : picker.left;
    int y = picker.bottom;
    MONITORINFO monitor {};
    monitor.cbSize = sizeof(monitor);
    if (GetMonitorInfoW(MonitorFromRect(&picker, MONITOR_DEFAULTTONEAREST), &monitor)) {
        const RECT& work = monitor.rcWork;
        // The calendar flips above only when it overflows below and fits above. The clamp then
        // keeps it inside horizontally: with a work area ending at 1920, width 200 and x 1800, x
        // becomes 1720.
        if (y + height > work.bottom && picker.top - height >= work.top)
            y = picker.top - height;
        x = std::max<int>(work.left, std::min<int>(x, work.right - width));
    }
    // SWP_NOACTIVATE keeps the picker's top-level window active.
    SetWindowPos(calendar, HWND_TOP, x, y, width, height, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    SetFocus(calendar);
    // With the capture, a press outside the calendar still reaches the calendar's OnButtonDown,
    // which asks for it to close.
    SetCapture(calendar);

    NMHDR header {};
    header.code = DTN_DROPDOWN;
    // DTN_DROPDOWN is sent after the calendar is shown and m_calendar is set, so the parent can
    // fetch it with DTM_GETMONTHCAL.
    NotifyParent(header);
}

void DateTimePicker::CloseUp()
{
    if (!m_calendar)
        return;
    HWND calendar = m_calendar;
    // Clearing first makes any CloseUp re-entered from ReleaseCapture, SetFocus or DestroyWindow
    // return at the top.
    m_calendar = nullptr;
    if (GetCapture() == calendar)
        ReleaseCapture();
    // The focus comes back from the calendar before it goes.
    if (GetFocus() == calendar)
        SetFocus(m_hwnd);
    DestroyWindow(calendar);
    NMHDR header {};
    header.code = DTN_CLOSEUP;
    NotifyParent(header);
}

// Only MCN_SELECT, a finished choice, changes the date and closes. MCN_SELCHANGE while the user
// browses is ignored.
void DateTimePicker::OnCalendarNotify(const NMHDR* header)
{
    if (header->code != MCN_SELECT)
        return;
    // The chosen day keeps the picker's time of day.
    SYSTEMTIME chosen = reinterpret_cast<const NMSELCHANGE*>(header)->stSelStart;
    chosen.wHour = m_date.wHour;
    chosen.wMinute = m_date.wMinute;
    chosen.wSecond = m_date.wSecond;
    chosen.wMilliseconds = m_date.wMilliseconds;
    // ChangeDate notifies the parent, which may destroy the picker.
    HWND self = m_hwnd;
    ChangeDate(chosen);
    if (IsWindow(self))
        CloseUp();
}

void DateTimePicker::OnKeyDown(UINT key)
{
    const DWORD style = static_cast<DWORD>(GetWindowLongW(m_hwnd, GWL_STYLE));
    // Keys that reach the picker while the calendar is open are forwarded, with lParam 0.
    if (m_calendar) {
        // The dropped-down calendar takes the keys; F4 closes it again.
        if (key == VK_F4)
            CloseUp();
        else
            SendMessageW(m_calendar, WM_KEYDOWN, key, 0);
        return;
    }
    switch (key) {
    case VK_F4:
        if (!(style & DTS_UPDOWN))
            DropDown();
        return;
    case VK_LEFT:
    case VK_RIGHT:
        // Left adds FieldCount - 1, which is one step back modulo 3. From Year (0) that gives (0 +
        // 2) % 3 = 2, the day; Right from Day gives 0.
        m_field = (m_field + (key == VK_LEFT ? FieldCount - 1 : 1)) % FieldCount;
        m_typed.clear();
        InvalidateRect(m_hwnd, nullptr, FALSE);
        return;
    case VK_UP: StepField(1); return;
    case VK_DOWN:
        // Alt+Down normally comes as WM_SYSKEYDOWN, but a WM_KEYDOWN with Alt held opens the
        // calendar too.
        if (KeyDown(VK_MENU) && !(style & DTS_UPDOWN))
            DropDown();
        else
            StepField(-1);
        return;
    default: return;
    }
}

// Up and Down wrap inside the field: December's next month is January of
// the same year; the day wraps within its month.
void DateTimePicker::StepField(int delta)
{
    // The field is changed on a copy, which ChangeDate checks and applies.
    SYSTEMTIME date = m_date;
    m_typed.clear();
    switch (m_field) {
    // The year is clamped rather than wrapped. The month wraps: December + 1 gives (11 + 1 + 12) %
    // 12 + 1 = 1, and January - 1 gives 12.
    case Year: date.wYear = static_cast<WORD>(std::clamp<int>(date.wYear + delta, kFirstYear, kLastYear)); break;
    case Month: date.wMonth = static_cast<WORD>((date.wMonth - 1 + delta + 12) % 12 + 1); break;
    case Day: {
        int days = DaysInMonth(date.wYear, date.wMonth);
        // The day wraps within its month: day 31 + 1 in a 31-day month gives (30 + 1 + 31) % 31 +
        // 1 = 1.
        date.wDay = static_cast<WORD>((date.wDay - 1 + delta + days) % days + 1);
        break;
    }
    default: return;
    }
    // A new year or month clips the day: March 31 stepped down a month becomes February 28 or 29.
    date.wDay = static_cast<WORD>(std::min<int>(date.wDay, DaysInMonth(date.wYear, date.wMonth)));
    ChangeDate(date);
}

// Digits fill the field; once no further digit could keep the value in its
// range (or the field is full), it is taken and the next field follows.
void DateTimePicker::OnChar(wchar_t c)
{
    // Only digits count, and none while the calendar is open.
    if (c < L'0' || c > L'9' || m_calendar)
        return;
    m_typed += c;
    // The value is read from all digits typed so far. It grows one digit at a time.
    const int value = static_cast<int>(wcstol(m_typed.c_str(), nullptr, 10));
    const size_t width = m_field == Year ? 4 : 2;
    const int most = m_field == Year ? kLastYear : m_field == Month ? 12 : DaysInMonth(m_date.wYear, m_date.wMonth);
    // In the month, "1" is incomplete because 10 ≤ 12, and "12" then completes it by length. "3"
    // completes at once because 30 > 12. In a 30-day month, a "4" for the day completes because 40
    // > 30.
    const bool complete = m_typed.size() >= width || value * 10 > most;
    SYSTEMTIME date = m_date;
    if (m_field == Year) {
        // A partial year such as "20" is never applied. A complete year below kFirstYear leaves
        // the year as it was, but still clears the digits and moves on.
        if (!complete)
            return;
        if (value >= kFirstYear)
            date.wYear = static_cast<WORD>(value);
    } else if (value >= 1) {
        if (m_field == Month)
            date.wMonth = static_cast<WORD>(std::min(value, 12));
        else
            date.wDay = static_cast<WORD>(std::min(value, most));
    }
    // This clips the day to the month, as StepField does.
    date.wDay = static_cast<WORD>(std::min<int>(date.wDay, DaysInMonth(date.wYear, date.wMonth)));
    HWND self = m_hwnd;
    ChangeDate(date);
    // ChangeDate may have notified a parent that destroyed the picker.
    if (!IsWindow(self))
        return;
    if (complete) {
        m_typed.clear();
        // The digits move the keys on to the next field. They stop at the day.
        if (m_field < Day)
            ++m_field;
    }
    // The picker is redrawn even when the date is unchanged, because m_typed or m_field may have
    // changed.
    InvalidateRect(m_hwnd, nullptr, FALSE);
}

void DateTimePicker::Paint(HDC dc)
{
    RECT client;
    GetClientRect(m_hwnd, &client);
    const bool enabled = IsWindowEnabled(m_hwnd) != FALSE;
    // The background shows whether the picker is enabled. The frame is drawn over its edge.
    FillRect(dc, &client, GetSysColorBrush(enabled ? COLOR_WINDOW : COLOR_BTNFACE));
    FrameRect(dc, &client, GetSysColorBrush(COLOR_BTNSHADOW));

    HGDIOBJ oldFont = SelectObject(dc, Font());
    SetBkMode(dc, TRANSPARENT);
    RECT text = client;
    text.left += kTextLeft;
    // Without a date, only the background, the frame and the button are painted.
    if (m_valid) {
        // The field the keys act on is highlighted while the picker has the
        // focus.
        if (m_focused && enabled) {
            // The highlight goes down first. The whole text is drawn over it, and the field's
            // characters are then redrawn in the highlight text colour.
            RECT field = FieldRect(dc, m_field);
            FillRect(dc, &field, GetSysColorBrush(COLOR_HIGHLIGHT));
        }
        std::wstring shown = Text();
        SetTextColor(dc, GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
        DrawTextW(dc, shown.c_str(), -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        if (m_focused && enabled) {
            // Same starts as FieldRect. The lengths come to 4 for the year and 2 for the month and
            // the day, leaving out the dashes.
            static const int starts[FieldCount + 1] = {0, 5, 8, 10};
            RECT field = FieldRect(dc, m_field);
            SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
            // This rectangle spans the client height like the main text rectangle, so DT_VCENTER
            // puts both on the same baseline.
            RECT over = {field.left, client.top, field.right, client.bottom};
            DrawTextW(dc, shown.c_str() + starts[m_field], m_field == Day ? 2 : starts[m_field + 1] - starts[m_field] - 1,
                      &over, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        }
    }
    SelectObject(dc, oldFont);

    RECT button = ButtonRect();
    // With DTS_UPDOWN the rectangle is empty and no button is drawn.
    if (button.right > button.left) {
        FillRect(dc, &button, GetSysColorBrush(COLOR_BTNFACE));
        FrameRect(dc, &button, GetSysColorBrush(COLOR_BTNSHADOW));
        DrawArrow(dc, button, ArrowDirection::Down, GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    }
}

} // namespace win32::comctl
