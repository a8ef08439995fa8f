// The row of column headers above a list's body. Its items' rectangles
// become the list's column rectangles; with scale-header on, each column
// takes its percentage of the header's width.
#pragma once

#include "SkinUI/control/HorizontalLayoutUI.h"

namespace SkinUI {

class CListHeaderUI : public CHorizontalLayoutUI {
public:
    CListHeaderUI();

    LPCWSTR GetClass() const override;
    LPVOID GetInterface(LPCWSTR pstrName) override;

    bool IsScaleHeader() const { return m_bIsScaleHeader; }
    void SetScaleHeader(bool bIsScale);

    // Moves the header's left edge alone, as the body scrolls it, without
    // placing its columns again.
    void MoveLeftEdge(LONG left) { m_rcItem.left = left; }

    SIZE EstimateSize(SIZE szAvailable) override;
    void SetPos(RECT rc) override;
    void SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue) override;

private:
    bool m_bIsScaleHeader;
};

} // namespace SkinUI
