// Framework timers: each control's own timer ids, carried by native timers
// of the paint window whose ids the manager hands out.
#include "SkinUI/window/PaintManagerUI.h"

#include "SkinUI/control/ControlUI.h"

namespace SkinUI {

bool CPaintManagerUI::SetTimer(CControlUI* pControl, UINT nTimerID, UINT uElapse)
{
    // Without a window a native timer would be a thread timer, which no
    // WM_TIMER of this manager ever reports.
    if (!m_hWndPaint)
        return false;
    // A killed timer of the control comes back with its native id; a live
    // one is not set twice.
    for (int i = 0; i < m_aTimers.GetSize(); ++i) {
        auto* pTimer = static_cast<TTimerInfo*>(m_aTimers[i]);
        if (pTimer->pSender != pControl || pTimer->hWnd != m_hWndPaint || pTimer->nLocalID != nTimerID)
            continue;
        if (!pTimer->bKilled)
            return false;
        if (!::SetTimer(pTimer->hWnd, pTimer->uWinTimer, uElapse, nullptr))
            return false;
        pTimer->bKilled = false;
        return true;
    }

    // The next native id after the counter that no record of this window
    // holds, killed or live: two controls sharing a native timer would
    // leave the older one silent.
    UINT uWinTimer = 0;
    bool bFree = false;
    for (UINT attempt = 0; attempt < kTimerIdCount && !bFree; ++attempt) {
        m_uTimerID = (m_uTimerID + 1) % kTimerIdCount;
        uWinTimer = m_uTimerID;
        bFree = true;
        for (int i = 0; i < m_aTimers.GetSize() && bFree; ++i) {
            const auto* pTimer = static_cast<const TTimerInfo*>(m_aTimers[i]);
            bFree = !(pTimer->hWnd == m_hWndPaint && pTimer->uWinTimer == uWinTimer);
        }
    }
    if (!bFree)
        return false;
    if (!::SetTimer(m_hWndPaint, uWinTimer, uElapse, nullptr))
        return false;
    auto* pTimer = new TTimerInfo{pControl, nTimerID, m_hWndPaint, uWinTimer, false};
    if (!m_aTimers.Add(pTimer)) {
        ::KillTimer(m_hWndPaint, uWinTimer);
        delete pTimer;
        return false;
    }
    return true;
}

bool CPaintManagerUI::KillTimer(CControlUI* pControl, UINT nTimerID)
{
    for (int i = 0; i < m_aTimers.GetSize(); ++i) {
        auto* pTimer = static_cast<TTimerInfo*>(m_aTimers[i]);
        if (pTimer->pSender == pControl && pTimer->hWnd == m_hWndPaint && pTimer->nLocalID == nTimerID &&
            !pTimer->bKilled) {
            if (::IsWindow(m_hWndPaint))
                ::KillTimer(pTimer->hWnd, pTimer->uWinTimer);
            pTimer->bKilled = true;
            return true;
        }
    }
    return false;
}

void CPaintManagerUI::KillTimer(CControlUI* pControl)
{
    for (int i = m_aTimers.GetSize() - 1; i >= 0; --i) {
        auto* pTimer = static_cast<TTimerInfo*>(m_aTimers[i]);
        if (pTimer->pSender != pControl || pTimer->hWnd != m_hWndPaint)
            continue;
        if (!pTimer->bKilled && ::IsWindow(m_hWndPaint))
            ::KillTimer(pTimer->hWnd, pTimer->uWinTimer);
        delete pTimer;
        m_aTimers.Remove(i);
    }
}

void CPaintManagerUI::RemoveAllTimers()
{
    for (int i = 0; i < m_aTimers.GetSize(); ++i) {
        auto* pTimer = static_cast<TTimerInfo*>(m_aTimers[i]);
        if (pTimer->hWnd == m_hWndPaint) {
            if (!pTimer->bKilled && ::IsWindow(m_hWndPaint))
                ::KillTimer(m_hWndPaint, pTimer->uWinTimer);
        }
        delete pTimer;
    }
    m_aTimers.Empty();
}

} // namespace SkinUI
