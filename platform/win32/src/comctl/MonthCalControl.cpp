// The month calendar: registration, messages, layout, painting, hit testing
// and input.
#include "comctl/MonthCalControl.h"

#include "comctl/CalendarDate.h"
#include "comctl/CommonControls.h"
#include "comctl/ControlProc.h"
#include "comctl/PaintHelpers.h"

#include <commctrl.h>

#include <cstdio>
#include <cwchar>

namespace win32::comctl {

namespace {

// The gap, in pixels, around the weekday row, the grid and the today line, and below the last
// part.
constexpr int kMargin = 4;

// Indexed by month - 1 in PaintTitle.
const wchar_t* const kMonthNames[12] = {L"January", L"February", L"March",     L"April",   L"May",      L"June",
                                        L"July",    L"August",   L"September", L"October", L"November", L"December"};
// Sunday first, as SYSTEMTIME counts days.
const wchar_t* const kDayNames[7] = {L"Su", L"Mo", L"Tu", L"We", L"Th", L"Fr", L"Sa"};


// Turns PtInRect's BOOL into a bool for HitAt.
bool Inside(const RECT& rect, POINT point)
{
    return PtInRect(&rect, point) != FALSE;
}

} // namespace

// Without CS_DBLCLKS, a second quick press comes as another WM_LBUTTONDOWN.
void RegisterMonthCalClass()
{
    WNDCLASSEXW wc {};
    wc.cbSize = sizeof(wc);
    wc.style = CS_GLOBALCLASS;
    wc.lpfnWndProc = ControlProc<MonthCalControl>;
    wc.cbWndExtra = sizeof(MonthCalControl*);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = MONTHCAL_CLASSW;
    RegisterClassExW(&wc);
}

// Notifications go to the creating parent until kMonthCalSetNotify names another window. The view
// and the selection start on today.
MonthCalControl::MonthCalControl(HWND hwnd, const CREATESTRUCTW* create)
    : m_hwnd(hwnd)
    , m_notify(create ? create->hwndParent : nullptr)
{
    GetLocalTime(&m_today);
    m_today = WithDayOfWeek(m_today);
    m_selected = m_today;
    m_shownYear = m_today.wYear;
    m_shownMonth = m_today.wMonth;
}

MonthCalControl* MonthCalControl::Of(HWND hwnd)
{
    return reinterpret_cast<MonthCalControl*>(GetWindowLongPtrW(hwnd, 0));
}

// A drop-down needs both the popup style and a window to report to. A popup calendar without a
// target behaves as a standalone one.
bool MonthCalControl::IsDropDown() const
{
    return (GetWindowLongW(m_hwnd, GWL_STYLE) & WS_POPUP) && m_notify;
}

LRESULT MonthCalControl::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    // The calendar measures itself at creation, so MCM_GETMINREQRECT answers before any font is
    // set.
    case WM_CREATE: Measure(); return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        if (HDC dc = BeginPaint(m_hwnd, &ps)) {
            Paint(dc);
            EndPaint(m_hwnd, &ps);
        }
        return 0;
    }
    case WM_ERASEBKGND: return 1;
    case WM_SETFONT:
        m_font = reinterpret_cast<HFONT>(wParam);
        // Every size comes from the font's metrics, so a new font needs a new layout.
        Measure();
        if (LOWORD(lParam))
            InvalidateRect(m_hwnd, nullptr, FALSE);
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(m_font);
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    // The private message sets the window that gets WM_NOTIFY and DTM_CLOSEMONTHCAL.
    case kMonthCalSetNotify: m_notify = reinterpret_cast<HWND>(wParam); return 0;
    case WM_MOUSEACTIVATE:
        // A drop-down leaves activation and focus with its picker.
        return IsDropDown() ? MA_NOACTIVATE : DefWindowProcW(m_hwnd, message, wParam, lParam);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        OnButtonDown(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_LBUTTONUP: OnButtonUp(); return 0;
    case WM_CAPTURECHANGED:
        // A drop-down that loses the mouse to another window closes. One
        // whose capture was merely released (a focus or activation change
        // while a day is being pressed can do that) takes it back once the
        // messages in hand are done.
        if (IsDropDown() && reinterpret_cast<HWND>(lParam) != m_hwnd) {
            // lParam names the window taking the capture. The close request is posted and names
            // this calendar, so a picker with a newer drop-down ignores it.
            if (lParam)
                PostMessageW(m_notify, DTM_CLOSEMONTHCAL, 0, reinterpret_cast<LPARAM>(m_hwnd));
            else
                PostMessageW(m_hwnd, kMonthCalRetakeCapture, 0, 0);
        }
        return 0;
    case kMonthCalRetakeCapture:
        // The calendar takes the capture back only if no other window has claimed it meanwhile.
        if (IsDropDown() && !GetCapture())
            SetCapture(m_hwnd);
        return 0;
    case WM_KEYDOWN: OnKeyDown(static_cast<UINT>(wParam)); return 0;
    case WM_SETFOCUS: InvalidateRect(m_hwnd, nullptr, FALSE); return 0;
    case WM_KILLFOCUS:
        // A drop-down whose focus goes anywhere but to its picker closes.
        // Where it went is looked at once the messages in hand are done: a
        // focus given to the picker first activates the picker's top-level
        // window, which takes the focus on the way.
        if (IsDropDown())
            PostMessageW(m_hwnd, kMonthCalCheckFocus, 0, 0);
        InvalidateRect(m_hwnd, nullptr, FALSE);
        return 0;
    case kMonthCalCheckFocus: {
        HWND focus = GetFocus();
        if (IsDropDown() && focus != m_hwnd && focus != m_notify)
            PostMessageW(m_notify, DTM_CLOSEMONTHCAL, 0, reinterpret_cast<LPARAM>(m_hwnd));
        return 0;
    }

    case MCM_GETCURSEL: {
        auto* out = reinterpret_cast<SYSTEMTIME*>(lParam);
        if (!out)
            return FALSE;
        *out = m_selected;
        return TRUE;
    }
    case MCM_SETCURSEL: {
        const auto* in = reinterpret_cast<const SYSTEMTIME*>(lParam);
        if (!in || !IsValidDate(*in))
            return FALSE;
        // Setting the selection moves the view to its month and sends no notification.
        SYSTEMTIME date = WithDayOfWeek(*in);
        m_selected = date;
        m_shownYear = date.wYear;
        m_shownMonth = date.wMonth;
        InvalidateRect(m_hwnd, nullptr, FALSE);
        return TRUE;
    }
    case MCM_GETTODAY: {
        auto* out = reinterpret_cast<SYSTEMTIME*>(lParam);
        if (!out)
            return FALSE;
        // Without a set date, today is read from the clock on each query, so the display follows
        // the date across midnight.
        if (!m_todaySet) {
            GetLocalTime(&m_today);
            m_today = WithDayOfWeek(m_today);
        }
        *out = m_today;
        return TRUE;
    }
    case MCM_SETTODAY: {
        // Null goes back to the system's date.
        const auto* in = reinterpret_cast<const SYSTEMTIME*>(lParam);
        // An invalid date is treated like null. The message returns 0 in every case.
        m_todaySet = in && IsValidDate(*in);
        if (m_todaySet)
            m_today = WithDayOfWeek(*in);
        else
            GetLocalTime(&m_today);
        InvalidateRect(m_hwnd, nullptr, FALSE);
        return 0;
    }
    case MCM_HITTEST: return HitTest(reinterpret_cast<MCHITTESTINFO*>(lParam));
    case MCM_GETMINREQRECT: {
        auto* out = reinterpret_cast<RECT*>(lParam);
        if (!out)
            return FALSE;
        *out = m_layout.total;
        return TRUE;
    }
    case MCM_GETMONTHRANGE: {
        // One month is shown; with trailing days, the grid reaches into the
        // months on either side.
        auto* range = reinterpret_cast<SYSTEMTIME*>(lParam);
        // Without GMR_DAYSTATE, the range runs from the 1st to the last day of the shown month.
        SYSTEMTIME first = WithDayOfWeek(SYSTEMTIME{static_cast<WORD>(m_shownYear), static_cast<WORD>(m_shownMonth),
                                                    0, 1, 0, 0, 0, 0});
        SYSTEMTIME last = first;
        last.wDay = static_cast<WORD>(DaysInMonth(m_shownYear, m_shownMonth));
        last = WithDayOfWeek(last);
        if (wParam == GMR_DAYSTATE) {
            first = FirstShownDay();
            last = first;
            // With GMR_DAYSTATE, the range runs from the first of the 42 grid cells to the last.
            // The result is 3 months when the grid reaches into a neighbour, and 1 otherwise.
            AddDays(last, 41);
        }
        if (range) {
            range[0] = first;
            range[1] = last;
        }
        return wParam == GMR_DAYSTATE && (first.wMonth != m_shownMonth || last.wMonth != m_shownMonth) ? 3 : 1;
    }
    // The value is 0–6, with 0 meaning Monday: FirstShownDay maps 0 to Monday, and 6 maps to
    // column 0 as Sunday, since (6 + 1) % 7 = 0.
    case MCM_GETFIRSTDAYOFWEEK: return MAKELONG(m_firstDayOfWeek, 0);
    case MCM_SETFIRSTDAYOFWEEK: {
        int previous = m_firstDayOfWeek;
        // A value outside 0–6 is ignored, but the previous value is still returned.
        if (lParam >= 0 && lParam <= 6)
            m_firstDayOfWeek = static_cast<int>(lParam);
        InvalidateRect(m_hwnd, nullptr, FALSE);
        return MAKELONG(previous, 0);
    }
    default: break;
    }
    return DefWindowProcW(m_hwnd, message, wParam, lParam);
}

