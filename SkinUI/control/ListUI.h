// The list box and report view: an optional column header above a
// scrolling body of items. The list keeps the appearance its items share,
// the column rectangles, the selection ("itemselect") and the expanded
// item, and handles the keys and the wheel for its items.
#pragma once

#include "SkinUI/control/ListBodyUI.h"
#include "SkinUI/control/ListInterfaces.h"
#include "SkinUI/control/VerticalLayoutUI.h"

namespace SkinUI {

// Only pointers to the header are used here.
class CListHeaderUI;

// Derives from the layout for its children and from IListUI, so items reach the shared info,
// selection, header and callback through one interface.
class CListUI : public CVerticalLayoutUI, public IListUI {
public:
    CListUI();

    LPCWSTR GetClass() const override;
    LPVOID GetInterface(LPCWSTR pstrName) override;
    UINT GetControlFlags() const override;

    // When set, the wheel moves the selection instead of scrolling by a line.
    bool GetScrollSelect() const { return m_bScrollSelect; }
    void SetScrollSelect(bool bScrollSelect) { m_bScrollSelect = bScrollSelect; }
    // The last index selected through SelectItemActivate. Plain SelectItem does not change it, and
    // neither does adding or removing items.
    int GetCurSelActivate() const { return m_iCurSelActivate; }
    bool SelectItemActivate(int iIndex);

    // IContainerUI, on the body's items; a header or header item goes to
    // the list or the header.
    CControlUI* GetItemAt(int iIndex) const override;
    // A header gives its index in the layout, a header item its index in the header, and anything
    // else its index in the body.
    int GetItemIndex(CControlUI* pControl) const override;
    bool SetItemIndex(CControlUI* pControl, int iNewIndex) override;
    int GetCount() const override;
    bool Add(CControlUI* pControl) override;
    bool AddAt(CControlUI* pControl, int iIndex) override;
    bool Remove(CControlUI* pControl) override;
    bool RemoveAt(int iIndex) override;
    void RemoveAll() override;

    // IListOwnerUI and IListUI.
    TListInfoUI* GetListInfo() override { return &m_ListInfo; }
    // -1 when nothing is selected.
    int GetCurSel() const override { return m_iCurSel; }
    // On success, bTakeFocus moves keyboard focus to the item.
    bool SelectItem(int iIndex, bool bTakeFocus = false) override;
    void DoEvent(TEventUI& event) override;
    // Set in the constructor; it may later be replaced by a header added while this one has no
    // columns.
    CListHeaderUI* GetHeader() const override { return m_pHeader; }
    CContainerUI* GetList() const override;
    // Not owned; the list only stores the pointer.
    IListCallbackUI* GetTextCallback() const override { return m_pCallback; }
    void SetTextCallback(IListCallbackUI* pCallback) override { m_pCallback = pCallback; }
    // With bExpand false, this collapses the open item unless multi-expanding is on.
    bool ExpandItem(int iIndex, bool bExpand = true) override;
    int GetExpandedItem() const override { return m_iExpandedItem; }

    // Scrolls only while some item is selected.
    void EnsureVisible(int iIndex);
    void Scroll(int dx, int dy);
    // Read by ExpandItem: when false, opening an item closes the one that was open before.
    void SetMultiExpanding(bool bMultiExpandable) { m_ListInfo.bMultiExpandable = bMultiExpandable; }
    bool IsMultiExpanding() const { return m_ListInfo.bMultiExpandable; }
    // The body sorts; 0 without a comparator.
    int SortItems(PListCompareFunc pfnCompare, UINT_PTR dwData);

