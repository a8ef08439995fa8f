// The manager and its tree: attaching and replacing trees, forgetting a
// destroyed control everywhere, delayed cleanup, look-ups by name, point
// and class, option groups, and the caret.
#include "support/SkinWindow.h"

#include "SkinUI/window/CaretOwnerUI.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace kestrova::test;
using namespace SkinUI;

namespace {

// Names of controls whose DestroyHandlers ran; SetUp clears it, and tests pump until it fills to
// see a deferred deletion.
std::vector<std::wstring> g_destroyed;

// param is the control being destroyed, which is still whole enough here for its name to be read.
bool RecordDestroyed(void* param)
{
    g_destroyed.push_back(static_cast<CControlUI*>(param)->GetName().GetData());
    return true;
}

// A control that paints above the tree, and must not once it is gone.
class PostPainter : public LoggedControl {
public:
    using LoggedControl::LoggedControl;
    // Counts post-paint calls; the repaint after the painter is deleted may reach it only if the
    // post-paint list still held it.
    void DoPostPaint(HDC, const RECT&) override { ++posts; }
    int posts = 0;
};

// A rich edit as the caret sees it.
class CaretEdit : public LoggedControl, public ICaretOwnerUI {
public:
    explicit CaretEdit(LPCWSTR name) : LoggedControl(name, ControlFlagTabStop, L"RichEditUI") {}
    DWORD GetTextColor() override { return 0xFF00FF00; }
    bool IsWantTab() override { return false; }
};

class TreeTest : public SkinWindowTest {
protected:
    void SetUp() override
    {
        SkinWindowTest::SetUp();
        g_destroyed.clear();
        ASSERT_TRUE(window.CreatePopup(0, 0, 100, 100));
    }

    // A container named name with children of the given names.
    static CContainerUI* Tree(LPCWSTR name, std::initializer_list<LPCWSTR> children)
    {
        // Each child gets RecordDestroyed so its deletion shows in g_destroyed; the container
        // itself has no handler and never appears there.
        auto* root = new CContainerUI;
        root->SetName(name);
        for (LPCWSTR child : children) {
            auto* control = new LoggedControl(child);
            control->DestroyHandlers += RecordDestroyed;
            root->Add(control);
        }
        return root;
    }

    SkinTestWindow window;
};

TEST_F(TreeTest, NamesAreRegisteredWhenATreeIsAttachedOrGrows)
{
    CContainerUI* root = Tree(L"root", {L"one", L"two"});
    window.pm.AttachDialog(root);
    EXPECT_EQ(window.pm.GetRoot(), root);
    EXPECT_STREQ(window.pm.FindControl(L"one")->GetName(), L"one");
    EXPECT_EQ(window.pm.FindControl(L"root"), root);
    // FindControl matches names case by case: "ONE" finds nothing.
    EXPECT_EQ(window.pm.FindControl(L"ONE"), nullptr);
    EXPECT_EQ(window.pm.FindControl(L"three"), nullptr);
    // A later control of the same name replaces the earlier one.
    auto* later = new LoggedControl(L"one");
    root->Add(later);
    EXPECT_EQ(window.pm.FindControl(L"one"), later);
    // Adding to a tree that is already attached hands the new control the manager and the parent
    // at once.
    EXPECT_EQ(later->GetManager(), &window.pm);
    EXPECT_EQ(later->GetParent(), root);
}

TEST_F(TreeTest, ReplacingTheTreeForgetsTheOldOneAtOnceAndDeletesItAfterTheMessage)
{
    CContainerUI* first = Tree(L"first", {L"old"});
    window.pm.AttachDialog(first);
    CControlUI* old = window.pm.FindControl(L"old");
    // A 10 ms timer on the old tree, used at the end to show that the replaced tree's timers stop.
    ASSERT_TRUE(window.pm.SetTimer(old, 1, 10));
    ::UpdateWindow(window);
    window.SendMessageW(WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));

