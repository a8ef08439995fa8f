// Registration, creation and subclassing of a window, the procedures that
// route its messages to the object, and the window utilities.
#include "SkinUI/window/WindowWnd.h"

#include "SkinUI/window/PaintManagerUI.h"

namespace SkinUI {

namespace {

// The window property that carries the object of a superclassed window.
constexpr LPCWSTR kObjectProperty = L"WndX";

// Registration that failed only because the class exists still counts.
bool Registered(ATOM atom)
{
    // GetLastError is read straight after the registration call. Create registers on every call,
    // so a second window of one class finds the class already there and still proceeds.
    return atom != 0 || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

} // namespace

// m_OldWndProc starts as DefWindowProcW, so HandleMessage has a procedure to forward to for a
// window of its own class. RegisterSuperclass and Subclass replace it.
CWindowWnd::CWindowWnd() : m_hWnd(nullptr), m_OldWndProc(::DefWindowProcW), m_bSubclassed(false) {}

LPCWSTR CWindowWnd::GetSuperClassName() const
{
    return nullptr;
}

UINT CWindowWnd::GetClassStyle() const
{
    return 0;
}

bool CWindowWnd::RegisterWindowClass()
{
    // The procedure is __WndProc, which finds the object through GWLP_USERDATA. The instance must
    // match the one Create passes, or CreateWindowExW cannot find the class.
    WNDCLASSW wc = {};
    wc.style = GetClassStyle();
    wc.cbClsExtra = 0;
    wc.cbWndExtra = 0;
    wc.hIcon = nullptr;
    wc.lpfnWndProc = CWindowWnd::__WndProc;
    wc.hInstance = CPaintManagerUI::GetInstance();
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = nullptr;
    wc.lpszMenuName = nullptr;
    wc.lpszClassName = GetWindowClassName();
    return Registered(::RegisterClassW(&wc));
}

bool CWindowWnd::RegisterSuperclass()
{
    // System classes first, then the framework's own module.
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof(WNDCLASSEXW);
    // The base class is looked up among system classes first, then in the framework's module. If
    // neither has it, nothing is registered. Its procedure becomes this object's m_OldWndProc, so
    // messages HandleMessage leaves reach the base class.
    if (!::GetClassInfoExW(nullptr, GetSuperClassName(), &wc) &&
        !::GetClassInfoExW(CPaintManagerUI::GetInstance(), GetSuperClassName(), &wc))
        return false;
    m_OldWndProc = wc.lpfnWndProc;
    wc.lpfnWndProc = CWindowWnd::__ControlProc;
    wc.hInstance = CPaintManagerUI::GetInstance();
    wc.lpszClassName = GetWindowClassName();
    return Registered(::RegisterClassExW(&wc));
}

HWND CWindowWnd::Create(HWND hwndParent, LPCWSTR pstrName, DWORD dwStyle, DWORD dwExStyle, const RECT& rc,
                        HMENU hMenu)
{
    return Create(hwndParent, pstrName, dwStyle, dwExStyle, rc.left, rc.top, rc.right - rc.left,
                  rc.bottom - rc.top, hMenu);
}

HWND CWindowWnd::CreateSkinWindow(HWND hwndParent, LPCWSTR pstrName, DWORD dwStyle, DWORD dwExStyle)
{
    return Create(hwndParent, pstrName, dwStyle, dwExStyle, 0, 0, 0, 0, nullptr);
}

HWND CWindowWnd::Create(HWND hwndParent, LPCWSTR pstrName, DWORD dwStyle, DWORD dwExStyle, int x, int y, int cx,
                        int cy, HMENU hMenu)
{
    // A non-null super class name picks the superclass path with __ControlProc, and null picks an
    // own class with __WndProc. Registering on every Create also refreshes m_OldWndProc for each
    // object.
    if (GetSuperClassName() != nullptr && !RegisterSuperclass())
        return nullptr;
    if (GetSuperClassName() == nullptr && !RegisterWindowClass())
        return nullptr;
    // this travels as the creation parameter, which the procedure stores at WM_NCCREATE before any
    // handler runs. On failure m_hWnd becomes null.
    m_hWnd = ::CreateWindowExW(dwExStyle, GetWindowClassName(), pstrName, dwStyle, x, y, cx, cy, hwndParent, hMenu,
                               CPaintManagerUI::GetInstance(), this);
    return m_hWnd;
}

HWND CWindowWnd::Subclass(HWND hWnd)
{
    LONG_PTR previous =
        ::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(CWindowWnd::__WndProc));
    // A result of 0 means the procedure was not replaced, and the window is left as it was.
    if (previous == 0)
        return nullptr;
    m_OldWndProc = reinterpret_cast<WNDPROC>(previous);
    m_bSubclassed = true;
    m_hWnd = hWnd;
    ::SetWindowLongPtrW(hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    return m_hWnd;
}

void CWindowWnd::Unsubclass()
{
    if (!::IsWindow(m_hWnd) || !m_bSubclassed)
        return;
    ::SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_OldWndProc));
    // After this, HandleMessage forwards to the default procedure, not to the window's former one.
    m_OldWndProc = ::DefWindowProcW;
    m_bSubclassed = false;
}

