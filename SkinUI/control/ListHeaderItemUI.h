// One column of a list's header: its text and images, a click that sends
// "headerclick", and a separator the user drags to resize the column,
// never below the column's minimum width (16 by default).
#pragma once

#include "SkinUI/control/ContainerUI.h"
#include "SkinUI/control/src/FaceImageRole.h"

namespace SkinUI {

class CListHeaderItemUI : public CFaceImageRole<CContainerUI, false> {
public:
    CListHeaderItemUI();

    LPCWSTR GetClass() const override;
    LPVOID GetInterface(LPCWSTR pstrName) override;
    UINT GetControlFlags() const override;
    void SetEnabled(bool bEnable = true) override;

    bool IsDragable() const { return m_bDragable; }
    // Clearing it ends a drag in progress.
    void SetDragable(bool bDragable);
    // Negative: the separator is on the left edge.
    int GetSepWidth() const { return m_iSepWidth; }
    void SetSepWidth(int iWidth);
    UINT GetTextStyle() const { return m_uTextStyle; }
    void SetTextStyle(UINT uStyle);
    DWORD GetTextColor() const { return m_dwTextColor; }
    void SetTextColor(DWORD dwTextColor);
    RECT GetTextPadding() const { return m_rcTextPadding; }
    void SetTextPadding(RECT rc);
    int GetFont() const { return m_iFont; }
    void SetFont(int index);
    bool IsShowHtml() const { return m_bShowHtml; }
    void SetShowHtml(bool bShowHtml = true);
    // The normal, hot, pushed and focused images come with the face's
    // role; the separator's is the header item's own.
    LPCWSTR GetSepImage() const { return m_diSep; }
    void SetSepImage(LPCWSTR pStrImage);
    // The column's share of a scaled header, in percent.
    int GetScale() const { return m_nScale; }
    void SetScale(int nScale) { m_nScale = nScale; }
    UINT GetButtonState() const { return m_uButtonState; }

    // The separator strip the user drags.
    RECT GetThumbRect() const;

    void DoEvent(TEventUI& event) override;
    SIZE EstimateSize(SIZE szAvailable) override;
    void SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue) override;
    void PaintStatusImage(HDC hDC) override;
    void PaintText(HDC hDC) override;

private:
    // The header sets a scaled column's width for one layout.
    friend class CListHeaderUI;

    static constexpr UINT kFocused = 0x01;
    static constexpr UINT kHot = 0x08;
    static constexpr UINT kPushed = 0x10;
    static constexpr UINT kDragging = 0x40;

    // The thumb widened into the column, where a press grabs it.
    RECT GrabRect() const;

    bool m_bDragable;
    int m_iSepWidth;
    DWORD m_dwTextColor;
    int m_iFont;
    UINT m_uTextStyle;
    bool m_bShowHtml;
    RECT m_rcTextPadding;
    int m_nScale;
    UINT m_uButtonState;
    POINT m_ptLastMouse;
    CImageAttribute m_diSep;
};

} // namespace SkinUI
