// A row that is itself a horizontal layout of any controls; in a list with
// a visible header its children line up under the header's columns.
#pragma once

#include "SkinUI/control/HorizontalLayoutUI.h"
#include "SkinUI/control/src/ListItemRole.h"

namespace SkinUI {

class CListContainerElementUI : public CListItemRole<CHorizontalLayoutUI> {
public:
    LPCWSTR GetClass() const override;
    LPVOID GetInterface(LPCWSTR pstrName) override;
    void SetPos(RECT rc) override;
    void DoEvent(TEventUI& event) override;
    void DoPaint(HDC hDC, const RECT& rcPaint) override;

    virtual void DrawItemBk(HDC hDC, const RECT& rcItem);
};

} // namespace SkinUI
