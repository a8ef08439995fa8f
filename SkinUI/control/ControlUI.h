// The base of every element of a window's control tree: identity, geometry
// (fixed and relative positions), look (background colours and image,
// borders), state, five event sources, skin attributes, painting in a fixed
// order and the default handling of input events.
#pragma once

#include "SkinUI/core/EventSource.h"
#include "SkinUI/core/LazyString.h"
#include "SkinUI/core/SkinString.h"
#include "SkinUI/render/ImageAttribute.h"
#include "SkinUI/window/EventUI.h"

#include <windows.h>

#include <memory>

namespace SkinUI {

class CControlUI;
class CPaintManagerUI;

// A tree-search visitor: the control answers itself (or another control) to
// end the search, null to go on.
typedef CControlUI*(CALLBACK* FINDCONTROLPROC)(CControlUI*, LPVOID);

// How a floating control follows its parent's size: the parent size at the
// last layout, and the percentages of a size change by which the control
// moves and grows.
struct TRelativePosUI {
    bool bRelative = false;
    SIZE szParent = {0, 0};
    int nMoveXPercent = 0;
    int nMoveYPercent = 0;
    int nZoomXPercent = 0;
    int nZoomYPercent = 0;
};

class CControlUI {
public:
    CControlUI();
    virtual ~CControlUI();
    CControlUI(const CControlUI&) = delete;
    CControlUI& operator=(const CControlUI&) = delete;

    // Identity and class.
    virtual CSkinString GetName() const;
    virtual void SetName(LPCWSTR pstrName);
    virtual LPCWSTR GetClass() const;
    // This control for "Control"; derived classes answer their own names.
    virtual LPVOID GetInterface(LPCWSTR pstrName);
    virtual UINT GetControlFlags() const;
    // True when the control is visible and enabled.
    virtual bool Activate();

    // Manager and tree. SetManager runs Init when init is set and a parent
    // is given.
    virtual CPaintManagerUI* GetManager() const;
    virtual void SetManager(CPaintManagerUI* pManager, CControlUI* pParent, bool bInit = true);
    virtual CControlUI* GetParent() const;

    virtual CSkinString GetText() const;
    virtual void SetText(LPCWSTR pstrText);

    // Geometry, in window client pixels.
    virtual const RECT& GetPos() const;
    virtual void SetPos(RECT rc);
    virtual int GetWidth() const;
    virtual int GetHeight() const;
    virtual int GetX() const;
    virtual int GetY() const;
    virtual RECT GetPadding() const;
    virtual void SetPadding(RECT rcPadding);
    // The position of a floating control; a negative component measures from
    // the parent's right or bottom edge.
    virtual SIZE GetFixedXY() const;
    virtual void SetFixedXY(SIZE szXY);
    // 0 means no fixed size: the control stretches.
    virtual int GetFixedWidth() const;
    virtual void SetFixedWidth(int cx);
    virtual int GetFixedHeight() const;
    virtual void SetFixedHeight(int cy);
    virtual int GetMinWidth() const;
    virtual void SetMinWidth(int cx);
    virtual int GetMaxWidth() const;
    virtual void SetMaxWidth(int cx);
    virtual int GetMinHeight() const;
    virtual void SetMinHeight(int cy);
    virtual int GetMaxHeight() const;
    virtual void SetMaxHeight(int cy);
    virtual void SetRelativePos(SIZE szMove, SIZE szZoom);
    virtual void SetRelativeParentSize(SIZE sz);
    virtual TRelativePosUI GetRelativePos() const;
    virtual bool IsRelativePos() const;

    virtual CSkinString GetToolTip() const;
    // Every "<n>" of the text becomes a line break.
    virtual void SetToolTip(LPCWSTR pstrText);
    virtual void SetToolTipWidth(int nWidth);
    virtual int GetToolTipWidth() const;
    virtual WCHAR GetShortcut() const;
    virtual void SetShortcut(WCHAR ch);
    virtual bool IsContextMenuUsed() const;
    virtual void SetContextMenuUsed(bool bMenuUsed);
    virtual const CSkinString& GetUserData() const;
    virtual void SetUserData(LPCWSTR pstrText);
    virtual UINT_PTR GetTag() const;
    virtual void SetTag(UINT_PTR pTag);

