// What the display tests' skin programs share of starting: the skin folder
// from the first argument, the window placed at the second and third (40,
// 30 without them) at the size its skin gives, shown, and "ready x y width
// height" told once it is on the display.
//
// They are plain Win32 programs (the sample skin program is built for
// Windows too): the folder is a Windows path ("Z:\..." for a Linux folder,
// as Wine names it), and GdiFlush sends what they drew to the screen before
// they tell it is there.
#pragma once

#include "SkinUI/window/WindowImplBase.h"

#include <cstdio>
#include <string>

namespace kestrova::test {

// Takes the skin folder from argv[1]; false, with the usage told, without
// one. skinFile names the folder's skin in the usage.
inline bool UsePeerSkinFolder(int argc, char** argv, const char* skinFile)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <folder of %s> [x y]\n", argv[0], skinFile);
        return false;
    }
    SkinUI::CPaintManagerUI::SetInstance(::GetModuleHandleW(nullptr));
    // The arguments are in the ANSI code page, as Windows hands them to main.
    const int size = ::MultiByteToWideChar(CP_ACP, 0, argv[1], -1, nullptr, 0);
    if (size <= 1) {
        std::fprintf(stderr, "%s: the skin folder's name cannot be read\n", argv[0]);
        return false;
    }
    std::wstring folder(static_cast<size_t>(size), L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, argv[1], -1, folder.data(), size);
    SkinUI::CPaintManagerUI::SetResourcePath(folder.c_str());
    return true;
}

// Creates the window without a size, as skin windows are, places it, shows
// it and tells it is ready; false when it could not be created.
inline bool ShowPeerWindow(SkinUI::WindowImplBase& window, LPCWSTR title, int argc, char** argv)
{
    const int x = argc > 3 ? std::stoi(argv[2]) : 40;
    const int y = argc > 3 ? std::stoi(argv[3]) : 30;
    if (!window.Create(nullptr, title, WS_POPUP | WS_CAPTION, 0, 0, 0, 0, 0))
        return false;
    ::SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    window.ShowWindow(true, true);
    ::UpdateWindow(window);
    ::GdiFlush();
    RECT rc = {0, 0, 0, 0};
    ::GetWindowRect(window, &rc);
    std::printf("ready %d %d %d %d\n", static_cast<int>(rc.left), static_cast<int>(rc.top),
                static_cast<int>(rc.right - rc.left), static_cast<int>(rc.bottom - rc.top));
    std::fflush(stdout);
    return true;
}

} // namespace kestrova::test
