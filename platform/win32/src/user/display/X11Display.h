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
#include <optional>
#include <string>

namespace win32::user {

namespace X11Display {

// Connects to $DISPLAY, reads the screen's monitors and starts the backend
// thread. False, with the reason in `failure`, when the display cannot be
// opened.
bool Start(std::string& failure);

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

// Makes this process the owner of the CLIPBOARD selection with the text,
// and waits until the server knows it. Requests from other clients are
// answered on the backend thread; when another client takes the selection,
// the clipboard is told (user/Clipboard.h).
void ClaimClipboard(const std::wstring& text);

// The text of the CLIPBOARD selection's owner, asked for as UTF-8 on a
// connection of the caller's own; nothing without an owner or an answer.
// The process's own selection is not read through the server.
std::optional<std::wstring> ReadClipboard();

// Rings the bell, from the backend's thread.
void RingBell();

// Waits until the X windows match the top-level windows as they are now.
bool Flush();

} // namespace X11Display

} // namespace win32::user
