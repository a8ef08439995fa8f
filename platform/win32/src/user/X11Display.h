// The X11 display backend.
//
// A thread of its own holds the connection. It mirrors the top-level windows
// as X windows (showing their composed surfaces), turns X input into
// injected input, and carries messages posted between processes.
//
// Across processes a window is named on the display by two properties of its
// X window: the class name and the owning process's HWND. A foreign HWND is
// the X window id tagged with kForeignTag, so it can never collide with a
// window of this process.
#pragma once

#include <windows.h>

#include <cstdint>

namespace win32::user {

class X11Display {
public:
    // Connects to $DISPLAY and starts the backend thread. False when there
    // is no server to connect to (the caller stays headless).
    static bool Start();
    static X11Display& Instance();

    static constexpr uintptr_t kForeignTag = uintptr_t(1) << 48;
    static bool IsForeignHandle(HWND hwnd) { return reinterpret_cast<uintptr_t>(hwnd) & kForeignTag; }

    HWND FindForeignWindow(LPCWSTR className, LPCWSTR windowName);
    bool PostForeignMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    // Waits until the X windows match the top-level windows as they are now.
    void Flush();

private:
    X11Display() = default;
};

} // namespace win32::user
