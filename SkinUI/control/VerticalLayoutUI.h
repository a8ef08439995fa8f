// A container that stacks its children top to bottom: fixed heights first,
// the rest of the height shared by the children without one. With a
// separator height it is also a splitter whose bottom (or top) band the
// user drags to change its own height.
#pragma once

#include "SkinUI/control/ContainerUI.h"
#include "SkinUI/control/src/SeparatorBand.h"

namespace SkinUI {

class CVerticalLayoutUI : public CContainerUI {
public:
    CVerticalLayoutUI();

    LPCWSTR GetClass() const override;
    LPVOID GetInterface(LPCWSTR pstrName) override;
    // The cursor flag while the separator can be dragged.
    UINT GetControlFlags() const override;

    // 0: no separator; positive: a band along the bottom edge; negative:
    // along the top edge.
    int GetSepHeight() const { return m_separator.GetSize(); }
    void SetSepHeight(int iHeight) { m_separator.SetSize(iHeight); }
    // In immediate mode the layout is resized live while it is dragged.
    bool IsSepImmMode() const { return m_separator.IsImmMode(); }
    void SetSepImmMode(bool bImmediately);
    RECT GetThumbRect(bool bUseNew = false) const;

    void SetPos(RECT rc) override;
    void DoEvent(TEventUI& event) override;
    void DoPostPaint(HDC hDC, const RECT& rcPaint) override;
    void SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue) override;

protected:
    CSeparatorBand m_separator;
};

} // namespace SkinUI
