// The skin window base: the window built from its skin, hit tests with the
// size box and the caption, the standard caption buttons, maximise and
// restore toggling their buttons, Escape and Enter, the round-corner
// region, message maps and virtual windows, and the box shown before the
// process ends when the skin is missing.
#include "SkinUI/window/WindowImplBase.h"
#include "support/SkinResourceFolder.h"
#include "support/SkinWindow.h"
#include "support/TempDir.h"

#include <layer/MessageBoxRecord.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

using namespace kestrova::test;
using namespace SkinUI;

namespace {

constexpr const char* kSkin = R"(<Window size="300,200" caption="0,0,0,30" sizebox="4,4,4,4" roundcorner="8,8">
  <VerticalLayout bkcolor="#FFFFFFFF">
    <HorizontalLayout name="caption" height="30" bkcolor="#FF2050A0">
      <Control name="title" />
      <Button name="ok" width="20" />
      <Button name="minbtn" width="20" />
      <Button name="maxbtn" width="20" />
      <Button name="restorebtn" width="20" visible="false" />
      <Button name="closebtn" width="20" />
    </HorizontalLayout>
    <Control name="body" />
  </VerticalLayout>
</Window>)";

// What the test windows heard, in order.
std::vector<std::wstring>& Heard()
{
    static std::vector<std::wstring> heard;
    return heard;
}

class TestSkinWindow : public WindowImplBase {
public:
    explicit TestSkinWindow(LPCWSTR layout = L"window.xml") : m_layout(layout) {}
    ~TestSkinWindow() override
    {
        if (::IsWindow(m_hWnd))
            ::DestroyWindow(m_hWnd);
    }
    LPCWSTR GetWindowClassName() const override { return L"KestrovaTestSkinWindow"; }
    CSkinString GetLayoutFileName() override { return m_layout; }
    void InitWindow() override { Heard().push_back(L"InitWindow"); }
    LRESULT OnClose(UINT, WPARAM wParam, LPARAM, BOOL& bHandled) override
    {
        Heard().push_back(L"close " + std::to_wstring(wParam));
        bHandled = TRUE;
        return 0;
    }
    LRESULT ResponseDefaultKeyEvent(WPARAM wParam) override
    {
        Heard().push_back(L"key " + std::to_wstring(wParam));
        return WindowImplBase::ResponseDefaultKeyEvent(wParam);
    }

    void OnOk(TNotifyUI&) { Heard().push_back(L"OnOk"); }
    void OnAnyClick(TNotifyUI& msg)
    {
        Heard().push_back(L"OnAnyClick " + std::wstring(msg.sender ? msg.sender->GetName().GetData() : L"(null)"));
    }
    void OnValues(WPARAM wParam, LPARAM lParam)
    {
        Heard().push_back(L"OnValues " + std::to_wstring(wParam) + L" " + std::to_wstring(lParam));
    }

    HWND Open()
    {
        HWND hwnd = Create(nullptr, L"skin window", WS_POPUP | WS_CAPTION, 0, 0, 0, 0, 0);
        if (hwnd)
            ::ShowWindow(hwnd, SW_SHOWNOACTIVATE);
        ::UpdateWindow(hwnd);
        return hwnd;
    }

private:
    CSkinString m_layout;

    SKIN_DECLARE_MESSAGE_MAP()
};

SKIN_BEGIN_MESSAGE_MAP(TestSkinWindow, WindowImplBase)
SKIN_ON_CLICK_CTRNAME(L"ok", &TestSkinWindow::OnOk)
SKIN_ON_MSGTYPE(L"click", &TestSkinWindow::OnAnyClick)
SKIN_ON_WPARAM_LPARAM(L"values", L"", &TestSkinWindow::OnValues)
SKIN_END_MESSAGE_MAP()

// A window that keeps the base's map, to see the standard buttons work.
class PlainSkinWindow : public TestSkinWindow {
public:
    const SKIN_MSGMAP* GetMessageMap() const override { return &WindowImplBase::messageMap; }
};

// The object of a virtual window.
class PanePump : public CNotifyPump {
public:
    void OnPaneClick(TNotifyUI&) { Heard().push_back(L"pane click"); }

    SKIN_DECLARE_MESSAGE_MAP()
};

SKIN_BEGIN_MESSAGE_MAP(PanePump, CNotifyPump)
SKIN_ON_MSGTYPE(L"click", &PanePump::OnPaneClick)
SKIN_END_MESSAGE_MAP()

class WindowImplBaseTest : public SkinResourceFolderTest {
protected:
    void SetUp() override
    {
        SkinResourceFolderTest::SetUp();
        CPaintManagerUI::SetInstance(::GetModuleHandleW(nullptr));
        WriteFileBytes(File("window.xml"), kSkin);
        Heard().clear();
    }
    void TearDown() override
    {
        PumpPending(SkinDispatch);
        SkinResourceFolderTest::TearDown();
    }

