// What the gallery's first frame costs per control, against the sample
// skin's (built from layouts, containers and buttons alone).
//
// gallery-firstframe-vs-sample: each skin is built into a new window of the
// same size, attached, laid out and painted once (its images loaded on the
// way), and the time is divided by the number of controls in its tree; the
// ratio is the sample's time per control over the gallery's. Goal >= 0.7:
// the newer controls cost no more per control than those before them.
#include "bench/BenchWindow.h"
#include "bench/RateReporter.h"

#include "SkinUI/control/ControlUI.h"
#include "SkinUI/window/DialogBuilder.h"
#include "SkinUI/window/PaintManagerUI.h"

#include <layer/PathMapping.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

using namespace SkinUI;

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

std::wstring WindowsPath(const std::string& linuxPath)
{
    const std::string path = win32::UnmapLinuxPath(linuxPath);
    return std::wstring(path.begin(), path.end());
}

CControlUI* CALLBACK CountControl(CControlUI*, LPVOID pData)
{
    ++*static_cast<int*>(pData);
    return nullptr;
}

// Builds, attaches, lays out and paints one skin in a window of its own;
// answers the number of controls.
int FirstFrame(const std::wstring& folder, LPCWSTR skin)
{
    CPaintManagerUI::SetResourcePath(folder.c_str());
    kestrova::bench::BenchWindow window(L"KestrovaBenchGallery");
    window.Create(nullptr, L"first frame", WS_POPUP | WS_VISIBLE, 0, 0, 0, kWidth, kHeight);
    CDialogBuilder builder;
    CControlUI* root = builder.Create(STRINGorID(skin), nullptr, nullptr, &window.pm);
    int controls = 0;
    if (root) {
        window.pm.AttachDialog(root);
        // Both skins are painted at the same size, so that the time per
        // control does not follow the area of the window each skin asks for.
        ::SetWindowPos(window, nullptr, 0, 0, kWidth, kHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        ::UpdateWindow(window);
        root->FindControl(&CountControl, &controls, 0);
    }
    ::DestroyWindow(window);
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        ::DispatchMessageW(&msg);
    return controls;
}

void Run(benchmark::State& state, const std::wstring& folder, LPCWSTR skin)
{
    int controls = 0;
    for (auto _ : state)
        controls = FirstFrame(folder, skin);
    // Rates are controls per second, so the ratio compares per control.
    state.SetItemsProcessed(state.iterations() * controls);
    state.counters["controls"] = controls;
}

void BM_GalleryFirstFrame(benchmark::State& state)
{
    Run(state, WindowsPath(KESTROVA_SOURCE_DIR "/examples/gallery/skin"), L"gallery.xml");
}

void BM_SampleFirstFrame(benchmark::State& state)
{
    Run(state, WindowsPath(KESTROVA_SOURCE_DIR "/tests/SkinUI/window/sample"), L"sample_skin.xml");
}

BENCHMARK(BM_GalleryFirstFrame)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_SampleFirstFrame)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    CPaintManagerUI::SetInstance(::GetModuleHandleW(nullptr));
    RateReporter reporter;
    RateReporter::RunAll(argc, argv, reporter);
    printf("RATIO gallery-firstframe-vs-sample %.3f\n", reporter.Ratio("BM_GalleryFirstFrame", "BM_SampleFirstFrame"));
    return 0;
}