    CContainerUI* second = Tree(L"second", {L"new"});
    window.pm.AttachDialog(second);
    // The old tree's names and timers are gone with it...
    EXPECT_EQ(window.pm.FindControl(L"old"), nullptr);
    EXPECT_EQ(window.pm.FindControl(L"first"), nullptr);
    EXPECT_EQ(window.pm.FindControl(L"new")->GetManager(), &window.pm);
    EXPECT_FALSE(window.pm.KillTimer(old, 1));
    // ...but the controls live until the current message is over.
    EXPECT_TRUE(g_destroyed.empty());
    // The old control is detached from the manager at once although it is not yet deleted.
    EXPECT_EQ(old->GetManager(), nullptr);
    window.timerIds.clear();
    // The deletion happens once the pump dispatches a later message, and only the child named old
    // is recorded, since the container has no handler.
    ASSERT_TRUE(PumpUntil([] { return !g_destroyed.empty(); }, kWaitLimit, SkinDispatch));
    EXPECT_EQ(g_destroyed, (std::vector<std::wstring>{L"old"}));
    // No timer of the old tree fires any more: the pause is what is tested,
    // four periods of the old timer.
    EXPECT_FALSE(PumpUntil([&] { return !window.timerIds.empty(); }, std::chrono::milliseconds(40), SkinDispatch));
}

TEST_F(TreeTest, ADeletedControlIsForgottenEverywhere)
{
    CContainerUI* root = Tree(L"root", {L"keep"});
    auto* painter = new PostPainter(L"painter");
    auto* edit = new CaretEdit(L"edit");
    root->Add(painter);
    root->Add(edit);
    window.pm.AttachDialog(root);
    ::UpdateWindow(window);
    window.pm.AddPostPaint(painter);
    window.pm.AddOptionGroup(L"group", painter);
    window.pm.AddOptionGroup(L"group", edit);
    // No bitmap, 2 pixels wide and 10 high; placing it at edit makes edit the caret's rich edit.
    window.pm.CreateCaret(nullptr, 2, 10);
    window.pm.SetCaretPos(edit, 10, 10);
    EXPECT_EQ(window.pm.GetCurrentCaretRichEdit(), edit);
    ASSERT_EQ(window.pm.FindSubControlsByClass(nullptr, L"RichEditUI")->GetSize(), 1);

    // Without delayed destroy, Remove deletes at once, so the post-paint list, the class look-up
    // result, the caret owner and the option group must drop the pointer before Remove returns.
    root->SetDelayedDestroy(false);
    root->Remove(painter);
    root->Remove(edit);
    EXPECT_EQ(window.pm.GetPostPaintCount(), 0);
    EXPECT_EQ(window.pm.GetSubControlsByClass()->GetSize(), 0);
    EXPECT_EQ(window.pm.GetCurrentCaretRichEdit(), nullptr);
    // Both members are gone, so the group itself is gone, as when its last member is removed by
    // hand.
    EXPECT_EQ(window.pm.GetOptionGroup(L"group"), nullptr);
    // The next paint reaches none of them.
    window.Repaint();
}

TEST_F(TreeTest, AControlRemovedInItsOwnHandlerLivesUntilTheCleanup)
{
    CContainerUI* root = Tree(L"root", {L"button"});
    window.pm.AttachDialog(root);
    NotifyLog notifications;
    window.pm.AddNotifier(&notifications);
    CControlUI* button = window.pm.FindControl(L"button");
    bool aliveAfterRemove = false;
    notifications.hook = [&](TNotifyUI& msg) {
        if (msg.type == L"click") {
            // Removed from inside its own click notification, the button is still readable
            // afterwards and only unlinked from the tree and the name map.
            root->Remove(msg.sender);
            aliveAfterRemove = g_destroyed.empty() && msg.sender->GetName() == L"button";
        }
    };
    window.pm.SendNotify(button, L"click");
    EXPECT_TRUE(aliveAfterRemove);
    EXPECT_EQ(root->GetCount(), 0);
    EXPECT_EQ(window.pm.FindControl(L"button"), nullptr);
    window.pm.RemoveNotifier(&notifications);
    // The deferred deletion happens at a later dispatched message.
    ASSERT_TRUE(PumpUntil([] { return !g_destroyed.empty(); }, kWaitLimit, SkinDispatch));
}

