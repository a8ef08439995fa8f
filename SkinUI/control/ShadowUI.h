// The soft drop shadow of a top-level framework window. Its settings come
// from the skin's window attributes; once a control tree is attached, a
// layered, click-through pop-up owned by the window shows the shadow's
// picture and follows the window as it moves, sizes, hides and shows.
// Every paint manager owns one.
#pragma once

#include "SkinUI/core/SkinString.h"

#include <windows.h>

#include <map>

namespace SkinUI {

class CPaintManagerUI;

class CShadowUI {
public:
    // Status bits.
    static constexpr BYTE ShadowStateEnabled = 0x1;
    static constexpr BYTE ShadowStateShown = 0x2;
    static constexpr BYTE ShadowStateParentShown = 0x4;

    CShadowUI();
    ~CShadowUI();
    CShadowUI(const CShadowUI&) = delete;
    CShadowUI& operator=(const CShadowUI&) = delete;

    // Registers the shadow window class once; false when it was done before.
    static bool Initialize(HINSTANCE hInstance);

    void ShowShadow(bool bShow) { m_bIsShowShadow = bShow; }
    bool IsShowShadow() const { return m_bIsShowShadow; }

    // Each setter refuses a value out of its range with false, and redraws
    // a shown shadow at once.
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
    // The shadow window, null until Create made it.
    HWND GetHWND() const { return m_hWnd; }

    // Applies one of the window's shadow attributes (shadowsize,
    // shadowsharpness, shadowdarkness, shadowposition, shadowcolor,
    // shadowcorner, shadowimage, showshadow); false for any other name.
    bool SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue);

    // Gives another shadow these settings: the image and corners in image
    // mode, else size, sharpness, darkness, colour and offsets.
    bool CopyShadow(CShadowUI* pShadow);

    // Called whenever a control tree is attached to the manager's window.
    // The first call makes the shadow window and follows the owner window
    // from then on; later calls only redraw the shadow.
    void Create(CPaintManagerUI* pPaintManager);

    // Redraws the picture for the owner's current size and places the
    // shadow window around it.
    void Update(HWND hParent);

    // Computes the picture of a shadow cast by the owner's window region
    // into pShadBits: (owner width + 2 * size) x (owner height + 2 * size)
    // premultiplied 0xAARRGGBB pixels, bottom-up, all 0 on entry.
    void MakeShadow(UINT32* pShadBits, HWND hParent, const RECT* rcParent) const;

    // Each colour byte scaled by alpha / 255; the top byte is 0.
    static DWORD PreMultiply(COLORREF cl, unsigned char nAlpha);

    // The shadow of every owner window that has one.
    static std::map<HWND, CShadowUI*>& GetShadowMap();

    // The name of the shadow window class.
    static constexpr LPCWSTR kWindowClassName = L"OstrelShadowWnd";

private:
    // The owner window's procedure while it has a shadow.
    static LRESULT CALLBACK ParentProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
    // Where the shadow window goes for an owner at rcParent.
    POINT ShadowOrigin(const RECT& rcParent) const;
    // The picture's size for an owner at rcParent.
    SIZE PictureSize(const RECT& rcParent) const;
    // Puts the shadow window where the picture for the owner's current size
    // goes, without drawing it.
    void PlaceAround(HWND hParent);
    // Redraws at once when the shadow window exists and is shown.
    void RedrawIfShown();
    // Shows the shadow window without activating it.
    void ShowWindowNoActivate();

    CPaintManagerUI* m_pManager;
    HWND m_hWnd;
    WNDPROC m_OriParentProc;
    BYTE m_Status;
    bool m_bIsImageMode;
    bool m_bIsShowShadow;
    unsigned char m_nDarkness;
    unsigned char m_nSharpness;
    signed char m_nSize;
    signed char m_nxOffset;
    signed char m_nyOffset;
    DWORD m_WndSize;
    bool m_bUpdate;
    // The owner size the shown picture was drawn for; 0 x 0 when it must
    // be drawn again.
    SIZE m_szPicture;
    COLORREF m_Color;
    CSkinString m_sShadowImage;
    RECT m_rcShadowCorner;

    static bool s_bHasInit;
};

} // namespace SkinUI
