// The separator of a vertical or horizontal layout: a band along one edge
// that the user drags to change the layout's own fixed size. A positive size
// puts the band along the bottom (vertical) or right (horizontal) edge, a
// negative one along the top or left edge. In immediate mode the layout
// follows the mouse at once; otherwise a shaded band shows where the edge
// will go, and the layout takes its new size when the button is released.
#pragma once

#include "SkinUI/control/src/LayoutAxis.h"
#include "SkinUI/window/EventUI.h"

#include <windows.h>

namespace SkinUI {

class CControlUI;

class CSeparatorBand {
public:
    // Set in the state while the band is being dragged.
    static constexpr UINT kStateCaptured = 0x40;
    // The shade of the band during a deferred drag: black at alpha 0xAA.
    static constexpr DWORD kDragShadeColor = 0xAA000000;

    // The band of a layout that lines its children up along the axis.
    explicit CSeparatorBand(layout::Axis axis) : m_axis(axis) {}

    int GetSize() const { return m_iSize; }
    void SetSize(int iSize) { m_iSize = iSize; }
    bool IsImmMode() const { return m_bImmMode; }
    // Leaving deferred mode during a drag takes the layout off the
    // manager's post-paint list.
    void SetImmMode(CControlUI& layout, bool bImmediately);
    bool IsDragging() const { return (m_uButtonState & kStateCaptured) != 0; }

    // The band, over the layout's rectangle or, with bUseNew, over the
    // rectangle the drag has reached.
    RECT GetThumbRect(const RECT& rcItem, bool bUseNew) const;

    // Handles the drag's events for the layout whose item rectangle and
    // fixed size are given; false for events it leaves to the container.
    bool DoEvent(CControlUI& layout, RECT& rcItem, SIZE& cxyFixed, const TEventUI& event);
    // Shades the band where a deferred drag has taken it.
    void DoPostPaint(HDC hDC) const;

private:
    // Moves the dragged edge of m_rcNewPos by d within the layout's size
    // limits; false when the move is to be ignored.
    bool MoveEdge(const CControlUI& layout, const POINT& pt, int d, RECT& rc) const;

    layout::Axis m_axis;
    int m_iSize = 0;
    UINT m_uButtonState = 0;
    POINT m_ptLastMouse = {0, 0};
    RECT m_rcNewPos = {0, 0, 0, 0};
    bool m_bImmMode = false;
};

} // namespace SkinUI
