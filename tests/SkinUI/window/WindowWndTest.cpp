// The window wrapper: registration and superclassing, the three ways to
// create, subclassing, the window procedures' first and last messages, the
// modal loop, centring, client sizing, icons and message names.
#include "support/SkinWindow.h"

#include "SkinUI/window/Trace.h"

#include <layer/DebugOutput.h>
#include <layer/ModuleResources.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kestrova::test;
using namespace SkinUI;

namespace {

// A window that records its messages and its final message.
class RecordingWindow : public CWindowWnd {
public:
    // With no superclass name, Create registers a plain class; with one, it superclasses the named
    // class instead.
    explicit RecordingWindow(LPCWSTR className = L"KestrovaRecordingWindow", LPCWSTR superClass = nullptr)
        : m_className(className), m_superClass(superClass)
    {
    }
    // The window's user data holds this object's address, so the window must not outlive the
    // object after a failed assertion skips the test's own DestroyWindow.
    ~RecordingWindow()
    {
        if (::IsWindow(m_hWnd))
            ::DestroyWindow(m_hWnd);
    }
    LPCWSTR GetWindowClassName() const override { return m_className; }
    // Overrides the base hook; the superclass tests pass a base class name here.
    LPCWSTR GetSuperClassName() const override { return m_superClass; }
    // Every message is recorded before the hook sees it. A hook that returns a value ends handling
    // there; nullopt lets the message fall through to CWindowWnd's handling.
    LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override
    {
        messages.push_back(uMsg);
        if (hook)
            if (std::optional<LRESULT> answer = hook(uMsg, wParam, lParam))
                return *answer;
        return CWindowWnd::HandleMessage(uMsg, wParam, lParam);
    }
    // Stores the handle so tests can compare it with the one they destroyed.
    void OnFinalMessage(HWND hWnd) override { finalWindow = hWnd; }
    // Exposes the base's subclass flag, which Subclass sets and Unsubclass and the window's end
    // clear.
    bool IsSubclassed() const { return m_bSubclassed; }

