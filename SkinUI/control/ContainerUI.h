// A control that owns an ordered list of child controls: their ownership
// (destroyed at once or after the current message), an inset and a gap
// between children, optional vertical and horizontal scroll bars that scroll
// the children, the recursive search, painting children within clips, event
// routing for mouse-disabled containers and scroll keys, and the placing of
// floating children. By itself it gives every other child its whole inner
// area; the layouts place children their own ways.
#pragma once

#include "SkinUI/control/ControlUI.h"
#include "SkinUI/core/StdPtrArray.h"

#include <utility>

namespace SkinUI {

// What the dialog builder sees of a container (GetInterface("IContainer")).
class IContainerUI {
public:
    virtual CControlUI* GetItemAt(int iIndex) const = 0;
    virtual int GetItemIndex(CControlUI* pControl) const = 0;
    virtual bool SetItemIndex(CControlUI* pControl, int iNewIndex) = 0;
    virtual int GetCount() const = 0;
    virtual bool Add(CControlUI* pControl) = 0;
    virtual bool AddAt(CControlUI* pControl, int iIndex) = 0;
    virtual bool Remove(CControlUI* pControl) = 0;
    virtual bool RemoveAt(int iIndex) = 0;
    virtual void RemoveAll() = 0;

protected:
    ~IContainerUI() = default;
};

class CRenderClip;
class CScrollBarUI;

class CContainerUI : public CControlUI, public IContainerUI {
public:
    CContainerUI();
    ~CContainerUI() override;

    LPCWSTR GetClass() const override;
    LPVOID GetInterface(LPCWSTR pstrName) override;

    // IContainerUI.
    CControlUI* GetItemAt(int iIndex) const override;
    int GetItemIndex(CControlUI* pControl) const override;
    bool SetItemIndex(CControlUI* pControl, int iNewIndex) override;
    int GetCount() const override;
    bool Add(CControlUI* pControl) override;
    bool AddAt(CControlUI* pControl, int iIndex) override;
    bool Remove(CControlUI* pControl) override;
    bool RemoveAt(int iIndex) override;
    void RemoveAll() override;

    void DoEvent(TEventUI& event) override;
    void SetVisible(bool bVisible = true) override;
    void SetInternVisible(bool bVisible = true) override;
    void SetEnabled(bool bEnabled = true) override;
    void SetMouseEnabled(bool bEnable = true) override;

    virtual RECT GetInset() const;
    virtual void SetInset(RECT rcInset);
    virtual int GetChildPadding() const;
    virtual void SetChildPadding(int iPadding);
    // Removing a child destroys it.
    virtual bool IsAutoDestroy() const;
    virtual void SetAutoDestroy(bool bAuto);
    // Destruction of removed children waits for the manager's delayed
    // cleanup, when there is a manager.
    virtual bool IsDelayedDestroy() const;
    virtual void SetDelayedDestroy(bool bDelayed);
    // Children take part in hit-testing.
    virtual bool IsMouseChildEnabled() const;
    virtual void SetMouseChildEnabled(bool bEnable = true);
    // The first visible, enabled list item from iIndex on (backward: down
    // to 0, then forward from 0); -1 when there is none.
    virtual int FindSelectable(int iIndex, bool bForward = true) const;
    // Horizontal (cx) and vertical (cy) positions and ranges; 0 for a
    // missing or hidden bar.
    virtual SIZE GetScrollPos() const;
    virtual SIZE GetScrollRange() const;
    // Moves the bars (each keeps its position within its range) and the
    // children with them, without a new layout.
    virtual void SetScrollPos(SIZE szPos);
    // Ignored unless positive; 0 leaves the default steps.
    virtual void SetScrollStepSize(int nSize);
    virtual int GetScrollStepSize() const;
    virtual void LineUp();
    virtual void LineDown();
    virtual void PageUp();
    virtual void PageDown();
    virtual void HomeUp();
    virtual void EndDown();
    virtual void LineLeft();
    virtual void LineRight();
    virtual void PageLeft();
    virtual void PageRight();
    virtual void HomeLeft();
    virtual void EndRight();
    // Creates the bars asked for that are missing, destroys those not asked
    // for.
    virtual void EnableScrollBar(bool bEnableVertical = true, bool bEnableHorizontal = false);
    virtual CScrollBarUI* GetVerticalScrollBar() const;
    virtual CScrollBarUI* GetHorizontalScrollBar() const;
    // Places the floating child at iIndex from its fixed position and size,
    // following the container's size changes when it is relatively
    // positioned.
    virtual void SetFloatPos(int iIndex);
    // Called by the layouts after placing the children in rc: places the
    // horizontal bar, and shows, hides or sets the range of the vertical bar
    // for the content height cyRequired, laying out again when the bar's
    // coming or going changes the children's area.
    virtual void ProcessScrollBar(RECT rc, int cxRequired, int cyRequired);

