// The default window procedure: what a window does with the messages its
// own procedure leaves alone.
#include "user/UserState.h"

#include <imm.h>

using namespace win32::user;

namespace {

struct FrameFacts {
    DWORD style = 0;
    DWORD exStyle = 0;
    RECT window {};  // screen coordinates
    RECT client {};  // screen coordinates
    HCURSOR classCursor = nullptr;
    HWND parent = nullptr;
    bool child = false;
    std::wstring text;
};

// Copies a window's frame data out under the user lock, so a handler can read it and then call out
// (SendMessageW, SetCursor) without holding the lock. Returns false and leaves `facts` untouched
// when the handle names no window. Both rectangles start at the on-screen origins, and their far
// edges come from WrappingFarEdge applied to the stored rectangle's edges.
bool ReadFrame(HWND hwnd, FrameFacts& facts)
{
    Guard guard(UserLock());
    Window* window = WindowLocked(hwnd);
    if (!window)
        return false;
    facts.style = window->style;
    facts.exStyle = window->exStyle;
    POINT w = WindowOriginOnScreenLocked(window);
    POINT c = ClientOriginOnScreenLocked(window);
    facts.window = { w.x, w.y, WrappingFarEdge(w.x, window->windowRect.left, window->windowRect.right),
                     WrappingFarEdge(w.y, window->windowRect.top, window->windowRect.bottom) };
    facts.client = { c.x, c.y, WrappingFarEdge(c.x, window->clientRect.left, window->clientRect.right),
                     WrappingFarEdge(c.y, window->clientRect.top, window->clientRect.bottom) };
    facts.classCursor = window->windowClass->cursor;
    facts.child = window->style & WS_CHILD;
    // The parent is recorded only for a WS_CHILD window. For any other window it stays null, so
    // the handlers that forward to a parent stop at top-level windows.
    facts.parent = facts.child && window->parent ? window->parent->handle : nullptr;
    facts.text = window->text;
    return true;
}

// Tests run in a fixed order: outside the window, then the client area, then the sizing borders,
// then the caption. Because the borders come before the caption, a point in the top border over
// the caption row resizes rather than moves. A non-client point that matches nothing else is
// HTBORDER.
LRESULT HitTest(const FrameFacts& f, POINT p)
{
    if (!PtInRect(&f.window, p))
        return HTNOWHERE;
    if (PtInRect(&f.client, p))
        return HTCLIENT;
    RECT insets = NonClientInsets(f.style, f.exStyle, false);
    // Sizing borders of a thick frame.
    if (f.style & WS_THICKFRAME) {
        // For example, a frame of 4 plus a padded border of 4 gives a border of 8. With a caption
        // height of 23, the corner reach is 31, so a corner zone runs further along each edge than
        // the border is deep.
        int border = GetSystemMetrics(SM_CXFRAME) + GetSystemMetrics(SM_CXPADDEDBORDER);
        int corner = GetSystemMetrics(SM_CYCAPTION) + border;
        bool left = p.x < f.window.left + border, right = p.x >= f.window.right - border;
        bool top = p.y < f.window.top + border, bottom = p.y >= f.window.bottom - border;
        bool nearLeft = p.x < f.window.left + corner, nearRight = p.x >= f.window.right - corner;
        bool nearTop = p.y < f.window.top + corner, nearBottom = p.y >= f.window.bottom - corner;
        // A point in the top or bottom band becomes a corner when it lies within the corner reach
        // of the left or right edge. The side bands do the same with the top and bottom.
        if (top)
            return nearLeft ? HTTOPLEFT : nearRight ? HTTOPRIGHT : HTTOP;
        if (bottom)
            return nearLeft ? HTBOTTOMLEFT : nearRight ? HTBOTTOMRIGHT : HTBOTTOM;
        if (left)
            return nearTop ? HTTOPLEFT : nearBottom ? HTBOTTOMLEFT : HTLEFT;
        if (right)
            return nearTop ? HTTOPRIGHT : nearBottom ? HTBOTTOMRIGHT : HTRIGHT;
    }
    // The caption, with its buttons on the right.
    if ((f.style & WS_CAPTION) == WS_CAPTION && p.y < f.window.top + insets.top &&
        p.x >= f.window.left + insets.left && p.x < f.window.right - insets.right) {
        int button = GetSystemMetrics(SM_CXSIZE);
        // The distance is counted back from the caption's right end. With a button width of 20, a
        // distance of 0 to 19 is the close button, 20 to 39 the maximise button and 40 to 59 the
        // minimise button.
        int fromRight = f.window.right - insets.right - p.x;
        if (f.style & WS_SYSMENU) {
            if (fromRight < button)
                return HTCLOSE;
            // Either box style gives the window both the maximise and the minimise slots.
            if (f.style & (WS_MAXIMIZEBOX | WS_MINIMIZEBOX)) {
                if (fromRight < 2 * button)
                    return HTMAXBUTTON;
                if (fromRight < 3 * button)
                    return HTMINBUTTON;
            }
            // The system menu occupies the caption's left end, as wide as a small icon plus 8.
            if (p.x < f.window.left + insets.left + GetSystemMetrics(SM_CXSMICON) + 8)
                return HTSYSMENU;
        }
        return HTCAPTION;
    }
    return HTBORDER;
}

// Maps sizing hit codes to the matching resize cursors. The caption, the buttons and everything
// else get the arrow.
LPCWSTR CursorForHitTest(int hitTest)
{
    switch (hitTest) {
    case HTLEFT: case HTRIGHT: return IDC_SIZEWE;
    case HTTOP: case HTBOTTOM: return IDC_SIZENS;
    case HTTOPLEFT: case HTBOTTOMRIGHT: return IDC_SIZENWSE;
    case HTTOPRIGHT: case HTBOTTOMLEFT: return IDC_SIZENESW;
    default: return IDC_ARROW;
    }
}

// ---------------------------------------------------------------------------
// One handler per message. Each reads what it needs under the lock and calls
// out (SendMessageW, SetFocus, ...) only after releasing it.

LRESULT OnNcCreate(HWND hwnd, LPARAM lParam)
{
    auto* cs = reinterpret_cast<CREATESTRUCTW*>(lParam);
    // Integer-resource names are not stored, so the text stays empty for them.
    if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) {
        Guard guard(UserLock());
        if (Window* window = WindowLocked(hwnd))
            window->text = cs->lpszName;
    }
    // TRUE lets the creation go on.
    return TRUE;
}

