// The skin window's frame: no system frame at all, sizing borders and a
// caption that the skin describes, the round-corner region, the maximised
// size of the monitor's work area, and the maximise and restore buttons
// that follow the window's state.
#include "SkinUI/window/WindowImplBase.h"

#include "SkinUI/control/ControlUI.h"

#include <initializer_list>

namespace SkinUI {

namespace {

// Controls under which the caption area still takes the mouse itself.
bool IsCaptionExempt(LPCWSTR pstrClass)
{
    const CSkinString sClass(pstrClass);
    for (LPCWSTR pstrExempt : {L"ButtonUI", L"OptionUI", L"TextUI", L"SliderUI"})
        if (sClass.CompareNoCase(pstrExempt) == 0)
            return true;
    return false;
}

} // namespace

LRESULT WindowImplBase::OnNcActivate(UINT, WPARAM wParam, LPARAM, BOOL& bHandled)
{
    if (::IsIconic(*this))
        bHandled = FALSE;
    // No frame is drawn, so the default procedure is not asked.
    return wParam == 0 ? TRUE : FALSE;
}

LRESULT WindowImplBase::OnNcCalcSize(UINT, WPARAM wParam, LPARAM lParam, BOOL&)
{
    // The whole window is client area, except that a maximised window
    // fills its monitor's work area exactly.
    LPRECT pRect = wParam ? &reinterpret_cast<LPNCCALCSIZE_PARAMS>(lParam)->rgrc[0] : reinterpret_cast<LPRECT>(lParam);
    if (!pRect || !::IsZoomed(*this))
        return 0;
    MONITORINFO oMonitor = {};
    oMonitor.cbSize = sizeof(oMonitor);
    ::GetMonitorInfoW(::MonitorFromWindow(*this, MONITOR_DEFAULTTONEAREST), &oMonitor);
    pRect->left = 0;
    pRect->top = 0;
    pRect->right = oMonitor.rcWork.right - oMonitor.rcWork.left;
    pRect->bottom = oMonitor.rcWork.bottom - oMonitor.rcWork.top;
    return WVR_REDRAW;
}

LRESULT WindowImplBase::OnNcPaint(UINT, WPARAM, LPARAM, BOOL&)
{
    return 0;
}

LRESULT WindowImplBase::OnNcHitTest(UINT, WPARAM, LPARAM lParam, BOOL&)
{
    POINT pt = {static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
    ::ScreenToClient(*this, &pt);
    RECT rcClient = {0, 0, 0, 0};
    ::GetClientRect(*this, &rcClient);

    // First the sizing borders, which a maximised window has not.
    if (!::IsZoomed(*this)) {
        const RECT rcSizeBox = m_pm.GetSizeBox();
        if (pt.y < rcClient.top + rcSizeBox.top) {
            if (pt.x < rcClient.left + rcSizeBox.left)
                return HTTOPLEFT;
            if (pt.x > rcClient.right - rcSizeBox.right)
                return HTTOPRIGHT;
            return HTTOP;
        }
        if (pt.y > rcClient.bottom - rcSizeBox.bottom) {
            if (pt.x < rcClient.left + rcSizeBox.left)
                return HTBOTTOMLEFT;
            if (pt.x > rcClient.right - rcSizeBox.right)
                return HTBOTTOMRIGHT;
            return HTBOTTOM;
        }
        if (pt.x < rcClient.left + rcSizeBox.left)
            return HTLEFT;
        if (pt.x > rcClient.right - rcSizeBox.right)
            return HTRIGHT;
    }

    // Then the caption, which drags the window, except over the controls
    // that take clicks.
    const RECT rcCaption = m_pm.GetCaptionRect();
    if (pt.x >= rcClient.left + rcCaption.left && pt.x < rcClient.right - rcCaption.right &&
        pt.y >= rcCaption.top && pt.y < rcCaption.bottom) {
        CControlUI* pControl = m_pm.FindControl(pt);
        if (pControl && !IsCaptionExempt(pControl->GetClass()))
            return HTCAPTION;
    }
    return HTCLIENT;
}

LRESULT WindowImplBase::OnGetMinMaxInfo(UINT, WPARAM, LPARAM lParam, BOOL& bHandled)
{
    auto* lpMMI = reinterpret_cast<LPMINMAXINFO>(lParam);
    if (lpMMI) {
        MONITORINFO oMonitor = {};
        oMonitor.cbSize = sizeof(oMonitor);
        ::GetMonitorInfoW(::MonitorFromWindow(*this, MONITOR_DEFAULTTONEAREST), &oMonitor);
        const RECT rcWork = oMonitor.rcWork;
        const RECT rcMonitor = oMonitor.rcMonitor;
        lpMMI->ptMaxPosition.x = rcWork.left - rcMonitor.left;
        lpMMI->ptMaxPosition.y = rcWork.top - rcMonitor.top;
        lpMMI->ptMaxTrackSize.x = rcWork.right - rcWork.left;
        lpMMI->ptMaxTrackSize.y = rcWork.bottom - rcWork.top;
        lpMMI->ptMinTrackSize.x = m_pm.GetMinInfo().cx;
        lpMMI->ptMinTrackSize.y = m_pm.GetMinInfo().cy;
    }
    // The paint manager applies its own limits afterwards.
    bHandled = FALSE;
    return 0;
}

LRESULT WindowImplBase::OnSize(UINT, WPARAM wParam, LPARAM, BOOL& bHandled)
{
    if (wParam != SIZE_MINIMIZED && !::IsIconic(*this)) {
        // The window takes the region and deletes it with the next one.
        const SIZE szRoundCorner = m_pm.GetRoundCorner();
        RECT rcWnd = {0, 0, 0, 0};
        ::GetWindowRect(*this, &rcWnd);
        ::OffsetRect(&rcWnd, -rcWnd.left, -rcWnd.top);
        rcWnd.right++;
        rcWnd.bottom++;
        HRGN hRgn = ::CreateRoundRectRgn(rcWnd.left, rcWnd.top, rcWnd.right, rcWnd.bottom, szRoundCorner.cx,
                                         szRoundCorner.cy);
        ::SetWindowRgn(*this, hRgn, TRUE);
    }
    bHandled = FALSE;
    return 0;
}

LRESULT WindowImplBase::OnSysCommand(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled)
{
    if (wParam == SC_CLOSE) {
        SendMessageW(WM_CLOSE, 0, 0);
        return 0;
    }
    const bool bZoomed = ::IsZoomed(*this) != FALSE;
    const LRESULT lRes = CWindowWnd::HandleMessage(uMsg, wParam, lParam);
    if ((::IsZoomed(*this) != FALSE) != bZoomed) {
        // The caption shows the button of the move that is possible now.
        CControlUI* pMaxButton = m_pm.FindControl(L"maxbtn");
        CControlUI* pRestoreButton = m_pm.FindControl(L"restorebtn");
        if (pMaxButton && pRestoreButton) {
            pMaxButton->SetVisible(bZoomed);
            pRestoreButton->SetVisible(!bZoomed);
        }
    }
    // The paint manager sees a restore too: a layered window repaints
    // everything then.
    if ((wParam & 0xFFF0) == SC_RESTORE)
        bHandled = FALSE;
    return lRes;
}

} // namespace SkinUI