    // State.
    virtual bool IsVisible() const;
    virtual void SetVisible(bool bVisible = true);
    // Set by the parent when the parent itself is hidden or shown.
    virtual void SetInternVisible(bool bVisible = true);
    virtual bool IsEnabled() const;
    virtual void SetEnabled(bool bEnable = true);
    virtual bool IsMouseEnabled() const;
    virtual void SetMouseEnabled(bool bEnable = true);
    virtual bool IsKeyboardEnabled() const;
    virtual void SetKeyboardEnabled(bool bEnable = true);
    virtual bool IsFocused() const;
    virtual void SetFocus();
    virtual bool IsFloat() const;
    virtual void SetFloat(bool bFloat = true);

    // Asks the visitor, unless the flags rule this control out. With
    // FindAtPoint, a control never answers for a point outside its own
    // rectangle, which containers rely on when they pass children over.
    virtual CControlUI* FindControl(FINDCONTROLPROC Proc, LPVOID pData, UINT uFlags);

    virtual void Init();
    virtual void DoInit();

    // The event handlers first; when none of them vetoes, DoEvent.
    virtual void Event(TEventUI& event);
    virtual void DoEvent(TEventUI& event);

    virtual void SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue);
    // The desired size within the available size; the base answers the
    // fixed size.
    virtual SIZE EstimateSize(SIZE szAvailable);

    // Paints the part of the control that lies in rcPaint.
    virtual void DoPaint(HDC hDC, const RECT& rcPaint);
    virtual void PaintBkColor(HDC hDC);
    virtual void PaintBkImage(HDC hDC);
    virtual void PaintStatusImage(HDC hDC);
    virtual void PaintText(HDC hDC);
    virtual void PaintBorder(HDC hDC);
    // Paints above the whole tree, for controls the manager lists for it.
    virtual void DoPostPaint(HDC hDC, const RECT& rcPaint);

    // Non-virtual operations.
    CSkinString GetVirtualWnd() const;
    void SetVirtualWnd(LPCWSTR pstrValue);

    bool IsUpdateNeeded() const { return m_bUpdateNeeded; }
    // Repaints the visible part of the control.
    void Invalidate();
    // Asks for a layout pass of this control.
    void NeedUpdate();
    // Asks for a layout pass of the parent, whose layout places this control.
    void NeedParentUpdate();

    // Pairs name="value" separated by one space.
    CControlUI* ApplyAttributeList(LPCWSTR pstrList);

    // Look. Colours are 0xAARRGGBB; 0 means not set.
    DWORD GetBkColor() const { return m_dwBackColor; }
    void SetBkColor(DWORD dwBackColor);
    DWORD GetBkColor2() const { return m_dwBackColor2; }
    void SetBkColor2(DWORD dwBackColor);
    DWORD GetBkColor3() const { return m_dwBackColor3; }
    void SetBkColor3(DWORD dwBackColor);
    LPCWSTR GetBkImage() const { return m_pBkImage ? static_cast<LPCWSTR>(*m_pBkImage) : L""; }
    void SetBkImage(LPCWSTR pStrImage);
    DWORD GetBorderColor() const { return m_dwBorderColor; }
    void SetBorderColor(DWORD dwBorderColor);
    DWORD GetFocusBorderColor() const { return m_dwFocusBorderColor; }
    void SetFocusBorderColor(DWORD dwBorderColor);
    bool IsColorHSL() const { return m_bColorHSL; }
    void SetColorHSL(bool bColorHSL);
    int GetBorderSize() const { return m_nBorderSize; }
    void SetBorderSize(int nSize);
    // The four per-side widths.
    void SetBorderSize(RECT rc);
    int GetLeftBorderSize() const { return m_rcBorderSize.left; }
    void SetLeftBorderSize(int nSize);
    int GetTopBorderSize() const { return m_rcBorderSize.top; }
    void SetTopBorderSize(int nSize);
    int GetRightBorderSize() const { return m_rcBorderSize.right; }
    void SetRightBorderSize(int nSize);
    int GetBottomBorderSize() const { return m_rcBorderSize.bottom; }
    void SetBottomBorderSize(int nSize);
    SIZE GetBorderRound() const { return m_cxyBorderRound; }
    void SetBorderRound(SIZE cxyRound);
    int GetBorderStyle() const { return m_nBorderStyle; }
    void SetBorderStyle(int nStyle);
    // The colour shifted by the global colour adjustment, when this control
    // takes part in it.
    DWORD GetAdjustColor(DWORD dwColor) const;

