/*
 * Measures one line of a box layout's children. It sums their clamped sizes along the axis, their
 * padding and the gaps between them, then splits the room left over evenly among the children that
 * answered 0.
 */
#include "SkinUI/control/src/LineMeasure.h"

#include "SkinUI/control/ControlUI.h"
#include "SkinUI/control/src/LayoutMath.h"

namespace SkinUI::layout {

LineMeasure MeasureLine(const CStdPtrArray& items, SIZE available, long long length, int childPadding, LineAxis axis)
{
    const bool horizontal = axis == LineAxis::Horizontal;
    LineMeasure line;
    int stretchable = 0;
    long long fixed = 0;
    for (int i = 0; i < items.GetSize(); ++i) {
        PrefetchChild(items, i);
        auto* pControl = static_cast<CControlUI*>(items[i]);
        if (!pControl->IsVisible() || pControl->IsFloat())
            continue;
        const SIZE sz = pControl->EstimateSize(available);
        long long size = horizontal ? sz.cx : sz.cy;
        // A stretching child skips its min and max limits here; only its padding joins the fixed
        // sum.
        if (size == 0)
            ++stretchable;
        else if (horizontal)
            size = ClampSize(size, pControl->GetMinWidth(), pControl->GetMaxWidth());
        else
            size = ClampSize(size, pControl->GetMinHeight(), pControl->GetMaxHeight());
        const RECT rcPadding = pControl->GetPadding();
        fixed += size + (horizontal ? rcPadding.left + rcPadding.right : rcPadding.top + rcPadding.bottom);
        ++line.measured;
    }
    fixed += static_cast<long long>(line.measured - 1) * childPadding;

    if (stretchable > 0) {
        // For example, length 300, fixed 120 and 2 stretching children give a share of 90 each; a
        // line whose fixed sum exceeds its length gives each of them 0.
        line.share = (length - fixed) / stretchable;
        if (line.share < 0)
            line.share = 0;
    }
    return line;
}

} // namespace SkinUI::layout
