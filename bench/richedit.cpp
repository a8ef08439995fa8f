// The text services against the size of their document and against bare
// Pango.
//
// Typing: one character typed in the middle of a document of 64-character
// lines, word wrap on, and the view repainted through TxDraw; a document of
// 1 MiB against one of 4 KiB. An edit should cost what it touches, so the
// two should be close.
//
// Loading: 1 MiB of plain text streamed in and its first screen painted,
// against Pango laying out and painting that first screen's text alone.
//
// Both again through the framework's rich edit in a window of its own: the
// keys go to the window as WM_CHAR, through its paint manager's message
// filters to the edit, and the window is painted through the paint manager;
// loading is the edit's SetText.
#include "support/DibCanvas.h"
#include "support/TestTextHost.h"

#include "RateReporter.h"
#include "bench/BenchWindow.h"

#include "SkinUI/control/RichEditUI.h"

#include <benchmark/benchmark.h>

#include <pango/pangocairo.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

using kestrova::test::DibCanvas;
using kestrova::test::TestTextHost;
using kestrova::test::TextServicesUnderTest;

namespace {

constexpr int kWidth = 600;
constexpr int kHeight = 400;

// Lines of 63 characters and a line feed.
std::string Document(size_t bytes)
{
    std::string text;
    text.reserve(bytes);
    for (int line = 0; text.size() < bytes; ++line) {
        std::string row = "line " + std::to_string(line) + " of the document, typed to fill it";
        row.resize(63, '.');
        text += row + "\n";
    }
    text.resize(bytes);
    return text;
}

struct Buffer {
    const std::string* bytes;
    size_t read = 0;
};

DWORD CALLBACK In(DWORD_PTR cookie, LPBYTE data, LONG count, LONG* done)
{
    auto* buffer = reinterpret_cast<Buffer*>(cookie);
    const size_t now = std::min<size_t>(buffer->bytes->size() - buffer->read, static_cast<size_t>(count));
    std::memcpy(data, buffer->bytes->data() + buffer->read, now);
    buffer->read += now;
    *done = static_cast<LONG>(now);
    return 0;
}

struct Editor {
    explicit Editor(size_t bytes)
        : services(host)
    {
        host.client = {0, 0, kWidth, kHeight};
        host.maxLength = 64 << 20;
        services->OnTxPropertyBitsChange(TXTBIT_CLIENTRECTCHANGE | TXTBIT_MAXLENGTHCHANGE, 0);
        Load(Document(bytes));
    }
    void Load(const std::string& text)
    {
        Buffer buffer {&text};
        EDITSTREAM stream {reinterpret_cast<DWORD_PTR>(&buffer), 0, In};
        services.Send(EM_STREAMIN, SF_TEXT, reinterpret_cast<LPARAM>(&stream));
    }
    void Paint()
    {
        RECTL bounds {0, 0, kWidth, kHeight};
        services->TxDraw(DVASPECT_CONTENT, 0, nullptr, nullptr, canvas.Dc(), nullptr, &bounds, nullptr, nullptr,
                         nullptr, 0, TXTVIEW_ACTIVE);
    }
    TestTextHost host;
    TextServicesUnderTest services;
    DibCanvas canvas {kWidth, kHeight, RGB(255, 255, 255)};
};

void TypeInTheMiddle(benchmark::State& state, size_t bytes)
{
    Editor editor(bytes);
    const LONG middle = static_cast<LONG>(bytes / 2);
    editor.services.Select(middle, middle);
    editor.services.Send(WM_SETFOCUS);
    editor.Paint();
    for (auto _ : state) {
        editor.services.Send(WM_CHAR, 'x');
        editor.Paint();
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_TypeIn1MiB(benchmark::State& state)
{
    TypeInTheMiddle(state, 1 << 20);
}

void BM_TypeIn4KiB(benchmark::State& state)
{
    TypeInTheMiddle(state, 4 << 10);
}

void BM_Load1MiB(benchmark::State& state)
{
    const std::string text = Document(1 << 20);
    Editor editor(16);
    for (auto _ : state) {
        editor.Load(text);
        editor.Paint();
    }
    state.SetItemsProcessed(state.iterations());
}

// The framework's rich edit filling a window of the benchmark's size, with
// the focus, so that the window's keys reach it.
struct SkinEditor {
    explicit SkinEditor(size_t bytes)
    {
        SkinUI::CPaintManagerUI::SetInstance(::GetModuleHandleW(nullptr));
        window.Create(nullptr, L"richedit", WS_POPUP | WS_VISIBLE, 0, 0, 0, kWidth, kHeight);
        // Under a root container, as in a skin: a control is initialised
        // when it joins a parent.
        auto* root = new SkinUI::CContainerUI;
        edit = new SkinUI::CRichEditUI;
        edit->SetBkColor(0xFFFFFFFF);
        edit->SetLimitText(64 << 20);
        root->Add(edit);
        window.pm.AttachDialog(root);
        window.pm.SetFocus(edit);
        if (bytes > 0)
            Load(Wide(Document(bytes)));
    }
    ~SkinEditor() { ::DestroyWindow(window); }
    static std::wstring Wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }
    void Load(const std::wstring& text)
    {
        edit->SetText(text.c_str());
        Paint();
    }
    void Paint()
    {
        ::InvalidateRect(window, nullptr, FALSE);
        ::UpdateWindow(window);
    }
    kestrova::bench::BenchWindow window {L"KestrovaBenchRichEdit"};
    SkinUI::CRichEditUI* edit = nullptr;
};

void TypeInTheMiddleOfTheEdit(benchmark::State& state, size_t bytes)
{
    SkinEditor editor(bytes);
    const LONG middle = static_cast<LONG>(bytes / 2);
    editor.edit->SetSel(middle, middle);
    ::UpdateWindow(editor.window);
    const LONG before = editor.edit->GetTextLength();
    for (auto _ : state) {
        ::SendMessageW(editor.window, WM_CHAR, 'x', 1);
        // What the key invalidated, painted by the paint manager.
        ::UpdateWindow(editor.window);
    }
    if (editor.edit->GetTextLength() != before + static_cast<LONG>(state.iterations()))
        state.SkipWithError("the keys did not reach the text");
    state.SetItemsProcessed(state.iterations());
}

void BM_EditTypeIn1MiB(benchmark::State& state)
{
    TypeInTheMiddleOfTheEdit(state, 1 << 20);
}

void BM_EditTypeIn4KiB(benchmark::State& state)
{
    TypeInTheMiddleOfTheEdit(state, 4 << 10);
}

void BM_EditLoad1MiB(benchmark::State& state)
{
    const std::wstring text = SkinEditor::Wide(Document(1 << 20));
    SkinEditor editor(0);
    for (auto _ : state)
        editor.Load(text);
    if (editor.edit->GetTextLength() < static_cast<LONG>(text.size()) - 1)
        state.SkipWithError("the text was cut");
    state.SetItemsProcessed(state.iterations());
}

// Pango alone: the first screen's lines laid out as one wrapped layout in
// the same font and painted over a white background.
void BM_PangoFirstScreen(benchmark::State& state)
{
    const std::string text = Document(1 << 20);
    PangoFontMap* fontMap = pango_cairo_font_map_new();
    PangoContext* context = pango_font_map_create_context(fontMap);
    pango_cairo_context_set_resolution(context, 96);
    PangoFontDescription* font = pango_font_description_from_string("DejaVu Sans 10");
    // As many lines as the services show in the same height.
    PangoLayout* probe = pango_layout_new(context);
    pango_layout_set_font_description(probe, font);
    pango_layout_set_text(probe, "line", -1);
    int lineWidth = 0, lineHeight = 0;
    pango_layout_get_pixel_size(probe, &lineWidth, &lineHeight);
    g_object_unref(probe);
    const size_t lines = static_cast<size_t>(kHeight / std::max(1, lineHeight) + 1);
    const std::string screen = text.substr(0, lines * 64);

    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    for (auto _ : state) {
        PangoLayout* layout = pango_layout_new(context);
        pango_layout_set_font_description(layout, font);
        pango_layout_set_width(layout, kWidth * PANGO_SCALE);
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
        pango_layout_set_text(layout, screen.data(), static_cast<int>(screen.size()));
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_move_to(cr, 0, 0);
        pango_cairo_show_layout(cr, layout);
        cairo_surface_flush(surface);
        g_object_unref(layout);
    }
    state.SetItemsProcessed(state.iterations());
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    pango_font_description_free(font);
    g_object_unref(context);
    g_object_unref(fontMap);
}

RATIO_BENCHMARK(BM_TypeIn1MiB);
RATIO_BENCHMARK(BM_TypeIn4KiB);
RATIO_BENCHMARK(BM_Load1MiB);
RATIO_BENCHMARK(BM_PangoFirstScreen);
RATIO_BENCHMARK(BM_EditTypeIn1MiB);
RATIO_BENCHMARK(BM_EditTypeIn4KiB);
RATIO_BENCHMARK(BM_EditLoad1MiB);

} // namespace

int main(int argc, char** argv)
{
    RateReporter reporter;
    RateReporter::RunAll(argc, argv, reporter);
    std::printf("typing: %.0f keys/s in 1 MiB, %.0f keys/s in 4 KiB\n", reporter.rate["BM_TypeIn1MiB"],
                reporter.rate["BM_TypeIn4KiB"]);
    std::printf("loading 1 MiB and painting: %.1f/s, Pango's first screen alone: %.1f/s\n",
                reporter.rate["BM_Load1MiB"], reporter.rate["BM_PangoFirstScreen"]);
    std::printf("through the rich edit control: typing %.0f keys/s in 1 MiB, %.0f keys/s in 4 KiB; "
                "loading 1 MiB and painting %.1f/s\n",
                reporter.rate["BM_EditTypeIn1MiB"], reporter.rate["BM_EditTypeIn4KiB"], reporter.rate["BM_EditLoad1MiB"]);
    std::printf("RATIO richedit-type-1m-vs-4k %.3f\n", reporter.Ratio("BM_TypeIn1MiB", "BM_TypeIn4KiB"));
    std::printf("RATIO richedit-load-vs-pango %.3f\n", reporter.Ratio("BM_Load1MiB", "BM_PangoFirstScreen"));
    std::printf("RATIO richedit-ui-type-1m-vs-4k %.3f\n", reporter.Ratio("BM_EditTypeIn1MiB", "BM_EditTypeIn4KiB"));
    std::printf("RATIO richedit-ui-load-vs-pango %.3f\n", reporter.Ratio("BM_EditLoad1MiB", "BM_PangoFirstScreen"));
    return 0;
}
