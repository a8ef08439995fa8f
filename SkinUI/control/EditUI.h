// A single-line edit box. The control draws its state image and its text
// (a tip while it is empty, one password character per character in
// password mode); typing happens in a native edit window (CEditWnd) that
// lives over the control while it has the focus.
#pragma once

#include "SkinUI/control/LabelUI.h"

namespace SkinUI {

class CEditWnd;

class CEditUI : public CLabelUI {
    friend class CEditWnd;

public:
    CEditUI();
    ~CEditUI() override;

    LPCWSTR GetClass() const override;
    LPVOID GetInterface(LPCWSTR pstrName) override;
    UINT GetControlFlags() const override;

    void SetEnabled(bool bEnable = true) override;
    // Also sets the text of a live native box.
    void SetText(LPCWSTR pstrText) override;
    void SetMaxChar(UINT uMax);
    UINT GetMaxChar() const { return m_uMaxChar; }
    void SetReadOnly(bool bReadOnly);
    bool IsReadOnly() const { return m_bReadOnly; }
    void SetPasswordMode(bool bPasswordMode);
    bool IsPasswordMode() const { return m_bPasswordMode; }
    void SetPasswordChar(WCHAR cPasswordChar);
    WCHAR GetPasswordChar() const { return m_cPasswordChar; }
    void SetNumberOnly(bool bNumberOnly);
    bool IsNumberOnly() const;
    // Styles the native box gets beyond its own (ES_NUMBER for numbers).
    int GetWindowStyls() const { return m_iWindowStyls; }

    LPCWSTR GetNormalImage() const { return m_diNormal; }
    void SetNormalImage(LPCWSTR pStrImage);
    LPCWSTR GetHotImage() const { return m_diHot; }
    void SetHotImage(LPCWSTR pStrImage);
    LPCWSTR GetFocusedImage() const { return m_diFocused; }
    void SetFocusedImage(LPCWSTR pStrImage);
    LPCWSTR GetDisabledImage() const { return m_diDisabled; }
    void SetDisabledImage(LPCWSTR pStrImage);
    // The native box's colours: 0 text colour is the label's; a background
    // of 0xFFFFFFFF leaves the box's own.
    void SetNativeEditBkColor(DWORD dwBkColor);
    DWORD GetNativeEditBkColor() const { return m_dwEditbkColor; }
    void SetNativeEditTextColor(DWORD dwTextColor);
    DWORD GetNativeEditTextColor() const { return m_dwEditTextColor; }
    void SetTipValue(LPCWSTR pStrTipValue);
    LPCWSTR GetTipValue() const { return m_sTipValue; }
    void SetTipValueColor(DWORD dwColor);
    DWORD GetTipValueColor() const { return m_dwTipValueColor; }

    // Act on the native box only while it exists.
    void SetSel(long nStartChar, long nEndChar);
    void SetSelAll();
    void SetReplaceSel(LPCWSTR lpszReplace);

    // The native box while editing, else null.
    HWND GetNativeWindow() const;

    void SetPos(RECT rc) override;
    void SetVisible(bool bVisible = true) override;
    void SetInternVisible(bool bVisible = true) override;
    SIZE EstimateSize(SIZE szAvailable) override;
    void DoEvent(TEventUI& event) override;
    void SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue) override;
    void PaintStatusImage(HDC hDC) override;
    void PaintText(HDC hDC) override;

private:
    // Opens the native box; false when it could not be made.
    bool OpenNativeWindow();

    CEditWnd* m_pWindow;
    UINT m_uMaxChar;
    bool m_bReadOnly;
    bool m_bPasswordMode;
    WCHAR m_cPasswordChar;
    UINT m_uButtonState;
    CImageAttribute m_diNormal;
    CImageAttribute m_diHot;
    CImageAttribute m_diFocused;
    CImageAttribute m_diDisabled;
    CSkinString m_sTipValue;
    DWORD m_dwTipValueColor;
    DWORD m_dwEditbkColor;
    DWORD m_dwEditTextColor;
    int m_iWindowStyls;
};

} // namespace SkinUI
