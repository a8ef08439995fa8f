/*
 * Checks the Win32 time functions against a clock that can be frozen: win32::SetClockOverride pins
 * the current instant in seconds or milliseconds, and GetSystemTime, GetLocalTime and
 * GetSystemTimeAsFileTime must all report it, with local time following the TZ variable.
 * ScopedTimeZone sets TZ for one test and ClockGuard clears the override on exit, so neither leaks
 * into later tests. Other tests convert between SYSTEMTIME and FILETIME, read Berlin's daylight
 * rules from GetTimeZoneInformation, and watch the counters advance.
 */
#include "support/WaitFor.h"

#include <layer/Clock.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace {

// Runs a test body in a given TZ zone and puts the old one back.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone)
    {
        // The string getenv returns is copied at once, since the setenv below may replace the
        // storage it points to.
        if (const char* old = std::getenv("TZ"))
            m_old = old;
        setenv("TZ", zone, 1);
        // tzset makes the C library reread TZ; without it local time would keep the zone loaded
        // before.
        tzset();
    }
    // Guards nest: in TimeZoneRulesFollowTz the inner "UTC" guard is destroyed first and puts
    // Berlin back, then the outer one restores the original TZ or removes it.
    ~ScopedTimeZone()
    {
        if (m_old)
            setenv("TZ", m_old->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> m_old;
};

// Declared first in each test so it is destroyed last, clearing the override even when an ASSERT
// returns early.
struct ClockGuard {
    ~ClockGuard() { win32::SetClockOverride(std::nullopt); }
};

std::string Format(const SYSTEMTIME& t)
{
    // The weekday, Sunday as 0, comes last after a w, so comparing two formatted times also
    // compares their weekdays.
    char text[64];
    std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u.%03u w%u", t.wYear, t.wMonth, t.wDay, t.wHour,
                  t.wMinute, t.wSecond, t.wMilliseconds, t.wDayOfWeek);
    return text;
}

TEST(Clock, OverrideFreezesSystemAndLocalTime)
{
    ClockGuard guard;
    ScopedTimeZone zone("Asia/Shanghai");
    win32::SetClockOverride(1709681405); // 23:30:05 UTC on 5 March 2024, a Tuesday.
    SYSTEMTIME utc, local;
    GetSystemTime(&utc);
    GetLocalTime(&local);
    EXPECT_EQ(Format(utc), "2024-03-05 23:30:05.000 w2");
    // Shanghai is UTC+8 with no summer time, so 23:30:05 on Tuesday becomes 07:30:05 on Wednesday,
    // weekday 3.
    EXPECT_EQ(Format(local), "2024-03-06 07:30:05.000 w3");
    FILETIME file;
    GetSystemTimeAsFileTime(&file);
    ULARGE_INTEGER ticks;
    ticks.LowPart = file.dwLowDateTime;
    ticks.HighPart = file.dwHighDateTime;
    // FILETIME counts 100-nanosecond ticks from 1601, and 11644473600 is the seconds from 1601 to
    // 1970, so the frozen Unix second is shifted, then scaled by 10,000,000.
    EXPECT_EQ(ticks.QuadPart, (1709681405ULL + 11644473600ULL) * 10000000ULL);

    // 1709683629 s is 2224 s (37 min 4 s) after the first override, giving 00:07:09, and the 123
    // ms reach wMilliseconds.
    win32::SetClockOverrideMilliseconds(1709683629123LL); // 00:07:09.123 on 6 March.
    GetSystemTime(&utc);
    EXPECT_EQ(Format(utc), "2024-03-06 00:07:09.123 w3");

    win32::SetClockOverride(std::nullopt);
    GetSystemTime(&utc);
    EXPECT_GE(utc.wYear, 2024);
}

