// A row that is itself a horizontal layout of any controls; in a list with
// a visible header its children line up under the header's columns.
#pragma once

#include "SkinUI/control/HorizontalLayoutUI.h"
#include "SkinUI/control/ListInterfaces.h"

namespace SkinUI {

class CListContainerElementUI : public CHorizontalLayoutUI, public IListItemUI {
public:
    CListContainerElementUI();

    LPCWSTR GetClass() const override;
    LPVOID GetInterface(LPCWSTR pstrName) override;
    UINT GetControlFlags() const override;
    bool Activate() override;
    void SetPos(RECT rc) override;
    void SetVisible(bool bVisible = true) override;
    void SetEnabled(bool bEnable = true) override;
    void DoEvent(TEventUI& event) override;
    void SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue) override;
    void DoPaint(HDC hDC, const RECT& rcPaint) override;

    // IListItemUI.
    int GetIndex() const override { return m_iIndex; }
    void SetIndex(int iIndex) override { m_iIndex = iIndex; }
    IListOwnerUI* GetOwner() override { return m_pOwner; }
    void SetOwner(CControlUI* pOwner) override;
    bool IsSelected() const override { return m_bSelected; }
    bool Select(bool bSelect = true) override;
    bool IsExpanded() const override { return false; }
    bool Expand(bool bExpand = true) override;
    void DrawItemText(HDC hDC, const RECT& rcItem) override;

    virtual void DrawItemBk(HDC hDC, const RECT& rcItem);

    bool IsHot() const { return (m_uButtonState & kHot) != 0; }
    void Invalidate();

protected:
    static constexpr UINT kHot = 0x08;

    void ToOwner(TEventUI& event);

    int m_iIndex;
    bool m_bSelected;
    UINT m_uButtonState;
    IListOwnerUI* m_pOwner;
};

} // namespace SkinUI
