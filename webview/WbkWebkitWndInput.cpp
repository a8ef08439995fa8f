// The web view window's input: mouse, wheel, keys, the context menu and the
// input method's windows, each turned into the view's call with the view's
// coordinates and flags.
#include "webview/WbkWebkitWnd.h"

#include "SkinUI/window/PaintManagerUI.h"
#include "webview/WbkWebkitUI.h"

#include <imm.h>

namespace SkinUI {

namespace {

// The signed coordinates packed into a message's LPARAM.
int XOf(LPARAM lParam)
{
    return static_cast<short>(LOWORD(lParam));
}

int YOf(LPARAM lParam)
{
    return static_cast<short>(HIWORD(lParam));
}

// The view's mouse flags from a mouse message's key-state bits. The
// engine's values are the Win32 ones, but only these five are the
// engine's: every other bit (the X buttons) is dropped.
UINT MouseFlagsOf(WPARAM keyState)
{
    UINT flags = 0;
    if (keyState & MK_CONTROL)
        flags |= WBK_CONTROL;
    if (keyState & MK_SHIFT)
        flags |= WBK_SHIFT;
    if (keyState & MK_LBUTTON)
        flags |= WBK_LBUTTON;
    if (keyState & MK_MBUTTON)
        flags |= WBK_MBUTTON;
    if (keyState & MK_RBUTTON)
        flags |= WBK_RBUTTON;
    return flags;
}

// The view's key flags from a key message's LPARAM: whether the key was
// already down (a repeat) and whether it is an extended key.
UINT KeyFlagsOf(LPARAM lParam)
{
    const WORD high = HIWORD(lParam);
    UINT flags = 0;
    if (high & KF_REPEAT)
        flags |= WBK_REPEAT;
    if (high & KF_EXTENDED)
        flags |= WBK_EXTENDED;
    return flags;
}

// The key and button state now, as mouse-message key-state bits: a context
// menu's WPARAM is a window, not a key state.
WPARAM CurrentKeyState()
{
    WPARAM keyState = 0;
    const struct {
        int virtualKey;
        WPARAM bit;
    } keys[] = {{VK_CONTROL, MK_CONTROL}, {VK_SHIFT, MK_SHIFT}, {VK_LBUTTON, MK_LBUTTON},
                {VK_MBUTTON, MK_MBUTTON}, {VK_RBUTTON, MK_RBUTTON}};
    for (const auto& key : keys)
        if (::GetKeyState(key.virtualKey) < 0)
            keyState |= key.bit;
    return keyState;
}

} // namespace

LRESULT CWbkWebkitWnd::OnMouse(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& bHandled)
{
    // The capture is taken and released whatever the view says, so a
    // release the page ignores still ends the capture.
    switch (uMsg) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        ::SetFocus(m_hWnd);
        ::SetCapture(m_hWnd);
        break;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP: ::ReleaseCapture(); break;
    case WM_MOUSEMOVE:
        // Without asking, the window never hears that the pointer left,
        // and the page would keep its hover look.
        if (!m_bTrackingMouse) {
            TRACKMOUSEEVENT track = {sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 0};
            m_bTrackingMouse = ::TrackMouseEvent(&track) != FALSE;
        }
        break;
    case WM_MOUSELEAVE: m_bTrackingMouse = false; break;
    default: break;
    }
    if (!m_pView) {
        bHandled = false;
        return 0;
    }
    RECT rcClient = {0, 0, 0, 0};
    ::GetClientRect(m_hWnd, &rcClient);
    const int x = XOf(lParam) - rcClient.left;
    const int y = YOf(lParam) - rcClient.top;
    bHandled = m_pView->MouseEvent(uMsg, x, y, MouseFlagsOf(wParam));
    return 0;
}

LRESULT CWbkWebkitWnd::OnMouseWheel(WPARAM wParam, LPARAM lParam, bool& bHandled)
{
    if (!m_pView) {
        bHandled = false;
        return 0;
    }
    POINT pt = {XOf(lParam), YOf(lParam)};
    ::ScreenToClient(m_hWnd, &pt);
    const int delta = static_cast<short>(HIWORD(wParam));
    bHandled = m_pView->MouseWheel(pt.x, pt.y, delta, MouseFlagsOf(LOWORD(wParam)));
    return 0;
}

LRESULT CWbkWebkitWnd::OnKey(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& bHandled)
{
    if (!m_pView) {
        bHandled = false;
        return 0;
    }
    const UINT code = static_cast<UINT>(wParam);
    const UINT flags = KeyFlagsOf(lParam);
    if (uMsg == WM_KEYDOWN)
        bHandled = m_pView->KeyDown(code, flags, false);
    else if (uMsg == WM_KEYUP)
        bHandled = m_pView->KeyUp(code, flags, false);
    else
        bHandled = m_pView->KeyPress(code, flags, false);
    return 0;
}

LRESULT CWbkWebkitWnd::OnContextMenu(LPARAM lParam, bool& bHandled)
{
    if (!m_pView) {
        bHandled = false;
        return 0;
    }
    POINT pt = {XOf(lParam), YOf(lParam)};
    // (-1, -1) is a menu asked for from the keyboard: it has no place to
    // convert.
    if (pt.x != -1 && pt.y != -1)
        ::ScreenToClient(m_hWnd, &pt);
    bHandled = m_pView->ContextMenuEvent(pt.x, pt.y, MouseFlagsOf(CurrentKeyState()));
    return 0;
}

LRESULT CWbkWebkitWnd::OnImeStartComposition()
{
    if (!m_pView)
        return 0;
    // Typed text goes at the caret, in client coordinates.
    const wbkRect caret = m_pView->GetCaret();
    RECT rcClient = {0, 0, 0, 0};
    ::GetClientRect(m_hWnd, &rcClient);
    const POINT ptCurrent = {caret.x + rcClient.left, caret.y + caret.h + rcClient.top};
    const RECT rcArea = {caret.x + rcClient.left, caret.y + rcClient.top, caret.x + caret.w + rcClient.left,
                         caret.y + caret.h + rcClient.top};

    // The candidate list goes below the caret and keeps clear of it; the
    // composition text starts at the same point.
    CANDIDATEFORM candidate = {};
    candidate.dwIndex = 0;
    candidate.dwStyle = CFS_EXCLUDE;
    candidate.ptCurrentPos = ptCurrent;
    candidate.rcArea = rcArea;

    COMPOSITIONFORM composition = {};
    composition.dwStyle = CFS_POINT;
    composition.ptCurrentPos = ptCurrent;
    composition.rcArea = rcArea;

    // Both go to the input context of the paint window.
    HWND hWndContext = InputContextWindow();
    if (HIMC hImc = ::ImmGetContext(hWndContext)) {
        ::ImmSetCandidateWindow(hImc, &candidate);
        ::ImmSetCompositionWindow(hImc, &composition);
        ::ImmReleaseContext(hWndContext, hImc);
    }
    return 0;
}

HWND CWbkWebkitWnd::InputContextWindow() const
{
    if (m_pOwner && m_pOwner->GetManager())
        return m_pOwner->GetManager()->GetPaintWindow();
    // An owner that has gone left the window in its paint window.
    return ::GetParent(m_hWnd);
}

} // namespace SkinUI
