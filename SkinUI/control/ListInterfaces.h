// The interfaces that tie a list's items to their owner. Their operations
// keep this order: the combo box, the list, the tree view and the menu all
// implement them, and items call their owner only through them.
#pragma once

#include "SkinUI/control/ListInfoUI.h"
#include "SkinUI/core/SkinString.h"
#include "SkinUI/window/EventUI.h"

#include <windows.h>

namespace SkinUI {

class CControlUI;
class CContainerUI;
class CListHeaderUI;

// The flag list rows answer from GetControlFlags.
constexpr UINT ControlFlagListItem = 0x00000004;

// What an item sees of the list or combo box that holds it.
class IListOwnerUI {
public:
    virtual TListInfoUI* GetListInfo() = 0;
    virtual int GetCurSel() const = 0;
    virtual bool SelectItem(int iIndex, bool bTakeFocus = false) = 0;
    virtual void DoEvent(TEventUI& event) = 0;

protected:
    ~IListOwnerUI() = default;
};

// Gives the texts of a text item's cells on demand, in place of stored
// ones.
class IListCallbackUI {
public:
    virtual LPCWSTR GetCellText(CControlUI* pControl, int iIndex, int iSubItem) = 0;

protected:
    ~IListCallbackUI() = default;
};

// A list with a header, a body and expandable items.
class IListUI : public IListOwnerUI {
public:
    virtual CListHeaderUI* GetHeader() const = 0;
    virtual CContainerUI* GetList() const = 0;
    virtual IListCallbackUI* GetTextCallback() const = 0;
    virtual void SetTextCallback(IListCallbackUI* pCallback) = 0;
    virtual bool ExpandItem(int iIndex, bool bExpand = true) = 0;
    virtual int GetExpandedItem() const = 0;

protected:
    ~IListUI() = default;
};

// One row of a list or combo box.
class IListItemUI {
public:
    virtual int GetIndex() const = 0;
    virtual void SetIndex(int iIndex) = 0;
    virtual IListOwnerUI* GetOwner() = 0;
    virtual void SetOwner(CControlUI* pOwner) = 0;
    virtual bool IsSelected() const = 0;
    virtual bool Select(bool bSelect = true) = 0;
    virtual bool IsExpanded() const = 0;
    virtual bool Expand(bool bExpand = true) = 0;
    virtual void DrawItemText(HDC hDC, const RECT& rcItem) = 0;

protected:
    ~IListItemUI() = default;
};

} // namespace SkinUI
