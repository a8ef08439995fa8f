/*
 * A multi-line label that draws its text either plainly or as HTML-like markup with up to
 * kMaxLinks links. Each paint refills the link rectangles and texts, and the mouse handling reads
 * those rectangles to pick the hand cursor, track the hovered link and send "link" with the
 * clicked index. Nothing is clickable until the text has been painted once, and plain text or
 * empty text clears the links.
 */
#include "SkinUI/control/TextUI.h"

#include "SkinUI/render/RenderEngine.h"
#include "SkinUI/window/PaintManagerUI.h"

#include <cwchar>

namespace SkinUI {

// No links and no hovered link until the first paint; a hover index of -1 means none.
CTextUI::CTextUI() : m_nLinks(0), m_rcLinks{}, m_nHoverLink(-1)
{
    // Text wraps by default, with two pixels of padding on the left and right.
    m_uTextStyle = DT_WORDBREAK;
    m_rcTextPadding = RECT{2, 0, 2, 0};
}

CTextUI::~CTextUI() = default;

LPCWSTR CTextUI::GetClass() const
{
    return L"TextUI";
}

LPVOID CTextUI::GetInterface(LPCWSTR pstrName)
{
    if (pstrName && wcscmp(pstrName, L"Text") == 0)
        return this;
    return CLabelUI::GetInterface(pstrName);
}

UINT CTextUI::GetControlFlags() const
{
    // The cursor flag is asked for only while the control is enabled and the last paint found at
    // least one link.
    return IsEnabled() && m_nLinks > 0 ? ControlFlagCursor : 0;
}

CSkinString* CTextUI::GetLinkContent(int iIndex)
{
    // Indices past the count from the last paint give null even though the slot arrays are larger.
    return iIndex >= 0 && iIndex < m_nLinks ? &m_sLinks[iIndex] : nullptr;
}

int CTextUI::LinkAt(POINT pt) const
{
    // Links are tested in the order the paint stored them, so where rectangles overlap the lower
    // index wins.
    for (int i = 0; i < m_nLinks; ++i)
        if (::PtInRect(&m_rcLinks[i], pt))
            return i;
    return -1;
}

void CTextUI::DoEvent(TEventUI& event)
{
    // Events taken by ForwardMouseEvent never reach the link handling.
    if (ForwardMouseEvent(event))
        return;
    switch (event.type) {
    case UiEventKind::CursorQuery:
        if (LinkAt(event.mousePos) >= 0) {
            ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
            return;
        }
        break;
    case UiEventKind::LeftButtonDown:
    case UiEventKind::DoubleClick:
        // A press on a link repaints even when disabled, while a double click does so only when
        // enabled; either one is consumed instead of reaching the label.
        if ((event.type == UiEventKind::LeftButtonDown || IsEnabled()) && LinkAt(event.mousePos) >= 0) {
            Invalidate();
            return;
        }
        break;
    case UiEventKind::LeftButtonUp:
        if (IsEnabled()) {
            const int i = LinkAt(event.mousePos);
            if (i >= 0) {
                // The notification's WPARAM is the link index, which GetLinkContent turns into the
                // link text.
                if (m_pManager)
                    m_pManager->SendNotify(this, L"link", static_cast<WPARAM>(i));
                return;
            }
        }
        break;
    case UiEventKind::ContextMenu:
        // The context menu event is swallowed and never reaches the label.
        return;
    case UiEventKind::MouseMove:
        // The hovered link is drawn in another colour.
        if (m_nLinks > 0) {
            const int i = LinkAt(event.mousePos);
            // Only a change of hovered link repaints and consumes the move; moves within the same
            // link, or off all links, fall through to the label.
            if (i != m_nHoverLink) {
                m_nHoverLink = i;
                Invalidate();
                return;
            }
        }
        break;
    case UiEventKind::MouseLeave:
        if (m_nLinks > 0 && m_nHoverLink != -1) {
            m_nHoverLink = -1;
            Invalidate();
            return;
        }
        break;
    default:
        break;
    }
    CLabelUI::DoEvent(event);
}

SIZE CTextUI::EstimateSize(SIZE szAvailable)
{
    // Measured in a box 9999 high (and as wide, with an automatic width).
    RECT rcText = {0, 0, m_bAutoCalcWidth ? 9999 : m_cxyFixed.cx, 9999};
    // A fixed width of zero or less falls back to the width on offer; for example, with no fixed
    // width and 200 available, the text is measured 196 wide after the two 2-pixel paddings.
    if (!m_bAutoCalcWidth && rcText.right <= 0)
        rcText.right = szAvailable.cx;
    rcText.left += m_rcTextPadding.left;
    rcText.right -= m_rcTextPadding.right;
    // Single-line style is masked off so the measurement always wraps.
    const SIZE szText = MeasureText(m_sText, rcText.right - rcText.left, m_uTextStyle & ~DT_SINGLELINE);
    // With an automatic width the measured width plus padding is stored as the fixed width, so
    // later layout sees it too.
    if (m_bAutoCalcWidth)
        m_cxyFixed.cx = szText.cx + m_rcTextPadding.left + m_rcTextPadding.right;
    // A fixed height wins over the measured one and returns the stored size unchanged.
    if (m_cxyFixed.cy != 0)
        return m_cxyFixed;
    return SIZE{m_cxyFixed.cx, szText.cy + m_rcTextPadding.top + m_rcTextPadding.bottom};
}

void CTextUI::PaintText(HDC hDC)
{
    if (!m_pManager)
        return;
    ResolveDefaultColors();
    // Empty text drops the links so no stale rectangle stays clickable.
    if (m_sText.IsEmpty()) {
        m_nLinks = 0;
        return;
    }
    RECT rc = GetTextRect();
    const DWORD dwColor = IsEnabled() ? m_dwTextColor : m_dwDisabledTextColor;
    if (m_bShowHtml) {
        // The link slots hold the last paint's links, which tell the one
        // under the mouse; this paint fills them again.
        m_nLinks = kMaxLinks;
        CRenderEngine::DrawHtmlText(hDC, &m_pManager->GetResourceCache(), rc, m_sText, dwColor, m_rcLinks, m_sLinks,
                                    m_nLinks, m_uTextStyle, m_pManager->GetMousePos());
    } else {
        // Plain text has no links.
        m_nLinks = 0;
        DrawLabelText(hDC, rc, m_sText, dwColor, m_uTextStyle);
    }
}

} // namespace SkinUI
