/*
 * Starts the tool's main window inside the test process and drives it from the test's thread. The
 * constructor makes the source tree the current folder and sets up the skin framework, OLE and the
 * engine before it creates, centres and titles the window; the destructor undoes this. Run passes
 * UTF-8 script to the window's web view, ClickAt injects input and pumps the queue through
 * Dispatch after each event, and PixelAt reads the painted surface. RecordPageCalls has to run
 * once the page is shown, because it wraps the page functions whose records PageCalls,
 * VersionStates and InstalledCalls read.
 */
#include "ToolWindow.h"

#include "MainWindowRecorder.h"

#include "SkinUI/window/PaintManagerUI.h"
#include "webview/WbkWebkitUI.h"

#include "platform/wbk/PageView.h"

#include <layer/InputInjection.h>
#include <layer/WindowSurface.h>

#include <ole2.h>
#include <wbk.h>

#include <vector>

namespace kestrova::test {

using SkinUI::CPaintManagerUI;

// Check boxes sit in rows of three, 186 pixels apart, with rows 40 apart: position 5 is column 4 %
// 3 = 1 and row 4 / 3 = 1, giving (220, 145). Positions start at 1.
PagePoint CheckBoxPoint(int position)
{
    return { 34 + 186 * ((position - 1) % 3), 105 + 40 * ((position - 1) / 3) };
}

ToolWindow::ToolWindow()
{
    // The previous folder is kept so the destructor can restore it; the source tree becomes
    // current so that the page's relative path resolves.
    wchar_t current[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, current);
    m_savedCurrentDirectory = current;
    SetCurrentDirectoryW(WindowsPathOf(KESTROVA_SOURCE_DIR).c_str());

    // The instance and the resource path must be set before Create loads the skin from that
    // folder.
    CPaintManagerUI::SetInstance(GetModuleHandleW(nullptr));
    CPaintManagerUI::SetResourcePath(WindowsPathOf(std::string(KESTROVA_SOURCE_DIR) + "/skin").c_str());
    OleInitialize(nullptr);
    wbkInit();
    m_window = std::make_unique<MainWnd>();
    m_window->Create(nullptr, L"Kestrova", 0x10CF0000, WS_EX_WINDOWEDGE, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                     CW_USEDEFAULT, nullptr);
    m_window->CenterWindow();
    SetWindowTextW(m_window->GetHWND(), L".Net Framework安装和卸载");
}

ToolWindow::~ToolWindow()
{
    wbkShutdown();
    OleUninitialize();
    m_window.reset();
    SetCurrentDirectoryW(m_savedCurrentDirectory.c_str());
}

bool ToolWindow::PageShown()
{
    // Both conditions are needed: the script proves the page has loaded, and the colour at (300,
    // 10) proves it has been painted.
    return Run("typeof initProgress") == "function" && PixelAt(300, 10) == 0x1E5AA8;
}

MessageDispatch ToolWindow::Dispatch()
{
    return [this](MSG& msg) {
        // A quit is only noted, not acted on, so the pump keeps running and the test can check
        // QuitPosted afterwards.
        if (msg.message == WM_QUIT) {
            m_quitPosted = true;
            return;
        }
        // A message the framework has already translated is not dispatched a second time.
        if (!CPaintManagerUI::TranslateMessage(&msg))
            PlainDispatch(msg);
    };
}

std::string ToolWindow::Run(const std::string& script)
{
    SkinUI::CWbkWebkitUI* view = m_window->GetWebView();
    // Until the window has a web view, every script gives an empty string.
    if (!view)
        return {};
    // UTF-8 never needs more UTF-16 units than bytes, so one wide character per byte plus the
    // terminator is enough. The count includes the terminator because the length is -1, so one is
    // dropped; a failed conversion gives 0 and an empty string.
    std::wstring wide(script.size() + 1, L'\0');
    int count = MultiByteToWideChar(CP_UTF8, 0, script.c_str(), -1, wide.data(), static_cast<int>(wide.size()));
    wide.resize(count > 0 ? static_cast<size_t>(count - 1) : 0);
    return Utf8Of(view->RunScript(wide.c_str()).GetData());
}

POINT ToolWindow::ScreenPoint(int x, int y) const
{
    POINT point = { x, y };
    ClientToScreen(m_window->GetHWND(), &point);
    return point;
}

void ToolWindow::ClickAt(int x, int y)
{
    POINT point = ScreenPoint(x, y);
    // Injected input is queued at once, so handling what is queued handles
    // it, and whatever it posts in turn.
    win32::InjectMouseMove(point.x, point.y);
    // Each injected event is handled before the next is injected, so the press arrives after the
    // pointer has moved.
    PumpPending(Dispatch());
    win32::InjectMouseButton(VK_LBUTTON, true);
    PumpPending(Dispatch());
    win32::InjectMouseButton(VK_LBUTTON, false);
    PumpPending(Dispatch());
}

uint32_t ToolWindow::PixelAt(int x, int y) const
{
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
    // 0xFFFFFFFF cannot be a masked colour, whose highest value is 0xFFFFFF, so it marks a failed
    // read or a point outside the surface.
    if (!win32::ReadWindowSurface(m_window->GetHWND(), pixels, &width, &height))
        return 0xFFFFFFFF;
    // The surface is the whole window; the skin window has no frame, so the
    // client area starts at its corner.
    if (x < 0 || y < 0 || x >= width || y >= height)
        return 0xFFFFFFFF;
    // The surface is row-major; the mask drops the top byte and keeps 0xRRGGBB.
    return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] & 0xFFFFFF;
}

void ToolWindow::RecordPageCalls()
{
    // Each wrapper records the call and then calls the original, so the page still behaves as
    // usual. toolStates is indexed by state.index, so a later state of a version overwrites an
    // earlier one and only the last is kept.
    Run("window.toolCalls = []; window.toolStates = []; window.toolInstalled = [];"
        "(function () {"
        "  var progress = initProgress, finish = NotifyFinish, show = ShowVersionState,"
        "      marks = ShowInstalledVersions;"
        "  initProgress = function (state) { toolCalls.push(state.progress_value + ' ' + state.progress_tip);"
        "                                    progress(state); };"
        "  NotifyFinish = function (code) { toolCalls.push('finish ' + code); finish(code); };"
        "  ShowVersionState = function (state) { toolStates[state.index] = state.position + ' ' + state.text;"
        "                                        show(state); };"
        "  ShowInstalledVersions = function (list) { toolInstalled.push(list); marks(list); };"
        "})();");
}

std::string ToolWindow::VersionStates()
{
    return Run("toolStates.join('|')");
}

std::string ToolWindow::InstalledCalls()
{
    return Run("toolInstalled.join('|')");
}

std::string ToolWindow::PageCalls()
{
    return Run("toolCalls.join('|')");
}

} // namespace kestrova::test
