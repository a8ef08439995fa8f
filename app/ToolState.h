// What the whole process knows of the tool's main window and of the outcome
// of its install runs. The values are shared by the UI thread and the
// install workers, so every one of them is atomic.
#pragma once

#include <windows.h>

#include <atomic>

// The main window; null before it is set up and again once it is gone. Every
// private message goes to this window.
extern std::atomic<HWND> MainWindowHandle;

// 1 until an install run has reached its end, 5 afterwards. Recorded when the
// window closes.
extern std::atomic<int> ToolResultCode;

// Becomes 1 when an install run has reached its end.
extern std::atomic<int> InstallFinishedFlag;

// Sends a private message from a worker thread to the main window and waits
// until the window has handled it. When the window is gone (never set up, or
// already closed and destroyed) the message is dropped and the answer is 0:
// a worker that outlives its window never reaches a window object that no
// longer exists.
LRESULT SendToMainWindow(UINT message, WPARAM wParam, LPARAM lParam);

// Posts a private message to the main window; false when there is none.
bool PostToMainWindow(UINT message, WPARAM wParam, LPARAM lParam);
