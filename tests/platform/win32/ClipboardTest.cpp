// The clipboard: its answers when opened, emptied, set and read, the text
// formats that stand in for each other, two windows of one process taking
// turns, and the display's clipboard shared with other processes.
#include "support/ChildProcess.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using kestrova::test::ChildProcess;
using kestrova::test::FindProgram;

// Allocates moveable global memory for the text and its NUL (L"x" takes 2 WCHARs, so 4 bytes on a
// 2-byte WCHAR) and copies the text in. The handle is unlocked before it is returned. The
// clipboard takes it when SetClipboardData succeeds; otherwise the caller must free it.
HGLOBAL GlobalText(const std::wstring& text)
{
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(WCHAR));
    std::memcpy(GlobalLock(memory), text.c_str(), (text.size() + 1) * sizeof(WCHAR));
    GlobalUnlock(memory);
    return memory;
}

// The window class is registered once per process by the static's initializer, and every later
// call reuses it. The EXPECT reports a failed registration in each test that makes a window. The
// window is a 10x10 popup without WS_VISIBLE, so it is never shown.
HWND MakeWindow()
{
    static const bool registered = [] {
        WNDCLASSW windowClass {};
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.lpszClassName = L"ClipboardTestWindow";
        return RegisterClassW(&windowClass) != 0;
    }();
    EXPECT_TRUE(registered);
    return CreateWindowExW(0, L"ClipboardTestWindow", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
}

TEST(Clipboard, AnswersWhetherOpenOrNot)
{
    HWND window = MakeWindow();
    // Each step is one call and the BOOL it must return. An error of 0 skips the last-error check
    // even for a FALSE answer, as in the bitmap and closed-read steps.
    struct Step {
        const char* name;
        std::function<BOOL()> call;
        BOOL answer;
        DWORD error; // checked when the answer is FALSE
    };
    // The steps share one clipboard and run in order: the first three run before any open, so they
    // fail with ERROR_CLIPBOARD_NOT_OPEN. The count of 4 and the refused read come after the
    // close.
    const std::vector<Step> steps = {
        {"close when not open", [] { return CloseClipboard(); }, FALSE, ERROR_CLIPBOARD_NOT_OPEN},
        {"empty when not open", [] { return EmptyClipboard(); }, FALSE, ERROR_CLIPBOARD_NOT_OPEN},
        {"set when not open",
         [] {
             // Data the clipboard refuses stays the caller's.
             HGLOBAL memory = GlobalText(L"x");
             const BOOL set = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
             if (!set)
                 GlobalFree(memory);
             return set;
         },
         FALSE, ERROR_CLIPBOARD_NOT_OPEN},
        {"open", [&] { return OpenClipboard(window); }, TRUE, 0},
        {"open again by the same window", [&] { return OpenClipboard(window); }, TRUE, 0},
        {"empty", [] { return EmptyClipboard(); }, TRUE, 0},
        {"nothing to count after emptying", [] { return BOOL(CountClipboardFormats() == 0); }, TRUE, 0},
        {"the opener owns it", [&] { return BOOL(GetClipboardOwner() == window); }, TRUE, 0},
        {"set text", [] { return BOOL(SetClipboardData(CF_UNICODETEXT, GlobalText(L"clip\r\nboard")) != nullptr); },
         TRUE, 0},
        {"close", [] { return CloseClipboard(); }, TRUE, 0},
        {"Unicode text is there", [] { return IsClipboardFormatAvailable(CF_UNICODETEXT); }, TRUE, 0},
        {"and ANSI text made from it", [] { return IsClipboardFormatAvailable(CF_TEXT); }, TRUE, 0},
        {"no bitmap", [] { return IsClipboardFormatAvailable(CF_BITMAP); }, FALSE, 0},
        {"formats counted with those made, the locale too", [] { return BOOL(CountClipboardFormats() == 4); }, TRUE, 0},
        {"nothing is read while closed", [] { return BOOL(GetClipboardData(CF_UNICODETEXT) != nullptr); }, FALSE, 0},
    };
    for (const Step& step : steps) {
        // Cleared before every call so that an error left by an earlier step cannot satisfy this
        // step's check.
        SetLastError(0);
        EXPECT_EQ(step.call(), step.answer) << step.name;
        if (!step.answer && step.error) {
            EXPECT_EQ(GetLastError(), step.error) << step.name;
        }
    }
    // A null window still opens the clipboard; data can be read only while it is open, as the last
    // step showed.
    ASSERT_TRUE(OpenClipboard(nullptr));
    const auto* wide = static_cast<const WCHAR*>(GlobalLock(GetClipboardData(CF_UNICODETEXT)));
    EXPECT_STREQ(wide, L"clip\r\nboard");
    // CF_TEXT was never set; this data exists only as the text made from the Unicode string.
    const auto* narrow = static_cast<const char*>(GlobalLock(GetClipboardData(CF_TEXT)));
    EXPECT_STREQ(narrow, "clip\r\nboard");
    EXPECT_EQ(GetClipboardData(CF_BITMAP), nullptr);
    // The format set comes first, then those made from it.
    std::vector<UINT> formats;
    // Passing 0 starts the walk and a return of 0 ends it, so the loop collects every format in
    // clipboard order.
    for (UINT format = EnumClipboardFormats(0); format; format = EnumClipboardFormats(format))
        formats.push_back(format);
    // The same four formats the closed clipboard counted.
    EXPECT_EQ(formats, (std::vector<UINT> {CF_UNICODETEXT, CF_LOCALE, CF_TEXT, CF_OEMTEXT}));
    CloseClipboard();
    DestroyWindow(window);
}

TEST(Clipboard, TwoWindowsOfOneProcessTakeTurns)
{
    HWND first = MakeWindow();
    HWND second = MakeWindow();
    ASSERT_TRUE(OpenClipboard(first));
    SetLastError(0);
    // While the first window holds the clipboard open, a second window of the same process is
    // turned away rather than sharing it.
    EXPECT_FALSE(OpenClipboard(second)) << "one window at a time";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(GetOpenClipboardWindow(), first);
    // Emptying while open makes the opener the owner, which is checked after the second window
    // opens.
    EmptyClipboard();
    // ANSI text set by one is Unicode text for the other.
    const char text[] = "from the first \xE4\xB8\xAD";
    // sizeof counts the array's terminating NUL, so the copied text ends properly.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, sizeof text);
    std::memcpy(GlobalLock(memory), text, sizeof text);
    GlobalUnlock(memory);
    // On success SetClipboardData hands back the very handle it was given.
    EXPECT_EQ(SetClipboardData(CF_TEXT, memory), memory);
    CloseClipboard();

    ASSERT_TRUE(OpenClipboard(second));
    EXPECT_STREQ(static_cast<const WCHAR*>(GlobalLock(GetClipboardData(CF_UNICODETEXT))), L"from the first 中");
    // Opening alone does not move ownership; only the second's EmptyClipboard below does.
    EXPECT_EQ(GetClipboardOwner(), first);
    CloseClipboard();
    // Taken after the close, so any rise comes from the second window's empty and set.
    const DWORD before = GetClipboardSequenceNumber();
    ASSERT_TRUE(OpenClipboard(second));
    EmptyClipboard();
    SetClipboardData(CF_UNICODETEXT, GlobalText(L"second"));
    CloseClipboard();
    EXPECT_GT(GetClipboardSequenceNumber(), before);
    EXPECT_EQ(GetClipboardOwner(), second);
    DestroyWindow(first);
    DestroyWindow(second);
}

TEST(ClipboardDisplay, TextGoesBetweenProcessesThroughTheDisplay)
{
    std::string xvfb = FindProgram("Xvfb");
    // FindProgram gives an empty path when the server is not found, and the test is skipped
    // instead of failing.
    if (xvfb.empty())
        GTEST_SKIP() << "Xvfb is not installed (scripts/install-deps.sh installs it)";
    ChildProcess server;
    // With -displayfd 3 the server writes its display number to descriptor 3, the same number
    // passed to Start. That number comes back as a line: 99 gives DISPLAY=:99.
    ASSERT_TRUE(server.Start({xvfb, "-displayfd", "3", "-screen", "0", "320x240x24", "-nolisten", "tcp"}, {}, 3));
    std::string number = server.ReadLine(20);
    ASSERT_FALSE(number.empty()) << "Xvfb did not start";
    // Every peer gets this environment, so all three reach the same server.
    std::vector<std::string> env = {"DISPLAY=:" + number, "KESTROVA_DISPLAY=x11"};

    // One process owns the clipboard; another reads it through the server.
    ChildProcess first;
    ASSERT_TRUE(first.Start({KESTROVA_CLIPBOARD_PEER, "own", "alpha 中文"}, env));
    // Waiting for "owned" keeps the reader from starting before the first peer holds the
    // clipboard.
    ASSERT_EQ(first.ReadLine(20), "owned");
    ChildProcess reader;
    ASSERT_TRUE(reader.Start({KESTROVA_CLIPBOARD_PEER, "read"}, env));
    EXPECT_EQ(reader.ReadLine(20), "text: alpha 中文");
    EXPECT_EQ(reader.Wait(), 0);

    // A third takes it over: the first learns it and reads the new text.
    ChildProcess second;
    ASSERT_TRUE(second.Start({KESTROVA_CLIPBOARD_PEER, "own", "beta"}, env));
    ASSERT_EQ(second.ReadLine(20), "owned");
    // The first peer reports the loss along with the new owner's text, then exits with 0.
    EXPECT_EQ(first.ReadLine(20), "lost to: beta");
    EXPECT_EQ(first.Wait(), 0);
    ChildProcess again;
    ASSERT_TRUE(again.Start({KESTROVA_CLIPBOARD_PEER, "read"}, env));
    EXPECT_EQ(again.ReadLine(20), "text: beta");
}

} // namespace
