// The render engine's nine-grid drawing against the raw platform blits it
// consists of, and the image cache's lookup of a cached image.
//
// DrawImage draws a 64 x 64 image with 8-pixel corners into an 800 x 600
// destination; the peer makes the same nine AlphaBlend calls from a memory
// DC prepared once. The difference is what the engine adds.
#include "SkinUI/render/RenderEngine.h"
#include "SkinUI/window/PaintManagerUI.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>

using SkinUI::CPaintManagerUI;
using SkinUI::CRenderEngine;

namespace {

constexpr int kImageSide = 64;
constexpr int kCorner = 8;
const RECT kDest = {0, 0, 800, 600};
const RECT kSource = {0, 0, kImageSide, kImageSide};
const RECT kCorners = {kCorner, kCorner, kCorner, kCorner};

HBITMAP MakeImage()
{
    BYTE* bits = nullptr;
    HBITMAP bitmap = CRenderEngine::CreateBitmap(nullptr, kImageSide, kImageSide, &bits);
    auto* pixels = reinterpret_cast<uint32_t*>(bits);
    for (int i = 0; i < kImageSide * kImageSide; ++i)
        pixels[i] = 0x80402010u + static_cast<uint32_t>(i % 7);  // premultiplied, half covered
    return bitmap;
}

struct Scene {
    Scene()
    {
        target = CreateCompatibleDC(nullptr);
        targetBitmap = CRenderEngine::CreateBitmap(target, 800, 600, &targetBits);
        SelectObject(target, targetBitmap);
        // A bitmap is selected into one DC at a time, so the engine and the
        // peer each get their own copy of the image.
        image = MakeImage();
        source = CreateCompatibleDC(nullptr);
        SelectObject(source, MakeImage());
        SetStretchBltMode(target, HALFTONE);
    }
    HDC target;
    HBITMAP targetBitmap;
    BYTE* targetBits = nullptr;
    HBITMAP image;
    HDC source;
};

Scene& TheScene()
{
    static Scene scene;
    return scene;
}

void BM_NineGridDrawImage(benchmark::State& state)
{
    Scene& scene = TheScene();
    for (auto _ : state) {
        CRenderEngine::DrawImage(scene.target, scene.image, kDest, kDest, kSource, kCorners, true);
        benchmark::DoNotOptimize(scene.targetBits[0]);
    }
}

// The nine AlphaBlend calls of the same drawing: middle, then the eight
// border parts.
void BM_NineGridRawBlits(benchmark::State& state)
{
    Scene& scene = TheScene();
    const BLENDFUNCTION bf = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    const int c = kCorner, s = kImageSide, w = 800, h = 600;
    const int sm = s - 2 * c, wm = w - 2 * c, hm = h - 2 * c;
    for (auto _ : state) {
        HDC t = scene.target, src = scene.source;
        AlphaBlend(t, c, c, wm, hm, src, c, c, sm, sm, bf);
        AlphaBlend(t, 0, 0, c, c, src, 0, 0, c, c, bf);
        AlphaBlend(t, c, 0, wm, c, src, c, 0, sm, c, bf);
        AlphaBlend(t, w - c, 0, c, c, src, s - c, 0, c, c, bf);
        AlphaBlend(t, 0, c, c, hm, src, 0, c, c, sm, bf);
        AlphaBlend(t, w - c, c, c, hm, src, s - c, c, c, sm, bf);
        AlphaBlend(t, 0, h - c, c, c, src, 0, s - c, c, c, bf);
        AlphaBlend(t, c, h - c, wm, c, src, c, s - c, sm, c, bf);
        AlphaBlend(t, w - c, h - c, c, c, src, s - c, s - c, c, c, bf);
        benchmark::DoNotOptimize(scene.targetBits[0]);
    }
}

// A hit in a cache of 200 images.
void BM_ImageCacheHit(benchmark::State& state)
{
    static CPaintManagerUI* manager = [] {
        auto* pm = new CPaintManagerUI;
        for (int i = 0; i < 200; ++i) {
            BYTE* bits = nullptr;
            HBITMAP bitmap = CRenderEngine::CreateBitmap(nullptr, 4, 4, &bits);
            std::wstring name = L"images\\button_" + std::to_wstring(i) + L".png";
            pm->AddImage(name.c_str(), bitmap, 4, 4, true);
        }
        return pm;
    }();
    int i = 0;
    std::wstring names[16];
    for (int k = 0; k < 16; ++k)
        names[k] = L"images\\button_" + std::to_wstring(k * 11) + L".png";
    for (auto _ : state) {
        benchmark::DoNotOptimize(manager->GetImage(names[i++ & 15].c_str()));
    }
}

BENCHMARK(BM_NineGridDrawImage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NineGridRawBlits)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ImageCacheHit)->Unit(benchmark::kNanosecond);

class TimeReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (!run.error_occurred)
                seconds[run.benchmark_name()] = run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> seconds;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    TimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    double drawImage = reporter.seconds["BM_NineGridDrawImage"];
    double blits = reporter.seconds["BM_NineGridRawBlits"];
    double lookup = reporter.seconds["BM_ImageCacheHit"];
    printf("nine-grid 800x600 from 64x64: DrawImage %.1f us, raw blits %.1f us\n", drawImage * 1e6, blits * 1e6);
    printf("image cache hit: %.1f ns\n", lookup * 1e9);
    printf("RATIO ninegrid-vs-blits %.3f\n", drawImage > 0 ? blits / drawImage : 0.0);
    return 0;
}
