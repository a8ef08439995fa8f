// A container that places its children in a grid of equal-width cells,
// row by row. Each row is as high as its highest child; each child is
// centred in its cell.
#pragma once

#include "SkinUI/control/ContainerUI.h"

namespace SkinUI {

class CTileLayoutUI : public CContainerUI {
public:
    CTileLayoutUI();

    LPCWSTR GetClass() const override;
    LPVOID GetInterface(LPCWSTR pstrName) override;

    // With an item width, the number of columns follows from the width at
    // each layout; the item height is not used.
    SIZE GetItemSize() const { return m_szItem; }
    void SetItemSize(SIZE szItem);
    int GetColumns() const { return m_nColumns; }
    // Ignored unless positive.
    void SetColumns(int nCols);

    void SetPos(RECT rc) override;
    void SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue) override;

protected:
    SIZE m_szItem;
    int m_nColumns;
};

} // namespace SkinUI
