// The web view engine against its peers, on the tool's own page
// (tpl/index.html) at 800x600:
//   update-vs-litehtml  a script changes one element's text and the view
//                       updates (restyle, layout, repaint of what changed,
//                       buffer-handler calls), against litehtml laying out
//                       and drawing the whole page with the same container;
//   load-vs-litehtml    loading the page again (parse, styles, scripts,
//                       first layout and paint) against litehtml reading,
//                       building, laying out and drawing it without
//                       scripts; the engine loads the page's compiled
//                       scripts from its cache, and the ratio of a first
//                       load, compiling them, is printed beside it;
//   call-vs-duktape     a bound function called from page script and
//                       reading its text argument through jsArg and
//                       jsToWString, against a plain duktape C function
//                       doing the same;
//   page-scroll-vs-repaint  a page of 10,000 lines scrolled by one wheel
//                       notch (the painted pixels move and only the band
//                       they uncover is painted), against the same scroll
//                       repainting the whole view.
// Each ratio is peer CPU time / engine CPU time: higher is better. The memory one
// view holds for the page is printed before the ratios.
#include "platform/wbk/src/MasterStyleSheet.h"
#include "platform/wbk/src/PageContainer.h"
#include "platform/wbk/src/PageFiles.h"
#include "platform/wbk/src/ScriptCache.h"
#include "platform/wbk/src/WideText.h"

#include <layer/PathMapping.h>
#include <wbk.h>
#include <wbk_testing.h>

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <duktape.h>

#include <malloc.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <unistd.h>

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

const std::string& PageLinuxPath()
{
    static const std::string path = std::string(KESTROVA_SOURCE_DIR) + "/tpl/index.html";
    return path;
}

const std::string& PageWindowsPath()
{
    static const std::string path = win32::UnmapLinuxPath(PageLinuxPath());
    return path;
}

const std::wstring& PageWidePath()
{
    static const std::wstring path = wbk::Utf8ToWide(PageWindowsPath());
    return path;
}

class CountingHandler : public _wbkBufHandler {
public:
    void OnViewAreaChanged(HDC, int, int, int cx, int cy) override { pixels += static_cast<int64_t>(cx) * cy; }
    int64_t pixels = 0;
};

// Lays out and draws a litehtml document the way the engine does, without
// the engine: the whole picture every time.
class BareDocument {
public:
    BareDocument()
    {
        m_surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
        m_cr = cairo_create(m_surface);
        m_container.SetViewSize(kWidth, kHeight);
    }
    ~BareDocument()
    {
        m_doc.reset();
        cairo_destroy(m_cr);
        cairo_surface_destroy(m_surface);
    }

    void Load()
    {
        std::string bytes;
        wbk::ReadPageFile(PageWindowsPath(), bytes);
        m_container.StartPage(wbk::FullPagePath(PageWindowsPath()));
        m_container.SetBuilding(true);
        m_doc = litehtml::document::createFromUTF8(wbk::DocumentText(bytes).c_str(), &m_container,
                                                   &wbk::MasterContext());
        m_container.SetBuilding(false);
    }

    void RenderAndDraw()
    {
        m_doc->render(kWidth);
        cairo_set_source_rgb(m_cr, 1, 1, 1);
        cairo_paint(m_cr);
        litehtml::position clip(0, 0, kWidth, kHeight);
        m_container.BeginDraw(m_cr);
        m_doc->draw(reinterpret_cast<litehtml::uint_ptr>(m_cr), 0, 0, &clip);
        m_container.EndDraw();
        cairo_surface_flush(m_surface);
    }

private:
    cairo_surface_t* m_surface;
    cairo_t* m_cr;
    wbk::PageContainer m_container;
    litehtml::document::ptr m_doc;
};

wbkWebView* LoadedView(CountingHandler& handler)
{
    wbkInit();
    wbkWebView* view = wbkCreateWebView();
    view->SetBufHandler(&handler);
    view->Resize(kWidth, kHeight);
    view->LoadFile(PageWidePath().c_str());
    view->Update();
    return view;
}

void BM_EngineTextUpdate(benchmark::State& state)
{
    CountingHandler handler;
    wbkWebView* view = LoadedView(handler);
    view->RunJS(L"document.getElementById('progress').className = 'shown'");
    view->Update();
    int percent = 0;
    for (auto _ : state) {
        std::wstring script = L"document.getElementById('percent').textContent = '" + std::to_wstring(percent++ % 100)
                              + L"%'";
        view->RunJS(script.c_str());
        view->Update();
    }
    state.counters["repainted_px"] = benchmark::Counter(static_cast<double>(handler.pixels),
                                                        benchmark::Counter::kAvgIterations);
    wbkDestroyWebView(view);
}

