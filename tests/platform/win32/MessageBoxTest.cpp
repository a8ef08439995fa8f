// MessageBoxW without a display: the default button answers, the owner is
// disabled while the box runs its modal loop, and a quit survives the loop.
#include "MessageLog.h"

#include <layer/MessageBoxRecord.h>

#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

using namespace kestrova::test;

namespace {

TEST_F(WindowTest, MessageBoxAnswersWithItsDefaultButton)
{
    struct Case {
        UINT type;
        int answer;
    };
    const Case cases[] = {
        { MB_OK, IDOK },
        { MB_OKCANCEL, IDOK },
        { MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL },
        { MB_YESNO | MB_ICONQUESTION, IDYES },
        { MB_YESNO | MB_DEFBUTTON2, IDNO },
        { MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL },
        { MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY },
        { MB_RETRYCANCEL, IDRETRY },
        { MB_CANCELTRYCONTINUE | MB_DEFBUTTON3, IDCONTINUE },
    };
    win32::TakeMessageBoxRecords();
    for (const Case& c : cases)
        EXPECT_EQ(MessageBoxW(nullptr, L"text", L"caption", c.type), c.answer) << "type 0x" << std::hex << c.type;

    auto records = win32::TakeMessageBoxRecords();
    ASSERT_EQ(records.size(), std::size(cases));
    EXPECT_EQ(records[2].text, L"text");
    EXPECT_EQ(records[2].caption, L"caption");
    EXPECT_EQ(records[2].type, static_cast<UINT>(MB_OKCANCEL | MB_DEFBUTTON2));
    EXPECT_EQ(records[2].answer, IDCANCEL);
    // The box is gone once it has answered.
    EXPECT_EQ(FindWindowW(L"#32770", L"caption"), nullptr);

    // Without a caption the box is titled "Error"; narrow text is UTF-8.
    EXPECT_EQ(MessageBoxA(nullptr, "\xe5\xae\x89\xe8\xa3\x85", nullptr, MB_OK), IDOK);
    records = win32::TakeMessageBoxRecords();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].text, L"\u5b89\u88c5");
    EXPECT_EQ(records[0].caption, L"Error");
}

TEST_F(WindowTest, MessageBoxRunsAModalLoopWithItsOwnerDisabled)
{
    HWND owner = Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300, 200);
    ASSERT_NE(owner, nullptr);
    bool sawBox = false;
    bool ownerEnabledInside = true;
    CurrentHook() = [&](HWND hwnd, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (hwnd == owner && message == WM_USER + 1) {
            sawBox = FindWindowW(L"#32770", L"Question") != nullptr;
            ownerEnabledInside = IsWindowEnabled(owner);
        }
        return std::nullopt;
    };
    // Posted before the box: dispatched by the box's loop. The quit comes
    // after it and is left for the caller's loop.
    PostMessageW(owner, WM_USER + 1, 0, 0);
    PostQuitMessage(3);
    EXPECT_EQ(MessageBoxW(owner, L"Continue?", L"Question", MB_YESNO), IDYES);
    EXPECT_EQ(Log().Count(WM_USER + 1, owner), 1u);
    EXPECT_TRUE(sawBox);
    EXPECT_FALSE(ownerEnabledInside);
    EXPECT_TRUE(IsWindowEnabled(owner));

    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 3u);
    auto records = win32::TakeMessageBoxRecords();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].owner, owner);
}

// Keys and the close box, sent to the box from inside its modal loop before
// the headless press of the default button comes.
TEST_F(WindowTest, MessageBoxKeysMoveAndPressItsButtons)
{
    struct Case {
        UINT type;
        std::vector<UINT> keys; // WM_KEYDOWN codes; 0 stands for WM_CLOSE
        int answer;
    };
    const Case cases[] = {
        { MB_YESNO, { VK_TAB, VK_RETURN }, IDNO },
        { MB_YESNO, { VK_RIGHT, VK_RIGHT, VK_SPACE }, IDYES },
        { MB_YESNOCANCEL | MB_DEFBUTTON3, { VK_LEFT, VK_RETURN }, IDNO },
        { MB_OKCANCEL, { VK_ESCAPE }, IDCANCEL },
        { MB_OK, { VK_ESCAPE }, IDOK },
        { MB_OKCANCEL, { 0 }, IDCANCEL },
        // Without a Cancel button Escape and the close box do nothing: the
        // default button answers in the end.
        { MB_YESNO | MB_DEFBUTTON2, { VK_ESCAPE, 0 }, IDNO },
    };
    HWND owner = Create(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    for (const Case& c : cases) {
        CurrentHook() = [&](HWND hwnd, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (hwnd != owner || message != WM_USER + 2)
                return std::nullopt;
            HWND box = FindWindowW(L"#32770", L"Keys");
            for (UINT key : c.keys) {
                if (key)
                    SendMessageW(box, WM_KEYDOWN, key, 0);
                else
                    SendMessageW(box, WM_CLOSE, 0, 0);
            }
            return 0;
        };
        PostMessageW(owner, WM_USER + 2, 0, 0);
        EXPECT_EQ(MessageBoxW(owner, L"?", L"Keys", c.type), c.answer) << "case " << (&c - cases);
    }
    win32::TakeMessageBoxRecords();
}

} // namespace