    // The items' shared appearance.
    void SetItemFont(int index);
    int GetItemFont() const { return m_ListInfo.nFont; }
    void SetItemTextStyle(UINT uStyle);
    UINT GetItemTextStyle() const { return m_ListInfo.uTextStyle; }
    void SetItemTextPadding(RECT rc);
    RECT GetItemTextPadding() const { return m_ListInfo.rcTextPadding; }
    void SetItemTextColor(DWORD dwTextColor);
    DWORD GetItemTextColor() const { return m_ListInfo.dwTextColor; }
    void SetItemBkColor(DWORD dwBkColor);
    DWORD GetItemBkColor() const { return m_ListInfo.dwBkColor; }
    void SetItemBkImage(LPCWSTR pStrImage);
    LPCWSTR GetItemBkImage() const { return m_ListInfo.diBk; }
    void SetAlternateBk(bool bAlternateBk);
    bool IsAlternateBk() const { return m_ListInfo.bAlternateBk; }
    void SetSelectedItemTextColor(DWORD dwTextColor);
    DWORD GetSelectedItemTextColor() const { return m_ListInfo.dwSelectedTextColor; }
    void SetSelectedItemBkColor(DWORD dwBkColor);
    DWORD GetSelectedItemBkColor() const { return m_ListInfo.dwSelectedBkColor; }
    void SetSelectedItemImage(LPCWSTR pStrImage);
    LPCWSTR GetSelectedItemImage() const { return m_ListInfo.diSelected; }
    void SetHotItemTextColor(DWORD dwTextColor);
    DWORD GetHotItemTextColor() const { return m_ListInfo.dwHotTextColor; }
    void SetHotItemBkColor(DWORD dwBkColor);
    DWORD GetHotItemBkColor() const { return m_ListInfo.dwHotBkColor; }
    void SetHotItemImage(LPCWSTR pStrImage);
    LPCWSTR GetHotItemImage() const { return m_ListInfo.diHot; }
    void SetDisabledItemTextColor(DWORD dwTextColor);
    DWORD GetDisabledItemTextColor() const { return m_ListInfo.dwDisabledTextColor; }
    void SetDisabledItemBkColor(DWORD dwBkColor);
    DWORD GetDisabledItemBkColor() const { return m_ListInfo.dwDisabledBkColor; }
    void SetDisabledItemImage(LPCWSTR pStrImage);
    LPCWSTR GetDisabledItemImage() const { return m_ListInfo.diDisabled; }
    void SetItemLineColor(DWORD dwLineColor);
    DWORD GetItemLineColor() const { return m_ListInfo.dwLineColor; }
    // Called with no argument, it turns HTML text on.
    void SetItemShowHtml(bool bShowHtml = true);
    bool IsItemShowHtml() const { return m_ListInfo.bShowHtml; }

    // Forwarded to the body.
    int GetChildPadding() const override;
    void SetChildPadding(int iPadding) override;
    bool IsDelayedDestroy() const override;
    void SetDelayedDestroy(bool bDelayed) override;
    SIZE GetScrollPos() const override;
    SIZE GetScrollRange() const override;
    void SetScrollPos(SIZE szPos) override;
    void LineUp() override;
    void LineDown() override;
    void PageUp() override;
    void PageDown() override;
    void HomeUp() override;
    void EndDown() override;
    void LineLeft() override;
    void LineRight() override;
    void PageLeft() override;
    void PageRight() override;
    void HomeLeft() override;
    void EndRight() override;
    void EnableScrollBar(bool bEnableVertical = true, bool bEnableHorizontal = false) override;
    CScrollBarUI* GetVerticalScrollBar() const override;
    CScrollBarUI* GetHorizontalScrollBar() const override;

    void SetPos(RECT rc) override;
    void SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue) override;

private:
    // The column count from the header, at most kMaxListColumns.
    void CountColumns();
    // Takes the header in place of the current one, or its item.
    bool AddHeaderPart(CControlUI* pControl, int iIndex);

    bool m_bScrollSelect;
    // Body index of the selected item, or -1; it is passed to the listitem helpers on each add,
    // remove and move.
    int m_iCurSel;
    int m_iCurSelActivate;
    // Body index of the open item, or -1; in multi-expanding mode it is the last item opened.
    int m_iExpandedItem;
    IListCallbackUI* m_pCallback;
    // Created and added by the constructor; it holds the items.
    CListBodyUI* m_pList;
    // The header currently in the layout.
    CListHeaderUI* m_pHeader;
    // Shared with every item through GetListInfo: appearance, column count and column rectangles.
    TListInfoUI m_ListInfo;
};

} // namespace SkinUI
