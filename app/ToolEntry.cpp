#include "app/ToolEntry.h"

#include "app/MainWnd.h"

#include "SkinUI/window/PaintManagerUI.h"

#include "services/ToolLogReporter.h"

#include <ole2.h>
#include <wbk.h>

using SkinUI::CPaintManagerUI;
using SkinUI::CSkinString;

namespace {

constexpr wchar_t kInitialTitle[] = L"Kestrova";
// The skin window takes the frame away.
constexpr DWORD kMainWindowStyle = WS_VISIBLE | WS_OVERLAPPEDWINDOW;
constexpr DWORD kMainWindowExStyle = WS_EX_WINDOWEDGE;

constexpr int kWindowNotCreatedExitCode = 1;

} // namespace

int RunTool(HINSTANCE instance)
{
    // First the framework's module and resource folder.
    CPaintManagerUI::SetInstance(instance);
    CSkinString skinFolder = CPaintManagerUI::GetInstancePath() + L"skin";
    CPaintManagerUI::SetResourcePath(skinFolder);

    // Then OLE and the engine, which must run before any view exists.
    if (FAILED(OleInitialize(nullptr)))
        return 0;
    wbkInit();

    // Then the main window, for the whole run.
    int exitCode = 0;
    {
        MainWnd window;
        if (window.Create(nullptr, kInitialTitle, kMainWindowStyle, kMainWindowExStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                          CW_USEDEFAULT, CW_USEDEFAULT, nullptr)) {
            window.CenterWindow();
            ::SetWindowTextW(window.GetHWND(), kMainWindowTitle);
            // The loop runs until the window posts the quit message.
            try {
                CPaintManagerUI::MessageLoop();
            } catch (...) {
                // Whatever escaped the loop, the shutdown below still runs.
            }
        } else {
            exitCode = kWindowNotCreatedExitCode;
        }

        // The window, and with it the page's view, goes before the engine
        // does; then OLE.
        if (HWND handle = window.GetHWND(); handle && ::IsWindow(handle))
            ::DestroyWindow(handle);
        wbkShutdown();
        OleUninitialize();
    }
    // The window is gone, but the close events may still be on their way:
    // the process ends once they have been reported or kept.
    WaitForEventReports();
    return exitCode;
}
