// What the "SysDateTimePick32" and "SysMonthCal32" classes do where the
// framework's date field leans on them: the date a new picker holds, what
// DTM_SETSYSTEMTIME takes and refuses and what DTM_GETSYSTEMTIME answers,
// the drop-down calendar (when it exists, what kind of window it is, the
// notifications around it), MCM_HITTEST over the calendar's parts, its
// previous- and next-month buttons, choosing a day, and keys. The same
// source runs against our layer (a test compares it with the expected lines)
// and under Wine (scripts/check-under-wine.sh). Nothing here depends on the
// locale's date format or on where the calendar draws its parts: points
// are found by asking the calendar itself.
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

HWND g_parent;
HWND g_picker;
std::string g_notes; // what the parent received, in order

std::string Date(const SYSTEMTIME& st)
{
    char buffer[64];
    snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", st.wYear, st.wMonth, st.wDay);
    return buffer;
}

std::string FullTime(const SYSTEMTIME& st)
{
    char buffer[96];
    snprintf(buffer, sizeof buffer, "%s dow %d %02d:%02d:%02d.%03d", Date(st).c_str(), st.wDayOfWeek, st.wHour,
             st.wMinute, st.wSecond, st.wMilliseconds);
    return buffer;
}

void Note(const std::string& text)
{
    if (!g_notes.empty())
        g_notes += ' ';
    g_notes += text;
}

LRESULT CALLBACK ParentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NOTIFY) {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header->hwndFrom == g_picker) {
            switch (header->code) {
            case DTN_DATETIMECHANGE:
                Note("DTN_DATETIMECHANGE(" + Date(reinterpret_cast<const NMDATETIMECHANGE*>(lParam)->st) + ")");
                break;
            case DTN_DROPDOWN: Note("DTN_DROPDOWN"); break;
            case DTN_CLOSEUP: Note("DTN_CLOSEUP"); break;
            default: break; // focus notifications and the like are not compared
            }
        }
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT Send(HWND hwnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
{
    return SendMessageW(hwnd, message, wParam, lParam);
}

SYSTEMTIME PickerDate()
{
    SYSTEMTIME st = {};
    Send(g_picker, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&st));
    return st;
}

HWND Calendar()
{
    return reinterpret_cast<HWND>(Send(g_picker, DTM_GETMONTHCAL));
}

bool CalendarShown()
{
    HWND calendar = Calendar();
    return calendar && IsWindowVisible(calendar);
}

// Where the keyboard focus is, by the windows this check knows.
const char* FocusName()
{
    HWND focus = GetFocus();
    if (focus == g_picker)
        return "picker";
    if (focus && focus == Calendar())
        return "calendar";
    if (focus == g_parent)
        return "parent";
    return focus ? "other" : "none";
}

void Click(HWND hwnd, POINT at)
{
    Send(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    Send(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
}

void ClickDropButton()
{
    RECT client;
    GetClientRect(g_picker, &client);
    Click(g_picker, POINT{client.right - 4, client.bottom / 2});
}

void Print(const char* step)
{
    printf("%s: [%s] calendar shown %d, picker %s\n", step, g_notes.c_str(), CalendarShown() ? 1 : 0,
           Date(PickerDate()).c_str());
    g_notes.clear();
}

SYSTEMTIME MakeDate(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int ms = 0)
{
    SYSTEMTIME st = {};
    st.wYear = static_cast<WORD>(year);
    st.wMonth = static_cast<WORD>(month);
    st.wDay = static_cast<WORD>(day);
    st.wHour = static_cast<WORD>(hour);
    st.wMinute = static_cast<WORD>(minute);
    st.wSecond = static_cast<WORD>(second);
    st.wMilliseconds = static_cast<WORD>(ms);
    return st;
}

void ClassesAndCreation()
{
    INITCOMMONCONTROLSEX init = {sizeof(init), ICC_DATE_CLASSES};
    printf("InitCommonControlsEx %d\n", InitCommonControlsEx(&init) ? 1 : 0);
    WNDCLASSEXW info = {};
    info.cbSize = sizeof(info);
    printf("class SysDateTimePick32 %d\n", GetClassInfoExW(nullptr, L"SysDateTimePick32", &info) ? 1 : 0);
    printf("class SysMonthCal32 %d\n", GetClassInfoExW(nullptr, L"SysMonthCal32", &info) ? 1 : 0);

    g_picker = CreateWindowExW(0, DATETIMEPICK_CLASSW, nullptr, WS_CHILD | WS_VISIBLE, 10, 10, 200, 24, g_parent,
                               reinterpret_cast<HMENU>(7), nullptr, nullptr);
    SYSTEMTIME today = {};
    GetLocalTime(&today);
    SYSTEMTIME initial = {};
    LRESULT result = Send(g_picker, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&initial));
    // Wine keeps a hidden calendar from the start where Windows makes one
    // at each drop-down: only a shown calendar counts.
    printf("created: [%s] get %d, holds today %d, calendar shown %d\n", g_notes.c_str(), static_cast<int>(result),
           Date(initial) == Date(today) ? 1 : 0, CalendarShown() ? 1 : 0);
    g_notes.clear();
}

void SetAndGet()
{
    SYSTEMTIME st = MakeDate(2026, 3, 5, 13, 45, 30, 250);
    st.wDayOfWeek = 6; // wrong on purpose: the picker works it out
    LRESULT set = Send(g_picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&st));
    SYSTEMTIME got = {};
    LRESULT get = Send(g_picker, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&got));
    printf("set 2026-03-05: [%s] set %d get %d -> %s\n", g_notes.c_str(), static_cast<int>(set),
           static_cast<int>(get), FullTime(got).c_str());
    g_notes.clear();

    struct Case {
        const char* name;
        SYSTEMTIME st;
    } cases[] = {
        {"month 13", MakeDate(2026, 13, 1)},
        {"month 0", MakeDate(2026, 0, 1)},
        {"day 0", MakeDate(2026, 4, 0)},
        {"day 32", MakeDate(2026, 1, 32)},
        {"hour 24", MakeDate(2026, 4, 1, 24)},
        {"minute 60", MakeDate(2026, 4, 1, 0, 60)},
        {"leap day 2024-02-29", MakeDate(2024, 2, 29)},
    };
    for (const Case& c : cases) {
        Send(g_picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&st));
        LRESULT result = Send(g_picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&c.st));
        printf("set %s: %d -> %s\n", c.name, static_cast<int>(result), Date(PickerDate()).c_str());
    }
    Send(g_picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&st));
    printf("set valid with no record: %d\n", static_cast<int>(Send(g_picker, DTM_SETSYSTEMTIME, GDT_VALID, 0)));
    printf("set none without DTS_SHOWNONE: %d -> get %d\n",
           static_cast<int>(Send(g_picker, DTM_SETSYSTEMTIME, GDT_NONE, 0)),
           static_cast<int>(Send(g_picker, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&got))));
    printf("get with no record: %d\n", static_cast<int>(Send(g_picker, DTM_GETSYSTEMTIME, 0, 0)));
    g_notes.clear();
}

