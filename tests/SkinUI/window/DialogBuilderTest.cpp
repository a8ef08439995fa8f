// The dialog builder: resources registered with the manager (fonts, the
// first default list of a tag, which element attributes override), the
// Window attributes, Include with a count, a missing and a self-including
// source, module resources, tag names matched exactly with unknown tags
// left to the callback, a child under a parent that cannot hold it, child
// layouts, building without a manager, and what the manager lent during a
// build leaves behind.
#include "SkinUI/control/ChildLayoutUI.h"
#include "SkinUI/control/ContainerUI.h"
#include "SkinUI/control/OptionUI.h"
#include "SkinUI/control/TabLayoutUI.h"
#include "SkinUI/control/VerticalLayoutUI.h"
#include "SkinUI/window/DialogBuilder.h"
#include "support/SkinResourceFolder.h"
#include "support/SkinWindow.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace kestrova::test;
using namespace SkinUI;

namespace {

int g_created = 0;
int g_destroyed = 0;

// Makes the tags the built-in table does not know, and remembers them.
class RecordingCallback : public IDialogBuilderCallback {
public:
    CControlUI* CreateControl(LPCWSTR pstrClass) override
    {
        asked.emplace_back(pstrClass);
        if (std::wstring(pstrClass) == L"control" || std::wstring(pstrClass) == L"Tracked") {
            ++g_created;
            auto* control = new CControlUI;
            control->DestroyHandlers += [](void*) {
                ++g_destroyed;
                return true;
            };
            return control;
        }
        return nullptr;
    }
    std::vector<std::wstring> asked;
};

// How many vertical layouts and plain controls a tree holds, and how
// deeply the layouts nest.
struct TreeShape {
    int layouts = 0;
    int controls = 0;
    int layoutDepth = 0;
};

TreeShape ShapeOf(CControlUI* control)
{
    TreeShape shape;
    const bool isLayout = control->GetInterface(L"VerticalLayout") != nullptr;
    if (isLayout)
        shape.layouts = 1;
    else if (std::wstring(control->GetClass()) == L"ControlUI")
        shape.controls = 1;
    if (auto* container = static_cast<CContainerUI*>(control->GetInterface(L"Container"))) {
        for (int i = 0; i < container->GetCount(); ++i) {
            const TreeShape child = ShapeOf(container->GetItemAt(i));
            shape.layouts += child.layouts;
            shape.controls += child.controls;
            shape.layoutDepth = std::max(shape.layoutDepth, child.layoutDepth);
        }
    }
    if (isLayout)
        ++shape.layoutDepth;
    return shape;
}

class DialogBuilderTest : public SkinResourceFolderTest {
protected:
    void SetUp() override
    {
        SkinResourceFolderTest::SetUp();
        CPaintManagerUI::SetInstance(::GetModuleHandleW(nullptr));
        g_created = 0;
        g_destroyed = 0;
        ASSERT_TRUE(window.CreatePopup(0, 0, 100, 100));
    }
    void Write(const std::string& name, const std::string& text) { WriteFileBytes(File(name), text); }
    CControlUI* Build(LPCWSTR xml, CPaintManagerUI* pManager = nullptr)
    {
        CDialogBuilder builder;
        return builder.Create(xml, nullptr, &callback, pManager ? pManager : &window.pm);
    }

