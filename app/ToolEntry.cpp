#include "app/ToolEntry.h"

#include "app/MainWnd.h"

#include "SkinUI/window/PaintManagerUI.h"

#include <ole2.h>
#include <wbk.h>

using SkinUI::CPaintManagerUI;
using SkinUI::CSkinString;

namespace {

constexpr wchar_t kInitialTitle[] = L"Kestrova";
// WS_VISIBLE | WS_OVERLAPPEDWINDOW; the skin window takes the frame away.
constexpr DWORD kMainWindowStyle = 0x10CF0000;
constexpr DWORD kMainWindowExStyle = WS_EX_WINDOWEDGE;

constexpr int kWindowNotCreatedExitCode = 1;

} // namespace

int RunTool(HINSTANCE instance)
{
    // Pass 1: the framework's module and resource folder.
    CPaintManagerUI::SetInstance(instance);
    CSkinString skinFolder = CPaintManagerUI::GetInstancePath() + L"skin";
    CPaintManagerUI::SetResourcePath(skinFolder);

    // Pass 2: OLE, then the engine, which must run before any view exists.
    if (FAILED(OleInitialize(nullptr)))
        return 0;
    wbkInit();

    // Pass 3: the main window, for the whole run.
    int exitCode = 0;
    {
        MainWnd window;
        if (window.Create(nullptr, kInitialTitle, kMainWindowStyle, kMainWindowExStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                          CW_USEDEFAULT, CW_USEDEFAULT, nullptr)) {
            window.CenterWindow();
            ::SetWindowTextW(window.GetHWND(), kMainWindowTitle);
            // Pass 4: the loop, until the window posts the quit message.
            try {
                CPaintManagerUI::MessageLoop();
            } catch (...) {
                // Whatever escaped the loop, the shutdown below still runs.
            }
        } else {
            exitCode = kWindowNotCreatedExitCode;
        }

        // Pass 5: the engine and OLE go before the window object does.
        wbkShutdown();
        OleUninitialize();
    }
    return exitCode;
}
