// The role of a row in a list or combo box, whatever control the row is
// made of: its index and owner, selection, the hot state, activation
// ("itemactivate"), the "selected" attribute, and the events it hands on to
// its owner. The plain row is this role over a control, the container row
// this role over a horizontal layout.
#pragma once

#include "SkinUI/control/ListInterfaces.h"
#include "SkinUI/control/src/ListItemLook.h"
#include "SkinUI/core/AttributeTable.h"
#include "SkinUI/window/PaintManagerUI.h"

#include <cwchar>

namespace SkinUI {

template <class TBase>
class CListItemRole : public TBase, public IListItemUI {
public:
    LPVOID GetInterface(LPCWSTR pstrName) override
    {
        if (pstrName && wcscmp(pstrName, L"ListItem") == 0)
            return static_cast<IListItemUI*>(this);
        return TBase::GetInterface(pstrName);
    }
    UINT GetControlFlags() const override { return ControlFlagListItem; }

    bool Activate() override
    {
        if (!TBase::Activate())
            return false;
        if (this->m_pManager)
            this->m_pManager->SendNotify(this, L"itemactivate");
        return true;
    }

    void SetVisible(bool bVisible = true) override
    {
        TBase::SetVisible(bVisible);
        // A hidden row cannot stay the selection.
        if (!this->IsVisible() && m_bSelected) {
            m_bSelected = false;
            if (m_pOwner)
                m_pOwner->SelectItem(-1);
        }
    }

    void SetEnabled(bool bEnable = true) override
    {
        TBase::SetEnabled(bEnable);
        if (!this->IsEnabled())
            m_uButtonState = 0;
    }

    void SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue) override
    {
        static constexpr auto kAttributes = MakeAttributeTable<CListItemRole>({
            // Only "true" selects, as every other boolean attribute reads.
            {L"selected",
             [](CListItemRole& item, LPCWSTR pstrValue) {
                 if (ParseAttributeBool(pstrValue))
                     item.Select(true);
             }},
        });
        if (!kAttributes.Apply(*this, pstrName, pstrValue))
            TBase::SetAttribute(pstrName, pstrValue);
    }

    // IListItemUI.
    int GetIndex() const override { return m_iIndex; }
    void SetIndex(int iIndex) override { m_iIndex = iIndex; }
    IListOwnerUI* GetOwner() override { return m_pOwner; }
    // Keeps the control's "IListOwner" interface.
    void SetOwner(CControlUI* pOwner) override
    {
        m_pOwner = pOwner ? static_cast<IListOwnerUI*>(pOwner->GetInterface(L"IListOwner")) : nullptr;
    }
    bool IsSelected() const override { return m_bSelected; }
    bool Select(bool bSelect = true) override
    {
        if (!this->IsEnabled())
            return false;
        if (bSelect == m_bSelected)
            return true;
        m_bSelected = bSelect;
        if (bSelect && m_pOwner)
            m_pOwner->SelectItem(m_iIndex);
        Invalidate();
        return true;
    }
    bool IsExpanded() const override { return false; }
    bool Expand(bool = true) override { return false; }
    void DrawItemText(HDC, const RECT&) override {}

    bool IsHot() const { return (m_uButtonState & kHot) != 0; }
    // Repaints what the row's container shows of it.
    void Invalidate() { listitem::Invalidate(*this); }

protected:
    static constexpr UINT kHot = 0x08;

    // Hands an event to the owner, or to the control base without one.
    void ToOwner(TEventUI& event)
    {
        if (m_pOwner)
            m_pOwner->DoEvent(event);
        else
            CControlUI::DoEvent(event);
    }
    // The row's state that picks its colours.
    listitem::TRowState RowState() const { return {m_iIndex, IsHot(), m_bSelected, this->IsEnabled()}; }

    int m_iIndex = -1;
    bool m_bSelected = false;
    UINT m_uButtonState = 0;
    IListOwnerUI* m_pOwner = nullptr;
};

} // namespace SkinUI