    SkinTestWindow window;
    RecordingCallback callback;
};

TEST_F(DialogBuilderTest, FontsAndDefaultListsGoToTheManagerAndElementsOverrideTheirDefaults)
{
    CControlUI* root = Build(LR"(<Window>
        <Font name="Serif" size="14" bold="True" />
        <Font name="Sans" size="16" italic="true" default="true" />
        <Font size="9" />
        <Default name="Control" value="width=&quot;40&quot; height=&quot;20&quot;" />
        <Default name="Control" value="width=&quot;99&quot;" />
        <VerticalLayout><Control height="25" /></VerticalLayout>
    </Window>)");
    ASSERT_NE(root, nullptr);
    // A font needs a name; "True" is not true.
    ASSERT_EQ(window.pm.GetCustomFontCount(), 2u);
    EXPECT_FALSE(window.pm.GetFontInfo(0)->bBold);
    EXPECT_EQ(window.pm.GetFontInfo(0)->iSize, 14);
    EXPECT_EQ(window.pm.GetDefaultFontInfo()->iSize, 16);
    EXPECT_TRUE(window.pm.GetDefaultFontInfo()->bItalic);
    // The first list of a tag is kept, and the element's own attribute
    // comes after it.
    CControlUI* control = static_cast<CContainerUI*>(root)->GetItemAt(0);
    EXPECT_EQ(control->GetFixedWidth(), 40);
    EXPECT_EQ(control->GetFixedHeight(), 25);
    // The built tree is not attached: its controls have no manager yet.
    EXPECT_EQ(control->GetManager(), nullptr);
    delete root;
}

TEST_F(DialogBuilderTest, WindowAttributesSetUpTheWindowOnlyForAWindowRoot)
{
    CControlUI* root = Build(LR"(<Window size="300,200" caption="0,0,0,30" sizebox="4,5,6,7" roundcorner="5,5"
        mininfo="100,80" maxinfo="800,600" alpha="200" defaultfontcolor="#FF112233" shadowsize="6"
        showshadow="true" unknown="1"><Control /></Window>)");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(window.pm.GetInitSize().cx, 300);
    EXPECT_EQ(window.pm.GetCaptionRect(), (RECT{0, 0, 0, 30}));
    EXPECT_EQ(window.pm.GetSizeBox(), (RECT{4, 5, 6, 7}));
    EXPECT_EQ(window.pm.GetRoundCorner().cx, 5);
    EXPECT_EQ(window.pm.GetMinInfo().cy, 80);
    EXPECT_EQ(window.pm.GetMaxInfo().cx, 800);
    EXPECT_EQ(window.pm.GetTransparent(), 200);
    EXPECT_EQ(window.pm.GetDefaultFontColor(), 0xFF112233u);
    EXPECT_EQ(window.pm.GetShadow()->GetSize(), 6);
    EXPECT_TRUE(window.pm.GetShadow()->IsShowShadow());
    // The window is sized at once, as no tree is attached yet.
    RECT rc = {0, 0, 0, 0};
    ::GetClientRect(window, &rc);
    EXPECT_EQ(rc.right, 300);
    delete root;

    // Another root name: resources still count, window settings do not.
    SkinTestWindow other;
    ASSERT_TRUE(other.CreatePopup(0, 0, 50, 50));
    root = Build(LR"(<Dialog size="400,400"><Default name="Control" value="width=&quot;7&quot;" />
        <Control /></Dialog>)",
                 &other.pm);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(other.pm.GetInitSize().cx, 0);
    EXPECT_EQ(root->GetFixedWidth(), 7);
    delete root;
}

TEST_F(DialogBuilderTest, IncludesBuildTheirRootsChildrenIntoTheParentCountTimes)
{
    Write("row.xml", R"(<Fragment><Font name="Mono" size="11" /><Control name="row" height="20" /></Fragment>)");
    CControlUI* root = Build(LR"(<Window><VerticalLayout>
        <Include source="row.xml" count="3" />
        <Include source="missing.xml" />
        <Include />
        <Control name="after" />
    </VerticalLayout></Window>)");
    ASSERT_NE(root, nullptr);
    auto* layout = static_cast<CContainerUI*>(root);
    ASSERT_EQ(layout->GetCount(), 4);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(layout->GetItemAt(i)->GetName(), CSkinString(L"row"));
    // A missing source builds nothing and the build goes on.
    EXPECT_EQ(layout->GetItemAt(3)->GetName(), CSkinString(L"after"));
    // The included document's resources are registered as its own.
    EXPECT_TRUE(window.pm.FindFont(L"Mono", 11, false, false, false));
    delete root;
}

