// The box layout: measuring and placing the children along the axis, the
// horizontal layout's own horizontal bar, and the separator.
#include "SkinUI/control/BoxLayoutUI.h"

#include "SkinUI/control/ScrollBarUI.h"
#include "SkinUI/control/src/LayoutMath.h"
#include "SkinUI/core/AttributeTable.h"

namespace SkinUI {

using layout::ClampSize;
using layout::ClampToInt;

CBoxLayoutUI::CBoxLayoutUI(layout::Axis axis) : m_axis(axis), m_separator(axis) {}

UINT CBoxLayoutUI::GetControlFlags() const
{
    return IsEnabled() && m_separator.GetSize() != 0 ? ControlFlagCursor : 0;
}

void CBoxLayoutUI::SetSepImmMode(bool bImmediately)
{
    m_separator.SetImmMode(*this, bImmediately);
}

RECT CBoxLayoutUI::GetThumbRect(bool bUseNew) const
{
    return m_separator.GetThumbRect(m_rcItem, bUseNew);
}

long long CBoxLayoutUI::ClampAlong(const CControlUI& control, long long length) const
{
    if (m_axis.horizontal)
        return ClampSize(length, control.GetMinWidth(), control.GetMaxWidth());
    return ClampSize(length, control.GetMinHeight(), control.GetMaxHeight());
}

long long CBoxLayoutUI::ClampAcross(const CControlUI& control, long long breadth) const
{
    if (m_axis.horizontal)
        return ClampSize(breadth, control.GetMinHeight(), control.GetMaxHeight());
    return ClampSize(breadth, control.GetMinWidth(), control.GetMaxWidth());
}

CBoxLayoutUI::TLineMeasure CBoxLayoutUI::MeasureLine(SIZE szAvailable, long long length) const
{
    TLineMeasure line;
    int stretchable = 0;
    long long fixed = 0;
    for (int i = 0; i < m_items.GetSize(); ++i) {
        auto* pControl = static_cast<CControlUI*>(m_items[i]);
        if (!pControl->IsVisible() || pControl->IsFloat())
            continue;
        long long size = m_axis.Along(pControl->EstimateSize(szAvailable));
        if (size == 0)
            ++stretchable;
        else
            size = ClampAlong(*pControl, size);
        const RECT rcPadding = pControl->GetPadding();
        fixed += size + m_axis.AlongStart(rcPadding) + m_axis.AlongEnd(rcPadding);
        ++line.measured;
    }
    fixed += static_cast<long long>(line.measured - 1) * m_iChildPadding;

    if (stretchable > 0) {
        line.share = (length - fixed) / stretchable;
        if (line.share < 0)
            line.share = 0;
    }
    return line;
}

void CBoxLayoutUI::SetPos(RECT rc)
{
    CControlUI::SetPos(rc);
    rc = GetInsetRect();
    if (m_items.IsEmpty()) {
        // An empty vertical layout leaves its visible bars out of the area
        // it hands on; an empty horizontal one hands on its whole inset
        // area.
        if (!m_axis.horizontal)
            TakeOffScrollBars(rc);
        ProcessScrollBar(rc, 0, 0);
        return;
    }
    TakeOffScrollBars(rc);
    CScrollBarUI* pVertical = VisibleVerticalBar();
    CScrollBarUI* pHorizontal = VisibleHorizontalBar();

    // The room: the children's area, as wide as the horizontal bar scrolls.
    long long roomWidth = layout::Width(rc);
    if (pHorizontal)
        roomWidth += pHorizontal->GetScrollRange();
    const long long roomHeight = layout::Height(rc);
    const long long length = m_axis.horizontal ? roomWidth : roomHeight;
    const long long breadth = m_axis.horizontal ? roomHeight : roomWidth;

    // Pass 1: measure.
    const TLineMeasure line = MeasureLine(m_axis.MakeSize(length, breadth), length);

    // Pass 2: place, from the scrolled start. The horizontal bar scrolls
    // the children of both layouts; the vertical bar scrolls those of a
    // vertical layout only, and a horizontal layout's children all start
    // at the top.
    long long x = rc.left;
    long long y = rc.top;
    if (pHorizontal)
        x -= pHorizontal->GetScrollPos();
    if (pVertical && !m_axis.horizontal)
        y -= pVertical->GetScrollPos();
    long long along = m_axis.horizontal ? x : y;
    const long long across = m_axis.horizontal ? y : x;
    long long remaining = length;
    long long needed = 0;
    for (int i = 0; i < m_items.GetSize(); ++i) {
        CControlUI* pControl = ChildToPlace(i);
        if (!pControl)
            continue;
        const RECT rcPadding = pControl->GetPadding();
        const long long paddingStart = m_axis.AlongStart(rcPadding);
        const long long paddingEnd = m_axis.AlongEnd(rcPadding);
        remaining -= paddingStart;

        // Along the axis: the child's own length, or the share.
        const long long estimated = m_axis.Along(pControl->EstimateSize(m_axis.MakeSize(remaining, breadth)));
        const long long childLength = ClampAlong(*pControl, estimated == 0 ? line.share : estimated);

        // Across it: the fixed breadth, or the whole breadth inside the
        // child's padding.
        long long childBreadth = m_axis.horizontal ? pControl->GetFixedHeight() : pControl->GetFixedWidth();
        if (childBreadth == 0)
            childBreadth = breadth - m_axis.AcrossStart(rcPadding) - m_axis.AcrossEnd(rcPadding);
        if (childBreadth < 0)
            childBreadth = 0;
        childBreadth = ClampAcross(*pControl, childBreadth);

        const long long start = along + paddingStart;
        const long long acrossStart = across + m_axis.AcrossStart(rcPadding);
        pControl->SetPos(m_axis.MakeRect(acrossStart, start, acrossStart + childBreadth, start + childLength));

        along += childLength + m_iChildPadding + paddingStart + paddingEnd;
        needed += childLength + paddingStart + paddingEnd;
        remaining -= childLength + m_iChildPadding + paddingEnd;
    }
    needed += static_cast<long long>(line.measured - 1) * m_iChildPadding;

    // The bars follow the content's length; the layout may run once more.
    if (m_axis.horizontal) {
        FitHorizontalBar(rc, needed);
        ProcessScrollBar(rc, ClampToInt(needed), 0);
    } else {
        ProcessScrollBar(rc, 0, ClampToInt(needed));
    }
}

void CBoxLayoutUI::FitHorizontalBar(RECT& rc, long long cxNeeded)
{
    // The children stay where they are.
    if (!m_pHorizontalScrollBar)
        return;
    const int cyBar = m_pHorizontalScrollBar->GetFixedHeight();
    if (layout::Width(rc) < cxNeeded) {
        const int range = ClampToInt(cxNeeded - layout::Width(rc));
        if (m_pHorizontalScrollBar->IsVisible()) {
            m_pHorizontalScrollBar->SetScrollRange(range);
        } else {
            m_pHorizontalScrollBar->SetVisible(true);
            m_pHorizontalScrollBar->SetScrollRange(range);
            m_pHorizontalScrollBar->SetScrollPos(0);
            rc.bottom = ClampToInt(static_cast<long long>(rc.bottom) - cyBar);
        }
    } else if (m_pHorizontalScrollBar->IsVisible()) {
        m_pHorizontalScrollBar->SetVisible(false);
        m_pHorizontalScrollBar->SetScrollRange(0);
        m_pHorizontalScrollBar->SetScrollPos(0);
        rc.bottom = ClampToInt(static_cast<long long>(rc.bottom) + cyBar);
    }
}

void CBoxLayoutUI::DoEvent(TEventUI& event)
{
    if (m_separator.DoEvent(*this, m_rcItem, m_cxyFixed, event))
        return;
    CContainerUI::DoEvent(event);
}

void CBoxLayoutUI::DoPostPaint(HDC hDC, const RECT&)
{
    m_separator.DoPostPaint(hDC);
}

void CBoxLayoutUI::SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue)
{
    static constexpr auto kAttributes = MakeAttributeTable<CBoxLayoutUI>({
        {L"sepimm", attribute::Bool<&CBoxLayoutUI::SetSepImmMode>},
    });
    if (!kAttributes.Apply(*this, pstrName, pstrValue))
        CContainerUI::SetAttribute(pstrName, pstrValue);
}

} // namespace SkinUI