LRESULT OnNcCalcSize(HWND hwnd, LPARAM lParam)
{
    FrameFacts f;
    // Without a rectangle there is nothing to compute, and the message still answers 0.
    if (!ReadFrame(hwnd, f) || !lParam)
        return 0;
    // wParam FALSE passes a RECT, TRUE an NCCALCSIZE_PARAMS: both start
    // with the proposed window rectangle, which becomes the client one.
    auto* rect = reinterpret_cast<RECT*>(lParam);
    if (!(f.style & WS_MINIMIZE)) {
        // A menu bar counts towards the insets only for a top-level window that has a menu.
        RECT insets = NonClientInsets(f.style, f.exStyle, !f.child && GetMenu(hwnd));
        rect->left += insets.left;
        rect->top += insets.top;
        rect->right -= insets.right;
        rect->bottom -= insets.bottom;
    } else {
        // A minimised window gets an empty client rectangle at its top-left corner.
        rect->right = rect->left;
        rect->bottom = rect->top;
    }
    return 0;
}

LRESULT OnNcHitTest(HWND hwnd, LPARAM lParam)
{
    FrameFacts f;
    if (!ReadFrame(hwnd, f))
        return HTNOWHERE;
    // GET_X_LPARAM and GET_Y_LPARAM sign-extend the coordinates, so a point on a monitor left of
    // or above the primary one keeps its negative value.
    return HitTest(f, POINT { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) });
}

