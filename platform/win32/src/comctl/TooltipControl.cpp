// The tooltip control: a list of tools (a window, or a rectangle of one,
// with a text), and a top-level pop-up that shows the text of the tracked
// tool.
//
// Only tracking shows the tip here (TTM_TRACKACTIVATE): the window that owns
// the tools decides when the mouse has hovered long enough, and asks the
// control for its initial delay to do so. A tracked tool with TTF_TRACK goes
// where TTM_TRACKPOSITION says; any other tool shows below the pointer.
#include "comctl/CommonControls.h"

#include <commctrl.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

namespace win32::comctl {

namespace {

// The frame is one pixel; the text keeps this much space inside it.
constexpr int kPaddingX = 4;
constexpr int kPaddingY = 2;
// How far below the pointer an untracked tool's tip appears: the height of
// the arrow cursor.
constexpr int kBelowPointer = 20;

struct Tool {
    UINT flags = 0;
    HWND hwnd = nullptr;
    UINT_PTR id = 0;
    RECT rect {};
    HINSTANCE instance = nullptr;
    std::wstring text;
    bool textCallback = false;
    LPARAM lParam = 0;
};

struct TooltipState {
    std::vector<Tool> tools;
    int tracked = -1;          // index of the tool shown by tracking
    bool active = true;        // TTM_ACTIVATE
    int maxWidth = -1;         // -1: one line, however long
    int delays[4] { -1, -1, -1, -1 }; // by TTDT_*; -1 takes the automatic value
    POINT trackPosition {};
    COLORREF background = GetSysColor(COLOR_INFOBK);
    COLORREF foreground = GetSysColor(COLOR_INFOTEXT);
    HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
};

TooltipState* StateOf(HWND hwnd)
{
    return reinterpret_cast<TooltipState*>(GetWindowLongPtrW(hwnd, 0));
}

// Reads a tool description. Every field up to the text is always there;
// lParam only in records of the second version on.
bool ReadToolInfo(const TTTOOLINFOW* info, Tool& tool)
{
    if (!info || info->cbSize > TTTOOLINFOW_V3_SIZE)
        return false;
    tool.flags = info->uFlags;
    tool.hwnd = info->hwnd;
    tool.id = info->uId;
    tool.rect = info->rect;
    tool.instance = info->hinst;
    tool.textCallback = info->lpszText == LPSTR_TEXTCALLBACKW;
    // A text given as a resource number has no string table to come from
    // here, so it shows nothing.
    tool.text = tool.textCallback || IS_INTRESOURCE(info->lpszText) ? L"" : info->lpszText;
    tool.lParam = info->cbSize >= TTTOOLINFOW_V2_SIZE ? info->lParam : 0;
    return true;
}

int FindTool(const TooltipState& state, const TTTOOLINFOW* info)
{
    if (!info)
        return -1;
    for (size_t i = 0; i < state.tools.size(); ++i) {
        const Tool& tool = state.tools[i];
        if (tool.hwnd == info->hwnd && tool.id == info->uId)
            return static_cast<int>(i);
    }
    return -1;
}

UINT DrawFlags(HWND hwnd, const TooltipState& state)
{
    UINT flags = DT_EXPANDTABS;
    if (GetWindowLongW(hwnd, GWL_STYLE) & TTS_NOPREFIX)
        flags |= DT_NOPREFIX;
    // Line breaks and wrapping only exist once a maximum width is set.
    flags |= state.maxWidth >= 0 ? DT_WORDBREAK : DT_SINGLELINE;
    return flags;
}

int Delay(const TooltipState& state, WPARAM kind)
{
    int automatic = static_cast<int>(GetDoubleClickTime());
    switch (kind) {
    case TTDT_INITIAL: return state.delays[TTDT_INITIAL] >= 0 ? state.delays[TTDT_INITIAL] : automatic;
    case TTDT_AUTOPOP: return state.delays[TTDT_AUTOPOP] >= 0 ? state.delays[TTDT_AUTOPOP] : automatic * 10;
    case TTDT_RESHOW: return state.delays[TTDT_RESHOW] >= 0 ? state.delays[TTDT_RESHOW] : automatic / 5;
    default: return 0;
    }
}

void Hide(HWND hwnd)
{
    if (IsWindowVisible(hwnd))
        ShowWindow(hwnd, SW_HIDE);
}

// Sizes the tip to the tracked tool's text, places it and shows it without
// taking activation. An empty text shows nothing.
void Show(HWND hwnd, TooltipState& state)
{
    if (!state.active || state.tracked < 0) {
        Hide(hwnd);
        return;
    }
    const Tool& tool = state.tools[static_cast<size_t>(state.tracked)];
    if (tool.text.empty()) {
        Hide(hwnd);
        return;
    }

    // The text's extent at the tip's font.
    HDC measure = CreateCompatibleDC(nullptr);
    HGDIOBJ oldFont = SelectObject(measure, state.font);
    RECT text = { 0, 0, state.maxWidth > 0 ? state.maxWidth : 0, 0 };
    DrawTextW(measure, tool.text.c_str(), -1, &text, DrawFlags(hwnd, state) | DT_CALCRECT);
    SelectObject(measure, oldFont);
    DeleteDC(measure);
    int width = (text.right - text.left) + 2 * (1 + kPaddingX);
    int height = (text.bottom - text.top) + 2 * (1 + kPaddingY);

    // The place, kept on the work area of the monitor it falls on.
    POINT at {};
    if (tool.flags & TTF_TRACK) {
        at = state.trackPosition;
        if (!(tool.flags & TTF_ABSOLUTE))
            at.x -= width / 2;
    } else {
        GetCursorPos(&at);
        at.y += kBelowPointer;
    }
    MONITORINFO monitor {};
    monitor.cbSize = sizeof(monitor);
    if (GetMonitorInfoW(MonitorFromPoint(at, MONITOR_DEFAULTTONEAREST), &monitor)) {
        const RECT& work = monitor.rcWork;
        at.x = std::max(work.left, std::min<LONG>(at.x, work.right - width));
        at.y = std::max(work.top, std::min<LONG>(at.y, work.bottom - height));
    }
    SetWindowPos(hwnd, HWND_TOPMOST, at.x, at.y, width, height, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    InvalidateRect(hwnd, nullptr, FALSE);
}

void Paint(HWND hwnd, const TooltipState& state)
{
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    if (!hdc)
        return;
    RECT client;
    GetClientRect(hwnd, &client);
    HBRUSH background = CreateSolidBrush(state.background);
    FillRect(hdc, &client, background);
    DeleteObject(background);
    HBRUSH frame = CreateSolidBrush(state.foreground);
    FrameRect(hdc, &client, frame);
    DeleteObject(frame);
    if (state.tracked >= 0) {
        HGDIOBJ oldFont = SelectObject(hdc, state.font);
        SetBkMode(hdc, TRANSPARENT);
        SetTextColor(hdc, state.foreground);
        RECT text = client;
        InflateRect(&text, -(1 + kPaddingX), -(1 + kPaddingY));
        DrawTextW(hdc, state.tools[static_cast<size_t>(state.tracked)].text.c_str(), -1, &text,
                  DrawFlags(hwnd, state));
        SelectObject(hdc, oldFont);
    }
    EndPaint(hwnd, &ps);
}

LRESULT CALLBACK TooltipProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        SetWindowLongPtrW(hwnd, 0, reinterpret_cast<LONG_PTR>(new TooltipState));
        // A tip is a pop-up whatever its creator asked, and stays off the
        // task bar.
        DWORD style = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
        SetWindowLongW(hwnd, GWL_STYLE, static_cast<LONG>((style & ~WS_CHILD) | WS_POPUP));
        SetWindowLongW(hwnd, GWL_EXSTYLE, GetWindowLongW(hwnd, GWL_EXSTYLE) | WS_EX_TOOLWINDOW);
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    TooltipState* state = StateOf(hwnd);
    if (!state)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    auto* info = reinterpret_cast<TTTOOLINFOW*>(lParam);

    switch (message) {
    case WM_NCDESTROY:
        SetWindowLongPtrW(hwnd, 0, 0);
        delete state;
        return DefWindowProcW(hwnd, message, wParam, lParam);
    case WM_PAINT: Paint(hwnd, *state); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case WM_SETFONT:
        state->font = wParam ? reinterpret_cast<HFONT>(wParam) : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(state->font);

    case TTM_ADDTOOLW: {
        Tool tool;
        if (!ReadToolInfo(info, tool))
            return FALSE;
        state->tools.push_back(std::move(tool));
        return TRUE;
    }
    case TTM_DELTOOLW: {
        int index = FindTool(*state, info);
        if (index < 0)
            return 0;
        state->tools.erase(state->tools.begin() + index);
        if (state->tracked == index) {
            state->tracked = -1;
            Hide(hwnd);
        } else if (state->tracked > index) {
            --state->tracked;
        }
        return 0;
    }
    case TTM_SETTOOLINFOW:
    case TTM_UPDATETIPTEXTW:
    case TTM_NEWTOOLRECTW: {
        int index = FindTool(*state, info);
        if (index < 0)
            return 0;
        Tool& tool = state->tools[static_cast<size_t>(index)];
        if (message == TTM_SETTOOLINFOW) {
            ReadToolInfo(info, tool);
        } else if (message == TTM_UPDATETIPTEXTW) {
            tool.textCallback = info->lpszText == LPSTR_TEXTCALLBACKW;
            tool.text = tool.textCallback || IS_INTRESOURCE(info->lpszText) ? L"" : info->lpszText;
        } else {
            tool.rect = info->rect;
        }
        if (state->tracked == index && IsWindowVisible(hwnd))
            Show(hwnd, *state);
        return 0;
    }
    case TTM_GETTOOLINFOW: {
        int index = FindTool(*state, info);
        if (index < 0)
            return FALSE;
        const Tool& tool = state->tools[static_cast<size_t>(index)];
        info->uFlags = tool.flags;
        info->rect = tool.rect;
        info->hinst = tool.instance;
        if (info->cbSize >= TTTOOLINFOW_V2_SIZE)
            info->lParam = tool.lParam;
        // The text is not copied: its buffer's size is unknown here.
        return TRUE;
    }
    case TTM_GETTEXTW: {
        int index = FindTool(*state, info);
        if (index < 0 || !info->lpszText || wParam == 0)
            return 0;
        const std::wstring& text = state->tools[static_cast<size_t>(index)].text;
        size_t count = std::min<size_t>(text.size(), wParam - 1);
        std::copy_n(text.c_str(), count, info->lpszText);
        info->lpszText[count] = 0;
        return 0;
    }
    case TTM_GETTOOLCOUNT: return static_cast<LRESULT>(state->tools.size());

    case TTM_TRACKACTIVATE:
        if (wParam) {
            int index = FindTool(*state, info);
            if (index < 0)
                return 0;
            state->tracked = index;
            Show(hwnd, *state);
        } else {
            state->tracked = -1;
            Hide(hwnd);
        }
        return 0;
    case TTM_TRACKPOSITION:
        state->trackPosition = { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) };
        if (state->tracked >= 0 && IsWindowVisible(hwnd))
            Show(hwnd, *state);
        return 0;
    case TTM_ACTIVATE:
        state->active = wParam != 0;
        if (!state->active)
            Hide(hwnd);
        return 0;
    case TTM_POP: Hide(hwnd); return 0;
    case TTM_UPDATE:
        if (state->tracked >= 0 && IsWindowVisible(hwnd))
            Show(hwnd, *state);
        return 0;

    case TTM_SETMAXTIPWIDTH: {
        int previous = state->maxWidth;
        state->maxWidth = static_cast<int>(lParam);
        return previous;
    }
    case TTM_GETMAXTIPWIDTH: return state->maxWidth;
    case TTM_SETDELAYTIME: {
        int value = static_cast<short>(LOWORD(lParam));
        if (wParam == TTDT_AUTOMATIC) {
            // One value sets all three in the system's proportions.
            state->delays[TTDT_INITIAL] = value;
            state->delays[TTDT_AUTOPOP] = value < 0 ? -1 : value * 10;
            state->delays[TTDT_RESHOW] = value < 0 ? -1 : value / 5;
        } else if (wParam <= TTDT_INITIAL) {
            state->delays[wParam] = value;
        }
        return 0;
    }
    case TTM_GETDELAYTIME: return Delay(*state, wParam);
    case TTM_SETTIPBKCOLOR: state->background = static_cast<COLORREF>(wParam); return 0;
    case TTM_SETTIPTEXTCOLOR: state->foreground = static_cast<COLORREF>(wParam); return 0;
    case TTM_GETTIPBKCOLOR: return state->background;
    case TTM_GETTIPTEXTCOLOR: return state->foreground;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

} // namespace

// Registers "tooltips_class32" as a global class.
void RegisterTooltipClass()
{
    WNDCLASSEXW wc {};
    wc.cbSize = sizeof(wc);
    wc.style = CS_GLOBALCLASS | CS_DBLCLKS | CS_SAVEBITS;
    wc.lpfnWndProc = TooltipProc;
    wc.cbWndExtra = sizeof(TooltipState*);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = TOOLTIPS_CLASSW;
    RegisterClassExW(&wc);
}

} // namespace win32::comctl
