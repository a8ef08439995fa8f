// The date field in a real window: the date it shows, the picker it opens
// over itself (not when disabled or read-only), the ways the picker closes
// (focus leaving for a point outside it, Delete, Backspace, Escape), and
// the drop-down calendar, whose month buttons and days keep the picker
// open.
#include "SkinUI/control/ContainerUI.h"
#include "SkinUI/control/DateTimeUI.h"
#include "support/SkinWindow.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <string>

using namespace kestrova::test;
using namespace SkinUI;

namespace {

SYSTEMTIME Date(int year, int month, int day)
{
    SYSTEMTIME st = {};
    st.wYear = static_cast<WORD>(year);
    st.wMonth = static_cast<WORD>(month);
    st.wDay = static_cast<WORD>(day);
    return st;
}

std::wstring Text(const SYSTEMTIME& st)
{
    wchar_t text[16];
    swprintf(text, 16, L"%4d-%02d-%02d", st.wYear, st.wMonth, st.wDay);
    return text;
}

// A date field after a button that takes the first focus, and a second
// field to move the focus to.
class DateTimeTest : public SkinMarkupTest {
protected:
    void SetUp() override
    {
        Build(L"<VerticalLayout><Button name=\"first\" height=\"4\"/><DateTime name=\"date\" height=\"30\"/>"
              L"<Button name=\"other\" height=\"30\"/><Control/></VerticalLayout>");
        date = Find<CDateTimeUI>(L"date");
        ASSERT_NE(date, nullptr);
    }
    HWND OpenPicker()
    {
        date->SetFocus();
        return date->GetNativeWindow();
    }
    // Moves the pointer away from the picker, then the focus: the picker
    // closes with its date.
    void FocusElsewhere()
    {
        ::SetCursorPos(2000, 2000);
        Find<CControlUI>(L"other")->SetFocus();
    }
    bool WaitClosed()
    {
        return PumpUntil([&] { return date->GetNativeWindow() == nullptr; }, kWaitLimit, SkinDispatch);
    }

    CDateTimeUI* date = nullptr;
};

TEST_F(DateTimeTest, ANewFieldShowsTodayAndSetTimeLeavesTheText)
{
    SYSTEMTIME today = {};
    ::GetLocalTime(&today);
    EXPECT_EQ(std::wstring(date->GetText()), Text(today));
    EXPECT_STREQ(date->GetClass(), L"DateTimeUI");
    EXPECT_EQ(date->GetInterface(L"DateTime"), date);
    EXPECT_NE(date->GetInterface(L"Label"), nullptr);

    SYSTEMTIME other = Date(2026, 3, 5);
    date->SetTime(&other);
    EXPECT_EQ(date->GetTime()->wDay, 5);
    EXPECT_EQ(std::wstring(date->GetText()), Text(today));
}

// Each way out of the picker, after the user picked 2024-02-29 in it.
TEST_F(DateTimeTest, ThePickerClosesWithItsDateEmptyOrUnchanged)
{
    enum class Close { FocusElsewhere, DeleteUp, BackspaceUp, EscapeUp };
    struct Case {
        const char* name;
        Close close;
        bool emptied;
        bool accepted;
    } cases[] = {
        {"focus elsewhere", Close::FocusElsewhere, false, true},
        {"Escape", Close::EscapeUp, false, false},
        {"Delete", Close::DeleteUp, true, false},
        {"Backspace", Close::BackspaceUp, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SYSTEMTIME stored = Date(2026, 3, 5);
        date->SetTime(&stored);
        date->SetText(L"2026-03-05");
        Find<CControlUI>(L"first")->SetFocus();

        HWND picker = OpenPicker();
        ASSERT_NE(picker, nullptr);
        SYSTEMTIME shown = {};
        ::SendMessageW(picker, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&shown));
        EXPECT_EQ(Text(shown), L"2026-03-05") << "the picker starts from the field's date";
        EXPECT_EQ(::GetFocus(), picker);
        RECT rc = {};
        ::GetWindowRect(picker, &rc);
        POINT at = {rc.left, rc.top};
        ::ScreenToClient(window.GetHWND(), &at);
        EXPECT_EQ(at.y, date->GetPos().top) << "over the field";

        SYSTEMTIME picked = Date(2024, 2, 29);
        ::SendMessageW(picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&picked));
        switch (c.close) {
        case Close::FocusElsewhere: FocusElsewhere(); break;
        case Close::DeleteUp: ::SendMessageW(picker, WM_KEYUP, VK_DELETE, 0xC0000001); break;
        case Close::BackspaceUp: ::SendMessageW(picker, WM_KEYUP, VK_BACK, 0xC0000001); break;
        case Close::EscapeUp: ::SendMessageW(picker, WM_KEYUP, VK_ESCAPE, 0xC0000001); break;
        }
        ASSERT_TRUE(WaitClosed());
        EXPECT_FALSE(::IsWindow(picker));
        const std::wstring expected = c.emptied ? L"" : c.accepted ? L"2024-02-29" : L"2026-03-05";
        EXPECT_EQ(std::wstring(date->GetText()), expected);
        EXPECT_EQ(Text(*date->GetTime()), c.accepted ? L"2024-02-29" : L"2026-03-05") << "the stored date";
    }

