// A push button: states (hot, pushed, focused, disabled) with an image and
// a text colour for each, a fore image over the state image, "click" when
// it is pressed and released over itself or activated from the keyboard,
// and a tab layout it can switch to one of its pages.
#pragma once

#include "SkinUI/control/LabelUI.h"
#include "SkinUI/control/src/FaceImageRole.h"

namespace SkinUI {

class CButtonUI : public CFaceImageRole<CLabelUI> {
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

    // The normal, hot, pushed, focused and disabled images come with the
    // face's role; the fore images are the button's own.
    LPCWSTR GetHotForeImage() const { return m_diHotFore; }
    void SetHotForeImage(LPCWSTR pStrImage);
    LPCWSTR GetPushedForeImage() const { return m_diPushedFore; }
    void SetPushedForeImage(LPCWSTR pStrImage);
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
    CImageAttribute m_diHotFore;
    CImageAttribute m_diPushedFore;
    CImageAttribute m_diFore;
    int m_nBindTabIndex;
    CSkinString m_sBindTabLayoutName;
};

} // namespace SkinUI
