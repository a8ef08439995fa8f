// The window's messages as framework events: the message table of
// MessageHandler, mouse routing (hover, leave, capture, the pressed
// control), keys, timers, the cursor and the tooltip.
#include "SkinUI/window/PaintManagerUI.h"

#include "SkinUI/control/ControlUI.h"
#include "SkinUI/core/Point.h"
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

CControlUI* CPaintManagerUI::OwnControlAt(POINT pt) const
{
    CControlUI* pControl = FindControl(pt);
    if (pControl && pControl->GetManager() != this)
        return nullptr;
    return pControl;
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

    switch (uMsg) {
    case kDelayedCleanupMessage: {
        // Take the list first: a destructor may queue another control.
        CStdPtrArray cleanup(m_aDelayedCleanup);
        m_aDelayedCleanup.Empty();
        for (int i = 0; i < cleanup.GetSize(); ++i)
            delete static_cast<CControlUI*>(cleanup[i]);
        break;
    }
    case WM_CLOSE: {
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
        break;
    }
    case WM_ERASEBKGND:
        lRes = 1;
        return true;
    case WM_PAINT:
        OnPaint();
        return true;
    case WM_SIZE:
        if (m_pFocus)
            SendEvent(m_pFocus, UiEventKind::Resized, m_ptLastMousePos, 0, wParam, lParam);
        if (m_pRoot)
            m_pRoot->NeedUpdate();
        return true;
    case WM_TIMER:
        OnTimer(wParam);
        break;
    case WM_MOUSEHOVER:
        if (OnMouseHover(lParam))
            return true;
        break;
    case WM_MOUSELEAVE:
        OnMouseLeave();
        break;
    case WM_MOUSEMOVE:
        OnMouseMove(lParam);
        break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN: {
        ::SetFocus(m_hWndPaint);
        CPoint pt(lParam);
        m_ptLastMousePos = pt;
        CControlUI* pControl = FindControl(pt);
        if (!pControl || pControl->GetManager() != this)
            break;
        m_pEventClick = pControl;
        pControl->SetFocus();
        SetCapture();
        // The focus change may have reaped the control.
        if (m_pEventClick == pControl)
            SendEvent(pControl, uMsg == WM_LBUTTONDOWN ? UiEventKind::LeftButtonDown : UiEventKind::RightButtonDown,
                      pt, static_cast<WORD>(wParam), wParam, lParam);
        break;
    }
    case WM_LBUTTONDBLCLK: {
        ::SetFocus(m_hWndPaint);
        CPoint pt(lParam);
        m_ptLastMousePos = pt;
        CControlUI* pControl = FindControl(pt);
        if (!pControl || pControl->GetManager() != this)
            break;
        SetCapture();
        m_pEventClick = pControl;
        SendEvent(pControl, UiEventKind::DoubleClick, pt, static_cast<WORD>(wParam), 0, 0);
        break;
    }
    case WM_LBUTTONUP: {
        CPoint pt(lParam);
        m_ptLastMousePos = pt;
        if (!m_pEventClick)
            break;
        ReleaseCapture();
        CControlUI* pControl = m_pEventClick;
        m_pEventClick = nullptr;
        SendEvent(pControl, UiEventKind::LeftButtonUp, pt, static_cast<WORD>(wParam), wParam, lParam);
        break;
    }
    case WM_CONTEXTMENU: {
        CPoint pt(lParam);
        ::ScreenToClient(m_hWndPaint, &pt);
        m_ptLastMousePos = pt;
        if (!m_pEventClick)
            break;
        ReleaseCapture();
        CControlUI* pControl = m_pEventClick;
        m_pEventClick = nullptr;
        SendEvent(pControl, UiEventKind::ContextMenu, pt, static_cast<WORD>(wParam), 0,
                  reinterpret_cast<LPARAM>(pControl));
        break;
    }
    case WM_MOUSEWHEEL: {
        CPoint pt(lParam);
        ::ScreenToClient(m_hWndPaint, &pt);
        m_ptLastMousePos = pt;
        CControlUI* pControl = OwnControlAt(pt);
        if (!pControl)
            break;
        int zDelta = GET_WHEEL_DELTA_WPARAM(wParam);
        SendEvent(pControl, UiEventKind::Wheel, POINT{0, 0}, MapKeyState(), zDelta < 0 ? 1 : 0, lParam);
        // Hover follows the view that has scrolled under the mouse.
        ::SendMessageW(m_hWndPaint, WM_MOUSEMOVE, 0, MAKELPARAM(m_ptLastMousePos.x, m_ptLastMousePos.y));
        break;
    }
    case WM_SETCURSOR:
        if (OnSetCursor(wParam, lParam))
            return true;
        break;
    case WM_KEYDOWN:
        if (m_pFocus) {
            CControlUI* pControl = m_pFocus;
            m_pEventKey = pControl;
            SendEvent(pControl, UiEventKind::KeyDown, m_ptLastMousePos, MapKeyState(), wParam, lParam,
                      static_cast<WCHAR>(LOWORD(wParam)));
        }
        break;
    case WM_KEYUP:
        if (m_pEventKey) {
            CControlUI* pControl = m_pEventKey;
            m_pEventKey = nullptr;
            SendEvent(pControl, UiEventKind::KeyUp, m_ptLastMousePos, MapKeyState(), wParam, lParam,
                      static_cast<WCHAR>(LOWORD(wParam)));
        }
        break;
    case WM_CHAR:
        if (m_pFocus)
            SendEvent(m_pFocus, UiEventKind::Character, m_ptLastMousePos, MapKeyState(), wParam, lParam,
                      static_cast<WCHAR>(LOWORD(wParam)));
        break;
    case WM_GETMINMAXINFO: {
        auto* lpMMI = reinterpret_cast<LPMINMAXINFO>(lParam);
        if (!lpMMI)
            break;
        if (m_szMinWindow.cx > 0)
            lpMMI->ptMinTrackSize.x = m_szMinWindow.cx;
        if (m_szMinWindow.cy > 0)
            lpMMI->ptMinTrackSize.y = m_szMinWindow.cy;
        if (m_szMaxWindow.cx > 0)
            lpMMI->ptMaxTrackSize.x = m_szMaxWindow.cx;
        if (m_szMaxWindow.cy > 0)
            lpMMI->ptMaxTrackSize.y = m_szMaxWindow.cy;
        break;
    }
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) == SC_RESTORE)
            m_bLayeredChanged = true;
        return true;
    case WM_COMMAND:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
        if (lParam == 0)
            break;
        lRes = ::SendMessageW(reinterpret_cast<HWND>(lParam), kReflectedMessageBase + uMsg, wParam, lParam);
        return true;
    case WM_NOTIFY: {
        auto* lpNMHDR = reinterpret_cast<const NMHDR*>(lParam);
        if (lpNMHDR)
            lRes = ::SendMessageW(lpNMHDR->hwndFrom, kReflectedMessageBase + uMsg, wParam, lParam);
        return true;
    }
    default:
        break;
    }

    DrainAsyncNotifications();
    return false;
}

