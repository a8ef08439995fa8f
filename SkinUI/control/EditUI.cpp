/*
 * Implements the edit box: the control keeps the text and settings, paints itself, and opens a
 * CEditWnd native box over itself when it gains the focus or is clicked while focused. Several
 * setters store their value and, while m_pWindow is set, also send it to the box, so values set
 * before the box exists wait in the fields. m_uButtonState collects hot, focused and disabled bits
 * that choose the state image at paint time.
 */
#include "SkinUI/control/EditUI.h"

#include "SkinUI/control/ButtonUI.h"
#include "SkinUI/control/EditWnd.h"
#include "SkinUI/core/AttributeTable.h"
#include "SkinUI/render/RenderEngine.h"
#include "SkinUI/window/PaintManagerUI.h"

#include <cwchar>

namespace SkinUI {

// Defaults: 255 characters, '*' as the password character, a white background and no extra native
// styles.
CEditUI::CEditUI()
    : m_pWindow(nullptr),
      m_uMaxChar(255),
      m_bReadOnly(false),
      m_bPasswordMode(false),
      m_cPasswordChar(L'*'),
      m_uButtonState(0),
      m_dwTipValueColor(0xFFBAC0C5),
      m_dwEditbkColor(0xFFFFFFFF),
      m_dwEditTextColor(0),
      m_iWindowStyls(0)
{
    m_rcTextPadding = RECT{4, 3, 4, 3};
    m_dwBackColor = 0xFFFFFFFF;
}

CEditUI::~CEditUI()
{
    // The box tells this control when it is gone, so it goes first.
    if (m_pWindow && ::IsWindow(m_pWindow->GetHWND()))
        ::DestroyWindow(m_pWindow->GetHWND());
}

LPCWSTR CEditUI::GetClass() const
{
    return L"EditUI";
}

LPVOID CEditUI::GetInterface(LPCWSTR pstrName)
{
    if (pstrName && wcscmp(pstrName, L"Edit") == 0)
        return this;
    return CLabelUI::GetInterface(pstrName);
}

UINT CEditUI::GetControlFlags() const
{
    // A disabled box is neither a tab stop nor gets a cursor.
    return IsEnabled() ? (ControlFlagTabStop | ControlFlagCursor) : 0;
}

HWND CEditUI::GetNativeWindow() const
{
    return m_pWindow ? m_pWindow->GetHWND() : nullptr;
}

bool CEditUI::OpenNativeWindow()
{
    if (m_pWindow)
        return true;
    if (!m_pManager || !m_pManager->GetPaintWindow())
        return false;
    auto* pWindow = new CEditWnd;
    // Assigned before Init; the check below relies on it to tell whether a final message has
    // already freed the box.
    m_pWindow = pWindow;
    if (!pWindow->Init(this)) {
        // A box whose window was never made had no final message to free
        // it (which would have cleared m_pWindow).
        if (m_pWindow == pWindow)
            delete pWindow;
        m_pWindow = nullptr;
        return false;
    }
    Invalidate();
    return true;
}

void CEditUI::DoEvent(TEventUI& event)
{
    if (ForwardMouseEvent(event))
        return;
    switch (event.type) {
    case UiEventKind::CursorQuery:
        if (IsEnabled()) {
            ::SetCursor(::LoadCursorW(nullptr, IDC_IBEAM));
            return;
        }
        break;
    case UiEventKind::Wheel:
        if (m_pWindow)
            return;
        break;
    case UiEventKind::FocusGained:
        // The focus flag is set directly; the box opens only when enabled, and the repaint brings
        // up the focused image.
        m_bFocused = true;
        if (IsEnabled())
            OpenNativeWindow();
        Invalidate();
        return;
    case UiEventKind::FocusLost:
        m_bFocused = false;
        Invalidate();
        return;
    case UiEventKind::LeftButtonDown:
    case UiEventKind::RightButtonDown:
    case UiEventKind::DoubleClick:
        if (IsEnabled()) {
            if (m_pManager)
                m_pManager->ReleaseCapture();
            // A focused field without a box opens one, selecting all only when the click lies
            // inside the control; otherwise an open box gets everything selected; with neither,
            // the click only releases capture.
            if (IsFocused() && !m_pWindow) {
                if (OpenNativeWindow() && ContainsPoint(event.mousePos))
                    SetSelAll();
            } else if (m_pWindow) {
                SetSelAll();
            }
        }
        return;
    case UiEventKind::MouseMove:
    case UiEventKind::LeftButtonUp:
    case UiEventKind::ContextMenu:
        return;
    case UiEventKind::MouseEnter:
    case UiEventKind::MouseLeave:
        // m_uButtonState goes to SetHotState with whether the pointer came in; PaintStatusImage
        // reads StateHot from it.
        SetHotState(m_uButtonState, event.type == UiEventKind::MouseEnter);
        return;
    default:
        break;
    }
    CLabelUI::DoEvent(event);
}

void CEditUI::SetEnabled(bool bEnable)
{
    CControlUI::SetEnabled(bEnable);
    // Disabling clears every state bit, so a re-enabled box does not come back hot.
    if (!IsEnabled())
        m_uButtonState = 0;
}

void CEditUI::SetText(LPCWSTR pstrText)
{
    // The text is stored directly rather than through the label's SetText, and copied into a live
    // box.
    m_sText = pstrText;
    if (m_pWindow)
        ::SetWindowTextW(m_pWindow->GetHWND(), m_sText);
    Invalidate();
}

void CEditUI::SetMaxChar(UINT uMax)
{
    m_uMaxChar = uMax;
    if (m_pWindow)
        ::SendMessageW(m_pWindow->GetHWND(), EM_LIMITTEXT, m_uMaxChar, 0);
}

void CEditUI::SetReadOnly(bool bReadOnly)
{
    // The same value sends no message and causes no repaint.
    if (m_bReadOnly == bReadOnly)
        return;
    m_bReadOnly = bReadOnly;
    if (m_pWindow)
        ::SendMessageW(m_pWindow->GetHWND(), EM_SETREADONLY, m_bReadOnly ? TRUE : FALSE, 0);
    Invalidate();
}

void CEditUI::SetPasswordMode(bool bPasswordMode)
{
    if (m_bPasswordMode == bPasswordMode)
        return;
    m_bPasswordMode = bPasswordMode;
    Invalidate();
}

void CEditUI::SetPasswordChar(WCHAR cPasswordChar)
{
    if (m_cPasswordChar == cPasswordChar)
        return;
    m_cPasswordChar = cPasswordChar;
    if (m_pWindow)
        ::SendMessageW(m_pWindow->GetHWND(), EM_SETPASSWORDCHAR, m_cPasswordChar, 0);
    Invalidate();
}

void CEditUI::SetNumberOnly(bool bNumberOnly)
{
    // Only the ES_NUMBER bit changes; the other style bits are kept.
    if (bNumberOnly)
        m_iWindowStyls |= ES_NUMBER;
    else
        m_iWindowStyls &= ~ES_NUMBER;
}

bool CEditUI::IsNumberOnly() const
{
    return (m_iWindowStyls & ES_NUMBER) != 0;
}

void CEditUI::SetNormalImage(LPCWSTR pStrImage)
{
    SetImageSlot(m_diNormal, pStrImage);
}

void CEditUI::SetHotImage(LPCWSTR pStrImage)
{
    SetImageSlot(m_diHot, pStrImage);
}

void CEditUI::SetFocusedImage(LPCWSTR pStrImage)
{
    SetImageSlot(m_diFocused, pStrImage);
}

void CEditUI::SetDisabledImage(LPCWSTR pStrImage)
{
    SetImageSlot(m_diDisabled, pStrImage);
}

void CEditUI::SetNativeEditBkColor(DWORD dwBkColor)
{
    m_dwEditbkColor = dwBkColor;
}

void CEditUI::SetNativeEditTextColor(DWORD dwTextColor)
{
    m_dwEditTextColor = dwTextColor;
}

void CEditUI::SetTipValue(LPCWSTR pStrTipValue)
{
    m_sTipValue = pStrTipValue;
    Invalidate();
}

void CEditUI::SetTipValueColor(DWORD dwColor)
{
    m_dwTipValueColor = dwColor;
    Invalidate();
}

void CEditUI::SetSel(long nStartChar, long nEndChar)
{
    if (m_pWindow)
        ::SendMessageW(m_pWindow->GetHWND(), EM_SETSEL, static_cast<WPARAM>(nStartChar), nEndChar);
}

void CEditUI::SetSelAll()
{
    // An empty box selects up to 1, as the native box expects.
    const int length = m_sText.GetLength();
    // Example: text abc selects 0 to 3; the length comes from m_sText, not from the box.
    SetSel(0, length > 0 ? length : 1);
}

void CEditUI::SetReplaceSel(LPCWSTR lpszReplace)
{
    if (m_pWindow)
        ::SendMessageW(m_pWindow->GetHWND(), EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(lpszReplace));
}

void CEditUI::SetPos(RECT rc)
{
    CLabelUI::SetPos(rc);
    // The box follows the control.
    if (m_pWindow) {
        // CalPos gives the box's new rectangle; without this the box would stay where the control
        // used to be.
        const RECT rcPos = m_pWindow->CalPos();
        ::SetWindowPos(m_pWindow->GetHWND(), nullptr, rcPos.left, rcPos.top, rcPos.right - rcPos.left,
                       rcPos.bottom - rcPos.top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void CEditUI::SetVisible(bool bVisible)
{
    CControlUI::SetVisible(bVisible);
    if (!IsVisible() && m_pWindow && m_pManager)
        m_pManager->SetFocusNeeded(this);
}

void CEditUI::SetInternVisible(bool bVisible)
{
    CControlUI::SetInternVisible(bVisible);
    if (!IsVisible() && m_pWindow && m_pManager)
        m_pManager->SetFocusNeeded(this);
}

SIZE CEditUI::EstimateSize(SIZE szAvailable)
{
    SIZE sz = CLabelUI::EstimateSize(szAvailable);
    // Without a fixed height the box is one text line plus 6 pixels: a font 14 high gives 20.
    if (m_cxyFixed.cy == 0)
        sz.cy = FontHeight() + 6;
    return sz;
}

void CEditUI::PaintStatusImage(HDC hDC)
{
    // The focus and disabled bits are recomputed on every paint, so only the hot bit carries over
    // between paints.
    if (IsFocused())
        m_uButtonState |= StateFocused;
    else
        m_uButtonState &= ~StateFocused;
    if (!IsEnabled())
        m_uButtonState |= StateDisabled;
    else
        m_uButtonState &= ~StateDisabled;

    // Priority is disabled, focused, hot, normal; DrawImage returns false for an empty or
    // unloadable slot, so a focused box without a focused image falls to hot or normal.
    if ((m_uButtonState & StateDisabled) && DrawImage(hDC, m_diDisabled))
        return;
    if ((m_uButtonState & StateFocused) && DrawImage(hDC, m_diFocused))
        return;
    if ((m_uButtonState & StateHot) && DrawImage(hDC, m_diHot))
        return;
    DrawImage(hDC, m_diNormal);
}

void CEditUI::PaintText(HDC hDC)
{
    if (!m_pManager)
        return;
    ResolveDefaultColors();
    // The tip while empty; one password character per character.
    CSkinString sText;
    DWORD dwColor = IsEnabled() ? m_dwTextColor : m_dwDisabledTextColor;
    // The tip shows, in the tip colour, when the text is empty or equals the tip; password mode
    // turns abc into three password characters; with no tip and no text nothing is drawn.
    if (m_sText.IsEmpty() || m_sTipValue == static_cast<LPCWSTR>(m_sText)) {
        sText = m_sTipValue;
        dwColor = m_dwTipValueColor;
    } else if (m_bPasswordMode) {
        const int length = m_sText.GetLength();
        for (int i = 0; i < length; ++i)
            sText += m_cPasswordChar;
    } else {
        sText = static_cast<LPCWSTR>(m_sText);
    }
    if (sText.IsEmpty())
        return;
    RECT rc = GetTextRect();
    // DT_SINGLELINE is always added to the label's text style.
    CRenderEngine::DrawText(hDC, rc, sText, dwColor, m_pManager->GetFont(m_iFont), m_uTextStyle | DT_SINGLELINE,
                            m_pManager->IsLayeredWindow() || m_pManager->IsUseGdiplusText());
}

void CEditUI::SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue)
{
    using namespace attribute;
    // The table is built once for all edit boxes, and names it does not know go to the label; an
    // empty passwordchar value passes its terminating zero.
    static constexpr auto kAttributes = MakeAttributeTable<CEditUI>({
        {L"readonly", Bool<&CEditUI::SetReadOnly>},
        {L"numberonly", Bool<&CEditUI::SetNumberOnly>},
        {L"password", Bool<&CEditUI::SetPasswordMode>},
        // The first character of the value.
        {L"passwordchar", [](CEditUI& edit, LPCWSTR pstrValue) { edit.SetPasswordChar(pstrValue[0]); }},
        {L"maxchar", Int<&CEditUI::SetMaxChar>},
        {L"normalimage", Text<&CEditUI::SetNormalImage>},
        {L"hotimage", Text<&CEditUI::SetHotImage>},
        {L"focusedimage", Text<&CEditUI::SetFocusedImage>},
        {L"disabledimage", Text<&CEditUI::SetDisabledImage>},
        {L"tipvalue", Text<&CEditUI::SetTipValue>},
        {L"tipvaluecolor", Color<&CEditUI::SetTipValueColor>},
        {L"nativetextcolor", Color<&CEditUI::SetNativeEditTextColor>},
        {L"nativebkcolor", Color<&CEditUI::SetNativeEditBkColor>},
    });
    if (!kAttributes.Apply(*this, pstrName, pstrValue))
        CLabelUI::SetAttribute(pstrName, pstrValue);
}

} // namespace SkinUI
