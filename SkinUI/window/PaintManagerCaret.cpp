// The blinking caret of a rich edit: a native caret for the window, and a
// rectangle the manager draws itself at every paint, which is how a layered
// window shows it.
#include "SkinUI/window/PaintManagerUI.h"

#include "SkinUI/control/ControlUI.h"
#include "SkinUI/render/RenderEngine.h"
#include "SkinUI/window/CaretOwnerUI.h"

namespace SkinUI {

bool CPaintManagerUI::CreateCaret(HBITMAP hBmp, int nWidth, int nHeight)
{
    ::CreateCaret(m_hWndPaint, hBmp, nWidth, nHeight);
    m_rcCaret.right = m_rcCaret.left + nWidth;
    m_rcCaret.bottom = m_rcCaret.top + nHeight;
    return true;
}

bool CPaintManagerUI::ShowCaret(bool bShow)
{
    if (m_bCaretActive == bShow)
        return true;
    m_bCaretActive = bShow;
    if (!bShow) {
        ::KillTimer(m_hWndPaint, kCaretTimerId);
        if (m_bCaretShowing)
            Invalidate(m_rcCaret);
        m_bCaretShowing = false;
    } else {
        ::SetTimer(m_hWndPaint, kCaretTimerId, ::GetCaretBlinkTime(), nullptr);
        if (!m_bCaretShowing)
            Invalidate(m_rcCaret);
        m_bCaretShowing = true;
    }
    return true;
}

bool CPaintManagerUI::SetCaretPos(CControlUI* obj, int x, int y)
{
    if (!::SetCaretPos(x, y))
        return false;
    m_pCurrentCaretObject = obj;
    RECT rcOld = m_rcCaret;
    const int width = m_rcCaret.right - m_rcCaret.left;
    const int height = m_rcCaret.bottom - m_rcCaret.top;
    m_rcCaret = RECT{x, y, x + width, y + height};
    Invalidate(rcOld);
    Invalidate(m_rcCaret);
    return true;
}

void CPaintManagerUI::DrawCaret(HDC hDC, const RECT& rcPaint)
{
    if (m_pCurrentCaretObject &&
        (!m_pCurrentCaretObject->IsFocused() || ::GetFocus() != m_hWndPaint)) {
        // The owner lost the focus: the caret stops blinking.
        ::KillTimer(m_hWndPaint, kCaretTimerId);
        if (m_bCaretShowing)
            Invalidate(m_rcCaret);
        m_bCaretShowing = false;
        return;
    }
    if (!m_bCaretShowing || !m_bCaretActive || !m_pCurrentCaretObject)
        return;
    RECT rcTemp = {0, 0, 0, 0};
    if (!::IntersectRect(&rcTemp, &rcPaint, &m_rcCaret))
        return;
    DWORD dwColor = 0;
    if (auto* pOwner = dynamic_cast<ICaretOwnerUI*>(m_pCurrentCaretObject))
        dwColor = pOwner->GetTextColor();
    if (dwColor == 0)
        dwColor = GetDefaultFontColor();
    // The caret is as opaque as the text it stands in: a text colour
    // written without alpha (such as the rich edit's default of 1) still
    // gives a caret that shows.
    CRenderEngine::DrawColor(hDC, rcTemp, dwColor | 0xFF000000);
}

} // namespace SkinUI
