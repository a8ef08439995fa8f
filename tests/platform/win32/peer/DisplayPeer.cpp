// The second process of the display tests, run on a display of the test's
// own with KESTROVA_DISPLAY=x11.
//
//   DisplayPeer host    shows a window of the host platform's class, prints
//                       "ready" once the display has it, and waits (10 s at
//                       most) for the closing notice; prints "received
//                       <message> <wParam>" and exits 0 when it arrives.
//                       Then it asks "Close the host?" in a message box and
//                       prints "answer <id>".
//   DisplayPeer notify  finds the host window and posts it the closing notice
//                       of a finished install; exits 0 when it was posted.
//   DisplayPeer press   waits for the message box on the display and types
//                       Tab, Return into it, as a user at the keyboard would.
//   DisplayPeer edit N  shows a window with an edit control that has the
//                       focus, prints "ready", waits (10 s at most) until N
//                       characters are in it and prints "text" and each
//                       character's code point in hex.
//   DisplayPeer title   shows a window titled in Chinese, prints "ready" once
//                       the display has it, and stays 20 s at most.
//   DisplayPeer screen  prints what the layer tells of the monitors: a line
//                       "metrics <monitors> <cx> <cy> <virtual x y cx cy>
//                       <work area>", then a line "monitor <rect> <work>
//                       <flags>" for each monitor EnumDisplayMonitors gives.
//   DisplayPeer displaychange N
//                       shows a top-level window, prints "ready", and for
//                       each of the first N WM_DISPLAYCHANGE messages it
//                       receives (20 s at most) prints "displaychange <bits>
//                       <cx> <cy>" and the metrics line as the window sees
//                       them then.
//   DisplayPeer shadow DIR
//                       shows a backdrop filled with kBackdropColour, a
//                       window on it, and a click-through layered companion
//                       that surrounds the window with a shadow fading out
//                       over kShadowBand pixels; prints "shown" once the
//                       display has them. Then, each once the test has made
//                       the file of that name in DIR: "move" moves the window
//                       and its shadow kShadowStep pixels right and prints
//                       "moved"; "recolour" fills the backdrop with
//                       kSecondBackdropColour and prints "recoloured"; "done"
//                       exits 0 (20 s at most in all).
#include "DisplayPeerShadow.h"
#include "MappedWindowOfClass.h"
#include "services/HostPlatformWindow.h"
#include "support/PumpUntil.h"

#include <layer/Display.h>

#include <windows.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <string>

namespace {

// A visible top-level window of a class of its own, once the display has
// it; "ready" is printed then. Null when anything failed.
HWND ShowReadyWindow(const wchar_t* className, WNDPROC procedure, const wchar_t* title, DWORD style, int width,
                     int height)
{
    WNDCLASSEXW wc {};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = procedure;
    wc.lpszClassName = className;
    if (!RegisterClassExW(&wc))
        return nullptr;
    HWND window = CreateWindowExW(0, className, title, style | WS_VISIBLE, 10, 10, width, height, nullptr, nullptr,
                                  nullptr, nullptr);
    if (!window || !win32::DisplayIsX11() || !win32::FlushDisplay())
        return nullptr;
    std::printf("ready\n");
    std::fflush(stdout);
    return window;
}

int RunHost()
{
    HWND host = ShowReadyWindow(L"ZarvelToolsMainWnd", DefWindowProcW, L"host", WS_POPUP, 120, 80);
    if (!host)
        return 11;

    bool received = false;
    WPARAM noticeParam = 0;
    kestrova::test::PumpUntil([&] { return received; }, std::chrono::seconds(10), [&](MSG& msg) {
        if (msg.hwnd == host && msg.message == kHostClosingMessage) {
            received = true;
            noticeParam = msg.wParam;
            return;
        }
        DispatchMessageW(&msg);
    });
    if (!received)
        return 12;
    std::printf("received %u %lu\n", kHostClosingMessage, static_cast<unsigned long>(noticeParam));
    std::fflush(stdout);
    int answer = MessageBoxW(host, L"Close the host?", L"Host", MB_YESNO);
    std::printf("answer %d\n", answer);
    std::fflush(stdout);
    return 0;
}

int RunNotify()
{
    HWND host = FindHostPlatformWindow();
    if (!host)
        return 20;
    // The found window is another process's: posting to it goes through
    // the display.
    if (IsWindow(host))
        return 21;
    PostHostClosingNotice(host, 1);
    return 0;
}

// The mapped X window of our dialog class, or 0.
::Window FindMessageBox(Display* display)
{
    return MappedWindowOfClass(display, "#32770");
}

int RunPress()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return 30;
    ::Window box = 0;
    if (!kestrova::test::WaitUntil([&] { return (box = FindMessageBox(display)) != 0; }))
        return 31;
    for (KeySym key : { XK_Tab, XK_Return }) {
        for (int type : { KeyPress, KeyRelease }) {
            XEvent event {};
            event.xkey.type = type;
            event.xkey.display = display;
            event.xkey.window = box;
            event.xkey.root = DefaultRootWindow(display);
            event.xkey.time = CurrentTime;
            event.xkey.same_screen = True;
            event.xkey.keycode = XKeysymToKeycode(display, key);
            XSendEvent(display, box, False, type == KeyPress ? KeyPressMask : KeyReleaseMask, &event);
        }
    }
    XSync(display, False);
    XCloseDisplay(display);
    return 0;
}

