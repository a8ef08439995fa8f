// The horizontal layout: measuring and placing the children, its own
// horizontal scroll bar, and the separator.
#include "SkinUI/control/HorizontalLayoutUI.h"

#include "SkinUI/control/ScrollBarUI.h"
#include "SkinUI/control/src/LayoutMath.h"
#include "SkinUI/control/src/LineMeasure.h"
#include "SkinUI/core/AttributeValue.h"

#include <cwchar>

namespace SkinUI {

using layout::ClampSize;
using layout::ClampToInt;

CHorizontalLayoutUI::CHorizontalLayoutUI() : m_separator(true) {}

LPCWSTR CHorizontalLayoutUI::GetClass() const
{
    return L"HorizontalLayoutUI";
}

LPVOID CHorizontalLayoutUI::GetInterface(LPCWSTR pstrName)
{
    if (pstrName && wcscmp(pstrName, L"HorizontalLayout") == 0)
        return static_cast<CHorizontalLayoutUI*>(this);
    return CContainerUI::GetInterface(pstrName);
}

UINT CHorizontalLayoutUI::GetControlFlags() const
{
    return IsEnabled() && m_separator.GetSize() != 0 ? ControlFlagCursor : 0;
}

void CHorizontalLayoutUI::SetSepImmMode(bool bImmediately)
{
    m_separator.SetImmMode(*this, bImmediately);
}

RECT CHorizontalLayoutUI::GetThumbRect(bool bUseNew) const
{
    return m_separator.GetThumbRect(m_rcItem, bUseNew);
}

void CHorizontalLayoutUI::SetPos(RECT rc)
{
    CControlUI::SetPos(rc);
    rc = GetInsetRect();
    if (m_items.IsEmpty()) {
        ProcessScrollBar(rc, 0, 0);
        return;
    }
    TakeOffScrollBars(rc);
    CScrollBarUI* pHorizontal = VisibleHorizontalBar();
    long long availableWidth = layout::Width(rc);
    const long long availableHeight = layout::Height(rc);
    if (pHorizontal)
        availableWidth += pHorizontal->GetScrollRange();
    const SIZE szAvailable = {ClampToInt(availableWidth), ClampToInt(availableHeight)};

    // Pass 1: measure.
    const layout::LineMeasure line
        = layout::MeasureLine(m_items, szAvailable, availableWidth, m_iChildPadding, layout::LineAxis::Horizontal);

    // Pass 2: place, from the scrolled left edge; every child starts at
    // the top.
    long long remainingWidth = availableWidth;
    long long x = rc.left;
    if (pHorizontal)
        x -= pHorizontal->GetScrollPos();
    long long cxNeeded = 0;
    for (int i = 0; i < m_items.GetSize(); ++i) {
        layout::PrefetchChild(m_items, i);
        auto* pControl = static_cast<CControlUI*>(m_items[i]);
        if (!pControl->IsVisible())
            continue;
        if (pControl->IsFloat()) {
            SetFloatPos(i);
            continue;
        }
        const RECT rcPadding = pControl->GetPadding();
        remainingWidth -= rcPadding.left;
        const SIZE sz = pControl->EstimateSize(SIZE{ClampToInt(remainingWidth), ClampToInt(availableHeight)});
        long long cx = sz.cx == 0 ? line.share : sz.cx;
        cx = ClampSize(cx, pControl->GetMinWidth(), pControl->GetMaxWidth());

        long long cy = pControl->GetFixedHeight();
        if (cy == 0)
            cy = layout::Height(rc) - rcPadding.top - rcPadding.bottom;
        if (cy < 0)
            cy = 0;
        cy = ClampSize(cy, pControl->GetMinHeight(), pControl->GetMaxHeight());

        const long long left = x + rcPadding.left;
        const long long top = static_cast<long long>(rc.top) + rcPadding.top;
        pControl->SetPos(layout::MakeRect(left, top, left + cx, top + cy));

        x += cx + m_iChildPadding + rcPadding.left + rcPadding.right;
        cxNeeded += cx + rcPadding.left + rcPadding.right;
        remainingWidth -= cx + m_iChildPadding + rcPadding.right;
    }
    cxNeeded += static_cast<long long>(line.measured - 1) * m_iChildPadding;

    // Pass 3: the horizontal bar follows the content's width; the children
    // stay where they are.
    if (m_pHorizontalScrollBar) {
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

    // Pass 4: the vertical bar, and the horizontal bar's place.
    ProcessScrollBar(rc, ClampToInt(cxNeeded), 0);
}

void CHorizontalLayoutUI::DoEvent(TEventUI& event)
{
    if (m_separator.DoEvent(*this, m_rcItem, m_cxyFixed, event))
        return;
    CContainerUI::DoEvent(event);
}

void CHorizontalLayoutUI::DoPostPaint(HDC hDC, const RECT&)
{
    m_separator.DoPostPaint(hDC);
}

void CHorizontalLayoutUI::SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue)
{
    if (!pstrName)
        return;
    if (!pstrValue)
        pstrValue = L"";
    if (wcscmp(pstrName, L"sepwidth") == 0)
        SetSepWidth(ParseAttributeInt(pstrValue));
    else if (wcscmp(pstrName, L"sepimm") == 0)
        SetSepImmMode(ParseAttributeBool(pstrValue));
    else
        CContainerUI::SetAttribute(pstrName, pstrValue);
}

} // namespace SkinUI
