// A window DC drawn with on one thread while other threads change windows.
// The window manager aims every DC again after any window change, whichever
// thread made it: a thread ending with a message queue, another thread's
// window appearing over ours or going away, ours being resized from
// elsewhere. The thread drawing must never be left with a surface or a clip
// that was freed under it; it takes the new aim at its next GDI call.
#include "MessageLog.h"

#include "support/PumpUntil.h"

#include "layer/WindowSurface.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

using namespace kestrova::test;

namespace {

// Runs `change` over and over on another thread while the calling thread
// fills the window through one held DC, then checks the last fill landed.
void PaintWhile(HWND hwnd, const std::function<void(int round)>& change)
{
    std::atomic<bool> stop { false };
    std::atomic<bool> stopped { false };
    std::thread changer([&] {
        for (int round = 0; !stop.load(); ++round)
            change(round);
        stopped = true;
    });
    HDC hdc = GetDC(hwnd);
    ASSERT_NE(hdc, nullptr);
    HBRUSH brushes[] = { CreateSolidBrush(RGB(200, 30, 30)), CreateSolidBrush(RGB(30, 30, 200)) };
    RECT all { 0, 0, 400, 400 };
    constexpr int kFills = 3000;
    for (int i = 0; i < kFills; ++i) {
        FillRect(hdc, &all, brushes[i % 2]);
        // Text and blits reach the surface's pixman image by other paths.
        TextOutW(hdc, 5, 5, L"x", 1);
        BitBlt(hdc, 50, 50, 20, 20, hdc, 0, 0, SRCCOPY);
        // Messages sent from the other thread (a resize) are taken here,
        // between fills, as a program's loop takes them between paints.
        PumpPending();
    }
    // The changer may be waiting on a message it sent us.
    stop = true;
    EXPECT_TRUE(PumpUntil([&] { return stopped.load(); }));
    changer.join();

    // After the changes stop, the DC draws where the window is now.
    RECT client {};
    GetClientRect(hwnd, &client);
    RECT corner { client.right - 4, client.bottom - 4, client.right, client.bottom };
    FillRect(hdc, &corner, brushes[0]);
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
    ASSERT_TRUE(win32::ReadWindowSurface(hwnd, pixels, &width, &height));
    ASSERT_EQ(width, client.right);
    ASSERT_EQ(height, client.bottom);
    EXPECT_EQ(pixels[static_cast<size_t>(height - 1) * width + (width - 1)] & 0xFFFFFF, 0xC81E1Eu);
    ReleaseDC(hwnd, hdc);
    for (HBRUSH brush : brushes)
        DeleteObject(brush);
}

TEST_F(WindowTest, ADCIsLeftWholeWhileOtherThreadsEndWithAQueue)
{
    HWND hwnd = Create(WS_POPUP | WS_VISIBLE, 0, 0, 200, 150);
    PumpMessages();
    PaintWhile(hwnd, [](int) {
        // A thread that has peeked owns a queue; its end forgets its windows
        // (it has none) and aims every DC again.
        std::thread([] {
            MSG msg;
            PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);
        }).join();
    });
}

TEST_F(WindowTest, ADCIsLeftWholeWhileAnotherThreadsWindowsComeAndGoAboveIt)
{
    HWND hwnd = Create(WS_POPUP | WS_VISIBLE, 0, 0, 200, 150);
    PumpMessages();
    PaintWhile(hwnd, [](int round) {
        // Each window over ours cuts our visible region, and so our DC's clip.
        HWND over = CreateWindowExW(0, L"KestrovaTestWindow", L"over", WS_POPUP | WS_VISIBLE, 20 + round % 50, 20,
                                    60 + round % 40, 40, nullptr, nullptr, nullptr, nullptr);
        SetWindowPos(over, nullptr, 0, 0, 80 + round % 30, 70, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        DestroyWindow(over);
    });
}

TEST_F(WindowTest, ADCIsLeftWholeWhileAnotherThreadResizesItsWindow)
{
    HWND hwnd = Create(WS_POPUP | WS_VISIBLE, 0, 0, 200, 150);
    PumpMessages();
    PaintWhile(hwnd, [hwnd](int round) {
        // Every new size gives the window a new surface; the old one must
        // outlive the drawing still aimed at it.
        SetWindowPos(hwnd, nullptr, 0, 0, 100 + round % 150, 80 + round % 90,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_ASYNCWINDOWPOS);
    });
}

} // namespace