// Sizes every part from the font: a cell holds a two-digit day with room
// around it; the title is a little taller than a row.
void MonthCalControl::Measure()
{
    FontDC measure(m_font ? m_font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
    TEXTMETRICW metrics {};
    GetTextMetricsW(measure.Get(), &metrics);
    SIZE digits {}, name {};
    GetTextExtentPoint32W(measure.Get(), L"00", 2, &digits);
    GetTextExtentPoint32W(measure.Get(), L"We", 2, &name);

    MonthCalLayout& l = m_layout;
    // A cell fits the wider of "00" and "We", plus 10 pixels. At 14 and 16 pixels that gives 26,
    // so the width is 7 × 26 + 2 × 4 = 190.
    l.cellWidth = (digits.cx > name.cx ? digits.cx : name.cx) + 10;
    l.cellHeight = metrics.tmHeight + 4;
    const int width = 7 * l.cellWidth + 2 * kMargin;
    const int titleHeight = l.cellHeight + 8;
    // The title is 8 pixels taller than a row. Its square buttons are 6 pixels shorter than the
    // title and start 3 pixels down, leaving 3 pixels above and below.
    const int button = titleHeight - 6;
    l.title = {0, 0, width, titleHeight};
    l.previous = {kMargin, 3, kMargin + button, 3 + button};
    l.next = {width - kMargin - button, 3, width - kMargin, 3 + button};
    l.weekdays = {kMargin, titleHeight + 2, width - kMargin, titleHeight + 2 + l.cellHeight};
    // The grid has 6 rows of 7, the 42 days that FirstShownDay and DayAtCell address.
    l.grid = {kMargin, l.weekdays.bottom + 2, kMargin + 7 * l.cellWidth, l.weekdays.bottom + 2 + 6 * l.cellHeight};
    int bottom = l.grid.bottom;
    // With MCS_NOTODAY, the today rectangle is empty, so HitAt never reports the today link.
    if (!(GetWindowLongW(m_hwnd, GWL_STYLE) & MCS_NOTODAY)) {
        l.today = {kMargin, l.grid.bottom + 2, width - kMargin, l.grid.bottom + 2 + l.cellHeight};
        bottom = l.today.bottom;
    } else {
        l.today = {};
    }
    l.total = {0, 0, width, bottom + kMargin};
}

SYSTEMTIME MonthCalControl::FirstShownDay() const
{
    // The day used here is the 1st of the shown month.
    SYSTEMTIME day = WithDayOfWeek(
        SYSTEMTIME{static_cast<WORD>(m_shownYear), static_cast<WORD>(m_shownMonth), 0, 1, 0, 0, 0, 0});
    // The first column's weekday, Sunday as 0. A month that starts on it
    // still shows a week of the month before.
    int firstColumn = (m_firstDayOfWeek + 1) % 7;
    // With a first day of week of 0, the first column is Monday (1). A month starting on a
    // Wednesday (3) gives (3 - 1 + 7) % 7 = 2, so the grid starts two days before it. A month
    // starting on the Monday gives 0, which becomes 7.
    int back = (day.wDayOfWeek - firstColumn + 7) % 7;
    if (back == 0)
        back = 7;
    AddDays(day, -back);
    return day;
}

SYSTEMTIME MonthCalControl::DayAtCell(int row, int column) const
{
    SYSTEMTIME day = FirstShownDay();
    // Cells count row by row from the first shown day, 0 to 41.
    AddDays(day, row * 7 + column);
    return day;
}

RECT MonthCalControl::CellRect(int row, int column) const
{
    const MonthCalLayout& l = m_layout;
    int left = l.grid.left + column * l.cellWidth;
    int top = l.grid.top + row * l.cellHeight;
    return RECT{left, top, left + l.cellWidth, top + l.cellHeight};
}

// The title parts are tested before the rest. monthText and yearText come from the last
// PaintTitle, so the title's hit zones follow what was last drawn.
UINT MonthCalControl::HitAt(POINT point, SYSTEMTIME* date) const
{
    RECT client;
    GetClientRect(m_hwnd, &client);
    const MonthCalLayout& l = m_layout;
    if (!Inside(client, point))
        return MCHT_NOWHERE;
    if (Inside(l.title, point)) {
        if (Inside(l.previous, point))
            return MCHT_TITLEBTNPREV;
        if (Inside(l.next, point))
            return MCHT_TITLEBTNNEXT;
        if (Inside(l.monthText, point))
            return MCHT_TITLEMONTH;
        if (Inside(l.yearText, point))
            return MCHT_TITLEYEAR;
        return MCHT_TITLEBK;
    }
    // A point on the weekday names reports MCHT_CALENDARDAY.
    if (Inside(l.weekdays, point))
        return MCHT_CALENDARDAY;
    if (Inside(l.grid, point)) {
        // A point inside the grid gives a row of 0–5 and a column of 0–6.
        SYSTEMTIME day = DayAtCell((point.y - l.grid.top) / l.cellHeight, (point.x - l.grid.left) / l.cellWidth);
        if (date)
            *date = day;
        if (day.wMonth == m_shownMonth)
            return MCHT_CALENDARDATE;
        // A trailing day lies before the shown month when its year is earlier, or when the year is
        // the same and its month is earlier.
        bool before = day.wYear < m_shownYear || (day.wYear == m_shownYear && day.wMonth < m_shownMonth);
        return before ? MCHT_CALENDARDATEPREV : MCHT_CALENDARDATENEXT;
    }
    if (Inside(l.today, point))
        return MCHT_TODAYLINK;
    return MCHT_CALENDARBK;
}

LRESULT MonthCalControl::HitTest(MCHITTESTINFO* info) const
{
    // A record too small for the first layout gets -1.
    if (!info || info->cbSize < MCHITTESTINFO_V1_SIZE)
        return -1;
    SYSTEMTIME date {};
    info->uHit = HitAt(info->pt, &date);
    // MCHT_CALENDARDATEPREV and MCHT_CALENDARDATENEXT contain the MCHT_CALENDARDATE bits, so
    // trailing days fill in the date too.
    if ((info->uHit & MCHT_CALENDARDATE) == MCHT_CALENDARDATE)
        info->st = date;
    return info->uHit;
}

bool MonthCalControl::Select(const SYSTEMTIME& date, bool notify)
{
    // The result says whether the window still exists. An invalid date changes nothing and returns
    // true.
    if (!IsValidDate(date))
        return true;
    SYSTEMTIME chosen = date;
    // The time of day stays what it was.
    chosen.wHour = m_selected.wHour;
    chosen.wMinute = m_selected.wMinute;
    chosen.wSecond = m_selected.wSecond;
    chosen.wMilliseconds = m_selected.wMilliseconds;
    m_selected = WithDayOfWeek(chosen);
    // The view follows the selection, so clicking a trailing day turns to that day's month.
    m_shownYear = m_selected.wYear;
    m_shownMonth = m_selected.wMonth;
    InvalidateRect(m_hwnd, nullptr, FALSE);
    if (!notify)
        return true;
    HWND self = m_hwnd;
    // The receiver of MCN_SELCHANGE may destroy the calendar.
    Notify(MCN_SELCHANGE);
    return IsWindow(self) != FALSE;
}

// The previous- and next-month buttons move the view, and the selection
// with it unless the style keeps it.
void MonthCalControl::Navigate(int months)
{
    if (GetWindowLongW(m_hwnd, GWL_STYLE) & MCS_NOSELCHANGEONNAV) {
        // With MCS_NOSELCHANGEONNAV, only the view moves. It counts from the 1st, so no day needs
        // clipping, and it moves only when AddMonths reports success.
        SYSTEMTIME shown{static_cast<WORD>(m_shownYear), static_cast<WORD>(m_shownMonth), 0, 1, 0, 0, 0, 0};
        if (AddMonths(shown, months)) {
            m_shownYear = shown.wYear;
            m_shownMonth = shown.wMonth;
            InvalidateRect(m_hwnd, nullptr, FALSE);
        }
        return;
    }
    SYSTEMTIME moved = m_selected;
    // Otherwise the selection moves by months and Select carries the view with it.
    if (AddMonths(moved, months))
        Select(moved, true);
}

void MonthCalControl::Notify(UINT code)
{
    // With no target window, nothing is sent.
    if (!m_notify)
        return;
    NMSELCHANGE change {};
    change.nmhdr.hwndFrom = m_hwnd;
    change.nmhdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(m_hwnd));
    change.nmhdr.code = code;
    // The single selected day is both the start and the end of the range.
    change.stSelStart = m_selected;
    change.stSelEnd = m_selected;
    SendMessageW(m_notify, WM_NOTIFY, change.nmhdr.idFrom, reinterpret_cast<LPARAM>(&change));
}