LRESULT OnSetCursor(HWND hwnd, WPARAM wParam, LPARAM lParam)
{
    // A parent may take over its children's cursor first.
    FrameFacts f;
    if (!ReadFrame(hwnd, f))
        return FALSE;
    // A TRUE from the parent means it set the cursor, so this window leaves it alone.
    if (f.parent && SendMessageW(f.parent, WM_SETCURSOR, wParam, lParam))
        return TRUE;
    // The hit code is sign-extended so that negative codes such as HTERROR compare correctly.
    int hitTest = static_cast<short>(LOWORD(lParam));
    if (hitTest == HTERROR) {
        UINT mouse = HIWORD(lParam);
        // A button press on an error area returns without touching the cursor.
        if (mouse == WM_LBUTTONDOWN || mouse == WM_RBUTTONDOWN || mouse == WM_MBUTTONDOWN)
            return FALSE;
    }
    if (hitTest == HTCLIENT) {
        // The class cursor is what the client area shows. With none, the cursor is left as it is,
        // so a client-area setter such as the edit control's IDC_IBEAM class cursor is used here.
        if (f.classCursor)
            SetCursor(f.classCursor);
        return FALSE;
    }
    SetCursor(LoadCursorW(nullptr, CursorForHitTest(hitTest)));
    return FALSE;
}

LRESULT OnMouseActivate(HWND hwnd, WPARAM wParam, LPARAM lParam)
{
    // A parent may answer for its children first.
    FrameFacts f;
    if (ReadFrame(hwnd, f) && f.parent) {
        LRESULT answer = SendMessageW(f.parent, WM_MOUSEACTIVATE, wParam, lParam);
        // A zero answer from the parent counts as no answer, and the window then activates itself.
        if (answer)
            return answer;
    }
    return MA_ACTIVATE;
}

LRESULT OnActivate(HWND hwnd, WPARAM wParam)
{
    // An activated window that is not minimised takes the focus.
    if (LOWORD(wParam) != WA_INACTIVE && !IsIconic(hwnd))
        SetFocus(hwnd);
    return 0;
}

LRESULT OnWindowPosChanging(HWND hwnd, LPARAM lParam)
{
    // A sizeable or overlapped window keeps within its size limits.
    auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
    if (!pos || (pos->flags & SWP_NOSIZE))
        return 0;
    FrameFacts f;
    // Only thick-frame windows and windows that are neither popups nor children are clamped.
    if (!ReadFrame(hwnd, f) || !((f.style & WS_THICKFRAME) || !(f.style & (WS_POPUP | WS_CHILD))))
        return 0;
    MINMAXINFO info = QueryMinMaxInfo(hwnd);
    // The maximum is applied first and the minimum second, so when they conflict the minimum wins.
    // For example, with a maximum of 100, a minimum of 150 and a cx of 120, the result is min(120,
    // 100) = 100 and then max(100, 150) = 150.
    pos->cx = std::min<int>(pos->cx, info.ptMaxTrackSize.x);
    pos->cy = std::min<int>(pos->cy, info.ptMaxTrackSize.y);
    // A minimised window is only capped, because its small size lies below the minimum tracking
    // size.
    if (!(f.style & WS_MINIMIZE)) {
        pos->cx = std::max<int>(pos->cx, info.ptMinTrackSize.x);
        pos->cy = std::max<int>(pos->cy, info.ptMinTrackSize.y);
    }
    return 0;
}

LRESULT OnWindowPosChanged(HWND hwnd, LPARAM lParam)
{
    auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
    if (!pos)
        return 0;
    if (!(pos->flags & SWP_NOCLIENTMOVE)) {
        POINT origin {};
        {
            Guard guard(UserLock());
            if (Window* window = WindowLocked(hwnd))
                origin = { window->clientRect.left, window->clientRect.top };
        }
        // WM_MOVE carries the stored client rectangle's left and top, packed to 16 bits each by
        // MAKELPARAM.
        SendMessageW(hwnd, WM_MOVE, 0, MAKELPARAM(origin.x, origin.y));
    }
    // WM_SIZE also goes out on a state change with no size change, so that minimising or restoring
    // is reported.
    if (!(pos->flags & SWP_NOCLIENTSIZE) || (pos->flags & SWP_STATECHANGED)) {
        RECT client {};
        GetClientRect(hwnd, &client);
        WPARAM kind = IsIconic(hwnd) ? SIZE_MINIMIZED : IsZoomed(hwnd) ? SIZE_MAXIMIZED : SIZE_RESTORED;
        // GetClientRect's left and top are zero, so right and bottom are the client width and
        // height.
        SendMessageW(hwnd, WM_SIZE, kind, MAKELPARAM(client.right, client.bottom));
    }
    return 0;
}

