// What the display peer's shadow scene shows, shared with the test that
// reads it back from the screen.
#pragma once

#include <windows.h>

#include <algorithm>

constexpr COLORREF kBackdropColour = RGB(40, 120, 200);
constexpr COLORREF kSecondBackdropColour = RGB(200, 160, 40);
constexpr int kBackdropWidth = 400;
constexpr int kBackdropHeight = 300;
constexpr RECT kWindowPlace { 120, 100, 220, 180 };
constexpr int kShadowBand = 20;
constexpr int kShadowStep = 60;
constexpr wchar_t kShadowClass[] = L"KestrovaShadowPicture";

// The shadow's alpha at (x, y) of a `width` × `height` picture whose window
// sits kShadowBand pixels in from every side: 0 over the window, then
// falling outward, pixel by pixel, from 230 to 11.
inline int ShadowAlphaAt(int x, int y, int width, int height)
{
    const int outside = std::max({ kShadowBand - x, kShadowBand - y, x - (width - 1 - kShadowBand),
                                   y - (height - 1 - kShadowBand), 0 });
    return outside == 0 ? 0 : 230 * (kShadowBand + 1 - outside) / kShadowBand;
}