TEST_F(DialogBuilderTest, ASelfIncludeEndsAtTheNestingLimit)
{
    Write("self.xml", R"(<Window><VerticalLayout><Control /><Include source="self.xml" /></VerticalLayout></Window>)");
    CControlUI* root = Build(L"self.xml");
    ASSERT_NE(root, nullptr);
    // Each document nests a layout in the previous one, until the cut.
    int depth = 0;
    for (CControlUI* level = root; level; ++depth) {
        auto* container = static_cast<CContainerUI*>(level->GetInterface(L"Container"));
        level = container && container->GetCount() > 1 ? container->GetItemAt(1) : nullptr;
    }
    EXPECT_EQ(depth, CDialogBuilder::kMaxDocumentNesting);
    delete root;

    // Two files that include each other, many times over, end at both
    // limits. Documents nest 16 deep (a.xml at the odd depths, each with a
    // layout, b.xml at the even ones, each with a control after its
    // includes), and every document asked for counts against the build's
    // 4096, a refused one too: a b.xml at depth 16 costs 51, itself and its
    // 50 refused includes. The first a.xml at depth 15 takes 50 of them, the
    // second gets 30 before the build runs out, and the seven b.xml still
    // open above them add their controls on the way back.
    Write("a.xml", R"(<A><VerticalLayout><Include source="b.xml" count="50" /></VerticalLayout></A>)");
    Write("b.xml", R"(<B><Include source="a.xml" count="50" /><Control /></B>)");
    root = Build(L"a.xml");
    ASSERT_NE(root, nullptr);
    const TreeShape shape = ShapeOf(root);
    EXPECT_EQ(shape.layouts, 9);
    EXPECT_EQ(shape.controls, 50 + 30 + 7);
    EXPECT_EQ(shape.layoutDepth, 8);
    delete root;
}

TEST_F(DialogBuilderTest, ModuleResourcesIncludeResourcesOfTheirOwnType)
{
    CDialogBuilder builder;
    CControlUI* root = builder.Create(STRINGorID(20u), L"skin", nullptr, &window.pm);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetName(), CSkinString(L"main"));
    auto* layout = static_cast<CContainerUI*>(root);
    ASSERT_EQ(layout->GetCount(), 2);
    EXPECT_EQ(layout->GetItemAt(1)->GetFixedHeight(), 20);
    delete root;
    CDialogBuilder missing;
    EXPECT_EQ(missing.Create(STRINGorID(99u), L"skin"), nullptr);
}

TEST_F(DialogBuilderTest, TagNamesAreExactAndUnknownTagsGoToTheCallback)
{
    CControlUI* root = Build(LR"(<Window><Container>
        <control name="lower" /><Nobody><Control /></Nobody><Control name="known" />
    </Container><Control /></Window>)");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(callback.asked, (std::vector<std::wstring>{L"control", L"Nobody"}));
    auto* container = static_cast<CContainerUI*>(root);
    // The unknown tag is skipped with its whole subtree.
    ASSERT_EQ(container->GetCount(), 2);
    EXPECT_EQ(container->GetItemAt(0)->GetName(), CSkinString(L"lower"));
    EXPECT_EQ(container->GetItemAt(1)->GetName(), CSkinString(L"known"));
    EXPECT_STREQ(container->GetClass(), L"ContainerUI");
    delete root;
}

TEST_F(DialogBuilderTest, AChildOfAControlThatHoldsNoChildrenIsDestroyedAndEndsItsLevel)
{
    CControlUI* root = Build(L"<Window><Control><Tracked /><Tracked /></Control><Control name=\"next\" /></Window>");
    ASSERT_NE(root, nullptr);
    // The first child was made and destroyed; the level ended before the
    // second.
    EXPECT_EQ(g_created, 1);
    EXPECT_EQ(g_destroyed, 1);
    delete root;
}

TEST_F(DialogBuilderTest, WithoutAManagerOnlyControlsAreBuilt)
{
    CDialogBuilder builder;
    CControlUI* root = builder.Create(LR"(<Window size="300,300"><Font name="Sans" size="30" default="true" />
        <Default name="Control" value="width=&quot;7&quot;" /><TabLayout selectedid="1"><Control /><Control />
        </TabLayout></Window>)");
    ASSERT_NE(root, nullptr);
    auto* tabs = static_cast<CTabLayoutUI*>(root->GetInterface(L"TabLayout"));
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->GetCurSel(), 1);
    EXPECT_EQ(tabs->GetItemAt(0)->GetFixedWidth(), 0);
    delete root;
}

