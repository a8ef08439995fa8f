// Wall-clock time, time conversions, time zones and tick counts.
#include "kernel/FileTime.h"
#include "text/TextCodec.h"

#include <layer/Clock.h>

#include <errhandlingapi.h>
#include <fileapi.h>
#include <profileapi.h>
#include <sysinfoapi.h>
#include <timezoneapi.h>
#include <winerror.h>

#include <atomic>
#include <cstring>
#include <ctime>
#include <cwchar>

namespace {

// INT64_MIN stands for "no override".
std::atomic<int64_t> g_clockOverride{INT64_MIN};

// struct tm counts years from 1900 and months from 0, SYSTEMTIME from year zero and from 1;
// weekdays are 0 for Sunday in both. Milliseconds come separately, as tm has none.
SYSTEMTIME SystemTimeFromTm(const struct tm& parts, int milliseconds)
{
    SYSTEMTIME time;
    time.wYear = static_cast<WORD>(parts.tm_year + 1900);
    time.wMonth = static_cast<WORD>(parts.tm_mon + 1);
    time.wDayOfWeek = static_cast<WORD>(parts.tm_wday);
    time.wDay = static_cast<WORD>(parts.tm_mday);
    time.wHour = static_cast<WORD>(parts.tm_hour);
    time.wMinute = static_cast<WORD>(parts.tm_min);
    time.wSecond = static_cast<WORD>(parts.tm_sec);
    time.wMilliseconds = static_cast<WORD>(milliseconds);
    return time;
}

// Division rounding toward minus infinity, where C++ truncates toward zero: FloorDiv(-1500, 1000)
// is -1 minus 1, giving -2.
int64_t FloorDiv(int64_t a, int64_t b)
{
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

bool IsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month)
{
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

// Seconds since 1970 of a date and time read as UTC. Works for any year.
int64_t SecondsOfCivil(int year, int month, int day, int hour, int minute, int second)
{
    // Days from civil (H. Hinnant's algorithm).
    year -= month <= 2;
    // Counting from March puts the leap day at the end of the year. For 1970-01-01: year becomes
    // 1969, era 4, yearOfEra 369, dayOfYear 306, dayOfEra 135080, and days is 584388 + 135080 -
    // 719468 = 0.
    int64_t era = FloorDiv(year, 400);
    int64_t yearOfEra = year - era * 400;
    int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    int64_t days = era * 146097 + dayOfEra - 719468;
    return days * 86400 + hour * 3600 + minute * 60 + second;
}

bool IsValidSystemTime(const SYSTEMTIME& time)
{
    // Years 1601 to 30827 only; wDayOfWeek is not checked, and second 60 is refused.
    return time.wYear >= 1601 && time.wYear <= 30827 && time.wMonth >= 1 && time.wMonth <= 12 && time.wDay >= 1 &&
           time.wDay <= DaysInMonth(time.wYear, time.wMonth) && time.wHour < 24 && time.wMinute < 60 &&
           time.wSecond < 60 && time.wMilliseconds < 1000;
}

SYSTEMTIME UtcSystemTime(int64_t unixMilliseconds)
{
    // Flooring keeps the millisecond part in 0 to 999 before 1970: -1 ms gives second -1 and 999
    // ms, 1969-12-31 23:59:59.999.
    time_t seconds = static_cast<time_t>(FloorDiv(unixMilliseconds, 1000));
    struct tm parts;
    gmtime_r(&seconds, &parts);
    return SystemTimeFromTm(parts, static_cast<int>(unixMilliseconds - static_cast<int64_t>(seconds) * 1000));
}

SYSTEMTIME LocalSystemTime(int64_t unixMilliseconds)
{
    time_t seconds = static_cast<time_t>(FloorDiv(unixMilliseconds, 1000));
    struct tm parts;
    localtime_r(&seconds, &parts);
    return SystemTimeFromTm(parts, static_cast<int>(unixMilliseconds - static_cast<int64_t>(seconds) * 1000));
}

long OffsetSecondsAt(time_t when, bool* daylight = nullptr)
{
    struct tm parts;
    localtime_r(&when, &parts);
    if (daylight)
        *daylight = parts.tm_isdst > 0;
    // tm_gmtoff is seconds east of UTC, 3600 for one hour ahead; an unknown daylight flag
    // (negative tm_isdst) counts as standard.
    return parts.tm_gmtoff;
}

// Describes a transition the way TIME_ZONE_INFORMATION does: the month,
// the weekday, the week of the month (5 = the last) and the local time of
// the clock in force before the change.
SYSTEMTIME TransitionRule(time_t when)
{
    // The moment read on the clock in force just before the change.
    time_t local = when + OffsetSecondsAt(when - 1);
    struct tm parts;
    gmtime_r(&local, &parts);
    SYSTEMTIME rule = SystemTimeFromTm(parts, 0);
    // Days 1 to 7 are week 1, 8 to 14 week 2, and so on.
    int week = (rule.wDay - 1) / 7 + 1;
    // No same weekday a week later means the last one in the month: day 25 of a 31-day month
    // counts as week 4 but becomes 5, while day 24 stays 4.
    if (rule.wDay + 7 > DaysInMonth(rule.wYear, rule.wMonth))
        week = 5;
    rule.wDay = static_cast<WORD>(week);
    rule.wYear = 0;
    return rule;
}

// Finds the first moment in (from, to] whose daylight flag differs from
// the one at from, to the second.
time_t FindTransition(time_t from, time_t to)
{
    bool start;
    OffsetSecondsAt(from, &start);
    // The flag at from always equals start and the flag at to differs; the gap halves until they
    // are one second apart, so to is the first second of the new flag. One change within the
    // interval is assumed.
    while (to - from > 1) {
        time_t middle = from + (to - from) / 2;
        bool daylight;
        OffsetSecondsAt(middle, &daylight);
        if (daylight == start)
            from = middle;
        else
            to = middle;
    }
    return to;
}

void CopyName(WCHAR* target, const char* name)
{
    std::wstring wide = win32::Utf8ToWide(name ? name : "");
    std::wmemset(target, 0, 32);
    // The name fields hold 32 characters; at most 31 are copied over a zero fill, so the name
    // always ends in a zero.
    std::wmemcpy(target, wide.data(), std::min<size_t>(wide.size(), 31));
}

// The day of the month on which a TIME_ZONE_INFORMATION rule falls in a
// year.
int RuleDay(const SYSTEMTIME& rule, int year)
{
    int64_t firstSeconds = SecondsOfCivil(year, rule.wMonth, 1, 0, 0, 0);
    // Whole days since 1970, shifted so 0 is Sunday: day 0 gives (0 + 11) % 7 = 4, Thursday, and
    // day -1 gives (-1 + 11) % 7 = 3, Wednesday.
    int firstWeekday = static_cast<int>(((FloorDiv(firstSeconds, 86400) % 7) + 11) % 7); // 1970-01-01 was a Thursday.
    // The first such weekday, then whole weeks on: Sunday, week 5, in March 2024, whose first is a
    // Friday (5), gives 1 + 2 + 28 = 31.
    int day = 1 + (rule.wDayOfWeek - firstWeekday + 7) % 7 + (rule.wDay - 1) * 7;
    // Week 5 can overshoot a month; stepping back a week lands on the last such weekday.
    while (day > DaysInMonth(year, rule.wMonth))
        day -= 7;
    return day;
}

} // namespace

namespace win32 {

void SetClockOverride(std::optional<int64_t> unixSeconds)
{
    SetClockOverrideMilliseconds(unixSeconds ? std::optional<int64_t>(*unixSeconds * 1000) : std::nullopt);
}

void SetClockOverrideMilliseconds(std::optional<int64_t> unixMilliseconds)
{
    // An empty optional stores the sentinel, which turns the override off.
    g_clockOverride.store(unixMilliseconds ? *unixMilliseconds : INT64_MIN);
}

int64_t CurrentUnixMilliseconds()
{
    int64_t frozen = g_clockOverride.load();
    // A set override is returned unchanged on every call, so time stands still until it is
    // cleared.
    if (frozen != INT64_MIN)
        return frozen;
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

} // namespace win32

void WINAPI GetSystemTime(LPSYSTEMTIME lpSystemTime)
{
    *lpSystemTime = UtcSystemTime(win32::CurrentUnixMilliseconds());
}

void WINAPI GetLocalTime(LPSYSTEMTIME lpSystemTime)
{
    *lpSystemTime = LocalSystemTime(win32::CurrentUnixMilliseconds());
}

void WINAPI GetSystemTimeAsFileTime(LPFILETIME lpSystemTimeAsFileTime)
{
    // The override path matches CurrentUnixMilliseconds; the live path converts the timespec
    // itself rather than going through whole milliseconds.
    int64_t frozen = g_clockOverride.load();
    if (frozen != INT64_MIN) {
        *lpSystemTimeAsFileTime = win32::UnixMillisecondsToFileTime(frozen);
        return;
    }
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    *lpSystemTimeAsFileTime = win32::TimespecToFileTime(now);
}

BOOL WINAPI FileTimeToSystemTime(const FILETIME* lpFileTime, LPSYSTEMTIME lpSystemTime)
{
    uint64_t ticks = win32::FileTimeToTicks(*lpFileTime);
    // FILETIME counts 100-nanosecond ticks since 1601; values with the top bit set are refused.
    if (ticks >= 0x8000000000000000ULL) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // ticks / 10000 is milliseconds since 1601; subtracting the gap to 1970 gives Unix
    // milliseconds, negative before 1970, which UtcSystemTime floors.
    int64_t milliseconds = static_cast<int64_t>(ticks / 10000) - win32::kSecondsFrom1601To1970 * 1000;
    *lpSystemTime = UtcSystemTime(milliseconds);
    return TRUE;
}

BOOL WINAPI SystemTimeToFileTime(const SYSTEMTIME* lpSystemTime, LPFILETIME lpFileTime)
{
    if (!IsValidSystemTime(*lpSystemTime)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const SYSTEMTIME& t = *lpSystemTime;
    int64_t seconds = SecondsOfCivil(t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond);
    // Each millisecond is 10000 ticks.
    int64_t ticks = (seconds + win32::kSecondsFrom1601To1970) * win32::kTicksPerSecond + t.wMilliseconds * 10000LL;
    *lpFileTime = win32::TicksToFileTime(static_cast<uint64_t>(ticks));
    return TRUE;
}

BOOL WINAPI FileTimeToLocalFileTime(const FILETIME* lpFileTime, LPFILETIME lpLocalFileTime)
{
    // Windows applies the bias in force now, not the one of the file time's
    // own date; so does this.
    int64_t offset = OffsetSecondsAt(static_cast<time_t>(win32::CurrentUnixMilliseconds() / 1000));
    // The offset is seconds east of UTC, so it is added; a result below zero is clamped to tick
    // zero.
    int64_t ticks = static_cast<int64_t>(win32::FileTimeToTicks(*lpFileTime)) + offset * win32::kTicksPerSecond;
    *lpLocalFileTime = win32::TicksToFileTime(static_cast<uint64_t>(ticks < 0 ? 0 : ticks));
    return TRUE;
}

DWORD WINAPI GetTimeZoneInformation(LPTIME_ZONE_INFORMATION lpTimeZoneInformation)
{
    // tzset refreshes tzname and the zone from the environment before they are read.
    tzset();
    TIME_ZONE_INFORMATION info;
    std::memset(&info, 0, sizeof info);

    // Find this year's changes between standard and daylight time
    // by looking at the first of every month, then narrowing to the second.
    time_t now = static_cast<time_t>(win32::CurrentUnixMilliseconds() / 1000);
    struct tm parts;
    gmtime_r(&now, &parts);
    int year = parts.tm_year + 1900;
    time_t toDaylight = 0, toStandard = 0;
    long standardOffset = 0, daylightOffset = 0;
    bool hasStandard = false;
    bool previousDaylight;
    time_t previous = static_cast<time_t>(SecondsOfCivil(year, 1, 1, 0, 0, 0));
    long offset = OffsetSecondsAt(previous, &previousDaylight);
    (previousDaylight ? daylightOffset : standardOffset) = offset;
    hasStandard = !previousDaylight;
    // Month 13 is 1 January of the next year, so twelve samples cover the year; a month whose flag
    // differs from the one before is searched for its change, one change per month being assumed,
    // and a later change of one kind overwrites an earlier one.
    for (int month = 2; month <= 13; ++month) {
        time_t next = static_cast<time_t>(SecondsOfCivil(month == 13 ? year + 1 : year, month == 13 ? 1 : month, 1, 0, 0, 0));
        bool daylight;
        long nextOffset = OffsetSecondsAt(next, &daylight);
        if (daylight != previousDaylight) {
            time_t change = FindTransition(previous, next);
            (daylight ? toDaylight : toStandard) = change;
        }
        if (daylight)
            daylightOffset = nextOffset;
        else {
            standardOffset = nextOffset;
            hasStandard = true;
        }
        previous = next;
        previousDaylight = daylight;
    }
    // A zone in daylight time all year takes its daylight offset as its standard one.
    if (!hasStandard)
        standardOffset = daylightOffset;

    // Fill the record. Biases are minutes to add to local time to
    // get UTC.
    info.Bias = static_cast<LONG>(-standardOffset / 60);
    CopyName(info.StandardName, tzname[0]);
    CopyName(info.DaylightName, tzname[1]);
    bool daylightNow = false;
    OffsetSecondsAt(now, &daylightNow);
    // Both changes must be found; otherwise the daylight fields stay zero, a month of zero meaning
    // no daylight time, and the zone is reported unknown.
    if (toDaylight && toStandard) {
        // Standard +3600 and daylight +7200 give -60; StandardBias stays zero.
        info.DaylightBias = static_cast<LONG>(-(daylightOffset - standardOffset) / 60);
        info.DaylightDate = TransitionRule(toDaylight);
        info.StandardDate = TransitionRule(toStandard);
        *lpTimeZoneInformation = info;
        return daylightNow ? TIME_ZONE_ID_DAYLIGHT : TIME_ZONE_ID_STANDARD;
    }
    *lpTimeZoneInformation = info;
    return TIME_ZONE_ID_UNKNOWN;
}

BOOL WINAPI SystemTimeToTzSpecificLocalTime(const TIME_ZONE_INFORMATION* lpTimeZoneInformation,
                                            const SYSTEMTIME* lpUniversalTime, LPSYSTEMTIME lpLocalTime)
{
    FILETIME universal;
    if (!SystemTimeToFileTime(lpUniversalTime, &universal))
        return FALSE;
    int64_t milliseconds = static_cast<int64_t>(win32::FileTimeToTicks(universal) / 10000) -
                           win32::kSecondsFrom1601To1970 * 1000;
    if (!lpTimeZoneInformation) {
        // The current zone: its own rules for that moment, which are exact
        // even for years whose rules differ from this year's.
        *lpLocalTime = LocalSystemTime(milliseconds);
        return TRUE;
    }

    // A given zone: apply its rules for the year of the moment.
    const TIME_ZONE_INFORMATION& zone = *lpTimeZoneInformation;
    // Each period's bias is Bias plus that period's own extra bias.
    int64_t standardBias = zone.Bias + zone.StandardBias;
    int64_t daylightBias = zone.Bias + zone.DaylightBias;
    int64_t bias = standardBias;
    // A month of zero in either date means no daylight time, and the standard bias holds all year.
    if (zone.StandardDate.wMonth != 0 && zone.DaylightDate.wMonth != 0) {
        int year = lpUniversalTime->wYear;
        const SYSTEMTIME& d = zone.DaylightDate;
        const SYSTEMTIME& s = zone.StandardDate;
        // Transition moments in UTC: each rule's time is read on the clock
        // in force before the change.
        int64_t toDaylight = (SecondsOfCivil(year, d.wMonth, RuleDay(d, year), d.wHour, d.wMinute, d.wSecond) +
                              standardBias * 60) * 1000;
        // Example: Bias -60 and DaylightBias 0 put a daylight start at 02:00 on the standard clock
        // at 02:00 + (-60) minutes = 01:00 UTC.
        int64_t toStandard = (SecondsOfCivil(year, s.wMonth, RuleDay(s, year), s.wHour, s.wMinute, s.wSecond) +
                              daylightBias * 60) * 1000;
        // When daylight starts later in the year than it ends, as south of the equator, the
        // daylight period wraps round New Year, so either side counts.
        bool daylight = toDaylight < toStandard ? (milliseconds >= toDaylight && milliseconds < toStandard)
                                                : (milliseconds >= toDaylight || milliseconds < toStandard);
        // Local time is UTC minus the bias: a bias of -120 turns 10:00 UTC into 12:00.
        if (daylight)
            bias = daylightBias;
    }
    *lpLocalTime = UtcSystemTime(milliseconds - bias * 60 * 1000);
    return TRUE;
}

DWORD WINAPI GetTickCount(void)
{
    // The 64-bit count cut to 32 bits, so it wraps every 2^32 ms, about 49.7 days.
    return static_cast<DWORD>(GetTickCount64());
}

ULONGLONG WINAPI GetTickCount64(void)
{
    timespec now;
    // The monotonic clock, unaffected by the override or by changes to the wall clock; its
    // starting point is unspecified.
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<ULONGLONG>(now.tv_sec) * 1000 + static_cast<ULONGLONG>(now.tv_nsec) / 1000000;
}

BOOL WINAPI QueryPerformanceCounter(LARGE_INTEGER* lpPerformanceCount)
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Counts in nanoseconds, matching the frequency below.
    lpPerformanceCount->QuadPart = static_cast<LONGLONG>(now.tv_sec) * 1000000000LL + now.tv_nsec;
    return TRUE;
}

BOOL WINAPI QueryPerformanceFrequency(LARGE_INTEGER* lpFrequency)
{
    lpFrequency->QuadPart = 1000000000LL;
    return TRUE;
}
