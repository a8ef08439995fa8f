/*
 * Gregorian date arithmetic over the SYSTEMTIME range, done by mapping each date to a count of
 * days since 1601-01-01 and back. AddDays, DayOfWeek and CompareDates build on that count, while
 * AddMonths works on a month index and clamps the day instead.
 */
#include "comctl/CalendarDate.h"

namespace win32::comctl {

bool IsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month)
{
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

bool IsValidDate(const SYSTEMTIME& time)
{
    return time.wYear >= kFirstYear && time.wYear <= kLastYear && time.wMonth >= 1 && time.wMonth <= 12 &&
           time.wDay >= 1 && time.wDay <= DaysInMonth(time.wYear, time.wMonth) && time.wHour < 24 &&
           time.wMinute < 60 && time.wSecond < 60 && time.wMilliseconds < 1000;
}

long DayNumber(int year, int month, int day)
{
    // Whole years since 1601, then whole months of this year.
    long y = year - kFirstYear;
    // Since 1601 starts a 400-year cycle, y/4 - y/100 + y/400 counts the leap days before this
    // year: for 2001, y = 400 gives 146000 + 100 - 4 + 1 = 146097.
    long days = y * 365 + y / 4 - y / 100 + y / 400;
    for (int m = 1; m < month; ++m)
        days += DaysInMonth(year, m);
    return days + day - 1;
}

void DateFromDayNumber(long number, SYSTEMTIME& time)
{
    // 400 years hold 146097 days; within them, step by years, then months.
    int year = kFirstYear + static_cast<int>(number / 146097) * 400;
    number %= 146097;
    while (number >= (IsLeapYear(year) ? 366 : 365)) {
        number -= IsLeapYear(year) ? 366 : 365;
        ++year;
    }
    int month = 1;
    while (number >= DaysInMonth(year, month)) {
        number -= DaysInMonth(year, month);
        ++month;
    }
    time.wYear = static_cast<WORD>(year);
    time.wMonth = static_cast<WORD>(month);
    time.wDay = static_cast<WORD>(number + 1);
    time.wDayOfWeek = static_cast<WORD>(DayOfWeek(year, month, static_cast<int>(number + 1)));
}

// Day number 0 is a Monday, so adding 1 makes Sunday 0: 1601-01-07 has number 6, and (6 + 1) % 7 =
// 0.
int DayOfWeek(int year, int month, int day)
{
    // 1601-01-01 was a Monday.
    return static_cast<int>((DayNumber(year, month, day) + 1) % 7);
}

SYSTEMTIME WithDayOfWeek(SYSTEMTIME time)
{
    time.wDayOfWeek = static_cast<WORD>(DayOfWeek(time.wYear, time.wMonth, time.wDay));
    return time;
}

bool AddDays(SYSTEMTIME& time, long days)
{
    long number = DayNumber(time.wYear, time.wMonth, time.wDay) + days;
    // Bounds are day 0 and the day number of 30827-12-31; crossing either leaves the date as it
    // was.
    if (number < 0 || number > DayNumber(kLastYear, 12, 31))
        return false;
    DateFromDayNumber(number, time);
    return true;
}

bool AddMonths(SYSTEMTIME& time, int months)
{
    // Months are counted from year 0 so that division splits the sum again: 2024-01 minus one
    // month is index 24287, which gives year 2023, month 12.
    long index = static_cast<long>(time.wYear) * 12 + (time.wMonth - 1) + months;
    int year = static_cast<int>(index / 12);
    int month = static_cast<int>(index % 12) + 1;
    if (year < kFirstYear || year > kLastYear)
        return false;
    int day = time.wDay;
    // January 31 plus one month becomes February 28, or February 29 in a leap year.
    if (day > DaysInMonth(year, month))
        day = DaysInMonth(year, month);
    time.wYear = static_cast<WORD>(year);
    time.wMonth = static_cast<WORD>(month);
    time.wDay = static_cast<WORD>(day);
    time.wDayOfWeek = static_cast<WORD>(DayOfWeek(year, month, day));
    return true;
}

int CompareDates(const SYSTEMTIME& a, const SYSTEMTIME& b)
{
    long left = DayNumber(a.wYear, a.wMonth, a.wDay);
    long right = DayNumber(b.wYear, b.wMonth, b.wDay);
    return left < right ? -1 : left > right ? 1 : 0;
}

} // namespace win32::comctl
