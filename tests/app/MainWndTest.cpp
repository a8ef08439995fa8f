// The tool's main window in the test's own process, headless, against the
// local tools server, played the way a person plays it: the layer's input
// injection clicks the page's check boxes and buttons.
#include "AppServer.h"
#include "InstallFixtures.h"
#include "MainWindowRecorder.h"
#include "ToolWindow.h"

#include "app/InstallRun.h"

#include "SkinUI/control/ControlUI.h"

#include "app/MainWindowMessages.h"
#include "app/ProcessCtrl.h"

#include "services/HostPlatformWindow.h"
#include "services/MachineIdentity.h"
#include "services/ToolLogReporter.h"

#include "support/TempDir.h"
#include "support/ToolStateReset.h"

#include <layer/InputInjection.h>
#include <layer/PathMapping.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <regex>

namespace kestrova::test {
namespace {

using namespace std::chrono_literals;

// The host tools platform's main window, which hears of the tool's close.
class HostWindow {
public:
    HostWindow()
    {
        WNDCLASSW wc {};
        wc.lpfnWndProc = &HostWindow::Proc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"ZarvelToolsMainWnd";
        RegisterClassW(&wc);
        m_hwnd = CreateWindowExW(0, L"ZarvelToolsMainWnd", L"host", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
        Notices().clear();
    }
    ~HostWindow() { DestroyWindow(m_hwnd); }

    // The wParam of each closing notice received.
    static std::vector<WPARAM>& Notices()
    {
        static std::vector<WPARAM> notices;
        return notices;
    }

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == kHostClosingMessage)
            Notices().push_back(wParam);
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    HWND m_hwnd = nullptr;
};

// A stand-in for a desktop program on the PATH, noting its arguments.
class RecordingProgram {
public:
    RecordingProgram(const std::string& name)
    {
        WriteExecutableFile(m_dir.File(name), "#!/bin/sh\necho \"$@\" >> '" + m_dir.File("calls") + "'\n");
        m_oldPath = std::getenv("PATH");
        setenv("PATH", (m_dir.Path() + ":" + m_oldPath).c_str(), 1);
    }
    ~RecordingProgram() { setenv("PATH", m_oldPath.c_str(), 1); }
    std::string Calls() const { return ReadFileBytes(m_dir.File("calls")); }

private:
    TempDir m_dir { "program" };
    std::string m_oldPath;
};

class MainWndTest : public testing::Test {
protected:
    void SetUp() override
    {
        AppServer().Reset();
        ResetToolState();
        std::filesystem::remove_all(win32::MapWindowsPath("C:\\zarvel_tools"));
        tool = std::make_unique<ToolWindow>();
        ASSERT_TRUE(ToolPumpUntil([&] { return tool->PageShown(); }, 20s));
        tool->RecordPageCalls();
    }
    void TearDown() override { tool.reset(); }

    void Click(PagePoint point) { tool->ClickAt(point.x, point.y); }

    // Pumps the tool's messages until the condition holds or the limit
    // passes.
    template <class Condition>
    bool ToolPumpUntil(Condition condition, std::chrono::milliseconds limit = kWaitLimit)
    {
        return PumpUntil(condition, limit, tool->Dispatch());
    }

    bool WaitForPageCall(const std::string& text, std::chrono::milliseconds limit = 60s)
    {
        return ToolPumpUntil([&] { return tool->PageCalls().find(text) != std::string::npos; }, limit);
    }

