// The paint manager over a window of 200 controls, against the render
// engine alone, and what the tree costs in memory.
//
// paint-vs-render: a full repaint of an 800 x 600 window holding 200
// controls in ten rows (colours, gradients, borders, nine-grid images, text)
// through the paint manager, against the render engine drawing the same
// primitives straight into the window's DC with no tree. Goal >= 0.8.
//
// dispatch-vs-raw: mouse moves over that tree through the manager's
// MessageHandler (hit test, enter and leave), against a bare GetMessageW /
// DispatchMessageW loop of the same posted messages to a window that does
// nothing with them. Goal >= 0.3.
//
// It also prints the memory of one control and of the whole window.
#include "bench/BenchWindow.h"

#include "SkinUI/control/ContainerUI.h"
#include "SkinUI/control/ControlUI.h"
#include "SkinUI/render/RenderEngine.h"
#include "SkinUI/window/PaintManagerUI.h"
#include "SkinUI/window/WindowWnd.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace SkinUI;

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kColumns = 20;
constexpr int kRows = 10;
constexpr int kCellWidth = kWidth / kColumns;
constexpr int kCellHeight = kHeight / kRows;
constexpr int kImageSide = 16;
const RECT kImageCorners = {4, 4, 4, 4};

// One cell of the grid: what its control shows, and what the peer draws.
struct Cell {
    RECT rc;
    DWORD color;
    DWORD color2;
    std::wstring text;
};

std::vector<Cell> Cells()
{
    std::vector<Cell> cells;
    for (int i = 0; i < kColumns * kRows; ++i) {
        int x = (i % kColumns) * kCellWidth;
        int y = (i / kColumns) * kCellHeight;
        Cell cell;
        cell.rc = RECT{x + 2, y + 2, x + kCellWidth - 2, y + kCellHeight - 2};
        // Opaque colours, translucent ones and vertical gradients.
        cell.color = (i % 4 == 1) ? 0x80306090 : 0xFF000000u | static_cast<DWORD>(0x102030 * (i % 7 + 1));
        cell.color2 = (i % 4 == 3) ? 0xFFF0F0F0 : 0;
        cell.text = L"Item " + std::to_wstring(i);
        cells.push_back(cell);
    }
    return cells;
}

// A control with a line of text, as a label draws it.
class TextControl : public CControlUI {
public:
    void PaintText(HDC hDC) override
    {
        RECT rc = m_rcItem;
        const bool bGdiplusText = m_pManager->IsLayeredWindow() || m_pManager->IsUseGdiplusText();
        CRenderEngine::DrawText(hDC, rc, m_sText, 0xFF000000, m_pManager->GetFont(-1),
                                DT_SINGLELINE | DT_CENTER | DT_VCENTER, bGdiplusText);
    }
};

HBITMAP MakeImage()
{
    BYTE* bits = nullptr;
    HBITMAP bitmap = CRenderEngine::CreateBitmap(nullptr, kImageSide, kImageSide, &bits);
    auto* pixels = reinterpret_cast<uint32_t*>(bits);
    for (int i = 0; i < kImageSide * kImageSide; ++i)
        pixels[i] = (i % kImageSide < 4 || i / kImageSide < 4) ? 0xFF202020u : 0x40101010u;
    return bitmap;
}

using kestrova::bench::BenchWindow;

// The controls sit in rows, as a skin's layouts hold them: ten floating
// row containers of twenty floating controls each.
CContainerUI* BuildTree(const std::vector<Cell>& cells)
{
    auto* root = new CContainerUI;
    root->SetBkColor(0xFFFFFFFF);
    for (int row = 0; row < kRows; ++row) {
        auto* line = new CContainerUI;
        line->SetFloat(true);
        line->SetFixedXY(SIZE{0, row * kCellHeight});
        line->SetFixedWidth(kWidth);
        line->SetFixedHeight(kCellHeight);
        root->Add(line);
        for (int column = 0; column < kColumns; ++column) {
            const Cell& cell = cells[static_cast<size_t>(row * kColumns + column)];
            auto* control = new TextControl;
            control->SetFloat(true);
            control->SetFixedXY(SIZE{cell.rc.left, cell.rc.top - row * kCellHeight});
            control->SetFixedWidth(cell.rc.right - cell.rc.left);
            control->SetFixedHeight(cell.rc.bottom - cell.rc.top);
            control->SetBkColor(cell.color);
            control->SetBkColor2(cell.color2);
            control->SetBkImage(L"file='cell' corner='4,4,4,4'");
            control->SetBorderColor(0xFF000000);
            control->SetBorderSize(1);
            control->SetText(cell.text.c_str());
            line->Add(control);
        }
    }
    return root;
}

