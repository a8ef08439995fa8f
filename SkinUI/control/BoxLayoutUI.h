// A container that lines its children up along one axis: fixed sizes
// first, the rest of the length shared by the children without one. With a
// separator size it is also a splitter whose band, along the end edge (or,
// for a negative size, the start edge), the user drags to change the
// layout's own length. The vertical and horizontal layouts are this layout
// on their axes.
#pragma once

#include "SkinUI/control/ContainerUI.h"
#include "SkinUI/control/src/LayoutAxis.h"
#include "SkinUI/control/src/SeparatorBand.h"

namespace SkinUI {

class CBoxLayoutUI : public CContainerUI {
public:
    // The cursor flag while the separator can be dragged.
    UINT GetControlFlags() const override;

    // In immediate mode the layout is resized live while it is dragged.
    bool IsSepImmMode() const { return m_separator.IsImmMode(); }
    void SetSepImmMode(bool bImmediately);
    RECT GetThumbRect(bool bUseNew = false) const;

    void SetPos(RECT rc) override;
    void DoEvent(TEventUI& event) override;
    void DoPostPaint(HDC hDC, const RECT& rcPaint) override;
    void SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue) override;

protected:
    explicit CBoxLayoutUI(layout::Axis axis);

    // The separator's size, which each layout names for its axis: 0 for
    // none, positive for a band along the end edge, negative for one along
    // the start edge.
    int GetSepSize() const { return m_separator.GetSize(); }
    void SetSepSize(int iSize) { m_separator.SetSize(iSize); }

private:
    // What the measuring pass learns of the children that the layout
    // places.
    struct TLineMeasure {
        // Visible children that are not floating.
        int measured = 0;
        // The length each stretching child gets; the remainder of the
        // division stays unused after the last child.
        long long share = 0;
    };

    // Asks every placed child for its size within szAvailable: children
    // that answer 0 along the axis stretch, the others keep their size
    // within their limits. length is the room along the axis.
    TLineMeasure MeasureLine(SIZE szAvailable, long long length) const;
    // A child's length clamped into its limits along the axis, and its
    // breadth into those across it.
    long long ClampAlong(const CControlUI& control, long long length) const;
    long long ClampAcross(const CControlUI& control, long long breadth) const;
    // The horizontal bar of a horizontal layout follows the content's
    // width, taking its height off rc's bottom when it appears and giving
    // it back when it goes.
    void FitHorizontalBar(RECT& rc, long long cxNeeded);

    layout::Axis m_axis;
    CSeparatorBand m_separator;
};

} // namespace SkinUI
