// The date-time picker's keys and the drop-down's ways of closing, which
// the check under Wine leaves out (Wine has neither the picker's F4 and
// Alt+Down nor the calendar's keys): fields stepped and typed, the
// calendar's arrows, Return and Escape, and a press outside the calendar.
#include "MessageLog.h"

#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>

using namespace kestrova::test;

namespace {

// Formats the date zero-padded as year-month-day, for example 2026, 1, 31 as "2026-01-31". Each
// WORD field has at most 5 digits, so the longest result is 17 characters plus NUL, well within
// 32.
std::string Text(const SYSTEMTIME& st)
{
    char text[32];
    snprintf(text, sizeof text, "%04d-%02d-%02d", st.wYear, st.wMonth, st.wDay);
    return text;
}

class DateTimePickerTest : public WindowTest {
protected:
    // Each test starts from a visible parent, a picker child set to 2026-01-31 and marked valid,
    // and the focus on the picker. InitCommonControls comes before the picker's window is made.
    void SetUp() override
    {
        WindowTest::SetUp();
        InitCommonControls();
        parent = Create(WS_POPUP | WS_VISIBLE, 100, 100, 400, 300);
        picker = CreateWindowExW(0, DATETIMEPICK_CLASSW, nullptr, WS_CHILD | WS_VISIBLE, 10, 10, 200, 24, parent,
                                 nullptr, nullptr, nullptr);
        SYSTEMTIME st = {};
        st.wYear = 2026;
        st.wMonth = 1;
        st.wDay = 31;
        SendMessageW(picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&st));
        SetFocus(picker);
    }
    // Sent straight to the given window with a repeat count of 1, bypassing the queue, so it
    // reaches the calendar or the picker whichever has focus.
    void Key(HWND hwnd, UINT key) { SendMessageW(hwnd, WM_KEYDOWN, key, 1); }
    std::string Date()
    {
        SYSTEMTIME st = {};
        SendMessageW(picker, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&st));
        return Text(st);
    }
    // Null when no calendar is dropped down, which the close checks rely on.
    HWND Calendar() { return reinterpret_cast<HWND>(SendMessageW(picker, DTM_GETMONTHCAL, 0, 0)); }

    HWND parent = nullptr;
    HWND picker = nullptr;
};

// Moving from January to February clamps day 31 to 28, and stepping back keeps 28. A typed 1 could
// begin 10 to 12 so the month waits, but no day begins with 5 and has two digits, so 5 takes
// effect at once. The year changes only after its fourth digit. Empty names continue the step
// above.
TEST_F(DateTimePickerTest, KeysStepAndTypeTheFields)
{
    // The year field first; Right moves on, and Up wraps within a field
    // and keeps the day inside its month.
    struct Step {
        const char* what;
        UINT key;
        wchar_t character;
        const char* expected;
    } steps[] = {
        {"up steps the year", VK_UP, 0, "2027-01-31"},
        {"down steps it back", VK_DOWN, 0, "2026-01-31"},
        {"right, then up: February keeps its last day", VK_RIGHT, 0, "2026-01-31"},
        {"", VK_UP, 0, "2026-02-28"},
        {"down past January wraps to December", VK_DOWN, 0, "2026-01-28"},
        {"", VK_DOWN, 0, "2026-12-28"},
        {"typed 1: December becomes January, the field waits for a second digit", 0, L'1', "2026-01-28"},
        {"typed 0: October", 0, L'0', "2026-10-28"},
        {"typed 5 into the day: the 5th, at once", 0, L'5', "2026-10-05"},
        {"left twice: the year again", VK_LEFT, 0, "2026-10-05"},
        {"", VK_LEFT, 0, "2026-10-05"},
        {"typed 2031", 0, L'2', "2026-10-05"},
        {"", 0, L'0', "2026-10-05"},
        {"", 0, L'3', "2026-10-05"},
        {"", 0, L'1', "2031-10-05"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // A zero key means the step types its character as WM_CHAR instead.
        if (step.key)
            Key(picker, step.key);
        else
            SendMessageW(picker, WM_CHAR, step.character, 1);
        EXPECT_EQ(Date(), step.expected);
    }
}

TEST_F(DateTimePickerTest, TheCalendarDropsDownByKeysAndClosesByKeysOrAPressOutside)
{
    enum class Close { Return, Escape, PressOutside, F4 };
    struct Case {
        const char* name;
        bool altDown;
        Close close;
        const char* expected;
    } cases[] = {
        {"F4, right, Return", false, Close::Return, "2026-02-01"},
        {"Alt+Down, right, Escape", true, Close::Escape, "2026-01-31"},
        {"F4, right, a press outside", false, Close::PressOutside, "2026-01-31"},
        {"F4, right, F4 again", false, Close::F4, "2026-01-31"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.altDown)
            SendMessageW(picker, WM_SYSKEYDOWN, VK_DOWN, 0x20000001);
        else
            Key(picker, VK_F4);
        HWND calendar = Calendar();
        ASSERT_NE(calendar, nullptr);
        EXPECT_TRUE(IsWindowVisible(calendar));
        EXPECT_EQ(GetFocus(), calendar);
        // With the capture, a press outside the calendar's rectangle still reaches it, which the
        // press-outside case uses.
        EXPECT_EQ(GetCapture(), calendar);
        // The calendar takes the arrows while it has the focus.
        Key(calendar, VK_RIGHT);
        SYSTEMTIME selected = {};
        SendMessageW(calendar, MCM_GETCURSEL, 0, reinterpret_cast<LPARAM>(&selected));
        EXPECT_EQ(Text(selected), "2026-02-01");
        switch (c.close) {
        case Close::Return: Key(calendar, VK_RETURN); break;
        case Close::Escape: Key(calendar, VK_ESCAPE); break;
        // Client point (-20, -20) lies above and left of the calendar, outside it.
        case Close::PressOutside: SendMessageW(calendar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(-20, -20)); break;
        case Close::F4:
            SetFocus(picker);
            Key(picker, VK_F4);
            break;
        }
        // Every close destroys the calendar rather than hiding it, and returns the focus to the
        // picker.
        EXPECT_EQ(Calendar(), nullptr);
        EXPECT_FALSE(IsWindow(calendar));
        EXPECT_EQ(GetFocus(), picker);
        // Only Return keeps February 1; Escape, a press outside and F4 leave January 31.
        EXPECT_EQ(Date(), c.expected);
        // Resets the date because the Return case changed it, so each case starts from January 31.
        SYSTEMTIME st = {};
        st.wYear = 2026;
        st.wMonth = 1;
        st.wDay = 31;
        SendMessageW(picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&st));
    }
}

} // namespace
