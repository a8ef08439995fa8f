// Parsing speed of the markup reader against pugixml on two generated skin
// documents: a 5 MB file of deep nesting with many attributes, and a 1 MB
// realistic window layout. Both parse the same UTF-8 bytes from memory;
// pugixml builds its DOM with its default flags.
//
// The reader hands out wide text, four bytes a character here, which
// pugixml's UTF-8 DOM never writes. So it is also measured against a floor
// for any wide DOM: pugixml's parse followed by one widening of the whole
// document with MultiByteToWideChar into a buffer made before the timing.
#include "SkinUI/core/Markup.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

// Nested blocks 200 levels deep, each element with 12 attributes, repeated
// until the document reaches the wanted size.
std::string DeepDocument(size_t size)
{
    // The size is checked only between blocks, so the result can exceed the requested size by up
    // to one block. Each block nests 200 Node elements, each with an id plus 11 attributes, and
    // then closes them.
    std::string doc = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Window>\n";
    int serial = 0;
    while (doc.size() < size) {
        const int depth = 200;
        for (int level = 0; level < depth; ++level) {
            // serial keeps ids unique across blocks, while the other values depend only on level
            // and a: level 2, a=3 gives attr3="value25".
            doc += "<Node id=\"n" + std::to_string(serial++) + "\"";
            for (int a = 0; a < 11; ++a)
                doc += " attr" + std::to_string(a) + "=\"value" + std::to_string(level * 11 + a) + "\"";
            doc += ">";
        }
        for (int level = 0; level < depth; ++level)
            doc += "</Node>";
        doc += "\n";
    }
    doc += "</Window>\n";
    return doc;
}

// A window layout as skins are written: fonts, images and defaults, then
// containers of buttons, labels, edits and options with a few attributes
// each, indented, with comments and entity references.
std::string LayoutDocument(size_t size)
{
    // The header already uses &quot; entities inside an attribute value, so the reader decodes
    // entities from the start.
    std::string doc = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                      "<Window size=\"800,600\" caption=\"0,0,0,32\" sizebox=\"4,4,4,4\" roundcorner=\"4,4\">\n"
                      "  <Font name=\"Microsoft YaHei\" size=\"12\" bold=\"false\" default=\"true\" />\n"
                      "  <Font name=\"Microsoft YaHei\" size=\"14\" bold=\"true\" />\n"
                      "  <Default name=\"Button\" value=\"height=&quot;30&quot; textcolor=&quot;#FF333333&quot;\" />\n";
    int serial = 0;
    // Pages are appended whole, so the document can exceed the requested size by up to one page.
    while (doc.size() < size) {
        doc += "  <VerticalLayout name=\"page" + std::to_string(serial) +
               "\" bkcolor=\"#FFF5F5F5\" inset=\"10,10,10,10\" childpadding=\"6\">\n"
               "    <!-- toolbar of page " + std::to_string(serial) + " -->\n"
               "    <HorizontalLayout height=\"36\" childpadding=\"8\">\n";
        for (int i = 0; i < 6; ++i) {
            // Each button's text holds an &amp; entity, and its image attributes carry
            // single-quoted values inside double quotes.
            doc += "      <Button name=\"btn" + std::to_string(serial) + "_" + std::to_string(i) +
                   "\" text=\"Action &amp; more\" width=\"90\" normalimage=\"file='btn.png' source='0,0,90,30'\""
                   " hotimage=\"file='btn.png' source='0,30,90,60'\" tooltip=\"Runs action " +
                   std::to_string(i) + "\" />\n";
        }
        doc += "    </HorizontalLayout>\n";
        for (int i = 0; i < 4; ++i) {
            doc += "    <Label text=\"Field " + std::to_string(i) +
                   "\" height=\"20\" textcolor=\"#FF666666\" font=\"0\" />\n"
                   "    <Edit name=\"edit" + std::to_string(serial) + "_" + std::to_string(i) +
                   "\" height=\"28\" bordersize=\"1\" bordercolor=\"#FFCCCCCC\" textpadding=\"4,4,4,4\" />\n";
        }
        doc += "    <Option name=\"opt" + std::to_string(serial) +
               "\" group=\"g\" text=\"Choose\" selected=\"true\" />\n"
               "    <Text>Some descriptive text &lt;with&gt; entities</Text>\n"
               "  </VerticalLayout>\n";
        ++serial;
    }
    doc += "</Window>\n";
    return doc;
}

// The document is generated once, on first call; each benchmark calls this before its timed loop,
// so generation is never timed.
const std::string& Deep()
{
    static const std::string doc = DeepDocument(5 * 1024 * 1024);
    return doc;
}

const std::string& Layout()
{
    static const std::string doc = LayoutDocument(1024 * 1024);
    return doc;
}

