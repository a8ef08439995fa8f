// The vertical layout: measuring and placing the children, and the
// separator.
#include "SkinUI/control/VerticalLayoutUI.h"

#include "SkinUI/control/ScrollBarUI.h"
#include "SkinUI/control/src/LayoutMath.h"
#include "SkinUI/control/src/LineMeasure.h"
#include "SkinUI/core/AttributeValue.h"

#include <cwchar>

namespace SkinUI {

using layout::ClampSize;
using layout::ClampToInt;

CVerticalLayoutUI::CVerticalLayoutUI() : m_separator(false) {}

LPCWSTR CVerticalLayoutUI::GetClass() const
{
    return L"VerticalLayoutUI";
}

LPVOID CVerticalLayoutUI::GetInterface(LPCWSTR pstrName)
{
    if (pstrName && wcscmp(pstrName, L"VerticalLayout") == 0)
        return static_cast<CVerticalLayoutUI*>(this);
    return CContainerUI::GetInterface(pstrName);
}

UINT CVerticalLayoutUI::GetControlFlags() const
{
    return IsEnabled() && m_separator.GetSize() != 0 ? ControlFlagCursor : 0;
}

void CVerticalLayoutUI::SetSepImmMode(bool bImmediately)
{
    m_separator.SetImmMode(*this, bImmediately);
}

RECT CVerticalLayoutUI::GetThumbRect(bool bUseNew) const
{
    return m_separator.GetThumbRect(m_rcItem, bUseNew);
}

void CVerticalLayoutUI::SetPos(RECT rc)
{
    CControlUI::SetPos(rc);
    rc = GetInsetRect();
    TakeOffScrollBars(rc);
    if (m_items.IsEmpty()) {
        ProcessScrollBar(rc, 0, 0);
        return;
    }
    CScrollBarUI* pVertical = VisibleVerticalBar();
    CScrollBarUI* pHorizontal = VisibleHorizontalBar();
    long long availableWidth = layout::Width(rc);
    const long long availableHeight = layout::Height(rc);
    if (pHorizontal)
        availableWidth += pHorizontal->GetScrollRange();
    const SIZE szAvailable = {ClampToInt(availableWidth), ClampToInt(availableHeight)};

    // Pass 1: measure.
    const layout::LineMeasure line
        = layout::MeasureLine(m_items, szAvailable, availableHeight, m_iChildPadding, layout::LineAxis::Vertical);

    // Pass 2: place, from the scrolled top down.
    long long remainingHeight = availableHeight;
    long long y = rc.top;
    long long x = rc.left;
    if (pVertical)
        y -= pVertical->GetScrollPos();
    if (pHorizontal)
        x -= pHorizontal->GetScrollPos();
    long long cyNeeded = 0;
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
        remainingHeight -= rcPadding.top;
        const SIZE sz = pControl->EstimateSize(SIZE{ClampToInt(availableWidth), ClampToInt(remainingHeight)});
        long long cy = sz.cy == 0 ? line.share : sz.cy;
        cy = ClampSize(cy, pControl->GetMinHeight(), pControl->GetMaxHeight());

        long long cx = pControl->GetFixedWidth();
        if (cx == 0)
            cx = availableWidth - rcPadding.left - rcPadding.right;
        if (cx < 0)
            cx = 0;
        cx = ClampSize(cx, pControl->GetMinWidth(), pControl->GetMaxWidth());

        const long long left = x + rcPadding.left;
        const long long top = y + rcPadding.top;
        pControl->SetPos(layout::MakeRect(left, top, left + cx, top + cy));

        y += cy + m_iChildPadding + rcPadding.top + rcPadding.bottom;
        cyNeeded += cy + rcPadding.top + rcPadding.bottom;
        remainingHeight -= cy + m_iChildPadding + rcPadding.bottom;
    }
    cyNeeded += static_cast<long long>(line.measured - 1) * m_iChildPadding;

    // Pass 3: a vertical bar appears, changes its range or goes; the layout
    // may run once more.
    ProcessScrollBar(rc, 0, ClampToInt(cyNeeded));
}

void CVerticalLayoutUI::DoEvent(TEventUI& event)
{
    if (m_separator.DoEvent(*this, m_rcItem, m_cxyFixed, event))
        return;
    CContainerUI::DoEvent(event);
}

void CVerticalLayoutUI::DoPostPaint(HDC hDC, const RECT&)
{
    m_separator.DoPostPaint(hDC);
}

void CVerticalLayoutUI::SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue)
{
    if (!pstrName)
        return;
    if (!pstrValue)
        pstrValue = L"";
    if (wcscmp(pstrName, L"sepheight") == 0)
        SetSepHeight(ParseAttributeInt(pstrValue));
    else if (wcscmp(pstrName, L"sepimm") == 0)
        SetSepImmMode(ParseAttributeBool(pstrValue));
    else
        CContainerUI::SetAttribute(pstrName, pstrValue);
}

} // namespace SkinUI
