// What a skin costs to become a window, and how layout grows with the tree.
//
// layout-growth-10k-vs-100k: the layout time per control of a tree of
// 10,000 controls in nested layouts against one of 100,000 (rows of a
// hundred controls in a scrolling vertical layout). Goal >= 0.8 (linear
// growth).
//
// build-deep-vs-flat: the cost per control of building a skin of 10,000
// controls nested 100 deep from its text, attaching it, laying it out and
// painting it, against the same for 10,000 controls in rows of 10. Goal
// >= 0.5 (a control's cost does not grow with its depth).
//
// It also prints, as plain measurements without a goal, what a generated
// skin of 10,000 controls costs to parse alone against parsing it, building
// the tree, attaching it to a window's paint manager, the first layout and
// the first paint, and the memory of one control in such a tree.
#include "bench/BenchWindow.h"

#include "SkinUI/control/ContainerUI.h"
#include "SkinUI/control/ControlUI.h"
#include "SkinUI/control/HorizontalLayoutUI.h"
#include "SkinUI/control/VerticalLayoutUI.h"
#include "SkinUI/core/Markup.h"
#include "SkinUI/window/DialogBuilder.h"
#include "SkinUI/window/PaintManagerUI.h"
#include "SkinUI/window/WindowWnd.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace SkinUI;

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kRowLength = 100;

using kestrova::bench::BenchWindow;

BenchWindow& TheWindow()
{
    static BenchWindow* window = [] {
        CPaintManagerUI::SetInstance(::GetModuleHandleW(nullptr));
        auto* created = new BenchWindow(L"KestrovaBenchBuild");
        created->Create(nullptr, L"build", WS_POPUP | WS_VISIBLE, 0, 0, 0, kWidth, kHeight);
        return created;
    }();
    return *window;
}

void Pump()
{
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        ::DispatchMessageW(&msg);
}

// A skin of rows of kRowLength controls in a scrolling vertical layout:
// 1 + rows * (1 + kRowLength - 1) controls, each with a name and a colour.
std::wstring GenerateSkin(int rows)
{
    std::wstring skin = L"<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Window size=\"800,600\">\n"
                        L"<Default name=\"Control\" value=\"width=&quot;7&quot;\" />\n"
                        L"<VerticalLayout name=\"list\" vscrollbar=\"true\" bkcolor=\"#FFFFFFFF\">\n";
    int id = 0;
    for (int row = 0; row < rows; ++row) {
        skin += L"<HorizontalLayout height=\"24\" childpadding=\"1\" bkcolor=\"#FFEEF2F8\">";
        for (int column = 0; column < kRowLength - 1; ++column) {
            skin += L"<Control name=\"c" + std::to_wstring(++id) + L"\" bkcolor=\"#FF" +
                    (column % 2 ? L"3A8FD8" : L"C0D4EA") + L"\" />";
        }
        skin += L"</HorizontalLayout>\n";
    }
    skin += L"</VerticalLayout>\n</Window>\n";
    return skin;
}

// 10,000 controls nested 100 deep: each level is a vertical layout holding
// a row of 98 cells and the next level, so every cell shows in the window.
std::wstring GenerateDeepSkin()
{
    constexpr int kLevels = 100;
    std::wstring skin = L"<Window size=\"800,600\">";
    for (int level = 0; level < kLevels; ++level) {
        skin += L"<VerticalLayout><HorizontalLayout height=\"6\">";
        for (int cell = 0; cell < 98; ++cell)
            skin += std::wstring(L"<Control width=\"8\" bkcolor=\"#FF") + (cell % 2 ? L"3A8FD8" : L"C0D4EA") + L"\" />";
        skin += L"</HorizontalLayout>";
    }
    for (int level = 0; level < kLevels; ++level)
        skin += L"</VerticalLayout>";
    return skin + L"</Window>";
}

