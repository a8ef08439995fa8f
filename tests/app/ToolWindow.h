// The tool's main window started in the test's own process the way the
// tool's entry starts it: the framework's instance and skin folder (the
// source tree's skin/), OLE and the engine, the window created, centred and
// titled, the source tree as the current folder so that the page
// (.\tpl\index.html) is found. The test's thread is the UI thread: it pumps
// messages while it waits, and plays the user with the layer's input
// injection, at points of the page.
#pragma once

#include "app/MainWnd.h"

#include "support/PumpUntil.h"

#include <windows.h>

#include <memory>
#include <string>

namespace kestrova::test {

class ToolWindow {
public:
    ToolWindow();
    // Shuts the engine and OLE down, then destroys the window, as the entry
    // does after its loop; puts the current folder back.
    ~ToolWindow();
    ToolWindow(const ToolWindow&) = delete;
    ToolWindow& operator=(const ToolWindow&) = delete;

    MainWnd& Window() { return *m_window; }
    HWND Handle() const { return m_window->GetHWND(); }

    // Whether the page has loaded and painted its first picture.
    bool PageShown();

    // How the tool's messages are dispatched while a test waits
    // (PumpUntil): as the framework's loop does, except that a quit message
    // is noted (QuitPosted) and not acted on.
    MessageDispatch Dispatch();
    bool QuitPosted() const { return m_quitPosted; }

    // Runs a script in the page; its value as UTF-8 text.
    std::string Run(const std::string& script);

    // A click of the left button at a point of the page (window client
    // coordinates), given as a person would: pointer, press, release, each
    // handled before the next comes.
    void ClickAt(int x, int y);
    // The point of the page on the screen.
    POINT ScreenPoint(int x, int y) const;

    // The colour (0xRRGGBB) the window shows at a point of the page.
    uint32_t PixelAt(int x, int y) const;

    // Keeps every call the page gets from the tool, in order, as
    // "<percent> <tip>" and "finish <code>"; read them with PageCalls().
    // The page's own calls are kept apart: the last state of each version
    // of the run (VersionStates) and the installed marks (InstalledCalls).
    void RecordPageCalls();
    std::string PageCalls();
    // "<position> <text>" of each version of the run, by its place in the
    // list, joined by "|".
    std::string VersionStates();
    // The argument of each ShowInstalledVersions call, joined by "|".
    std::string InstalledCalls();

private:
    std::wstring m_savedCurrentDirectory;
    std::unique_ptr<MainWnd> m_window;
    bool m_quitPosted = false;
};

// Points of the page (tpl/index.html) in the window.
struct PagePoint {
    int x, y;
};
// The check box of catalogue position 1 to 6.
PagePoint CheckBoxPoint(int position);
constexpr PagePoint kInstallPoint = { 84, 202 };
// The confirmation's buttons, while it is shown.
constexpr PagePoint kConfirmClosePoint = { 134, 231 };
constexpr PagePoint kConfirmStayPoint = { 261, 231 };
constexpr PagePoint kUninstallPoint = { 220, 202 };
constexpr PagePoint kClosePoint = { 598, 22 };
constexpr PagePoint kFeedbackPoint = { 572, 383 };
// The edge of the finished panel: green when every version installed, red
// when some did not.
constexpr PagePoint kFinishedEdgePoint = { 25, 250 };
constexpr uint32_t kFinishedEdgeColour = 0x38A169;
constexpr uint32_t kFailedEdgeColour = 0xC53030;

} // namespace kestrova::test
