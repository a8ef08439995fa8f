// The second process of the display tests, run on a display of the test's
// own with KESTROVA_DISPLAY=x11.
//
//   DisplayPeer host    shows a window of the host platform's class, prints
//                       "ready" once the display has it, and waits (10 s at
//                       most) for the closing notice; prints "received
//                       <message> <wParam>" and exits 0 when it arrives.
//   DisplayPeer notify  finds the host window and posts it the closing notice
//                       of a finished install; exits 0 when it was posted.
#include "services/HostPlatformWindow.h"

#include <layer/Display.h>

#include <windows.h>

#include <cstdio>
#include <cstring>

namespace {

int RunHost()
{
    WNDCLASSEXW wc {};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = L"ZarvelToolsMainWnd";
    if (!RegisterClassExW(&wc))
        return 10;
    HWND host = CreateWindowExW(0, L"ZarvelToolsMainWnd", L"host", WS_POPUP | WS_VISIBLE, 10, 10, 120, 80, nullptr,
                                nullptr, nullptr, nullptr);
    if (!host || !win32::DisplayIsX11() || !win32::FlushDisplay())
        return 11;
    std::printf("ready\n");
    std::fflush(stdout);

    SetTimer(host, 1, 10000, nullptr);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (msg.hwnd == host && msg.message == kHostClosingMessage) {
            std::printf("received %u %lu\n", msg.message, static_cast<unsigned long>(msg.wParam));
            return 0;
        }
        if (msg.message == WM_TIMER)
            return 12;
        DispatchMessageW(&msg);
    }
    return 13;
}

int RunNotify()
{
    HWND host = FindHostPlatformWindow();
    if (!host)
        return 20;
    // The found window is another process's: posting to it goes through
    // the display.
    if (IsWindow(host))
        return 21;
    PostHostClosingNotice(host, 1);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "host") == 0)
        return RunHost();
    if (argc == 2 && std::strcmp(argv[1], "notify") == 0)
        return RunNotify();
    std::fprintf(stderr, "usage: %s host|notify\n", argv[0]);
    return 2;
}