// 10,000 controls in rows of 10 (a row and its 9 cells), a hundred rows to a
// column and ten columns side by side, so every cell shows in the window.
std::wstring GenerateFlatSkin()
{
    std::wstring skin = L"<Window size=\"800,600\"><HorizontalLayout>";
    for (int column = 0; column < 10; ++column) {
        skin += L"<VerticalLayout width=\"80\">";
        for (int row = 0; row < 100; ++row) {
            skin += L"<HorizontalLayout height=\"6\">";
            for (int cell = 0; cell < 9; ++cell)
                skin += std::wstring(L"<Control width=\"8\" bkcolor=\"#FF") + (cell % 2 ? L"3A8FD8" : L"C0D4EA") + L"\" />";
            skin += L"</HorizontalLayout>";
        }
        skin += L"</VerticalLayout>";
    }
    return skin + L"</HorizontalLayout></Window>";
}

constexpr int kDeepControls = 100 * (2 + 98);
constexpr int kFlatControls = 1 + 10 + 10 * 100 * (1 + 9);

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

template <class F>
double Elapsed(F&& work)
{
    auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() * 1e3;
}

// Each iteration times the peer and ours one after the other, so both see
// the same load on a shared machine; the medians make the ratios.
std::vector<double> g_parseMs, g_totalMs, g_layout10kUs, g_layout100kUs;
// The parts of the total: parse and build, attach, first layout and paint.
std::vector<double> g_buildMs, g_attachMs, g_showMs;

void BM_ParseAgainstBuildAndShow(benchmark::State& state)
{
    BenchWindow& window = TheWindow();
    const std::wstring skin = GenerateSkin(100);
    for (auto _ : state) {
        g_parseMs.push_back(Elapsed([&] {
            CMarkup markup;
            benchmark::DoNotOptimize(markup.Load(skin.c_str()));
        }));
        CControlUI* root = nullptr;
        const double build = Elapsed([&] {
            CDialogBuilder builder;
            root = builder.Create(STRINGorID(skin.c_str()), nullptr, nullptr, &window.pm);
        });
        const double attach = Elapsed([&] { window.pm.AttachDialog(root); });
        const double show = Elapsed([&] {
            ::InvalidateRect(window, nullptr, FALSE);
            ::UpdateWindow(window);
        });
        g_buildMs.push_back(build);
        g_attachMs.push_back(attach);
        g_showMs.push_back(show);
        g_totalMs.push_back(build + attach + show);
        // The tree goes outside the timing, so each build meets a window
        // without one, as a new window does.
        window.pm.AttachDialog(new CControlUI);
        Pump();
    }
}

// Builds, attaches, lays out and paints a skin; the milliseconds it took.
double BuildAndShow(BenchWindow& window, const std::wstring& skin)
{
    const double elapsed = Elapsed([&] {
        CDialogBuilder builder;
        CControlUI* root = builder.Create(STRINGorID(skin.c_str()), nullptr, nullptr, &window.pm);
        window.pm.AttachDialog(root);
        ::InvalidateRect(window, nullptr, FALSE);
        ::UpdateWindow(window);
    });
    window.pm.AttachDialog(new CControlUI);
    Pump();
    return elapsed;
}

std::vector<double> g_deepUsPerControl, g_flatUsPerControl;

void BM_DeepAgainstFlat(benchmark::State& state)
{
    BenchWindow& window = TheWindow();
    const std::wstring deep = GenerateDeepSkin();
    const std::wstring flat = GenerateFlatSkin();
    for (auto _ : state) {
        g_flatUsPerControl.push_back(BuildAndShow(window, flat) * 1e3 / kFlatControls);
        g_deepUsPerControl.push_back(BuildAndShow(window, deep) * 1e3 / kDeepControls);
    }
}

