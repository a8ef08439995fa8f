// The messages a window receives from the window manager's own calls
// (creation, showing, moving, activation, focus, destruction, timers), one
// line per message in the order they arrive. The same source runs against
// our layer (a test compares it with the expected lines) and under Wine
// (scripts/check-under-wine.sh), so an extra, missing, duplicated or
// reordered message shows as a changed line.
//
// Not printed: the messages of frame painting and system services the layer
// does not model (non-client painting, background erasing, caption text and
// icon queries, input-method and palette notifications). Every other message
// is printed, by name when it is known here and by number when it is not.
// Sizes and positions are printed only for windows without a frame: frame
// widths follow the desktop's theme.
#include <windows.h>

#include <cstdio>
#include <cstring>

namespace {

const wchar_t kClass[] = L"SequenceCheck";

struct Named {
    HWND hwnd;
    const char* name;
    bool framed;
};

Named g_windows[32];
int g_windowCount = 0;
const char* g_creating = "new"; // the name of the window being created
bool g_creatingFramed = false;

// A message the window procedure answers itself, to refuse a creation.
UINT g_refuse = 0;
LRESULT g_refusal = 0;

const Named* Find(HWND hwnd)
{
    for (int i = 0; i < g_windowCount; ++i)
        if (g_windows[i].hwnd == hwnd)
            return &g_windows[i];
    return nullptr;
}

const char* NameOf(HWND hwnd)
{
    if (!hwnd)
        return "null";
    const Named* named = Find(hwnd);
    return named ? named->name : "other";
}

const char* NameOf(WPARAM value)
{
    return NameOf(reinterpret_cast<HWND>(value));
}

const char* NameOf(LPARAM value)
{
    return NameOf(reinterpret_cast<HWND>(value));
}

bool IsQuiet(UINT message)
{
    switch (message) {
    case WM_NCPAINT:
    case WM_ERASEBKGND:
    case WM_PAINT:
    case WM_SYNCPAINT:
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
    case WM_GETICON:
    case WM_IME_SETCONTEXT:
    case WM_IME_NOTIFY:
    case WM_QUERYNEWPALETTE:
    case WM_GETOBJECT:
        return true;
    default:
        return false;
    }
}

const char* SizeKind(WPARAM kind)
{
    switch (kind) {
    case SIZE_RESTORED: return "restored";
    case SIZE_MINIMIZED: return "minimized";
    case SIZE_MAXIMIZED: return "maximized";
    default: return "other";
    }
}

void Print(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    const Named* named = Find(hwnd);
    const char* name = named->name;
    bool framed = named->framed;
    int x = static_cast<short>(LOWORD(lParam));
    int y = static_cast<short>(HIWORD(lParam));
    switch (message) {
    case WM_GETMINMAXINFO: printf("  %s WM_GETMINMAXINFO\n", name); break;
    case WM_NCCREATE: printf("  %s WM_NCCREATE\n", name); break;
    case WM_NCCALCSIZE: printf("  %s WM_NCCALCSIZE %d\n", name, static_cast<int>(wParam)); break;
    case WM_CREATE: printf("  %s WM_CREATE\n", name); break;
    case WM_SIZE:
        if (framed)
            printf("  %s WM_SIZE %s\n", name, SizeKind(wParam));
        else
            printf("  %s WM_SIZE %s %dx%d\n", name, SizeKind(wParam), x, y);
        break;
    case WM_MOVE:
        if (framed)
            printf("  %s WM_MOVE\n", name);
        else
            printf("  %s WM_MOVE %d,%d\n", name, x, y);
        break;
    case WM_SHOWWINDOW:
        printf("  %s WM_SHOWWINDOW %d %d\n", name, static_cast<int>(wParam), static_cast<int>(lParam));
        break;
    case WM_WINDOWPOSCHANGING:
    case WM_WINDOWPOSCHANGED: {
        const WINDOWPOS* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
        printf("  %s %s", name, message == WM_WINDOWPOSCHANGING ? "WM_WINDOWPOSCHANGING" : "WM_WINDOWPOSCHANGED");
        if (!framed && !(pos->flags & SWP_NOMOVE))
            printf(" at %d,%d", pos->x, pos->y);
        if (!framed && !(pos->flags & SWP_NOSIZE))
            printf(" size %dx%d", pos->cx, pos->cy);
        printf("\n");
        break;
    }
    case WM_ACTIVATEAPP: printf("  %s WM_ACTIVATEAPP %d\n", name, static_cast<int>(wParam)); break;
    case WM_NCACTIVATE: printf("  %s WM_NCACTIVATE %d\n", name, static_cast<int>(wParam)); break;
    case WM_ACTIVATE:
        printf("  %s WM_ACTIVATE %d minimized %d other %s\n", name, LOWORD(wParam), HIWORD(wParam) != 0,
               NameOf(lParam));
        break;
    case WM_SETFOCUS: printf("  %s WM_SETFOCUS from %s\n", name, NameOf(wParam)); break;
    case WM_KILLFOCUS: printf("  %s WM_KILLFOCUS to %s\n", name, NameOf(wParam)); break;
    case WM_CHILDACTIVATE: printf("  %s WM_CHILDACTIVATE\n", name); break;
    case WM_PARENTNOTIFY:
        printf("  %s WM_PARENTNOTIFY %s id %d child %s\n", name,
               LOWORD(wParam) == WM_CREATE ? "create" : LOWORD(wParam) == WM_DESTROY ? "destroy" : "other",
               HIWORD(wParam), NameOf(lParam));
        break;
    case WM_ENABLE: printf("  %s WM_ENABLE %d\n", name, static_cast<int>(wParam)); break;
    case WM_CAPTURECHANGED: printf("  %s WM_CAPTURECHANGED to %s\n", name, NameOf(lParam)); break;
    case WM_CANCELMODE: printf("  %s WM_CANCELMODE\n", name); break;
    case WM_SETTEXT: printf("  %s WM_SETTEXT\n", name); break;
    case WM_SYSCOMMAND: printf("  %s WM_SYSCOMMAND %04X\n", name, static_cast<unsigned>(wParam & 0xFFF0)); break;
    case WM_CLOSE: printf("  %s WM_CLOSE\n", name); break;
    case WM_DESTROY: printf("  %s WM_DESTROY\n", name); break;
    case WM_NCDESTROY: printf("  %s WM_NCDESTROY\n", name); break;
    case WM_TIMER: printf("  %s WM_TIMER %d\n", name, static_cast<int>(wParam)); break;
    case WM_QUERYOPEN: printf("  %s WM_QUERYOPEN\n", name); break;
    default: printf("  %s message %04X\n", name, message); break;
    }
}

LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A window is named from its first message on, so that messages to
    // other windows during its creation can name it.
    if (!Find(hwnd) && g_windowCount < 32)
        g_windows[g_windowCount++] = Named {hwnd, g_creating, g_creatingFramed};
    if (!IsQuiet(message))
        Print(hwnd, message, wParam, lParam);
    if (message == g_refuse)
        return g_refusal;
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

HWND Create(const char* name, DWORD style, int x, int y, int width, int height, HWND parent = nullptr, int id = 0)
{
    g_creating = name;
    g_creatingFramed = (style & WS_CAPTION) == WS_CAPTION || (style & WS_THICKFRAME);
    HWND hwnd = CreateWindowExW(0, kClass, L"check", style, x, y, width, height, parent,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    g_creating = "new";
    return hwnd;
}

void Scenario(const char* title)
{
    printf("%s\n", title);
}

// Retrieves the timer messages due now; each is printed by the procedure.
int TakeTimers(HWND hwnd)
{
    MSG msg;
    int count = 0;
    while (PeekMessageW(&msg, hwnd, WM_TIMER, WM_TIMER, PM_REMOVE)) {
        DispatchMessageW(&msg);
        ++count;
    }
    return count;
}

} // namespace

int main()
{
    WNDCLASSW wc = {};
    wc.lpfnWndProc = Procedure;
    wc.lpszClassName = kClass;
    RegisterClassW(&wc);

    Scenario("create a hidden overlapped window");
    HWND main = Create("main", WS_OVERLAPPEDWINDOW, 100, 50, 400, 300);
    Scenario("show it");
    ShowWindow(main, SW_SHOW);
    Scenario("hide it");
    ShowWindow(main, SW_HIDE);
    Scenario("show it again");
    ShowWindow(main, SW_SHOW);
    Scenario("set its text");
    SetWindowTextW(main, L"text");

    Scenario("create a visible pop-up");
    HWND popup = Create("popup", WS_POPUP | WS_VISIBLE, 10, 20, 200, 150);
    Scenario("create a hidden child with id 5");
    HWND a = Create("a", WS_CHILD, 5, 6, 50, 40, popup, 5);
    Scenario("show the child");
    ShowWindow(a, SW_SHOW);
    Scenario("create a visible child with id 6");
    HWND b = Create("b", WS_CHILD | WS_VISIBLE, 60, 6, 50, 40, popup, 6);

    Scenario("focus the first child");
    SetFocus(a);
    Scenario("focus the second child");
    SetFocus(b);

    Scenario("move and size the pop-up");
    SetWindowPos(popup, nullptr, 30, 40, 220, 160, SWP_NOZORDER | SWP_NOACTIVATE);
    Scenario("move it only");
    SetWindowPos(popup, nullptr, 31, 41, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    Scenario("size it only");
    SetWindowPos(popup, nullptr, 0, 0, 230, 170, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Scenario("move a child");
    MoveWindow(a, 7, 8, 50, 40, TRUE);

    // Windows brings a window it activates to the top; Wine leaves that to
    // the desktop's window manager. Each window is raised first, so that
    // activating it changes nothing else.
    Scenario("raise the overlapped window without activating it");
    SetWindowPos(main, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    Scenario("activate it");
    SetActiveWindow(main);
    Scenario("raise the pop-up, which activates it");
    SetWindowPos(popup, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    Scenario("activate the pop-up again");
    SetActiveWindow(popup);

    Scenario("disable and enable the pop-up");
    EnableWindow(popup, FALSE);
    EnableWindow(popup, TRUE);
    Scenario("capture to a child, then release");
    SetCapture(a);
    SetCapture(b);
    ReleaseCapture();

    // Minimizing is left out: Windows activates the next window, Wine keeps
    // the minimized one active.
    Scenario("maximize the overlapped window");
    SendMessageW(main, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    Scenario("restore it");
    SendMessageW(main, WM_SYSCOMMAND, SC_RESTORE, 0);

    Scenario("a timer that fell behind is delivered once");
    SetTimer(popup, 7, 50, nullptr);
    // The pause is what is checked: eight periods go by unserved.
    Sleep(400);
    printf("  taken %d\n", TakeTimers(popup));
    KillTimer(popup, 7);

    Scenario("destroy a child");
    DestroyWindow(b);

    Scenario("destroy the pop-up with its child and grandchild");
    HWND grandchild = Create("grandchild", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, a);
    (void)grandchild;
    DestroyWindow(popup);

    Scenario("close the overlapped window");
    SendMessageW(main, WM_SYSCOMMAND, SC_CLOSE, 0);
    printf("  window left: %d\n", IsWindow(main) ? 1 : 0);

    Scenario("WM_CREATE answers -1");
    g_refuse = WM_CREATE;
    g_refusal = -1;
    HWND refused = Create("refused", WS_POPUP, 0, 0, 10, 10);
    printf("  created: %d\n", refused ? 1 : 0);
    Scenario("WM_NCCREATE answers FALSE");
    g_refuse = WM_NCCREATE;
    g_refusal = FALSE;
    refused = Create("refused", WS_POPUP, 0, 0, 10, 10);
    printf("  created: %d\n", refused ? 1 : 0);
    g_refuse = 0;

    return 0;
}
