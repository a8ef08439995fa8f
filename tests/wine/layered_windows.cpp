// check-under-wine: display
//
// What a window's drop shadow relies on: a layered, click-through pop-up
// owned by a window. Where owned pop-ups stand in the z-order (shown
// without activation, and asked to go below their owner), what
// UpdateLayeredWindow does to the window's place and when it refuses, that
// such a window lets the pointer through, the WM_SIZE codes of maximising
// and restoring the owner, and GetWindowRgn without a region. The same
// source runs against our layer (a test compares it with the expected
// lines) and under Wine (scripts/check-under-wine.sh).
#include <windows.h>

#include <cstdio>

namespace {

const wchar_t kClass[] = L"LayeredCheck";
UINT g_sizeCodes[8];
int g_sizeCount = 0;

LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SIZE && g_sizeCount < 8)
        g_sizeCodes[g_sizeCount++] = static_cast<UINT>(wParam);
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// 1 when `upper` is above `lower` among the top-level windows.
int Above(HWND upper, HWND lower)
{
    for (HWND w = GetWindow(lower, GW_HWNDPREV); w; w = GetWindow(w, GW_HWNDPREV))
        if (w == upper)
            return 1;
    return 0;
}

// Pushes a w x h picture, every pixel 0x80000000, at x, y.
BOOL Push(HWND hwnd, int x, int y, int w, int h)
{
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = w;
    bmi.bmiHeader.biHeight = h;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, bitmap);
    for (int i = 0; i < w * h; ++i)
        static_cast<DWORD*>(bits)[i] = 0x80000000u;
    POINT dst = {x, y};
    POINT src = {0, 0};
    SIZE size = {w, h};
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    BOOL done = UpdateLayeredWindow(hwnd, nullptr, &dst, &size, dc, &src, 0, &blend, ULW_ALPHA);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return done;
}

void PrintRect(const char* what, HWND hwnd)
{
    RECT rc;
    GetWindowRect(hwnd, &rc);
    std::printf("%s %d,%d,%d,%d\n", what, static_cast<int>(rc.left), static_cast<int>(rc.top),
                static_cast<int>(rc.right), static_cast<int>(rc.bottom));
}

} // namespace

int main()
{
    WNDCLASSW wc = {};
    wc.lpfnWndProc = Procedure;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = kClass;
    RegisterClassW(&wc);

    HWND owner = CreateWindowExW(0, kClass, L"owner", WS_POPUP | WS_VISIBLE, 100, 100, 400, 300, nullptr, nullptr,
                                 wc.hInstance, nullptr);
    SetActiveWindow(owner);
    HWND shadow = CreateWindowExW(WS_EX_LAYERED | WS_EX_TRANSPARENT, kClass, nullptr, WS_POPUP, CW_USEDEFAULT, 0, 0,
                                  0, owner, nullptr, wc.hInstance, nullptr);
    std::printf("owner of the shadow is the window: %d\n", GetWindow(shadow, GW_OWNER) == owner);
    std::printf("UpdateLayeredWindow moves and sizes: %d\n", Push(shadow, 90, 90, 420, 320));
    PrintRect("  shadow at", shadow);
    ShowWindow(shadow, SW_SHOWNA);
    std::printf("shown without activation: visible %d, active is the owner %d\n", IsWindowVisible(shadow) ? 1 : 0,
                GetActiveWindow() == owner);
    std::printf("an owned pop-up shown stands above its owner: %d\n", Above(shadow, owner));
    SetWindowPos(shadow, owner, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    std::printf("asked to go below its owner, it stays above: %d\n", Above(shadow, owner));
    SetWindowPos(owner, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    std::printf("the owner raised, the pop-up is still above: %d\n", Above(shadow, owner));
    POINT outside = {95, 200};
    std::printf("the pointer goes through it: %d\n", WindowFromPoint(outside) != shadow);
    MoveWindow(shadow, 50, 60, 70, 80, FALSE);
    PrintRect("MoveWindow then places it at", shadow);

    HRGN region = CreateRectRgn(0, 0, 0, 0);
    std::printf("GetWindowRgn without a region: %d\n", GetWindowRgn(owner, region));
    DeleteObject(region);

    HWND attributed = CreateWindowExW(WS_EX_LAYERED, kClass, nullptr, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                      wc.hInstance, nullptr);
    SetLayeredWindowAttributes(attributed, 0, 128, LWA_ALPHA);
    std::printf("after SetLayeredWindowAttributes, UpdateLayeredWindow fails: %d\n", !Push(attributed, 0, 0, 10, 10));
    DestroyWindow(attributed);

    g_sizeCount = 0;
    ShowWindow(owner, SW_MAXIMIZE);
    ShowWindow(owner, SW_RESTORE);
    ShowWindow(owner, SW_MINIMIZE);
    ShowWindow(owner, SW_RESTORE);
    std::printf("WM_SIZE codes of maximise, restore, minimise, restore:");
    for (int i = 0; i < g_sizeCount; ++i)
        std::printf(" %u", g_sizeCodes[i]);
    std::printf("\n");

    DestroyWindow(owner);
    std::printf("destroying the owner destroys the pop-up: %d\n", !IsWindow(shadow));
    return 0;
}