    HostWindow host;
    std::unique_ptr<ToolWindow> tool;
};

TEST_F(MainWndTest, InstallingTwoVersionsFromTheClicksToTheClose)
{
    TrustedPackages trusted;
    FakeWineLoader wine;
    trusted.Serve("NetFx20SP2_x64.exe", PackageBytes("2.0"));
    trusted.Serve("dotnetfx35.exe", PackageBytes("3.5"));
    ASSERT_TRUE(WaitForEventReports());
    EXPECT_EQ(ReportedEvents(), std::vector<std::string> { "0/" });

    Click(CheckBoxPoint(1));
    Click(CheckBoxPoint(3));
    Click(kInstallPoint);
    ASSERT_TRUE(WaitForPageCall("finish 0")) << tool->PageCalls();

    EXPECT_EQ(tool->PageCalls(), "33 正在下载.NET Framework 2.0，请稍后...|"
                                 "66 正在下载.NET Framework 3.5，请稍后...|"
                                 "98 正在等待安装完成，请稍后...|"
                                 "100 安装完成，建议重启电脑后测试是否解决问题|"
                                 "finish 0");
    EXPECT_EQ(tool->VersionStates(), "1 已安装|3 已安装");
    ASSERT_TRUE(WaitForEventReports());
    EXPECT_EQ(ReportedEvents(), (std::vector<std::string> { "0/", "2/inst" }));
    EXPECT_EQ(ReceivedGets(), (std::vector<std::string> {
                                  "/uploads/tools/netframework/NetFx20SP2_x64.exe " + std::string(kDownloadUserAgent),
                                  "/uploads/tools/netframework/dotnetfx35.exe " + std::string(kDownloadUserAgent),
                              }));
    // The finished state, as the window shows it.
    EXPECT_TRUE(ToolPumpUntil([&] { return tool->PixelAt(kFinishedEdgePoint.x, kFinishedEdgePoint.y)
                                          == kFinishedEdgeColour; },
                                5s));

    Click(kClosePoint);
    EXPECT_TRUE(ToolPumpUntil([&] { return tool->QuitPosted() && !HostWindow::Notices().empty(); }, 10s));
    EXPECT_FALSE(IsWindowVisible(tool->Handle())) << "the window goes at once";
    ASSERT_TRUE(WaitForEventReports());
    EXPECT_EQ(ReportedEvents(), (std::vector<std::string> { "0/", "2/inst", "6/5", "5/" }));
    EXPECT_EQ(HostWindow::Notices(), std::vector<WPARAM> { 1 });
}

TEST_F(MainWndTest, ClosingBeforeAnyInstallRecordsOne)
{
    Click(kClosePoint);
    EXPECT_TRUE(ToolPumpUntil([&] { return tool->QuitPosted() && !HostWindow::Notices().empty(); }, 10s));
    ASSERT_TRUE(WaitForEventReports());
    EXPECT_EQ(ReportedEvents(), (std::vector<std::string> { "0/", "6/1" }));
    EXPECT_EQ(HostWindow::Notices(), std::vector<WPARAM> { 0 });
}

TEST_F(MainWndTest, UninstallStartsTheCleanupProgramOncePerClick)
{
    RecordingProgram cleanup("cleanup_tool.exe");
    Click(kUninstallPoint);
    Click(kUninstallPoint);
    EXPECT_TRUE(ToolPumpUntil([&] { return cleanup.Calls() == "/Q\n/Q\n"; }, 10s)) << cleanup.Calls();
    ASSERT_TRUE(WaitForEventReports());
    EXPECT_EQ(ReportedEvents(), (std::vector<std::string> { "0/", "2/uninst", "2/uninst" }));
    EXPECT_EQ(tool->PageCalls(), "") << "no progress for an uninstall";
}

TEST_F(MainWndTest, FeedBackOpensTheClientPageInTheBrowser)
{
    RecordingProgram browser("xdg-open");
    Click(kFeedbackPoint);
    ASSERT_TRUE(ToolPumpUntil([&] { return !browser.Calls().empty(); }, 10s));
    // The test's executable, test_app, names the tool "test"; the MAC text
    // is the machine's, or empty where it cannot be read.
    char mac[MAX_PATH] = {};
    GetMacAddress(mac);
    EXPECT_EQ(browser.Calls(), AppServer().BaseUrl() + "/client?pag=1&name=test&macid=" + mac + "\n")
        << "one browser start with the whole address";
    EXPECT_EQ(tool->Run("document.getElementById('note').textContent"), "");
}

// Where no browser can be started, the page says so.
TEST_F(MainWndTest, FeedBackWithoutAnOpenerSaysSo)
{
    const char* oldPath = std::getenv("PATH");
    std::string saved = oldPath ? oldPath : "";
    TempDir empty("no-opener");
    setenv("PATH", empty.Path().c_str(), 1);
    Click(kFeedbackPoint);
    bool told = ToolPumpUntil([&] { return tool->Run("document.getElementById('note').textContent") != ""; }, 10s);
    setenv("PATH", saved.c_str(), 1);
    ASSERT_TRUE(told);
    EXPECT_EQ(tool->Run("document.getElementById('note').textContent"), "未能打开浏览器，请先安装 xdg-utils");
}

TEST_F(MainWndTest, ADragBegunInTheBandFollowsThePointerOutOfIt)
{
    struct Case {
        const char* what;
        int dx, dy;
        int moveX, moveY;
    };
    const Case cases[] = {
        { "a drag inside the band", 40, 30, 40, 30 },
        // Begun in the band, the drag follows the pointer out of it.
        { "a drag that leaves the band in one motion", 10, 200, 10, 200 },
    };
    for (const Case& c : cases) {
        RECT before = {};
        GetWindowRect(tool->Handle(), &before);
        // Each event, and the move message the page posts for it, is handled
        // before the next comes.
        POINT start = tool->ScreenPoint(200, 20);
        win32::InjectMouseMove(start.x, start.y);
        PumpPending(tool->Dispatch());
        win32::InjectMouseButton(VK_LBUTTON, true);
        PumpPending(tool->Dispatch());
        win32::InjectMouseMove(start.x + c.dx, start.y + c.dy);
        PumpPending(tool->Dispatch());
        win32::InjectMouseButton(VK_LBUTTON, false);
        PumpPending(tool->Dispatch());
        RECT after = {};
        GetWindowRect(tool->Handle(), &after);
        EXPECT_EQ(after.left - before.left, c.moveX) << c.what;
        EXPECT_EQ(after.top - before.top, c.moveY) << c.what;
        EXPECT_EQ(after.right - after.left, before.right - before.left) << c.what;
    }
}

TEST_F(MainWndTest, PageCallsLoseTheirLineBreaks)
{
    SendMessageW(tool->Handle(), UM_CALL_PAGE, reinterpret_cast<WPARAM>(L"initProgress"),
                 reinterpret_cast<LPARAM>(L"{\"progress_tip\":\"a\r\nb\",\r\n\"progress_value\":7}\r\n"));
    EXPECT_EQ(tool->PageCalls(), "7 ab");
}

// The start message, as another part of the program may send it: the run
// gets its own copy of the list, and records no event of its own.
TEST_F(MainWndTest, TheStartMessageStartsARunOfItsList)
{
    DownloadsUnreachable downloads;
    std::wstring list = L"3";
    SendMessageW(tool->Handle(), UM_START_INSTALL, reinterpret_cast<WPARAM>(list.data()), 0);
    list = L"x";
    ASSERT_TRUE(WaitForPageCall("finish 0")) << tool->PageCalls();
    EXPECT_EQ(tool->PageCalls(), "50 正在下载.NET Framework 3.5，请稍后...|"
                                 "98 正在等待安装完成，请稍后...|"
                                 "100 " + Utf8Of(NotInstalledTip(1)) + "|"
                                 "finish 0");
    ASSERT_TRUE(WaitForEventReports());
    EXPECT_EQ(ReportedEvents(), std::vector<std::string> { "0/" });
}

// A close from outside the page (the window manager's) while versions are
// still to install asks first, in the page; staying keeps the run going,
// closing closes as ever. The page's own close button asks the same.
TEST_F(MainWndTest, ClosingDuringARunAsksFirst)
{
    TrustedPackages trusted;
    FakeWineLoader wine;
    wine.SetSeconds(3);
    trusted.Serve("dotnetfx35.exe", PackageBytes("3.5"));
    Click(CheckBoxPoint(3));
    Click(kInstallPoint);
    ASSERT_TRUE(ToolPumpUntil([&] { return ProcessCtrl::GetInstance().RunsInstalling() == 1; }));
    // Shown, and painted: its red border on the screen.
    auto confirmShown = [&] {
        return tool->Run("document.getElementById('confirm').className") == "shown" && tool->PixelAt(60, 180) == 0xC53030;
    };

    // Not confirmed: the run goes on.
    PostMessageW(tool->Handle(), WM_CLOSE, 0, 0);
    ASSERT_TRUE(ToolPumpUntil(confirmShown));
    EXPECT_FALSE(tool->QuitPosted());
    EXPECT_TRUE(IsWindowVisible(tool->Handle()));
    Click(kConfirmStayPoint);
    EXPECT_FALSE(confirmShown());
    EXPECT_FALSE(tool->QuitPosted());

    // The page's close button asks too.
    Click(kClosePoint);
    ASSERT_TRUE(ToolPumpUntil(confirmShown));
    Click(kConfirmStayPoint);
    EXPECT_EQ(ProcessCtrl::GetInstance().RunsInstalling(), 1u) << "the run is still going";

    // Confirmed: closed as the design closes, before the run has ended.
    PostMessageW(tool->Handle(), WM_CLOSE, 0, 0);
    ASSERT_TRUE(ToolPumpUntil(confirmShown));
    Click(kConfirmClosePoint);
    EXPECT_TRUE(ToolPumpUntil([&] { return tool->QuitPosted(); }, 10s));
    EXPECT_FALSE(IsWindowVisible(tool->Handle()));
    ASSERT_TRUE(WaitForEventReports());
    EXPECT_EQ(ReportedEvents(), (std::vector<std::string> { "0/", "2/inst", "6/1" }));
}

TEST_F(MainWndTest, CreateControlMakesTheWebViewOfAnyCaseAndNothingElse)
{
    struct Case {
        const wchar_t* name;
        bool webView;
    };
    const Case cases[] = {
        { L"wbkWebkit", true }, { L"WBKWEBKIT", true }, { L"wbkwebkit", true },
        { L"Button", false }, { L"wbkWebkit2", false }, { L"", false }, { nullptr, false },
    };
    for (const Case& c : cases) {
        std::unique_ptr<SkinUI::CControlUI> control(tool->Window().CreateControl(c.name));
        EXPECT_EQ(control != nullptr, c.webView) << (c.name ? Utf8Of(c.name) : "null");
        if (control) {
            EXPECT_NE(control->GetInterface(L"WbkWebkit"), nullptr);
        }
    }
}

// The window's own hit test: its client area is the caption, anything
// outside it nowhere.
TEST_F(MainWndTest, TheHitTestAnswersCaptionInsideTheClientArea)
{
    RECT window = {};
    GetWindowRect(tool->Handle(), &window);
    struct Case {
        int x, y;
        LRESULT answer;
    };
    const Case cases[] = {
        { window.left + 10, window.top + 10, HTCAPTION },
        { window.right - 1, window.bottom - 1, HTCAPTION },
        { window.right, window.bottom, HTNOWHERE },
        { window.left - 1, window.top + 10, HTNOWHERE },
    };
    for (const Case& c : cases) {
        LRESULT answer = SendMessageW(tool->Handle(), WM_NCHITTEST, 0, MAKELPARAM(c.x, c.y));
        EXPECT_EQ(answer, c.answer) << c.x << "," << c.y;
    }
}

} // namespace
} // namespace kestrova::test