void CPaintManagerUI::OnMouseMove(LPARAM lParam)
{
    // Ask for the hover and the leave of this mouse visit.
    if (!m_bMouseTracking) {
        TRACKMOUSEEVENT tme = {};
        tme.cbSize = sizeof(tme);
        tme.dwFlags = TME_HOVER | TME_LEAVE;
        tme.hwndTrack = m_hWndPaint;
        tme.dwHoverTime = m_hwndTooltip
                              ? static_cast<DWORD>(::SendMessageW(m_hwndTooltip, TTM_GETDELAYTIME, TTDT_INITIAL, 0))
                              : 400;
        ::TrackMouseEvent(&tme);
        m_bMouseTracking = true;
    }

    // Find the control under the mouse, unless a child window's own
    // manager owns it.
    CPoint pt(lParam);
    m_ptLastMousePos = pt;
    CControlUI* pNewHover = FindControl(pt);
    if (pNewHover && pNewHover->GetManager() != this)
        return;

    // Leave the old hover control, enter the new one.
    if (pNewHover != m_pEventHover && m_pEventHover) {
        CControlUI* pOld = m_pEventHover;
        m_pEventHover = nullptr;
        SendEvent(pOld, UiEventKind::MouseLeave, pt, 0, 0, 0);
        if (m_hwndTooltip)
            ::SendMessageW(m_hwndTooltip, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&m_ToolTip));
    }
    if (pNewHover != m_pEventHover && pNewHover) {
        m_pEventHover = pNewHover;
        SendEvent(pNewHover, UiEventKind::MouseEnter, pt, 0, 0, 0);
    }

    // The pressed control keeps the moves while the button is held.
    if (m_pEventClick)
        SendEvent(m_pEventClick, UiEventKind::MouseMove, pt, 0, 0, 0);
    else if (pNewHover && m_pEventHover == pNewHover)
        SendEvent(pNewHover, UiEventKind::MouseMove, pt, 0, 0, 0);
}

