// The painting protocol: WM_PAINT only while something is invalid, the paint
// rectangle, erasing, and drawing into the top-level surface.
#include "MessageLog.h"

#include "layer/WindowSurface.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>

using namespace kestrova::test;

namespace {

using D = Delivery;

TEST_F(WindowTest, PaintIsGeneratedOnlyWhileSomethingIsInvalid)
{
    HWND hwnd = Create(WS_POPUP | WS_VISIBLE, 0, 0, 100, 80);
    PumpMessages(); // the first paint after showing
    Log().Clear();
    MSG msg;
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE));

    RECT part { 10, 10, 20, 30 };
    InvalidateRect(hwnd, &part, FALSE);
    RECT update {};
    EXPECT_TRUE(GetUpdateRect(hwnd, &update, FALSE));
    EXPECT_EQ(update.left, 10);
    EXPECT_EQ(update.bottom, 30);
    // Paint stays until the window is validated, however often it is peeked.
    EXPECT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_PAINT));
    EXPECT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_PAINT));

    PAINTSTRUCT ps {};
    HDC hdc = BeginPaint(hwnd, &ps);
    EXPECT_NE(hdc, nullptr);
    EXPECT_EQ(ps.rcPaint.left, 10);
    EXPECT_EQ(ps.rcPaint.top, 10);
    EXPECT_EQ(ps.rcPaint.right, 20);
    EXPECT_EQ(ps.rcPaint.bottom, 30);
    EXPECT_FALSE(ps.fErase);
    EndPaint(hwnd, &ps);
    // A validated window never gets WM_PAINT again.
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_FALSE(GetUpdateRect(hwnd, &update, FALSE));
}

TEST_F(WindowTest, ValidateRectRemovesTheWholeUpdateOrItsSides)
{
    HWND hwnd = Create(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    PumpMessages();
    InvalidateRect(hwnd, nullptr, FALSE);
    RECT top { 0, 0, 100, 40 };
    ValidateRect(hwnd, &top);
    RECT update {};
    ASSERT_TRUE(GetUpdateRect(hwnd, &update, FALSE));
    EXPECT_EQ(update.top, 40);
    ValidateRect(hwnd, nullptr);
    EXPECT_FALSE(GetUpdateRect(hwnd, &update, FALSE));
}

TEST_F(WindowTest, BeginPaintErasesWhenAskedAndReportsAnUndoneErase)
{
    HWND hwnd = Create(WS_POPUP | WS_VISIBLE, 0, 0, 50, 50);
    PumpMessages();
    // Table: erase requested, WM_ERASEBKGND answer, expected fErase.
    struct Case {
        BOOL erase;
        LRESULT answer;
        size_t erases;
        BOOL fErase;
    };
    for (Case c : { Case { TRUE, 1, 1, FALSE }, Case { TRUE, 0, 1, TRUE }, Case { FALSE, 1, 0, FALSE } }) {
        CurrentHook() = [&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (message == WM_ERASEBKGND)
                return c.answer;
            return std::nullopt;
        };
        Log().Clear();
        InvalidateRect(hwnd, nullptr, c.erase);
        PAINTSTRUCT ps {};
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        EXPECT_EQ(Log().Count(WM_ERASEBKGND), c.erases);
        EXPECT_EQ(ps.fErase, c.fErase);
    }
}

TEST_F(WindowTest, UpdateWindowPaintsParentThenChildrenAtOnce)
{
    HWND parent = Create(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    HWND child = Create(WS_CHILD | WS_VISIBLE, 10, 10, 30, 30, parent);
    PumpMessages();
    Log().Clear();
    // Without WS_CLIPCHILDREN the parent's invalidation reaches the child.
    InvalidateRect(parent, nullptr, TRUE);
    UpdateWindow(parent);
    EXPECT_TRUE(Log().Contains({ { WM_PAINT, D::Sent, {}, {}, parent }, { WM_PAINT, D::Sent, {}, {}, child } }));
    MSG msg;
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE));

    // With WS_CLIPCHILDREN it stays with the parent.
    SetWindowLongW(parent, GWL_STYLE, GetWindowLongW(parent, GWL_STYLE) | WS_CLIPCHILDREN);
    Log().Clear();
    InvalidateRect(parent, nullptr, FALSE);
    UpdateWindow(parent);
    EXPECT_EQ(Log().Count(WM_PAINT, parent), 1u);
    EXPECT_EQ(Log().Count(WM_PAINT, child), 0u);
}

TEST_F(WindowTest, TopLevelSurfaceFollowsTheWindowSize)
{
    HWND hwnd = Create(WS_POPUP | WS_VISIBLE, 0, 0, 64, 32);
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
    ASSERT_TRUE(win32::ReadWindowSurface(hwnd, pixels, &width, &height));
    EXPECT_EQ(width, 64);
    EXPECT_EQ(height, 32);
    EXPECT_EQ(pixels.size(), 64u * 32u);
    SetWindowPos(hwnd, nullptr, 0, 0, 80, 40, SWP_NOMOVE | SWP_NOZORDER);
    ASSERT_TRUE(win32::ReadWindowSurface(hwnd, pixels, &width, &height));
    EXPECT_EQ(width, 80);
    EXPECT_EQ(height, 40);
    HWND child = Create(WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, hwnd);
    EXPECT_FALSE(win32::ReadWindowSurface(child, pixels, &width, &height));
    // A child's DC draws into the top-level surface.
    HDC hdc = GetDC(child);
    EXPECT_NE(hdc, nullptr);
    EXPECT_EQ(WindowFromDC(hdc), child);
    EXPECT_EQ(ReleaseDC(child, hdc), 1);
}

