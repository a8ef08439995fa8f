// A hierarchy shown as a list: every node is one row, all levels flattened
// in display order. The view listens to each node's double click, folder
// button and check box, and expands, collapses and checks whole
// sub-trees.
#pragma once

#include "SkinUI/control/ListUI.h"
#include "SkinUI/window/NotifyUI.h"

namespace SkinUI {

class CTreeNodeUI;

class CTreeViewUI : public CListUI, public INotifyUI {
public:
    CTreeViewUI();

    LPCWSTR GetClass() const override;
    LPVOID GetInterface(LPCWSTR pstrName) override;
    void SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue) override;
    // Removes the node at the index with its sub-tree; false for a bad
    // index.
    bool RemoveAt(int iIndex) override;
    void RemoveAll() override;
    void Notify(TNotifyUI& msg) override;

    using CListUI::Add;
    using CListUI::AddAt;
    using CListUI::Remove;
    // Appends the node and, after it, its whole sub-tree.
    virtual bool Add(CTreeNodeUI* pControl);
    // Inserts the node before the anchor row.
    virtual bool AddAt(CTreeNodeUI* pControl, CTreeNodeUI* pIndexNode);
    // Inserts the node and its sub-tree at the row index; the row after
    // the last one inserted, or -1.
    virtual long AddAt(CTreeNodeUI* pControl, int iIndex);
    // Removes the node with its sub-tree, and from its parent node.
    virtual bool Remove(CTreeNodeUI* pControl);
    virtual bool OnCheckBoxChanged(void* param);
    virtual bool OnFolderChanged(void* param);
    virtual bool OnDBClickItem(void* param);
    virtual bool SetItemCheckBox(bool bSelected, CTreeNodeUI* pTreeNode = nullptr);
    virtual void SetItemExpand(bool bExpanded, CTreeNodeUI* pTreeNode = nullptr);
    virtual void SetVisibleFolderBtn(bool bIsVisible);
    virtual bool GetVisibleFolderBtn() const { return m_bVisibleFolderBtn; }
    virtual void SetVisibleCheckBtn(bool bIsVisible);
    virtual bool GetVisibleCheckBtn() const { return m_bVisibleCheckBtn; }
    virtual void SetItemMinWidth(UINT uItemMinWidth);
    virtual UINT GetItemMinWidth() const { return m_uItemMinWidth; }
    virtual void SetItemTextColor(DWORD dwItemTextColor);
    virtual void SetItemHotTextColor(DWORD dwItemHotTextColor);
    virtual void SetSelItemTextColor(DWORD dwSelItemTextColor);
    virtual void SetSelItemHotTextColor(DWORD dwSelHotItemTextColor);

private:
    // Listens to the node's double click, folder button and check box.
    void Subscribe(CTreeNodeUI* pNode);
    CTreeNodeUI* NodeAt(int iIndex) const;

    UINT m_uItemMinWidth;
    bool m_bVisibleFolderBtn;
    bool m_bVisibleCheckBtn;
};

} // namespace SkinUI
