// A push button: states (hot, pushed, focused, disabled) with an image and
// a text colour for each, a fore image over the state image, "click" when
// it is pressed and released over itself or activated from the keyboard,
// and a tab layout it can switch to one of its pages.
#pragma once

#include "SkinUI/control/LabelUI.h"

namespace SkinUI {

class CButtonUI : public CLabelUI {
public:
    CButtonUI();
    ~CButtonUI() override;

    LPCWSTR GetClass() const override;
    LPVOID GetInterface(LPCWSTR pstrName) override;
    UINT GetControlFlags() const override;

    // Sends "click", then switches the bound tab layout.
    bool Activate() override;
    void SetEnabled(bool bEnable = true) override;
    void DoEvent(TEventUI& event) override;
    UINT GetButtonState() const { return m_uButtonState; }

    LPCWSTR GetNormalImage() const { return m_diNormal; }
    void SetNormalImage(LPCWSTR pStrImage);
    LPCWSTR GetHotImage() const { return m_diHot; }
    void SetHotImage(LPCWSTR pStrImage);
    LPCWSTR GetHotForeImage() const { return m_diHotFore; }
    void SetHotForeImage(LPCWSTR pStrImage);
    LPCWSTR GetPushedImage() const { return m_diPushed; }
    void SetPushedImage(LPCWSTR pStrImage);
    LPCWSTR GetPushedForeImage() const { return m_diPushedFore; }
    void SetPushedForeImage(LPCWSTR pStrImage);
    LPCWSTR GetFocusedImage() const { return m_diFocused; }
    void SetFocusedImage(LPCWSTR pStrImage);
    LPCWSTR GetDisabledImage() const { return m_diDisabled; }
    void SetDisabledImage(LPCWSTR pStrImage);
    LPCWSTR GetForeImage() const { return m_diFore; }
    void SetForeImage(LPCWSTR pStrImage);

    // 0 means no colour of its own for the state.
    void SetHotBkColor(DWORD dwColor);
    DWORD GetHotBkColor() const { return m_dwHotBkColor; }
    void SetHotTextColor(DWORD dwColor);
    DWORD GetHotTextColor() const { return m_dwHotTextColor; }
    void SetPushedTextColor(DWORD dwColor);
    DWORD GetPushedTextColor() const { return m_dwPushedTextColor; }
    void SetFocusedTextColor(DWORD dwColor);
    DWORD GetFocusedTextColor() const { return m_dwFocusedTextColor; }

    // The tab layout a click switches, and the page it shows (-1: none).
    void BindTabIndex(int nTabIndex);
    void BindTabLayoutName(LPCWSTR pstrTabLayoutName);
    void BindTriggerTabSel(int nSetSelectIndex = -1);
    void RemoveBindTabIndex();
    int GetBindTabLayoutIndex() const { return m_nBindTabIndex; }
    CSkinString GetBindTabLayoutName() const { return m_sBindTabLayoutName; }

    SIZE EstimateSize(SIZE szAvailable) override;
    void SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue) override;
    void PaintText(HDC hDC) override;
    void PaintStatusImage(HDC hDC) override;

protected:
    // The focused and disabled bits follow the control before painting.
    void RefreshStateBits();
    // The text colour of the state.
    DWORD StateTextColor() const;

    UINT m_uButtonState;
    DWORD m_dwHotBkColor;
    DWORD m_dwHotTextColor;
    DWORD m_dwPushedTextColor;
    DWORD m_dwFocusedTextColor;
    CImageAttribute m_diNormal;
    CImageAttribute m_diHot;
    CImageAttribute m_diHotFore;
    CImageAttribute m_diPushed;
    CImageAttribute m_diPushedFore;
    CImageAttribute m_diFocused;
    CImageAttribute m_diDisabled;
    CImageAttribute m_diFore;
    int m_nBindTabIndex;
    CSkinString m_sBindTabLayoutName;
};

} // namespace SkinUI
