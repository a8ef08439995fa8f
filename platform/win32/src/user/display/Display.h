// The display backend behind the window manager.
//
// Headless (the default without a display) shows nothing; everything else
// behaves the same. The X11 backend shows every top-level window as an X
// window, feeds the X input events back through the input injection API and
// lets processes on the same display find and post to each other's windows.
//
// KESTROVA_DISPLAY chooses: "headless", "x11", or anything else for X11
// exactly when DISPLAY is set. A display asked for that cannot be opened is
// not replaced by headless: the reason goes to standard error and no window
// can be created, as in a session without a desktop.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace win32::user {

// True when no display shows the windows (nobody can press a button).
bool DisplayIsHeadless();

// True when a display was asked for and could not be opened.
bool DisplayIsUnavailable();

// Starts the chosen backend on first use; later calls do nothing.
void EnsureDisplay();

// Another process's top-level window on the same display, found by class
// name (and title when given). Null without a display or without a match.
HWND FindForeignWindow(LPCWSTR className, LPCWSTR windowName);

// True when `hwnd` names a window of another process (a FindForeignWindow
// answer).
bool IsForeignWindow(HWND hwnd);

// Delivers a posted message to another process's window.
bool PostForeignMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// The display's clipboard (X: the CLIPBOARD selection, as UTF-8 text).
// Claiming makes this process its owner with the given text; without a
// display it does nothing. Reading asks the display's owner for its text:
// nothing when there is no display, no owner, or the owner has no text.
void ClaimDisplayClipboard(const std::wstring& text);
std::optional<std::wstring> ReadDisplayClipboard();

// Rings the display's bell (X: XBell); nothing without a display.
void RingDisplayBell();

} // namespace win32::user
