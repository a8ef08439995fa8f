// The main window as the whole process knows it: the UI thread sets it, and
// the install workers send their page calls to it from their own threads,
// so the handle is atomic. The outcome of install runs is ProcessCtrl's.
#pragma once

#include <windows.h>

#include <atomic>

// The main window; null before it is set up and again once it is gone. Every
// private message goes to this window.
extern std::atomic<HWND> MainWindowHandle;

// Set by the page's "CloseWnd" for the close it sends: the page asks the
// user itself before it closes during a run, so the window does not ask
// again. Read and cleared by the window's close handling.
extern std::atomic<bool> CloseRequestedByPage;

// Sends a private message from a worker thread to the main window and waits
// until the window has handled it. When the window is gone (never set up, or
// already closed and destroyed) the message is dropped and the answer is 0:
// a worker that outlives its window never reaches a window object that no
// longer exists.
LRESULT SendToMainWindow(UINT message, WPARAM wParam, LPARAM lParam);

// Posts a private message to the main window; false when there is none.
bool PostToMainWindow(UINT message, WPARAM wParam, LPARAM lParam);
