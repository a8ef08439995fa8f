/*
 * Start always reports failure, no foreign window is ever found or posted to, and Flush returns at
 * once.
 */
#include "user/X11Display.h"
namespace win32::user {
bool X11Display::Start() { return false; }
// The single instance is constructed on the first call.
X11Display& X11Display::Instance() { static X11Display d; return d; }
HWND X11Display::FindForeignWindow(LPCWSTR, LPCWSTR) { return nullptr; }
bool X11Display::PostForeignMessage(HWND, UINT, WPARAM, LPARAM) { return false; }
void X11Display::Flush() {}
}
