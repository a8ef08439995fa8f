// Dragging a layout's separator band. The rules are written once for both
// layouts: "start" and "end" are the top and bottom edges of a vertical
// layout and the left and right edges of a horizontal one.
#include "SkinUI/control/src/SeparatorBand.h"

#include "SkinUI/control/ControlUI.h"
#include "SkinUI/control/src/LayoutMath.h"
#include "SkinUI/render/RenderEngine.h"
#include "SkinUI/window/PaintManagerUI.h"

namespace SkinUI {

void CSeparatorBand::SetImmMode(CControlUI& layout, bool bImmediately)
{
    if (m_bImmMode == bImmediately)
        return;
    if (IsDragging() && !m_bImmMode && layout.GetManager())
        layout.GetManager()->RemovePostPaint(&layout);
    m_bImmMode = bImmediately;
}

RECT CSeparatorBand::GetThumbRect(const RECT& rcItem, bool bUseNew) const
{
    RECT rc = bUseNew ? m_rcNewPos : rcItem;
    const long long s = m_iSize;
    if (m_axis.horizontal) {
        // The horizontal band is not held inside the rectangle.
        if (s >= 0)
            return layout::MakeRect(rc.right - s, rc.top, rc.right, rc.bottom);
        return layout::MakeRect(rc.left, rc.top, rc.left - s, rc.bottom);
    }
    if (s >= 0) {
        const long long top = rc.bottom - s > rc.top ? rc.bottom - s : rc.top;
        return layout::MakeRect(rc.left, top, rc.right, rc.bottom);
    }
    const long long bottom = rc.top - s < rc.bottom ? rc.top - s : rc.bottom;
    return layout::MakeRect(rc.left, rc.top, rc.right, bottom);
}

bool CSeparatorBand::MoveEdge(const CControlUI& layout, const POINT& pt, int d, RECT& rc) const
{
    const long long c = m_axis.Along(pt);
    // How far past the edge the pointer must be before the edge follows
    // it: below or right of the edge for a vertical layout's band, above
    // or left of it for a horizontal layout's.
    const long long offset = m_axis.horizontal ? -static_cast<long long>(m_iSize) : m_iSize;
    const bool bAtEnd = m_iSize >= 0;
    LONG& edge = bAtEnd ? m_axis.AlongEnd(rc) : m_axis.AlongStart(rc);

    // A move away from where the pointer is does not pull the edge.
    if (bAtEnd) {
        if (d > 0 && c < edge + offset)
            return false;
        if (d < 0 && c > edge)
            return false;
    } else {
        if (d > 0 && c < edge)
            return false;
        if (d < 0 && c > edge + offset)
            return false;
    }
    edge = layout::ClampToInt(static_cast<long long>(edge) + d);

    // Then the size limits, compared with the size before this move.
    auto size = [this](const RECT& r) { return m_axis.Length(r); };
    // Puts the moved edge where the size equals n.
    auto setSize = [&](long long n) {
        if (bAtEnd)
            edge = layout::ClampToInt(static_cast<long long>(m_axis.AlongStart(rc)) + n);
        else
            edge = layout::ClampToInt(static_cast<long long>(m_axis.AlongEnd(rc)) - n);
    };
    const long long minimum = m_axis.horizontal ? layout.GetMinWidth() : layout.GetMinHeight();
    const long long maximum = m_axis.horizontal ? layout.GetMaxWidth() : layout.GetMaxHeight();
    const long long oldSize = size(m_rcNewPos);
    if (size(rc) <= minimum) {
        if (oldSize <= minimum)
            return false;
        setSize(minimum);
    }
    if (size(rc) >= maximum) {
        if (oldSize >= maximum)
            return false;
        setSize(maximum);
    }
    return true;
}

bool CSeparatorBand::DoEvent(CControlUI& layout, RECT& rcItem, SIZE& cxyFixed, const TEventUI& event)
{
    if (m_iSize == 0)
        return false;
    CPaintManagerUI* pManager = layout.GetManager();

    switch (event.type) {
    case UiEventKind::LeftButtonDown: {
        if (!layout.IsEnabled())
            return false;
        const RECT rcThumb = GetThumbRect(rcItem, false);
        if (!::PtInRect(&rcThumb, event.mousePos))
            return false;
        m_uButtonState |= kStateCaptured;
        m_ptLastMouse = event.mousePos;
        m_rcNewPos = rcItem;
        if (!m_bImmMode && pManager)
            pManager->AddPostPaint(&layout);
        return true;
    }

    case UiEventKind::LeftButtonUp:
        if (!IsDragging())
            return false;
        m_uButtonState &= ~kStateCaptured;
        rcItem = m_rcNewPos;
        if (!m_bImmMode && pManager)
            pManager->RemovePostPaint(&layout);
        layout.NeedParentUpdate();
        return true;

    case UiEventKind::MouseMove: {
        if (!IsDragging())
            return false;
        const long long d = static_cast<long long>(m_axis.Along(event.mousePos)) - m_axis.Along(m_ptLastMouse);
        m_ptLastMouse = event.mousePos;
        RECT rc = m_rcNewPos;
        if (!MoveEdge(layout, event.mousePos, layout::ClampToInt(d), rc))
            return true;

        const RECT rcOldThumb = GetThumbRect(rcItem, true);
        m_rcNewPos = rc;
        if (m_axis.horizontal)
            cxyFixed.cx = layout::ClampToInt(layout::Width(rc));
        else
            cxyFixed.cy = layout::ClampToInt(layout::Height(rc));
        if (m_bImmMode) {
            rcItem = m_rcNewPos;
            layout.NeedParentUpdate();
        } else if (pManager) {
            // The old shade, the new one and the band itself are repainted.
            RECT rcInvalidate = rcOldThumb;
            const RECT rcNewThumb = GetThumbRect(rcItem, true);
            const RECT rcThumb = GetThumbRect(rcItem, false);
            ::UnionRect(&rcInvalidate, &rcInvalidate, &rcNewThumb);
            ::UnionRect(&rcInvalidate, &rcInvalidate, &rcThumb);
            pManager->Invalidate(rcInvalidate);
        }
        return true;
    }

    case UiEventKind::CursorQuery: {
        if (!layout.IsEnabled())
            return false;
        const RECT rcThumb = GetThumbRect(rcItem, false);
        if (!::PtInRect(&rcThumb, event.mousePos))
            return false;
        ::SetCursor(::LoadCursorW(nullptr, m_axis.horizontal ? IDC_SIZEWE : IDC_SIZENS));
        return true;
    }

    default:
        return false;
    }
}

void CSeparatorBand::DoPostPaint(HDC hDC) const
{
    if (IsDragging() && !m_bImmMode)
        CRenderEngine::DrawColor(hDC, GetThumbRect(RECT{}, true), kDragShadeColor);
}

} // namespace SkinUI
