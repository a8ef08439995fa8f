// Window regions and layered windows: the composed pixels and where the
// pointer goes.
#include "GdiTestSupport.h"
#include "MessageLog.h"

#include <layer/InputInjection.h>
#include <layer/WindowSurface.h>

#include <gtest/gtest.h>

#include <algorithm>

using namespace kestrova::test;

namespace {

using D = Delivery;

uint32_t ComposedAt(HWND hwnd, int x, int y)
{
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
    EXPECT_TRUE(win32::ComposeWindowSurface(hwnd, pixels, &width, &height));
    return pixels.at(static_cast<size_t>(y) * width + x);
}

void Paint(HWND hwnd, COLORREF color)
{
    HDC hdc = GetWindowDC(hwnd);
    RECT rect;
    GetWindowRect(hwnd, &rect);
    OffsetRect(&rect, -rect.left, -rect.top);
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(hdc, &rect, brush);
    DeleteObject(brush);
    ReleaseDC(hwnd, hdc);
}

// Which window a click at a screen point reaches. A click activates the
// window below and brings it up, so `top` is put back on top afterwards.
HWND ClickedWindow(int x, int y, HWND top)
{
    MessageLog::Instance().Clear();
    win32::InjectClick(x, y);
    PumpMessages();
    SetWindowPos(top, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    auto downs = MessageLog::Instance().Of(WM_LBUTTONDOWN);
    return downs.empty() ? nullptr : downs.front().hwnd;
}

TEST_F(WindowTest, WindowRegionCutsThePixelsAndThePointer)
{
    HWND below = Create(WS_POPUP | WS_VISIBLE, 0, 0, 200, 200);
    HWND shaped = Create(WS_POPUP | WS_VISIBLE, 50, 50, 100, 100);
    Paint(shaped, RGB(0x10, 0x20, 0x30));
    Log().Clear();
    ASSERT_TRUE(SetWindowRgn(shaped, CreateRectRgn(10, 10, 90, 90), TRUE));
    EXPECT_TRUE(Log().Contains({ { WM_WINDOWPOSCHANGING, D::Sent, 0, {}, shaped },
                                 { WM_NCCALCSIZE, D::Sent, TRUE, {}, shaped },
                                 { WM_WINDOWPOSCHANGED, D::Sent, 0, {}, shaped } }));
    EXPECT_EQ(ComposedAt(shaped, 5, 5), 0u);
    EXPECT_EQ(ComposedAt(shaped, 50, 50), 0xFF102030u);
    EXPECT_EQ(ClickedWindow(50 + 5, 50 + 5, shaped), below);
    EXPECT_EQ(ClickedWindow(50 + 50, 50 + 50, shaped), shaped);

    // GetWindowRgn copies the region; a new region frees the old one.
    HRGN copy = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetWindowRgn(shaped, copy), SIMPLEREGION);
    RECT box {};
    GetRgnBox(copy, &box);
    EXPECT_EQ(box.left, 10);
    EXPECT_EQ(box.bottom, 90);
    HRGN round = CreateRoundRectRgn(0, 0, 101, 101, 20, 20);
    ASSERT_TRUE(SetWindowRgn(shaped, round, FALSE));
    EXPECT_EQ(ComposedAt(shaped, 0, 0), 0u);
    EXPECT_EQ(ComposedAt(shaped, 5, 50), 0xFF102030u);
    ASSERT_TRUE(SetWindowRgn(shaped, nullptr, FALSE));
    EXPECT_EQ(GetObjectType(round), 0u);
    EXPECT_EQ(GetWindowRgn(shaped, copy), ERROR);
    EXPECT_EQ(ComposedAt(shaped, 0, 0), 0xFF102030u);
    DeleteObject(copy);
}

TEST_F(WindowTest, LayeredAttributesApplyAColourKeyAndConstantAlpha)
{
    HWND below = Create(WS_POPUP | WS_VISIBLE, 0, 0, 200, 200);
    HWND plain = Create(WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
    EXPECT_FALSE(SetLayeredWindowAttributes(plain, 0, 128, LWA_ALPHA));

    HWND layered = Create(WS_POPUP | WS_VISIBLE, 50, 50, 100, 100, nullptr, L"KestrovaTestWindow", WS_EX_LAYERED);
    Paint(layered, RGB(0xFF, 0x00, 0x80));
    HDC hdc = GetDC(layered);
    RECT keyed = { 0, 0, 20, 20 };
    HBRUSH key = CreateSolidBrush(RGB(1, 2, 3));
    FillRect(hdc, &keyed, key);
    DeleteObject(key);
    ReleaseDC(layered, hdc);

    ASSERT_TRUE(SetLayeredWindowAttributes(layered, RGB(1, 2, 3), 128, LWA_ALPHA | LWA_COLORKEY));
    EXPECT_EQ(ComposedAt(layered, 5, 5), 0u);
    EXPECT_EQ(ComposedAt(layered, 50, 50), 0x80800040u); // premultiplied by 128/255
    COLORREF gotKey = 0;
    BYTE gotAlpha = 0;
    DWORD gotFlags = 0;
    ASSERT_TRUE(GetLayeredWindowAttributes(layered, &gotKey, &gotAlpha, &gotFlags));
    EXPECT_EQ(gotKey, RGB(1, 2, 3));
    EXPECT_EQ(gotAlpha, 128);
    EXPECT_EQ(gotFlags, static_cast<DWORD>(LWA_ALPHA | LWA_COLORKEY));

    // Keyed-out pixels let the pointer through; the rest take it.
    EXPECT_EQ(ClickedWindow(50 + 5, 50 + 5, layered), below);
    EXPECT_EQ(ClickedWindow(50 + 50, 50 + 50, layered), layered);
    // Taking WS_EX_LAYERED off forgets the attributes.
    SetWindowLongW(layered, GWL_EXSTYLE, 0);
    EXPECT_EQ(ComposedAt(layered, 50, 50), 0xFFFF0080u);
    SetWindowLongW(layered, GWL_EXSTYLE, WS_EX_LAYERED);
    EXPECT_FALSE(GetLayeredWindowAttributes(layered, &gotKey, &gotAlpha, &gotFlags));
}

TEST_F(WindowTest, UpdateLayeredWindowShowsAPremultipliedPicture)
{
    HWND below = Create(WS_POPUP | WS_VISIBLE, 0, 0, 300, 300);
    HWND layered = Create(WS_POPUP | WS_VISIBLE, 10, 10, 20, 20, nullptr, L"KestrovaTestWindow", WS_EX_LAYERED);
    gdi_test::DibSurface picture(64, 48);
    picture.Fill(0x80402010u); // half-transparent, premultiplied
    picture.At(1, 1) = 0;      // fully transparent

    POINT to { 40, 50 };
    SIZE size { 64, 48 };
    POINT from { 0, 0 };
    BLENDFUNCTION blend { AC_SRC_OVER, 0, 255, AC_SRC_ALPHA };
    Log().Clear();
    ASSERT_TRUE(UpdateLayeredWindow(layered, nullptr, &to, &size, picture.dc, &from, 0, &blend, ULW_ALPHA));
    // The window moved and grew to the picture.
    RECT rect {};
    GetWindowRect(layered, &rect);
    EXPECT_EQ(rect.left, 40);
    EXPECT_EQ(rect.top, 50);
    EXPECT_EQ(rect.right - rect.left, 64);
    EXPECT_EQ(rect.bottom - rect.top, 48);
    EXPECT_TRUE(Log().Contains({ { WM_WINDOWPOSCHANGED, D::Sent, 0, {}, layered } }));
    EXPECT_EQ(ComposedAt(layered, 10, 10), 0x80402010u);
    EXPECT_EQ(ComposedAt(layered, 1, 1), 0u);
    EXPECT_EQ(ClickedWindow(40 + 1, 50 + 1, layered), below);
    EXPECT_EQ(ClickedWindow(40 + 10, 50 + 10, layered), layered);

    // A constant alpha scales the whole picture.
    blend.SourceConstantAlpha = 128;
    ASSERT_TRUE(UpdateLayeredWindow(layered, nullptr, nullptr, nullptr, picture.dc, &from, 0, &blend, ULW_ALPHA));
    EXPECT_EQ(ComposedAt(layered, 10, 10), 0x40201008u);

    // A source rectangle past the bitmap is refused and changes nothing.
    POINT past { 10, 0 };
    EXPECT_FALSE(UpdateLayeredWindow(layered, nullptr, nullptr, nullptr, picture.dc, &past, 0, &blend, ULW_ALPHA));
    EXPECT_EQ(ComposedAt(layered, 10, 10), 0x40201008u);

    // A click-through layered window never takes the pointer.
    SetWindowLongW(layered, GWL_EXSTYLE, WS_EX_LAYERED | WS_EX_TRANSPARENT);
    EXPECT_EQ(ClickedWindow(40 + 10, 50 + 10, layered), below);

    // Once SetLayeredWindowAttributes is used, pictures are refused until
    // the layered style is taken off and put back.
    ASSERT_TRUE(SetLayeredWindowAttributes(layered, 0, 255, LWA_ALPHA));
    EXPECT_FALSE(UpdateLayeredWindow(layered, nullptr, nullptr, nullptr, picture.dc, &from, 0, &blend, ULW_ALPHA));
    SetWindowLongW(layered, GWL_EXSTYLE, 0);
    SetWindowLongW(layered, GWL_EXSTYLE, WS_EX_LAYERED);
    EXPECT_TRUE(UpdateLayeredWindow(layered, nullptr, nullptr, nullptr, picture.dc, &from, 0, &blend, ULW_ALPHA));
    COLORREF key = 0;
    BYTE alpha = 0;
    DWORD flags = 0;
    EXPECT_FALSE(GetLayeredWindowAttributes(layered, &key, &alpha, &flags));
    HWND plain = Create(WS_POPUP, 0, 0, 10, 10);
    EXPECT_FALSE(UpdateLayeredWindow(plain, nullptr, nullptr, nullptr, picture.dc, &from, 0, &blend, ULW_ALPHA));
}

TEST_F(WindowTest, ALayeredPictureShowsItselfAloneWhicheverPicturesCameBefore)
{
    // Pictures follow one another in one window and across windows that
    // come and go (the storage of one let go serves the next): each shows
    // all of itself and nothing of those before it, in either way of
    // copying (as it is, or scaled by a constant alpha).
    struct Step {
        bool newWindow;
        SIZE size;
        uint32_t pixel;
        BYTE constantAlpha;
        uint32_t shown;
    };
    const Step steps[] = {
        { true, { 120, 90 }, 0xFF204060u, 255, 0xFF204060u },
        { true, { 50, 40 }, 0x80402010u, 255, 0x80402010u },
        { false, { 30, 70 }, 0xFF808080u, 128, 0x80404040u },
        { true, { 130, 100 }, 0x40102030u, 255, 0x40102030u },
        { false, { 20, 10 }, 0xFF0000FFu, 255, 0xFF0000FFu },
    };
    HWND layered = nullptr;
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << step.size.cx << "x" << step.size.cy);
        if (step.newWindow) {
            if (layered)
                DestroyWindow(layered);
            layered = Create(WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr, L"KestrovaTestWindow", WS_EX_LAYERED);
        }
        gdi_test::DibSurface picture(step.size.cx, step.size.cy);
        picture.Fill(step.pixel);
        SIZE size = step.size;
        POINT from { 0, 0 };
        BLENDFUNCTION blend { AC_SRC_OVER, 0, step.constantAlpha, AC_SRC_ALPHA };
        ASSERT_TRUE(UpdateLayeredWindow(layered, nullptr, nullptr, &size, picture.dc, &from, 0, &blend, ULW_ALPHA));
        std::vector<uint32_t> pixels;
        int width = 0, height = 0;
        ASSERT_TRUE(win32::ComposeWindowSurface(layered, pixels, &width, &height));
        EXPECT_EQ(width, step.size.cx);
        EXPECT_EQ(height, step.size.cy);
        ASSERT_EQ(pixels.size(), static_cast<size_t>(step.size.cx) * step.size.cy);
        EXPECT_EQ(std::count(pixels.begin(), pixels.end(), step.shown), static_cast<long>(pixels.size()));
    }
    DestroyWindow(layered);
}

TEST_F(WindowTest, LayeredWindowCallsAreExportedByUser32)
{
    HMODULE user32 = GetModuleHandleW(L"User32.dll");
    ASSERT_NE(user32, nullptr);
    EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(user32, "SetLayeredWindowAttributes")),
              reinterpret_cast<void*>(&SetLayeredWindowAttributes));
}

} // namespace
