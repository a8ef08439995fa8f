// Tree views built from nested TreeNode elements in a real window: the
// rows in display order and their indents, collapsing and expanding
// through nested nodes, check boxes that follow their sub-trees and
// parents, the double click on a node, and adding and removing nodes with
// their sub-trees.
#include "SkinUI/control/CheckBoxUI.h"
#include "SkinUI/control/LabelUI.h"
#include "SkinUI/control/ListHeaderUI.h"
#include "SkinUI/control/OptionUI.h"
#include "SkinUI/control/TreeNodeUI.h"
#include "SkinUI/control/TreeViewUI.h"
#include "support/SkinWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kestrova::test;
using namespace SkinUI;

namespace {

class TreeViewTest : public SkinMarkupTest {
protected:
    // a (expanded)
    //   a1 (expanded)
    //     a1x
    //   a2
    // b
    void SetUp() override
    {
        SkinMarkupTest::SetUp();
        Build(L"<TreeView name=\"tree\" visiblecheckbtn=\"true\">"
              L"<TreeNode name=\"a\" text=\"a\" defaultexpand=\"true\">"
              L"<TreeNode name=\"a1\" text=\"a1\" defaultexpand=\"true\"><TreeNode name=\"a1x\" text=\"a1x\"/></TreeNode>"
              L"<TreeNode name=\"a2\" text=\"a2\"/></TreeNode>"
              L"<TreeNode name=\"b\" text=\"b\"/></TreeView>");
        tree = Find<CTreeViewUI>(L"tree");
        ASSERT_NE(tree, nullptr);
    }
    CTreeNodeUI* Node(LPCWSTR name) { return Find<CTreeNodeUI>(name); }
    // The rows' texts in display order.
    std::vector<std::wstring> Rows()
    {
        std::vector<std::wstring> rows;
        for (int i = 0; i < tree->GetCount(); ++i)
            rows.push_back(static_cast<CTreeNodeUI*>(tree->GetItemAt(i))->GetItemText().GetData());
        return rows;
    }
    std::vector<std::wstring> VisibleRows()
    {
        std::vector<std::wstring> rows;
        for (int i = 0; i < tree->GetCount(); ++i)
            if (tree->GetItemAt(i)->IsVisible())
                rows.push_back(static_cast<CTreeNodeUI*>(tree->GetItemAt(i))->GetItemText().GetData());
        return rows;
    }
    void ExpectConsecutiveIndices()
    {
        for (int i = 0; i < tree->GetCount(); ++i)
            EXPECT_EQ(static_cast<CTreeNodeUI*>(tree->GetItemAt(i))->GetIndex(), i);
    }
    using Rows_t = std::vector<std::wstring>;

    CTreeViewUI* tree = nullptr;
};

TEST_F(TreeViewTest, RowsComeInDisplayOrderIndentedByLevel)
{
    EXPECT_EQ(Rows(), (Rows_t{L"a", L"a1", L"a1x", L"a2", L"b"}));
    EXPECT_FALSE(tree->GetHeader()->IsVisible());
    struct {
        LPCWSTR name;
        int indent;
        bool stripShown;
        int nodeIndex;
        LPCWSTR parent;
    } const cases[] = {
        {L"a", 2, false, 0, nullptr}, {L"a1", 18, true, 0, L"a"}, {L"a1x", 34, true, 0, L"a1"},
        {L"a2", 18, true, 1, L"a"},   {L"b", 2, false, 4, nullptr},
    };
    for (const auto& c : cases) {
        CTreeNodeUI* node = Node(c.name);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->GetDottedLine()->GetFixedWidth(), c.indent) << node->GetItemText().GetData();
        EXPECT_EQ(node->GetDottedLine()->IsVisible(), c.stripShown);
        EXPECT_EQ(node->GetNodeIndex(), c.nodeIndex);
        EXPECT_EQ(node->GetParentNode(), c.parent ? Node(c.parent) : nullptr);
        EXPECT_EQ(node->GetTreeView(), tree);
        EXPECT_TRUE(node->GetVisibleCheckBtn());
    }
    // Folders show on nodes with children only.
    EXPECT_TRUE(Node(L"a")->GetVisibleFolderBtn());
    EXPECT_FALSE(Node(L"b")->GetVisibleFolderBtn());
    // The row of the first node is on the screen where the list put it.
    EXPECT_EQ(Node(L"a")->GetPos().top, 0);
    EXPECT_EQ(Node(L"a1")->GetPos().top, 18);

