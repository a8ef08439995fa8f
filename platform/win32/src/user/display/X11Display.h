// The X11 display backend.
//
// A thread of its own holds the connection. It mirrors the top-level windows
// as X windows showing their composed surfaces, turns X input into injected
// input, and delivers messages that other processes post to our windows.
//
// Across processes a window is named on the display by two properties of its
// X window: its class name and its HWND in the owning process. A foreign
// HWND is the X window id tagged with kForeignTag, so it never collides with
// a window of this process.
#pragma once

#include <windows.h>

#include <cstdint>

namespace win32::user {

namespace X11Display {

// Connects to $DISPLAY and starts the backend thread. False when there is no
// server to connect to (the caller stays headless).
bool Start();

constexpr uintptr_t kForeignTag = uintptr_t(1) << 48;
inline bool IsForeignHandle(HWND hwnd)
{
    return reinterpret_cast<uintptr_t>(hwnd) & kForeignTag;
}

// Another process's top-level window by class name (and title when given).
HWND FindForeignWindow(LPCWSTR className, LPCWSTR windowName);

// Delivers a posted message to another process's window as an X client
// message.
bool PostForeignMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Waits until the X windows match the top-level windows as they are now.
bool Flush();

} // namespace X11Display

} // namespace win32::user