    std::vector<UINT> messages;
    HWND finalWindow = nullptr;
    // Empty by default, in which case every message goes straight to the base handling.
    std::function<std::optional<LRESULT>(UINT, WPARAM, LPARAM)> hook;

private:
    LPCWSTR m_className;
    LPCWSTR m_superClass;
};

// The procedure of a class others superclass or subclass: it counts what
// reaches it.
int g_baseMessages = 0;

// Answering WM_USER + 7 with 77 lets a test tell that a message really reached this procedure
// rather than only the wrapper.
LRESULT CALLBACK BaseProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    ++g_baseMessages;
    if (message == WM_USER + 7)
        return 77;
    return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

// RegisterClassW fails once the class exists; the result is ignored, so each test may call this.
void RegisterBaseClass()
{
    WNDCLASSW wc = {};
    wc.lpfnWndProc = BaseProc;
    wc.lpszClassName = L"KestrovaWndBase";
    ::RegisterClassW(&wc);
}

class WindowWndTest : public SkinWindowTest {};

TEST_F(WindowWndTest, RegisteringTheSameClassTwiceSucceeds)
{
    RecordingWindow first, second;
    // The class is already registered by the first object, yet the second registration still
    // reports success.
    EXPECT_TRUE(first.RegisterWindowClass());
    EXPECT_TRUE(second.RegisterWindowClass());
    WNDCLASSEXW info = {};
    info.cbSize = sizeof(info);
    // The class is looked up under the manager's instance, which is where the wrapper registers
    // it.
    ASSERT_TRUE(::GetClassInfoExW(CPaintManagerUI::GetInstance(), L"KestrovaRecordingWindow", &info));
    EXPECT_EQ(info.hCursor, ::LoadCursorW(nullptr, IDC_ARROW));
    EXPECT_EQ(info.hbrBackground, nullptr);
}

TEST_F(WindowWndTest, TheFirstMessageIsNcCreateAndTheLastEndsInOnFinalMessage)
{
    RecordingWindow window;
    // Arguments are x, y, width and height: 10, 20, 30, 40 give a rectangle from 10,20 to 40,60.
    HWND hwnd = window.Create(nullptr, L"first", WS_POPUP, 0, 10, 20, 30, 40);
    ASSERT_NE(hwnd, nullptr);
    EXPECT_EQ(window.GetHWND(), hwnd);
    EXPECT_EQ(static_cast<HWND>(window), hwnd);
    ASSERT_FALSE(window.messages.empty());
    // What came before WM_NCCREATE went to the default procedure.
    EXPECT_EQ(window.messages.front(), static_cast<UINT>(WM_NCCREATE));
    // The wrapper keeps its object's address in the window's user data.
    EXPECT_EQ(::GetWindowLongPtrW(hwnd, GWLP_USERDATA), reinterpret_cast<LONG_PTR>(&window));
    RECT rc;
    ::GetWindowRect(hwnd, &rc);
    EXPECT_EQ(rc.left, 10);
    EXPECT_EQ(rc.bottom, 60);

    ::DestroyWindow(hwnd);
    // After destruction the final hook got the old handle and the object's handle was cleared.
    EXPECT_EQ(window.finalWindow, hwnd);
    EXPECT_EQ(window.GetHWND(), nullptr);
    // WM_NCDESTROY itself is not handed to HandleMessage.
    EXPECT_EQ(window.messages.back(), static_cast<UINT>(WM_DESTROY));
    // The object can make a window again.
    EXPECT_NE(window.Create(nullptr, L"again", WS_POPUP, 0, RECT{1, 2, 11, 22}), nullptr);
    ::GetWindowRect(window, &rc);
    EXPECT_EQ(rc.right, 11);
    EXPECT_EQ(rc.bottom, 22);
}

TEST_F(WindowWndTest, ASkinWindowStartsWithoutASize)
{
    RecordingWindow window;
    // CreateSkinWindow passes a zero size; the skin's layout is expected to size the window later.
    ASSERT_NE(window.CreateSkinWindow(nullptr, L"skin", WS_POPUP, WS_EX_TOOLWINDOW), nullptr);
    RECT rc;
    ::GetWindowRect(window, &rc);
    EXPECT_EQ(rc.right - rc.left, 0);
    EXPECT_EQ(rc.bottom - rc.top, 0);
    EXPECT_TRUE(::GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
}

TEST_F(WindowWndTest, ASuperclassedWindowFallsBackToItsBaseClass)
{
    RegisterBaseClass();
    RecordingWindow window(L"KestrovaWndSuper", L"KestrovaWndBase");
    g_baseMessages = 0;
    HWND hwnd = window.Create(nullptr, L"super", WS_POPUP, 0, 0, 0, 10, 10);
    ASSERT_NE(hwnd, nullptr);
    // A superclassed window keeps its object's address in the WndX property.
    EXPECT_EQ(::GetPropW(hwnd, L"WndX"), static_cast<HANDLE>(&window));
    // Messages the wrapper does not answer during creation reach the base class's procedure.
    EXPECT_GT(g_baseMessages, 0);
    EXPECT_EQ(window.SendMessageW(WM_USER + 7), 77);
    ::DestroyWindow(hwnd);
    EXPECT_EQ(window.finalWindow, hwnd);

    // A class that exists nowhere cannot be superclassed.
    RecordingWindow orphan(L"KestrovaWndOrphan", L"KestrovaNoSuchClass");
    // Superclassing needs the base class's info; with no such class registration fails, and Create
    // then returns nullptr.
    EXPECT_FALSE(orphan.RegisterSuperclass());
    EXPECT_EQ(orphan.Create(nullptr, L"orphan", WS_POPUP, 0, 0, 0, 10, 10), nullptr);
}

TEST_F(WindowWndTest, SubclassingRoutesAnExistingWindowUntilUnsubclassed)
{
    RegisterBaseClass();
    HWND hwnd = ::CreateWindowExW(0, L"KestrovaWndBase", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                                  nullptr);
    ASSERT_NE(hwnd, nullptr);
    RecordingWindow window;
    EXPECT_EQ(window.Subclass(hwnd), hwnd);
    EXPECT_TRUE(window.IsSubclassed());
    g_baseMessages = 0;
    // The message passes through HandleMessage first and then reaches the original procedure
    // exactly once.
    EXPECT_EQ(window.SendMessageW(WM_USER + 7), 77);
    EXPECT_EQ(window.messages.back(), static_cast<UINT>(WM_USER + 7));
    EXPECT_EQ(g_baseMessages, 1);

    window.Unsubclass();
    EXPECT_FALSE(window.IsSubclassed());
    window.messages.clear();
    ::SendMessageW(hwnd, WM_USER + 7, 0, 0);
    // After Unsubclass, the original procedure is back and the object hears nothing.
    EXPECT_TRUE(window.messages.empty());

    // Subclassed to its end, the window ends in OnFinalMessage.
    RecordingWindow second;
    second.Subclass(hwnd);
    ::DestroyWindow(hwnd);
    EXPECT_EQ(second.finalWindow, hwnd);
    // The window's end also clears the subclass flag.
    EXPECT_FALSE(second.IsSubclassed());
    // A window that does not exist cannot be subclassed.
    RecordingWindow third;
    // The handle was destroyed above, so Subclass fails with nullptr.
    EXPECT_EQ(third.Subclass(hwnd), nullptr);
}

TEST_F(WindowWndTest, ShowWindow)
{
    RecordingWindow window;
    ASSERT_NE(window.Create(nullptr, L"show", WS_POPUP, 0, 0, 0, 10, 10), nullptr);
    // The second argument chooses whether showing also activates; false leaves the active window
    // unchanged.
    window.ShowWindow(true, false);
    EXPECT_TRUE(::IsWindowVisible(window));
    EXPECT_NE(::GetActiveWindow(), window.GetHWND());
    window.ShowWindow(false);
    EXPECT_FALSE(::IsWindowVisible(window));
    window.ShowWindow(true, true);
    EXPECT_TRUE(::IsWindowVisible(window));
    EXPECT_EQ(::GetActiveWindow(), window.GetHWND());
    ::DestroyWindow(window);
    window.ShowWindow(true); // nothing to show
    window.Close(3);         // nothing to close
}

TEST_F(WindowWndTest, ShowModalReturnsTheCloseCodeWithTheOwnerDisabledMeanwhile)
{
    RecordingWindow owner(L"KestrovaModalOwner");
    ASSERT_NE(owner.Create(nullptr, L"owner", WS_POPUP | WS_VISIBLE, 0, 0, 0, 100, 100), nullptr);
    RecordingWindow dialog(L"KestrovaModalDialog");
    ASSERT_NE(dialog.Create(owner, L"dialog", WS_POPUP, 0, 10, 10, 50, 50), nullptr);
    bool ownerDisabled = false;
    // The hook runs inside the modal loop when the posted message arrives: it notes whether the
    // owner is disabled at that moment, then closes with code 7.
    dialog.hook = [&](UINT uMsg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (uMsg == WM_USER + 1) {
            ownerDisabled = !::IsWindowEnabled(owner);
            dialog.Close(7);
            return 0;
        }
        return std::nullopt;
    };
    // Posted before ShowModal, so the modal loop's first message ends it.
    dialog.PostMessageW(WM_USER + 1);
    EXPECT_EQ(dialog.ShowModal(), 7u);
    EXPECT_TRUE(ownerDisabled);
    EXPECT_TRUE(::IsWindowEnabled(owner));
    EXPECT_FALSE(::IsWindow(dialog.finalWindow));
    // Once the dialog is gone, focus returns to the re-enabled owner.
    EXPECT_EQ(::GetFocus(), owner.GetHWND());
}

TEST_F(WindowWndTest, AQuitInsideTheModalLoopIsPostedAgain)
{
    RecordingWindow dialog(L"KestrovaModalDialog");
    ASSERT_NE(dialog.Create(nullptr, L"dialog", WS_POPUP, 0, 10, 10, 50, 50), nullptr);
    ::PostQuitMessage(5);
    EXPECT_EQ(dialog.ShowModal(), 0u);
    EXPECT_TRUE(::IsWindow(dialog));
    MSG msg = {};
    ASSERT_TRUE(::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 5u);
}

struct CenterCase {
    RECT window;
    bool owned;
    POINT expected;
};

TEST_F(WindowWndTest, CenterWindow)
{
    // The work area is 0,0 - 1920,1040; the owner lies at 100,100 - 500,400.
    const CenterCase cases[] = {
        {{0, 0, 400, 300}, false, {760, 370}},
        {{0, 0, 200, 100}, true, {200, 200}},
        // Centred on the owner but kept inside the work area.
        {{0, 0, 700, 600}, true, {0, 0}},
        // Larger than the work area: the near edges win.
        {{50, 50, 2050, 1250}, false, {0, 0}},
    };
    RecordingWindow owner(L"KestrovaCenterOwner");
    ASSERT_NE(owner.Create(nullptr, L"owner", WS_POPUP, 0, 100, 100, 400, 300), nullptr);
    // Worked cases: 400 by 300 unowned gives (1920-400)/2 = 760 and (1040-300)/2 = 370. For 200 by
    // 100 owned, the owner centre 300,250 gives 200,200. For 700 by 600 owned, 300-350 and 250-300
    // are both -50 and are clamped to 0.
    for (const CenterCase& c : cases) {
        RecordingWindow window(L"KestrovaCentered");
        ASSERT_NE(window.Create(c.owned ? owner.GetHWND() : nullptr, L"c", WS_POPUP, 0, c.window), nullptr);
        window.CenterWindow();
        RECT rc;
        ::GetWindowRect(window, &rc);
        EXPECT_EQ(rc.left, c.expected.x);
        EXPECT_EQ(rc.top, c.expected.y);
        // Centring moves the window and never resizes it.
        EXPECT_EQ(rc.right - rc.left, c.window.right - c.window.left);
    }
}

TEST_F(WindowWndTest, ResizeClientKeepsWhatIsMinusOne)
{
    RecordingWindow window;
    ASSERT_NE(window.Create(nullptr, L"frame", WS_OVERLAPPEDWINDOW, 0, 10, 10, 400, 300), nullptr);
    RECT before;
    ::GetClientRect(window, &before);
    RECT frameBefore;
    ::GetWindowRect(window, &frameBefore);
    // -1 in either dimension keeps the current client width or height.
    window.ResizeClient(-1, -1);
    RECT rc;
    ::GetClientRect(window, &rc);
    EXPECT_EQ(rc.right, before.right);
    EXPECT_EQ(rc.bottom, before.bottom);
    window.ResizeClient(300, -1);
    ::GetClientRect(window, &rc);
    EXPECT_EQ(rc.right, 300);
    EXPECT_EQ(rc.bottom, before.bottom);
    window.ResizeClient(-1, 120);
    ::GetClientRect(window, &rc);
    EXPECT_EQ(rc.right, 300);
    EXPECT_EQ(rc.bottom, 120);
    // The window did not move.
    RECT frame;
    ::GetWindowRect(window, &frame);
    EXPECT_EQ(frame.left, frameBefore.left);
    EXPECT_EQ(frame.top, frameBefore.top);
}

TEST_F(WindowWndTest, SetIconLoadsTheBigAndSmallIconOfTheModule)
{
    // A group icon directory with one image entry.
    static const BYTE groupIcon[] = {0, 0, 1, 0, 1, 0, 32, 32, 0, 0, 1, 0, 32, 0, 0, 4, 0, 0, 1, 0};
    // Registers a group icon resource with id 101 under the manager's instance, where SetIcon
    // looks it up.
    const win32::ModuleResource entry = {RT_GROUP_ICON, MAKEINTRESOURCEW(101), groupIcon, sizeof(groupIcon)};
    const win32::ModuleResourceTable table = {&entry, 1};
    win32::RegisterModuleResources(CPaintManagerUI::GetInstance(), &table);

    RecordingWindow window;
    ASSERT_NE(window.Create(nullptr, L"icons", WS_POPUP, 0, 0, 0, 10, 10), nullptr);
    // SetIcon loads both a large and a small icon from the one resource id.
    window.SetIcon(101);
    LRESULT big = window.SendMessageW(WM_GETICON, ICON_BIG);
    LRESULT small = window.SendMessageW(WM_GETICON, ICON_SMALL);
    EXPECT_NE(big, 0);
    EXPECT_NE(small, 0);
    EXPECT_NE(big, small);
    // A missing icon leaves the window without one.
    window.SetIcon(102);
    // No resource has id 102, so the window's large icon is cleared rather than kept.
    EXPECT_EQ(window.SendMessageW(WM_GETICON, ICON_BIG), 0);
    // Passing nullptr removes the registered resources again, so later tests do not see them.
    win32::RegisterModuleResources(CPaintManagerUI::GetInstance(), nullptr);
    // DestroyIcon succeeding shows the large icon was a real icon handle.
    EXPECT_TRUE(::DestroyIcon(reinterpret_cast<HICON>(big)));
}

TEST(SkinTrace, MessageNames)
{
    struct NameCase {
        UINT message;
        const wchar_t* name;
    };
    // Known messages come back by name. Unknown ones come back as 0x and upper-case hex padded to
    // four digits, so 0x2A gives 0x002A, while longer values such as 0xABCDE keep all their
    // digits. WM_USER has no name of its own and gives 0x0400.
    const NameCase cases[] = {
        {WM_PAINT, L"WM_PAINT"},
        {WM_NCCREATE, L"WM_NCCREATE"},
        {WM_GETTEXTLENGTH, L"WM_GETTEXTLENGTH"},
        {WM_SIZING, L"WM_SIZING"},
        {WM_MOUSEHOVER, L"WM_MOUSEHOVER"},
        {WM_USER, L"0x0400"},
        {0x1, L"WM_CREATE"},
        {0x2A, L"0x002A"},
        {0xABCDE, L"0xABCDE"},
        {0xFFFFFFFF, L"0xFFFFFFFF"},
    };
    for (const NameCase& c : cases)
        EXPECT_STREQ(SKIN__TraceMsg(c.message), c.name);
}

TEST(SkinTrace, TheTraceHookWritesNothingAnywhere)
{
    // Draining earlier debug output first means the later check sees only what this call writes.
    win32::TakeDebugOutput();
    ::SetLastError(ERROR_ACCESS_DENIED);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    SKIN__Trace(L"%s %d", L"message", 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(win32::TakeDebugOutput().empty());
    // The trace call also leaves the thread's last error as it found it.
    EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

} // namespace
