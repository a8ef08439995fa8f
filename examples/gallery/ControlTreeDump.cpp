#include "ControlTreeDump.h"

#include "SkinUI/control/ContainerUI.h"

#include <cstdint>
#include <cstdio>
#include <vector>

namespace SkinUI {

namespace {

// Whether the control draws text of its own: its text, an edit box's tip or
// masked characters, a rich edit's text or tip, or a report row's columns.
bool DrawsText(CControlUI* control)
{
    return !control->GetText().IsEmpty() || control->GetInterface(L"Edit") != nullptr ||
           control->GetInterface(L"RichEdit") != nullptr || control->GetInterface(L"ListTextElement") != nullptr;
}

// Prints the tree under control, depth first, and collects the centres of
// the visible leaves that draw no text. An animation changes its picture on
// its own, so it is no place to look for the first paint.
void DumpTree(CControlUI* control, int depth, std::vector<POINT>& probes)
{
    const RECT& rc = control->GetPos();
    const std::string name = Utf8(control->GetName());
    std::printf("control %d %s %s %d %d %d %d %d %d %d\n", depth, Utf8(control->GetClass()).c_str(),
                name.empty() ? "-" : name.c_str(), static_cast<int>(rc.left), static_cast<int>(rc.top),
                static_cast<int>(rc.right), static_cast<int>(rc.bottom), control->IsVisible() ? 1 : 0,
                control->IsEnabled() ? 1 : 0, DrawsText(control) ? 1 : 0);
    auto* container = static_cast<IContainerUI*>(control->GetInterface(L"IContainer"));
    if (container && container->GetCount() > 0) {
        for (int i = 0; i < container->GetCount(); ++i)
            DumpTree(container->GetItemAt(i), depth + 1, probes);
    } else if (control->IsVisible() && !DrawsText(control) && !control->GetInterface(L"GifAnim") &&
               rc.right > rc.left && rc.bottom > rc.top) {
        probes.push_back(POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2});
    }
}

// Prints the colours the window's client shows at the points, read back
// through a DC of the window.
void TellProbes(HWND hWnd, const std::vector<POINT>& probes)
{
    RECT client = {0, 0, 0, 0};
    ::GetClientRect(hWnd, &client);
    const int width = client.right, height = client.bottom;
    if (width <= 0 || height <= 0)
        return;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC hWindowDC = ::GetDC(hWnd);
    HDC hMemDC = ::CreateCompatibleDC(hWindowDC);
    HBITMAP hBitmap = ::CreateDIBSection(hMemDC, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (hBitmap && bits) {
        HGDIOBJ hOld = ::SelectObject(hMemDC, hBitmap);
        ::BitBlt(hMemDC, 0, 0, width, height, hWindowDC, 0, 0, SRCCOPY);
        ::GdiFlush();
        const auto* pixels = static_cast<const uint32_t*>(bits);
        for (const POINT& pt : probes) {
            if (pt.x < 0 || pt.y < 0 || pt.x >= width || pt.y >= height)
                continue;
            char line[64];
            std::snprintf(line, sizeof line, "probe %d %d #%06x", static_cast<int>(pt.x), static_cast<int>(pt.y),
                          static_cast<unsigned>(pixels[pt.y * width + pt.x] & 0xFFFFFF));
            std::printf("%s\n", line);
        }
        ::SelectObject(hMemDC, hOld);
    }
    if (hBitmap)
        ::DeleteObject(hBitmap);
    ::DeleteDC(hMemDC);
    ::ReleaseDC(hWnd, hWindowDC);
}

} // namespace

std::string Utf8(const CSkinString& text)
{
    std::string out;
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size > 1) {
        out.resize(static_cast<size_t>(size));
        ::WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
        out.resize(static_cast<size_t>(size - 1));
    }
    return out;
}

void DumpControlTree(HWND hWnd, CControlUI* root)
{
    std::vector<POINT> probes;
    if (root)
        DumpTree(root, 0, probes);
    TellProbes(hWnd, probes);
    std::printf("tree end\n");
    std::fflush(stdout);
}

} // namespace SkinUI