TEST_F(TreeTest, DestroyingTheManagerDeletesTheTreeAndWaitingControls)
{
    {
        // Scoped so that the window and its manager are destroyed before the check below.
        SkinTestWindow other;
        ASSERT_TRUE(other.CreatePopup(0, 0, 50, 50));
        other.pm.AttachDialog(Tree(L"first", {L"a"}));
        other.pm.AttachDialog(Tree(L"second", {L"b"}));
        // This queued notification is never delivered; its sender must still be deleted with the
        // manager.
        other.pm.SendNotify(other.pm.FindControl(L"b"), L"queued", 0, 0, true);
        ::DestroyWindow(other);
    }
    // Sorted, so the check does not depend on whether the replaced tree (a) or the current one (b)
    // is deleted first.
    std::sort(g_destroyed.begin(), g_destroyed.end());
    EXPECT_EQ(g_destroyed, (std::vector<std::wstring>{L"a", L"b"}));
}

TEST_F(TreeTest, LookUpsByNameClassAndPoint)
{
    auto* root = new CContainerUI;
    root->SetName(L"root");
    auto* inner = new CContainerUI;
    inner->SetName(L"Inner");
    auto* button1 = new LoggedControl(L"ok", 0, L"ButtonUI");
    auto* button2 = new LoggedControl(L"", 0, L"ButtonUI");
    auto* label = new LoggedControl(L"title", 0, L"LabelUI");
    inner->Add(button1);
    inner->Add(label);
    root->Add(inner);
    root->Add(button2);
    window.pm.AttachDialog(root);
    ::UpdateWindow(window);

    // FindSubControlByName ignores case, unlike FindControl: "OK" finds ok and "inner" finds
    // Inner.
    EXPECT_EQ(window.pm.FindSubControlByName(nullptr, L"OK"), button1);
    EXPECT_EQ(window.pm.FindSubControlByName(nullptr, L"inner"), inner);
    // The search covers only inner's subtree, so the root above it is not found.
    EXPECT_EQ(window.pm.FindSubControlByName(inner, L"root"), nullptr);
    EXPECT_EQ(window.pm.FindSubControlByName(nullptr, L""), nullptr);
    EXPECT_EQ(inner->FindSubControl(L"title"), label);

    // The index counts matches in tree order: button1 inside inner comes before button2, and index
    // 2 is past the end.
    EXPECT_EQ(window.pm.FindSubControlByClass(nullptr, L"ButtonUI", 0), button1);
    EXPECT_EQ(window.pm.FindSubControlByClass(nullptr, L"ButtonUI", 1), button2);
    EXPECT_EQ(window.pm.FindSubControlByClass(nullptr, L"ButtonUI", 2), nullptr);
    // Class names match case by case.
    EXPECT_EQ(window.pm.FindSubControlByClass(nullptr, L"buttonui", 0), nullptr);
    // Without flags a container is asked after its children.
    CStdPtrArray* all = window.pm.FindSubControlsByClass(nullptr, L"*");
    ASSERT_EQ(all->GetSize(), 5);
    EXPECT_EQ(all->GetAt(0), button1);
    EXPECT_EQ(all->GetAt(2), inner);
    EXPECT_EQ(all->GetAt(4), root);
    EXPECT_EQ(window.pm.FindSubControlsByClass(inner, L"LabelUI")->GetSize(), 1);

    // At a point: the topmost visible child, here the last one added.
    EXPECT_EQ(window.pm.FindControl(POINT{50, 50}), button2);
    // Hidden and laid out again, button2 no longer covers the point, and label inside inner is
    // found there.
    button2->SetVisible(false);
    ::UpdateWindow(window);
    EXPECT_EQ(window.pm.FindControl(POINT{50, 50}), label);
    EXPECT_EQ(window.pm.FindSubControlByPoint(inner, POINT{50, 50}), label);
    // A point outside the 100 x 100 client area hits no control.
    EXPECT_EQ(window.pm.FindControl(POINT{500, 50}), nullptr);
}