void CWindowWnd::ShowWindow(bool bShow, bool bTakeFocus)
{
    if (!::IsWindow(m_hWnd))
        return;
    ::ShowWindow(m_hWnd, bShow ? (bTakeFocus ? SW_SHOWNORMAL : SW_SHOWNOACTIVATE) : SW_HIDE);
}

UINT CWindowWnd::ShowModal()
{
    // The owner, not the parent, is disabled, so a window without an owner blocks nothing else.
    HWND hWndParent = ::GetWindow(m_hWnd, GW_OWNER);
    ::ShowWindow(m_hWnd, SW_SHOWNORMAL);
    ::EnableWindow(hWndParent, FALSE);
    UINT nRet = 0;
    MSG msg = {};
    while (::IsWindow(m_hWnd) && ::GetMessageW(&msg, nullptr, 0, 0)) {
        // Only a posted WM_CLOSE passes through this loop, so its wParam is the result. Close(2)
        // makes ShowModal return 2, while a sent WM_CLOSE, as from the system menu's close
        // command, leaves 0.
        if (msg.message == WM_CLOSE && msg.hwnd == m_hWnd) {
            // The owner is active again before this window disappears.
            nRet = static_cast<UINT>(msg.wParam);
            ::EnableWindow(hWndParent, TRUE);
            ::SetFocus(hWndParent);
        }
        // A message that the paint manager's TranslateMessage reports as consumed is neither
        // translated nor dispatched here.
        if (!CPaintManagerUI::TranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        if (msg.message == WM_QUIT)
            break;
    }
    ::EnableWindow(hWndParent, TRUE);
    ::SetFocus(hWndParent);
    // The outer loop must end too.
    if (msg.message == WM_QUIT)
        ::PostQuitMessage(static_cast<int>(msg.wParam));
    return nRet;
}

void CWindowWnd::Close(UINT nRet)
{
    if (!::IsWindow(m_hWnd))
        return;
    ::PostMessageW(m_hWnd, WM_CLOSE, static_cast<WPARAM>(nRet), 0);
}

void CWindowWnd::CenterWindow()
{
    RECT rcDlg = {0, 0, 0, 0};
    ::GetWindowRect(m_hWnd, &rcDlg);
    HWND hWndOwner = ::GetWindow(m_hWnd, GW_OWNER);
    HWND hWndReference = hWndOwner ? hWndOwner : m_hWnd;

    MONITORINFO oMonitor = {};
    oMonitor.cbSize = sizeof(oMonitor);
    ::GetMonitorInfoW(::MonitorFromWindow(hWndReference, MONITOR_DEFAULTTONEAREST), &oMonitor);
    RECT rcArea = oMonitor.rcWork;
    RECT rcCenter = rcArea;
    if (hWndOwner)
        ::GetWindowRect(hWndOwner, &rcCenter);

    const int dlgWidth = rcDlg.right - rcDlg.left;
    const int dlgHeight = rcDlg.bottom - rcDlg.top;
    // Example: a work area spanning 0..1920, an owner spanning 1700..2100 and a window 400 wide
    // give 1900 - 200 = 1700. Its right edge at 2100 passes 1920, so the window moves to 1520.
    int xLeft = (rcCenter.left + rcCenter.right) / 2 - dlgWidth / 2;
    int yTop = (rcCenter.top + rcCenter.bottom) / 2 - dlgHeight / 2;

    // The near edge wins when the window is larger than the work area.
    if (xLeft < rcArea.left)
        xLeft = rcArea.left;
    else if (xLeft + dlgWidth > rcArea.right)
        xLeft = rcArea.right - dlgWidth;
    if (yTop < rcArea.top)
        yTop = rcArea.top;
    else if (yTop + dlgHeight > rcArea.bottom)
        yTop = rcArea.bottom - dlgHeight;
    ::SetWindowPos(m_hWnd, nullptr, xLeft, yTop, -1, -1, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWindowWnd::SetIcon(UINT nRes)
{
    // Both icons at the large size, rounded up to a multiple of 16.
    const int cx = (::GetSystemMetrics(SM_CXICON) + 15) & ~15;
    // Example: a metric of 32 stays 32, and one of 36 becomes (36 + 15) & ~15 = 48.
    const int cy = (::GetSystemMetrics(SM_CYICON) + 15) & ~15;
    HICON hIcon = static_cast<HICON>(::LoadImageW(CPaintManagerUI::GetInstance(), MAKEINTRESOURCEW(nRes),
                                                  IMAGE_ICON, cx, cy, LR_DEFAULTCOLOR));
    ::SendMessageW(m_hWnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(hIcon));
    hIcon = static_cast<HICON>(::LoadImageW(CPaintManagerUI::GetInstance(), MAKEINTRESOURCEW(nRes), IMAGE_ICON,
                                            cx, cy, LR_DEFAULTCOLOR));
    ::SendMessageW(m_hWnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(hIcon));
}

void CWindowWnd::ResizeClient(int cx, int cy)
{
    RECT rc = {0, 0, 0, 0};
    // GetClientRect gives a left and top of 0, so right and bottom are the client width and
    // height. A value of -1 keeps that dimension.
    if (!::GetClientRect(m_hWnd, &rc))
        return;
    if (cx != -1)
        rc.right = cx;
    if (cy != -1)
        rc.bottom = cy;
    const DWORD dwStyle = static_cast<DWORD>(::GetWindowLongW(m_hWnd, GWL_STYLE));
    const DWORD dwExStyle = static_cast<DWORD>(::GetWindowLongW(m_hWnd, GWL_EXSTYLE));
    // AdjustWindowRectEx grows the rect to the outer size for the style. A menu counts only for a
    // non-child window that has one.
    const BOOL bMenu = !(dwStyle & WS_CHILD) && ::GetMenu(m_hWnd) != nullptr;
    if (!::AdjustWindowRectEx(&rc, dwStyle, bMenu, dwExStyle))
        return;
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, rc.right - rc.left, rc.bottom - rc.top,
                   SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
}

LRESULT CWindowWnd::SendMessageW(UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return ::SendMessageW(m_hWnd, uMsg, wParam, lParam);
}

LRESULT CWindowWnd::PostMessageW(UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return ::PostMessageW(m_hWnd, uMsg, wParam, lParam);
}

// Whatever derived handlers leave ends here, in the default procedure, the superclass's base
// procedure or the procedure a subclassed window had before.
LRESULT CWindowWnd::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return ::CallWindowProcW(m_OldWndProc, m_hWnd, uMsg, wParam, lParam);
}

// The last call the object gets for its window. By then m_hWnd is null.
void CWindowWnd::OnFinalMessage(HWND) {}

// The window procedures.

LRESULT CALLBACK CWindowWnd::__WndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    CWindowWnd* pThis = nullptr;
    // The object is stored at WM_NCCREATE. Messages that arrive earlier find none and go to
    // DefWindowProcW.
    if (uMsg == WM_NCCREATE) {
        auto* lpcs = reinterpret_cast<LPCREATESTRUCTW>(lParam);
        pThis = static_cast<CWindowWnd*>(lpcs->lpCreateParams);
        pThis->m_hWnd = hWnd;
        ::SetWindowLongPtrW(hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(pThis));
    } else {
        pThis = reinterpret_cast<CWindowWnd*>(::GetWindowLongPtrW(hWnd, GWLP_USERDATA));
        // WM_NCDESTROY goes straight to m_OldWndProc and never reaches HandleMessage. Only
        // afterwards is the link cleared and OnFinalMessage called, so later messages find no
        // object.
        if (uMsg == WM_NCDESTROY && pThis) {
            LRESULT lRes = ::CallWindowProcW(pThis->m_OldWndProc, hWnd, uMsg, wParam, lParam);
            ::SetWindowLongPtrW(pThis->m_hWnd, GWLP_USERDATA, 0);
            if (pThis->m_bSubclassed)
                pThis->Unsubclass();
            pThis->m_hWnd = nullptr;
            pThis->OnFinalMessage(hWnd);
            return lRes;
        }
    }
    if (pThis)
        return pThis->HandleMessage(uMsg, wParam, lParam);
    return ::DefWindowProcW(hWnd, uMsg, wParam, lParam);
}

LRESULT CALLBACK CWindowWnd::__ControlProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    CWindowWnd* pThis = nullptr;
    if (uMsg == WM_NCCREATE) {
        auto* lpcs = reinterpret_cast<LPCREATESTRUCTW>(lParam);
        pThis = static_cast<CWindowWnd*>(lpcs->lpCreateParams);
        ::SetPropW(hWnd, kObjectProperty, static_cast<HANDLE>(pThis));
        pThis->m_hWnd = hWnd;
    } else {
        pThis = static_cast<CWindowWnd*>(::GetPropW(hWnd, kObjectProperty));
        if (uMsg == WM_NCDESTROY && pThis) {
            LRESULT lRes = ::CallWindowProcW(pThis->m_OldWndProc, hWnd, uMsg, wParam, lParam);
            if (pThis->m_bSubclassed)
                pThis->Unsubclass();
            ::SetPropW(hWnd, kObjectProperty, nullptr);
            pThis->m_hWnd = nullptr;
            pThis->OnFinalMessage(hWnd);
            return lRes;
        }
    }
    if (pThis)
        return pThis->HandleMessage(uMsg, wParam, lParam);
    return ::DefWindowProcW(hWnd, uMsg, wParam, lParam);
}

} // namespace SkinUI
