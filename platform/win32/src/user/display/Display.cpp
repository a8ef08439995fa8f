// The choice of display backend, made once per process from the environment.
#include "user/display/Display.h"

#include "user/display/X11Display.h"

#include "gdi/DisplayFlush.h"

#include "layer/Display.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace win32::user {

namespace {

enum class Backend { Headless, X11, Unavailable };

// A display is asked for with KESTROVA_DISPLAY=x11, or with DISPLAY set and
// KESTROVA_DISPLAY not "headless".
bool DisplayAsked()
{
    const char* asked = std::getenv("KESTROVA_DISPLAY");
    if (asked && std::strcmp(asked, "headless") == 0)
        return false;
    if (asked && std::strcmp(asked, "x11") == 0)
        return true;
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

Backend Chosen()
{
    static Backend backend = [] {
        if (!DisplayAsked())
            return Backend::Headless;
        std::string failure;
        if (X11Display::Start(failure)) {
            // GdiFlush now sends the windows' drawing to the screen.
            SetDisplayFlush(&X11Display::Flush);
            return Backend::X11;
        }
        // Going on headless would leave the user waiting for windows that
        // never show: the program cannot create any, and the user reads why.
        std::fprintf(stderr, "%s: %s; no window can be shown (KESTROVA_DISPLAY=headless runs without a display)\n",
                     program_invocation_short_name, failure.c_str());
        return Backend::Unavailable;
    }();
    return backend;
}

} // namespace

void EnsureDisplay()
{
    Chosen();
}

bool DisplayIsHeadless()
{
    return Chosen() == Backend::Headless;
}

bool DisplayIsUnavailable()
{
    return Chosen() == Backend::Unavailable;
}

HWND FindForeignWindow(LPCWSTR className, LPCWSTR windowName)
{
    return Chosen() == Backend::X11 ? X11Display::FindForeignWindow(className, windowName) : nullptr;
}

bool IsForeignWindow(HWND hwnd)
{
    return Chosen() == Backend::X11 && X11Display::IsForeignHandle(hwnd);
}

bool PostForeignMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return Chosen() == Backend::X11 && X11Display::PostForeignMessage(hwnd, message, wParam, lParam);
}

void ClaimDisplayClipboard(const std::wstring& text)
{
    if (Chosen() == Backend::X11)
        X11Display::ClaimClipboard(text);
}

std::optional<std::wstring> ReadDisplayClipboard()
{
    if (Chosen() != Backend::X11)
        return std::nullopt;
    return X11Display::ReadClipboard();
}

void RingDisplayBell()
{
    if (Chosen() == Backend::X11)
        X11Display::RingBell();
}

} // namespace win32::user

bool win32::DisplayIsX11()
{
    return win32::user::Chosen() == win32::user::Backend::X11;
}

bool win32::FlushDisplay()
{
    return win32::user::Chosen() != win32::user::Backend::X11 || win32::user::X11Display::Flush();
}
