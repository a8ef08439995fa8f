// The plain row of a list or combo box: the row's role over a control, with
// a background painted from the owner's TListInfoUI. Rows with text derive
// from it.
#pragma once

#include "SkinUI/control/ControlUI.h"
#include "SkinUI/control/src/ListItemRole.h"

namespace SkinUI {

class CListElementUI : public CListItemRole<CControlUI> {
public:
    LPCWSTR GetClass() const override;
    LPVOID GetInterface(LPCWSTR pstrName) override;
    void DoEvent(TEventUI& event) override;

    void DrawItemBk(HDC hDC, const RECT& rcItem);
};

} // namespace SkinUI
