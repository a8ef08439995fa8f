/*
 * Carries a button's press through its state bits and paints from them. A press over an enabled
 * button captures it and sets it pushed. While captured, moving keeps pushed in step with the
 * pointer, and a release over the button activates it. Activate sends "click" and then selects a
 * page of a tab layout found by name. Before painting, the focused and disabled bits are refreshed
 * from the control, so the state image and text colour are chosen from current state.
 */
#include "SkinUI/control/ButtonUI.h"

#include "SkinUI/control/TabLayoutUI.h"
#include "SkinUI/core/AttributeTable.h"
#include "SkinUI/render/RenderEngine.h"
#include "SkinUI/window/PaintManagerUI.h"

#include <cwchar>

namespace SkinUI {

CButtonUI::CButtonUI()
    : m_uButtonState(0),
      m_dwHotBkColor(0),
      m_dwHotTextColor(0),
      m_dwPushedTextColor(0),
      m_dwFocusedTextColor(0),
      m_nBindTabIndex(-1)
{
    // A centred single line by default; the "multiline" attribute swaps DT_SINGLELINE for
    // DT_WORDBREAK.
    m_uTextStyle = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
}

CButtonUI::~CButtonUI() = default;

LPCWSTR CButtonUI::GetClass() const
{
    return L"ButtonUI";
}

LPVOID CButtonUI::GetInterface(LPCWSTR pstrName)
{
    if (pstrName && wcscmp(pstrName, L"Button") == 0)
        return this;
    return CLabelUI::GetInterface(pstrName);
}

UINT CButtonUI::GetControlFlags() const
{
    return (IsKeyboardEnabled() ? ControlFlagTabStop : 0) | (IsEnabled() ? ControlFlagCursor : 0);
}

bool CButtonUI::Activate()
{
    // When the base refuses activation, no click is sent and no tab is switched.
    if (!CControlUI::Activate())
        return false;
    if (m_pManager) {
        m_pManager->SendNotify(this, L"click");
        BindTriggerTabSel();
    }
    return true;
}

void CButtonUI::SetEnabled(bool bEnable)
{
    CControlUI::SetEnabled(bEnable);
    // Disabling clears every state bit, so a captured press or hot look does not outlive it;
    // enabling again restores none of them.
    if (!IsEnabled())
        m_uButtonState = 0;
}

void CButtonUI::DoEvent(TEventUI& event)
{
    if (ForwardMouseEvent(event))
        return;
    switch (event.type) {
    case UiEventKind::FocusGained:
    case UiEventKind::FocusLost:
        Invalidate();
        break;
    case UiEventKind::KeyDown:
        // Space or Return activates only when the keyboard is enabled, and the event goes no
        // further.
        if (IsKeyboardEnabled() && (event.key == VK_SPACE || event.key == VK_RETURN)) {
            Activate();
            return;
        }
        break;
    case UiEventKind::LeftButtonDown:
    case UiEventKind::DoubleClick:
        // A double click counts as another press. A press outside the button, or on a disabled
        // one, is dropped without reaching the label.
        if (ContainsPoint(event.mousePos) && IsEnabled()) {
            m_uButtonState |= StatePushed | StateCaptured;
            Invalidate();
        }
        return;
    case UiEventKind::MouseMove:
        // Dragging off a captured press clears pushed, so the button shows unpressed and a release
        // outside does not click.
        if (m_uButtonState & StateCaptured) {
            if (ContainsPoint(event.mousePos))
                m_uButtonState |= StatePushed;
            else
                m_uButtonState &= ~StatePushed;
            Invalidate();
        }
        return;
    case UiEventKind::LeftButtonUp:
        if (m_uButtonState & StateCaptured) {
            // Both bits are cleared whether or not the release activated.
            if (ContainsPoint(event.mousePos))
                Activate();
            m_uButtonState &= ~(StatePushed | StateCaptured);
            Invalidate();
        }
        return;
    case UiEventKind::ContextMenu:
        if (IsContextMenuUsed() && m_pManager)
            m_pManager->SendNotify(this, L"menu", event.wParam, event.lParam);
        return;
    case UiEventKind::MouseEnter:
    case UiEventKind::MouseLeave:
        SetHotState(m_uButtonState, event.type == UiEventKind::MouseEnter);
        break;
    case UiEventKind::CursorQuery:
        ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
        return;
    default:
        break;
    }
    CLabelUI::DoEvent(event);
}

// Images and colours.

void CButtonUI::SetHotForeImage(LPCWSTR pStrImage)
{
    SetImageSlot(m_diHotFore, pStrImage);
}

void CButtonUI::SetPushedForeImage(LPCWSTR pStrImage)
{
    SetImageSlot(m_diPushedFore, pStrImage);
}

void CButtonUI::SetForeImage(LPCWSTR pStrImage)
{
    SetImageSlot(m_diFore, pStrImage);
}

void CButtonUI::SetHotBkColor(DWORD dwColor)
{
    m_dwHotBkColor = dwColor;
    Invalidate();
}

void CButtonUI::SetHotTextColor(DWORD dwColor)
{
    m_dwHotTextColor = dwColor;
    Invalidate();
}

void CButtonUI::SetPushedTextColor(DWORD dwColor)
{
    m_dwPushedTextColor = dwColor;
    Invalidate();
}

void CButtonUI::SetFocusedTextColor(DWORD dwColor)
{
    m_dwFocusedTextColor = dwColor;
    Invalidate();
}

// The bound tab layout.

void CButtonUI::BindTabIndex(int nTabIndex)
{
    // Negative indexes are ignored; RemoveBindTabIndex is what clears the binding.
    if (nTabIndex >= 0)
        m_nBindTabIndex = nTabIndex;
}

void CButtonUI::BindTabLayoutName(LPCWSTR pstrTabLayoutName)
{
    // A null name keeps the current one.
    if (pstrTabLayoutName)
        m_sBindTabLayoutName = pstrTabLayoutName;
}

void CButtonUI::BindTriggerTabSel(int nSetSelectIndex)
{
    // Needs a layout name, an index from either source, and a manager; the control found must
    // answer "TabLayout". With a bound index of 2, a call with -1 selects page 2 and a call with 0
    // selects page 0.
    if (m_sBindTabLayoutName.IsEmpty() || (nSetSelectIndex < 0 && m_nBindTabIndex < 0) || !m_pManager)
        return;
    CControlUI* pControl = m_pManager->FindControl(m_sBindTabLayoutName);
    auto* pTabLayout = pControl ? static_cast<CTabLayoutUI*>(pControl->GetInterface(L"TabLayout")) : nullptr;
    if (!pTabLayout)
        return;
    pTabLayout->SelectItem(nSetSelectIndex >= 0 ? nSetSelectIndex : m_nBindTabIndex);
}

void CButtonUI::RemoveBindTabIndex()
{
    m_nBindTabIndex = -1;
    m_sBindTabLayoutName.Empty();
}

// Size and painting.

SIZE CButtonUI::EstimateSize(SIZE szAvailable)
{
    SIZE sz = CLabelUI::EstimateSize(szAvailable);
    // Without a fixed height, the height is the font height plus 8: a 16-pixel font gives 24. The
    // width stays the label's.
    if (m_cxyFixed.cy == 0)
        sz.cy = FontHeight() + 8;
    return sz;
}

void CButtonUI::RefreshStateBits()
{
    if (IsFocused())
        m_uButtonState |= StateFocused;
    else
        m_uButtonState &= ~StateFocused;
    if (!IsEnabled())
        m_uButtonState |= StateDisabled;
    else
        m_uButtonState &= ~StateDisabled;
}

// Pushed beats hot, and hot beats focused; a state whose colour is 0 falls through. Pushed and hot
// with no pushed colour gives the hot colour.
DWORD CButtonUI::StateTextColor() const
{
    if ((m_uButtonState & StatePushed) && m_dwPushedTextColor)
        return m_dwPushedTextColor;
    if ((m_uButtonState & StateHot) && m_dwHotTextColor)
        return m_dwHotTextColor;
    if ((m_uButtonState & StateFocused) && m_dwFocusedTextColor)
        return m_dwFocusedTextColor;
    return IsEnabled() ? m_dwTextColor : m_dwDisabledTextColor;
}

void CButtonUI::PaintText(HDC hDC)
{
    if (!m_pManager)
        return;
    RefreshStateBits();
    ResolveDefaultColors();
    RECT rc = GetTextRect();
    // Effect text is painted even when the text is empty; otherwise empty text draws nothing.
    if (m_bEnabledEffect) {
        PaintEffectText(hDC, rc);
        return;
    }
    if (m_sText.IsEmpty())
        return;
    DrawLabelText(hDC, rc, m_sText, StateTextColor(), m_uTextStyle);
}

void CButtonUI::PaintStatusImage(HDC hDC)
{
    RefreshStateBits();
    // A state image counts only if it draws; a missing one falls through to the next state.
    // Disabled and pushed images get the fore image over them.
    if ((m_uButtonState & StateDisabled) && DrawImage(hDC, m_diDisabled)) {
        DrawImage(hDC, m_diFore);
        return;
    }
    if ((m_uButtonState & StatePushed) && DrawImage(hDC, m_diPushed)) {
        DrawImage(hDC, m_diFore);
        return;
    }
    if (m_uButtonState & StateHot) {
        // In the hot state the hot fore image replaces the fore image. Without a hot image, the
        // hot background colour fills the paint area instead, with no fore or normal image.
        if (DrawImage(hDC, m_diHot)) {
            if (!DrawImage(hDC, m_diHotFore))
                DrawImage(hDC, m_diFore);
            return;
        }
        if (m_dwHotBkColor != 0) {
            CRenderEngine::DrawColor(hDC, m_rcPaint, GetAdjustColor(m_dwHotBkColor));
            return;
        }
    }
    // A drawn focused image is painted alone, with no fore image over it.
    if ((m_uButtonState & StateFocused) && DrawImage(hDC, m_diFocused))
        return;
    DrawImage(hDC, m_diNormal);
    DrawImage(hDC, m_diFore);
}

void CButtonUI::SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue)
{
    using namespace attribute;
    static constexpr auto kAttributes = MakeAttributeTable<CButtonUI>({
        {L"foreimage", Text<&CButtonUI::SetForeImage>},
        {L"hotforeimage", Text<&CButtonUI::SetHotForeImage>},
        {L"hotbkcolor", Color<&CButtonUI::SetHotBkColor>},
        {L"hottextcolor", Color<&CButtonUI::SetHotTextColor>},
        {L"pushedtextcolor", Color<&CButtonUI::SetPushedTextColor>},
        {L"focusedtextcolor", Color<&CButtonUI::SetFocusedTextColor>},
        {L"bindtabindex", Int<&CButtonUI::BindTabIndex>},
        {L"bindtablayoutname", Text<&CButtonUI::BindTabLayoutName>},
        {L"multiline",
         [](CButtonUI& button, LPCWSTR pstrValue) {
             const UINT uStyle = button.GetTextStyle();
             // True drops single-line for word breaking; false does the reverse, keeping the other
             // style bits.
             button.SetTextStyle(ParseAttributeBool(pstrValue) ? ((uStyle & ~DT_SINGLELINE) | DT_WORDBREAK)
                                                              : ((uStyle & ~DT_WORDBREAK) | DT_SINGLELINE));
         }},
    });
    // Names not in the table go on to the face role's attributes.
    if (!kAttributes.Apply(*this, pstrName, pstrValue))
        CFaceImageRole::SetAttribute(pstrName, pstrValue);
}

} // namespace SkinUI