// Heap in use, large blocks (mapped on their own) included.
size_t HeapInUse()
{
    struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

struct Scene {
    Scene()
    {
        CPaintManagerUI::SetInstance(GetModuleHandleW(nullptr));
        cells = Cells();
        size_t before = HeapInUse();
        window.Create(nullptr, L"paint", WS_POPUP | WS_VISIBLE, 0, 0, 0, kWidth, kHeight);
        window.pm.AddImage(L"cell", MakeImage(), kImageSide, kImageSide, true);
        size_t beforeTree = HeapInUse();
        window.pm.AttachDialog(BuildTree(cells));
        treeBytes = HeapInUse() - beforeTree;
        ::UpdateWindow(window);
        windowBytes = HeapInUse() - before;
        image = MakeImage();
        windowDc = ::GetDC(window);
    }
    std::vector<Cell> cells;
    BenchWindow window{L"KestrovaBenchPaint"};
    HBITMAP image = nullptr;
    HDC windowDc = nullptr;
    size_t treeBytes = 0;
    size_t windowBytes = 0;
};

Scene& TheScene()
{
    static Scene* scene = new Scene;
    return *scene;
}

// Each iteration times one of ours and one of the peer, one after the
// other, so both see the same load on a shared machine; the medians of
// these samples make the ratios.
std::vector<double> g_paintMs, g_renderMs, g_dispatchUs, g_rawUs;

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

template <class F>
double Elapsed(F&& work, double unit)
{
    auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() * unit;
}

void RepaintThroughManager(Scene& scene)
{
    ::InvalidateRect(scene.window, nullptr, FALSE);
    ::UpdateWindow(scene.window);
}

// The same primitives, in the same order, straight into the window's DC.
void RenderDirect(Scene& scene)
{
    HDC dc = scene.windowDc;
    const RECT client = {0, 0, kWidth, kHeight};
    const RECT source = {0, 0, kImageSide, kImageSide};
    CPaintManagerUI* pm = &scene.window.pm;
    const bool bGdiplusText = pm->IsLayeredWindow() || pm->IsUseGdiplusText();
    CRenderEngine::DrawColor(dc, client, 0xFFFFFFFF);
    for (const Cell& cell : scene.cells) {
        if (cell.color2)
            CRenderEngine::DrawGradient(dc, cell.rc, cell.color, cell.color2, true, 16);
        else
            CRenderEngine::DrawColor(dc, cell.rc, cell.color);
        CRenderEngine::DrawImage(dc, scene.image, cell.rc, client, source, kImageCorners, true);
        RECT rcText = cell.rc;
        CRenderEngine::DrawText(dc, rcText, cell.text.c_str(), 0xFF000000, pm->GetFont(-1),
                                DT_SINGLELINE | DT_CENTER | DT_VCENTER, bGdiplusText);
        CRenderEngine::DrawRect(dc, cell.rc, 1, 0xFF000000);
    }
}

void BM_RepaintManagerAndRenderEngine(benchmark::State& state)
{
    Scene& scene = TheScene();
    for (auto _ : state) {
        g_paintMs.push_back(Elapsed([&] { RepaintThroughManager(scene); }, 1e3));
        g_renderMs.push_back(Elapsed([&] { RenderDirect(scene); }, 1e3));
    }
}

// The points of a sweep over the grid, through every control.
std::vector<LPARAM> SweepPoints()
{
    std::vector<LPARAM> points;
    for (int y = 5; y < kHeight; y += kCellHeight / 2)
        for (int x = 5; x < kWidth; x += kCellWidth / 3)
            points.push_back(MAKELPARAM(x, y));
    return points;
}

void PostAndDispatch(HWND hwnd, const std::vector<LPARAM>& points)
{
    MSG msg;
    for (LPARAM point : points)
        ::PostMessageW(hwnd, WM_MOUSEMOVE, 0, point);
    for (size_t i = 0; i < points.size(); ++i) {
        ::GetMessageW(&msg, nullptr, 0, 0);
        ::DispatchMessageW(&msg);
    }
}

LRESULT CALLBACK BareProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

HWND BareWindow()
{
    static HWND bare = [] {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = BareProc;
        wc.lpszClassName = L"KestrovaBenchBare";
        ::RegisterClassW(&wc);
        return ::CreateWindowExW(0, L"KestrovaBenchBare", L"", WS_POPUP, 0, 0, kWidth, kHeight, nullptr, nullptr,
                                 nullptr, nullptr);
    }();
    return bare;
}

void BM_MouseMovesManagerAndBareLoop(benchmark::State& state)
{
    Scene& scene = TheScene();
    // The pointer rests inside the window, so no leave interrupts a sweep.
    ::SetCursorPos(1, 1);
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        ::DispatchMessageW(&msg);
    const std::vector<LPARAM> points = SweepPoints();
    HWND bare = BareWindow();
    for (auto _ : state) {
        g_dispatchUs.push_back(Elapsed([&] { PostAndDispatch(scene.window, points); }, 1e6));
        g_rawUs.push_back(Elapsed([&] { PostAndDispatch(bare, points); }, 1e6));
    }
}

BENCHMARK(BM_RepaintManagerAndRenderEngine)->Iterations(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MouseMovesManagerAndBareLoop)->Iterations(3000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Painting is measured alone: no display backend mirrors the window.
    setenv("KESTROVA_DISPLAY", "headless", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    Scene& scene = TheScene();
    double paint = Median(g_paintMs);
    double render = Median(g_renderMs);
    double dispatch = Median(g_dispatchUs);
    double raw = Median(g_rawUs);
    printf("full repaint of %d controls at %dx%d: paint manager %.2f ms, render engine alone %.2f ms (medians)\n",
           kColumns * kRows, kWidth, kHeight, paint, render);
    printf("%zu mouse moves: through the manager %.1f us, bare loop %.1f us (medians)\n", SweepPoints().size(),
           dispatch, raw);
    printf("memory: one control %zu bytes (object), %zu bytes with its heap; tree of %d controls %zu bytes; "
           "window with tree and off-screen bitmap %zu bytes\n",
           sizeof(TextControl), scene.treeBytes / (kColumns * kRows), kColumns * kRows, scene.treeBytes,
           scene.windowBytes);
    printf("RATIO paint-vs-render %.3f\n", paint > 0 ? render / paint : 0.0);
    printf("RATIO dispatch-vs-raw %.3f\n", dispatch > 0 ? raw / dispatch : 0.0);
    return 0;
}
