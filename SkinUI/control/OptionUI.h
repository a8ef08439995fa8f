// A button that stays selected: alone it toggles, in a group (shared
// through the paint manager) selecting one deselects the others. Every
// change of selection sends "selectchanged".
#pragma once

#include "SkinUI/control/ButtonUI.h"

namespace SkinUI {

class COptionUI : public CButtonUI {
public:
    COptionUI();
    ~COptionUI() override;

    LPCWSTR GetClass() const override;
    LPVOID GetInterface(LPCWSTR pstrName) override;

    // Joins the group of its name in the new manager.
    void SetManager(CPaintManagerUI* pManager, CControlUI* pParent, bool bInit = true) override;
    bool Activate() override;
    void SetEnabled(bool bEnable = true) override;

    LPCWSTR GetGroup() const { return m_sGroupName; }
    // Leaves the old group, joins the new one and applies the selection
    // again.
    void SetGroup(LPCWSTR pStrGroupName = nullptr);
    bool IsSelected() const { return m_bSelected; }
    virtual void Selected(bool bSelected);

    LPCWSTR GetSelectedImage() const { return m_diSelected; }
    void SetSelectedImage(LPCWSTR pStrImage);
    LPCWSTR GetSelectedHotImage() const { return m_diSelectedHot; }
    void SetSelectedHotImage(LPCWSTR pStrImage);
    LPCWSTR GetSelectedPushedImage() const { return m_diSelectedPushed; }
    void SetSelectedPushedImage(LPCWSTR pStrImage);
    LPCWSTR GetSelectedForeImage() const { return m_diSelectedFore; }
    void SetSelectedForeImage(LPCWSTR pStrImage);
    void SetSelectedTextColor(DWORD dwTextColor);
    DWORD GetSelectedTextColor() const { return m_dwSelectedTextColor; }
    void SetSelectedBkColor(DWORD dwBkColor);
    DWORD GetSelectedBkColor() const { return m_dwSelectedBkColor; }

    void SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue) override;
    void PaintStatusImage(HDC hDC) override;
    void PaintText(HDC hDC) override;

protected:
    bool m_bSelected;
    CSkinString m_sGroupName;
    DWORD m_dwSelectedBkColor;
    DWORD m_dwSelectedTextColor;
    CImageAttribute m_diSelected;
    CImageAttribute m_diSelectedHot;
    CImageAttribute m_diSelectedPushed;
    CImageAttribute m_diSelectedFore;
};

} // namespace SkinUI
