// The container base: its child list and who destroys removed children,
// state its children share, hit-testing, mouse-disabled containers,
// painting children within the inset, and the named-descendant helpers.
#include "support/SkinWindow.h"

#include <gtest/gtest.h>

using namespace kestrova::test;
using namespace SkinUI;

namespace {

// Counts destroy-handler calls across a test. SetUp resets it to 0.
int g_destroyed = 0;

bool CountDestroyed(void*)
{
    ++g_destroyed;
    return true;
}

// A heap control that bumps g_destroyed when destroyed. Adding it to a container hands it over, so
// the count shows when the container deletes it.
LoggedControl* Counted(LPCWSTR name)
{
    auto* control = new LoggedControl(name);
    control->DestroyHandlers += CountDestroyed;
    return control;
}

// A container that logs the events reaching its DoEvent.
class LoggedContainer : public CContainerUI {
public:
    explicit LoggedContainer(LPCWSTR name) { SetName(name); }
    // Each event is logged before being passed on, so the base class still handles it. This is how
    // forwarding to the parent shows up in EventLog.
    void DoEvent(TEventUI& event) override
    {
        EventLog().push_back({GetName().GetData(), event.type, event.wParam});
        CContainerUI::DoEvent(event);
    }
};

// A list item as FindSelectable sees one.
class ListItem : public CControlUI {
public:
    // Answering the "ListItem" interface is what makes FindSelectable count this control. Plain
    // CControlUI children are passed over.
    LPVOID GetInterface(LPCWSTR pstrName) override
    {
        if (wcscmp(pstrName, L"ListItem") == 0)
            return this;
        return CControlUI::GetInterface(pstrName);
    }
};

class ContainerTest : public SkinWindowTest {
protected:
    void SetUp() override
    {
        SkinWindowTest::SetUp();
        g_destroyed = 0;
    }
};

TEST_F(ContainerTest, TheChildList)
{
    CContainerUI container;
    LoggedControl* a = Counted(L"a");
    LoggedControl* b = Counted(L"b");
    LoggedControl* c = Counted(L"c");
    EXPECT_FALSE(container.Add(nullptr));
    EXPECT_TRUE(container.Add(a));
    EXPECT_TRUE(container.Add(c));
    // Inserting at 1 between a and c gives the order a, b, c.
    EXPECT_TRUE(container.AddAt(b, 1));
    // Beyond the end the child is not taken; it stays the caller's.
    LoggedControl stray(L"stray");
    // Index 9 is past the end of the two children, so AddAt refuses. The stack object must not be
    // taken, since the container would otherwise try to destroy it.
    EXPECT_FALSE(container.AddAt(&stray, 9));
    EXPECT_EQ(container.GetCount(), 3);
    EXPECT_EQ(container.GetItemAt(0), a);
    EXPECT_EQ(container.GetItemAt(1), b);
    EXPECT_EQ(container.GetItemAt(-1), nullptr);
    EXPECT_EQ(container.GetItemIndex(c), 2);
    // Moving c to index 0 gives c, a, b.
    EXPECT_TRUE(container.SetItemIndex(c, 0));
    EXPECT_EQ(container.GetItemAt(0), c);
    // The container is not one of its own children, so it cannot be moved.
    EXPECT_FALSE(container.SetItemIndex(&container, 0));

    // Without a manager a removed child is destroyed at once.
    EXPECT_TRUE(container.Remove(b));
    EXPECT_EQ(g_destroyed, 1);
    EXPECT_FALSE(container.Remove(b));
    EXPECT_FALSE(container.RemoveAt(7));
    // RemoveAt(0) removes c, the front child since the move, which brings the count to 2.
    EXPECT_TRUE(container.RemoveAt(0));
    EXPECT_EQ(g_destroyed, 2);
}

TEST_F(ContainerTest, WithoutAutoDestroyRemovingDestroysNothing)
{
    CContainerUI container;
    // The children live on the stack, so auto-destroy must be off. Remove and RemoveAll then only
    // drop them from the list.
    container.SetAutoDestroy(false);
    LoggedControl a(L"a");
    LoggedControl b(L"b");
    container.Add(&a);
    container.Add(&b);
    container.Remove(&a);
    container.RemoveAll();
    EXPECT_EQ(container.GetCount(), 0);
}

TEST_F(ContainerTest, AHiddenContainersNewChildIsHiddenToo)
{
    CContainerUI container;
    // A child added to a hidden container is hidden too, showing the container shows it, and
    // disabling the container disables it.
    container.SetVisible(false);
    LoggedControl* a = Counted(L"a");
    container.Add(a);
    EXPECT_FALSE(a->IsVisible());
    container.SetVisible(true);
    EXPECT_TRUE(a->IsVisible());
    container.SetEnabled(false);
    EXPECT_FALSE(a->IsEnabled());
}

TEST_F(ContainerTest, AMouseDisabledContainerPassesMouseEventsToItsParent)
{
    SkinTestWindow window;
    ASSERT_TRUE(window.CreatePopup(0, 0, 60, 60));
    auto* parent = new LoggedContainer(L"parent");
    auto* child = new LoggedContainer(L"child");
    parent->Add(child);
    window.pm.AttachDialog(parent);
    // Only the child is mouse-disabled. Events go straight into its DoEvent, and the log must show
    // each one reaching the child and then the parent.
    child->SetMouseEnabled(false);
    TEventUI down;
    down.type = LeftButtonDown;
    down.wParam = MK_LBUTTON;
    child->DoEvent(down);
    TEventUI key;
    key.type = KeyDown;
    child->DoEvent(key);
    // The key goes up too, through the control base's default.
    EXPECT_EQ(EventLog(), (std::vector<LoggedEvent>{
                              {L"child", LeftButtonDown, MK_LBUTTON},
                              {L"parent", LeftButtonDown, MK_LBUTTON},
                              {L"child", KeyDown},
                              {L"parent", KeyDown},
                          }));
}

TEST_F(ContainerTest, HitTestingRespectsTheInsetAndMouseChild)
{
    SkinTestWindow window;
    ASSERT_TRUE(window.CreatePopup(0, 0, 100, 100));
    auto* root = new CContainerUI;
    // An inset of 10 on each side of a 100-wide window lays the plain child out from 10 to 90.
    root->SetInset(RECT{10, 10, 10, 10});
    auto* child = new LoggedControl(L"child");
    auto* floating = new LoggedControl(L"floating");
    // The floating child's 0,0,5,5 lies wholly inside the root's inset, where plain children never
    // go.
    floating->ApplyAttributeList(L"float=\"true\" pos=\"0,0,5,5\"");
    root->Add(child);
    root->Add(floating);
    window.pm.AttachDialog(root);
    ::UpdateWindow(window);
    EXPECT_EQ(child->GetPos().left, 10);
    EXPECT_EQ(child->GetPos().right, 90);
    EXPECT_EQ(window.pm.FindControl(POINT{50, 50}), child);
    // A floating child answers inside the inset, the container elsewhere.
    EXPECT_EQ(window.pm.FindControl(POINT{2, 2}), floating);
    // (7,50) is in the inset with no floating child there, so the root itself answers.
    EXPECT_EQ(window.pm.FindControl(POINT{7, 50}), root);
    // With mouse children off, the root answers even over its child.
    root->SetMouseChildEnabled(false);
    EXPECT_EQ(window.pm.FindControl(POINT{50, 50}), root);
}

TEST_F(ContainerTest, FloatingChildrenMayPaintOverTheInsetOthersAreClipped)
{
    SkinTestWindow window;
    ASSERT_TRUE(window.CreatePopup(0, 0, 60, 60));
    auto* root = new CContainerUI;
    // Colours are ARGB, while PixelAt returns only the RGB part.
    root->SetBkColor(0xFFFFFFFF);
    root->SetInset(RECT{10, 10, 10, 10});
    auto* inner = new CContainerUI;
    inner->SetBkColor(0xFF0000FF);
    inner->SetInset(RECT{10, 10, 10, 10});
    // A plain child placed over the inner container's inset by hand, and a
    // floating one there.
    auto* plain = new CControlUI;
    plain->SetBkColor(0xFFFF0000);
    auto* floating = new CControlUI;
    floating->ApplyAttributeList(L"float=\"true\" pos=\"0,0,10,10\" bkcolor=\"#FF00FF00\"");
    inner->Add(plain);
    inner->Add(floating);
    root->Add(inner);
    window.pm.AttachDialog(root);
    ::UpdateWindow(window);
    // The inner container sits at 10..50, so its inset leaves 20..40 for children. The hand-placed
    // rectangle 10..40 starts in that inset: at x = 12 it is clipped and the inner blue shows,
    // while at x = 32 it shows red. The floating child covers 10..20 and shows green.
    plain->SetPos(RECT{10, 25, 40, 40});
    ::UpdateWindow(window);
    EXPECT_EQ(window.PixelAt(5, 5), 0xFFFFFFu);  // root's inset
    EXPECT_EQ(window.PixelAt(12, 12), 0x00FF00u); // floating, in the inner inset
    EXPECT_EQ(window.PixelAt(12, 35), 0x0000FFu); // plain child clipped there
    EXPECT_EQ(window.PixelAt(32, 35), 0xFF0000u); // but shown inside
}

TEST_F(ContainerTest, FindSelectable)
{
    CContainerUI list;
    EXPECT_EQ(list.FindSelectable(0), -1);
    list.Add(new CControlUI);
    auto* item1 = new ListItem;
    list.Add(item1);
    list.Add(new CControlUI);
    auto* item3 = new ListItem;
    list.Add(item3);
    // Selectable items sit at indices 1 and 3. Forward from 0 finds 1, and forward from 2 finds 3.
    EXPECT_EQ(list.FindSelectable(0, true), 1);
    EXPECT_EQ(list.FindSelectable(2, true), 3);
    // A backward search from 99, past the end, finds the last selectable item, 3.
    EXPECT_EQ(list.FindSelectable(99, false), 3);
    EXPECT_EQ(list.FindSelectable(2, false), 1);
    item1->SetEnabled(false);
    // With item 1 disabled nothing lies before 2, so the backward search goes on forward and finds
    // 3.
    EXPECT_EQ(list.FindSelectable(2, false), 3);
    item3->SetVisible(false);
    // With 1 disabled and 3 hidden, nothing is selectable, and -1 is returned.
    EXPECT_EQ(list.FindSelectable(0, true), -1);
}

TEST_F(ContainerTest, NamedDescendants)
{
    SkinTestWindow window;
    ASSERT_TRUE(window.CreatePopup(0, 0, 60, 60));
    auto* root = new CContainerUI;
    auto* label = new LoggedControl(L"Title");
    root->Add(label);
    window.pm.AttachDialog(root);
    // The name is matched without regard to case: "title" and "TITLE" both find "Title".
    EXPECT_TRUE(root->SetSubControlText(L"title", L"Hello"));
    EXPECT_STREQ(root->GetSubControlText(L"TITLE"), L"Hello");
    EXPECT_TRUE(root->SetSubControlFixedWdith(L"title", 30));
    EXPECT_EQ(root->GetSubControlFixedWdith(L"title"), 30);
    EXPECT_TRUE(root->SetSubControlFixedHeight(L"title", 12));
    EXPECT_EQ(root->GetSubControlFixedHeight(L"title"), 12);
    EXPECT_TRUE(root->SetSubControlUserData(L"title", L"data"));
    EXPECT_STREQ(root->GetSubControlUserData(L"title"), L"data");
    // A missing name gives -1 from the width getter, false from the setters and an empty string
    // from the text getter.
    EXPECT_EQ(root->GetSubControlFixedWdith(L"missing"), -1);
    EXPECT_FALSE(root->SetSubControlText(L"missing", L"x"));
    EXPECT_STREQ(root->GetSubControlText(L"missing"), L"");
}

TEST_F(ContainerTest, Attributes)
{
    CContainerUI container;
    container.ApplyAttributeList(L"inset=\"1,2,3,4\" childpadding=\"6\" mousechild=\"false\" scrollstepsize=\"30\" "
                                 L"width=\"50\"");
    EXPECT_EQ(container.GetInset().top, 2);
    EXPECT_EQ(container.GetInset().bottom, 4);
    EXPECT_EQ(container.GetChildPadding(), 6);
    EXPECT_FALSE(container.IsMouseChildEnabled());
    EXPECT_EQ(container.GetScrollStepSize(), 30);
    EXPECT_EQ(container.GetFixedWidth(), 50);
    // A step size of 0 is ignored and 30 is kept.
    container.SetScrollStepSize(0);
    EXPECT_EQ(container.GetScrollStepSize(), 30);
}

} // namespace