    // A node made with a parent that is not a node has an empty row.
    CListContainerElementUI notANode;
    CTreeNodeUI orphan(&notANode);
    EXPECT_EQ(orphan.GetTreeNodeHoriznotal()->GetCount(), 0);
}

TEST_F(TreeViewTest, CollapsingAndExpandingGoesThroughExpandedNodesOnly)
{
    Node(L"a")->GetFolderButton()->Selected(false);
    EXPECT_EQ(VisibleRows(), (Rows_t{L"a", L"b"}));
    EXPECT_FALSE(Node(L"a")->GetVisibleTag());
    Node(L"a")->GetFolderButton()->Selected(true);
    EXPECT_EQ(VisibleRows(), (Rows_t{L"a", L"a1", L"a1x", L"a2", L"b"}));

    // A collapsed child keeps its own children hidden when its parent
    // opens again.
    Node(L"a1")->GetFolderButton()->Selected(false);
    EXPECT_EQ(VisibleRows(), (Rows_t{L"a", L"a1", L"a2", L"b"}));
    Node(L"a")->GetFolderButton()->Selected(false);
    Node(L"a")->GetFolderButton()->Selected(true);
    EXPECT_EQ(VisibleRows(), (Rows_t{L"a", L"a1", L"a2", L"b"}));
    // The rows close up.
    window.pm.NeedUpdate();
    window.Repaint();
    EXPECT_EQ(Node(L"a2")->GetPos().top, 36);
}

