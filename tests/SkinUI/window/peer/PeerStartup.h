// What the display tests' skin programs share of starting: the skin folder
// from the first argument, the window placed at the second and third (40,
// 30 without them) at the size its skin gives, shown, and "ready x y width
// height" told once it is on the display.
#pragma once

#include "SkinUI/window/WindowImplBase.h"

#include <layer/Display.h>
#include <layer/PathMapping.h>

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
    const std::string folder = win32::UnmapLinuxPath(argv[1]);
    const std::wstring wideFolder(folder.begin(), folder.end());
    SkinUI::CPaintManagerUI::SetResourcePath(wideFolder.c_str());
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
    win32::FlushDisplay();
    RECT rc = {0, 0, 0, 0};
    ::GetWindowRect(window, &rc);
    std::printf("ready %d %d %d %d\n", static_cast<int>(rc.left), static_cast<int>(rc.top),
                static_cast<int>(rc.right - rc.left), static_cast<int>(rc.bottom - rc.top));
    std::fflush(stdout);
    return true;
}

} // namespace kestrova::test