TEST_F(DialogBuilderTest, AFileThatDoesNotLoadGivesNullAndItsReason)
{
    CDialogBuilder builder;
    EXPECT_EQ(builder.Create(L"nowhere.xml", nullptr, nullptr, &window.pm), nullptr);
    WCHAR message[100] = {0};
    builder.GetLastErrorMessage(message, 100);
    EXPECT_STREQ(message, L"Error opening file");

    // The location starts at the closing tag that does not match.
    CDialogBuilder broken;
    EXPECT_EQ(broken.Create(L"<Window><Control></Window>"), nullptr);
    WCHAR location[100] = {0};
    broken.GetLastErrorMessage(message, 100);
    broken.GetLastErrorLocation(location, 100);
    EXPECT_STREQ(message, L"Unmatched closing tag");
    EXPECT_EQ(std::wstring(location).rfind(L"Window>", 0), 0u) << location;
}

TEST_F(DialogBuilderTest, AChildLayoutBuildsItsFileWhenItIsAttachedAndAnEndlessOneEnds)
{
    Write("page.xml", R"(<Page><HorizontalLayout name="content"><Control /></HorizontalLayout></Page>)");
    Write("loop.xml", R"(<Page><ChildLayout xmlfile="loop.xml" /></Page>)");
    CControlUI* root = Build(LR"(<Window><VerticalLayout><ChildLayout name="child" xmlfile="page.xml" />
        <ChildLayout name="loop" xmlfile="loop.xml" /></VerticalLayout></Window>)");
    ASSERT_NE(root, nullptr);
    auto* child = static_cast<CChildLayoutUI*>(static_cast<CContainerUI*>(root)->GetItemAt(0));
    EXPECT_EQ(child->GetCount(), 0);
    EXPECT_EQ(child->GetInterface(L"IContainer"), nullptr);
    window.pm.AttachDialog(root);
    ASSERT_EQ(child->GetCount(), 1);
    EXPECT_EQ(child->GetItemAt(0)->GetName(), CSkinString(L"content"));
    EXPECT_EQ(window.pm.FindControl(L"content"), child->GetItemAt(0));
    // The file that holds itself nests until the document nesting limit:
    // each level counts one document deeper than its parent and its file's
    // build one more, so the build of the 16th level is refused and that
    // level stays empty.
    int depth = 0;
    for (auto* level = static_cast<CChildLayoutUI*>(window.pm.FindControl(L"loop")); level && level->GetCount() > 0;
         level = static_cast<CChildLayoutUI*>(level->GetItemAt(0)->GetInterface(L"ChildLayout")))
        ++depth;
    EXPECT_EQ(depth, CDialogBuilder::kMaxDocumentNesting - 1);
}

} // namespace

// What leans on the manager while a tree is built, and what is left of it
// afterwards.
class BuilderManagerTest : public DialogBuilderTest {
protected:
    void SetUp() override
    {
        DialogBuilderTest::SetUp();
        window.pm.AddNotifier(&notifications);
    }
    // Every control of the tree, the root first.
    static void Collect(CControlUI* control, std::vector<CControlUI*>& all)
    {
        all.push_back(control);
        if (auto* container = static_cast<CContainerUI*>(control->GetInterface(L"Container")))
            for (int i = 0; i < container->GetCount(); ++i)
                Collect(container->GetItemAt(i), all);
    }
    NotifyLog notifications;
};

TEST_F(BuilderManagerTest, TheManagerIsLentForTheBuildAndTakenBackFromEveryControl)
{
    CControlUI* root = Build(LR"(<Window><VerticalLayout name="root">
        <TabLayout name="tabs" selectedid="1"><Button name="p0" /><Button name="p1" /></TabLayout>
        <HorizontalLayout><Option name="a" group="g" /><Option name="b" group="g" selected="true" /></HorizontalLayout>
    </VerticalLayout></Window>)");
    ASSERT_NE(root, nullptr);
    // The selected page took the focus while its tab layout was built, and
    // the selected option told of it.
    EXPECT_EQ(notifications.entries, (std::vector<LoggedNotify>{{L"setfocus", L"p1"},
                                                                {L"tabselect", L"tabs", 1},
                                                                {L"selectchanged", L"b"}}));
    // Nothing of the unattached tree stays with the manager: no focus, no
    // names, no groups.
    std::vector<CControlUI*> all;
    Collect(root, all);
    for (CControlUI* control : all)
        EXPECT_EQ(control->GetManager(), nullptr) << control->GetName().GetData();
    EXPECT_EQ(window.pm.GetFocus(), nullptr);
    EXPECT_EQ(window.pm.FindControl(L"a"), nullptr);
    EXPECT_EQ(window.pm.GetOptionGroup(L"g"), nullptr);

    // Attached, the tree is the manager's whole.
    ASSERT_TRUE(window.pm.AttachDialog(root));
    for (CControlUI* control : all)
        EXPECT_EQ(control->GetManager(), &window.pm) << control->GetName().GetData();
    auto* tabs = static_cast<CTabLayoutUI*>(window.pm.FindControl(L"tabs"));
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->GetCurSel(), 1);
    EXPECT_FALSE(window.pm.FindControl(L"p0")->IsVisible());
    ASSERT_NE(window.pm.GetOptionGroup(L"g"), nullptr);
    EXPECT_EQ(window.pm.GetOptionGroup(L"g")->GetSize(), 2);
    EXPECT_EQ(window.pm.FindControl(L"b")->GetParent()->GetParent(), root);
}

