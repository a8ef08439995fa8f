// The HTML-like text renderer against the platform's plain text drawing.
//
// htmltext-vs-drawtext: DrawHtmlText of a 2,000-character paragraph with a
// colour tag every 40 characters, against DrawTextW of the same characters
// without the tags, in the same font, rectangle and word break. Goal >= 0.5
// (what the tags, the two passes per line and the links cost).
#include "bench/RateReporter.h"

#include "SkinUI/render/RenderEngine.h"
#include "SkinUI/render/ResourceCache.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

using SkinUI::CRenderEngine;

namespace {

constexpr int kLength = 2000;
constexpr int kTagEvery = 40;
const RECT kBox = {0, 0, 400, 4000};

struct Scene {
    Scene()
    {
        dc = CreateCompatibleDC(nullptr);
        BYTE* bits = nullptr;
        SelectObject(dc, CRenderEngine::CreateBitmap(dc, kBox.right, 600, &bits));
        resources.SetMeasureDC(dc);
        // Words of varied lengths, so that lines break at different places.
        static const wchar_t* const kWords[] = {L"install", L"the", L"framework", L"versions", L"of", L"a",
                                                L"prefix", L"quietly", L"and", L"report"};
        for (int i = 0; static_cast<int>(plain.size()) < kLength; ++i) {
            plain += kWords[i % 10];
            plain += L' ';
        }
        plain.resize(kLength);
        for (int i = 0; i < kLength; i += kTagEvery) {
            tagged += (i / kTagEvery) % 2 == 0 ? L"<c #FF2060A0>" : L"</c>";
            tagged += plain.substr(static_cast<size_t>(i), kTagEvery);
        }
    }
    HDC dc;
    SkinUI::CResourceCache resources;
    std::wstring plain;
    std::wstring tagged;
};

Scene& TheScene()
{
    static Scene scene;
    return scene;
}

void BM_DrawHtmlText(benchmark::State& state)
{
    Scene& scene = TheScene();
    for (auto _ : state) {
        RECT rc = kBox;
        int links = 0;
        CRenderEngine::DrawHtmlText(scene.dc, &scene.resources, rc, scene.tagged.c_str(), 0xFF000000, nullptr,
                                    nullptr, links, DT_WORDBREAK);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_DrawTextW(benchmark::State& state)
{
    Scene& scene = TheScene();
    HFONT font = scene.resources.GetFont(-1);
    for (auto _ : state) {
        RECT rc = kBox;
        SetBkMode(scene.dc, TRANSPARENT);
        SetTextColor(scene.dc, RGB(0, 0, 0));
        HGDIOBJ old = SelectObject(scene.dc, font);
        DrawTextW(scene.dc, scene.plain.c_str(), kLength, &rc, DT_WORDBREAK | DT_NOPREFIX);
        SelectObject(scene.dc, old);
    }
    state.SetItemsProcessed(state.iterations());
}

RATIO_BENCHMARK(BM_DrawHtmlText);
RATIO_BENCHMARK(BM_DrawTextW);

} // namespace

int main(int argc, char** argv)
{
    RateReporter reporter;
    RateReporter::RunAll(argc, argv, reporter);
    printf("RATIO htmltext-vs-drawtext %.3f\n", reporter.Ratio("BM_DrawHtmlText", "BM_DrawTextW"));
    return 0;
}