    // Draws an image slot, loading its image on first use; with a modify
    // text, a changed copy of the slot is drawn.
    bool DrawImage(HDC hDC, CImageAttribute& image, const RECT& rc, LPCWSTR pStrModify = nullptr);
    bool DrawImage(HDC hDC, CImageAttribute& image, LPCWSTR pStrModify = nullptr);

    // Handlers: InitHandlers, DestroyHandlers and SizeHandlers get this
    // control, EventHandlers the TEventUI (a false answer vetoes the
    // default handling), NotifyHandlers each TNotifyUI this control sends.
    CEventSource InitHandlers;
    CEventSource DestroyHandlers;
    CEventSource SizeHandlers;
    CEventSource EventHandlers;
    CEventSource NotifyHandlers;

protected:
    // Whether the point lies in the item rectangle (right and bottom
    // excluded).
    bool ContainsPoint(const POINT& pt) const
    {
        return pt.x >= m_rcItem.left && pt.x < m_rcItem.right && pt.y >= m_rcItem.top && pt.y < m_rcItem.bottom;
    }

    CPaintManagerUI* m_pManager;
    CControlUI* m_pParent;
    // The texts, which most controls never set, and the background image
    // are made when first set, so a plain control stays a few hundred
    // bytes.
    CLazyString m_sVirtualWnd;
    CLazyString m_sName;
    bool m_bUpdateNeeded;
    bool m_bMenuUsed;

    // Geometry.
    RECT m_rcItem;
    RECT m_rcPadding;
    SIZE m_cXY;
    SIZE m_cxyFixed;
    SIZE m_cxyMin;
    SIZE m_cxyMax;

    // State.
    bool m_bVisible;
    bool m_bInternVisible;
    bool m_bEnabled;
    bool m_bMouseEnabled;
    bool m_bKeyboardEnabled;
    bool m_bFocused;
    bool m_bFloat;
    bool m_bSetPos;
    TRelativePosUI m_tRelativePos;

    CLazyString m_sText;
    CLazyString m_sToolTip;
    WCHAR m_chShortcut;
    CLazyString m_sUserData;
    UINT_PTR m_pTag;

    // Look.
    DWORD m_dwBackColor;
    DWORD m_dwBackColor2;
    DWORD m_dwBackColor3;
    std::unique_ptr<CImageAttribute> m_pBkImage;
    DWORD m_dwBorderColor;
    DWORD m_dwFocusBorderColor;
    bool m_bColorHSL;
    int m_nBorderSize;
    int m_nBorderStyle;
    int m_nTooltipWidth;
    SIZE m_cxyBorderRound;
    RECT m_rcPaint;
    RECT m_rcBorderSize;

private:
    // Intersects rc with every ancestor's rectangle, walking up; false when
    // nothing of it is left.
    bool ClipToAncestors(RECT& rc) const;
    // What a change of a size limit asks for: the control's own layout when
    // it floats, else its parent's.
    void UpdateAfterSizeChange();
};

} // namespace SkinUI
