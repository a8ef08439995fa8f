// The web view window's life (creation with its view, the owner link, the
// final message), its message table, and the update cycle: the timer ticks
// the view, the view reports what it repainted, and the paint copies
// exactly that from the view's bitmap.
#include "webview/WbkWebkitWnd.h"

#include "SkinUI/window/PaintManagerUI.h"
#include "webview/WbkWebkitUI.h"

namespace SkinUI {

CWbkWebkitWnd::CWbkWebkitWnd()
    : m_pOwner(nullptr), m_pView(nullptr), m_bCreating(false), m_bTrackingMouse(false)
{
}

CWbkWebkitWnd::~CWbkWebkitWnd()
{
    // WM_DESTROY releases the view of a window that got that far; this
    // covers the rest, so the view is released exactly once.
    if (m_pView) {
        wbkDestroyWebView(m_pView);
        m_pView = nullptr;
    }
}

LPCWSTR CWbkWebkitWnd::GetWindowClassName() const
{
    return L"WbkWebkit";
}

void CWbkWebkitWnd::AttachToOwner(CWbkWebkitUI* pOwner)
{
    m_pOwner = pOwner;
    if (::IsWindow(m_hWnd))
        return;

    HWND hWndParent = nullptr;
    if (pOwner && pOwner->GetManager())
        hWndParent = pOwner->GetManager()->GetPaintWindow();
    if (hWndParent) {
        m_bCreating = true;
        Create(hWndParent, nullptr, kWindowStyle, 0, pOwner->GetPos(), nullptr);
        m_bCreating = false;
    }
    if (m_hWnd)
        return;

    // The window could not be made: the engine had no view for it (WM_CREATE
    // answered -1 and the window was destroyed inside Create), or there was
    // no paint window to put it in. The owner learns that it has no window,
    // and the object goes; nothing of it may be touched after this.
    if (m_pOwner)
        m_pOwner->m_pWindow = nullptr;
    delete this;
}

void CWbkWebkitWnd::DetachOwner()
{
    m_pOwner = nullptr;
}

LRESULT CWbkWebkitWnd::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    bool bHandled = true;
    LRESULT lRes = 0;
    switch (uMsg) {
    case WM_CREATE: lRes = OnCreate(); break;
    case WM_DESTROY: lRes = OnDestroy(); break;
    case WM_SIZE: lRes = OnSize(); break;
    case WM_SETFOCUS:
        if (m_pView)
            m_pView->Focus();
        break;
    case WM_KILLFOCUS:
        if (m_pView)
            m_pView->Unfocus();
        break;
    case WM_PAINT: lRes = OnPaint(); break;
    case WM_TIMER: lRes = OnTimer(wParam); break;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
    case WM_MOUSELEAVE: lRes = OnMouse(uMsg, wParam, lParam, bHandled); break;
    case WM_MOUSEWHEEL: lRes = OnMouseWheel(wParam, lParam, bHandled); break;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR: lRes = OnKey(uMsg, wParam, lParam, bHandled); break;
    case WM_CONTEXTMENU: lRes = OnContextMenu(lParam, bHandled); break;
    case WM_IME_STARTCOMPOSITION: lRes = OnImeStartComposition(); break;
    default: bHandled = false; break;
    }
    if (bHandled)
        return lRes;
    return CWindowWnd::HandleMessage(uMsg, wParam, lParam);
}

LRESULT CWbkWebkitWnd::OnCreate()
{
    m_pView = wbkCreateWebView();
    if (!m_pView)
        return -1;
    m_pView->SetBufHandler(this);
    ::SetTimer(m_hWnd, kUpdateTimerId, kUpdatePeriodMs, nullptr);
    return 0;
}

LRESULT CWbkWebkitWnd::OnDestroy()
{
    if (m_pView) {
        wbkDestroyWebView(m_pView);
        m_pView = nullptr;
    }
    ::KillTimer(m_hWnd, kUpdateTimerId);
    return 0;
}

LRESULT CWbkWebkitWnd::OnSize()
{
    if (!m_pView)
        return 0;
    RECT rcWindow = {0, 0, 0, 0};
    ::GetWindowRect(m_hWnd, &rcWindow);
    m_pView->Resize(rcWindow.right - rcWindow.left, rcWindow.bottom - rcWindow.top);
    // A new size repaints the whole page at once, not at the next tick.
    m_pView->Update();
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
    return 0;
}

LRESULT CWbkWebkitWnd::OnPaint()
{
    PAINTSTRUCT ps = {};
    HDC hDC = ::BeginPaint(m_hWnd, &ps);
    if (hDC && m_pView) {
        // Only the invalid part of the client area is copied: the picture
        // itself was made by the view's last update.
        RECT rcClip = {0, 0, 0, 0};
        RECT rcClient = {0, 0, 0, 0};
        RECT rcCopy = {0, 0, 0, 0};
        ::GetClipBox(hDC, &rcClip);
        ::GetClientRect(m_hWnd, &rcClient);
        if (::IntersectRect(&rcCopy, &rcClip, &rcClient))
            ::BitBlt(hDC, rcCopy.left, rcCopy.top, rcCopy.right - rcCopy.left, rcCopy.bottom - rcCopy.top,
                     m_pView->GetViewDC(), rcCopy.left - rcClient.left, rcCopy.top - rcClient.top, SRCCOPY);
    }
    ::EndPaint(m_hWnd, &ps);
    return 0;
}

LRESULT CWbkWebkitWnd::OnTimer(WPARAM wParam)
{
    // Timers other than the update timer are swallowed.
    if (wParam == kUpdateTimerId && m_pView)
        m_pView->Update();
    return 0;
}

void CWbkWebkitWnd::OnViewAreaChanged(HDC, int x, int y, int cx, int cy)
{
    RECT rcClient = {0, 0, 0, 0};
    ::GetClientRect(m_hWnd, &rcClient);
    RECT rcChanged = {rcClient.left + x, rcClient.top + y, 0, 0};
    rcChanged.right = rcChanged.left + cx;
    rcChanged.bottom = rcChanged.top + cy;
    ::InvalidateRect(m_hWnd, &rcChanged, TRUE);
}

void CWbkWebkitWnd::OnFinalMessage(HWND)
{
    if (m_pOwner) {
        m_pOwner->Invalidate();
        m_pOwner->m_pWindow = nullptr;
        m_pOwner = nullptr;
    }
    // Inside a failed creation the object is still in use by Create and
    // AttachToOwner, which deletes it once they are done with it.
    if (m_bCreating)
        return;
    delete this;
}

} // namespace SkinUI
