// check-under-wine: display
//
// How a top-level window's pixels are shared between a parent and its child
// windows: the area a window's DC may draw in (WS_CLIPCHILDREN,
// WS_CLIPSIBLINGS, hidden windows, GetDCEx's flags), which windows an
// invalidation reaches and in which order they paint, and what moving,
// sizing, raising, showing and hiding a child repaints. Every window paints
// its whole client area in its own colour (a top-level one as the
// framework's paint manager does, with one copy from an off-screen bitmap),
// and the lines print the WM_PAINT messages with their paint rectangles and
// the colour of the composed pixels where windows meet. The same source runs
// against our layer (a test compares it with the expected lines) and under
// Wine (scripts/check-under-wine.sh).
//
// Wine needs a display for this check: with its null display driver a
// window DC neither clips nor keeps pixels.
//
// Not printed: GetWindowDC's clipping (Wine clips a child window's but not a
// top-level window's), and DCX_CLIPSIBLINGS given to GetDCEx for a window
// without WS_CLIPSIBLINGS (Wine ignores the flag and follows the style).
#include <windows.h>

#include <cstdio>

namespace {

const wchar_t kClass[] = L"ClipCheck";

struct Named {
    HWND hwnd;
    const char* name;
    COLORREF colour;
};

Named g_windows[16];
int g_windowCount = 0;

const Named* Find(HWND hwnd)
{
    for (int i = 0; i < g_windowCount; ++i)
        if (g_windows[i].hwnd == hwnd)
            return &g_windows[i];
    return nullptr;
}

const char* ColourName(COLORREF colour)
{
    switch (colour) {
    case RGB(255, 0, 0): return "red";
    case RGB(0, 0, 255): return "blue";
    case RGB(0, 160, 0): return "green";
    case RGB(255, 255, 0): return "yellow";
    case RGB(0, 255, 255): return "cyan";
    case RGB(255, 0, 255): return "magenta";
    case CLR_INVALID: return "invalid";
    default: return "other";
    }
}

// A rectangle as "left,top,right,bottom" (LONG is long on Windows and
// int here).
struct RectText {
    char chars[64];
};

RectText Text(const RECT& rect)
{
    RectText text;
    snprintf(text.chars, sizeof text.chars, "%d,%d,%d,%d", static_cast<int>(rect.left), static_cast<int>(rect.top),
             static_cast<int>(rect.right), static_cast<int>(rect.bottom));
    return text;
}

bool IsChild(HWND hwnd)
{
    return (GetWindowLongW(hwnd, GWL_STYLE) & WS_CHILD) != 0;
}

void PaintWhole(HWND hwnd, HDC hdc, COLORREF colour)
{
    RECT client;
    GetClientRect(hwnd, &client);
    HBRUSH brush = CreateSolidBrush(colour);
    if (IsChild(hwnd)) {
        FillRect(hdc, &client, brush);
    } else {
        HDC memory = CreateCompatibleDC(hdc);
        HBITMAP bitmap = CreateCompatibleBitmap(hdc, client.right, client.bottom);
        HGDIOBJ old = SelectObject(memory, bitmap);
        FillRect(memory, &client, brush);
        BitBlt(hdc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
        SelectObject(memory, old);
        DeleteObject(bitmap);
        DeleteDC(memory);
    }
    DeleteObject(brush);
}

// Points a top-level window's paint DC is asked about the next time it
// paints.
struct Probe {
    const char* name;
    POINT point;
};
Probe g_probes[4];
int g_probeCount = 0;

LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    const Named* named = Find(hwnd);
    if (message == WM_PAINT && named) {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hwnd, &ps);
        printf("  %s WM_PAINT %s\n", named->name, Text(ps.rcPaint).chars);
        if (!IsChild(hwnd)) {
            for (int i = 0; i < g_probeCount; ++i)
                printf("    paint DC reaches %s: %d\n", g_probes[i].name,
                       PtVisible(hdc, g_probes[i].point.x, g_probes[i].point.y));
            g_probeCount = 0;
        }
        PaintWhole(hwnd, hdc, named->colour);
        EndPaint(hwnd, &ps);
        return 0;
    }
    if (message == WM_ERASEBKGND)
        return 1;
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

HWND Create(const char* name, COLORREF colour, DWORD style, int x, int y, int width, int height,
            HWND parent = nullptr)
{
    HWND hwnd = CreateWindowExW(0, kClass, L"check", style, x, y, width, height, parent, nullptr, nullptr, nullptr);
    g_windows[g_windowCount++] = Named {hwnd, name, colour};
    return hwnd;
}

void Scenario(const char* title)
{
    printf("%s\n", title);
}

void Pump()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&msg);
}