LRESULT OnGetTextLength(HWND hwnd)
{
    Guard guard(UserLock());
    Window* window = WindowLocked(hwnd);
    // The length is in characters and excludes the terminator.
    return window ? static_cast<LRESULT>(window->text.size()) : 0;
}

LRESULT OnGetText(HWND hwnd, WPARAM wParam, LPARAM lParam)
{
    auto* buffer = reinterpret_cast<WCHAR*>(lParam);
    // wParam is the buffer size in characters, including the terminator. For example, with wParam
    // 5 and the text "abcdefg", 4 characters are copied, buffer[4] is set to 0 and the result is
    // 4.
    if (!buffer || wParam == 0)
        return 0;
    Guard guard(UserLock());
    Window* window = WindowLocked(hwnd);
    if (!window) {
        buffer[0] = 0;
        return 0;
    }
    size_t count = std::min(window->text.size(), static_cast<size_t>(wParam - 1));
    std::copy_n(window->text.c_str(), count, buffer);
    buffer[count] = 0;
    return static_cast<LRESULT>(count);
}

LRESULT OnSetText(HWND hwnd, LPARAM lParam)
{
    Guard guard(UserLock());
    Window* window = WindowLocked(hwnd);
    if (!window)
        return FALSE;
    auto* text = reinterpret_cast<const WCHAR*>(lParam);
    // A null lParam empties the text.
    window->text = text ? text : L"";
    return TRUE;
}

LRESULT OnSetIcon(HWND hwnd, WPARAM wParam, LPARAM lParam)
{
    Guard guard(UserLock());
    Window* window = WindowLocked(hwnd);
    if (!window)
        return 0;
    // Any wParam other than ICON_SMALL addresses the big icon slot.
    HICON& slot = wParam == ICON_SMALL ? window->iconSmall : window->iconBig;
    HICON old = slot;
    slot = reinterpret_cast<HICON>(lParam);
    // The previous icon is returned, and ownership of it stays with the caller.
    return reinterpret_cast<LRESULT>(old);
}

LRESULT OnGetIcon(HWND hwnd, WPARAM wParam)
{
    Guard guard(UserLock());
    Window* window = WindowLocked(hwnd);
    if (!window)
        return 0;
    return reinterpret_cast<LRESULT>(wParam == ICON_SMALL ? window->iconSmall : window->iconBig);
}

LRESULT OnClose(HWND hwnd)
{
    // The default answer to WM_CLOSE is destruction. A window that wants to ask first handles
    // WM_CLOSE itself.
    DestroyWindow(hwnd);
    return 0;
}

LRESULT OnSysCommand(HWND hwnd, WPARAM wParam)
{
    // The low four bits of a system command are masked off before matching.
    switch (wParam & 0xFFF0) {
    // Closing goes through WM_CLOSE, so the window's own procedure still gets the chance to
    // decline.
    case SC_CLOSE: SendMessageW(hwnd, WM_CLOSE, 0, 0); break;
    case SC_MINIMIZE: ShowWindow(hwnd, SW_MINIMIZE); break;
    case SC_MAXIMIZE: ShowWindow(hwnd, SW_MAXIMIZE); break;
    case SC_RESTORE: ShowWindow(hwnd, SW_RESTORE); break;
    default: break;
    }
    return 0;
}

