/*
 * Turns a progress bar into a draggable slider: ValueAt maps a mouse point to a value,
 * GetThumbRect maps the value back to the thumb's rectangle, and DoEvent ties them together. A
 * left press sets the StateCaptured bit and moves the value. Mouse moves keep moving it while that
 * bit is set. Release clears the bit and sends "valuechanged". While captured, SetValue is ignored
 * so outside updates do not fight the drag. The slider's own input goes through MoveTo, which
 * clamps to the range. PaintStatusImage draws the thumb chosen by the same state bits.
 */
#include "SkinUI/control/SliderUI.h"

#include "SkinUI/core/AttributeTable.h"
#include "SkinUI/window/PaintManagerUI.h"

#include <cwchar>

namespace SkinUI {

// The thumb starts at 10 x 10 and each wheel notch moves the value by 1.
CSliderUI::CSliderUI() : m_uButtonState(0), m_szThumb{10, 10}, m_nStep(1), m_bSendMove(false)
{
    m_uTextStyle = DT_CENTER | DT_SINGLELINE;
}

CSliderUI::~CSliderUI() = default;

LPCWSTR CSliderUI::GetClass() const
{
    return L"SliderUI";
}

LPVOID CSliderUI::GetInterface(LPCWSTR pstrName)
{
    if (pstrName && wcscmp(pstrName, L"Slider") == 0)
        return this;
    return CProgressUI::GetInterface(pstrName);
}

UINT CSliderUI::GetControlFlags() const
{
    return IsVisible() ? ControlFlagCursor : 0;
}

void CSliderUI::SetEnabled(bool bEnable)
{
    CControlUI::SetEnabled(bEnable);
    // Clearing every state bit ends any drag and hot look, so a disabled slider stops following
    // the mouse.
    if (!IsEnabled())
        m_uButtonState = 0;
}

void CSliderUI::SetValue(int nValue)
{
    if (m_uButtonState & StateCaptured)
        return;
    CProgressUI::SetValue(nValue);
}

void CSliderUI::MoveTo(int nValue)
{
    ValidateRange();
    // Clamps into the range; with min 0 and max 100, 130 becomes 100 and -5 becomes 0.
    m_nValue = nValue < m_nMin ? m_nMin : (nValue > m_nMax ? m_nMax : nValue);
    Invalidate();
}

void CSliderUI::SetChangeStep(int step)
{
    m_nStep = step;
}

void CSliderUI::SetThumbSize(SIZE szXY)
{
    m_szThumb = szXY;
    Invalidate();
}

void CSliderUI::SetThumbImage(LPCWSTR pStrImage)
{
    SetImageSlot(m_diThumb, pStrImage);
}

void CSliderUI::SetThumbHotImage(LPCWSTR pStrImage)
{
    SetImageSlot(m_diThumbHot, pStrImage);
}

void CSliderUI::SetThumbPushedImage(LPCWSTR pStrImage)
{
    SetImageSlot(m_diThumbPushed, pStrImage);
}

void CSliderUI::SetCanSendMove(bool bCanSend)
{
    m_bSendMove = bCanSend;
}

// The thumb moves over the bar's length minus its own. With the item spanning 0..110, thumb width
// 10, range 0..100 and value 50: free is 100 and left is 0 + 100 * 50 / 100 = 50. The products are
// done in 64 bits so they cannot overflow. Vertical sliders put the minimum at the bottom.
RECT CSliderUI::GetThumbRect()
{
    ValidateRange();
    const long long range = static_cast<long long>(m_nMax) - m_nMin;
    const long long offset = static_cast<long long>(m_nValue) - m_nMin;
    RECT rc;
    if (m_bHorizontal) {
        const long long free = static_cast<long long>(m_rcItem.right - m_rcItem.left) - m_szThumb.cx;
        rc.left = static_cast<LONG>(m_rcItem.left + free * offset / range);
        rc.top = (m_rcItem.top + m_rcItem.bottom - m_szThumb.cy) / 2;
        rc.right = rc.left + m_szThumb.cx;
        rc.bottom = rc.top + m_szThumb.cy;
    } else {
        const long long free = static_cast<long long>(m_rcItem.bottom - m_rcItem.top) - m_szThumb.cy;
        rc.left = (m_rcItem.left + m_rcItem.right - m_szThumb.cx) / 2;
        rc.top = static_cast<LONG>(m_rcItem.bottom - m_szThumb.cy - free * offset / range);
        rc.right = rc.left + m_szThumb.cx;
        rc.bottom = rc.top + m_szThumb.cy;
    }
    return rc;
}

int CSliderUI::ValueAt(POINT pt)
{
    // The range is made valid before it divides anything.
    ValidateRange();
    const long long range = static_cast<long long>(m_nMax) - m_nMin;
    if (m_bHorizontal) {
        // Within half a thumb of either end, the point snaps to that end's value, and the maximum
        // is on the right or top. With the item spanning 0..110, thumb 10 and range 0..100, x = 55
        // gives 0 + 100 * (55 - 0 - 5) / 100 = 50, which matches GetThumbRect.
        const long long half = m_szThumb.cx / 2;
        if (pt.x >= m_rcItem.right - half)
            return m_nMax;
        if (pt.x <= m_rcItem.left + half)
            return m_nMin;
        const long long free = static_cast<long long>(m_rcItem.right - m_rcItem.left) - m_szThumb.cx;
        // A thumb as long as the bar leaves nothing to divide by, so the minimum is returned.
        if (free <= 0)
            return m_nMin;
        return static_cast<int>(m_nMin + range * (pt.x - m_rcItem.left - half) / free);
    }
    const long long half = m_szThumb.cy / 2;
    if (pt.y <= m_rcItem.top + half)
        return m_nMax;
    if (pt.y >= m_rcItem.bottom - half)
        return m_nMin;
    const long long free = static_cast<long long>(m_rcItem.bottom - m_rcItem.top) - m_szThumb.cy;
    if (free <= 0)
        return m_nMin;
    return static_cast<int>(m_nMin + range * (m_rcItem.bottom - pt.y - half) / free);
}

void CSliderUI::DoEvent(TEventUI& event)
{
    if (ForwardMouseEvent(event))
        return;
    switch (event.type) {
    case UiEventKind::LeftButtonDown:
    case UiEventKind::DoubleClick:
        if (IsEnabled()) {
            m_uButtonState |= StateCaptured;
            MoveTo(ValueAt(event.mousePos));
        }
        return;
    case UiEventKind::LeftButtonUp:
        if (m_uButtonState & StateCaptured) {
            m_uButtonState &= ~StateCaptured;
            MoveTo(ValueAt(event.mousePos));
            if (m_pManager)
                m_pManager->SendNotify(this, L"valuechanged");
        }
        return;
    case UiEventKind::ContextMenu:
        return;
    case UiEventKind::Wheel:
        if (IsEnabled()) {
            // SB_LINEUP steps up and any other wheel code steps down. The sum is taken in 64 bits
            // and clamped to plus or minus 0x7FFFFFFF, so a value at the int limit cannot wrap.
            const long long step = event.wParam == SB_LINEUP ? m_nStep : -static_cast<long long>(m_nStep);
            const long long value = m_nValue + step;
            MoveTo(value > 0x7FFFFFFF ? 0x7FFFFFFF : (value < -0x7FFFFFFF ? -0x7FFFFFFF : static_cast<int>(value)));
            if (m_pManager)
                m_pManager->SendNotify(this, L"valuechanged");
        }
        return;
    case UiEventKind::MouseMove:
        if (m_uButtonState & StateCaptured) {
            MoveTo(ValueAt(event.mousePos));
            if (m_bSendMove && m_pManager)
                m_pManager->SendNotify(this, L"movevaluechanged");
            return;
        }
        if (IsEnabled()) {
            const RECT rcThumb = GetThumbRect();
            const bool bHot = ::PtInRect(&rcThumb, event.mousePos) != FALSE;
            // Repaints only when the pointer crosses the thumb's edge, not on every move.
            if (bHot != ((m_uButtonState & StateHot) != 0)) {
                m_uButtonState = bHot ? (m_uButtonState | StateHot) : (m_uButtonState & ~StateHot);
                Invalidate();
            }
        }
        return;
    case UiEventKind::CursorQuery:
        if (IsEnabled()) {
            ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
            return;
        }
        // A disabled slider leaves the cursor to the base class.
        break;
    case UiEventKind::MouseLeave:
        SetHotState(m_uButtonState, false);
        return;
    default:
        break;
    }
    CProgressUI::DoEvent(event);
}

void CSliderUI::PaintStatusImage(HDC hDC)
{
    CProgressUI::PaintStatusImage(hDC);
    const RECT rcThumb = GetThumbRect();
    // Each image is tried in turn; when DrawImage returns false for the pushed or hot image, the
    // next one is drawn instead.
    if ((m_uButtonState & StateCaptured) && DrawImage(hDC, m_diThumbPushed, rcThumb))
        return;
    if ((m_uButtonState & StateHot) && DrawImage(hDC, m_diThumbHot, rcThumb))
        return;
    DrawImage(hDC, m_diThumb, rcThumb);
}

void CSliderUI::SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue)
{
    using namespace attribute;
    static constexpr auto kAttributes = MakeAttributeTable<CSliderUI>({
        {L"thumbimage", Text<&CSliderUI::SetThumbImage>},
        {L"thumbhotimage", Text<&CSliderUI::SetThumbHotImage>},
        {L"thumbpushedimage", Text<&CSliderUI::SetThumbPushedImage>},
        {L"thumbsize", Size<&CSliderUI::SetThumbSize>},
        {L"step", Int<&CSliderUI::SetChangeStep>},
        {L"sendmove", Bool<&CSliderUI::SetCanSendMove>},
    });
    // Names not in the table fall through to the progress bar's attributes.
    if (!kAttributes.Apply(*this, pstrName, pstrValue))
        CProgressUI::SetAttribute(pstrName, pstrValue);
}

} // namespace SkinUI