TEST_F(TreeTest, OptionGroups)
{
    window.pm.AttachDialog(Tree(L"root", {L"a", L"b"}));
    CControlUI* a = window.pm.FindControl(L"a");
    CControlUI* b = window.pm.FindControl(L"b");
    EXPECT_EQ(window.pm.GetOptionGroup(L"size"), nullptr);
    EXPECT_TRUE(window.pm.AddOptionGroup(L"size", a));
    // The same control cannot join a group twice.
    EXPECT_FALSE(window.pm.AddOptionGroup(L"size", a));
    EXPECT_TRUE(window.pm.AddOptionGroup(L"size", b));
    ASSERT_NE(window.pm.GetOptionGroup(L"size"), nullptr);
    EXPECT_EQ(window.pm.GetOptionGroup(L"size")->GetSize(), 2);
    window.pm.RemoveOptionGroup(L"size", a);
    EXPECT_EQ(window.pm.GetOptionGroup(L"size")->GetAt(0), b);
    window.pm.RemoveOptionGroup(L"size", b);
    // Removing a group's last member drops the whole group.
    EXPECT_EQ(window.pm.GetOptionGroup(L"size"), nullptr);
    window.pm.AddOptionGroup(L"x", a);
    window.pm.AddOptionGroup(L"y", b);
    window.pm.RemoveAllOptionGroups();
    EXPECT_EQ(window.pm.GetOptionGroup(L"x"), nullptr);
}

TEST_F(TreeTest, TheCaretBlinksInTheOwnersColourWhileItHasTheFocus)
{
    // Saved to be restored at the end; 40 ms keeps the blink test short.
    const UINT blinkTime = ::GetCaretBlinkTime();
    ::SetCaretBlinkTime(40);
    auto* root = new CContainerUI;
    root->SetBkColor(0xFFFFFFFF);
    auto* edit = new CaretEdit(L"edit");
    root->Add(edit);
    window.pm.AttachDialog(root);
    ::SetFocus(window);
    ::UpdateWindow(window);
    ASSERT_EQ(window.pm.GetFocus(), edit);

    EXPECT_TRUE(window.pm.CreateCaret(nullptr, 2, 10));
    EXPECT_TRUE(window.pm.SetCaretPos(edit, 20, 30));
    EXPECT_TRUE(window.pm.ShowCaret(true));
    ::UpdateWindow(window);
    // A 2 x 10 caret at 20, 30 covers x 20 to 21 and y 30 to 39 in the owner's green; x 22 shows
    // the root's white.
    EXPECT_EQ(window.PixelAt(20, 30), 0x00FF00u);
    EXPECT_EQ(window.PixelAt(21, 39), 0x00FF00u);
    EXPECT_EQ(window.PixelAt(22, 30), 0xFFFFFFu);

    // The blink timer hides it...
    ASSERT_TRUE(PumpUntil([&] { return window.PixelAt(20, 30) == 0xFFFFFFu; }, kWaitLimit, SkinDispatch));
    // ...and the owner losing the focus stops it.
    window.pm.SetFocus(nullptr);
    window.Repaint();
    // Cleared so that only timer ticks after the focus change are counted.
    window.timerIds.clear();
    // The pause is what is tested: five blink periods go by without the
    // caret coming back.
    PumpUntil([] { return false; }, std::chrono::milliseconds(5 * ::GetCaretBlinkTime()), SkinDispatch);
    EXPECT_EQ(window.PixelAt(20, 30), 0xFFFFFFu);
    EXPECT_LE(std::count(window.timerIds.begin(), window.timerIds.end(), 0xF1), 1);
    // Hiding the caret still succeeds after its owner has lost the focus.
    EXPECT_TRUE(window.pm.ShowCaret(false));
    ::SetCaretBlinkTime(blinkTime);
}

} // namespace