    // An emptied field's picker starts from today.
    Find<CControlUI>(L"first")->SetFocus();
    HWND picker = OpenPicker();
    ASSERT_NE(picker, nullptr);
    SYSTEMTIME shown = {}, today = {};
    ::SendMessageW(picker, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&shown));
    ::GetLocalTime(&today);
    EXPECT_EQ(Text(shown), Text(today));
}

// A disabled field, and a read-only one (whose flag the picker used to
// ignore), open nothing by focus or by click.
TEST_F(DateTimeTest, ADisabledOrReadOnlyFieldOpensNoPicker)
{
    struct Case {
        const char* name;
        bool disabled;
        bool readOnly;
    } cases[] = {{"disabled", true, false}, {"read-only", false, true}, {"both", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        date->SetEnabled(!c.disabled);
        date->SetReadOnly(c.readOnly);
        Find<CControlUI>(L"first")->SetFocus();
        const std::wstring before = date->GetText().GetData();
        date->SetFocus();
        EXPECT_EQ(date->GetNativeWindow(), nullptr) << "by focus";
        const RECT rc = date->GetPos();
        Click((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
        Click((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
        EXPECT_EQ(date->GetNativeWindow(), nullptr) << "by click";
        EXPECT_EQ(std::wstring(date->GetText()), before);
    }
    date->SetEnabled(true);
    date->SetReadOnly(false);
    EXPECT_NE(OpenPicker(), nullptr) << "enabled and writable again, it opens";
}

TEST_F(DateTimeTest, TheDropDownsMonthButtonsAndDaysKeepThePickerOpen)
{
    SYSTEMTIME stored = Date(2026, 3, 5);
    date->SetTime(&stored);
    HWND picker = OpenPicker();
    ASSERT_NE(picker, nullptr);
    ::SendMessageW(picker, WM_KEYDOWN, VK_F4, 1);
    HWND calendar = reinterpret_cast<HWND>(::SendMessageW(picker, DTM_GETMONTHCAL, 0, 0));
    ASSERT_NE(calendar, nullptr);
    EXPECT_TRUE(::IsWindowVisible(calendar));
    EXPECT_NE(date->GetNativeWindow(), nullptr) << "the calendar took the focus; the picker stays";

    // Points are found by asking the calendar.
    auto find = [&](UINT hit, int dayOfMonth) {
        RECT client = {};
        ::GetClientRect(calendar, &client);
        for (int y = 0; y < client.bottom; ++y) {
            for (int x = 0; x < client.right; ++x) {
                MCHITTESTINFO info = {};
                info.cbSize = MCHITTESTINFO_V1_SIZE;
                info.pt = {x, y};
                ::SendMessageW(calendar, MCM_HITTEST, 0, reinterpret_cast<LPARAM>(&info));
                if (info.uHit == hit && (dayOfMonth == 0 || info.st.wDay == dayOfMonth))
                    return info.pt;
            }
        }
        return POINT{-1, -1};
    };
    const POINT next = find(MCHT_TITLEBTNNEXT, 0);
    ASSERT_GE(next.x, 0);

    // The pointer on the month button when the focus moves keeps the picker.
    POINT screen = next;
    ::ClientToScreen(calendar, &screen);
    ::SetCursorPos(screen.x, screen.y);
    ::SendMessageW(calendar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(next.x, next.y));
    ::SendMessageW(calendar, WM_LBUTTONUP, 0, MAKELPARAM(next.x, next.y));
    EXPECT_TRUE(::IsWindowVisible(calendar));
    EXPECT_EQ(::GetFocus(), picker) << "the calendar's notification brought the focus back";
    EXPECT_NE(date->GetNativeWindow(), nullptr);

    // A day of April chosen in the calendar; the field shows it once the
    // picker closes.
    const POINT day = find(MCHT_CALENDARDATE, 17);
    ASSERT_GE(day.x, 0);
    ::SendMessageW(calendar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(day.x, day.y));
    ::SendMessageW(calendar, WM_LBUTTONUP, 0, MAKELPARAM(day.x, day.y));
    EXPECT_FALSE(::IsWindow(calendar));
    EXPECT_NE(date->GetNativeWindow(), nullptr);
    FocusElsewhere();
    ASSERT_TRUE(WaitClosed());
    EXPECT_EQ(std::wstring(date->GetText()), L"2026-04-17");
}

TEST_F(DateTimeTest, DestroyingTheFieldTakesItsPicker)
{
    HWND picker = OpenPicker();
    ASSERT_NE(picker, nullptr);
    auto* parent = static_cast<CContainerUI*>(date->GetParent()->GetInterface(L"Container"));
    ASSERT_NE(parent, nullptr);
    parent->SetDelayedDestroy(false);
    ASSERT_TRUE(parent->Remove(date));
    EXPECT_FALSE(::IsWindow(picker));
    date = nullptr;
}

} // namespace