void MonthCalControl::OnButtonDown(POINT point)
{
    HWND self = m_hwnd;
    RECT client;
    GetClientRect(m_hwnd, &client);
    // With the capture held, presses outside the client area arrive here. The request is sent at
    // once, with lParam 0, so it closes whatever calendar the picker holds.
    if (IsDropDown()) {
        // The drop-down holds the capture: a press anywhere else closes it.
        if (!Inside(client, point)) {
            SendMessageW(m_notify, DTM_CLOSEMONTHCAL, 0, 0);
            return;
        }
    } else {
        // A standalone calendar takes the focus on a press. The focus change can destroy it, hence
        // the check.
        SetFocus(m_hwnd);
        if (!IsWindow(self))
            return;
    }
    SYSTEMTIME date {};
    switch (HitAt(point, &date)) {
    case MCHT_TITLEBTNPREV: Navigate(-1); break;
    case MCHT_TITLEBTNNEXT: Navigate(1); break;
    case MCHT_CALENDARDATE:
    case MCHT_CALENDARDATEPREV:
    case MCHT_CALENDARDATENEXT:
        // A press on a day selects it. MCN_SELECT follows on release, unless the window was
        // destroyed.
        if (Select(date, true))
            m_choosing = true;
        break;
    case MCHT_TODAYLINK: {
        SYSTEMTIME today {};
        // Today is read through MCM_GETTODAY so it follows the clock or the date set. The today
        // link selects and finishes at once.
        Handle(MCM_GETTODAY, 0, reinterpret_cast<LPARAM>(&today));
        if (Select(today, true))
            Notify(MCN_SELECT);
        break;
    }
    default: break;
    }
}

