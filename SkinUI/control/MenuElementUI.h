// One item of a menu: text, an optional icon in a 26-pixel column at its
// left, a check mark kept in the application's map under the item's name,
// an arrow when it opens a sub-menu, or a separator line. Menu items nested
// in an item's markup are its sub-menu, shown in a window of their own
// while the item is hovered or clicked.
#pragma once

#include "SkinUI/control/ListContainerElementUI.h"
#include "SkinUI/render/ImageAttribute.h"

namespace SkinUI {

class CMenuWnd;

class CMenuElementUI : public CListContainerElementUI {
    friend class CMenuWnd;

public:
    CMenuElementUI();
    ~CMenuElementUI() override;

    LPCWSTR GetClass() const override;
    LPVOID GetInterface(LPCWSTR pstrName) override;
    void DoEvent(TEventUI& event) override;
    void SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue) override;
    SIZE EstimateSize(SIZE szAvailable) override;
    void DoPaint(HDC hDC, const RECT& rcPaint) override;
    void DrawItemText(HDC hDC, const RECT& rcItem) override;

    // Opens the sub-menu window, unless one is open.
    void CreateMenuWnd();
    CMenuWnd* GetMenuWnd() const { return m_pWindow; }

    void SetIcon(LPCWSTR strIcon);
    void SetIconSize(LONG cx, LONG cy);
    SIZE GetIconSize() const { return m_szIconSize; }

    // Makes the item a separator: 6 pixels high unless given another
    // height, taking no input.
    void SetLineType();
    bool IsLineType() const { return m_bDrawLine; }
    void SetLineColor(DWORD color);
    DWORD GetLineColor() const { return m_dwLineColor; }
    void SetLinePadding(RECT rcPadding);
    RECT GetLinePadding() const { return m_rcLinePadding; }

    void SetShowExplandIcon(bool bShow);

    void SetCheckItem(bool bCheckItem = false);
    bool GetCheckItem() const { return m_bCheckItem; }
    // The state stored in the check map under the item's name.
    void SetChecked(bool bCheck = true);
    bool GetChecked() const;

    void DrawItemIcon(HDC hDC, const RECT& rcItem);
    void DrawItemExpland(HDC hDC, const RECT& rcItem);

private:
    // Shows the nested items; true when there was one.
    bool ShowNestedItems();
    // Hovering, the Right key or a click: the sub-menu opens, or, for a
    // leaf, the sub-menus of this menu close and the item is selected.
    void OpenSubMenu();

    // What the text's last measure depended on besides the text.
    struct MeasureInputs {
        CPaintManagerUI* pManager = nullptr;
        HFONT hFont = nullptr;
        UINT uStyle = 0;
        bool bShowHtml = false;
        RECT rcPadding = {0, 0, 0, 0};
        LONG nRight = 0;
        bool SameAs(const MeasureInputs& other) const
        {
            return pManager && pManager == other.pManager && hFont == other.hFont && uStyle == other.uStyle &&
                   bShowHtml == other.bShowHtml && ::EqualRect(&rcPadding, &other.rcPadding) &&
                   nRight == other.nRight;
        }
    };

    CMenuWnd* m_pWindow;
    bool m_bDrawLine;
    DWORD m_dwLineColor;
    RECT m_rcLinePadding;
    SIZE m_szIconSize;
    bool m_bCheckItem;
    CImageAttribute m_strIcon;
    bool m_bShowExplandIcon;
    CImageAttribute m_strExplandIcon;
    // The text as last measured, its size and what else the size came
    // from. The item's text is compared where it lies, and copied here only
    // when it is measured again.
    MeasureInputs m_measureInputs;
    CSkinString m_sMeasuredText;
    SIZE m_szMeasuredText;
};

} // namespace SkinUI
