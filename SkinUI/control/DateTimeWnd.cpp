/*
 * Implements the picker window over a date field. Init must run first: it binds m_pOwner, creates
 * the native picker once and shows it focused with the field's date. HandleMessage routes a focus
 * loss and some key releases to CloseWith, which lets the default procedure run, writes the result
 * into the owner, calls its UpdateText and posts WM_CLOSE. OnFinalMessage then clears the owner's
 * m_pWindow and deletes the object.
 */
#include "SkinUI/control/DateTimeWnd.h"

#include "SkinUI/control/DateTimeUI.h"
#include "SkinUI/window/PaintManagerUI.h"

#include <commctrl.h>

namespace SkinUI {

CDateTimeWnd::CDateTimeWnd() : m_pOwner(nullptr) {}

CDateTimeWnd::~CDateTimeWnd() = default;

LPCWSTR CDateTimeWnd::GetWindowClassName() const
{
    return L"DateTimeWnd";
}

LPCWSTR CDateTimeWnd::GetSuperClassName() const
{
    return DATETIMEPICK_CLASSW;
}

void CDateTimeWnd::Init(CDateTimeUI* pOwner)
{
    m_pOwner = pOwner;
    // Resetting to Pending at each opening lets one accepted close per opening write the date.
    m_pOwner->m_nDTUpdateFlag = PickerResultPending;
    CPaintManagerUI* pManager = pOwner->GetManager();
    if (!m_hWnd) {
        // OpenPicker checks for a window handle after Init and deletes the picker when there is
        // none.
        if (!Create(pManager->GetPaintWindow(), nullptr, WS_CHILD, 0, pOwner->GetPos()))
            return;
        HFONT hFont = pManager->GetFont(pOwner->GetFont());
        SendMessageW(WM_SETFONT, reinterpret_cast<WPARAM>(hFont), TRUE);
    }
    // An emptied field starts again from today.
    if (pOwner->GetText().IsEmpty())
        ::GetLocalTime(&pOwner->m_sysTime);
    SendMessageW(DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&pOwner->m_sysTime));
    ::ShowWindow(m_hWnd, SW_SHOWNOACTIVATE);
    ::SetFocus(m_hWnd);
}

void CDateTimeWnd::OnFinalMessage(HWND)
{
    if (m_pOwner)
        m_pOwner->m_pWindow = nullptr;
    // The object frees itself here, so it must come from new, as in OpenPicker, and nothing may
    // touch it after this message.
    delete this;
}

LRESULT CDateTimeWnd::CloseWith(int nResult, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    const LRESULT lRes = ::DefWindowProcW(m_hWnd, uMsg, wParam, lParam);
    if (m_pOwner) {
        if (nResult == PickerResultAccepted) {
            // Only a picker nothing else has closed yet writes its date.
            if (m_pOwner->m_nDTUpdateFlag == PickerResultPending) {
                // Example: a released Delete sets Cleared and posts WM_CLOSE; a focus loss
                // arriving while the window closes then finds Cleared, not Pending, and leaves the
                // emptied text alone.
                SendMessageW(DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&m_pOwner->m_sysTime));
                m_pOwner->m_nDTUpdateFlag = PickerResultAccepted;
                m_pOwner->UpdateText();
            }
        } else {
            m_pOwner->m_nDTUpdateFlag = nResult;
            m_pOwner->UpdateText();
        }
    }
    // Posted rather than sent, so the window closes only after this handler has returned.
    PostMessageW(WM_CLOSE);
    return lRes;
}

LRESULT CDateTimeWnd::OnKillFocus(WPARAM wParam, LPARAM lParam)
{
    // While the drop-down calendar is open the picker stays, whatever the
    // calendar's part under the pointer: only its month buttons answer 1.
    HWND hCalendar = reinterpret_cast<HWND>(SendMessageW(DTM_GETMONTHCAL));
    POINT pt = {0, 0};
    ::GetCursorPos(&pt);
    if (hCalendar && ::IsWindow(hCalendar)) {
        ::ScreenToClient(hCalendar, &pt);
        MCHITTESTINFO info = {};
        info.cbSize = MCHITTESTINFO_V1_SIZE;
        info.pt = pt;
        ::SendMessageW(hCalendar, MCM_HITTEST, 0, reinterpret_cast<LPARAM>(&info));
        return info.uHit == MCHT_TITLEBTNNEXT || info.uHit == MCHT_TITLEBTNPREV ? 1 : 0;
    }
    RECT rcWindow = {0, 0, 0, 0};
    ::GetWindowRect(m_hWnd, &rcWindow);
    // The cursor and the window rectangle are both in screen coordinates; a focus loss with the
    // pointer over the picker itself keeps it open.
    if (!::PtInRect(&rcWindow, pt))
        return CloseWith(PickerResultAccepted, WM_KILLFOCUS, wParam, lParam);
    return 0;
}

LRESULT CDateTimeWnd::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    switch (uMsg) {
    case WM_NOTIFY:
        // The calendar's notifications bring the focus back to the picker.
        ::SetFocus(m_hWnd);
        break;
    case WM_KILLFOCUS: return OnKillFocus(wParam, lParam);
    case WM_KEYUP:
        if (wParam == VK_DELETE || wParam == VK_BACK)
            return CloseWith(PickerResultCleared, uMsg, wParam, lParam);
        if (wParam == VK_ESCAPE)
            return CloseWith(PickerResultCancelled, uMsg, wParam, lParam);
        break;
    default:
        break;
    }
    return CWindowWnd::HandleMessage(uMsg, wParam, lParam);
}

} // namespace SkinUI
