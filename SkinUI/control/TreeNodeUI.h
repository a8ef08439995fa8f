// One node of a tree view: a list row holding an indentation strip, a
// folder button (selected while the node is expanded), a check box and the
// button that shows its text. A node knows its parent node, its child
// nodes in display order and its view, so that expanding, checking and
// removing work on whole sub-trees.
#pragma once

#include "SkinUI/control/ListContainerElementUI.h"
#include "SkinUI/core/StdPtrArray.h"

namespace SkinUI {

class CCheckBoxUI;
class CHorizontalLayoutUI;
class CLabelUI;
class COptionUI;
class CTreeViewUI;

class CTreeNodeUI : public CListContainerElementUI {
public:
    // With a parent that is not a tree node the row stays empty: its parts
    // exist but are never shown.
    explicit CTreeNodeUI(CControlUI* pParentNode = nullptr);
    ~CTreeNodeUI() override;

    LPCWSTR GetClass() const override;
    LPVOID GetInterface(LPCWSTR pstrName) override;
    void DoEvent(TEventUI& event) override;
    void SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue) override;

    // A node goes to the child nodes; any other control into the node as
    // a container.
    bool Add(CControlUI* pControl) override;
    bool AddAt(CControlUI* pControl, int iIndex) override;
    bool Remove(CControlUI* pControl) override;
    using CListContainerElementUI::RemoveAt;

    bool Select(bool bSelect = true) override;

    // Appends a child node after the whole sub-tree of the last child.
    bool AddChildNode(CTreeNodeUI* pControl);
    // Removes a child node with its sub-tree; false when it is not a child.
    bool RemoveAt(CTreeNodeUI* pControl);

    void SetVisibleTag(bool bIsVisible) { m_bIsVisable = bIsVisible; }
    bool GetVisibleTag() const { return m_bIsVisable; }
    void SetItemText(LPCWSTR pstrValue);
    CSkinString GetItemText() const;
    void CheckBoxSelected(bool bSelected);
    bool IsCheckBoxSelected() const;
    bool IsHasChild() const { return !mTreeNodes.IsEmpty(); }
    // Checks this node when all its children are checked, clears it when
    // none is; a mixed state changes nothing.
    void IsAllChildChecked();

    void SetTreeView(CTreeViewUI* pTreeView) { pTreeView_ = pTreeView; }
    CTreeViewUI* GetTreeView() const { return pTreeView_; }
    void SetParentNode(CTreeNodeUI* pParentTreeNode) { pParentTreeNode_ = pParentTreeNode; }
    CTreeNodeUI* GetParentNode() const { return pParentTreeNode_; }
    CStdPtrArray GetTreeNodes() const { return mTreeNodes; }
    CTreeNodeUI* GetChildNode(int iIndex) const;
    int GetCountChild() const { return mTreeNodes.GetSize(); }
    // The node's position among the view's rows; -1 without a view.
    int GetTreeIndex() const;
    // The node's position among its parent's children.
    int GetNodeIndex() const;

    void SetVisibleFolderBtn(bool bIsVisible);
    bool GetVisibleFolderBtn() const;
    void SetVisibleCheckBtn(bool bIsVisible);
    bool GetVisibleCheckBtn() const;
    void SetItemTextColor(DWORD dwItemTextColor);
    DWORD GetItemTextColor() const { return m_dwItemTextColor; }
    void SetItemHotTextColor(DWORD dwItemHotTextColor);
    DWORD GetItemHotTextColor() const { return m_dwItemHotTextColor; }
    void SetSelItemTextColor(DWORD dwSelItemTextColor);
    DWORD GetSelItemTextColor() const { return m_dwSelItemTextColor; }
    void SetSelItemHotTextColor(DWORD dwSelHotItemTextColor);
    DWORD GetSelItemHotTextColor() const { return m_dwSelItemHotTextColor; }

    // So spelled: skins and callers know the row by this name.
    CHorizontalLayoutUI* GetTreeNodeHoriznotal() const { return pHoriz; }
    CCheckBoxUI* GetFolderButton() const { return pFolderButton; }
    CLabelUI* GetDottedLine() const { return pDottedLine; }
    CCheckBoxUI* GetCheckBox() const { return pCheckBox; }
    COptionUI* GetItemButton() const { return pItemButton; }

private:
    // The deepest last descendant, or the node itself without children.
    CTreeNodeUI* GetLastNode();
    // Makes the child one level below this node.
    void CalLocation(CTreeNodeUI* pTreeNode);
    // The item button's colour for the node's state, the mouse over it or
    // not.
    void ApplyItemTextColor(bool bHot);

    bool m_bIsVisable;
    bool m_bIsCheckBox;
    DWORD m_dwItemTextColor;
    DWORD m_dwItemHotTextColor;
    DWORD m_dwSelItemTextColor;
    DWORD m_dwSelItemHotTextColor;
    CTreeViewUI* pTreeView_;
    CHorizontalLayoutUI* pHoriz;
    CCheckBoxUI* pFolderButton;
    CLabelUI* pDottedLine;
    CCheckBoxUI* pCheckBox;
    COptionUI* pItemButton;
    CTreeNodeUI* pParentTreeNode_;
    CStdPtrArray mTreeNodes;
    // The parts were never put into the row (a parent that is not a tree
    // node), so the node frees them itself.
    bool m_bPartsDetached;
};

} // namespace SkinUI
