// The framework's pop-ups against the bare work beneath them.
//
// menu-open-vs-bare-popup: opening a menu of 20 items to its first painted
// frame (its window, its list built from the skin, placement, its shadow
// window and the paint), against creating a bare layered pop-up window of
// the same size and pushing one picture of it. Goal >= 0.3.
// shadow-vs-blur: computing the picture of a 20-pixel shadow round a
// 1,000 x 700 window, against a separable box blur of a picture of the same
// size by pixman's convolution filter (a 41-pixel box, two passes). Goal
// >= 1.0.
#include "bench/BenchWindow.h"
#include "bench/RateReporter.h"

#include "SkinUI/control/ControlUI.h"
#include "SkinUI/control/MenuWnd.h"
#include "SkinUI/control/ShadowUI.h"

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using kestrova::bench::BenchWindow;
using namespace SkinUI;

namespace {

constexpr int kOwnerWidth = 1000;
constexpr int kOwnerHeight = 700;
constexpr int kShadowSize = 20;

std::wstring MenuSkin()
{
    std::wstring skin = L"<Window shadowsize=\"4\"><Menu bkcolor=\"#FFFFFFFF\" itemtextpadding=\"30,0,0,0\">";
    for (int i = 0; i < 20; ++i)
        skin += L"<MenuElement name=\"item" + std::to_wstring(i) + L"\" text=\"Menu item " + std::to_wstring(i) +
                L"\" />";
    return skin + L"</Menu></Window>";
}

// The application's window the menus open from.
BenchWindow& AppWindow()
{
    static BenchWindow* window = [] {
        CPaintManagerUI::SetInstance(::GetModuleHandleW(nullptr));
        auto* created = new BenchWindow(L"KestrovaBenchPopups");
        created->Create(nullptr, L"popups", WS_POPUP | WS_VISIBLE, 0, 0, 0, 300, 200);
        created->pm.AttachDialog(new CControlUI);
        return created;
    }();
    return *window;
}

SIZE g_menuSize = {0, 0};

void BM_MenuOpen(benchmark::State& state)
{
    BenchWindow& app = AppWindow();
    const std::wstring skin = MenuSkin();
    for (auto _ : state) {
        auto menu = std::make_unique<CMenuWnd>();
        menu->Init(nullptr, STRINGorID(skin.c_str()), POINT{20, 20}, &app.pm);
        ::UpdateWindow(menu->GetHWND());
        state.PauseTiming();
        RECT rc;
        ::GetWindowRect(menu->GetHWND(), &rc);
        g_menuSize = SIZE{rc.right - rc.left, rc.bottom - rc.top};
        menu.reset();
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            ::DispatchMessageW(&msg);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations());
}

LRESULT CALLBACK BarePopupProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return ::DefWindowProcW(hwnd, uMsg, wParam, lParam);
}

void BM_BarePopup(benchmark::State& state)
{
    AppWindow();
    static bool registered = [] {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = &BarePopupProc;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.lpszClassName = L"KestrovaBenchBarePopup";
        return ::RegisterClassW(&wc) != 0;
    }();
    (void)registered;
    const SIZE size = g_menuSize.cx > 0 ? g_menuSize : SIZE{150, 600};
    for (auto _ : state) {
        HWND hwnd = ::CreateWindowExW(WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TOPMOST, L"KestrovaBenchBarePopup",
                                      L"", WS_POPUP, 20, 20, size.cx, size.cy, AppWindow().GetHWND(), nullptr,
                                      ::GetModuleHandleW(nullptr), nullptr);
        BITMAPINFO bmi = {};
        bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bmi.bmiHeader.biWidth = size.cx;
        bmi.bmiHeader.biHeight = -size.cy;
        bmi.bmiHeader.biPlanes = 1;
        bmi.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        HDC dc = ::CreateCompatibleDC(nullptr);
        HBITMAP bitmap = ::CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
        HGDIOBJ old = ::SelectObject(dc, bitmap);
        std::fill_n(static_cast<UINT32*>(bits), static_cast<size_t>(size.cx) * size.cy, 0xFFFFFFFFu);
        POINT ptDst = {20, 20};
        POINT ptSrc = {0, 0};
        SIZE sz = size;
        BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        ::UpdateLayeredWindow(hwnd, nullptr, &ptDst, &sz, dc, &ptSrc, 0, &blend, ULW_ALPHA);
        ::ShowWindow(hwnd, SW_SHOWNOACTIVATE);
        ::SelectObject(dc, old);
        ::DeleteObject(bitmap);
        ::DeleteDC(dc);
        state.PauseTiming();
        ::DestroyWindow(hwnd);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations());
}