// The colour of the composed pixel at a point of a top-level window's
// client area, read through a DC that leaves nothing out.
void PrintPixel(HWND top, const char* where, int x, int y)
{
    HDC hdc = GetDCEx(top, nullptr, DCX_CACHE);
    printf("  pixel at %s (%d,%d): %s\n", where, x, y, ColourName(GetPixel(hdc, x, y)));
    ReleaseDC(top, hdc);
}

void PrintReach(const char* dcName, HDC hdc, const char* where, int x, int y)
{
    printf("  %s reaches %s: %d\n", dcName, where, PtVisible(hdc, x, y));
}

void PrintUpdate(HWND hwnd)
{
    RECT update {};
    if (GetUpdateRect(hwnd, &update, FALSE))
        printf("  %s update %s\n", Find(hwnd)->name, Text(update).chars);
    else
        printf("  %s valid\n", Find(hwnd)->name);
}

// What a DC may draw in: the kind of its clip region and its bounding box.
void PrintClip(const char* dcName, HDC hdc)
{
    RECT box {};
    int kind = GetClipBox(hdc, &box);
    const char* kindName = kind == NULLREGION     ? "empty"
                           : kind == SIMPLEREGION ? "a rectangle"
                           : kind == COMPLEXREGION ? "complex"
                                                   : "an error";
    printf("  %s clips to %s %s\n", dcName, kindName, Text(box).chars);
}

void FillWith(HDC hdc, RECT rect, COLORREF colour)
{
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(hdc, &rect, brush);
    DeleteObject(brush);
}

void AddProbe(const char* name, int x, int y)
{
    g_probes[g_probeCount++] = Probe {name, POINT {x, y}};
}

void Fill(HWND hwnd, COLORREF colour)
{
    HDC hdc = GetDC(hwnd);
    RECT client;
    GetClientRect(hwnd, &client);
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(hdc, &client, brush);
    DeleteObject(brush);
    ReleaseDC(hwnd, hdc);
}

} // namespace