// A fresh CMarkup each iteration means every parse starts empty, and its destruction is inside the
// timing, just as pugixml's DOM destruction is.
void ParseWithMarkup(benchmark::State& state, const std::string& doc)
{
    for (auto _ : state) {
        SkinUI::CMarkup markup;
        bool ok = markup.LoadFromMem(reinterpret_cast<const BYTE*>(doc.data()), static_cast<DWORD>(doc.size()),
                                     SkinUI::CMarkup::XMLFILE_ENCODING_UTF8);
        if (!ok)
            state.SkipWithError("CMarkup refused the document");
        benchmark::DoNotOptimize(ok);
    }
    // This sets the bytes_per_second counter that ThroughputReporter collects.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(doc.size()));
}

void ParseWithPugixml(benchmark::State& state, const std::string& doc)
{
    for (auto _ : state) {
        pugi::xml_document dom;
        // load_buffer with its default flags also detects the encoding, which is UTF-8 here.
        pugi::xml_parse_result result = dom.load_buffer(doc.data(), doc.size());
        if (!result)
            state.SkipWithError("pugixml refused the document");
        benchmark::DoNotOptimize(result);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(doc.size()));
}

void ParseWithPugixmlThenWiden(benchmark::State& state, const std::string& doc)
{
    // Allocated before the loop, so the timing excludes it. UTF-8 never yields more UTF-16 units
    // than it has bytes, so doc.size() units suffice; an explicit length adds no terminator.
    std::vector<WCHAR> wide(doc.size() + 1);
    for (auto _ : state) {
        pugi::xml_document dom;
        pugi::xml_parse_result result = dom.load_buffer(doc.data(), doc.size());
        int count = MultiByteToWideChar(CP_UTF8, 0, doc.data(), static_cast<int>(doc.size()), wide.data(),
                                        static_cast<int>(wide.size()));
        // MultiByteToWideChar returns 0 on failure, so a count of zero or less fails the run.
        if (!result || count <= 0)
            state.SkipWithError("pugixml or the widening refused the document");
        benchmark::DoNotOptimize(result);
        // Both calls keep the conversion's output live, so the widening cannot be dropped as
        // unused.
        benchmark::DoNotOptimize(wide.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(doc.size()));
}

void BM_MarkupDeep(benchmark::State& state) { ParseWithMarkup(state, Deep()); }
void BM_PugixmlDeep(benchmark::State& state) { ParseWithPugixml(state, Deep()); }
void BM_MarkupLayout(benchmark::State& state) { ParseWithMarkup(state, Layout()); }
void BM_PugixmlLayout(benchmark::State& state) { ParseWithPugixml(state, Layout()); }
void BM_WideFloorDeep(benchmark::State& state) { ParseWithPugixmlThenWiden(state, Deep()); }
void BM_WideFloorLayout(benchmark::State& state) { ParseWithPugixmlThenWiden(state, Layout()); }

// The unit changes only the displayed times; bytes_per_second is always per second.
BENCHMARK(BM_MarkupDeep)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PugixmlDeep)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MarkupLayout)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PugixmlLayout)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WideFloorDeep)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WideFloorLayout)->Unit(benchmark::kMillisecond);

// Keeps the throughput of every run so the goals can be printed last.
class ThroughputReporter : public benchmark::ConsoleReporter {
public:
    // Benchmarks registered without arguments report their function name, so these keys match the
    // names main looks up. Errored runs leave no entry.
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            auto it = run.counters.find("bytes_per_second");
            if (it != run.counters.end() && !run.error_occurred)
                throughput[run.benchmark_name()] = it->second.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> throughput;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    ThroughputReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    // The result is in MiB/s. operator[] yields 0 for a run that never reported, for example one
    // that was filtered out or skipped.
    auto mb = [&](const char* name) { return reporter.throughput[name] / (1024.0 * 1024.0); };
    const double markupDeep = mb("BM_MarkupDeep"), pugiDeep = mb("BM_PugixmlDeep");
    const double markupLayout = mb("BM_MarkupLayout"), pugiLayout = mb("BM_PugixmlLayout");
    const double floorDeep = mb("BM_WideFloorDeep"), floorLayout = mb("BM_WideFloorLayout");
    printf("deep (%.1f MB): CMarkup %.1f MB/s, pugixml %.1f MB/s, pugixml + widening %.1f MB/s\n",
           Deep().size() / (1024.0 * 1024.0), markupDeep, pugiDeep, floorDeep);
    printf("layout (%.1f MB): CMarkup %.1f MB/s, pugixml %.1f MB/s, pugixml + widening %.1f MB/s\n",
           Layout().size() / (1024.0 * 1024.0), markupLayout, pugiLayout, floorLayout);
    // A zero peer rate gives a ratio of 0 instead of a division by zero.
    auto ratio = [](double ours, double peer) { return peer > 0 ? ours / peer : 0.0; };
    printf("RATIO markup-vs-pugixml-deep %.3f\n", ratio(markupDeep, pugiDeep));
    printf("RATIO markup-vs-pugixml-layout %.3f\n", ratio(markupLayout, pugiLayout));
    printf("RATIO markup-vs-widefloor-deep %.3f\n", ratio(markupDeep, floorDeep));
    printf("RATIO markup-vs-widefloor-layout %.3f\n", ratio(markupLayout, floorLayout));
    return 0;
}