// A 1,000 x 700 window with round corners, the owner of the shadows.
HWND ShadowOwner()
{
    static HWND hwnd = [] {
        AppWindow();
        HWND created = ::CreateWindowExW(0, L"KestrovaBenchBarePopup", L"", WS_POPUP, 0, 0, kOwnerWidth,
                                         kOwnerHeight, nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
        ::SetWindowRgn(created, ::CreateRoundRectRgn(0, 0, kOwnerWidth + 1, kOwnerHeight + 1, 8, 8), FALSE);
        return created;
    }();
    return hwnd;
}

constexpr int kPictureWidth = kOwnerWidth + 2 * kShadowSize;
constexpr int kPictureHeight = kOwnerHeight + 2 * kShadowSize;

void BM_ShadowPicture(benchmark::State& state)
{
    HWND owner = ShadowOwner();
    CShadowUI shadow;
    shadow.SetSize(kShadowSize);
    RECT rc;
    ::GetWindowRect(owner, &rc);
    std::vector<UINT32> bits(static_cast<size_t>(kPictureWidth) * kPictureHeight);
    for (auto _ : state) {
        std::fill(bits.begin(), bits.end(), 0u);
        shadow.MakeShadow(bits.data(), owner, &rc);
        benchmark::DoNotOptimize(bits.data());
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_PixmanBoxBlur(benchmark::State& state)
{
    // The owner's shape at full darkness in the middle of the picture,
    // blurred by a 41-pixel box one way and then the other: two passes of
    // pixman's convolution filter with a 41 x 1 and a 1 x 41 kernel. (Its
    // separable-convolution filter samples the whole 41 x 41 product for
    // each pixel, which is no separable blur at all.)
    constexpr int kTaps = 2 * kShadowSize + 1;
    std::vector<UINT32> source(static_cast<size_t>(kPictureWidth) * kPictureHeight, 0);
    for (int y = kShadowSize; y < kShadowSize + kOwnerHeight; ++y)
        for (int x = kShadowSize; x < kShadowSize + kOwnerWidth; ++x)
            source[static_cast<size_t>(y) * kPictureWidth + x] = 0x96000000u;
    std::vector<UINT32> between(source.size());
    std::vector<UINT32> target(source.size());
    auto image = [](std::vector<UINT32>& bits) {
        return pixman_image_create_bits(PIXMAN_a8r8g8b8, kPictureWidth, kPictureHeight, bits.data(),
                                        kPictureWidth * 4);
    };
    pixman_image_t* src = image(source);
    pixman_image_t* mid = image(between);
    pixman_image_t* dst = image(target);
    std::vector<pixman_fixed_t> horizontal = {pixman_int_to_fixed(kTaps), pixman_int_to_fixed(1)};
    std::vector<pixman_fixed_t> vertical = {pixman_int_to_fixed(1), pixman_int_to_fixed(kTaps)};
    for (int i = 0; i < kTaps; ++i) {
        horizontal.push_back(pixman_double_to_fixed(1.0 / kTaps));
        vertical.push_back(pixman_double_to_fixed(1.0 / kTaps));
    }
    pixman_image_set_filter(src, PIXMAN_FILTER_CONVOLUTION, horizontal.data(), static_cast<int>(horizontal.size()));
    pixman_image_set_filter(mid, PIXMAN_FILTER_CONVOLUTION, vertical.data(), static_cast<int>(vertical.size()));
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, mid, 0, 0, 0, 0, 0, 0, kPictureWidth, kPictureHeight);
        pixman_image_composite32(PIXMAN_OP_SRC, mid, nullptr, dst, 0, 0, 0, 0, 0, 0, kPictureWidth, kPictureHeight);
        benchmark::DoNotOptimize(target.data());
    }
    pixman_image_unref(src);
    pixman_image_unref(mid);
    pixman_image_unref(dst);
    state.SetItemsProcessed(state.iterations());
}

RATIO_BENCHMARK(BM_MenuOpen);
RATIO_BENCHMARK(BM_BarePopup);
RATIO_BENCHMARK(BM_ShadowPicture);
RATIO_BENCHMARK(BM_PixmanBoxBlur);

} // namespace

int main(int argc, char** argv)
{
    RateReporter reporter;
    RateReporter::RunAll(argc, argv, reporter);
    printf("RATIO menu-open-vs-bare-popup %.3f\n", reporter.Ratio("BM_MenuOpen", "BM_BarePopup"));
    printf("RATIO shadow-vs-blur %.3f\n", reporter.Ratio("BM_ShadowPicture", "BM_PixmanBoxBlur"));
    return 0;
}
