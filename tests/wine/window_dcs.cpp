// check-under-wine: display
//
// The DCs a window class keeps (CS_OWNDC: one DC a window keeps with its
// settings; CS_CLASSDC: one DC all windows of the class share), how window
// regions (SetWindowRgn) cut what the window's own DC, its parent's and its
// siblings' may draw in, and which part of a window RedrawWindow's region
// argument invalidates or validates. The same source runs against our layer
// (a test compares it with the expected lines) and under Wine
// (scripts/check-under-wine.sh).
//
// Wine needs a display for this check: with its null display driver a
// window DC does not clip.
#include <windows.h>

#include <cstdio>

namespace {

const wchar_t kOwnClass[] = L"OwnDcCheck";
const wchar_t kSharedClass[] = L"ClassDcCheck";
const wchar_t kPlainClass[] = L"PlainDcCheck";

// The DC each window's WM_PAINT got, and whether its text colour was the
// one set on it before.
HDC g_paintDc = nullptr;

LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        g_paintDc = BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    if (message == WM_ERASEBKGND)
        return 1;
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

void Register(const wchar_t* name, UINT style)
{
    WNDCLASSW wc {};
    wc.style = style;
    wc.lpfnWndProc = Procedure;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = name;
    RegisterClassW(&wc);
}

void Pump()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&msg);
}

