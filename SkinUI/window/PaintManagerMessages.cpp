// The window's messages as framework events: the message table, one
// handler per message, and the handlers of the window-level messages, keys
// and timers. The mouse has a file of its own.
#include "SkinUI/window/PaintManagerUI.h"

#include "SkinUI/control/ControlUI.h"
#include "SkinUI/window/MessageFilterUI.h"

namespace SkinUI {

namespace {

// Messages a child window sends its parent come back to it as this plus the
// message, so the child control can handle its own notifications.
constexpr UINT kReflectedMessageBase = 0x2000;

} // namespace

WORD CPaintManagerUI::MapKeyState()
{
    WORD wState = 0;
    if (::GetKeyState(VK_LBUTTON) < 0)
        wState |= kKeyStateLeftButton;
    if (::GetKeyState(VK_RBUTTON) < 0)
        wState |= kKeyStateRightButton;
    if (::GetKeyState(VK_SHIFT) < 0)
        wState |= kKeyStateShift;
    if (::GetKeyState(VK_CONTROL) < 0)
        wState |= kKeyStateControl;
    if (::GetKeyState(VK_MENU) < 0)
        wState |= kKeyStateAlt;
    return wState;
}

void CPaintManagerUI::SendEvent(CControlUI* pControl, int type, POINT pt, WORD keyState, WPARAM wParam,
                                LPARAM lParam, WCHAR key, CControlUI* pSender)
{
    TEventUI event;
    event.type = type;
    event.sender = pSender ? pSender : pControl;
    event.timestamp = EventTime();
    event.mousePos = pt;
    event.key = key;
    event.keyState = keyState;
    event.wParam = wParam;
    event.lParam = lParam;
    pControl->Event(event);
}

bool CPaintManagerUI::MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lRes)
{
    if (!m_hWndPaint)
        return false;
    // A nested call (a message sent while one is handled, or a modal loop)
    // reads the clock anew, and the outer call's time comes back after it.
    struct MessageTime {
        MessageTime(CPaintManagerUI& pm) : m_pm(pm), m_outer(pm.m_dwMessageTime)
        {
            m_pm.m_dwMessageTime = ::GetTickCount();
            ++m_pm.m_nHandlerDepth;
        }
        ~MessageTime()
        {
            --m_pm.m_nHandlerDepth;
            m_pm.m_dwMessageTime = m_outer;
        }
        CPaintManagerUI& m_pm;
        DWORD m_outer;
    } messageTime(*this);

    DrainAsyncNotifications();

    for (int i = 0; i < m_aMessageFilters.GetSize(); ++i) {
        bool bHandled = false;
        LRESULT lResult = static_cast<IMessageFilterUI*>(m_aMessageFilters[i])
                              ->MessageHandler(uMsg, wParam, lParam, bHandled);
        if (bHandled) {
            lRes = lResult;
            return true;
        }
    }

    if (RouteMessage(uMsg, wParam, lParam, lRes))
        return true;
    // The window's default procedure runs next; what the handler queued is
    // delivered before it.
    DrainAsyncNotifications();
    return false;
}

bool CPaintManagerUI::RouteMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lRes)
{
    switch (uMsg) {
    case kDelayedCleanupMessage: return OnDelayedCleanup();
    case WM_CLOSE: return OnClose();
    // The paint covers the whole area: there is nothing to erase.
    case WM_ERASEBKGND: lRes = 1; return true;
    case WM_PAINT: return OnPaint();
    case WM_SIZE: return OnSize(wParam, lParam);
    case WM_TIMER: return OnTimer(wParam);
    case WM_MOUSEHOVER: return OnMouseHover(lParam);
    case WM_MOUSELEAVE: return OnMouseLeave();
    case WM_MOUSEMOVE: return OnMouseMove(lParam);
    case WM_LBUTTONDOWN: return OnButtonDown(UiEventKind::LeftButtonDown, wParam, lParam);
    case WM_RBUTTONDOWN: return OnButtonDown(UiEventKind::RightButtonDown, wParam, lParam);
    case WM_LBUTTONDBLCLK: return OnLButtonDblClk(wParam, lParam);
    case WM_LBUTTONUP: return OnLButtonUp(wParam, lParam);
    case WM_CONTEXTMENU: return OnContextMenu(wParam, lParam);
    case WM_MOUSEWHEEL: return OnMouseWheel(wParam, lParam);
    case WM_SETCURSOR: return OnSetCursor(wParam, lParam);
    case WM_KEYDOWN: return OnKeyDown(wParam, lParam);
    case WM_KEYUP: return OnKeyUp(wParam, lParam);
    case WM_CHAR: return OnChar(wParam, lParam);
    case WM_GETMINMAXINFO: return OnGetMinMaxInfo(lParam);
    case WM_SYSCOMMAND: return OnSysCommand(wParam);
    case WM_COMMAND:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC: return OnReflect(uMsg, wParam, lParam, lRes);
    case WM_NOTIFY: return OnNotify(wParam, lParam, lRes);
    default: return false;
    }
}

