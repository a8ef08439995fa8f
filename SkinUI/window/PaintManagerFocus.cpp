// The framework focus, and moving it along the tab order.
#include "SkinUI/window/PaintManagerUI.h"

#include "SkinUI/control/ControlUI.h"

namespace SkinUI {

namespace {

// The search state of a move along the tab order.
struct TFindTabInfo {
    CControlUI* pFocus;
    CControlUI* pLast;
    bool bForward;
    bool bNextIsIt;
};

} // namespace

CControlUI* CALLBACK CPaintManagerUI::FindControlFromTab(CControlUI* pThis, LPVOID pData)
{
    auto* pInfo = static_cast<TFindTabInfo*>(pData);
    if (pInfo->pFocus == pThis) {
        if (pInfo->bForward)
            pInfo->bNextIsIt = true;
        return pInfo->bForward ? nullptr : pInfo->pLast;
    }
    if (!(pThis->GetControlFlags() & ControlFlagTabStop))
        return nullptr;
    pInfo->pLast = pThis;
    if (pInfo->bNextIsIt || !pInfo->pFocus)
        return pThis;
    return nullptr;
}

void CPaintManagerUI::KillFocus(CControlUI* pNewFocus)
{
    CControlUI* pOld = m_pFocus;
    if (!pOld)
        return;
    SendEvent(pOld, UiEventKind::FocusLost, m_ptLastMousePos, 0, 0, 0, 0, pNewFocus);
    // The handlers may have reaped the control, or moved the focus.
    if (m_pFocus != pOld)
        return;
    SendNotify(pOld, L"killfocus");
    if (m_pFocus == pOld)
        m_pFocus = nullptr;
}

void CPaintManagerUI::SetFocus(CControlUI* pControl)
{
    // The window takes the native focus first.
    HWND hFocusWnd = ::GetFocus();
    if (hFocusWnd != m_hWndPaint && pControl != m_pFocus)
        ::SetFocus(m_hWndPaint);
    if (pControl == m_pFocus)
        return;

    KillFocus(pControl);
    if (!pControl || pControl->GetManager() != this || !pControl->IsVisible() || !pControl->IsEnabled())
        return;
    m_pFocus = pControl;
    SendEvent(pControl, UiEventKind::FocusGained, m_ptLastMousePos, 0, 0, 0);
    if (m_pFocus == pControl)
        SendNotify(pControl, L"setfocus");
}

void CPaintManagerUI::SetFocusNeeded(CControlUI* pControl)
{
    ::SetFocus(m_hWndPaint);
    if (!pControl)
        return;
    KillFocus(pControl);
    if (!m_pRoot)
        return;
    // The tab stop before the control holds the focus without events, so
    // the forward move of the next paint lands on the control.
    TFindTabInfo info = {pControl, nullptr, false, false};
    m_pFocus = m_pRoot->FindControl(FindControlFromTab, &info, FindVisibleOnly | FindEnabledOnly | FindSelfFirst);
    m_bFocusNeeded = true;
    m_pRoot->NeedUpdate();
}

bool CPaintManagerUI::SetNextTabControl(bool bForward)
{
    // After a pending layout the tab order may differ: the move waits for
    // the next paint.
    if (m_bUpdateNeeded && bForward) {
        m_bFocusNeeded = true;
        ::InvalidateRect(m_hWndPaint, nullptr, FALSE);
        return true;
    }
    if (!m_pRoot)
        return false;
    TFindTabInfo info1 = {m_pFocus, nullptr, bForward, false};
    CControlUI* pControl =
        m_pRoot->FindControl(FindControlFromTab, &info1, FindVisibleOnly | FindEnabledOnly | FindSelfFirst);
    if (!pControl) {
        // Past the last tab stop: round to the first. Without a focus the
        // walk above already started from the first, and found none.
        if (bForward && info1.pFocus) {
            TFindTabInfo info2 = {nullptr, nullptr, bForward, false};
            pControl = m_pRoot->FindControl(FindControlFromTab, &info2,
                                            FindVisibleOnly | FindEnabledOnly | FindSelfFirst);
        } else if (!bForward) {
            pControl = info1.pLast;
        }
    }
    if (pControl)
        SetFocus(pControl);
    m_bFocusNeeded = false;
    return true;
}

} // namespace SkinUI
