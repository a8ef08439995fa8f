// The mouse as framework events: the hover control and its leaving, the
// pressed control that keeps the moves while a button is held, the capture,
// the wheel, the cursor and the tooltip.
#include "SkinUI/window/PaintManagerUI.h"

#include "SkinUI/control/ControlUI.h"
#include "SkinUI/core/Point.h"

namespace SkinUI {

CControlUI* CPaintManagerUI::OwnControlAt(POINT pt) const
{
    CControlUI* pControl = FindControl(pt);
    if (pControl && pControl->GetManager() != this)
        return nullptr;
    return pControl;
}

bool CPaintManagerUI::OnMouseMove(LPARAM lParam)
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
        return false;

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
    return false;
}

bool CPaintManagerUI::OnMouseLeave()
{
    if (m_hwndTooltip)
        ::SendMessageW(m_hwndTooltip, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&m_ToolTip));
    // A point outside every control makes the hover control leave.
    if (m_bMouseTracking)
        ::SendMessageW(m_hWndPaint, WM_MOUSEMOVE, 0, static_cast<LPARAM>(-1));
    m_bMouseTracking = false;
    return false;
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
    m_ToolTip.hinst = CResourceLocation::GetInstance();
    m_ToolTip.lpszText = const_cast<LPWSTR>(m_sToolTipText.GetData());
    m_ToolTip.rect = pHover->GetPos();
    if (!m_hwndTooltip) {
        m_hwndTooltip = ::CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                                          CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, m_hWndPaint,
                                          nullptr, CResourceLocation::GetInstance(), nullptr);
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

CControlUI* CPaintManagerUI::PressAt(POINT pt)
{
    ::SetFocus(m_hWndPaint);
    m_ptLastMousePos = pt;
    return OwnControlAt(pt);
}

bool CPaintManagerUI::OnButtonDown(int type, WPARAM wParam, LPARAM lParam)
{
    CPoint pt(lParam);
    CControlUI* pControl = PressAt(pt);
    if (!pControl)
        return false;
    m_pEventClick = pControl;
    pControl->SetFocus();
    SetCapture();
    // The focus change may have reaped the control.
    if (m_pEventClick == pControl)
        SendEvent(pControl, type, pt, static_cast<WORD>(wParam), wParam, lParam);
    return false;
}

bool CPaintManagerUI::OnLButtonDblClk(WPARAM wParam, LPARAM lParam)
{
    CPoint pt(lParam);
    CControlUI* pControl = PressAt(pt);
    if (!pControl)
        return false;
    SetCapture();
    m_pEventClick = pControl;
    SendEvent(pControl, UiEventKind::DoubleClick, pt, static_cast<WORD>(wParam), 0, 0);
    return false;
}

CControlUI* CPaintManagerUI::ReleaseAt(POINT pt)
{
    m_ptLastMousePos = pt;
    CControlUI* pControl = m_pEventClick;
    if (pControl) {
        ReleaseCapture();
        m_pEventClick = nullptr;
    }
    return pControl;
}

bool CPaintManagerUI::OnLButtonUp(WPARAM wParam, LPARAM lParam)
{
    CPoint pt(lParam);
    if (CControlUI* pControl = ReleaseAt(pt))
        SendEvent(pControl, UiEventKind::LeftButtonUp, pt, static_cast<WORD>(wParam), wParam, lParam);
    return false;
}

bool CPaintManagerUI::OnContextMenu(WPARAM wParam, LPARAM lParam)
{
    CPoint pt(lParam);
    ::ScreenToClient(m_hWndPaint, &pt);
    if (CControlUI* pControl = ReleaseAt(pt))
        SendEvent(pControl, UiEventKind::ContextMenu, pt, static_cast<WORD>(wParam), 0,
                  reinterpret_cast<LPARAM>(pControl));
    return false;
}

bool CPaintManagerUI::OnMouseWheel(WPARAM wParam, LPARAM lParam)
{
    CPoint pt(lParam);
    ::ScreenToClient(m_hWndPaint, &pt);
    m_ptLastMousePos = pt;
    CControlUI* pControl = OwnControlAt(pt);
    if (!pControl)
        return false;
    int zDelta = GET_WHEEL_DELTA_WPARAM(wParam);
    SendEvent(pControl, UiEventKind::Wheel, POINT{0, 0}, MapKeyState(), zDelta < 0 ? 1 : 0, lParam);
    // Hover follows the view that has scrolled under the mouse.
    ::SendMessageW(m_hWndPaint, WM_MOUSEMOVE, 0, MAKELPARAM(m_ptLastMousePos.x, m_ptLastMousePos.y));
    return false;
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