void MonthCalControl::OnButtonUp()
{
    // A release without a day pressed first sends nothing.
    if (!m_choosing)
        return;
    m_choosing = false;
    Notify(MCN_SELECT);
}

void MonthCalControl::OnKeyDown(UINT key)
{
    // Arrows move a day or a week, Page Up and Page Down a month, and Home and End to the month's
    // first or last day. Each works on a copy.
    SYSTEMTIME moved = m_selected;
    switch (key) {
    case VK_LEFT: AddDays(moved, -1); break;
    case VK_RIGHT: AddDays(moved, 1); break;
    case VK_UP: AddDays(moved, -7); break;
    case VK_DOWN: AddDays(moved, 7); break;
    case VK_PRIOR: AddMonths(moved, -1); break;
    case VK_NEXT: AddMonths(moved, 1); break;
    case VK_HOME: moved.wDay = 1; break;
    case VK_END: moved.wDay = static_cast<WORD>(DaysInMonth(moved.wYear, moved.wMonth)); break;
    // Return sends the current selection as the choice without changing it. Escape asks the picker
    // to close a drop-down.
    case VK_RETURN: Notify(MCN_SELECT); return;
    case VK_ESCAPE:
        if (IsDropDown())
            SendMessageW(m_notify, DTM_CLOSEMONTHCAL, 0, 0);
        return;
    default: return;
    }
    // Only a real change selects and sends MCN_SELCHANGE.
    if (CompareDates(moved, m_selected) != 0)
        Select(moved, true);
}

