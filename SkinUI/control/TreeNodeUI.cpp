/*
 * A tree node draws a row inside itself, a horizontal layout holding the indentation strip, the
 * folder button, the check box and the item button. Child nodes are kept in mTreeNodes in display
 * order and, when the node has a view, are also inserted into that view as flat rows right after
 * the parent's whole sub-tree. Indentation comes from the strip's width, which grows by
 * kIndentStep per level. The folder button's selected state decides whether newly added children
 * start visible. Ownership of the row parts passes to the row once they are added; otherwise the
 * destructor frees them.
 */
#include "SkinUI/control/TreeNodeUI.h"

#include "SkinUI/control/CheckBoxUI.h"
#include "SkinUI/control/HorizontalLayoutUI.h"
#include "SkinUI/control/LabelUI.h"
#include "SkinUI/control/OptionUI.h"
#include "SkinUI/control/TreeViewUI.h"
#include "SkinUI/core/AttributeTable.h"
#include "SkinUI/window/PaintManagerUI.h"

#include <cwchar>

namespace SkinUI {

namespace {

// A row's height, and the width of its folder button and check box.
constexpr int kRowHeight = 18;
// The strip of a top-level node, and how much wider each level's is.
constexpr int kTopStripWidth = 2;
// For example, a top-level strip is 2 wide, its children's 18 and their children's 34.
constexpr int kIndentStep = 16;

CTreeNodeUI* AsNode(CControlUI* pControl)
{
    // Found through GetInterface, so any control answering to "TreeNode" counts as a node.
    return pControl ? static_cast<CTreeNodeUI*>(pControl->GetInterface(L"TreeNode")) : nullptr;
}

} // namespace

CTreeNodeUI::CTreeNodeUI(CControlUI* pParent)
    : m_bIsVisable(false), m_bIsCheckBox(false), m_dwItemTextColor(0), m_dwItemHotTextColor(0),
      m_dwSelItemTextColor(0), m_dwSelItemHotTextColor(0), pTreeView_(nullptr), pHoriz(new CHorizontalLayoutUI),
      pFolderButton(new CCheckBoxUI), pDottedLine(new CLabelUI), pCheckBox(new CCheckBoxUI),
      pItemButton(new COptionUI), pParentTreeNode_(nullptr), m_bPartsDetached(true)
{
    SetFixedHeight(kRowHeight);
    // The folder button and check box are square, as wide as the row is high.
    pFolderButton->SetFixedWidth(GetFixedHeight());
    pDottedLine->SetFixedWidth(kTopStripWidth);
    pCheckBox->SetFixedWidth(GetFixedHeight());
    pItemButton->SetAttribute(L"align", L"left");
    pDottedLine->SetVisible(false);
    pCheckBox->SetVisible(false);
    // The item button takes no mouse input, so clicks on the text reach the node itself.
    pItemButton->SetMouseEnabled(false);

    if (pParent) {
        // A parent that is not a tree node returns before the parts are put into the row, leaving
        // m_bPartsDetached true so the destructor frees them.
        if (::lstrcmpiW(pParent->GetClass(), L"TreeNodeUI") != 0)
            return;
        auto* pParentNode = static_cast<CTreeNodeUI*>(pParent);
        pDottedLine->SetVisible(pParentNode->IsVisible());
        // A child node's strip is the parent's width plus kIndentStep, and it shows only when the
        // parent is visible.
        pDottedLine->SetFixedWidth(pParentNode->GetDottedLine()->GetFixedWidth() + kIndentStep);
        SetParentNode(pParentNode);
    }

    pHoriz->Add(pDottedLine);
    pHoriz->Add(pFolderButton);
    pHoriz->Add(pCheckBox);
    pHoriz->Add(pItemButton);
    CContainerUI::Add(pHoriz);
    m_bPartsDetached = false;
}

CTreeNodeUI::~CTreeNodeUI()
{
    // Once the row holds the parts the node does not delete them here.
    if (m_bPartsDetached) {
        delete pDottedLine;
        delete pFolderButton;
        delete pCheckBox;
        delete pItemButton;
        delete pHoriz;
    }
}

LPCWSTR CTreeNodeUI::GetClass() const
{
    return L"TreeNodeUI";
}

LPVOID CTreeNodeUI::GetInterface(LPCWSTR pstrName)
{
    if (pstrName && wcscmp(pstrName, L"TreeNode") == 0)
        return static_cast<CTreeNodeUI*>(this);
    return CListContainerElementUI::GetInterface(pstrName);
}

void CTreeNodeUI::ApplyItemTextColor(bool bHot)
{
    // A disabled node always takes the item button's disabled colour, whatever its selection or
    // hover.
    if (!IsEnabled()) {
        pItemButton->SetTextColor(pItemButton->GetDisabledTextColor());
        return;
    }
    if (bHot) {
        // A colour of 0 counts as unset: a selected node without a selected-hot colour falls back
        // to the plain hot colour.
        pItemButton->SetTextColor(IsSelected() && m_dwSelItemHotTextColor != 0 ? m_dwSelItemHotTextColor
                                                                              : m_dwItemHotTextColor);
        return;
    }
    // A selected node with no selected colour keeps whatever colour it has.
    if (IsSelected() && m_dwSelItemTextColor != 0)
        pItemButton->SetTextColor(m_dwSelItemTextColor);
    else if (!IsSelected())
        pItemButton->SetTextColor(m_dwItemTextColor);
}

void CTreeNodeUI::DoEvent(TEventUI& event)
{
    // While the node ignores the mouse, mouse events go to its owner, or to the container when
    // there is no owner.
    if (!IsMouseEnabled() && event.type >= kMouseEventFirst && event.type <= kMouseEventLast) {
        if (m_pOwner)
            m_pOwner->DoEvent(event);
        else
            CContainerUI::DoEvent(event);
        return;
    }
    CListContainerElementUI::DoEvent(event);
    // The "itemdbclick" notification is sent only when the node is enabled.
    if (event.type == DoubleClick && IsEnabled()) {
        if (m_pManager)
            m_pManager->SendNotify(this, L"itemdbclick");
        Invalidate();
    } else if (event.type == MouseEnter) {
        ApplyItemTextColor(true);
    } else if (event.type == MouseLeave) {
        ApplyItemTextColor(false);
    }
}

bool CTreeNodeUI::Select(bool bSelect)
{
    const bool bResult = CListContainerElementUI::Select(bSelect);
    // Unlike hovering, this sets the selected colour even when it is 0.
    pItemButton->SetTextColor(IsSelected() ? m_dwSelItemTextColor : m_dwItemTextColor);
    return bResult;
}

bool CTreeNodeUI::Add(CControlUI* pControl)
{
    // Nodes join the tree; any other control is placed in the node as a container.
    if (CTreeNodeUI* pNode = AsNode(pControl))
        return AddChildNode(pNode);
    return CListContainerElementUI::Add(pControl);
}

bool CTreeNodeUI::Remove(CControlUI* pControl)
{
    if (CTreeNodeUI* pNode = AsNode(pControl))
        return RemoveAt(pNode);
    return CListContainerElementUI::Remove(pControl);
}

void CTreeNodeUI::CalLocation(CTreeNodeUI* pTreeNode)
{
    // The child's strip is shown and made one kIndentStep wider than this node's, which is what
    // indents it.
    pTreeNode->GetDottedLine()->SetVisible(true);
    pTreeNode->GetDottedLine()->SetFixedWidth(pDottedLine->GetFixedWidth() + kIndentStep);
    pTreeNode->SetParentNode(this);
    // The child's item button joins this node's item button group.
    pTreeNode->GetItemButton()->SetGroup(pItemButton->GetGroup());
    // The child takes this node's view, so its own children will also go into the view.
    pTreeNode->SetTreeView(pTreeView_);
}

bool CTreeNodeUI::AddChildNode(CTreeNodeUI* pControl)
{
    // The class must be exactly "TreeNodeUI"; other controls are refused and nothing changes.
    if (!pControl || wcscmp(pControl->GetClass(), L"TreeNodeUI") != 0)
        return false;
    CalLocation(pControl);

    bool bAdded = true;
    if (pTreeView_) {
        // After this node's whole sub-tree.
        CTreeNodeUI* pLast = mTreeNodes.IsEmpty() ? nullptr : static_cast<CTreeNodeUI*>(mTreeNodes[mTreeNodes.GetSize() - 1]);
        CTreeNodeUI* pAfter = pLast ? pLast->GetLastNode() : nullptr;
        // Without children, or with only null entries, the new row goes straight after this node.
        if (!pAfter)
            pAfter = this;
        bAdded = pTreeView_->AddAt(pControl, pAfter->GetTreeIndex() + 1) >= 0;
    }
    // A failed view insert leaves mTreeNodes untouched; without a view the node is only recorded
    // here.
    if (!bAdded)
        return false;
    // A new child starts visible only while this node is expanded.
    pControl->SetVisible(pFolderButton->IsSelected());
    return mTreeNodes.Add(pControl);
}

bool CTreeNodeUI::AddAt(CControlUI* pControl, int iIndex)
{
    CTreeNodeUI* pNode = AsNode(pControl);
    if (!pNode)
        return false;
    // Out-of-range indices are clamped, so any index from the child count up means append.
    if (iIndex < 0)
        iIndex = 0;
    if (iIndex > mTreeNodes.GetSize())
        iIndex = mTreeNodes.GetSize();
    // Appending is adding after the last child's sub-tree.
    if (iIndex == mTreeNodes.GetSize())
        return AddChildNode(pNode);

    auto* pBefore = static_cast<CTreeNodeUI*>(mTreeNodes[iIndex]);
    CalLocation(pNode);
    // The new row takes the place of the row of the child it goes before, which moves that child
    // and its sub-tree down.
    if (pTreeView_ && pTreeView_->AddAt(pNode, pBefore->GetTreeIndex()) < 0)
        return false;
    if (!mTreeNodes.InsertAt(iIndex, pNode))
        return false;
    pNode->SetVisible(pFolderButton->IsSelected());
    return true;
}

bool CTreeNodeUI::RemoveAt(CTreeNodeUI* pControl)
{
    // A node that is not a direct child gives false and nothing is removed.
    const int iIndex = mTreeNodes.Find(pControl);
    if (iIndex < 0)
        return false;
    // Depth first: the sub-tree goes before the node.
    while (pControl->IsHasChild())
        pControl->RemoveAt(pControl->GetChildNode(0));
    // Looked up again by value, since the recursive removals touch only the child's own list.
    mTreeNodes.Remove(mTreeNodes.Find(pControl));
    if (pTreeView_)
        pTreeView_->Remove(pControl);
    return true;
}

CTreeNodeUI* CTreeNodeUI::GetChildNode(int iIndex) const
{
    if (iIndex < 0 || iIndex >= mTreeNodes.GetSize())
        return nullptr;
    return static_cast<CTreeNodeUI*>(mTreeNodes[iIndex]);
}

// Follows the last child down level by level; for example, children A and B with B holding B1
// gives B1.
CTreeNodeUI* CTreeNodeUI::GetLastNode()
{
    if (!IsHasChild())
        return this;
    CTreeNodeUI* pLast = nullptr;
    for (int i = 0; i < mTreeNodes.GetSize(); ++i)
        if (auto* pChild = static_cast<CTreeNodeUI*>(mTreeNodes[i]))
            pLast = pChild->IsHasChild() ? pChild->GetLastNode() : pChild;
    return pLast;
}

int CTreeNodeUI::GetTreeIndex() const
{
    if (!pTreeView_)
        return -1;
    // A linear search of the view's rows, so it costs as much as the view has rows.
    for (int i = 0; i < pTreeView_->GetCount(); ++i)
        if (pTreeView_->GetItemAt(i) == this)
            return i;
    return -1;
}

int CTreeNodeUI::GetNodeIndex() const
{
    // A top-level node gives its view row instead, which counts every row above it and not only
    // its siblings.
    if (!pParentTreeNode_)
        return pTreeView_ ? GetTreeIndex() : -1;
    return pParentTreeNode_->mTreeNodes.Find(const_cast<CTreeNodeUI*>(this));
}

void CTreeNodeUI::SetItemText(LPCWSTR pstrValue)
{
    pItemButton->SetText(pstrValue);
}

CSkinString CTreeNodeUI::GetItemText() const
{
    return pItemButton->GetText();
}

void CTreeNodeUI::CheckBoxSelected(bool bSelected)
{
    // Only a change is told, so that checking a sub-tree does not tell
    // every node again and again.
    if (pCheckBox->IsSelected() != bSelected)
        pCheckBox->Selected(bSelected);
}

// Reads the check box itself, so it reflects clicks as well as CheckBoxSelected.
bool CTreeNodeUI::IsCheckBoxSelected() const
{
    return pCheckBox->IsSelected();
}

void CTreeNodeUI::IsAllChildChecked()
{
    // A node without children keeps its state; only direct children are counted, not deeper
    // levels.
    if (mTreeNodes.IsEmpty())
        return;
    int nChecked = 0;
    for (int i = 0; i < mTreeNodes.GetSize(); ++i)
        if (static_cast<CTreeNodeUI*>(mTreeNodes[i])->IsCheckBoxSelected())
            ++nChecked;
    if (nChecked == mTreeNodes.GetSize() && !IsCheckBoxSelected())
        CheckBoxSelected(true);
    else if (nChecked == 0 && IsCheckBoxSelected())
        CheckBoxSelected(false);
}

void CTreeNodeUI::SetVisibleFolderBtn(bool bIsVisible)
{
    pFolderButton->SetVisible(bIsVisible);
}

bool CTreeNodeUI::GetVisibleFolderBtn() const
{
    return pFolderButton->IsVisible();
}

void CTreeNodeUI::SetVisibleCheckBtn(bool bIsVisible)
{
    pCheckBox->SetVisible(bIsVisible);
}

bool CTreeNodeUI::GetVisibleCheckBtn() const
{
    return pCheckBox->IsVisible();
}

void CTreeNodeUI::SetItemTextColor(DWORD dwItemTextColor)
{
    m_dwItemTextColor = dwItemTextColor;
    // The plain colour is applied at once; the three colours set below only mark the node for
    // repaint and take effect on the next hover or selection change.
    pItemButton->SetTextColor(m_dwItemTextColor);
}

void CTreeNodeUI::SetItemHotTextColor(DWORD dwItemHotTextColor)
{
    m_dwItemHotTextColor = dwItemHotTextColor;
    Invalidate();
}

void CTreeNodeUI::SetSelItemTextColor(DWORD dwSelItemTextColor)
{
    m_dwSelItemTextColor = dwSelItemTextColor;
    Invalidate();
}

void CTreeNodeUI::SetSelItemHotTextColor(DWORD dwSelHotItemTextColor)
{
    m_dwSelItemHotTextColor = dwSelHotItemTextColor;
    Invalidate();
}

void CTreeNodeUI::SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue)
{
    using namespace attribute;
    static constexpr auto kAttributes = MakeAttributeTable<CTreeNodeUI>({
        {L"text", Text<&CTreeNodeUI::SetItemText>},
        {L"horizattr", [](CTreeNodeUI& node, LPCWSTR v) { node.GetTreeNodeHoriznotal()->ApplyAttributeList(v); }},
        {L"dotlineattr", [](CTreeNodeUI& node, LPCWSTR v) { node.GetDottedLine()->ApplyAttributeList(v); }},
        {L"folderattr", [](CTreeNodeUI& node, LPCWSTR v) { node.GetFolderButton()->ApplyAttributeList(v); }},
        {L"checkboxattr", [](CTreeNodeUI& node, LPCWSTR v) { node.GetCheckBox()->ApplyAttributeList(v); }},
        {L"itemattr", [](CTreeNodeUI& node, LPCWSTR v) { node.GetItemButton()->ApplyAttributeList(v); }},
        {L"itemtextcolor", Color<&CTreeNodeUI::SetItemTextColor>},
        {L"itemhottextcolor", Color<&CTreeNodeUI::SetItemHotTextColor>},
        {L"selitemtextcolor", Color<&CTreeNodeUI::SetSelItemTextColor>},
        {L"selitemhottextcolor", Color<&CTreeNodeUI::SetSelItemHotTextColor>},
        {L"defaultexpand",
         [](CTreeNodeUI& node, LPCWSTR v) { node.GetFolderButton()->Selected(ParseAttributeBool(v)); }},
    });
    // Attributes not in the table go to the list element.
    if (!kAttributes.Apply(*this, pstrName, pstrValue))
        CListContainerElementUI::SetAttribute(pstrName, pstrValue);
}

} // namespace SkinUI