int main()
{
    WNDCLASSW wc = {};
    wc.lpfnWndProc = Procedure;
    wc.lpszClassName = kClass;
    RegisterClassW(&wc);

    // The tool's main window and its web view: a parent that clips its
    // children, a visible child with the web view's styles, and a hidden
    // child.
    Scenario("a parent that clips its children, with a visible and a hidden child");
    HWND parent = Create("parent", RGB(255, 0, 0), WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, 0,
                         200, 150);
    HWND view = Create("view", RGB(0, 0, 255), WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 20, 20, 60,
                       50, parent);
    HWND hidden = Create("hidden", RGB(0, 160, 0), WS_CHILD, 100, 20, 60, 50, parent);
    AddProbe("view", 40, 40);
    AddProbe("hidden", 120, 40);
    Pump();
    PrintPixel(parent, "view", 40, 40);
    PrintPixel(parent, "hidden", 120, 40);
    PrintPixel(parent, "parent", 5, 5);

    Scenario("the parent's DCs");
    HDC hdc = GetDC(parent);
    PrintReach("GetDC", hdc, "view", 40, 40);
    PrintReach("GetDC", hdc, "hidden", 120, 40);
    PrintReach("GetDC", hdc, "parent", 5, 5);
    ReleaseDC(parent, hdc);
    hdc = GetDCEx(parent, nullptr, DCX_CACHE);
    PrintReach("DCX_CACHE", hdc, "view", 40, 40);
    ReleaseDC(parent, hdc);
    hdc = GetDCEx(parent, nullptr, DCX_CACHE | DCX_CLIPCHILDREN);
    PrintReach("DCX_CLIPCHILDREN", hdc, "view", 40, 40);
    ReleaseDC(parent, hdc);
    hdc = GetDC(hidden);
    PrintReach("the hidden child's GetDC", hdc, "itself", 5, 5);
    ReleaseDC(hidden, hdc);

    Scenario("invalidate the parent");
    InvalidateRect(parent, nullptr, TRUE);
    PrintUpdate(parent);
    PrintUpdate(view);
    PrintUpdate(hidden);
    AddProbe("view", 40, 40);
    Pump();
    PrintPixel(parent, "view", 40, 40);
    PrintPixel(parent, "parent", 5, 5);

    Scenario("the child draws, then the parent paints at once");
    Fill(view, RGB(0, 255, 255));
    RedrawWindow(parent, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    printf("  returned\n");
    PrintPixel(parent, "view", 40, 40);
    Pump();

    Scenario("RedrawWindow on the parent with RDW_ALLCHILDREN");
    RedrawWindow(parent, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
    PrintUpdate(parent);
    PrintUpdate(view);
    PrintUpdate(hidden);
    Pump();
    Scenario("the child is invalid before the parent");
    InvalidateRect(view, nullptr, FALSE);
    InvalidateRect(parent, nullptr, FALSE);
    Pump();
    Scenario("RedrawWindow on the parent with RDW_UPDATENOW and the child invalid");
    InvalidateRect(view, nullptr, FALSE);
    RedrawWindow(parent, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    printf("  returned\n");
    Pump();
    Scenario("RedrawWindow validating the parent with RDW_ALLCHILDREN");
    RedrawWindow(parent, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
    RedrawWindow(parent, nullptr, nullptr, RDW_VALIDATE | RDW_ALLCHILDREN);
    PrintUpdate(parent);
    PrintUpdate(view);
    Pump();
    Scenario("invalidate the hidden child");
    InvalidateRect(hidden, nullptr, FALSE);
    PrintUpdate(hidden);
    Pump();

    Scenario("show the hidden child");
    ShowWindow(hidden, SW_SHOWNA);
    Pump();
    PrintPixel(parent, "hidden", 120, 40);
    Scenario("a DC of the parent taken before the child hides");
    hdc = GetDC(parent);
    PrintReach("GetDC", hdc, "hidden", 120, 40);
    ShowWindow(hidden, SW_HIDE);
    PrintReach("the same DC", hdc, "hidden", 120, 40);
    ReleaseDC(parent, hdc);
    Pump();
    PrintPixel(parent, "hidden", 120, 40);

    Scenario("move the child");
    Fill(view, RGB(0, 255, 255));
    SetWindowPos(view, nullptr, 30, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    Pump();
    PrintPixel(parent, "the old place", 25, 25);
    PrintPixel(parent, "the new place", 40, 100);
    Scenario("make the child larger");
    SetWindowPos(view, nullptr, 0, 0, 70, 55, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Pump();
    Scenario("make the child smaller");
    Fill(view, RGB(0, 255, 255));
    SetWindowPos(view, nullptr, 0, 0, 50, 40, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Pump();
    PrintPixel(parent, "the child", 40, 70);
    PrintPixel(parent, "where it was", 75, 110);

    // A parent that does not clip its children paints over them; its
    // invalidation reaches them, so they paint again after it.
    Scenario("a parent that does not clip its children, with a child");
    HWND plain = Create("plain", RGB(255, 0, 0), WS_POPUP | WS_VISIBLE, 300, 0, 200, 150);
    HWND inner = Create("inner", RGB(0, 0, 255), WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 20, 20, 60, 50, plain);
    HWND nested = Create("nested", RGB(255, 0, 255), WS_CHILD | WS_VISIBLE, 0, 0, 20, 20, inner);
    Pump();
    hdc = GetDC(plain);
    PrintReach("GetDC", hdc, "inner", 40, 40);
    ReleaseDC(plain, hdc);
    hdc = GetDC(inner);
    PrintReach("inner's GetDC", hdc, "nested", 5, 5);
    ReleaseDC(inner, hdc);
    Scenario("invalidate the plain parent");
    InvalidateRect(plain, nullptr, TRUE);
    PrintUpdate(plain);
    PrintUpdate(inner);
    PrintUpdate(nested);
    Pump();
    PrintPixel(plain, "inner", 40, 40);
    Scenario("invalidate a part of the plain parent across the child's corner");
    RECT corner {0, 0, 40, 30};
    InvalidateRect(plain, &corner, FALSE);
    PrintUpdate(plain);
    PrintUpdate(inner);
    Pump();
    Scenario("invalidate a part of the plain parent beside the child");
    RECT beside {100, 100, 150, 140};
    InvalidateRect(plain, &beside, FALSE);
    PrintUpdate(inner);
    Pump();
    Scenario("RedrawWindow on the plain parent with RDW_NOCHILDREN");
    RedrawWindow(plain, nullptr, nullptr, RDW_INVALIDATE | RDW_NOCHILDREN);
    PrintUpdate(inner);
    Pump();
    PrintPixel(plain, "inner", 40, 40);
    Scenario("RedrawWindow on the plain parent with RDW_UPDATENOW | RDW_NOCHILDREN");
    InvalidateRect(plain, nullptr, FALSE);
    RedrawWindow(plain, nullptr, nullptr, RDW_UPDATENOW | RDW_NOCHILDREN);
    printf("  returned\n");
    Pump();
    Scenario("ValidateRect on the plain parent");
    InvalidateRect(plain, nullptr, FALSE);
    ValidateRect(plain, nullptr);
    PrintUpdate(plain);
    PrintUpdate(inner);
    Scenario("UpdateWindow after invalidating the plain parent");
    InvalidateRect(plain, nullptr, FALSE);
    UpdateWindow(plain);
    printf("  returned\n");
    Pump();
    Scenario("a DC for a region in screen coordinates");
    HRGN kept = CreateRectRgn(300, 0, 330, 30);
    hdc = GetDCEx(plain, kept, DCX_CACHE | DCX_INTERSECTRGN);
    PrintReach("DCX_INTERSECTRGN", hdc, "the corner", 10, 10);
    PrintReach("DCX_INTERSECTRGN", hdc, "the middle", 100, 100);
    ReleaseDC(plain, hdc);
    HRGN cut = CreateRectRgn(300, 0, 330, 30);
    hdc = GetDCEx(plain, cut, DCX_CACHE | DCX_EXCLUDERGN);
    PrintReach("DCX_EXCLUDERGN", hdc, "the corner", 10, 10);
    PrintReach("DCX_EXCLUDERGN", hdc, "the middle", 100, 100);
    ReleaseDC(plain, hdc);

    Scenario("move the child with SWP_NOCOPYBITS");
    SetWindowPos(inner, nullptr, 30, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS);
    Pump();
    Scenario("move the child partly out of the plain parent");
    SetWindowPos(inner, nullptr, 170, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    Pump();
    Scenario("move it back in");
    SetWindowPos(inner, nullptr, 20, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    Pump();

    // Overlapping siblings: a new child goes below the ones made before it.
    Scenario("overlapping children that clip their siblings");
    HWND box = Create("box", RGB(255, 0, 0), WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 200, 200, 150);
    HWND upper = Create("upper", RGB(255, 255, 0), WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 10, 10, 80, 60, box);
    HWND lower = Create("lower", RGB(0, 255, 255), WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 50, 40, 80, 60, box);
    Pump();
    PrintPixel(box, "the overlap", 70, 60);
    hdc = GetDC(upper);
    PrintReach("upper's GetDC", hdc, "the overlap", 60, 50);
    ReleaseDC(upper, hdc);
    hdc = GetDC(lower);
    PrintReach("lower's GetDC", hdc, "the overlap", 20, 20);
    ReleaseDC(lower, hdc);
    Scenario("the lower child paints again");
    InvalidateRect(lower, nullptr, FALSE);
    Pump();
    PrintPixel(box, "the overlap", 70, 60);
    Scenario("the lower child stops clipping its siblings and paints again");
    SetWindowLongW(lower, GWL_STYLE, GetWindowLongW(lower, GWL_STYLE) & ~WS_CLIPSIBLINGS);
    InvalidateRect(lower, nullptr, FALSE);
    Pump();
    PrintPixel(box, "the overlap", 70, 60);
    Scenario("the box is invalidated with RDW_ALLCHILDREN");
    RedrawWindow(box, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
    Pump();
    PrintPixel(box, "the overlap", 70, 60);
    Scenario("the lower child clips its siblings again and comes to the top");
    SetWindowLongW(lower, GWL_STYLE, GetWindowLongW(lower, GWL_STYLE) | WS_CLIPSIBLINGS);
    RedrawWindow(box, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    SetWindowPos(lower, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    Pump();
    PrintPixel(box, "the overlap", 70, 60);
    Scenario("the upper child moves away");
    SetWindowPos(upper, nullptr, 100, 85, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    Pump();
    PrintPixel(box, "where it was", 20, 20);

    // A skin window is made without a size and keeps the DC it took then:
    // the DC is a real one that draws nowhere, and follows the window as it
    // grows and its pixels are made anew.
    Scenario("a DC of a window without a size, kept while the window grows");
    HWND grown = Create("grown", RGB(0, 160, 0), WS_POPUP | WS_VISIBLE, 600, 0, 0, 0);
    Pump();
    HDC keptDc = GetDC(grown);
    printf("  GetDC gives %s\n", keptDc ? "a DC" : "null");
    PrintClip("the DC", keptDc);
    SetWindowPos(grown, nullptr, 0, 0, 120, 90, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Pump();
    PrintClip("the same DC", keptDc);
    FillWith(keptDc, RECT {10, 10, 30, 30}, RGB(255, 255, 0));
    PrintPixel(grown, "what it drew", 20, 20);
    SetWindowPos(grown, nullptr, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Pump();
    PrintClip("the same DC", keptDc);
    FillWith(keptDc, RECT {250, 150, 270, 170}, RGB(0, 255, 255));
    PrintPixel(grown, "what it drew", 260, 160);
    PrintPixel(grown, "beside it", 200, 100);
    ReleaseDC(grown, keptDc);
    Scenario("a hidden window's DC");
    ShowWindow(grown, SW_HIDE);
    keptDc = GetDC(grown);
    PrintClip("GetDC", keptDc);
    ReleaseDC(grown, keptDc);

    DestroyWindow(parent);
    DestroyWindow(plain);
    DestroyWindow(box);
    DestroyWindow(grown);
    return 0;
}