TEST(Clock, FileTimeAndSystemTimeRoundTrip)
{
    // Fields run year, month, weekday, day, hour, minute, second, millisecond; the weekday must be
    // the true one because the round trip compares it too.
    struct Case {
        SYSTEMTIME time;
        ULONGLONG ticks;
    } cases[] = {
        {{1601, 1, 1, 1, 0, 0, 0, 0}, 0ULL},
        {{1970, 1, 4, 1, 0, 0, 0, 0}, 116444736000000000ULL},
        {{2024, 2, 4, 29, 12, 34, 56, 789}, 133536836967890000ULL},
    };
    for (const Case& test : cases) {
        FILETIME file;
        ASSERT_TRUE(SystemTimeToFileTime(&test.time, &file));
        ULARGE_INTEGER ticks;
        ticks.LowPart = file.dwLowDateTime;
        ticks.HighPart = file.dwHighDateTime;
        EXPECT_EQ(ticks.QuadPart, test.ticks) << Format(test.time);
        SYSTEMTIME back;
        ASSERT_TRUE(FileTimeToSystemTime(&file, &back));
        EXPECT_EQ(Format(back), Format(test.time));
    }
    // Each is out of range in one field: 29 February in a non-leap year, month 13, hour 24.
    SYSTEMTIME invalid[] = {{2023, 2, 0, 29, 0, 0, 0, 0}, {2024, 13, 0, 1, 0, 0, 0, 0}, {2024, 1, 0, 1, 24, 0, 0, 0}};
    for (const SYSTEMTIME& time : invalid) {
        FILETIME file;
        // Cleared first so the error checked below can only come from this call.
        SetLastError(0);
        EXPECT_FALSE(SystemTimeToFileTime(&time, &file)) << Format(time);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    }
}

TEST(Clock, TimeZoneRulesFollowTz)
{
    ClockGuard guard;
    ScopedTimeZone zone("Europe/Berlin");
    win32::SetClockOverride(1719835200); // 1 July 2024, summer time.
    TIME_ZONE_INFORMATION info;
    EXPECT_EQ(GetTimeZoneInformation(&info), static_cast<DWORD>(TIME_ZONE_ID_DAYLIGHT));
    // Bias is the minutes added to local time to get UTC: -60 means UTC+1, and DaylightBias adds
    // another -60 for UTC+2 in summer.
    EXPECT_EQ(info.Bias, -60);
    EXPECT_EQ(info.DaylightBias, -60);
    // Summer time starts on the last Sunday of March at 02:00 and ends on
    // the last Sunday of October at 03:00 (summer time).
    EXPECT_EQ(info.DaylightDate.wMonth, 3);
    // wDay 5 in a rule date means the last such weekday of the month.
    EXPECT_EQ(info.DaylightDate.wDay, 5);
    EXPECT_EQ(info.DaylightDate.wDayOfWeek, 0);
    EXPECT_EQ(info.DaylightDate.wHour, 2);
    EXPECT_EQ(info.StandardDate.wMonth, 10);
    EXPECT_EQ(info.StandardDate.wHour, 3);

    // The zone record and the TZ rules agree on both sides of the changes.
    struct Case {
        // A minute either side of each change; in October 00:59 and 01:00 UTC both land in local
        // hour 2, since that hour repeats.
        SYSTEMTIME utc;
        int localHour;
    } cases[] = {
        {{2024, 3, 0, 31, 0, 59, 0, 0}, 1},
        {{2024, 3, 0, 31, 1, 0, 0, 0}, 3},
        {{2024, 10, 0, 27, 0, 59, 0, 0}, 2},
        {{2024, 10, 0, 27, 1, 0, 0, 0}, 2},
        {{2025, 1, 0, 15, 12, 0, 0, 0}, 13},
    };
    for (const Case& test : cases) {
        SYSTEMTIME viaZone, viaTz;
        ASSERT_TRUE(SystemTimeToTzSpecificLocalTime(&info, &test.utc, &viaZone));
        // A null zone means the current zone, so this side follows TZ itself.
        ASSERT_TRUE(SystemTimeToTzSpecificLocalTime(nullptr, &test.utc, &viaTz));
        EXPECT_EQ(viaZone.wHour, test.localHour) << Format(test.utc);
        EXPECT_EQ(Format(viaZone), Format(viaTz));
    }

    // UTC has no daylight rules, so the zone id is unknown and the bias 0.
    ScopedTimeZone utc("UTC");
    EXPECT_EQ(GetTimeZoneInformation(&info), static_cast<DWORD>(TIME_ZONE_ID_UNKNOWN));
    EXPECT_EQ(info.Bias, 0);
}

TEST(Clock, CountersMoveForward)
{
    LARGE_INTEGER frequency, first, second;
    ASSERT_TRUE(QueryPerformanceFrequency(&frequency));
    EXPECT_GT(frequency.QuadPart, 0);
    QueryPerformanceCounter(&first);
    // Polls until the counter passes the first reading instead of sleeping a fixed time.
    EXPECT_TRUE(kestrova::test::WaitUntil([&] {
        QueryPerformanceCounter(&second);
        return second.QuadPart > first.QuadPart;
    }));
    // GetTickCount is read first, so the low 32 bits of the 64-bit count read afterwards can only
    // be equal or ahead.
    EXPECT_LE(static_cast<ULONGLONG>(GetTickCount()), GetTickCount64() & 0xFFFFFFFFULL);
}

} // namespace
