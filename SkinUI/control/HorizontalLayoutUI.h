// A box layout that lines its children up left to right. With a separator
// width it is also a splitter whose right (or left) band the user drags to
// change its own width.
#pragma once

#include "SkinUI/control/BoxLayoutUI.h"

namespace SkinUI {

class CHorizontalLayoutUI : public CBoxLayoutUI {
public:
    CHorizontalLayoutUI();

    LPCWSTR GetClass() const override;
    LPVOID GetInterface(LPCWSTR pstrName) override;

    // 0: no separator; positive: a band along the right edge; negative:
    // along the left edge.
    int GetSepWidth() const { return GetSepSize(); }
    void SetSepWidth(int iWidth) { SetSepSize(iWidth); }

    void SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue) override;
};

} // namespace SkinUI
