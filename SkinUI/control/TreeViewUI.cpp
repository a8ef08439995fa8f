/*
 * Shows a tree of CTreeNodeUI nodes as flat list rows, each node followed by its whole sub-tree in
 * depth-first order. Add and AddAt subscribe the view to each node's row, folder button and check
 * box, then push the view's stored folder, check and min-width settings onto the node before it
 * becomes a row. The handlers react to those parts: a folder toggle shows or hides descendants, a
 * check cascades down to them, and a double click flips the folder button. The view-wide setters
 * store a value where one is kept and repeat it on every node row.
 */
#include "SkinUI/control/TreeViewUI.h"

#include "SkinUI/control/CheckBoxUI.h"
#include "SkinUI/control/ListHeaderUI.h"
#include "SkinUI/control/TreeNodeUI.h"
#include "SkinUI/core/AttributeTable.h"
#include "SkinUI/core/Delegate.h"

#include <cwchar>

namespace SkinUI {

namespace {

// Goes through GetInterface, so any row that is not a tree node, or a null control, gives null.
CTreeNodeUI* AsNode(CControlUI* pControl)
{
    return pControl ? static_cast<CTreeNodeUI*>(pControl->GetInterface(L"TreeNode")) : nullptr;
}

// The node whose row holds a folder button or check box.
CTreeNodeUI* NodeOfPart(CControlUI* pPart)
{
    // A part sits in the node's row container, so the node is two parents up; a missing link at
    // either level gives null.
    CControlUI* pRow = pPart ? pPart->GetParent() : nullptr;
    return pRow ? AsNode(pRow->GetParent()) : nullptr;
}

} // namespace

// The minimum width starts at 0, which means no width is forced on new rows; folder buttons start
// shown and check boxes hidden.
CTreeViewUI::CTreeViewUI() : m_uItemMinWidth(0), m_bVisibleFolderBtn(true), m_bVisibleCheckBtn(false)
{
    // The list's column header is hidden.
    GetHeader()->SetVisible(false);
}

LPCWSTR CTreeViewUI::GetClass() const
{
    return L"TreeViewUI";
}

LPVOID CTreeViewUI::GetInterface(LPCWSTR pstrName)
{
    // Only "TreeView" is answered here; every other name, null included, goes to CListUI.
    if (pstrName && wcscmp(pstrName, L"TreeView") == 0)
        return static_cast<CTreeViewUI*>(this);
    return CListUI::GetInterface(pstrName);
}

// Notifications through INotifyUI are ignored; the view reacts only through the delegates that
// Subscribe adds.
void CTreeViewUI::Notify(TNotifyUI&) {}

CTreeNodeUI* CTreeViewUI::NodeAt(int iIndex) const
{
    return AsNode(GetItemAt(iIndex));
}

void CTreeViewUI::Subscribe(CTreeNodeUI* pNode)
{
    // Each of the three handlers returns true.
    pNode->NotifyHandlers += MakeDelegate(this, &CTreeViewUI::OnDBClickItem);
    pNode->GetFolderButton()->NotifyHandlers += MakeDelegate(this, &CTreeViewUI::OnFolderChanged);
    pNode->GetCheckBox()->NotifyHandlers += MakeDelegate(this, &CTreeViewUI::OnCheckBoxChanged);
}

bool CTreeViewUI::Add(CTreeNodeUI* pControl)
{
    if (!pControl || !pControl->GetInterface(L"TreeNode"))
        return false;
    Subscribe(pControl);
    pControl->SetVisibleCheckBtn(m_bVisibleCheckBtn);
    // The folder button is hidden first and shown again below only for a node with children, so
    // leaves never show one.
    pControl->SetVisibleFolderBtn(false);
    if (m_uItemMinWidth > 0)
        pControl->SetMinWidth(static_cast<int>(m_uItemMinWidth));
    CListUI::Add(pControl);
    pControl->SetTreeView(this);

    // The sub-tree follows its node, depth first.
    if (pControl->IsHasChild()) {
        pControl->SetVisibleFolderBtn(m_bVisibleFolderBtn);
        for (int i = 0; i < pControl->GetCountChild(); ++i)
            Add(pControl->GetChildNode(i));
    }
    return true;
}

long CTreeViewUI::AddAt(CTreeNodeUI* pControl, int iIndex)
{
    if (!pControl || !pControl->GetInterface(L"TreeNode"))
        return -1;
    // The index is clamped: -3 becomes 0, and anything past the end becomes GetCount(), which
    // appends.
    if (iIndex < 0)
        iIndex = 0;
    if (iIndex > GetCount())
        iIndex = GetCount();
    Subscribe(pControl);
    pControl->SetVisibleCheckBtn(m_bVisibleCheckBtn);
    // Unlike Add, the folder button takes the view's setting whether or not the node has children.
    pControl->SetVisibleFolderBtn(m_bVisibleFolderBtn);
    if (m_uItemMinWidth > 0)
        pControl->SetMinWidth(static_cast<int>(m_uItemMinWidth));
    if (!CListUI::AddAt(pControl, iIndex))
        return -1;
    pControl->SetTreeView(this);

    // Each recursive call returns the row after the sub-tree it placed. Example: A at 2 with leaf
    // children B and C puts B at 3 and C at 4, and returns 5.
    long next = iIndex + 1;
    for (int i = 0; i < pControl->GetCountChild(); ++i) {
        next = AddAt(pControl->GetChildNode(i), static_cast<int>(next));
        if (next < 0)
            return -1;
    }
    return next;
}

bool CTreeViewUI::AddAt(CTreeNodeUI* pControl, CTreeNodeUI* pIndexNode)
{
    if (!pControl || !pIndexNode)
        return false;
    // The node takes the anchor's row and the anchor moves down; an anchor that is not a row gives
    // false.
    const int iIndex = GetItemIndex(pIndexNode);
    if (iIndex < 0)
        return false;
    return AddAt(pControl, iIndex) >= 0;
}

bool CTreeViewUI::Remove(CTreeNodeUI* pControl)
{
    if (!pControl)
        return false;
    // Out of its parent's children first, so no node is left pointing at
    // it; then its sub-tree; then its own row.
    if (CTreeNodeUI* pParent = pControl->GetParentNode()) {
        CStdPtrArray siblings = pParent->GetTreeNodes();
        // When the node is one of its parent's children, the parent node's RemoveAt does the whole
        // removal and true is returned whatever it did.
        if (siblings.Find(pControl) >= 0) {
            pParent->RemoveAt(pControl);
            return true;
        }
    }
    // Children are removed one at a time from the front until none remain, and the node's own row
    // goes last.
    while (pControl->IsHasChild())
        pControl->Remove(pControl->GetChildNode(0));
    return CListUI::Remove(pControl);
}

bool CTreeViewUI::RemoveAt(int iIndex)
{
    CControlUI* pControl = GetItemAt(iIndex);
    if (!pControl)
        return false;
    if (CTreeNodeUI* pNode = AsNode(pControl))
        return Remove(pNode);
    // A row that is not a tree node is removed as a plain list item.
    return CListUI::RemoveAt(iIndex);
}

void CTreeViewUI::RemoveAll()
{
    CListUI::RemoveAll();
}

bool CTreeViewUI::OnCheckBoxChanged(void* param)
{
    auto* pMsg = static_cast<TNotifyUI*>(param);
    // Other notification types from the check box pass through untouched.
    if (pMsg->type == L"selectchanged") {
        auto* pCheckBox = static_cast<CCheckBoxUI*>(pMsg->sender);
        CTreeNodeUI* pNode = NodeOfPart(pCheckBox);
        if (!pNode)
            return true;
        // The new state goes to every descendant; the parent's IsAllChildChecked is then called
        // and its result is not used.
        SetItemCheckBox(pCheckBox->GetCheck(), pNode);
        if (CTreeNodeUI* pParent = pNode->GetParentNode())
            pParent->IsAllChildChecked();
    }
    return true;
}

bool CTreeViewUI::OnFolderChanged(void* param)
{
    auto* pMsg = static_cast<TNotifyUI*>(param);
    if (pMsg->type == L"selectchanged") {
        auto* pFolder = static_cast<CCheckBoxUI*>(pMsg->sender);
        CTreeNodeUI* pNode = NodeOfPart(pFolder);
        if (!pNode)
            return true;
        // Both calls take the folder button's checked state, so the tag and the visibility of the
        // children agree.
        pNode->SetVisibleTag(pFolder->GetCheck());
        SetItemExpand(pFolder->GetCheck(), pNode);
    }
    return true;
}

bool CTreeViewUI::OnDBClickItem(void* param)
{
    // Every other notification goes on to the node's later handlers.
    auto* pMsg = static_cast<TNotifyUI*>(param);
    if (pMsg->type == L"itemdbclick") {
        if (CTreeNodeUI* pNode = AsNode(pMsg->sender)) {
            CCheckBoxUI* pFolder = pNode->GetFolderButton();
            // The click flips the folder button's selected state.
            pFolder->Selected(!pFolder->IsSelected());
        }
    }
    return true;
}

bool CTreeViewUI::SetItemCheckBox(bool bSelected, CTreeNodeUI* pTreeNode)
{
    if (pTreeNode) {
        // Recursion follows the nodes' child lists, not the row order.
        for (int i = 0; i < pTreeNode->GetCountChild(); ++i) {
            CTreeNodeUI* pChild = pTreeNode->GetChildNode(i);
            pChild->CheckBoxSelected(bSelected);
            if (pChild->IsHasChild())
                SetItemCheckBox(bSelected, pChild);
        }
        return true;
    }
    // Without a node, every tree node row in the list takes the state, each one directly; rows
    // that are not nodes are skipped.
    for (int i = 0; i < GetCount(); ++i)
        if (CTreeNodeUI* pNode = NodeAt(i))
            pNode->CheckBoxSelected(bSelected);
    return true;
}

void CTreeViewUI::SetItemExpand(bool bExpanded, CTreeNodeUI* pTreeNode)
{
    if (pTreeNode) {
        for (int i = 0; i < pTreeNode->GetCountChild(); ++i) {
            CTreeNodeUI* pChild = pTreeNode->GetChildNode(i);
            pChild->SetVisible(bExpanded);
            // Only a child whose own folder is selected is descended into. Example: expanding A
            // shows child B, but B's children are left as they are while B's folder is unselected.
            if (pChild->IsHasChild() && pChild->GetFolderButton()->IsSelected())
                SetItemExpand(bExpanded, pChild);
        }
        return;
    }
    // Without a node, every tree node row is shown or hidden, with no recursion.
    for (int i = 0; i < GetCount(); ++i)
        if (CTreeNodeUI* pNode = NodeAt(i))
            pNode->SetVisible(bExpanded);
}

void CTreeViewUI::SetVisibleFolderBtn(bool bIsVisible)
{
    // The stored value is what Add and AddAt apply to nodes added later.
    m_bVisibleFolderBtn = bIsVisible;
    for (int i = 0; i < GetCount(); ++i)
        if (CTreeNodeUI* pNode = NodeAt(i))
            pNode->SetVisibleFolderBtn(bIsVisible);
}

void CTreeViewUI::SetVisibleCheckBtn(bool bIsVisible)
{
    m_bVisibleCheckBtn = bIsVisible;
    for (int i = 0; i < GetCount(); ++i)
        if (CTreeNodeUI* pNode = NodeAt(i))
            pNode->SetVisibleCheckBtn(bIsVisible);
}

void CTreeViewUI::SetItemMinWidth(UINT uItemMinWidth)
{
    m_uItemMinWidth = uItemMinWidth;
    // This loop covers every row, including rows that are not tree nodes.
    for (int i = 0; i < GetCount(); ++i)
        GetItemAt(i)->SetMinWidth(static_cast<int>(uItemMinWidth));
    Invalidate();
}

#define KESTROVA_TREE_COLOR_SETTER(Name)                                                                         \
    void CTreeViewUI::Name(DWORD dwColor)                                                                      \
    {                                                                                                          \
        for (int i = 0; i < GetCount(); ++i)                                                                   \
            if (CTreeNodeUI* pNode = NodeAt(i))                                                                \
                pNode->Name(dwColor);                                                                          \
    }
// Each expansion defines one colour setter that forwards the colour to every tree node row; no
// colour is stored, so nodes added later do not get it.
KESTROVA_TREE_COLOR_SETTER(SetItemTextColor)
KESTROVA_TREE_COLOR_SETTER(SetItemHotTextColor)
KESTROVA_TREE_COLOR_SETTER(SetSelItemTextColor)
KESTROVA_TREE_COLOR_SETTER(SetSelItemHotTextColor)
#undef KESTROVA_TREE_COLOR_SETTER

void CTreeViewUI::SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue)
{
    using namespace attribute;
    // The table is built once; the item minimum width is parsed as an int and cast to UINT.
    static constexpr auto kAttributes = MakeAttributeTable<CTreeViewUI>({
        {L"visiblefolderbtn", Bool<&CTreeViewUI::SetVisibleFolderBtn>},
        {L"visiblecheckbtn", Bool<&CTreeViewUI::SetVisibleCheckBtn>},
        {L"itemminwidth",
         [](CTreeViewUI& view, LPCWSTR v) { view.SetItemMinWidth(static_cast<UINT>(ParseAttributeInt(v))); }},
        {L"itemtextcolor", Color<&CTreeViewUI::SetItemTextColor>},
        {L"itemhottextcolor", Color<&CTreeViewUI::SetItemHotTextColor>},
        {L"selitemtextcolor", Color<&CTreeViewUI::SetSelItemTextColor>},
        {L"selitemhottextcolor", Color<&CTreeViewUI::SetSelItemHotTextColor>},
    });
    // Names missing from the table fall through to the list's attributes.
    if (!kAttributes.Apply(*this, pstrName, pstrValue))
        CListUI::SetAttribute(pstrName, pstrValue);
}

} // namespace SkinUI