// Everything MCM_HITTEST answers over the calendar, found by asking it at
// every other point of its client area.
struct HitMap {
    std::map<UINT, POINT> firstPoint; // the first point of each answer
    std::map<std::string, POINT> dates; // a point of each date the grid shows
    std::map<UINT, int> monthOf;      // the month of the dates of each answer
    int datesThisMonth = 0;
    bool hitEqualsResult = true;
};

HitMap MapHits(HWND calendar)
{
    HitMap map;
    RECT client;
    GetClientRect(calendar, &client);
    for (int y = 0; y < client.bottom; y += 2) {
        for (int x = 0; x < client.right; x += 2) {
            MCHITTESTINFO info = {};
            info.cbSize = MCHITTESTINFO_V1_SIZE;
            info.pt = POINT{x, y};
            LRESULT result = Send(calendar, MCM_HITTEST, 0, reinterpret_cast<LPARAM>(&info));
            if (static_cast<UINT>(result) != info.uHit)
                map.hitEqualsResult = false;
            map.firstPoint.emplace(info.uHit, info.pt);
            if ((info.uHit & MCHT_CALENDARDATE) == MCHT_CALENDARDATE) {
                if (map.dates.emplace(Date(info.st), info.pt).second && info.uHit == MCHT_CALENDARDATE)
                    ++map.datesThisMonth;
                map.monthOf[info.uHit] = info.st.wMonth;
            }
        }
    }
    return map;
}

