// The date-time picker ("SysDateTimePick32"): a date shown as year, month
// and day fields ("2026-03-05"), edited field by field with the keyboard,
// and a button that drops a month calendar down below it.
//
// What it tells its parent (WM_NOTIFY): DTN_DATETIMECHANGE when the user
// changed the date (a program's DTM_SETSYSTEMTIME sends nothing),
// DTN_DROPDOWN once the calendar is shown, DTN_CLOSEUP once it is gone. The
// calendar exists only while it is dropped down (DTM_GETMONTHCAL).
//
// Keys: Left and Right choose a field; Up and Down step it, wrapping inside
// its range; digits type it; F4 or Alt+Down drops the calendar down, which
// then takes the focus, the arrow keys, Return (choose) and Escape (close).
// Choosing a day keeps the picker's time of day.
#pragma once

#include <commctrl.h>
#include <windows.h>

#include <string>

namespace win32::comctl {

class DateTimePicker {
public:
    DateTimePicker(HWND hwnd, const CREATESTRUCTW* create);

    static DateTimePicker* Of(HWND hwnd);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

private:
    enum Field { Year, Month, Day, FieldCount };

    // The drop-down.
    void DropDown();
    void CloseUp();
    void OnCalendarNotify(const NMHDR* header);

    // Fields and keys.
    std::wstring Text() const;
    RECT FieldRect(HDC dc, int field) const;
    RECT ButtonRect() const;
    int FieldAt(int x) const;
    void OnKeyDown(UINT key);
    void OnChar(wchar_t c);
    void StepField(int delta);
    void ChangeDate(const SYSTEMTIME& date);

    void Paint(HDC dc);
    HFONT Font() const;
    bool NotifyParent(NMHDR& header);
    void NotifyDateChange();

    HWND m_hwnd;
    SYSTEMTIME m_date {};
    bool m_valid = true;     // false: no date (DTS_SHOWNONE)
    int m_field = Year;      // the field the keys act on
    std::wstring m_typed;    // digits typed into the field so far
    HFONT m_font = nullptr;  // null: the default GUI font
    HWND m_calendar = nullptr;
    bool m_focused = false;
};

} // namespace win32::comctl
