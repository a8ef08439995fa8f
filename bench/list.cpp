// The list's cost as it grows.
//
// list-scroll-100k-vs-1k: one page down and a repaint of a list of 100,000
// text rows, against the same with 1,000 rows. Goal >= 0.5: scrolling must
// not cost in proportion to the rows off the screen.
// list-build-100k-vs-1k-per-row: making the rows of a list, adding them and
// laying the list out, per row, 100,000 against 1,000. Goal >= 0.8 (the
// work is linear in the rows).
// The heap bytes one text row takes, with its two column texts, and the
// size of the row object itself are printed before the ratios.
#include "bench/BenchWindow.h"
#include "bench/RateReporter.h"

#include "SkinUI/control/ListHeaderItemUI.h"
#include "SkinUI/control/ListHeaderUI.h"
#include "SkinUI/control/ListTextElementUI.h"
#include "SkinUI/control/ListUI.h"
#include "SkinUI/control/VerticalLayoutUI.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

using kestrova::bench::BenchWindow;
using namespace SkinUI;

namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 300;

// A list with a two-column header and n text rows, not yet in a window.
CListUI* MakeList(int n)
{
    auto* list = new CListUI;
    list->EnableScrollBar(true, false);
    for (int i = 0; i < 2; ++i) {
        auto* column = new CListHeaderItemUI;
        column->SetFixedWidth(150);
        column->SetText(i == 0 ? L"Version" : L"State");
        list->Add(column);
    }
    wchar_t text[32];
    for (int i = 0; i < n; ++i) {
        auto* row = new CListTextElementUI;
        list->Add(row);
        swprintf(text, 32, L"Framework %d", i);
        row->SetText(0, text);
        row->SetText(1, i % 2 ? L"installed" : L"missing");
    }
    return list;
}

// A window whose root holds the lists of the benchmarks.
struct Scene {
    Scene()
    {
        CPaintManagerUI::SetInstance(::GetModuleHandleW(nullptr));
        window.Create(nullptr, L"list", WS_POPUP | WS_VISIBLE, 0, 0, 0, kWidth, kHeight);
        root = new CVerticalLayoutUI;
        window.pm.AttachDialog(root);
        ::UpdateWindow(window);
    }
    BenchWindow window{L"KestrovaBenchList"};
    CVerticalLayoutUI* root = nullptr;
};

Scene& TheScene()
{
    static Scene scene;
    return scene;
}

// The list of n rows in the window, made once per size.
CListUI* ShownList(int n)
{
    static std::map<int, CListUI*> lists;
    Scene& scene = TheScene();
    CListUI*& list = lists[n];
    if (!list) {
        list = MakeList(n);
        list->SetVisible(false);
        scene.root->Add(list);
    }
    for (auto& [size, other] : lists)
        other->SetVisible(size == n);
    scene.root->SetPos(RECT{0, 0, kWidth, kHeight});
    return list;
}

void Scroll(benchmark::State& state, int n)
{
    CListUI* list = ShownList(n);
    HWND hwnd = TheScene().window;
    for (auto _ : state) {
        if (list->GetScrollPos().cy >= list->GetScrollRange().cy)
            list->HomeUp();
        else
            list->PageDown();
        ::InvalidateRect(hwnd, nullptr, FALSE);
        ::UpdateWindow(hwnd);
    }
    state.SetItemsProcessed(state.iterations());
}

void Build(benchmark::State& state, int n)
{
    Scene& scene = TheScene();
    for (auto _ : state) {
        CListUI* list = MakeList(n);
        scene.root->Add(list);
        list->SetPos(RECT{0, 0, kWidth, kHeight});
        state.PauseTiming();
        scene.root->Remove(list);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_Scroll1k(benchmark::State& state)
{
    Scroll(state, 1000);
}

void BM_Scroll100k(benchmark::State& state)
{
    Scroll(state, 100000);
}

void BM_Build1k(benchmark::State& state)
{
    Build(state, 1000);
}

void BM_Build100k(benchmark::State& state)
{
    Build(state, 100000);
}

RATIO_BENCHMARK(BM_Scroll1k);
RATIO_BENCHMARK(BM_Scroll100k);
RATIO_BENCHMARK(BM_Build1k);
RATIO_BENCHMARK(BM_Build100k);

// The heap growth of a list of 10,000 rows, per row.
double BytesPerRow()
{
    constexpr int kRows = 10000;
    const size_t before = mallinfo2().uordblks;
    std::unique_ptr<CListUI> list(MakeList(kRows));
    const size_t after = mallinfo2().uordblks;
    return static_cast<double>(after - before) / kRows;
}

} // namespace

int main(int argc, char** argv)
{
    RateReporter reporter;
    RateReporter::RunAll(argc, argv, reporter);
    printf("BYTES per-text-row %.0f\n", BytesPerRow());
    printf("BYTES sizeof-text-row %zu\n", sizeof(CListTextElementUI));
    printf("RATIO list-scroll-100k-vs-1k %.3f\n", reporter.Ratio("BM_Scroll100k", "BM_Scroll1k"));
    printf("RATIO list-build-100k-vs-1k-per-row %.3f\n", reporter.Ratio("BM_Build100k", "BM_Build1k"));
    return 0;
}
