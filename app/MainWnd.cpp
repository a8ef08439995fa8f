#include "app/MainWnd.h"

#include "app/ClientPageAddress.h"
#include "app/InstalledMarks.h"
#include "app/MainWindowMessages.h"
#include "app/PageBridge.h"
#include "app/ProcessCtrl.h"
#include "app/ToolState.h"

#include "services/EventStates.h"
#include "services/PathConfig.h"
#include "services/TextConversion.h"
#include "services/ToolLogReporter.h"

#include "webview/WbkWebkitUI.h"

#include <windows.h>

#include <cstdio>
#include <string>

using SkinUI::CControlUI;
using SkinUI::CSkinString;
using SkinUI::CWbkWebkitUI;

namespace {

constexpr wchar_t kWebViewName[] = L"wbkWnd";

// The page's own functions the window calls: the question before a close
// that would leave versions uninstalled, and the note that no browser could
// be started for the feedback page.
constexpr wchar_t kAskToCloseFunction[] = L"AskToClose";
constexpr wchar_t kFeedBackNotOpenedFunction[] = L"FeedBackNotOpened";

// The page's documentReady callback: the page has painted its first picture.
// The debug line lets a start-up measurement see that moment from outside.
// Then the page learns which versions the prefix already has, from a thread
// of its own (reading them may wait for Wine).
void ShowMainWindow(wbkPageCallbacks*, const wchar_t*)
{
    if (HWND window = MainWindowHandle.load())
        ShowWindow(window, SW_SHOW);
    OutputDebugStringA("Kestrova: page shown\n");
    StartInstalledVersionsReport();
}

std::wstring TextOrEmpty(LPCWSTR text)
{
    return text ? std::wstring(text) : std::wstring();
}

} // namespace

MainWnd::MainWnd()
    : m_pWebView(nullptr)
    , m_pageCallbacks {}
{
}

MainWnd::~MainWnd()
{
    HWND self = m_hWnd;
    MainWindowHandle.compare_exchange_strong(self, nullptr);
    if (m_hWnd && ::IsWindow(m_hWnd))
        ::DestroyWindow(m_hWnd);
}

LPCWSTR MainWnd::GetWindowClassName() const
{
    return L"MainWnd";
}

CSkinString MainWnd::GetLayoutFileName()
{
    return L"main_wnd.xml";
}

LRESULT MainWnd::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    switch (uMsg) {
    case UM_DRAG_MOVE:
        OnDragMove(static_cast<int>(static_cast<INT_PTR>(wParam)), static_cast<int>(lParam));
        return 1;
    case UM_CALL_PAGE:
        OnCallPage(reinterpret_cast<LPCWSTR>(wParam), reinterpret_cast<LPCWSTR>(lParam));
        return 1;
    case UM_OPEN_CLIENT_PAGE:
        OnOpenClientPage(static_cast<int>(static_cast<INT_PTR>(wParam)));
        return 1;
    case UM_INSTALL_FINISHED:
        OnInstallFinished(static_cast<int>(static_cast<INT_PTR>(wParam)));
        return 1;
    case UM_START_INSTALL:
        OnStartInstall(reinterpret_cast<LPCWSTR>(wParam));
        return 1;
    default:
        return WindowImplBase::HandleMessage(uMsg, wParam, lParam);
    }
}

void MainWnd::InitWindow()
{
    RecordEvent(kEventToolStarted, "", "");
    MainWindowHandle.store(m_hWnd);

    m_pWebView = FindWebView();
    if (!m_pWebView)
        return;

    // The functions exist before the page's scripts run.
    BindPageFunctions();
    m_pageCallbacks.documentReady = &ShowMainWindow;
    m_pWebView->SetPageCallbacks(&m_pageCallbacks);

    std::string page;
    GetConfigPath("mainhtml", page);
    m_pWebView->OpenDocument(AnsiToWide(page).c_str());
}