void CPaintManagerUI::OnMouseLeave()
{
    if (m_hwndTooltip)
        ::SendMessageW(m_hwndTooltip, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&m_ToolTip));
    // A point outside every control makes the hover control leave.
    if (m_bMouseTracking)
        ::SendMessageW(m_hWndPaint, WM_MOUSEMOVE, 0, static_cast<LPARAM>(-1));
    m_bMouseTracking = false;
}

bool CPaintManagerUI::OnMouseHover(LPARAM lParam)
{
    m_bMouseTracking = false;
    CPoint pt(lParam);
    CControlUI* pHover = FindControl(pt);
    if (!pHover)
        return false;
    if (m_pEventHover)
        SendEvent(m_pEventHover, UiEventKind::MouseHover, pt, 0, 0, 0);
    // The hover event may have reaped the control.
    pHover = FindControl(pt);
    if (!pHover)
        return true;
    CSkinString sToolTip = pHover->GetToolTip();
    if (sToolTip.IsEmpty())
        return true;

    // The tooltip keeps a pointer to its text until the next update, so the
    // text lives in the manager.
    m_sToolTipText = sToolTip;
    m_ToolTip = {};
    m_ToolTip.cbSize = sizeof(TOOLINFOW);
    m_ToolTip.uFlags = TTF_IDISHWND;
    m_ToolTip.hwnd = m_hWndPaint;
    m_ToolTip.uId = reinterpret_cast<UINT_PTR>(m_hWndPaint);
    m_ToolTip.hinst = m_hInstance;
    m_ToolTip.lpszText = const_cast<LPWSTR>(m_sToolTipText.GetData());
    m_ToolTip.rect = pHover->GetPos();
    if (!m_hwndTooltip) {
        m_hwndTooltip = ::CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                                          CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, m_hWndPaint,
                                          nullptr, m_hInstance, nullptr);
        if (m_hwndTooltip)
            ::SendMessageW(m_hwndTooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&m_ToolTip));
    }
    if (m_hwndTooltip) {
        ::SendMessageW(m_hwndTooltip, TTM_SETMAXTIPWIDTH, 0, pHover->GetToolTipWidth());
        ::SendMessageW(m_hwndTooltip, TTM_SETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&m_ToolTip));
        ::SendMessageW(m_hwndTooltip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&m_ToolTip));
    }
    return true;
}

void CPaintManagerUI::OnTimer(WPARAM wParam)
{
    if (wParam == kCaretTimerId) {
        Invalidate(m_rcCaret);
        m_bCaretShowing = !m_bCaretShowing;
        return;
    }
    for (int i = 0; i < m_aTimers.GetSize(); ++i) {
        const auto* pTimer = static_cast<const TTimerInfo*>(m_aTimers[i]);
        if (pTimer->hWnd == m_hWndPaint && pTimer->uWinTimer == wParam && !pTimer->bKilled) {
            SendEvent(pTimer->pSender, UiEventKind::TimerFired, m_ptLastMousePos, 0, pTimer->nLocalID, 0);
            return;
        }
    }
}

bool CPaintManagerUI::OnSetCursor(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(lParam) != HTCLIENT)
        return false;
    if (m_bMouseCapture)
        return true;
    POINT pt = {0, 0};
    ::GetCursorPos(&pt);
    ::ScreenToClient(m_hWndPaint, &pt);
    CControlUI* pControl = FindControl(pt);
    if (!pControl || !(pControl->GetControlFlags() & ControlFlagCursor))
        return false;
    SendEvent(pControl, UiEventKind::CursorQuery, pt, MapKeyState(), wParam, lParam);
    return true;
}

} // namespace SkinUI