namespace kestrova::test {
namespace {

// Calls the page should never make, each made to a fresh tool: none may
// crash it or lose an event, and a run the tool starts still ends.
TEST(MainWndReliability, BadPageCallsNeitherCrashNorLoseEvents)
{
    const std::string rejected = "0 所选版本无效，未开始安装|finish 1";
    // The server has none of the packages.
    const std::string notInstalled = Utf8Of(NotInstalledTip(1));
    struct Case {
        const char* what;
        const char* script;
        std::vector<std::string> events;
        std::string pageCalls;
    };
    const Case cases[] = {
        { "a number for the list", "Install(12345678901234567890)", { "2/inst" }, rejected },
        { "an object for the list", "Install({})", { "2/inst" }, rejected },
        { "no list", "Install()", { "2/inst" }, rejected },
        { "a huge text", "Install(new Array(1000001).join('x'))", { "2/inst" }, rejected },
        { "an overlong list", "Install(new Array(200001).join('1,') + '1')", { "2/inst" }, rejected },
        { "a malformed list", "Install('1,,3')", { "2/inst" }, rejected },
        { "wrong drag arguments", "NCHitTest('x'); NCHitTest({}, []); NCHitEnd('y')", {}, "" },
        { "wrong feedback arguments", "FeedBack(null); FeedBack(new Array(100001).join('9'))", {}, "" },
        { "Install again during a run", "Install('6'); Install('6')", { "2/inst", "2/inst" },
          "50 正在下载.NET Framework 4.6，请稍后...|50 正在下载.NET Framework 4.6，请稍后...|"
          "98 正在等待安装完成，请稍后...|98 正在等待安装完成，请稍后...|"
          "100 " + notInstalled + "|100 " + notInstalled + "|"
          "finish 0|finish 0" },
        { "CloseWnd twice", "CloseWnd(); CloseWnd()", { "6/1", "6/1" }, "" },
        // The close posts the quit message; the window itself stays until it
        // is destroyed below, so the run's calls all reach the page.
        { "CloseWnd during a run", "Install('3'); CloseWnd()", { "2/inst", "6/1" },
          "50 正在下载.NET Framework 3.5，请稍后...|98 正在等待安装完成，请稍后...|100 " + notInstalled + "|finish 0" },
    };
    // Two runs report in the order their steps come: calls are compared
    // sorted.
    auto sorted = [](std::string text) {
        std::vector<std::string> parts;
        size_t start = 0;
        for (size_t bar; (bar = text.find('|', start)) != std::string::npos; start = bar + 1)
            parts.push_back(text.substr(start, bar - start));
        if (!text.empty())
            parts.push_back(text.substr(start));
        std::sort(parts.begin(), parts.end());
        return parts;
    };
    RecordingProgram browser("xdg-open");
    ProcessCtrl& control = ProcessCtrl::GetInstance();
    for (const Case& c : cases) {
        AppServer().Reset();
        ASSERT_TRUE(ResetToolState(60s)) << c.what << ": a run of the case before is still going";
        auto tool = std::make_unique<ToolWindow>();
        ASSERT_TRUE(PumpUntil([&] { return tool->PageShown(); }, 20s, tool->Dispatch())) << c.what;
        tool->RecordPageCalls();
        tool->Run(c.script);
        bool runs = std::string(c.script).find("Install('") != std::string::npos;
        bool closes = std::string(c.script).find("CloseWnd") != std::string::npos;
        if (c.pageCalls.empty()) {
            // Nothing should reach the page. Any run the call started has
            // made its page calls once it is over (each is a send to this
            // thread), and what was posted is handled with the queue.
            EXPECT_TRUE(PumpUntil([&] { return control.RunsInProgress() == 0; }, 60s, tool->Dispatch())) << c.what;
            PumpPending(tool->Dispatch());
        } else {
            // The page calls come from a worker; a slow (sanitizer) build
            // takes longer to get there.
            PumpUntil([&] { return sorted(tool->PageCalls()) == sorted(c.pageCalls); }, 60s, tool->Dispatch());
        }
        ASSERT_TRUE(WaitForEventReports()) << c.what;
        std::vector<std::string> events = ReportedEvents();
        ASSERT_FALSE(events.empty()) << c.what;
        events.erase(events.begin());
        EXPECT_EQ(events, c.events) << c.what;
        std::string calls = tool->PageCalls();
        EXPECT_EQ(sorted(calls), sorted(c.pageCalls)) << c.what << ": " << calls;
        EXPECT_EQ(tool->QuitPosted(), closes) << c.what;

        // The window goes, as after the loop; a run still going drops its
        // page calls and ends all the same. A page call the worker sent just
        // before the window went waits in this thread's queue until the
        // thread next looks at its messages, as on Windows, so the wait
        // pumps them.
        tool.reset();
        if (runs && closes) {
            EXPECT_TRUE(PumpUntil([&] { return control.RunsInProgress() == 0; }, 60s)) << c.what;
            EXPECT_EQ(control.ToolResultCode(), kToolResultInstalled)
                << c.what << ": the run outlived its window to its end";
        }
    }
}

} // namespace
} // namespace kestrova::test
