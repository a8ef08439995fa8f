// MessageBoxW: a small modal window of the dialog class with the text, the
// caption and a row of buttons, run by its own modal loop.
//
// Without a display nobody can press a button: the box is still created,
// shown and run, but the loop is handed a press of the default button at
// once. Every box leaves a record of its text and answer.
#include "user/display/Display.h"
#include "user/SystemClasses.h"

#include "layer/MessageBoxRecord.h"

#include "text/TextCodec.h"

#include <windows.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

namespace win32::user {

namespace {

constexpr int kMargin = 12;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kButtonGap = 6;
constexpr int kMaxTextWidth = 400;

struct Button {
    int id;
    const wchar_t* label;
    RECT rect;
};

struct MessageBoxState {
    std::wstring text;
    std::vector<Button> buttons;
    size_t focused = 0;     // the button Enter presses
    int pressed = -1;       // the button under a held mouse button
    int cancelId = 0;       // what Escape and the close box answer; 0: they do nothing
    int result = 0;
    bool done = false;
};

std::vector<Button> ButtonsFor(UINT type)
{
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return { { IDOK, L"OK", {} }, { IDCANCEL, L"Cancel", {} } };
    case MB_ABORTRETRYIGNORE:
        return { { IDABORT, L"Abort", {} }, { IDRETRY, L"Retry", {} }, { IDIGNORE, L"Ignore", {} } };
    case MB_YESNOCANCEL: return { { IDYES, L"Yes", {} }, { IDNO, L"No", {} }, { IDCANCEL, L"Cancel", {} } };
    case MB_YESNO: return { { IDYES, L"Yes", {} }, { IDNO, L"No", {} } };
    case MB_RETRYCANCEL: return { { IDRETRY, L"Retry", {} }, { IDCANCEL, L"Cancel", {} } };
    case MB_CANCELTRYCONTINUE:
        return { { IDCANCEL, L"Cancel", {} }, { IDTRYAGAIN, L"Try Again", {} }, { IDCONTINUE, L"Continue", {} } };
    default: return { { IDOK, L"OK", {} } };
    }
}

// Escape and the close box answer Cancel where there is one; a lone OK
// button answers OK; otherwise they do nothing.
int CancelIdFor(const std::vector<Button>& buttons)
{
    for (const Button& button : buttons)
        if (button.id == IDCANCEL)
            return IDCANCEL;
    return buttons.size() == 1 ? buttons[0].id : 0;
}

MessageBoxState* StateOf(HWND hwnd)
{
    return reinterpret_cast<MessageBoxState*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

int ButtonAt(const MessageBoxState& state, POINT point)
{
    for (size_t i = 0; i < state.buttons.size(); ++i)
        if (PtInRect(&state.buttons[i].rect, point))
            return static_cast<int>(i);
    return -1;
}

void Finish(MessageBoxState& state, int id)
{
    state.result = id;
    state.done = true;
}

// The frame: a border and the caption bar with the title. The box draws it
// itself with each paint.
void PaintFrame(HWND hwnd)
{
    RECT window;
    GetWindowRect(hwnd, &window);
    POINT clientOrigin { 0, 0 };
    ClientToScreen(hwnd, &clientOrigin);
    int width = window.right - window.left;
    int border = clientOrigin.x - window.left;
    int top = clientOrigin.y - window.top;
    HDC hdc = GetWindowDC(hwnd);
    if (!hdc)
        return;
    RECT whole = { 0, 0, width, window.bottom - window.top };
    FillRect(hdc, &whole, GetSysColorBrush(COLOR_BTNFACE));
    FrameRect(hdc, &whole, GetSysColorBrush(COLOR_WINDOWFRAME));
    RECT caption = { border, border, width - border, top - 1 };
    FillRect(hdc, &caption, GetSysColorBrush(COLOR_ACTIVECAPTION));
    wchar_t title[256] {};
    GetWindowTextW(hwnd, title, 256);
    HGDIOBJ oldFont = SelectObject(hdc, GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, GetSysColor(COLOR_CAPTIONTEXT));
    caption.left += 6;
    DrawTextW(hdc, title, -1, &caption, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(hdc, oldFont);
    ReleaseDC(hwnd, hdc);
}

void Paint(HWND hwnd, const MessageBoxState& state)
{
    PaintFrame(hwnd);
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    if (!hdc)
        return;
    RECT client;
    GetClientRect(hwnd, &client);
    FillRect(hdc, &client, GetSysColorBrush(COLOR_BTNFACE));
    HGDIOBJ oldFont = SelectObject(hdc, GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
    RECT textRect = { kMargin, kMargin, client.right - kMargin, client.bottom - kMargin - kButtonHeight };
    DrawTextW(hdc, state.text.c_str(), -1, &textRect, DT_WORDBREAK | DT_NOPREFIX);
    for (size_t i = 0; i < state.buttons.size(); ++i) {
        const Button& button = state.buttons[i];
        RECT face = button.rect;
        FillRect(hdc, &face, GetSysColorBrush(static_cast<int>(i) == state.pressed ? COLOR_BTNSHADOW : COLOR_BTNFACE));
        FrameRect(hdc, &face, GetSysColorBrush(COLOR_WINDOWFRAME));
        if (i == state.focused) {
            // The default button carries a second frame inside the first.
            InflateRect(&face, -1, -1);
            FrameRect(hdc, &face, GetSysColorBrush(COLOR_WINDOWFRAME));
        }
        RECT label = button.rect;
        DrawTextW(hdc, button.label, -1, &label, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    SelectObject(hdc, oldFont);
    EndPaint(hwnd, &ps);
}

LRESULT CALLBACK MessageBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    MessageBoxState* state = StateOf(hwnd);
    if (!state)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_PAINT: Paint(hwnd, *state); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_COMMAND:
        // A button press: the headless run and keyboard presses come this way.
        for (const Button& button : state->buttons)
            if (button.id == static_cast<int>(LOWORD(wParam)))
                Finish(*state, button.id);
        return 0;
    case WM_LBUTTONDOWN:
        state->pressed = ButtonAt(*state, { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) });
        if (state->pressed >= 0) {
            state->focused = static_cast<size_t>(state->pressed);
            SetCapture(hwnd);
            InvalidateRect(hwnd, nullptr, FALSE);
        }
        return 0;
    case WM_LBUTTONUP: {
        int pressed = state->pressed;
        state->pressed = -1;
        if (GetCapture() == hwnd)
            ReleaseCapture();
        InvalidateRect(hwnd, nullptr, FALSE);
        if (pressed >= 0 && ButtonAt(*state, { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) }) == pressed)
            Finish(*state, state->buttons[static_cast<size_t>(pressed)].id);
        return 0;
    }
    case WM_KEYDOWN:
        switch (wParam) {
        case VK_RETURN:
        case VK_SPACE: Finish(*state, state->buttons[state->focused].id); break;
        case VK_ESCAPE:
            if (state->cancelId)
                Finish(*state, state->cancelId);
            break;
        case VK_TAB:
        case VK_RIGHT:
            state->focused = (state->focused + 1) % state->buttons.size();
            InvalidateRect(hwnd, nullptr, FALSE);
            break;
        case VK_LEFT:
            state->focused = (state->focused + state->buttons.size() - 1) % state->buttons.size();
            InvalidateRect(hwnd, nullptr, FALSE);
            break;
        }
        return 0;
    case WM_CLOSE:
        // The close box only works when there is an answer for it.
        if (state->cancelId)
            Finish(*state, state->cancelId);
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// Lays the box out: the text wraps at kMaxTextWidth, the buttons sit in a
// centred row below it. Returns the client size.
SIZE Layout(MessageBoxState& state)
{
    HDC screen = CreateCompatibleDC(nullptr);
    HGDIOBJ oldFont = SelectObject(screen, GetStockObject(DEFAULT_GUI_FONT));
    RECT textRect = { 0, 0, kMaxTextWidth, 0 };
    DrawTextW(screen, state.text.c_str(), -1, &textRect, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(screen, oldFont);
    DeleteDC(screen);

    int count = static_cast<int>(state.buttons.size());
    int rowWidth = count * kButtonWidth + (count - 1) * kButtonGap;
    int width = std::max<int>(textRect.right - textRect.left, rowWidth) + 2 * kMargin;
    int textHeight = textRect.bottom - textRect.top;
    int height = kMargin + textHeight + kMargin + kButtonHeight + kMargin;
    int x = (width - rowWidth) / 2;
    int y = height - kMargin - kButtonHeight;
    for (Button& button : state.buttons) {
        button.rect = { x, y, x + kButtonWidth, y + kButtonHeight };
        x += kButtonWidth + kButtonGap;
    }
    return { width, height };
}

std::mutex& RecordLock()
{
    static auto* lock = new std::mutex;
    return *lock;
}

std::vector<win32::MessageBoxRecord>& Records()
{
    static auto* records = new std::vector<win32::MessageBoxRecord>;
    return *records;
}

} // namespace

} // namespace win32::user

using namespace win32::user;

int WINAPI MessageBoxW(HWND hWnd, LPCWSTR lpText, LPCWSTR lpCaption, UINT uType)
{
    EnsureSystemClasses();
    if (hWnd && !IsWindow(hWnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    MessageBoxState state;
    state.text = lpText ? lpText : L"";
    state.buttons = ButtonsFor(uType);
    state.cancelId = CancelIdFor(state.buttons);
    state.focused = std::min<size_t>((uType & MB_DEFMASK) >> 8, state.buttons.size() - 1);
    std::wstring caption = lpCaption ? lpCaption : L"Error";
    SIZE client = Layout(state);

    // The window, centred on its owner or on the work area.
    HWND owner = hWnd ? GetAncestor(hWnd, GA_ROOT) : nullptr;
    DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPSIBLINGS;
    DWORD exStyle = WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE | ((uType & MB_TOPMOST) ? WS_EX_TOPMOST : 0);
    RECT frame = { 0, 0, client.cx, client.cy };
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    int width = frame.right - frame.left;
    int height = frame.bottom - frame.top;
    RECT around {};
    if (owner && IsWindowVisible(owner) && !IsIconic(owner))
        GetWindowRect(owner, &around);
    else
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &around, 0);
    int x = around.left + ((around.right - around.left) - width) / 2;
    int y = around.top + ((around.bottom - around.top) - height) / 2;
    HWND box = CreateWindowExW(exStyle, L"#32770", caption.c_str(), style, x, y, width, height, owner, nullptr,
                               nullptr, nullptr);
    if (!box)
        return 0;
    SetWindowLongPtrW(box, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&state));
    SetWindowLongPtrW(box, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&MessageBoxProc));

    // The owner is disabled while the box runs.
    bool ownerWasEnabled = owner && IsWindowEnabled(owner);
    if (ownerWasEnabled)
        EnableWindow(owner, FALSE);
    ShowWindow(box, SW_SHOWNORMAL);
    SetForegroundWindow(box);
    UpdateWindow(box);
    if (DisplayIsHeadless())
        PostMessageW(box, WM_COMMAND, MAKEWPARAM(state.buttons[state.focused].id, 0), 0);

    // The modal loop. A quit message ends it and is posted again
    // afterwards, so that the loop outside ends too.
    bool quit = false;
    int quitCode = 0;
    MSG msg;
    while (!state.done && IsWindow(box)) {
        if (GetMessageW(&msg, nullptr, 0, 0) <= 0) {
            quit = true;
            quitCode = static_cast<int>(msg.wParam);
            break;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }

    // Give the owner back its input before the box goes, so that
    // activation returns to it.
    if (ownerWasEnabled)
        EnableWindow(owner, TRUE);
    if (IsWindow(box)) {
        SetWindowLongPtrW(box, GWLP_USERDATA, 0);
        if (owner)
            SetActiveWindow(owner);
        DestroyWindow(box);
    }
    if (quit)
        PostQuitMessage(quitCode);

    {
        std::lock_guard<std::mutex> lock(RecordLock());
        Records().push_back({ hWnd, state.text, caption, uType, state.result });
    }
    return state.result;
}

int WINAPI MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType)
{
    std::wstring text = lpText ? win32::Utf8ToWide(lpText) : L"";
    std::wstring caption = lpCaption ? win32::Utf8ToWide(lpCaption) : L"";
    return MessageBoxW(hWnd, text.c_str(), lpCaption ? caption.c_str() : nullptr, uType);
}

std::vector<win32::MessageBoxRecord> win32::TakeMessageBoxRecords()
{
    std::lock_guard<std::mutex> lock(RecordLock());
    std::vector<MessageBoxRecord> taken;
    taken.swap(Records());
    return taken;
}
