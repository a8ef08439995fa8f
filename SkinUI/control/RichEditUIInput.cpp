// The rich edit's input: the window's messages it takes as a message
// filter before the paint manager sees them, the framework events left to
// it, and what the text services tell it back.
#include "SkinUI/control/RichEditUI.h"

#include "SkinUI/control/TxtWinHost.h"
#include "SkinUI/core/Point.h"
#include "SkinUI/window/PaintManagerUI.h"

#include <imm.h>

namespace SkinUI {

namespace {

bool IsMouseMessage(UINT uMsg)
{
    return uMsg >= WM_MOUSEFIRST && uMsg <= WM_MOUSELAST;
}

bool IsKeyMessage(UINT uMsg)
{
    return uMsg >= WM_KEYFIRST && uMsg <= WM_KEYLAST;
}

// The keys the system handles (Alt and F10 with their characters).
bool IsSystemKeyMessage(UINT uMsg)
{
    return uMsg == WM_SYSKEYDOWN || uMsg == WM_SYSKEYUP || uMsg == WM_SYSCHAR || uMsg == WM_SYSDEADCHAR;
}

bool IsButtonMessage(UINT uMsg)
{
    switch (uMsg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
        return true;
    default:
        return false;
    }
}

// The notifications of the text services that reach the window as
// WM_NOTIFY.
bool IsForwardedNotification(DWORD iNotify)
{
    switch (iNotify) {
    case EN_MSGFILTER:
    case EN_SELCHANGE:
    case EN_DROPFILES:
    case EN_PROTECTED:
    case EN_STOPNOUNDO:
        return true;
    default:
        return iNotify >= EN_SAVECLIPBOARD && iNotify <= EN_DRAGDROPDONE;
    }
}

} // namespace

HRESULT CRichEditUI::TxSendMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT* plresult) const
{
    if (!m_pTwh)
        return S_FALSE;
    if (msg == WM_KEYDOWN && wparam == VK_RETURN) {
        const bool bControl = ::GetKeyState(VK_CONTROL) < 0;
        if (!m_bWantReturn || (bControl && !m_bWantCtrlReturn)) {
            if (m_pManager)
                m_pManager->SendNotify(const_cast<CRichEditUI*>(this), L"return");
            return S_OK;
        }
    }
    return m_pTwh->GetTextServices()->TxSendMessage(msg, wparam, lparam, plresult);
}

bool CRichEditUI::TakesMouseMessage(UINT uMsg, LPARAM lParam) const
{
    // While the text services hold the mouse, every mouse message is theirs.
    if (m_pTwh->IsCaptured())
        return true;
    POINT pt = {0, 0};
    if (uMsg == WM_SETCURSOR) {
        ::GetCursorPos(&pt);
        ::ScreenToClient(m_pManager->GetPaintWindow(), &pt);
    } else {
        pt = CPoint(lParam);
        if (uMsg == WM_MOUSEWHEEL || uMsg == WM_MOUSEHWHEEL)
            ::ScreenToClient(m_pManager->GetPaintWindow(), &pt);
    }
    // A button over another control (a scroll bar, a child) is that
    // control's.
    if (IsButtonMessage(uMsg) && m_pManager->FindControl(pt) != this)
        return false;
    return ::PtInRect(&m_pTwh->GetClientRect(), pt) && !m_pManager->IsCaptured();
}

void CRichEditUI::MoveCompositionWindow()
{
    HWND hwnd = m_pManager->GetPaintWindow();
    HIMC hIMC = ::ImmGetContext(hwnd);
    if (!hIMC)
        return;
    COMPOSITIONFORM cf = {};
    cf.dwStyle = CFS_POINT;
    ::GetCaretPos(&cf.ptCurrentPos);
    ::ImmSetCompositionWindow(hIMC, &cf);
    ::ImmReleaseContext(hwnd, hIMC);
}