TEST_F(BuilderManagerTest, ATreeBuiltBesideAnAttachedOneLeavesTheAttachedNamesAlone)
{
    CControlUI* live = Build(L"<Window><VerticalLayout><Button name=\"x\" /><Option name=\"o\" group=\"g\" "
                             L"/></VerticalLayout></Window>");
    ASSERT_TRUE(window.pm.AttachDialog(live));
    CControlUI* liveX = window.pm.FindControl(L"x");
    ASSERT_NE(liveX, nullptr);
    liveX->SetFocus();
    ASSERT_EQ(window.pm.GetFocus(), liveX);

    CControlUI* other = Build(L"<Window><VerticalLayout><Button name=\"x\" /><Option name=\"o\" group=\"g\" "
                              L"/></VerticalLayout></Window>");
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(window.pm.FindControl(L"x"), liveX);
    EXPECT_EQ(window.pm.GetFocus(), liveX);
    ASSERT_NE(window.pm.GetOptionGroup(L"g"), nullptr);
    EXPECT_EQ(window.pm.GetOptionGroup(L"g")->GetSize(), 1);
    delete other;
    EXPECT_EQ(window.pm.FindControl(L"x"), liveX);
}

TEST_F(BuilderManagerTest, OfTwoOptionsOfAGroupMarkedSelectedTheLaterStaysSelected)
{
    CControlUI* root = Build(LR"(<Window><VerticalLayout>
        <HorizontalLayout><Option name="a" group="g" selected="true" /></HorizontalLayout>
        <Option name="b" group="g" selected="true" /><Option name="c" group="h" selected="true" />
    </VerticalLayout></Window>)");
    ASSERT_NE(root, nullptr);
    ASSERT_TRUE(window.pm.AttachDialog(root));
    EXPECT_FALSE(static_cast<COptionUI*>(window.pm.FindControl(L"a"))->IsSelected());
    EXPECT_TRUE(static_cast<COptionUI*>(window.pm.FindControl(L"b"))->IsSelected());
    EXPECT_TRUE(static_cast<COptionUI*>(window.pm.FindControl(L"c"))->IsSelected());
}

TEST_F(BuilderManagerTest, ControlsBuiltIntoAnAttachedContainerJoinItsWindow)
{
    CControlUI* root = Build(L"<Window><VerticalLayout name=\"root\" /></Window>");
    ASSERT_TRUE(window.pm.AttachDialog(root));
    CDialogBuilder builder;
    CControlUI* added = builder.Create(L"<Page><HorizontalLayout name=\"row\"><Button name=\"go\" /></HorizontalLayout>"
                                       L"<Button name=\"second\" /></Page>",
                                       nullptr, &callback, &window.pm, root);
    ASSERT_NE(added, nullptr);
    auto* container = static_cast<CContainerUI*>(root);
    ASSERT_EQ(container->GetCount(), 2);
    for (LPCWSTR name : {L"row", L"go", L"second"}) {
        CControlUI* control = window.pm.FindControl(name);
        ASSERT_NE(control, nullptr) << name;
        EXPECT_EQ(control->GetManager(), &window.pm) << name;
    }
    EXPECT_EQ(window.pm.FindControl(L"row")->GetParent(), root);
    EXPECT_EQ(window.pm.FindControl(L"go")->GetParent(), window.pm.FindControl(L"row"));
}
