// A drop-down list: a face that shows the selected item and, when
// activated, a pop-up window below it (or above, where there is no room)
// in which its items scroll. The items are ordinary list rows owned by the
// combo; the pop-up borrows them while it is open.
#pragma once

#include "SkinUI/control/ContainerUI.h"
#include "SkinUI/control/ListInterfaces.h"
#include "SkinUI/control/src/FaceImageRole.h"

namespace SkinUI {

class CComboWnd;

class CComboUI : public CFaceImageRole<CContainerUI>, public IListOwnerUI {
    friend class CComboWnd;

public:
    CComboUI();
    ~CComboUI() override;

    LPCWSTR GetClass() const override;
    LPVOID GetInterface(LPCWSTR pstrName) override;
    UINT GetControlFlags() const override;
    // Opens the pop-up, unless it is open.
    bool Activate() override;
    // The selected item's text, or empty.
    CSkinString GetText() const override;
    void SetEnabled(bool bEnable = true) override;
    void DoInit() override;

    // The pop-up, while it is open.
    CComboWnd* GetDropDown() const { return m_pWindow; }
    LPCWSTR GetDropBoxAttributeList() const { return m_sDropBoxAttributes; }
    void SetDropBoxAttributeList(LPCWSTR pstrList);
    SIZE GetDropBoxSize() const { return m_szDropBox; }
    void SetDropBoxSize(SIZE szDropBox) { m_szDropBox = szDropBox; }
    RECT GetTextPadding() const { return m_rcTextPadding; }
    void SetTextPadding(RECT rc);
    UINT GetButtonState() const { return m_uButtonState; }

    // The items' shared appearance.
    void SetItemFont(int index);
    void SetItemTextStyle(UINT uStyle);
    void SetItemTextPadding(RECT rc);
    void SetItemTextColor(DWORD dwTextColor);
    void SetItemShowHtml(bool bShowHtml = true);
    void SetItemBkColor(DWORD dwBkColor) { m_ListInfo.dwBkColor = dwBkColor; }
    void SetItemBkImage(LPCWSTR pStrImage) { m_ListInfo.diBk = pStrImage; }
    void SetAlternateBk(bool bAlternateBk) { m_ListInfo.bAlternateBk = bAlternateBk; }
    void SetSelectedItemTextColor(DWORD dwTextColor) { m_ListInfo.dwSelectedTextColor = dwTextColor; }
    void SetSelectedItemBkColor(DWORD dwBkColor) { m_ListInfo.dwSelectedBkColor = dwBkColor; }
    void SetSelectedItemImage(LPCWSTR pStrImage) { m_ListInfo.diSelected = pStrImage; }
    void SetHotItemTextColor(DWORD dwTextColor) { m_ListInfo.dwHotTextColor = dwTextColor; }
    void SetHotItemBkColor(DWORD dwBkColor) { m_ListInfo.dwHotBkColor = dwBkColor; }
    void SetHotItemImage(LPCWSTR pStrImage) { m_ListInfo.diHot = pStrImage; }
    void SetDisabledItemTextColor(DWORD dwTextColor) { m_ListInfo.dwDisabledTextColor = dwTextColor; }
    void SetDisabledItemBkColor(DWORD dwBkColor) { m_ListInfo.dwDisabledBkColor = dwBkColor; }
    void SetDisabledItemImage(LPCWSTR pStrImage) { m_ListInfo.diDisabled = pStrImage; }
    void SetItemLineColor(DWORD dwLineColor) { m_ListInfo.dwLineColor = dwLineColor; }
    int GetItemFont() const { return m_ListInfo.nFont; }
    UINT GetItemTextStyle() const { return m_ListInfo.uTextStyle; }
    RECT GetItemTextPadding() const { return m_ListInfo.rcTextPadding; }
    DWORD GetItemTextColor() const { return m_ListInfo.dwTextColor; }
    bool IsItemShowHtml() const { return m_ListInfo.bShowHtml; }

    // IContainerUI: the items.
    bool SetItemIndex(CControlUI* pControl, int iNewIndex) override;
    bool Add(CControlUI* pControl) override;
    bool AddAt(CControlUI* pControl, int iIndex) override;
    bool Remove(CControlUI* pControl) override;
    bool RemoveAt(int iIndex) override;
    void RemoveAll() override;

    // IListOwnerUI.
    TListInfoUI* GetListInfo() override { return &m_ListInfo; }
    int GetCurSel() const override { return m_iCurSel; }
    bool SelectItem(int iIndex, bool bTakeFocus = false) override;
    void DoEvent(TEventUI& event) override;

    SIZE EstimateSize(SIZE szAvailable) override;
    void SetPos(RECT rc) override;
    void SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue) override;
    void DoPaint(HDC hDC, const RECT& rcPaint) override;
    void PaintStatusImage(HDC hDC) override;
    void PaintText(HDC hDC) override;

private:
    static constexpr UINT kFocused = 0x01;
    static constexpr UINT kDisabled = 0x04;
    static constexpr UINT kHot = 0x08;
    static constexpr UINT kPushed = 0x10;
    static constexpr UINT kCaptured = 0x40;

    // The items come back from the pop-up to this combo's manager.
    void TakeItemsBack();
    // An item removed while the pop-up is open leaves its layout first, so
    // the layout holds no freed item; null: every item.
    void ForgetInDropDown(CControlUI* pControl);

    CComboWnd* m_pWindow;
    int m_iCurSel;
    RECT m_rcTextPadding;
    CSkinString m_sDropBoxAttributes;
    SIZE m_szDropBox;
    UINT m_uButtonState;
    TListInfoUI m_ListInfo;
};

} // namespace SkinUI