    static void Click(HWND hwnd, CControlUI* control)
    {
        const RECT& rc = control->GetPos();
        const LPARAM at = MAKELPARAM((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
        ::SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
        ::SendMessageW(hwnd, WM_LBUTTONUP, 0, at);
    }
    static LRESULT HitTest(HWND hwnd, int x, int y)
    {
        POINT pt = {x, y};
        ::ClientToScreen(hwnd, &pt);
        return ::SendMessageW(hwnd, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y));
    }
};

TEST_F(WindowImplBaseTest, TheSkinBuildsAFramelessWindowOfItsSize)
{
    TestSkinWindow window;
    HWND hwnd = window.Open();
    ASSERT_NE(hwnd, nullptr);
    EXPECT_EQ(Heard(), (std::vector<std::wstring>{L"InitWindow"}));
    EXPECT_EQ(::GetWindowLongW(hwnd, GWL_STYLE) & WS_CAPTION, 0);
    EXPECT_EQ(window.GetStyle() & WS_CAPTION, 0);
    RECT rc = {0, 0, 0, 0};
    ::GetClientRect(hwnd, &rc);
    EXPECT_EQ(rc, (RECT{0, 0, 300, 200}));
    EXPECT_NE(window.GetPaintManager().FindControl(L"closebtn"), nullptr);
    // The round corners cut the window's region.
    HRGN region = ::CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(::GetWindowRgn(hwnd, region), ERROR);
    EXPECT_FALSE(::PtInRegion(region, 0, 0));
    EXPECT_TRUE(::PtInRegion(region, 150, 100));
    EXPECT_TRUE(::PtInRegion(region, 299, 100));
    ::DeleteObject(region);
}

struct HitCase {
    int x;
    int y;
    LRESULT normal;
    LRESULT maximised;
};

TEST_F(WindowImplBaseTest, HitTestsBySizeBoxAndCaption)
{
    TestSkinWindow window;
    HWND hwnd = window.Open();
    ASSERT_NE(hwnd, nullptr);
    // The caption row: a title from 0 to 200, then five 20-pixel buttons
    // (the restore button hidden).
    const HitCase cases[] = {
        {2, 2, HTTOPLEFT, HTCAPTION},      {150, 2, HTTOP, HTCAPTION},       {298, 2, HTTOPRIGHT, HTCLIENT},
        {2, 100, HTLEFT, HTCLIENT},        {298, 100, HTRIGHT, HTCLIENT},    {2, 198, HTBOTTOMLEFT, HTCLIENT},
        {150, 198, HTBOTTOM, HTCLIENT},    {298, 198, HTBOTTOMRIGHT, HTCLIENT},
        {150, 15, HTCAPTION, HTCAPTION},   {250, 15, HTCLIENT, HTCLIENT},    {150, 100, HTCLIENT, HTCLIENT},
        {150, 30, HTCLIENT, HTCLIENT},
    };
    for (const HitCase& c : cases)
        EXPECT_EQ(HitTest(hwnd, c.x, c.y), c.normal) << "at " << c.x << ", " << c.y;

    // Maximised, the window has no sizing borders; the caption stays.
    ::SendMessageW(hwnd, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    ASSERT_TRUE(::IsZoomed(hwnd));
    ::UpdateWindow(hwnd);
    RECT rc = {0, 0, 0, 0};
    ::GetClientRect(hwnd, &rc);
    for (const HitCase& c : cases) {
        // Points near the right and bottom edges move with them.
        const int x = c.x > 200 ? rc.right - (300 - c.x) : c.x;
        const int y = c.y > 150 ? rc.bottom - (200 - c.y) : c.y;
        EXPECT_EQ(HitTest(hwnd, x, y), c.maximised) << "maximised at " << x << ", " << y;
    }
}

TEST_F(WindowImplBaseTest, TheStandardButtonsMinimiseMaximiseRestoreAndClose)
{
    PlainSkinWindow window;
    HWND hwnd = window.Open();
    ASSERT_NE(hwnd, nullptr);
    CPaintManagerUI& pm = window.GetPaintManager();
    CControlUI* maxbtn = pm.FindControl(L"maxbtn");
    CControlUI* restorebtn = pm.FindControl(L"restorebtn");

    Click(hwnd, maxbtn);
    EXPECT_TRUE(::IsZoomed(hwnd));
    EXPECT_FALSE(maxbtn->IsVisible());
    EXPECT_TRUE(restorebtn->IsVisible());
    ::UpdateWindow(hwnd);

    Click(hwnd, restorebtn);
    EXPECT_FALSE(::IsZoomed(hwnd));
    EXPECT_TRUE(maxbtn->IsVisible());
    EXPECT_FALSE(restorebtn->IsVisible());
    ::UpdateWindow(hwnd);

    Click(hwnd, pm.FindControl(L"minbtn"));
    EXPECT_TRUE(::IsIconic(hwnd));
    ::ShowWindow(hwnd, SW_RESTORE);
    ::UpdateWindow(hwnd);

    // The close button asks to close with the result 1.
    Click(hwnd, pm.FindControl(L"closebtn"));
    EXPECT_TRUE(PumpUntil([] { return !Heard().empty() && Heard().back() == L"close 1"; }, kWaitLimit, SkinDispatch));
    // A system close command is a close request with 0.
    ::SendMessageW(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_EQ(Heard().back(), L"close 0");
}

TEST_F(WindowImplBaseTest, MessageMapsMatchTheSenderFirstThenAnyControl)
{
    TestSkinWindow window;
    HWND hwnd = window.Open();
    ASSERT_NE(hwnd, nullptr);
    Heard().clear();
    CPaintManagerUI& pm = window.GetPaintManager();
    Click(hwnd, pm.FindControl(L"ok"));
    // The derived map answers first, so the base's standard buttons do not.
    Click(hwnd, pm.FindControl(L"closebtn"));
    pm.SendNotify(pm.FindControl(L"body"), L"values", 7, 9);
    pm.SendNotify(pm.FindControl(L"body"), L"nobody listens");
    // A sender gone before its notification was delivered matches only
    // entries for any control.
    TNotifyUI orphan;
    orphan.type = L"click";
    window.Notify(orphan);
    EXPECT_EQ(Heard(), (std::vector<std::wstring>{L"OnOk", L"OnAnyClick closebtn", L"OnValues 7 9",
                                                  L"OnAnyClick (null)"}));
}

TEST_F(WindowImplBaseTest, VirtualWindowsTakeTheirNotificationsFirst)
{
    TestSkinWindow window;
    PanePump pane;
    EXPECT_TRUE(window.AddVirtualWnd(L"Pane", &pane));
    EXPECT_FALSE(window.AddVirtualWnd(L"Pane", &pane));
    TNotifyUI msg;
    msg.type = L"click";
    msg.virtualWindow = L"pane";
    window.NotifyPump(msg);
    // A type the pane does not handle goes to the window's own map.
    msg.type = L"values";
    msg.wParam = 1;
    window.NotifyPump(msg);
    EXPECT_TRUE(window.RemoveVirtualWnd(L"Pane"));
    EXPECT_FALSE(window.RemoveVirtualWnd(L"Pane"));
    msg.type = L"click";
    window.NotifyPump(msg);
    EXPECT_EQ(Heard(), (std::vector<std::wstring>{L"pane click", L"OnValues 1 0", L"OnAnyClick (null)"}));
}

TEST_F(WindowImplBaseTest, EscapeAndEnterAreAnsweredButTheWindowStays)
{
    TestSkinWindow window;
    HWND hwnd = window.Open();
    ASSERT_NE(hwnd, nullptr);
    Heard().clear();
    ::SetFocus(hwnd);
    for (WPARAM key : {WPARAM(VK_ESCAPE), WPARAM(VK_RETURN), WPARAM('A')}) {
        MSG msg = {hwnd, WM_KEYDOWN, key, 0, 0, {0, 0}};
        EXPECT_FALSE(CPaintManagerUI::TranslateMessage(&msg));
    }
    EXPECT_EQ(Heard(), (std::vector<std::wstring>{L"key 27", L"key 13"}));
    EXPECT_EQ(window.ResponseDefaultKeyEvent(VK_ESCAPE), 1);
    EXPECT_EQ(window.ResponseDefaultKeyEvent(VK_RETURN), 0);
    EXPECT_TRUE(::IsWindow(hwnd));
}

// ExitProcess flushes the C streams before the process goes. A stream of
// the test's own, holding one unwritten byte, is flushed then too: its
// writer reports the message boxes shown so far on the standard error.
ssize_t ReportMessageBoxes(void*, const char*, size_t size)
{
    for (const win32::MessageBoxRecord& box : win32::TakeMessageBoxRecords()) {
        const bool expected = box.owner == nullptr && box.text == WindowImplBase::kMissingSkinText &&
                              box.caption == WindowImplBase::kMissingSkinCaption && (box.type & MB_ICONERROR);
        const char* line = expected ? "missing-skin box shown\n" : "another box shown\n";
        (void)!::write(2, line, strlen(line));
    }
    return static_cast<ssize_t>(size);
}

void OpenWindowWithoutSkin()
{
    cookie_io_functions_t functions = {nullptr, &ReportMessageBoxes, nullptr, nullptr};
    FILE* spy = fopencookie(nullptr, "w", functions);
    setvbuf(spy, nullptr, _IOFBF, 16);
    fputc('.', spy);
    TestSkinWindow window(L"no_such_skin.xml");
    window.Open();
}

TEST_F(WindowImplBaseTest, AMissingSkinShowsTheBoxAndEndsTheProcess)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(OpenWindowWithoutSkin(), testing::ExitedWithCode(1), "missing-skin box shown");
}

} // namespace