LRESULT OnNcLButtonDown(HWND hwnd, WPARAM wParam, LPARAM lParam)
{
    // Without a move or size loop, the caption buttons act on the press.
    switch (wParam) {
    case HTCLOSE: SendMessageW(hwnd, WM_SYSCOMMAND, SC_CLOSE, lParam); break;
    case HTMINBUTTON: SendMessageW(hwnd, WM_SYSCOMMAND, SC_MINIMIZE, lParam); break;
    // The maximise button toggles between maximised and restored.
    case HTMAXBUTTON: SendMessageW(hwnd, WM_SYSCOMMAND, IsZoomed(hwnd) ? SC_RESTORE : SC_MAXIMIZE, lParam); break;
    default: break;
    }
    return 0;
}

LRESULT OnNcLButtonDblClk(HWND hwnd, WPARAM wParam, LPARAM lParam)
{
    // A double click on the caption toggles maximised and restored.
    if (wParam == HTCAPTION) {
        FrameFacts f;
        if (ReadFrame(hwnd, f) && (f.style & WS_MAXIMIZEBOX))
            SendMessageW(hwnd, WM_SYSCOMMAND, IsZoomed(hwnd) ? SC_RESTORE : SC_MAXIMIZE, lParam);
    }
    return 0;
}

LRESULT OnRButtonUp(HWND hwnd, LPARAM lParam)
{
    // The context menu is asked for at screen coordinates.
    POINT point { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) };
    // WM_RBUTTONUP's point is in client coordinates, while WM_CONTEXTMENU expects screen
    // coordinates. The result is packed to 16 bits each.
    ClientToScreen(hwnd, &point);
    SendMessageW(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(point.x, point.y));
    return 0;
}

LRESULT OnNcRButtonUp(HWND hwnd, LPARAM lParam)
{
    // The non-client point is already in screen coordinates.
    SendMessageW(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), lParam);
    return 0;
}

// Context menu requests and wheel messages climb to the parent until someone
// handles them.
LRESULT PassToParent(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The parent's own default procedure passes the message on again. So the message climbs one
    // level per step until a procedure handles it or a top-level window answers 0.
    FrameFacts f;
    if (ReadFrame(hwnd, f) && f.parent)
        return SendMessageW(f.parent, message, wParam, lParam);
    return 0;
}

LRESULT OnContextMenu(HWND hwnd, WPARAM wParam, LPARAM lParam)
{
    // The parent's answer is dropped. WM_CONTEXTMENU returns 0 either way.
    PassToParent(hwnd, WM_CONTEXTMENU, wParam, lParam);
    return 0;
}

LRESULT OnPaint(HWND hwnd)
{
    // Validates the window, so that the paint is not asked for again.
    PAINTSTRUCT ps;
    // BeginPaint empties the update region. Without it, WM_PAINT would keep arriving.
    BeginPaint(hwnd, &ps);
    EndPaint(hwnd, &ps);
    return 0;
}

LRESULT OnSysKeyDown(HWND hwnd, WPARAM wParam, LPARAM lParam)
{
    // Alt+F4 closes the top-level window.
    if (wParam == VK_F4 && (HIWORD(lParam) & KF_ALTDOWN))
        PostMessageW(GetAncestor(hwnd, GA_ROOT), WM_SYSCOMMAND, SC_CLOSE, 0);
    return 0;
}

// The colours a control paints with when its parent picks none: window
// colours for an edit control, face colours for everything else.
LRESULT OnCtlColor(UINT message, WPARAM wParam)
{
    // wParam is the control's device context. The colours are set on it, and the returned system
    // brush fills the background.
    auto dc = reinterpret_cast<HDC>(wParam);
    if (message == WM_CTLCOLORSCROLLBAR)
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_SCROLLBAR));
    // Edit and list-box controls take the window colour. Message boxes, buttons, dialogs and
    // statics take the 3D face colour.
    const int background = message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX ? COLOR_WINDOW : COLOR_3DFACE;
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(background));
    return reinterpret_cast<LRESULT>(GetSysColorBrush(background));
}

