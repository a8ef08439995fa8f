// The tile layout: rows of cells, each row measured before it is placed.
#include "SkinUI/control/TileLayoutUI.h"

#include "SkinUI/control/ScrollBarUI.h"
#include "SkinUI/control/src/LayoutMath.h"
#include "SkinUI/core/AttributeTable.h"

#include <cwchar>

namespace SkinUI {

using layout::ClampSize;
using layout::ClampToInt;

namespace {

// The height a row offers to its children while it is measured.
constexpr int kMeasureHeight = 9999;

} // namespace

CTileLayoutUI::CTileLayoutUI() : m_szItem{0, 0}, m_nColumns(1) {}

LPCWSTR CTileLayoutUI::GetClass() const
{
    return L"TileLayoutUI";
}

LPVOID CTileLayoutUI::GetInterface(LPCWSTR pstrName)
{
    if (pstrName && wcscmp(pstrName, L"TileLayout") == 0)
        return static_cast<CTileLayoutUI*>(this);
    return CContainerUI::GetInterface(pstrName);
}

// An unchanged size is ignored so no layout pass is queued.
void CTileLayoutUI::SetItemSize(SIZE szItem)
{
    if (m_szItem.cx == szItem.cx && m_szItem.cy == szItem.cy)
        return;
    m_szItem = szItem;
    NeedUpdate();
}

void CTileLayoutUI::SetColumns(int nCols)
{
    // Zero or negative counts keep the current column count.
    if (nCols <= 0)
        return;
    m_nColumns = nCols;
    NeedUpdate();
}

void CTileLayoutUI::SetPos(RECT rc)
{
    CControlUI::SetPos(rc);
    rc = GetInsetRect();
    // With no children the scroll bars are told there is no content.
    if (m_items.IsEmpty()) {
        ProcessScrollBar(rc, 0, 0);
        return;
    }
    // The scroll bars' space is taken out of rc first, so every width below is what the cells
    // really get.
    TakeOffScrollBars(rc);
    CScrollBarUI* pVertical = VisibleVerticalBar();
    CScrollBarUI* pHorizontal = VisibleHorizontalBar();

    // The columns and the cell width.
    if (m_szItem.cx > 0)
        m_nColumns = ClampToInt(layout::Width(rc) / m_szItem.cx);
    if (m_nColumns <= 0)
        m_nColumns = 1;
    const long long columns = m_nColumns;
    long long cellWidth = layout::Width(rc) / columns;
    // With a horizontal bar the cells split the whole scrollable width; for example, 300 visible
    // plus a 100 range over 2 columns gives 200 per cell.
    if (pHorizontal)
        cellWidth = (layout::Width(rc) + pHorizontal->GetScrollRange()) / columns;
    const long long halfPadding = m_iChildPadding / 2;

    // Then rows of cells. A row is measured over its children when its
    // first child is reached, then each child is centred in its cell.
    long long originX = rc.left;
    long long originY = rc.top;
    // Origins are moved back by the scroll positions so the content slides under the view.
    if (pHorizontal)
        originX -= pHorizontal->GetScrollPos();
    if (pVertical)
        originY -= pVertical->GetScrollPos();
    const long long rowStartX = originX;
    long long rowHeight = 0;
    long long placed = 0;
    long long cyNeeded = 0;
    for (int i = 0; i < m_items.GetSize(); ++i) {
        CControlUI* pControl = ChildToPlace(i);
        if (!pControl)
            continue;

        // At the start of a row the visible, non-floating children from here on are measured until
        // one falls in the last column, and the tallest of them fixes the row height.
        if (placed % columns == 0) {
            long long k = placed;
            for (int j = i; j < m_items.GetSize(); ++j) {
                auto* pRowControl = static_cast<CControlUI*>(m_items[j]);
                if (!pRowControl->IsVisible() || pRowControl->IsFloat())
                    continue;
                const RECT rcPadding = pRowControl->GetPadding();
                long long available = cellWidth - rcPadding.left - rcPadding.right;
                // The first and last columns give up half the child padding each, inner columns
                // the full padding; for example, with cells 100 wide, padding 10 and 3 columns,
                // the widths offered are 95, 90 and 95.
                const bool bFirst = k % columns == 0;
                const bool bLast = (k + 1) % columns == 0;
                if (bFirst || bLast) {
                    if (bFirst)
                        available -= halfPadding;
                    if (bLast)
                        available -= halfPadding;
                } else {
                    available -= m_iChildPadding;
                }
                available = ClampSize(available, pRowControl->GetMinWidth(), pRowControl->GetMaxWidth());
                // The row height is not known yet, so children are measured against
                // kMeasureHeight.
                SIZE sz = pRowControl->EstimateSize(SIZE{ClampToInt(available), kMeasureHeight});
                const long long cy =
                    ClampSize(sz.cy, pRowControl->GetMinHeight(), pRowControl->GetMaxHeight());
                if (cy + rcPadding.top + rcPadding.bottom > rowHeight)
                    rowHeight = cy + rcPadding.top + rcPadding.bottom;
                if (bLast)
                    break;
                ++k;
            }
        }

        const RECT rcPadding = pControl->GetPadding();
        long long cellLeft = originX + rcPadding.left + halfPadding;
        long long cellRight = originX + cellWidth - rcPadding.right - halfPadding;
        // The first column's left edge and the last column's right edge sit flush with the row,
        // without the half padding.
        if (placed % columns == 0)
            cellLeft -= halfPadding;
        if ((placed + 1) % columns == 0)
            cellRight += halfPadding;
        const long long cellTop = originY + rcPadding.top;
        // Every cell in a row reaches down to the row height, so shorter children are centred
        // vertically within it.
        const long long cellBottom = originY + rowHeight;

        const SIZE sz = pControl->EstimateSize(
            SIZE{ClampToInt(cellRight - cellLeft), ClampToInt(rowHeight - rcPadding.top)});
        // A zero from EstimateSize means fill the cell in that direction.
        long long cx = sz.cx == 0 ? cellRight - cellLeft : sz.cx;
        long long cy = sz.cy == 0 ? rowHeight - rcPadding.top : sz.cy;
        cx = ClampSize(cx, pControl->GetMinWidth(), pControl->GetMaxWidth());
        cy = ClampSize(cy, pControl->GetMinHeight(), pControl->GetMaxHeight());
        // Centred in the cell; for example, a cell from 0 to 100 with a child 60 wide puts its
        // left edge at 20.
        const long long left = (cellLeft + cellRight - cx) / 2;
        const long long top = (cellTop + cellBottom - cy) / 2;
        pControl->SetPos(layout::MakeRect(left, top, left + cx, top + cy));

        ++placed;
        // After the last column the next cell starts back at the row's left, one row height and
        // the child padding lower, with a fresh row to measure.
        if (placed % columns != 0) {
            originX += cellWidth;
        } else {
            originX = rowStartX;
            originY += rowHeight + m_iChildPadding;
            rowHeight = 0;
        }
        // The needed height ends at the bottom of the last placed cell, measured from the
        // unscrolled top by adding the scroll position back.
        cyNeeded = cellBottom - rc.top;
        if (pVertical)
            cyNeeded += pVertical->GetScrollPos();
    }

    ProcessScrollBar(rc, 0, ClampToInt(cyNeeded));
}

void CTileLayoutUI::SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue)
{
    using namespace attribute;
    static constexpr auto kAttributes = MakeAttributeTable<CTileLayoutUI>({
        {L"itemsize", Size<&CTileLayoutUI::SetItemSize>},
        {L"columns", Int<&CTileLayoutUI::SetColumns>},
    });
    // Attributes not in the table go to the container.
    if (!kAttributes.Apply(*this, pstrName, pstrValue))
        CContainerUI::SetAttribute(pstrName, pstrValue);
}

} // namespace SkinUI