    void SetPos(RECT rc) override;
    void DoPaint(HDC hDC, const RECT& rcPaint) override;
    void SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue) override;
    void SetManager(CPaintManagerUI* pManager, CControlUI* pParent, bool bInit = true) override;
    CControlUI* FindControl(FINDCONTROLPROC Proc, LPVOID pData, UINT uFlags) override;

    // The children's area: the item rectangle inside the inset, less the
    // visible scroll bars.
    RECT GetInnerRect() const;

    // A named descendant, found through the manager.
    CControlUI* FindSubControl(LPCWSTR pstrSubControlName);
    CSkinString GetSubControlText(LPCWSTR pstrSubControlName);
    bool SetSubControlText(LPCWSTR pstrSubControlName, LPCWSTR pstrText);
    // So spelled: skins and callers know the helper by this name.
    int GetSubControlFixedWdith(LPCWSTR pstrSubControlName);
    bool SetSubControlFixedWdith(LPCWSTR pstrSubControlName, int cx);
    int GetSubControlFixedHeight(LPCWSTR pstrSubControlName);
    bool SetSubControlFixedHeight(LPCWSTR pstrSubControlName, int cy);
    CSkinString GetSubControlUserData(LPCWSTR pstrSubControlName);
    bool SetSubControlUserData(LPCWSTR pstrSubControlName, LPCWSTR pstrText);

protected:
    // Destroys a removed child, at once or through the manager's cleanup.
    void DestroyChild(CControlUI* pControl);
    // The child at iIndex when the layout is to place it; null for a hidden
    // child, and for a floating one, which this places at its fixed
    // position.
    CControlUI* ChildToPlace(int iIndex);
    // The children that may meet rc, as the index range [first, last): all
    // of them, unless the container knows where its children lie.
    virtual std::pair<int, int> ChildrenMeeting(const RECT& rc) const;
    // Paints the children that meet rcPaint inside the children's area;
    // floating ones may cover the inset and border, inside clip.
    void PaintChildren(HDC hDC, const RECT& rcPaint, CRenderClip& clip);
    // The scroll keys and the wheel, when a visible, enabled bar takes
    // them; false for any other event.
    bool HandleScrollEvent(const TEventUI& event);
    // The item rectangle inside the inset.
    RECT GetInsetRect() const;
    // The vertical bar when it exists and is visible, else null; the same
    // for the horizontal bar.
    CScrollBarUI* VisibleVerticalBar() const;
    CScrollBarUI* VisibleHorizontalBar() const;
    // Takes the visible bars off the right and bottom of rc.
    void TakeOffScrollBars(RECT& rc) const;
    // The vertical step: the step size, else the default font's height + 8.
    int VerticalLineStep() const;

    CStdPtrArray m_items;
    RECT m_rcInset;
    int m_iChildPadding;
    bool m_bAutoDestroy;
    bool m_bDelayedDestroy;
    bool m_bMouseChildEnabled;
    bool m_bScrollProcess;
    int m_nScrollStepSize;
    CScrollBarUI* m_pVerticalScrollBar;
    CScrollBarUI* m_pHorizontalScrollBar;
};

} // namespace SkinUI
