// The choice of display backend, made once per process from the environment.
#include "user/display/Display.h"

#include "user/display/X11Display.h"

#include "layer/Display.h"

#include <cstdlib>
#include <cstring>
#include <mutex>

namespace win32::user {

namespace {

enum class Backend { Headless, X11 };

Backend Chosen()
{
    static Backend backend = [] {
        const char* asked = std::getenv("KESTROVA_DISPLAY");
        if (asked && std::strcmp(asked, "headless") == 0)
            return Backend::Headless;
        const char* display = std::getenv("DISPLAY");
        bool wantX11 = (asked && std::strcmp(asked, "x11") == 0) || (!asked && display && *display);
        // Without a server to talk to the windows stay headless.
        return wantX11 && X11Display::Start() ? Backend::X11 : Backend::Headless;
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
    return !win32::user::DisplayIsHeadless();
}

bool win32::FlushDisplay()
{
    return win32::user::DisplayIsHeadless() || win32::user::X11Display::Flush();
}