void MonthCalControl::Paint(HDC dc)
{
    RECT client;
    GetClientRect(m_hwnd, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
    // One font serves the title and the days. It is restored afterwards.
    HGDIOBJ oldFont = SelectObject(dc, m_font ? m_font : GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    PaintTitle(dc);
    PaintDays(dc);
    SelectObject(dc, oldFont);
}

void MonthCalControl::PaintTitle(HDC dc)
{
    // This is not const: the month and year rectangles are stored for HitAt.
    MonthCalLayout& l = m_layout;
    FillRect(dc, &l.title, GetSysColorBrush(COLOR_HIGHLIGHT));
    const COLORREF titleText = GetSysColor(COLOR_HIGHLIGHTTEXT);
    SetTextColor(dc, titleText);
    DrawArrow(dc, l.previous, ArrowDirection::Left, titleText);
    DrawArrow(dc, l.next, ArrowDirection::Right, titleText);

    // "March 2026", centred; the month and the year are parts of their own.
    const wchar_t* month = kMonthNames[m_shownMonth - 1];
    wchar_t year[8];
    swprintf(year, 8, L"%d", m_shownYear);
    SIZE monthSize {}, yearSize {}, space {};
    GetTextExtentPoint32W(dc, month, static_cast<int>(wcslen(month)), &monthSize);
    GetTextExtentPoint32W(dc, year, static_cast<int>(wcslen(year)), &yearSize);
    GetTextExtentPoint32W(dc, L" ", 1, &space);
    // The month, a space and the year are centred as one run. A 100-pixel run in a 0–190 title
    // starts at 45.
    int left = (l.title.left + l.title.right - (monthSize.cx + space.cx + yearSize.cx)) / 2;
    int top = (l.title.top + l.title.bottom - monthSize.cy) / 2;
    l.monthText = {left, top, left + monthSize.cx, top + monthSize.cy};
    l.yearText = {l.monthText.right + space.cx, top, l.monthText.right + space.cx + yearSize.cx, top + yearSize.cy};
    TextOutW(dc, l.monthText.left, top, month, static_cast<int>(wcslen(month)));
    TextOutW(dc, l.yearText.left, top, year, static_cast<int>(wcslen(year)));
}

void MonthCalControl::PaintDays(HDC dc)
{
    const MonthCalLayout& l = m_layout;
    const DWORD style = static_cast<DWORD>(GetWindowLongW(m_hwnd, GWL_STYLE));

    // Pass 1: the weekday names and the rule under them.
    SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHT));
    // The same mapping as FirstShownDay, so the names sit over their dates.
    int firstColumn = (m_firstDayOfWeek + 1) % 7;
    for (int column = 0; column < 7; ++column) {
        RECT cell = {l.grid.left + column * l.cellWidth, l.weekdays.top, l.grid.left + (column + 1) * l.cellWidth,
                     l.weekdays.bottom};
        DrawTextW(dc, kDayNames[(firstColumn + column) % 7], -1, &cell, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    RECT rule = {l.weekdays.left, l.weekdays.bottom, l.weekdays.right, l.weekdays.bottom + 1};
    FillRect(dc, &rule, GetSysColorBrush(COLOR_GRAYTEXT));

    // Pass 2: the six weeks. Days of the months around are grey (or left
    // out with MCS_NOTRAILINGDATES); the selection is filled; today framed.
    SYSTEMTIME today {};
    // One reading of today serves both the framed cell and the today line.
    Handle(MCM_GETTODAY, 0, reinterpret_cast<LPARAM>(&today));
    for (int row = 0; row < 6; ++row) {
        for (int column = 0; column < 7; ++column) {
            SYSTEMTIME day = DayAtCell(row, column);
            bool trailing = day.wMonth != m_shownMonth;
            // With MCS_NOTRAILINGDATES, cells from the months around are left blank.
            if (trailing && (style & MCS_NOTRAILINGDATES))
                continue;
            RECT cell = CellRect(row, column);
            bool selected = CompareDates(day, m_selected) == 0;
            if (selected) {
                FillRect(dc, &cell, GetSysColorBrush(COLOR_HIGHLIGHT));
                SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
            } else {
                SetTextColor(dc, GetSysColor(trailing ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT));
            }
            if (!(style & MCS_NOTODAYCIRCLE) && CompareDates(day, today) == 0) {
                // The frame brush is created and deleted for each cell.
                HBRUSH circle = CreateSolidBrush(RGB(0xC0, 0x20, 0x20));
                FrameRect(dc, &cell, circle);
                DeleteObject(circle);
            }
            wchar_t number[4];
            // A day has at most two digits, so four characters hold it with the terminator.
            swprintf(number, 4, L"%d", day.wDay);
            DrawTextW(dc, number, -1, &cell, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        }
    }

    // Pass 3: today's line.
    if (!(style & MCS_NOTODAY)) {
        wchar_t line[32];
        // The line uses the same year-month-day layout as the picker's text.
        swprintf(line, 32, L"Today: %04d-%02d-%02d", today.wYear, today.wMonth, today.wDay);
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        RECT text = l.today;
        DrawTextW(dc, line, -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    }
}

} // namespace win32::comctl
