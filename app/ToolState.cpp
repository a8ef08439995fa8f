#include "app/ToolState.h"

std::atomic<HWND> MainWindowHandle { nullptr };
std::atomic<bool> CloseRequestedByPage { false };

LRESULT SendToMainWindow(UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND window = MainWindowHandle.load();
    if (!window)
        return 0;
    // A window destroyed between the load and the send is no longer a
    // window: the send then fails at once and answers 0.
    return SendMessageW(window, message, wParam, lParam);
}

bool PostToMainWindow(UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND window = MainWindowHandle.load();
    return window && PostMessageW(window, message, wParam, lParam);
}