int RunEdit(size_t expected)
{
    HWND top = CreateWindowExW(0, L"#32770", L"edit", WS_POPUP | WS_VISIBLE, 0, 0, 300, 60, nullptr, nullptr,
                               nullptr, nullptr);
    HWND edit = CreateWindowExW(0, L"Edit", L"", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 10, 10, 280, 30, top,
                                nullptr, nullptr, nullptr);
    if (!top || !edit || !win32::DisplayIsX11())
        return 40;
    SetForegroundWindow(top);
    SetFocus(edit);
    if (!win32::FlushDisplay())
        return 41;
    std::printf("ready\n");
    std::fflush(stdout);
    kestrova::test::PumpUntil([&] { return static_cast<size_t>(GetWindowTextLengthW(edit)) >= expected; },
                              std::chrono::seconds(10), [&](MSG& msg) {
                                  TranslateMessage(&msg);
                                  DispatchMessageW(&msg);
                              });
    wchar_t text[64] {};
    GetWindowTextW(edit, text, 64);
    std::printf("text");
    for (const wchar_t* c = text; *c; ++c)
        std::printf(" %x", static_cast<unsigned>(*c));
    std::printf("\n");
    std::fflush(stdout);
    return 0;
}

} // namespace

// The title the title test reads back from the display.
constexpr wchar_t kChineseTitle[] = L"\x5B89\x88C5 .NET Framework \x00E9";

int RunTitle()
{
    if (!ShowReadyWindow(L"KestrovaTitledWindow", DefWindowProcW, kChineseTitle, WS_OVERLAPPEDWINDOW, 200, 100))
        return 40;
    kestrova::test::PumpUntil([] { return false; }, std::chrono::seconds(20), [](MSG& msg) { DispatchMessageW(&msg); });
    return 0;
}

std::string RectText(const RECT& r)
{
    return std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.right) + " " +
           std::to_string(r.bottom);
}

void PrintMetrics()
{
    RECT work {};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    std::printf("metrics %d %d %d %d %d %d %d %s\n", GetSystemMetrics(SM_CMONITORS), GetSystemMetrics(SM_CXSCREEN),
                GetSystemMetrics(SM_CYSCREEN), GetSystemMetrics(SM_XVIRTUALSCREEN),
                GetSystemMetrics(SM_YVIRTUALSCREEN), GetSystemMetrics(SM_CXVIRTUALSCREEN),
                GetSystemMetrics(SM_CYVIRTUALSCREEN), RectText(work).c_str());
}

int RunScreen()
{
    PrintMetrics();
    EnumDisplayMonitors(
        nullptr, nullptr,
        [](HMONITOR monitor, HDC, LPRECT, LPARAM) -> BOOL {
            MONITORINFO info {};
            info.cbSize = sizeof info;
            if (GetMonitorInfoW(monitor, &info))
                std::printf("monitor %s %s %lu\n", RectText(info.rcMonitor).c_str(), RectText(info.rcWork).c_str(),
                            static_cast<unsigned long>(info.dwFlags));
            return TRUE;
        },
        0);
    return 0;
}

COLORREF g_backdropColour = kBackdropColour;