LRESULT CRichEditUI::MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& bHandled)
{
    // Messages the edit never takes.
    if (!m_pTwh || !m_pManager || !IsVisible() || !IsEnabled())
        return 0;
    if (!IsMouseEnabled() && IsMouseMessage(uMsg))
        return 0;
    if (uMsg == WM_MOUSEWHEEL && (LOWORD(wParam) & MK_CONTROL) == 0)
        return 0;

    // The input method composes at the caret.
    if (uMsg == WM_IME_COMPOSITION) {
        MoveCompositionWindow();
        return 0;
    }

    // Then: which messages are taken, and which of those end
    // their handling here once the text services have handled them.
    bool bWasHandled = true;
    if (IsMouseMessage(uMsg) || uMsg == WM_SETCURSOR) {
        if (!TakesMouseMessage(uMsg, lParam))
            return 0;
        if (uMsg == WM_SETCURSOR) {
            bWasHandled = false;
        } else if (uMsg == WM_MOUSEMOVE) {
            // The paint manager follows the mouse too, so the hover moves
            // to the edit (its hot image, the others' leave) unless the
            // text services hold the mouse for a selection.
            bWasHandled = m_pTwh->IsCaptured();
        } else if (uMsg == WM_LBUTTONDOWN || uMsg == WM_LBUTTONDBLCLK || uMsg == WM_RBUTTONDOWN) {
            SetFocus();
        }
    } else if (IsKeyMessage(uMsg) || uMsg == WM_IME_CHAR) {
        if (!IsFocused())
            return 0;
    } else if (uMsg == WM_CONTEXTMENU) {
        CPoint pt(lParam);
        ::ScreenToClient(m_pManager->GetPaintWindow(), &pt);
        if (m_pManager->FindControl(pt) != this)
            return 0;
    } else if (uMsg == WM_HELP) {
        bWasHandled = false;
    } else {
        return 0;
    }

    // To the text services.
    LRESULT lResult = 0;
    const HRESULT hr = TxSendMessage(uMsg, wParam, lParam, &lResult);
    if (hr == S_OK) {
        bHandled = bWasHandled;
    } else if (IsSystemKeyMessage(uMsg)) {
        // What the text services leave of Alt and F10 is the system's
        // (Alt+F4, the system menu).
    } else if (IsKeyMessage(uMsg) || uMsg == WM_IME_CHAR) {
        bHandled = bWasHandled;
    } else if (IsMouseMessage(uMsg) && m_pTwh->IsCaptured()) {
        bHandled = bWasHandled;
    }
    return lResult;
}

void CRichEditUI::DoEvent(TEventUI& event)
{
    if (!IsMouseEnabled() && event.type >= kMouseEventFirst && event.type <= kMouseEventLast) {
        if (m_pParent)
            m_pParent->DoEvent(event);
        else
            CContainerUI::DoEvent(event);
        return;
    }

    switch (event.type) {
    case UiEventKind::CursorQuery:
        if (IsEnabled() && m_pTwh && m_pTwh->DoSetCursor(event.mousePos))
            return;
        break;
    case UiEventKind::FocusGained:
    case UiEventKind::FocusLost: {
        const bool bGained = event.type == UiEventKind::FocusGained;
        if (m_pTwh) {
            m_pTwh->OnTxInPlaceActivate(nullptr);
            TxSendMessage(bGained ? WM_SETFOCUS : WM_KILLFOCUS, 0, 0, nullptr);
        }
        m_bFocused = bGained;
        Invalidate();
        return;
    }
    case UiEventKind::TimerFired:
        // The services' own timers; the "timer" notification follows.
        if (m_pTwh)
            TxSendMessage(WM_TIMER, event.wParam, event.lParam, nullptr);
        break;
    case UiEventKind::Wheel:
        // With Ctrl the message filter has zoomed the text; without, the
        // framework bar scrolls it.
        if (event.keyState & kKeyStateControl)
            return;
        break;
    case UiEventKind::LeftButtonDown:
    case UiEventKind::DoubleClick:
    case UiEventKind::MouseMove:
    case UiEventKind::LeftButtonUp:
        // The message filter hands the real messages to the text services.
        return;
    case UiEventKind::MouseEnter:
    case UiEventKind::MouseLeave:
        if (IsEnabled()) {
            if (event.type == UiEventKind::MouseEnter)
                m_uButtonState |= kStateHot;
            else
                m_uButtonState &= ~kStateHot;
            Invalidate();
        }
        return;
    default:
        if (event.type >= kKeyEventFirst && event.type <= kKeyEventLast)
            return;
        break;
    }
    CContainerUI::DoEvent(event);
}

void CRichEditUI::OnTxNotify(DWORD iNotify, void* pv)
{
    if (!m_pManager)
        return;
    if (iNotify == EN_CHANGE) {
        m_pManager->SendNotify(this, L"textchanged");
        return;
    }
    if (!IsForwardedNotification(iNotify) || !pv)
        return;
    HWND hwnd = m_pManager->GetPaintWindow();
    const LONG_PTR id = ::GetWindowLongPtrW(hwnd, GWL_ID);
    auto* phdr = static_cast<NMHDR*>(pv);
    phdr->hwndFrom = hwnd;
    phdr->idFrom = static_cast<UINT_PTR>(id);
    phdr->code = iNotify;
    ::SendMessageW(hwnd, WM_NOTIFY, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(phdr));
}

} // namespace SkinUI
