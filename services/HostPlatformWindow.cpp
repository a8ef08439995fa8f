// Finding and notifying the host tools platform's main window.
#include "services/HostPlatformWindow.h"

const char kHostPlatformWindowClass[] = "ZarvelToolsMainWnd";

HWND FindHostPlatformWindow()
{
    // The host is another program: its window is found by class alone.
    return FindWindowA(kHostPlatformWindowClass, NULL);
}

void PostHostClosingNotice(HWND host, int installFinished)
{
    if (host)
        PostMessageW(host, kHostClosingMessage, static_cast<WPARAM>(installFinished), 0);
}