LRESULT CALLBACK FillProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT) {
        PAINTSTRUCT paint {};
        HDC dc = BeginPaint(hwnd, &paint);
        RECT client {};
        GetClientRect(hwnd, &client);
        HBRUSH brush = CreateSolidBrush(GetWindowLongPtrW(hwnd, GWLP_ID) ? RGB(255, 255, 255) : g_backdropColour);
        FillRect(dc, &client, brush);
        DeleteObject(brush);
        EndPaint(hwnd, &paint);
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// Gives the layered companion its picture: premultiplied black whose alpha
// falls from 230 next to the window to a twentieth of that at the band's
// outer edge, and nothing over the window itself.
bool PaintShadowPicture(HWND shadow, const RECT& place)
{
    const int width = place.right - place.left;
    const int height = place.bottom - place.top;
    BITMAPINFO info {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap)
        return false;
    auto* pixels = static_cast<uint32_t*>(bits);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[y * width + x] = static_cast<uint32_t>(ShadowAlphaAt(x, y, width, height)) << 24;
    HDC memory = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(memory, bitmap);
    POINT origin { place.left, place.top };
    SIZE size { width, height };
    POINT source {};
    BLENDFUNCTION blend { AC_SRC_OVER, 0, 255, AC_SRC_ALPHA };
    BOOL done = UpdateLayeredWindow(shadow, nullptr, &origin, &size, memory, &source, 0, &blend, ULW_ALPHA);
    SelectObject(memory, old);
    DeleteDC(memory);
    DeleteObject(bitmap);
    return done;
}

bool Announce(const char* line)
{
    if (!win32::FlushDisplay())
        return false;
    std::printf("%s\n", line);
    std::fflush(stdout);
    return true;
}

// Pumps until the test makes `name` in `dir`; false when it never does.
bool AwaitStep(const std::string& dir, const char* name)
{
    const std::string path = dir + "/" + name;
    return kestrova::test::PumpUntil([&] { return access(path.c_str(), F_OK) == 0; }, std::chrono::seconds(20),
                                     [](MSG& msg) { DispatchMessageW(&msg); });
}

int RunShadow(const std::string& dir)
{
    WNDCLASSEXW wc {};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = FillProc;
    wc.lpszClassName = L"KestrovaBackdrop";
    if (!RegisterClassExW(&wc))
        return 60;
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = kShadowClass;
    if (!RegisterClassExW(&wc))
        return 61;
    HWND backdrop = CreateWindowExW(0, L"KestrovaBackdrop", L"backdrop", WS_POPUP | WS_VISIBLE, 0, 0,
                                    kBackdropWidth, kBackdropHeight, nullptr, nullptr, nullptr, nullptr);
    // The window is white: the backdrop's procedure tells it by its id.
    HWND window = CreateWindowExW(0, L"KestrovaBackdrop", L"window", WS_POPUP | WS_VISIBLE, kWindowPlace.left,
                                  kWindowPlace.top, kWindowPlace.right - kWindowPlace.left,
                                  kWindowPlace.bottom - kWindowPlace.top, nullptr, nullptr, nullptr, nullptr);
    if (!backdrop || !window || !win32::DisplayIsX11())
        return 62;
    SetWindowLongPtrW(window, GWLP_ID, 1);
    InvalidateRect(window, nullptr, TRUE);
    UpdateWindow(backdrop);
    UpdateWindow(window);
    RECT place = kWindowPlace;
    InflateRect(&place, kShadowBand, kShadowBand);
    HWND shadow = CreateWindowExW(WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE,
                                  kShadowClass, L"", WS_POPUP, place.left, place.top, place.right - place.left,
                                  place.bottom - place.top, window, nullptr, nullptr, nullptr);
    if (!shadow || !PaintShadowPicture(shadow, place))
        return 63;
    ShowWindow(shadow, SW_SHOWNOACTIVATE);
    if (!Announce("shown"))
        return 64;

    if (!AwaitStep(dir, "move"))
        return 65;
    SetWindowPos(window, nullptr, kWindowPlace.left + kShadowStep, kWindowPlace.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowPos(shadow, nullptr, place.left + kShadowStep, place.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (!Announce("moved"))
        return 66;

    if (!AwaitStep(dir, "recolour"))
        return 67;
    g_backdropColour = kSecondBackdropColour;
    InvalidateRect(backdrop, nullptr, TRUE);
    UpdateWindow(backdrop);
    if (!Announce("recoloured"))
        return 68;
    return AwaitStep(dir, "done") ? 0 : 69;
}

int g_displayChanges = 0;

LRESULT CALLBACK DisplayChangeProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DISPLAYCHANGE) {
        ++g_displayChanges;
        std::printf("displaychange %lu %d %d\n", static_cast<unsigned long>(wParam), LOWORD(lParam), HIWORD(lParam));
        PrintMetrics();
        std::fflush(stdout);
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

int RunDisplayChange(int expected)
{
    if (!ShowReadyWindow(L"KestrovaDisplayChange", DisplayChangeProc, L"display change", WS_POPUP, 200, 100))
        return 51;
    kestrova::test::PumpUntil([&] { return g_displayChanges >= expected; }, std::chrono::seconds(20),
                              [](MSG& msg) { DispatchMessageW(&msg); });
    return g_displayChanges >= expected ? 0 : 52;
}

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "title") == 0)
        return RunTitle();
    if (argc == 2 && std::strcmp(argv[1], "screen") == 0)
        return RunScreen();
    if (argc == 2 && std::strcmp(argv[1], "host") == 0)
        return RunHost();
    if (argc == 2 && std::strcmp(argv[1], "notify") == 0)
        return RunNotify();
    if (argc == 2 && std::strcmp(argv[1], "press") == 0)
        return RunPress();
    if (argc == 3 && std::strcmp(argv[1], "displaychange") == 0)
        return RunDisplayChange(std::atoi(argv[2]));
    if (argc == 3 && std::strcmp(argv[1], "edit") == 0)
        return RunEdit(static_cast<size_t>(std::atoi(argv[2])));
    if (argc == 3 && std::strcmp(argv[1], "shadow") == 0)
        return RunShadow(argv[2]);
    std::fprintf(stderr, "usage: %s host|notify|press|edit N|title|screen|displaychange N|shadow DIR\n", argv[0]);
    return 2;
}
