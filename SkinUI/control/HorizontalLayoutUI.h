// A container that lines its children up left to right: fixed widths first,
// the rest of the width shared by the children without one. With a
// separator width it is also a splitter whose right (or left) band the user
// drags to change its own width.
#pragma once

#include "SkinUI/control/ContainerUI.h"
#include "SkinUI/control/src/SeparatorBand.h"

namespace SkinUI {

class CHorizontalLayoutUI : public CContainerUI {
public:
    CHorizontalLayoutUI();

    LPCWSTR GetClass() const override;
    LPVOID GetInterface(LPCWSTR pstrName) override;
    // The cursor flag while the separator can be dragged.
    UINT GetControlFlags() const override;

    // 0: no separator; positive: a band along the right edge; negative:
    // along the left edge.
    int GetSepWidth() const { return m_separator.GetSize(); }
    void SetSepWidth(int iWidth) { m_separator.SetSize(iWidth); }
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