LRESULT MainWnd::OnClose(UINT, WPARAM, LPARAM, BOOL& bHandled)
{
    // The default processing would destroy the window.
    bHandled = TRUE;
    ProcessCtrl& control = ProcessCtrl::GetInstance();
    // A close that would leave versions uninstalled is asked about first, in
    // the page; the page's own close button asks before it calls CloseWnd.
    bool fromPage = CloseRequestedByPage.exchange(false);
    if (!fromPage && control.RunsInstalling() > 0 && FindWebView()) {
        CallPage(kAskToCloseFunction, L"");
        return 1;
    }
    // The window goes at once; the close events still go out, in order,
    // before the process ends (RunTool waits for them).
    ::ShowWindow(m_hWnd, SW_HIDE);
    char result[16];
    std::snprintf(result, sizeof result, "%d", control.ToolResultCode());
    RecordEvent(kEventToolClosing, result, "");
    NotifyHostClosing(control.InstallFinishedFlag());
    ::PostQuitMessage(0);
    return 1;
}

LRESULT MainWnd::OnNcHitTest(UINT, WPARAM, LPARAM lParam, BOOL& bHandled)
{
    POINT point = { static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam)) };
    RECT client = {};
    ::GetClientRect(m_hWnd, &client);
    POINT topLeft = { client.left, client.top };
    POINT bottomRight = { client.right, client.bottom };
    ::ClientToScreen(m_hWnd, &topLeft);
    ::ClientToScreen(m_hWnd, &bottomRight);
    RECT screen = { topLeft.x, topLeft.y, bottomRight.x, bottomRight.y };
    bHandled = TRUE;
    return ::PtInRect(&screen, point) ? HTCAPTION : HTNOWHERE;
}

LRESULT MainWnd::HandleCustomMessage(UINT, WPARAM, LPARAM, BOOL& bHandled)
{
    bHandled = FALSE;
    return 0;
}

void MainWnd::Notify(SkinUI::TNotifyUI& msg)
{
    WindowImplBase::Notify(msg);
}

CControlUI* MainWnd::CreateControl(LPCWSTR pstrClass)
{
    if (pstrClass && CSkinString(pstrClass).CompareNoCase(L"wbkWebkit") == 0)
        return new CWbkWebkitUI;
    return nullptr;
}

CWbkWebkitUI* MainWnd::FindWebView()
{
    CControlUI* control = m_pm.FindControl(kWebViewName);
    if (!control || !control->GetInterface(L"WbkWebkit"))
        return nullptr;
    return static_cast<CWbkWebkitUI*>(control);
}

void MainWnd::OnDragMove(int dx, int dy)
{
    // A drag begins in the page's title band; the window follows it wherever
    // the pointer has gone since, out of the band too.
    RECT window = {};
    if (!::GetWindowRect(m_hWnd, &window))
        return;
    ::MoveWindow(m_hWnd, ClampToInt(static_cast<long long>(window.left) + dx),
                 ClampToInt(static_cast<long long>(window.top) + dy), window.right - window.left,
                 window.bottom - window.top, TRUE);
}

void MainWnd::OnCallPage(LPCWSTR pstrFunction, LPCWSTR pstrArgument)
{
    // The sender waits for this handler, so its texts are valid here; they
    // are copied before anything else runs.
    CallPage(TextOrEmpty(pstrFunction), TextOrEmpty(pstrArgument));
}

void MainWnd::CallPage(const std::wstring& function, std::wstring argument)
{
    m_pWebView = FindWebView();
    if (!m_pWebView)
        return;
    // A line break would end the statement inside the page's script.
    std::erase(argument, L'\n');
    std::erase(argument, L'\r');
    m_pWebView->RunScript((function + L"(" + argument + L");").c_str());
}

void MainWnd::OnInstallFinished(int code)
{
    m_pWebView = FindWebView();
    if (!m_pWebView)
        return;
    CSkinString script;
    script.Format(L"%s(%d);", L"NotifyFinish", code);
    m_pWebView->RunScript(script);
}

void MainWnd::OnOpenClientPage(int page)
{
    std::string address;
    if (!OpenClientPage(page, address))
        CallPage(kFeedBackNotOpenedFunction, L"");
}

void MainWnd::OnStartInstall(LPCWSTR pstrVersionList)
{
    // The list belongs to the sender; the run keeps a copy of its own.
    ProcessCtrl::GetInstance().StartInstall(TextOrEmpty(pstrVersionList));
}
