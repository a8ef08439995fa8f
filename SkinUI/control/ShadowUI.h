// The soft drop shadow of a top-level framework window: its settings, as
// the skin's window attributes give them. Every paint manager owns one.
#pragma once

#include "SkinUI/core/SkinString.h"

#include <windows.h>

namespace SkinUI {

class CPaintManagerUI;

class CShadowUI {
public:
    // Status bits.
    static constexpr BYTE ShadowStateEnabled = 0x1;
    static constexpr BYTE ShadowStateShown = 0x2;
    static constexpr BYTE ShadowStateParentShown = 0x4;

    CShadowUI();
    CShadowUI(const CShadowUI&) = delete;
    CShadowUI& operator=(const CShadowUI&) = delete;

    // Registers the shadow window class once; false when it was done before.
    static bool Initialize(HINSTANCE hInstance);

    void ShowShadow(bool bShow) { m_bIsShowShadow = bShow; }
    bool IsShowShadow() const { return m_bIsShowShadow; }

    // Each setter refuses a value out of its range with false.
    // Size -20 .. 20, sharpness 0 .. 20, darkness 0 .. 255, offsets -20 .. 20.
    bool SetSize(int nSize);
    bool SetSharpness(unsigned int nSharpness);
    bool SetDarkness(unsigned int nDarkness);
    bool SetPosition(int nXOffset, int nYOffset);
    bool SetColor(COLORREF crShadow);
    // Switches to a nine-grid image (image description syntax).
    bool SetImage(LPCWSTR pszImage);
    // Each component 0 or more.
    bool SetShadowCorner(RECT rcCorner);

    int GetSize() const { return m_nSize; }
    unsigned int GetSharpness() const { return m_nSharpness; }
    unsigned int GetDarkness() const { return m_nDarkness; }
    int GetXOffset() const { return m_nxOffset; }
    int GetYOffset() const { return m_nyOffset; }
    COLORREF GetColor() const { return m_Color; }
    bool IsImageMode() const { return m_bIsImageMode; }
    const CSkinString& GetImage() const { return m_sShadowImage; }
    RECT GetShadowCorner() const { return m_rcShadowCorner; }
    BYTE GetStatus() const { return m_Status; }
    CPaintManagerUI* GetManager() const { return m_pManager; }

    // Applies one of the window's shadow attributes (shadowsize,
    // shadowsharpness, shadowdarkness, shadowposition, shadowcolor,
    // shadowcorner, shadowimage, showshadow); false for any other name.
    bool SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue);

    // Gives another shadow these settings: the image and corners in image
    // mode, else size, sharpness, darkness, colour and offsets.
    bool CopyShadow(CShadowUI* pShadow);

    // Called when a control tree is attached to the manager's window.
    void Create(CPaintManagerUI* pPaintManager);

    // Each colour byte scaled by alpha / 255; the top byte is 0.
    static DWORD PreMultiply(COLORREF cl, unsigned char nAlpha);

    // The name of the shadow window class.
    static constexpr LPCWSTR kWindowClassName = L"OstrelShadowWnd";

private:
    CPaintManagerUI* m_pManager;
    BYTE m_Status;
    bool m_bIsImageMode;
    bool m_bIsShowShadow;
    unsigned char m_nDarkness;
    unsigned char m_nSharpness;
    signed char m_nSize;
    signed char m_nxOffset;
    signed char m_nyOffset;
    COLORREF m_Color;
    CSkinString m_sShadowImage;
    RECT m_rcShadowCorner;

    static bool s_bHasInit;
};

} // namespace SkinUI