bool CPaintManagerUI::OnDelayedCleanup()
{
    // Take the list first: a destructor may queue another control.
    CStdPtrArray cleanup(m_aDelayedCleanup);
    m_aDelayedCleanup.Empty();
    for (int i = 0; i < cleanup.GetSize(); ++i)
        delete static_cast<CControlUI*>(cleanup[i]);
    return false;
}

bool CPaintManagerUI::OnClose()
{
    // The controls see the mouse go, and the owner gets the focus back
    // before this window disappears.
    if (m_pEventHover)
        SendEvent(m_pEventHover, UiEventKind::MouseLeave, m_ptLastMousePos, 0, 0, 0);
    if (m_pEventClick)
        SendEvent(m_pEventClick, UiEventKind::LeftButtonUp, m_ptLastMousePos, 0, 0, 0);
    SetFocus(nullptr);
    HWND hwndParent = ::GetWindow(m_hWndPaint, GW_OWNER);
    if (hwndParent)
        ::SetFocus(hwndParent);
    return false;
}

bool CPaintManagerUI::OnSize(WPARAM wParam, LPARAM lParam)
{
    if (m_pFocus)
        SendEvent(m_pFocus, UiEventKind::Resized, m_ptLastMousePos, 0, wParam, lParam);
    if (m_pRoot)
        m_pRoot->NeedUpdate();
    return true;
}

bool CPaintManagerUI::OnTimer(WPARAM wParam)
{
    if (wParam == kCaretTimerId) {
        Invalidate(m_rcCaret);
        m_bCaretShowing = !m_bCaretShowing;
        return false;
    }
    for (int i = 0; i < m_aTimers.GetSize(); ++i) {
        const auto* pTimer = static_cast<const TTimerInfo*>(m_aTimers[i]);
        if (pTimer->hWnd == m_hWndPaint && pTimer->uWinTimer == wParam && !pTimer->bKilled) {
            SendEvent(pTimer->pSender, UiEventKind::TimerFired, m_ptLastMousePos, 0, pTimer->nLocalID, 0);
            break;
        }
    }
    return false;
}

void CPaintManagerUI::SendKeyEvent(CControlUI* pControl, int type, WPARAM wParam, LPARAM lParam)
{
    SendEvent(pControl, type, m_ptLastMousePos, MapKeyState(), wParam, lParam, static_cast<WCHAR>(LOWORD(wParam)));
}

bool CPaintManagerUI::OnKeyDown(WPARAM wParam, LPARAM lParam)
{
    // The control that gets the key-down gets its key-up, wherever the
    // focus has gone meanwhile.
    if (CControlUI* pControl = m_pFocus) {
        m_pEventKey = pControl;
        SendKeyEvent(pControl, UiEventKind::KeyDown, wParam, lParam);
    }
    return false;
}

bool CPaintManagerUI::OnKeyUp(WPARAM wParam, LPARAM lParam)
{
    if (CControlUI* pControl = m_pEventKey) {
        m_pEventKey = nullptr;
        SendKeyEvent(pControl, UiEventKind::KeyUp, wParam, lParam);
    }
    return false;
}

bool CPaintManagerUI::OnChar(WPARAM wParam, LPARAM lParam)
{
    if (m_pFocus)
        SendKeyEvent(m_pFocus, UiEventKind::Character, wParam, lParam);
    return false;
}

bool CPaintManagerUI::OnGetMinMaxInfo(LPARAM lParam)
{
    auto* lpMMI = reinterpret_cast<LPMINMAXINFO>(lParam);
    if (!lpMMI)
        return false;
    if (m_szMinWindow.cx > 0)
        lpMMI->ptMinTrackSize.x = m_szMinWindow.cx;
    if (m_szMinWindow.cy > 0)
        lpMMI->ptMinTrackSize.y = m_szMinWindow.cy;
    if (m_szMaxWindow.cx > 0)
        lpMMI->ptMaxTrackSize.x = m_szMaxWindow.cx;
    if (m_szMaxWindow.cy > 0)
        lpMMI->ptMaxTrackSize.y = m_szMaxWindow.cy;
    return false;
}

bool CPaintManagerUI::OnSysCommand(WPARAM wParam)
{
    // A restored layered window is painted whole once.
    if ((wParam & 0xFFF0) == SC_RESTORE)
        m_bLayeredChanged = true;
    return true;
}

bool CPaintManagerUI::OnReflect(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lRes)
{
    // lParam is the child control's window.
    if (lParam == 0)
        return false;
    lRes = ::SendMessageW(reinterpret_cast<HWND>(lParam), kReflectedMessageBase + uMsg, wParam, lParam);
    return true;
}

bool CPaintManagerUI::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT& lRes)
{
    auto* lpNMHDR = reinterpret_cast<const NMHDR*>(lParam);
    if (lpNMHDR)
        lRes = ::SendMessageW(lpNMHDR->hwndFrom, kReflectedMessageBase + WM_NOTIFY, wParam, lParam);
    return true;
}

} // namespace SkinUI