void BM_LitehtmlFullDraw(benchmark::State& state)
{
    BareDocument document;
    document.Load();
    for (auto _ : state)
        document.RenderAndDraw();
}

void BM_EngineLoad(benchmark::State& state)
{
    CountingHandler handler;
    wbkWebView* view = LoadedView(handler);
    for (auto _ : state) {
        view->LoadFile(PageWidePath().c_str());
        view->Update();
    }
    wbkDestroyWebView(view);
}

// The same with the compiled-script cache emptied each time: what a page
// seen for the first time costs.
void BM_EngineLoadCompiling(benchmark::State& state)
{
    CountingHandler handler;
    wbkWebView* view = LoadedView(handler);
    for (auto _ : state) {
        wbk::ScriptCache::Clear();
        view->LoadFile(PageWidePath().c_str());
        view->Update();
    }
    wbkDestroyWebView(view);
}

void BM_LitehtmlLoad(benchmark::State& state)
{
    BareDocument document;
    for (auto _ : state) {
        document.Load();
        document.RenderAndDraw();
    }
}

// The function both sides call: it takes its first argument as wide text,
// as the tool's "Install" does.
std::wstring g_received;

jsValue EngineReceive(jsExecState es)
{
    g_received = jsToWString(es, jsArg(es, 0));
    return jsTrue();
}

duk_ret_t DuktapeReceive(duk_context* ctx)
{
    duk_size_t length = 0;
    const char* text = duk_to_lstring(ctx, 0, &length);
    g_received = wbk::Utf8ToWide(std::string_view(text, length));
    duk_push_true(ctx);
    return 1;
}

constexpr const char* kCallLoop = "for (var i = 0; i < 1000; i++) Receive('1,3,5 \u5b89\u88c5');";

void BM_EngineBoundCall(benchmark::State& state)
{
    jsBindFunction("Receive", &EngineReceive, 1);
    CountingHandler handler;
    wbkWebView* view = LoadedView(handler);
    std::wstring loop = wbk::Utf8ToWide(kCallLoop);
    for (auto _ : state)
        view->RunJS(loop.c_str());
    wbkDestroyWebView(view);
    state.SetItemsProcessed(state.iterations() * 1000);
}

void BM_DuktapeCall(benchmark::State& state)
{
    duk_context* ctx = duk_create_heap_default();
    duk_push_global_object(ctx);
    duk_push_c_function(ctx, &DuktapeReceive, 1);
    duk_put_prop_string(ctx, -2, "Receive");
    duk_pop(ctx);
    for (auto _ : state) {
        duk_peval_string(ctx, kCallLoop);
        duk_pop(ctx);
    }
    duk_destroy_heap(ctx);
    state.SetItemsProcessed(state.iterations() * 1000);
}

// A page of 10,000 lines of text, each on its own background, written to
// a temporary file once.
class LongPage {
public:
    LongPage()
    {
        m_linuxPath = (std::filesystem::temp_directory_path()
                       / ("kestrova-bench-long-page-" + std::to_string(getpid()) + ".html"))
                          .string();
        std::ofstream out(m_linuxPath, std::ios::binary);
        out << "<html><head><style>body { margin: 0; font: 14px sans-serif } p { margin: 0; padding: 2px 6px }"
               " .odd { background: #eef }</style></head><body>";
        for (int i = 0; i < 10000; ++i)
            out << "<p" << (i % 2 ? " class=odd" : "") << ">Line " << i
                << " of a long page, scrolled a notch at a time</p>";
        out << "</body></html>";
        m_widePath = wbk::Utf8ToWide(win32::UnmapLinuxPath(m_linuxPath));
    }
    ~LongPage() { std::filesystem::remove(m_linuxPath); }
    const std::wstring& WidePath() const { return m_widePath; }

private:
    std::string m_linuxPath;
    std::wstring m_widePath;
};

const LongPage& TheLongPage()
{
    static const LongPage page;
    return page;
}