// A tree of rows * kRowLength controls in nested layouts, attached to the
// window so every placement goes through the manager as in a real window.
CVerticalLayoutUI* BuildRows(int rows)
{
    auto* list = new CVerticalLayoutUI;
    list->EnableScrollBar(true, false);
    for (int row = 0; row < rows; ++row) {
        auto* line = new CHorizontalLayoutUI;
        line->SetFixedHeight(24);
        line->SetChildPadding(1);
        for (int column = 0; column < kRowLength - 1; ++column) {
            auto* control = new CControlUI;
            control->SetFixedWidth(7);
            line->Add(control);
        }
        list->Add(line);
    }
    return list;
}

size_t HeapInUse()
{
    struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

struct LayoutScene {
    LayoutScene()
    {
        BenchWindow& window = TheWindow();
        small = BuildRows(100);
        const size_t before = HeapInUse();
        large = BuildRows(1000);
        bytesPerControl = static_cast<double>(HeapInUse() - before) / (1000 * kRowLength + 1);
        // Both trees hang under one root, so both have the manager.
        root = new CContainerUI;
        small->SetFloat(true);
        large->SetFloat(true);
        root->Add(small);
        root->Add(large);
        window.pm.AttachDialog(root);
        ::UpdateWindow(window);
    }
    CContainerUI* root = nullptr;
    CVerticalLayoutUI* small = nullptr;
    CVerticalLayoutUI* large = nullptr;
    double bytesPerControl = 0;
};

LayoutScene* g_scene = nullptr;

void BM_LayoutOf10kAgainst100k(benchmark::State& state)
{
    if (!g_scene)
        g_scene = new LayoutScene;
    LayoutScene* scene = g_scene;
    const RECT rc = {0, 0, kWidth, kHeight};
    for (auto _ : state) {
        g_layout10kUs.push_back(Elapsed([&] { scene->small->SetPos(rc); }) * 1e3);
        g_layout100kUs.push_back(Elapsed([&] { scene->large->SetPos(rc); }) * 1e3);
        ::ValidateRect(TheWindow(), nullptr);
    }
    state.counters["bytes_per_control"] = scene->bytesPerControl;
}

BENCHMARK(BM_ParseAgainstBuildAndShow)->Iterations(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayoutOf10kAgainst100k)->Iterations(40)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeepAgainstFlat)->Iterations(30)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Building and layout are measured alone: no display backend mirrors
    // the window.
    setenv("KESTROVA_DISPLAY", "headless", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const double parse = Median(g_parseMs);
    const double total = Median(g_totalMs);
    const double perControl10k = Median(g_layout10kUs) / (100 * kRowLength);
    const double perControl100k = Median(g_layout100kUs) / (1000 * kRowLength);
    const double bytesPerControl = g_scene ? g_scene->bytesPerControl : 0;
    printf("skin of %d controls: parse %.2f ms, parse + build + attach + first layout + first paint %.2f ms "
           "(medians)\n",
           100 * kRowLength + 1, parse, total);
    printf("  of which parse and build %.2f ms, attach %.2f ms, first layout and paint %.2f ms\n", Median(g_buildMs),
           Median(g_attachMs), Median(g_showMs));
    printf("layout per control: %.1f ns at 10,000 controls, %.1f ns at 100,000 (medians)\n", perControl10k * 1e3,
           perControl100k * 1e3);
    printf("memory: one control %zu bytes (object), %.0f bytes with its heap in a tree of rows\n",
           sizeof(CControlUI), bytesPerControl);
    printf("parse against the whole way to the first paint: %.3f\n", total > 0 ? parse / total : 0.0);
    const double deep = Median(g_deepUsPerControl);
    const double flat = Median(g_flatUsPerControl);
    printf("build, attach, layout and paint per control: %.0f ns nested 100 deep, %.0f ns in rows of 10 (medians)\n",
           deep * 1e3, flat * 1e3);
    printf("RATIO build-deep-vs-flat %.3f\n", deep > 0 ? flat / deep : 0.0);
    printf("RATIO layout-growth-10k-vs-100k %.3f\n", perControl100k > 0 ? perControl10k / perControl100k : 0.0);
    return 0;
}