HWND Create(const wchar_t* windowClass, DWORD style, int x, int y, int width, int height, HWND parent = nullptr)
{
    HWND hwnd = CreateWindowExW(0, windowClass, L"check", style, x, y, width, height, parent, nullptr, nullptr, nullptr);
    Pump();
    return hwnd;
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

void PrintReach(const char* dcName, HDC hdc, const char* where, int x, int y)
{
    printf("  %s reaches %s (%d,%d): %d\n", dcName, where, x, y, PtVisible(hdc, x, y));
}

// The settings a DC keeps, as far as they differ from a new DC's.
void PrintSettings(const char* dcName, HDC hdc, HBRUSH brush)
{
    POINT origin {};
    GetViewportOrgEx(hdc, &origin);
    HRGN clip = CreateRectRgn(0, 0, 0, 0);
    int hasClip = GetClipRgn(hdc, clip);
    RECT clipBox {};
    if (hasClip == 1)
        GetRgnBox(clip, &clipBox);
    DeleteObject(clip);
    printf("  %s: text colour %06lX, background mode %s, viewport origin %d,%d, brush %s, clip region %s\n",
           dcName, static_cast<unsigned long>(GetTextColor(hdc)), GetBkMode(hdc) == TRANSPARENT ? "transparent" : "opaque",
           static_cast<int>(origin.x), static_cast<int>(origin.y),
           GetCurrentObject(hdc, OBJ_BRUSH) == brush ? "ours" : "another",
           hasClip == 1 ? Text(clipBox).chars : "none");
}

void ChangeSettings(HDC hdc, HBRUSH brush)
{
    SetTextColor(hdc, RGB(0x12, 0x34, 0x56));
    SetBkMode(hdc, TRANSPARENT);
    SetViewportOrgEx(hdc, 5, 7, nullptr);
    SelectObject(hdc, brush);
    HRGN clip = CreateRectRgn(10, 10, 60, 40);
    SelectClipRgn(hdc, clip);
    DeleteObject(clip);
}

// CS_OWNDC: GetDC answers the window's one DC, with whatever was set on it,
// and so do BeginPaint and GetDCEx; a cache DC is asked for explicitly.
void OwnDc()
{
    printf("CS_OWNDC\n");
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    HWND first = Create(kOwnClass, WS_POPUP | WS_VISIBLE, 0, 0, 200, 150);
    HWND second = Create(kOwnClass, WS_POPUP | WS_VISIBLE, 220, 0, 200, 150);

    HDC dc = GetDC(first);
    ChangeSettings(dc, brush);
    printf("  ReleaseDC answers %d\n", ReleaseDC(first, dc));
    HDC again = GetDC(first);
    printf("  GetDC again gives the same DC: %d\n", again == dc);
    PrintSettings("GetDC again", again, brush);
    PrintClip("GetDC again", again);
    ReleaseDC(first, again);

    HDC ex = GetDCEx(first, nullptr, 0);
    printf("  GetDCEx without DCX_CACHE gives the same DC: %d\n", ex == dc);
    ReleaseDC(first, ex);
    HDC cache = GetDCEx(first, nullptr, DCX_CACHE);
    printf("  GetDCEx with DCX_CACHE gives the same DC: %d\n", cache == dc);
    PrintSettings("the cache DC", cache, brush);
    ReleaseDC(first, cache);

    HDC other = GetDC(second);
    printf("  another window of the class gets its own DC: %d\n", other != dc);
    PrintSettings("the other window's DC", other, brush);
    ReleaseDC(second, other);

    InvalidateRect(first, nullptr, FALSE);
    g_paintDc = nullptr;
    UpdateWindow(first);
    printf("  BeginPaint gives the same DC: %d\n", g_paintDc == dc);
    HDC afterPaint = GetDC(first);
    PrintSettings("GetDC after painting", afterPaint, brush);
    PrintClip("GetDC after painting", afterPaint);
    ReleaseDC(first, afterPaint);

    // The window's size changes: the DC follows it and keeps its settings.
    SetWindowPos(first, nullptr, 0, 0, 40, 30, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Pump();
    HDC resized = GetDC(first);
    PrintSettings("GetDC after a resize", resized, brush);
    PrintClip("GetDC after a resize", resized);
    ReleaseDC(first, resized);

    DestroyWindow(first);
    DestroyWindow(second);
    Pump();
    printf("  the DC after its window is destroyed is a DC: %d\n", GetObjectType(dc) == OBJ_DC);
    DeleteObject(brush);
}

// CS_CLASSDC: the windows of the class share one DC; GetDC aims it at the
// window asking.
void ClassDc()
{
    printf("CS_CLASSDC\n");
    HBRUSH brush = CreateSolidBrush(RGB(4, 5, 6));
    HWND first = Create(kSharedClass, WS_POPUP | WS_VISIBLE, 0, 0, 200, 150);
    HWND second = Create(kSharedClass, WS_POPUP | WS_VISIBLE, 220, 0, 100, 50);

    HDC dc = GetDC(first);
    ChangeSettings(dc, brush);
    printf("  the first window's DC belongs to it: %d\n", WindowFromDC(dc) == first);
    ReleaseDC(first, dc);
    HDC shared = GetDC(second);
    printf("  the second window gets the same DC: %d\n", shared == dc);
    printf("  the DC now belongs to the second window: %d\n", WindowFromDC(shared) == second);
    PrintSettings("the second window's DC", shared, brush);
    PrintClip("the second window's DC", shared);
    ReleaseDC(second, shared);

    InvalidateRect(second, nullptr, FALSE);
    g_paintDc = nullptr;
    UpdateWindow(second);
    printf("  BeginPaint gives the shared DC: %d\n", g_paintDc == dc);

    DestroyWindow(first);
    HDC left = GetDC(second);
    printf("  the DC outlives one of its windows: %d\n", left == dc);
    ReleaseDC(second, left);
    DestroyWindow(second);
    Pump();
    DeleteObject(brush);
}

// Window regions: a child's region cuts what its own DC reaches, what its
// parent's DC leaves out for it, and what a sibling below leaves out for it.
// The region is in window coordinates, which a border moves away from the
// client area's.
void WindowRegions()
{
    printf("window regions\n");
    HWND parent = Create(kPlainClass, WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 300, 200);
    HWND child = Create(kPlainClass, WS_CHILD | WS_VISIBLE | WS_BORDER, 20, 20, 120, 100, parent);
    HWND below = Create(kPlainClass, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 80, 40, 160, 120, parent);

    // An L: the top 30 rows whole, then the left 40 columns.
    HRGN shape = CreateRectRgn(0, 0, 120, 30);
    HRGN leg = CreateRectRgn(0, 30, 40, 100);
    CombineRgn(shape, shape, leg, RGN_OR);
    DeleteObject(leg);
    printf("  SetWindowRgn answers %d\n", SetWindowRgn(child, shape, TRUE));
    Pump();

    HDC dc = GetDC(child);
    PrintClip("the child's DC", dc);
    PrintReach("the child's DC", dc, "its top band", 100, 20);
    PrintReach("the child's DC", dc, "its leg", 20, 80);
    PrintReach("the child's DC", dc, "the cut corner", 100, 80);
    PrintReach("the child's DC", dc, "the last row of the band", 50, 28);
    PrintReach("the child's DC", dc, "the first row under the band", 50, 29);
    ReleaseDC(child, dc);

    // In the parent the child's band is y 20 to 50, its leg x 20 to 60 below
    // the band, and its cut corner x 60 to 140 below the band; the lower
    // sibling covers x 80 to 240, y 40 to 160.
    dc = GetDC(parent);
    PrintReach("the parent's DC", dc, "the child's band", 60, 30);
    PrintReach("the parent's DC", dc, "the child's leg", 40, 100);
    PrintReach("the parent's DC", dc, "the child's cut corner", 70, 100);
    PrintReach("the parent's DC", dc, "outside the children", 260, 30);
    ReleaseDC(parent, dc);

    dc = GetDC(below);
    PrintReach("the lower sibling's DC", dc, "under the child's band", 20, 5);
    PrintReach("the lower sibling's DC", dc, "under the child's cut corner", 20, 40);
    PrintReach("the lower sibling's DC", dc, "beside the child", 100, 40);
    ReleaseDC(below, dc);

    // Without a region the child's whole rectangle is its own again.
    SetWindowRgn(child, nullptr, TRUE);
    Pump();
    dc = GetDC(parent);
    PrintReach("the parent's DC, region removed", dc, "the child's old cut corner", 70, 100);
    ReleaseDC(parent, dc);
    dc = GetDC(below);
    PrintReach("the lower sibling's DC, region removed", dc, "under the child's old cut corner", 20, 40);
    ReleaseDC(below, dc);

    // A top-level window's region cuts its own DC.
    HRGN topShape = CreateRectRgn(0, 0, 150, 100);
    SetWindowRgn(parent, topShape, TRUE);
    Pump();
    dc = GetDCEx(parent, nullptr, DCX_CACHE);
    PrintClip("the shaped top-level window's DC", dc);
    PrintReach("the shaped top-level window's DC", dc, "outside its region", 200, 150);
    ReleaseDC(parent, dc);
    // The child's client point (109,85) is (130,106) in the parent: inside
    // the child, outside the parent's region.
    dc = GetDC(child);
    PrintReach("the child's DC in the shaped parent", dc, "outside the parent's region", 109, 85);
    PrintReach("the child's DC in the shaped parent", dc, "inside the parent's region", 109, 70);
    ReleaseDC(child, dc);

    DestroyWindow(parent);
    Pump();
}

void PrintUpdate(const char* label, HWND hwnd)
{
    RECT update {};
    if (GetUpdateRect(hwnd, &update, FALSE))
        printf("  %s: update %s\n", label, Text(update).chars);
    else
        printf("  %s: valid\n", label);
}

// RedrawWindow's region argument: client coordinates, and the rectangle
// argument beside it.
void RedrawRegions()
{
    printf("RedrawWindow with a region\n");
    HWND hwnd = Create(kPlainClass, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200);
    UpdateWindow(hwnd);
    Pump();
    RECT client;
    GetClientRect(hwnd, &client);

    HRGN region = CreateRectRgn(10, 20, 30, 40);
    ValidateRect(hwnd, nullptr);
    RedrawWindow(hwnd, nullptr, region, RDW_INVALIDATE);
    PrintUpdate("a region alone", hwnd);

    RECT rect = {50, 60, 70, 80};
    ValidateRect(hwnd, nullptr);
    RedrawWindow(hwnd, &rect, region, RDW_INVALIDATE);
    PrintUpdate("a region and a rectangle", hwnd);

    HRGN two = CreateRectRgn(10, 20, 30, 40);
    HRGN more = CreateRectRgn(100, 110, 120, 130);
    CombineRgn(two, two, more, RGN_OR);
    ValidateRect(hwnd, nullptr);
    RedrawWindow(hwnd, nullptr, two, RDW_INVALIDATE);
    PrintUpdate("a region of two rectangles", hwnd);

    HRGN empty = CreateRectRgn(0, 0, 0, 0);
    ValidateRect(hwnd, nullptr);
    RedrawWindow(hwnd, nullptr, empty, RDW_INVALIDATE);
    PrintUpdate("an empty region", hwnd);
    RedrawWindow(hwnd, &rect, empty, RDW_INVALIDATE);
    PrintUpdate("an empty region and a rectangle", hwnd);

    HRGN beyond = CreateRectRgn(-50, -50, 20, 20);
    ValidateRect(hwnd, nullptr);
    RedrawWindow(hwnd, nullptr, beyond, RDW_INVALIDATE);
    PrintUpdate("a region past the client area", hwnd);

    // Validating a region: what is left is the rest.
    HRGN top = CreateRectRgn(0, 0, client.right, client.bottom / 2);
    InvalidateRect(hwnd, nullptr, FALSE);
    RedrawWindow(hwnd, nullptr, top, RDW_VALIDATE);
    RECT update {};
    BOOL has = GetUpdateRect(hwnd, &update, FALSE);
    printf("  validating the top half: %s\n",
           has && update.top == client.bottom / 2 && update.bottom == client.bottom && update.right == client.right
               ? "the bottom half is left"
               : has ? "something else is left" : "nothing is left");

    // The region stays the caller's.
    printf("  the region is still the caller's: %d\n", GetObjectType(region) == OBJ_REGION);
    DeleteObject(region);
    DeleteObject(two);
    DeleteObject(more);
    DeleteObject(empty);
    DeleteObject(beyond);
    DeleteObject(top);
    DestroyWindow(hwnd);
    Pump();
}

} // namespace

int main()
{
    setvbuf(stdout, nullptr, _IONBF, 0);
    Register(kOwnClass, CS_OWNDC);
    Register(kSharedClass, CS_CLASSDC);
    Register(kPlainClass, 0);
    OwnDc();
    ClassDc();
    WindowRegions();
    RedrawRegions();
    return 0;
}
