// The month calendar ("SysMonthCal32"): one month as a title with previous-
// and next-month buttons, a row of weekday names, six weeks of days (the
// trailing days of the months around it included) and a line with today's
// date. It selects one day, by the mouse or the keyboard, and tells the
// window that created it with MCN_SELCHANGE (the selection moved) and
// MCN_SELECT (the user chose a day: a click's release, or Return).
//
// Made as a pop-up for a date-time picker's drop-down, it is the picker's to
// show and to focus; it holds the mouse capture so that a press outside it
// closes the drop-down, and so does a focus that moves anywhere but to the
// picker (DTM_CLOSEMONTHCAL to the picker). Keys reach it from the picker
// while the picker has the focus.
#pragma once

#include <commctrl.h>
#include <windows.h>

namespace win32::comctl {

// The layer's own message that names the window a calendar notifies
// (wParam). A calendar notifies the window it was created under; a pop-up
// is created under its owner's top-level window, so the date-time picker
// names itself this way.
constexpr UINT kMonthCalSetNotify = MCM_FIRST + 0x100;
// Posted by a drop-down to itself to take back a capture that was released.
constexpr UINT kMonthCalRetakeCapture = MCM_FIRST + 0x101;
// Posted by a drop-down to itself to see where its focus went.
constexpr UINT kMonthCalCheckFocus = MCM_FIRST + 0x102;

struct MonthCalLayout {
    int cellWidth = 0;
    int cellHeight = 0;
    RECT title {};
    RECT previous {};
    RECT next {};
    RECT monthText {};
    RECT yearText {};
    RECT weekdays {};
    RECT grid {};
    RECT today {};
    RECT total {}; // the smallest client rectangle showing everything
};

class MonthCalControl {
public:
    // The calendar notifies the window it is created under.
    MonthCalControl(HWND hwnd, const CREATESTRUCTW* create);

    static MonthCalControl* Of(HWND hwnd);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

private:
    // Layout and painting.
    void Measure();
    SYSTEMTIME FirstShownDay() const;
    SYSTEMTIME DayAtCell(int row, int column) const;
    RECT CellRect(int row, int column) const;
    void Paint(HDC dc);
    void PaintTitle(HDC dc);
    void PaintDays(HDC dc);

    // Hit testing, input and notifications.
    LRESULT HitTest(MCHITTESTINFO* info) const;
    UINT HitAt(POINT point, SYSTEMTIME* date) const;
    void OnButtonDown(POINT point);
    void OnButtonUp();
    void OnKeyDown(UINT key);
    bool Select(const SYSTEMTIME& date, bool notify);
    void Navigate(int months);
    void Notify(UINT code);
    bool IsDropDown() const;

    HWND m_hwnd;
    HWND m_notify;
    HFONT m_font = nullptr; // null: the default GUI font
    SYSTEMTIME m_selected {};
    SYSTEMTIME m_today {};
    bool m_todaySet = false;
    int m_shownYear = 0;
    int m_shownMonth = 0;
    int m_firstDayOfWeek = 6; // 0 is Monday, as the message counts; 6 Sunday
    bool m_choosing = false;  // a date was pressed; its release chooses it
    MonthCalLayout m_layout;
};

} // namespace win32::comctl
