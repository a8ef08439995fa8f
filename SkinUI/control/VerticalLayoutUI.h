// A box layout that stacks its children top to bottom. With a separator
// height it is also a splitter whose bottom (or top) band the user drags to
// change its own height.
#pragma once

#include "SkinUI/control/BoxLayoutUI.h"

namespace SkinUI {

class CVerticalLayoutUI : public CBoxLayoutUI {
public:
    CVerticalLayoutUI();

    LPCWSTR GetClass() const override;
    LPVOID GetInterface(LPCWSTR pstrName) override;

    // 0: no separator; positive: a band along the bottom edge; negative:
    // along the top edge.
    int GetSepHeight() const { return GetSepSize(); }
    void SetSepHeight(int iHeight) { SetSepSize(iHeight); }

    void SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue) override;
};

} // namespace SkinUI