TEST_F(TreeViewTest, ACheckGoesDownToTheSubTreeAndUpWhenAllSiblingsAgree)
{
    Node(L"a")->CheckBoxSelected(true);
    for (LPCWSTR name : {L"a1", L"a1x", L"a2"})
        EXPECT_TRUE(Node(name)->IsCheckBoxSelected()) << name;
    EXPECT_FALSE(Node(L"b")->IsCheckBoxSelected());

    // The only child cleared clears its parent; a mixed level leaves the
    // grandparent as it was.
    Node(L"a1x")->CheckBoxSelected(false);
    EXPECT_FALSE(Node(L"a1")->IsCheckBoxSelected());
    EXPECT_TRUE(Node(L"a")->IsCheckBoxSelected());
    Node(L"a2")->CheckBoxSelected(false);
    EXPECT_FALSE(Node(L"a")->IsCheckBoxSelected());

    // The last sibling checked checks the parent, and that the
    // grandparent.
    Node(L"a2")->CheckBoxSelected(true);
    EXPECT_FALSE(Node(L"a")->IsCheckBoxSelected());
    Node(L"a1x")->CheckBoxSelected(true);
    EXPECT_TRUE(Node(L"a1")->IsCheckBoxSelected());
    EXPECT_TRUE(Node(L"a")->IsCheckBoxSelected());

    // A real click on a check box.
    CCheckBoxUI* box = Node(L"b")->GetCheckBox();
    const RECT rc = box->GetPos();
    Click((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
    EXPECT_TRUE(Node(L"b")->IsCheckBoxSelected());
}

int g_laterHandlerCalls = 0;

bool LaterHandler(void*)
{
    ++g_laterHandlerCalls;
    return true;
}

TEST_F(TreeViewTest, ADoubleClickTogglesTheFolderAndLeavesOtherNotificationsToLaterHandlers)
{
    CTreeNodeUI* a = Node(L"a");
    g_laterHandlerCalls = 0;
    a->NotifyHandlers += LaterHandler;
    const RECT rc = a->GetItemButton()->GetPos();
    const int x = (rc.left + rc.right) / 2;
    const int y = (rc.top + rc.bottom) / 2;
    Mouse(WM_LBUTTONDOWN, x, y);
    Mouse(WM_LBUTTONUP, x, y);
    EXPECT_TRUE(a->IsSelected());
    EXPECT_EQ(g_laterHandlerCalls, 1);  // "itemclick"
    Mouse(WM_LBUTTONDBLCLK, x, y);
    Mouse(WM_LBUTTONUP, x, y);
    EXPECT_FALSE(a->GetFolderButton()->IsSelected());
    EXPECT_EQ(VisibleRows(), (Rows_t{L"a", L"b"}));
    EXPECT_GE(Count(L"itemdbclick"), 1u);
}

TEST_F(TreeViewTest, RemovingTakesTheSubTreeAndTheParentsLinkAlong)
{
    // A leaf by index.
    EXPECT_TRUE(tree->RemoveAt(3));
    EXPECT_EQ(Rows(), (Rows_t{L"a", L"a1", L"a1x", L"b"}));
    EXPECT_EQ(Node(L"a")->GetCountChild(), 1);
    EXPECT_FALSE(tree->RemoveAt(9));
    EXPECT_FALSE(tree->RemoveAt(-1));
    ExpectConsecutiveIndices();

    // A nested node with its child.
    CTreeNodeUI* a = Node(L"a");
    EXPECT_TRUE(tree->Remove(Node(L"a1")));
    EXPECT_EQ(Rows(), (Rows_t{L"a", L"b"}));
    EXPECT_EQ(a->GetCountChild(), 0);
    EXPECT_EQ(a->GetChildNode(0), nullptr);
    ExpectConsecutiveIndices();

    // A top-level node with its sub-tree.
    auto* c = new CTreeNodeUI;
    c->SetItemText(L"c");
    auto* c1 = new CTreeNodeUI;
    c1->SetItemText(L"c1");
    ASSERT_TRUE(tree->Add(c));
    ASSERT_TRUE(c->AddChildNode(c1));
    EXPECT_EQ(Rows(), (Rows_t{L"a", L"b", L"c", L"c1"}));
    EXPECT_TRUE(tree->RemoveAt(2));
    EXPECT_EQ(Rows(), (Rows_t{L"a", L"b"}));
}

TEST_F(TreeViewTest, NodesAddedToANodeGoAfterItsWholeSubTree)
{
    CTreeNodeUI* a = Node(L"a");
    auto make = [](LPCWSTR text) {
        auto* node = new CTreeNodeUI;
        node->SetItemText(text);
        return node;
    };
    // Appending after a2, which has no children, then after a2's child.
    ASSERT_TRUE(Node(L"a2")->AddChildNode(make(L"a2x")));
    ASSERT_TRUE(a->AddAt(make(L"a3"), a->GetCountChild()));
    EXPECT_EQ(Rows(), (Rows_t{L"a", L"a1", L"a1x", L"a2", L"a2x", L"a3", L"b"}));
    // Inserting before a child puts it before that child's row.
    ASSERT_TRUE(a->AddAt(make(L"a0"), 0));
    EXPECT_EQ(Rows(), (Rows_t{L"a", L"a0", L"a1", L"a1x", L"a2", L"a2x", L"a3", L"b"}));
    EXPECT_EQ(a->GetCountChild(), 4);
    EXPECT_EQ(a->GetChildNode(0)->GetItemText(), L"a0");
    EXPECT_EQ(Node(L"a1x")->GetTreeIndex(), 3);
    ExpectConsecutiveIndices();
    // Not a node.
    EXPECT_FALSE(a->AddChildNode(nullptr));
    CListContainerElementUI* notANode = new CListContainerElementUI;
    EXPECT_FALSE(a->AddAt(notANode, 0));
    delete notANode;
}

} // namespace
