// Calendar arithmetic on SYSTEMTIME dates for the month calendar and the
// date-time picker: validity, day counts, weekdays, and moving by days and
// months. Only the date part (year, month, day) takes part; the time of day
// is carried along untouched.
#pragma once

#include <windows.h>

namespace win32::comctl {

// The range a SYSTEMTIME can hold: 1601-01-01 to 30827-12-31.
constexpr int kFirstYear = 1601;
constexpr int kLastYear = 30827;

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);

// Whether the date part names a day in the range and the time part is a
// time of day. The day of the week is not looked at.
bool IsValidDate(const SYSTEMTIME& time);

// Days since 1601-01-01 (a Monday), and back.
long DayNumber(int year, int month, int day);
void DateFromDayNumber(long number, SYSTEMTIME& time);

// 0 for Sunday to 6 for Saturday, as SYSTEMTIME counts them.
int DayOfWeek(int year, int month, int day);

// The date with its day of the week filled in.
SYSTEMTIME WithDayOfWeek(SYSTEMTIME time);

// The date moved by whole days, or by months keeping the day where the
// target month has it (else its last day). False, and the date unchanged,
// when the result would leave the range.
bool AddDays(SYSTEMTIME& time, long days);
bool AddMonths(SYSTEMTIME& time, int months);

// Orders two dates by their date part only.
int CompareDates(const SYSTEMTIME& a, const SYSTEMTIME& b);

} // namespace win32::comctl
