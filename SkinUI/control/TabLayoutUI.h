// A container that shows one child at a time, the selected one, over its
// whole inner area; the others are hidden. Selecting a page tells the
// window with "tabselect".
#pragma once

#include "SkinUI/control/ContainerUI.h"

namespace SkinUI {

class CTabLayoutUI : public CContainerUI {
public:
    CTabLayoutUI();

    LPCWSTR GetClass() const override;
    LPVOID GetInterface(LPCWSTR pstrName) override;

    bool Add(CControlUI* pControl) override;
    bool AddAt(CControlUI* pControl, int iIndex) override;
    bool Remove(CControlUI* pControl) override;
    void RemoveAll() override;

    // The selected index, -1 for none.
    int GetCurSel() const { return m_iCurSel; }
    virtual bool SelectItem(int iIndex);
    virtual bool SelectItem(CControlUI* pControl);

    void SetPos(RECT rc) override;
    void SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue) override;

protected:
    int m_iCurSel;
};

} // namespace SkinUI