// One wheel notch and the update that shows it, alternately down and up, a
// thousand notches into the page so that both ways have lines to show.
void WheelScroll(benchmark::State& state, bool repaintWhole)
{
    CountingHandler handler;
    wbkInit();
    wbkWebView* view = wbkCreateWebView();
    view->SetBufHandler(&handler);
    view->Resize(kWidth, kHeight);
    view->LoadFile(TheLongPage().WidePath().c_str());
    view->RunJS(L"scrollTo(0, 20000)");
    view->Update();
    wbkRepaintWholeOnScrollForTesting(repaintWhole);
    int delta = -WHEEL_DELTA;
    for (auto _ : state) {
        view->MouseWheel(kWidth / 2, kHeight / 2, delta, 0);
        view->Update();
        delta = -delta;
    }
    wbkRepaintWholeOnScrollForTesting(false);
    wbkDestroyWebView(view);
}

void BM_EngineWheelScroll(benchmark::State& state)
{
    WheelScroll(state, false);
}

void BM_EngineWheelScrollRepaintingWhole(benchmark::State& state)
{
    WheelScroll(state, true);
}

BENCHMARK(BM_EngineTextUpdate)->Unit(benchmark::kMicrosecond)->Repetitions(3);
BENCHMARK(BM_LitehtmlFullDraw)->Unit(benchmark::kMicrosecond)->Repetitions(3);
BENCHMARK(BM_EngineLoad)->Unit(benchmark::kMicrosecond)->Repetitions(3);
BENCHMARK(BM_EngineLoadCompiling)->Unit(benchmark::kMicrosecond)->Repetitions(3);
BENCHMARK(BM_LitehtmlLoad)->Unit(benchmark::kMicrosecond)->Repetitions(3);
BENCHMARK(BM_EngineBoundCall)->Unit(benchmark::kMicrosecond)->Repetitions(3);
BENCHMARK(BM_DuktapeCall)->Unit(benchmark::kMicrosecond)->Repetitions(3);
BENCHMARK(BM_EngineWheelScroll)->Unit(benchmark::kMicrosecond)->Repetitions(3);
BENCHMARK(BM_EngineWheelScrollRepaintingWhole)->Unit(benchmark::kMicrosecond)->Repetitions(3);

// Keeps the CPU time per iteration of every benchmark, the best of its
// repetitions, so the goals can be printed last. CPU time, because the
// build machine is shared: other work stretches the wall clock of both
// sides unevenly.
class TimeReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.error_occurred || run.run_type != Run::RT_Iteration)
                continue;
            std::string name = run.run_name.function_name;
            double cpu = run.GetAdjustedCPUTime();
            auto found = time.find(name);
            if (found == time.end() || cpu < found->second)
                time[name] = cpu;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> time;
};

// The heap one view of the page holds, bitmap included: what malloc counts
// in use with the view loaded and painted, less what it counted before.
size_t ViewMemory()
{
    CountingHandler handler;
    wbkInit();
    wbkWebView* warm = LoadedView(handler);
    wbkDestroyWebView(warm);
    malloc_trim(0);
    size_t before = mallinfo2().uordblks;
    wbkWebView* view = LoadedView(handler);
    size_t after = mallinfo2().uordblks;
    wbkDestroyWebView(view);
    return after > before ? after - before : 0;
}

} // namespace

int main(int argc, char** argv)
{
    size_t memory = ViewMemory();
    benchmark::Initialize(&argc, argv);
    TimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    auto ratio = [&](const char* peer, const char* ours) {
        double a = reporter.time[peer];
        double b = reporter.time[ours];
        return a > 0 && b > 0 ? a / b : 0.0;
    };
    printf("MEMORY view-tool-page-800x600 %zu bytes (%zu of them the bitmap)\n", memory,
           static_cast<size_t>(kWidth) * kHeight * 4);
    printf("load-vs-litehtml when the page's scripts are compiled anew (first load): %.3f\n",
           ratio("BM_LitehtmlLoad", "BM_EngineLoadCompiling"));
    printf("RATIO update-vs-litehtml %.3f\n", ratio("BM_LitehtmlFullDraw", "BM_EngineTextUpdate"));
    printf("RATIO load-vs-litehtml %.3f\n", ratio("BM_LitehtmlLoad", "BM_EngineLoad"));
    printf("RATIO call-vs-duktape %.3f\n", ratio("BM_DuktapeCall", "BM_EngineBoundCall"));
    printf("RATIO page-scroll-vs-repaint %.3f\n", ratio("BM_EngineWheelScrollRepaintingWhole", "BM_EngineWheelScroll"));
    return 0;
}
