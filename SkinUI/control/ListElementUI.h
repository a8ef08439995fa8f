// The plain row of a list or combo box: its index and owner, selection,
// the hot state, activation ("itemactivate") and a background painted from
// the owner's TListInfoUI. Rows with text derive from it.
#pragma once

#include "SkinUI/control/ControlUI.h"
#include "SkinUI/control/ListInterfaces.h"

namespace SkinUI {

class CListElementUI : public CControlUI, public IListItemUI {
public:
    CListElementUI();

    LPCWSTR GetClass() const override;
    LPVOID GetInterface(LPCWSTR pstrName) override;
    UINT GetControlFlags() const override;
    bool Activate() override;
    void SetVisible(bool bVisible = true) override;
    void SetEnabled(bool bEnable = true) override;
    void DoEvent(TEventUI& event) override;
    void SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue) override;

    // IListItemUI.
    int GetIndex() const override { return m_iIndex; }
    void SetIndex(int iIndex) override { m_iIndex = iIndex; }
    IListOwnerUI* GetOwner() override { return m_pOwner; }
    // Keeps the control's "IListOwner" interface.
    void SetOwner(CControlUI* pOwner) override;
    bool IsSelected() const override { return m_bSelected; }
    bool Select(bool bSelect = true) override;
    bool IsExpanded() const override { return false; }
    bool Expand(bool bExpand = true) override;
    void DrawItemText(HDC hDC, const RECT& rcItem) override;

    bool IsHot() const { return (m_uButtonState & kHot) != 0; }
    void DrawItemBk(HDC hDC, const RECT& rcItem);
    // Repaints what the row's container shows of it.
    void Invalidate();

protected:
    static constexpr UINT kHot = 0x08;

    // Hands an event to the owner, or to the control base without one.
    void ToOwner(TEventUI& event);

    int m_iIndex;
    bool m_bSelected;
    UINT m_uButtonState;
    IListOwnerUI* m_pOwner;
};

} // namespace SkinUI