TEST_F(WindowTest, ASurfaceNothingDrewIntoReadsAsZerosAtEverySizeAndDrawsAtItsLast)
{
    // A window sized again and again before anything draws into it (as a
    // window given its skin's size is) reads as zeros at each size, and a
    // DC draws over the whole of the last one: one taken afterwards, and
    // one taken at the start and held throughout (as a skin's paint
    // manager holds its window's DC).
    for (bool heldThroughout : { false, true }) {
        SCOPED_TRACE(heldThroughout ? "a DC held throughout" : "a DC taken afterwards");
        HWND hwnd = Create(WS_POPUP | WS_VISIBLE, 0, 0, 64, 32);
        HDC hdc = heldThroughout ? GetDC(hwnd) : nullptr;
        const SIZE sizes[] = { { 200, 150 }, { 0, 0 }, { 48, 20 }, { 120, 90 } };
        std::vector<uint32_t> pixels;
        int width = 0, height = 0;
        for (SIZE size : sizes) {
            SCOPED_TRACE(testing::Message() << size.cx << "x" << size.cy);
            SetWindowPos(hwnd, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            ASSERT_TRUE(win32::ReadWindowSurface(hwnd, pixels, &width, &height));
            EXPECT_EQ(width, size.cx);
            EXPECT_EQ(height, size.cy);
            ASSERT_EQ(pixels.size(), static_cast<size_t>(size.cx) * size.cy);
            EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(), [](uint32_t pixel) { return pixel == 0; }));
        }
        if (!hdc)
            hdc = GetDC(hwnd);
        ASSERT_NE(hdc, nullptr);
        RECT box {};
        EXPECT_EQ(GetClipBox(hdc, &box), SIMPLEREGION);
        EXPECT_EQ(box.right, 120);
        EXPECT_EQ(box.bottom, 90);
        HBRUSH brush = CreateSolidBrush(RGB(255, 0, 0));
        const RECT everywhere { -10, -10, 1000, 1000 };
        EXPECT_TRUE(FillRect(hdc, &everywhere, brush));
        DeleteObject(brush);
        // What a DC reads back is what it drew.
        EXPECT_EQ(GetPixel(hdc, 119, 89), RGB(255, 0, 0));
        EXPECT_EQ(ReleaseDC(hwnd, hdc), 1);
        ASSERT_TRUE(win32::ReadWindowSurface(hwnd, pixels, &width, &height));
        ASSERT_EQ(pixels.size(), 120u * 90u);
        EXPECT_TRUE(
            std::all_of(pixels.begin(), pixels.end(), [](uint32_t pixel) { return (pixel & 0xFFFFFF) == 0xFF0000; }));
        DestroyWindow(hwnd);
    }
}

TEST_F(WindowTest, AKeptWindowDCFollowsItsWindowThroughEverySize)
{
    // A window made without a size still gives a DC: one that draws
    // nowhere until the window has pixels. Kept across each new size (the
    // surface is made anew each time), it and a child's DC draw into the
    // current pixels and never past them, even when asked to.
    HWND top = Create(WS_POPUP | WS_VISIBLE, 0, 0, 0, 0);
    HWND child = Create(WS_CHILD | WS_VISIBLE, 10, 10, 20, 20, top);
    HDC topDc = GetDC(top);
    HDC childDc = GetDC(child);
    ASSERT_NE(topDc, nullptr);
    ASSERT_NE(childDc, nullptr);
    HBRUSH topBrush = CreateSolidBrush(RGB(255, 0, 0));
    HBRUSH childBrush = CreateSolidBrush(RGB(0, 0, 255));
    const RECT everywhere { -50, -50, 1000, 1000 };

    const SIZE sizes[] = { { 0, 0 }, { 120, 90 }, { 300, 200 }, { 40, 25 }, { 0, 0 }, { 64, 64 } };
    for (SIZE size : sizes) {
        SCOPED_TRACE(testing::Message() << size.cx << "x" << size.cy);
        SetWindowPos(top, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        RECT box {};
        int kind = GetClipBox(topDc, &box);
        if (size.cx == 0) {
            EXPECT_EQ(kind, NULLREGION);
        } else {
            EXPECT_EQ(kind, SIMPLEREGION);
            EXPECT_EQ(box.right, size.cx);
            EXPECT_EQ(box.bottom, size.cy);
        }
        EXPECT_TRUE(FillRect(topDc, &everywhere, topBrush));
        EXPECT_TRUE(FillRect(childDc, &everywhere, childBrush));

        std::vector<uint32_t> pixels;
        int width = 0, height = 0;
        ASSERT_TRUE(win32::ReadWindowSurface(top, pixels, &width, &height));
        ASSERT_EQ(width, size.cx);
        ASSERT_EQ(height, size.cy);
        auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y) * width + x] & 0xFFFFFF; };
        if (size.cx == 0)
            continue;
        EXPECT_EQ(at(0, 0), 0xFF0000u);
        EXPECT_EQ(at(width - 1, height - 1), 0xFF0000u);
        // The child shows where its parent's client area reaches.
        EXPECT_EQ(at(std::min(15, width - 1), std::min(15, height - 1)), 0x0000FFu);
        EXPECT_EQ(at(std::min(29, width - 1), std::min(29, height - 1)), 0x0000FFu);
        if (width > 30 && height > 30) {
            EXPECT_EQ(at(30, 30), 0xFF0000u);
        }
    }
    EXPECT_EQ(ReleaseDC(child, childDc), 1);
    EXPECT_EQ(ReleaseDC(top, topDc), 1);
    DeleteObject(topBrush);
    DeleteObject(childBrush);
}

} // namespace
