// Screen coordinates at the edges of the integer range, and the monitors:
// how ClientToScreen, ScreenToClient and MapWindowPoints wrap, and what the
// monitor functions answer about points, rectangles and windows on and off
// the screen. Monitor sizes differ from one display to another, so the
// lines print them relative to the primary monitor.
#include <windows.h>

#include <limits.h>
#include <stdio.h>
#include <wchar.h>

namespace {

// Default handling only; the windows exist just to be positioned and measured.
LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// Count's tally and the last rectangle it was handed; both are reset before each enumeration.
int g_enumCount = 0;
RECT g_enumRect {};
// Enumeration callback: it counts each monitor, keeps its rectangle, and returns TRUE while the
// count is below stopAfter. With stopAfter 1 it stops after the first monitor; with 10 it sees
// each monitor up to ten.
BOOL CALLBACK Count(HMONITOR, HDC, LPRECT rect, LPARAM stopAfter)
{
    ++g_enumCount;
    g_enumRect = *rect;
    return g_enumCount < stopAfter;
}

} // namespace

int main()
{
    WNDCLASSW wc {};
    wc.lpfnWndProc = Proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"ScreenCoordinates";
    RegisterClassW(&wc);
    // A hidden popup at (100, 200), with a child at (10, 20) inside it.
    HWND top = CreateWindowExW(0, L"ScreenCoordinates", L"top", WS_POPUP, 100, 200, 300, 200, nullptr, nullptr,
                               wc.hInstance, nullptr);
    HWND child = CreateWindowExW(0, L"ScreenCoordinates", L"child", WS_CHILD, 10, 20, 50, 50, top, nullptr,
                                 wc.hInstance, nullptr);

    RECT placed {};
    // The actual position is printed because the mapped values below depend on it.
    GetWindowRect(top, &placed);
    printf("top window at %ld %ld\n", (long)placed.left, (long)placed.top);
    // Coordinates wrap at 32 bits, in both directions.
    POINT p = { INT_MAX - 10, INT_MIN + 10 };
    // If the client origin is (100, 200), x INT_MAX-10 plus 100 wraps to INT_MIN+89, while y only
    // rises to INT_MIN+210.
    ClientToScreen(top, &p);
    printf("ClientToScreen top (max-10, min+10): %ld %ld\n", (long)p.x, (long)p.y);
    p = { INT_MAX - 10, INT_MIN + 10 };
    // The child's screen origin adds its own (10, 20), so x wraps by 10 more than above.
    ClientToScreen(child, &p);
    printf("ClientToScreen child (max-10, min+10): %ld %ld\n", (long)p.x, (long)p.y);
    p = { INT_MIN + 10, INT_MAX - 10 };
    // Subtracting the origin goes the other way: INT_MIN+10 minus 100 wraps to INT_MAX-89.
    ScreenToClient(top, &p);
    printf("ScreenToClient top (min+10, max-10): %ld %ld\n", (long)p.x, (long)p.y);
    POINT points[2] = { { INT_MAX, INT_MIN }, { -5, 5 } };
    // MapWindowPoints answers the offset it applied, horizontal in the low word and vertical in
    // the high; each word is printed as a signed short.
    int result = MapWindowPoints(child, nullptr, points, 2);
    printf("MapWindowPoints child to screen: %ld %ld %ld %ld returns %d %d\n", (long)points[0].x, (long)points[0].y,
           (long)points[1].x, (long)points[1].y, (int)(short)LOWORD(result), (int)(short)HIWORD(result));
    result = MapWindowPoints(nullptr, child, points, 2);
    printf("MapWindowPoints back: %ld %ld %ld %ld returns %d %d\n", (long)points[0].x, (long)points[0].y,
           (long)points[1].x, (long)points[1].y, (int)(short)LOWORD(result), (int)(short)HIWORD(result));

    // The primary monitor.
    HMONITOR primary = MonitorFromPoint(POINT { 0, 0 }, MONITOR_DEFAULTTONULL);
    // cbSize names the EX structure so that szDevice is filled in too.
    MONITORINFOEXW info {};
    info.cbSize = sizeof info;
    BOOL got = GetMonitorInfoW(primary, &info);
    // Sizes are compared with the screen metrics instead of being printed, since they vary from
    // display to display.
    int cx = GetSystemMetrics(SM_CXSCREEN), cy = GetSystemMetrics(SM_CYSCREEN);
    printf("primary: found %d info %d flags %lu origin %ld %ld size is the screen's %d\n", primary != nullptr, got,
           (unsigned long)info.dwFlags, (long)info.rcMonitor.left, (long)info.rcMonitor.top,
           info.rcMonitor.right == cx && info.rcMonitor.bottom == cy);
    // L"\\\\.\\DISPLAY" is 11 characters long, so only the prefix of the device name is compared.
    printf("primary device name starts: %d\n", wcsncmp(info.szDevice, L"\\\\.\\DISPLAY", 11) == 0);
    RECT work {};
    // The system's work area is compared with the monitor's rcWork and checked to lie within the
    // screen.
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    printf("work area is the monitor's: %d, inside the monitor: %d\n", EqualRect(&work, &info.rcWork),
           work.left >= 0 && work.top >= 0 && work.right <= cx && work.bottom <= cy);
    printf("monitors %d, virtual origin %d %d, virtual size is the screen's %d\n", GetSystemMetrics(SM_CMONITORS),
           GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
           GetSystemMetrics(SM_CXVIRTUALSCREEN) == cx && GetSystemMetrics(SM_CYVIRTUALSCREEN) == cy);
    // SM_CYFULLSCREEN is left out: Wine's is taller than its screen.
    printf("full screen width is the work area's: %d\n", GetSystemMetrics(SM_CXFULLSCREEN) == work.right - work.left);
    printf("same display format: %d\n", GetSystemMetrics(SM_SAMEDISPLAYFORMAT));

    // Points and rectangles off the screen.
    struct {
        const char* label;
        POINT point;
    } points_off[] = { { "left of it", { -50, 10 } }, { "below it", { 10, cy + 50 } }, { "far corner", { cx, cy } },
                       { "last pixel", { cx - 1, cy - 1 } } };
    // Each point is checked with three fallbacks, each answer compared with the primary monitor.
    for (auto& c : points_off) {
        printf("point %s: null %d nearest %d primary %d\n", c.label,
               MonitorFromPoint(c.point, MONITOR_DEFAULTTONULL) == primary,
               MonitorFromPoint(c.point, MONITOR_DEFAULTTONEAREST) == primary,
               MonitorFromPoint(c.point, MONITOR_DEFAULTTOPRIMARY) == primary);
    }
    struct {
        const char* label;
        RECT rect;
    } rects[] = { { "inside", { 10, 10, 20, 20 } },
                  { "empty inside", { 10, 10, 10, 10 } },
                  { "reversed inside", { 20, 20, 10, 10 } },
                  { "overlapping the edge", { -10, -10, 10, 10 } },
                  { "outside", { -100, -100, -50, -50 } },
                  { "empty at the corner", { cx, cy, cx, cy } } };
    for (auto& c : rects) {
        printf("rect %s: null %d nearest %d\n", c.label, MonitorFromRect(&c.rect, MONITOR_DEFAULTTONULL) == primary,
               MonitorFromRect(&c.rect, MONITOR_DEFAULTTONEAREST) == primary);
    }
    // The top window moves far above and left of the screen, keeping its size.
    SetWindowPos(top, nullptr, -1000, -1000, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    printf("window off the screen: null %d nearest %d\n", MonitorFromWindow(top, MONITOR_DEFAULTTONULL) == primary,
           MonitorFromWindow(top, MONITOR_DEFAULTTONEAREST) == primary);
    printf("child window: %d\n", MonitorFromWindow(child, MONITOR_DEFAULTTONULL) == primary);
    // 0x1234 is not a window handle, and the fallback flag decides between primary and null.
    printf("bad window: primary %d null %d\n", MonitorFromWindow((HWND)0x1234, MONITOR_DEFAULTTOPRIMARY) == primary,
           MonitorFromWindow((HWND)0x1234, MONITOR_DEFAULTTONULL) == nullptr);

    // Bad handles and sizes.
    MONITORINFO small {};
    // One byte short of MONITORINFO, so the call should be refused.
    small.cbSize = sizeof small - 1;
    printf("info with a wrong size: %d\n", GetMonitorInfoW(primary, &small));
    small.cbSize = sizeof small;
    printf("info of a bad handle: %d\n", GetMonitorInfoW((HMONITOR)0x4321, &small));

    // Enumeration, with and without a clip.
    g_enumCount = 0;
    // A stopAfter of 10 lets the enumeration run through every monitor up to ten.
    BOOL enumerated = EnumDisplayMonitors(nullptr, nullptr, Count, 10);
    printf("enum all: returns %d count %d rect is the monitor's %d\n", enumerated, g_enumCount,
           EqualRect(&g_enumRect, &info.rcMonitor));
    g_enumCount = 0;
    // The rectangle printed below is the one the callback received for this clip.
    RECT clip = { 10, 20, 30, 40 };
    enumerated = EnumDisplayMonitors(nullptr, &clip, Count, 10);
    printf("enum clipped: returns %d count %d rect %ld %ld %ld %ld\n", enumerated, g_enumCount,
           (long)g_enumRect.left, (long)g_enumRect.top, (long)g_enumRect.right, (long)g_enumRect.bottom);
    g_enumCount = 0;
    RECT away = { -100, -100, -50, -50 };
    enumerated = EnumDisplayMonitors(nullptr, &away, Count, 10);
    printf("enum clip outside: returns %d count %d\n", enumerated, g_enumCount);
    g_enumCount = 0;
    // The callback stops after the first monitor, showing what a stopped enumeration returns.
    enumerated = EnumDisplayMonitors(nullptr, nullptr, Count, 1);
    printf("enum stopped: returns %d count %d\n", enumerated, g_enumCount);

    // Window positions and sizes stay within 16 bits when set; a window
    // created far out keeps its position, its far edge held at the range's end.
    const int farPositions[] = { INT_MAX - 5, INT_MIN + 5, 40000, -40000 };
    for (int x : farPositions) {
        SetWindowPos(top, nullptr, x, x, 300, 200, SWP_NOZORDER | SWP_NOACTIVATE);
        RECT r {};
        GetWindowRect(top, &r);
        printf("moved to %d: %ld %ld %ld %ld\n", x, (long)r.left, (long)r.top, (long)r.right, (long)r.bottom);
    }
    // A size of INT_MAX in both directions, without repainting.
    MoveWindow(top, 10, 10, INT_MAX, INT_MAX, FALSE);
    RECT sized {};
    GetWindowRect(top, &sized);
    printf("sized to the range's end: %ld %ld %ld %ld\n", (long)sized.left, (long)sized.top, (long)sized.right,
           (long)sized.bottom);
    // A new window created far out, to compare with moving an existing one.
    HWND farOut = CreateWindowExW(0, L"ScreenCoordinates", L"far", WS_POPUP, INT_MAX - 5, INT_MIN + 5, 300, 200,
                                  nullptr, nullptr, wc.hInstance, nullptr);
    RECT created {};
    GetWindowRect(farOut, &created);
    printf("created far out: %ld %ld %ld %ld\n", (long)created.left, (long)created.top, (long)created.right,
           (long)created.bottom);
    DestroyWindow(farOut);

    // Destroying the top window destroys its child too.
    DestroyWindow(top);
    return 0;
}