// An input method's result reaches a window that does not read it itself
// as one WM_IME_CHAR per character, and each of those as a WM_CHAR.
LRESULT OnImeComposition(HWND hwnd, LPARAM lParam)
{
    // Only a finished result string is turned into characters. Composition updates are ignored
    // here.
    if (!(lParam & GCS_RESULTSTR))
        return 0;
    HIMC context = ImmGetContext(hwnd);
    LONG bytes = context ? ImmGetCompositionStringW(context, GCS_RESULTSTR, nullptr, 0) : 0;
    // The size is reported in bytes. With this layer's 32-bit wchar_t, 12 bytes become 3
    // characters.
    std::wstring result(bytes > 0 ? static_cast<size_t>(bytes) / sizeof(wchar_t) : 0, L'\0');
    if (!result.empty())
        ImmGetCompositionStringW(context, GCS_RESULTSTR, result.data(), static_cast<DWORD>(bytes));
    if (context)
        ImmReleaseContext(hwnd, context);
    for (wchar_t c : result)
        PostMessageW(hwnd, WM_IME_CHAR, static_cast<WPARAM>(c), 1);
    return 0;
}

} // namespace

LRESULT WINAPI DefWindowProcW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    // Every message without a case here gets 0.
    switch (Msg) {
    case WM_NCCREATE: return OnNcCreate(hWnd, lParam);
    case WM_NCCALCSIZE: return OnNcCalcSize(hWnd, lParam);
    case WM_NCHITTEST: return OnNcHitTest(hWnd, lParam);
    case WM_SETCURSOR: return OnSetCursor(hWnd, wParam, lParam);
    case WM_MOUSEACTIVATE: return OnMouseActivate(hWnd, wParam, lParam);
    case WM_ACTIVATE: return OnActivate(hWnd, wParam);
    case WM_WINDOWPOSCHANGING: return OnWindowPosChanging(hWnd, lParam);
    case WM_WINDOWPOSCHANGED: return OnWindowPosChanged(hWnd, lParam);
    case WM_GETTEXTLENGTH: return OnGetTextLength(hWnd);
    case WM_GETTEXT: return OnGetText(hWnd, wParam, lParam);
    case WM_SETTEXT: return OnSetText(hWnd, lParam);
    case WM_SETICON: return OnSetIcon(hWnd, wParam, lParam);
    case WM_GETICON: return OnGetIcon(hWnd, wParam);
    case WM_CLOSE: return OnClose(hWnd);
    case WM_SYSCOMMAND: return OnSysCommand(hWnd, wParam);
    case WM_NCLBUTTONDOWN: return OnNcLButtonDown(hWnd, wParam, lParam);
    case WM_NCLBUTTONDBLCLK: return OnNcLButtonDblClk(hWnd, wParam, lParam);
    case WM_RBUTTONUP: return OnRButtonUp(hWnd, lParam);
    case WM_NCRBUTTONUP: return OnNcRButtonUp(hWnd, lParam);
    case WM_CONTEXTMENU: return OnContextMenu(hWnd, wParam, lParam);
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL: return PassToParent(hWnd, Msg, wParam, lParam);
    case WM_PAINT: return OnPaint(hWnd);
    case WM_SYSKEYDOWN: return OnSysKeyDown(hWnd, wParam, lParam);
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: return OnCtlColor(Msg, wParam);
    case WM_IME_COMPOSITION: return OnImeComposition(hWnd, lParam);
    case WM_IME_CHAR:
        // The character is posted, not sent, so it arrives in queue order after the characters
        // posted before it.
        PostMessageW(hWnd, WM_CHAR, wParam, lParam);
        return 0;
    // Filling with the class brush belongs to the drawing side; without it,
    // the erase is reported as not done.
    case WM_ERASEBKGND: return 0;
    // TRUE lets the activation change go ahead.
    case WM_NCACTIVATE: return TRUE;
    // TRUE agrees to the session ending.
    case WM_QUERYENDSESSION: return TRUE;
    default: return 0;
    }
}
