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
    DWORD GetBkColor2() const { return Rare().dwBackColor2; }
    void SetBkColor2(DWORD dwBackColor);
    DWORD GetBkColor3() const { return Rare().dwBackColor3; }
    void SetBkColor3(DWORD dwBackColor);
    LPCWSTR GetBkImage() const { return m_pBkImage ? static_cast<LPCWSTR>(*m_pBkImage) : L""; }
    void SetBkImage(LPCWSTR pStrImage);
    DWORD GetBorderColor() const { return m_dwBorderColor; }
    void SetBorderColor(DWORD dwBorderColor);
    DWORD GetFocusBorderColor() const { return Rare().dwFocusBorderColor; }
    void SetFocusBorderColor(DWORD dwBorderColor);
    bool IsColorHSL() const { return m_bColorHSL; }
    void SetColorHSL(bool bColorHSL);
    int GetBorderSize() const { return m_nBorderSize; }
    void SetBorderSize(int nSize);
    // The four per-side widths.
    void SetBorderSize(RECT rc);
    int GetLeftBorderSize() const { return Rare().rcBorderSize.left; }
    void SetLeftBorderSize(int nSize);
    int GetTopBorderSize() const { return Rare().rcBorderSize.top; }
    void SetTopBorderSize(int nSize);
    int GetRightBorderSize() const { return Rare().rcBorderSize.right; }
    void SetRightBorderSize(int nSize);
    int GetBottomBorderSize() const { return Rare().rcBorderSize.bottom; }
    void SetBottomBorderSize(int nSize);
    SIZE GetBorderRound() const { return Rare().cxyBorderRound; }
    void SetBorderRound(SIZE cxyRound);
    int GetBorderStyle() const { return Rare().nBorderStyle; }
    void SetBorderStyle(int nStyle);
    // The colour shifted by the global colour adjustment, when this control
    // takes part in it.
    DWORD GetAdjustColor(DWORD dwColor) const;

    // Draws an image slot, loading its image on first use; with a modify
    // text, a changed copy of the slot is drawn.
    bool DrawImage(HDC hDC, CImageAttribute& image, const RECT& rc, LPCWSTR pStrModify = nullptr);
    bool DrawImage(HDC hDC, CImageAttribute& image, LPCWSTR pStrModify = nullptr);

protected:
    // Whether the point lies in the item rectangle (right and bottom
    // excluded).
    bool ContainsPoint(const POINT& pt) const
    {
        return pt.x >= m_rcItem.left && pt.x < m_rcItem.right && pt.y >= m_rcItem.top && pt.y < m_rcItem.bottom;
    }

    // The fields a layout or paint pass reads for every control come
    // first, so that a pass over many rows (a list of thousands) touches
    // few cache lines of each.
    CPaintManagerUI* m_pManager;
    CControlUI* m_pParent;
    RECT m_rcItem;
    SIZE m_cxyFixed;
    bool m_bUpdateNeeded;
    bool m_bVisible;
    bool m_bInternVisible;
    bool m_bEnabled;
    bool m_bMouseEnabled;
    bool m_bKeyboardEnabled;
    bool m_bFocused;
    bool m_bFloat;
    bool m_bSetPos;
    bool m_bColorHSL;
    DWORD m_dwBackColor;
    DWORD m_dwBorderColor;
    int m_nBorderSize;
    RECT m_rcPaint;
    // The name, the text and the background image are made when first
    // set.
    CLazyString m_sName;
    CLazyString m_sText;
    std::unique_ptr<CImageAttribute> m_pBkImage;

public:
    // Handlers, declared after the fields a layout pass reads so that
    // those stay together at the object's start. InitHandlers,
    // DestroyHandlers and SizeHandlers get this control, EventHandlers the
    // TEventUI (a false answer vetoes the default handling),
    // NotifyHandlers each TNotifyUI this control sends.
    CEventSource InitHandlers;
    CEventSource DestroyHandlers;
    CEventSource SizeHandlers;
    CEventSource EventHandlers;
    CEventSource NotifyHandlers;

private:
    // What most controls never set: the application's texts and data,
    // the floating and relative placement, the size limits and padding,
    // the gradient and focus colours and the border shapes. One block,
    // made by the first setter that changes any of it; until then reads
    // see the defaults, so a list row of a many-thousand-row list costs
    // one pointer for all of it.
    struct TRareState {
        CLazyString sVirtualWnd;
        CLazyString sToolTip;
        CLazyString sUserData;
        UINT_PTR pTag = 0;
        WCHAR chShortcut = L'\0';
        bool bMenuUsed = false;
        int nTooltipWidth = 300;
        TRelativePosUI tRelativePos;
        SIZE cXY = {0, 0};
        SIZE cxyMin = {0, 0};
        SIZE cxyMax = {9999, 9999};
        RECT rcPadding = {0, 0, 0, 0};
        DWORD dwBackColor2 = 0;
        DWORD dwBackColor3 = 0;
        DWORD dwFocusBorderColor = 0;
        SIZE cxyBorderRound = {0, 0};
        RECT rcBorderSize = {0, 0, 0, 0};
        int nBorderStyle = 0;
    };

    const TRareState& Rare() const { return m_pRare ? *m_pRare : DefaultRare(); }
    TRareState& RareForWrite();
    static const TRareState& DefaultRare();

    std::unique_ptr<TRareState> m_pRare;

    // Intersects rc with every ancestor's rectangle, walking up; false when
    // nothing of it is left.
    bool ClipToAncestors(RECT& rc) const;
    // What a change of a size limit asks for: the control's own layout when
    // it floats, else its parent's.
    void UpdateAfterSizeChange();
};

} // namespace SkinUI
