// A row of one line of text, the control's text, selected by a press and
// drawn in the owner's item font, style and colours.
#pragma once

#include "SkinUI/control/ListElementUI.h"

namespace SkinUI {

class CListLabelElementUI : public CListElementUI {
public:
    LPCWSTR GetClass() const override;
    LPVOID GetInterface(LPCWSTR pstrName) override;

    void DoEvent(TEventUI& event) override;
    SIZE EstimateSize(SIZE szAvailable) override;
    void DoPaint(HDC hDC, const RECT& rcPaint) override;
    void DrawItemText(HDC hDC, const RECT& rcItem) override;

protected:
    // The press, release, hover and leave handling of rows with text;
    // false for the events it leaves to the plain row.
    bool HandleRowMouse(TEventUI& event);
    // The height of a row in the owner's item font with its padding.
    int RowHeight(const TListInfoUI& info) const;
};

} // namespace SkinUI