void DropDownAndHitTest()
{
    SYSTEMTIME st = MakeDate(2026, 3, 5, 13, 45, 30, 250);
    Send(g_picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&st));
    SetFocus(g_picker);
    g_notes.clear();

    ClickDropButton();
    HWND calendar = Calendar();
    wchar_t name[64] = {};
    GetClassNameW(calendar, name, 64);
    SYSTEMTIME selected = {};
    Send(calendar, MCM_GETCURSEL, 0, reinterpret_cast<LPARAM>(&selected));
    LONG style = GetWindowLongW(calendar, GWL_STYLE);
    printf("drop-down click: [%s] calendar shown %d, class %ls, popup %d, child %d, selects %s, focus %s\n",
           g_notes.c_str(), CalendarShown() ? 1 : 0, name, (style & WS_POPUP) ? 1 : 0, (style & WS_CHILD) ? 1 : 0,
           Date(selected).c_str(), FocusName());
    g_notes.clear();

    HitMap map = MapHits(calendar);
    auto has = [&](UINT hit) { return map.firstPoint.count(hit) ? 1 : 0; };
    printf("hit result is uHit %d\n", map.hitEqualsResult ? 1 : 0);
    // The month and year parts of the title are not compared: Wine places
    // them when it paints, which its null display driver never asks for.
    printf("hits: title %d prev %d next %d weekdays %d dates %d before %d after %d\n", has(MCHT_TITLEBK),
           has(MCHT_TITLEBTNPREV),
           has(MCHT_TITLEBTNNEXT), has(MCHT_CALENDARDAY), has(MCHT_CALENDARDATE), has(MCHT_CALENDARDATEPREV),
           has(MCHT_CALENDARDATENEXT));
    printf("prev button left of next %d, above the dates %d\n",
           map.firstPoint[MCHT_TITLEBTNPREV].x < map.firstPoint[MCHT_TITLEBTNNEXT].x ? 1 : 0,
           map.firstPoint[MCHT_TITLEBTNPREV].y < map.firstPoint[MCHT_CALENDARDATE].y ? 1 : 0);
    printf("dates of March hit %d, trailing months %d and %d\n", map.datesThisMonth,
           map.monthOf[MCHT_CALENDARDATEPREV], map.monthOf[MCHT_CALENDARDATENEXT]);

    // A point outside the calendar is not compared: Wine answers
    // MCHT_CALENDAR for it, where MCHT_NOWHERE is the documented answer.
    MCHITTESTINFO small = {};
    small.cbSize = 8;
    small.pt = map.firstPoint[MCHT_CALENDARDATE];
    printf("hit with cbSize 8: %ld\n", static_cast<long>(Send(calendar, MCM_HITTEST, 0, reinterpret_cast<LPARAM>(&small))));

    // The month buttons move the calendar's view and selection, and leave
    // the picker's date and the drop-down alone.
    Click(calendar, map.firstPoint[MCHT_TITLEBTNNEXT]);
    Send(calendar, MCM_GETCURSEL, 0, reinterpret_cast<LPARAM>(&selected));
    printf("next month button: [%s] calendar shown %d, selects %s, picker %s\n", g_notes.c_str(),
           CalendarShown() ? 1 : 0, Date(selected).c_str(), Date(PickerDate()).c_str());
    g_notes.clear();
    Click(calendar, map.firstPoint[MCHT_TITLEBTNPREV]);
    Click(calendar, map.firstPoint[MCHT_TITLEBTNPREV]);
    Send(calendar, MCM_GETCURSEL, 0, reinterpret_cast<LPARAM>(&selected));
    printf("previous month button twice: [%s] calendar shown %d, selects %s\n", g_notes.c_str(),
           CalendarShown() ? 1 : 0, Date(selected).c_str());
    g_notes.clear();
    Click(calendar, map.firstPoint[MCHT_TITLEBTNNEXT]);
    g_notes.clear();

    // Choosing a day closes the drop-down and gives the picker the day.
    // Neither its time of day nor where the focus goes is compared: Wine
    // zeroes the time and hands the focus to the parent; our layer keeps
    // the time and gives the focus back to the picker.
    Click(calendar, map.dates["2026-03-17"]);
    SYSTEMTIME chosen = PickerDate();
    printf("click on the 17th: [%s] calendar shown %d, picker %s dow %d\n", g_notes.c_str(),
           CalendarShown() ? 1 : 0, Date(chosen).c_str(), chosen.wDayOfWeek);
    g_notes.clear();
}

void SendKey(HWND hwnd, UINT key)
{
    Send(hwnd, WM_KEYDOWN, key, 1);
    Send(hwnd, WM_KEYUP, key, 0xC0000001);
}

// Keys in the picker, and destroying it while its calendar is down. F4 and
// Alt+Down, which drop the calendar down on Windows, and the calendar's own
// keys (arrows, Return, Escape) are not compared: Wine has none of them
// (our layer's own tests cover them).
void Keys()
{
    SetFocus(g_picker);
    g_notes.clear();
    SYSTEMTIME before = PickerDate();
    SendKey(g_picker, VK_UP);
    printf("up: notified %d\n", g_notes.rfind("DTN_DATETIMECHANGE", 0) == 0 ? 1 : 0);
    g_notes.clear();
    SendKey(g_picker, VK_DOWN);
    printf("down: back %d\n", Date(PickerDate()) == Date(before) ? 1 : 0);
    g_notes.clear();

    SetFocus(g_picker);
    ClickDropButton();
    HWND calendar = Calendar();
    Print("dropped down again");
    DestroyWindow(g_picker);
    printf("destroyed while down: [%s] calendar window left %d\n", g_notes.c_str(), IsWindow(calendar) ? 1 : 0);
    g_notes.clear();
}

} // namespace

int main()
{
    WNDCLASSW parentClass = {};
    parentClass.lpfnWndProc = ParentProc;
    parentClass.hInstance = GetModuleHandleW(nullptr);
    parentClass.lpszClassName = L"DateCheckParent";
    RegisterClassW(&parentClass);
    g_parent = CreateWindowExW(0, L"DateCheckParent", L"parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300,
                               nullptr, nullptr, parentClass.hInstance, nullptr);
    SetForegroundWindow(g_parent);
    SetFocus(g_parent);

    ClassesAndCreation();
    SetAndGet();
    DropDownAndHitTest();
    Keys();
    DestroyWindow(g_parent);
    return 0;
}
