// What the container's scroll bars and the layouts bring to the container
// base: the bar attributes, the keys and the wheel, hit tests over bars and
// children, a bad SetItemIndex that changes nothing, a child removed by its
// own click, and relative children after the window is resized.
#include "SkinUI/control/ScrollBarUI.h"
#include "SkinUI/control/VerticalLayoutUI.h"
#include "support/SkinWindow.h"

#include <gtest/gtest.h>

#include <vector>

using namespace kestrova::test;
using namespace SkinUI;

namespace {

class ContainerScrollTest : public SkinWindowTest {
protected:
    // A 100 x 100 window holding a vertical list of ten 30-pixel rows with
    // a vertical bar: a range of 200.
    void MakeList(LPCWSTR attributes = L"")
    {
        ASSERT_TRUE(window.CreatePopup(0, 0, 100, 100));
        list = new CVerticalLayoutUI;
        list->ApplyAttributeList(L"vscrollbar=\"true\"");
        list->ApplyAttributeList(attributes);
        for (int i = 0; i < 10; ++i) {
            auto* row = new LoggedControl((L"row" + std::to_wstring(i)).c_str());
            row->SetFixedHeight(30);
            list->Add(row);
        }
        window.pm.AttachDialog(list);
        ::UpdateWindow(window);
    }

    void Key(UINT vk)
    {
        TEventUI event;
        event.type = KeyDown;
        event.key = static_cast<WCHAR>(vk);
        list->DoEvent(event);
    }

    SkinTestWindow window;
    CVerticalLayoutUI* list = nullptr;
};

TEST_F(ContainerScrollTest, BarAttributesCreateAndDestroyEachBarOnItsOwn)
{
    CContainerUI container;
    container.ApplyAttributeList(L"vscrollbar=\"true\" hscrollbar=\"true\"");
    ASSERT_NE(container.GetVerticalScrollBar(), nullptr);
    ASSERT_NE(container.GetHorizontalScrollBar(), nullptr);
    EXPECT_TRUE(container.GetHorizontalScrollBar()->IsHorizontal());
    EXPECT_EQ(container.GetVerticalScrollBar()->GetOwner(), &container);
    container.ApplyAttributeList(L"vscrollbar=\"false\"");
    EXPECT_EQ(container.GetVerticalScrollBar(), nullptr);
    EXPECT_NE(container.GetHorizontalScrollBar(), nullptr);
    // A style list makes the bar and is applied to it.
    container.SetAttribute(L"vscrollbarstyle", L"width=\"10\" linesize=\"3\"");
    ASSERT_NE(container.GetVerticalScrollBar(), nullptr);
    EXPECT_EQ(container.GetVerticalScrollBar()->GetFixedWidth(), 10);
    EXPECT_EQ(container.GetVerticalScrollBar()->GetLineSize(), 3);
}

TEST_F(ContainerScrollTest, KeysAndTheWheelScrollByLinesPagesAndToTheEnds)
{
    MakeList();
    const int line = window.pm.GetDefaultFontInfo()->tm.tmHeight + 8;
    struct Step {
        UINT key;
        int expected;
    };
    const Step steps[] = {
        {VK_DOWN, line}, {VK_DOWN, 2 * line}, {VK_UP, line}, {VK_HOME, 0}, {VK_NEXT, 100},
        {VK_END, 200},   {VK_PRIOR, 100},     {VK_LEFT, 100},
    };
    for (const Step& step : steps) {
        Key(step.key);
        EXPECT_EQ(list->GetScrollPos().cy, step.expected) << "key " << step.key;
    }
    // The wheel turned towards the user scrolls a line down.
    ::SendMessageW(window, WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), MAKELPARAM(40, 40));
    EXPECT_EQ(list->GetScrollPos().cy, 100 + line);
    EXPECT_EQ(list->GetItemAt(0)->GetPos().top, -(100 + line));
}

TEST_F(ContainerScrollTest, AStepSizeReplacesTheFontLine)
{
    MakeList(L"scrollstepsize=\"7\"");
    Key(VK_DOWN);
    EXPECT_EQ(list->GetScrollPos().cy, 7);
}

TEST_F(ContainerScrollTest, HitTestsFindTheBarFirstAndChildrenOnlyInTheInnerArea)
{
    MakeList(L"inset=\"0,0,0,10\"");
    EXPECT_EQ(window.pm.FindControl(POINT{90, 50}), list->GetVerticalScrollBar());
    EXPECT_EQ(window.pm.FindControl(POINT{40, 35})->GetName(), CSkinString(L"row1"));
    // A row under the inset is not found there; the container answers.
    EXPECT_EQ(window.pm.FindControl(POINT{40, 95}), list);
    // Without mouse children only the bar and the container answer.
    list->SetMouseChildEnabled(false);
    EXPECT_EQ(window.pm.FindControl(POINT{90, 50}), list->GetVerticalScrollBar());
    EXPECT_EQ(window.pm.FindControl(POINT{40, 35}), list);
    // The search order: the first child for a plain search from the front,
    // the last for a reversed one.
    auto any = [](CControlUI* control, LPVOID) -> CControlUI* {
        return control->GetName().IsEmpty() ? nullptr : control;
    };
    EXPECT_EQ(list->FindControl(any, nullptr, 0)->GetName(), CSkinString(L"row0"));
    EXPECT_EQ(list->FindControl(any, nullptr, FindReverse)->GetName(), CSkinString(L"row9"));
}

TEST_F(ContainerScrollTest, ABadNewIndexLeavesTheChildWhereItWas)
{
    CContainerUI container;
    LoggedControl* a = new LoggedControl(L"a");
    LoggedControl* b = new LoggedControl(L"b");
    container.Add(a);
    container.Add(b);
    for (int bad : {-1, 2, 100}) {
        EXPECT_FALSE(container.SetItemIndex(a, bad));
        EXPECT_EQ(container.GetCount(), 2);
        EXPECT_EQ(container.GetItemAt(0), a);
    }
    EXPECT_TRUE(container.SetItemIndex(a, 1));
    EXPECT_EQ(container.GetItemAt(1), a);
}

TEST_F(ContainerScrollTest, AChildRemovedByItsOwnClickLivesUntilTheCleanup)
{
    MakeList();
    NotifyLog log;
    CControlUI* row = list->GetItemAt(1);
    bool destroyed = false;
    static bool* s_destroyed = nullptr;
    s_destroyed = &destroyed;
    row->DestroyHandlers += [](void*) {
        *s_destroyed = true;
        return true;
    };
    // The row removes itself when it is pressed.
    row->EventHandlers += [](void* param) {
        auto* event = static_cast<TEventUI*>(param);
        if (event->type == LeftButtonDown) {
            auto* self = event->sender;
            static_cast<CContainerUI*>(self->GetParent()->GetInterface(L"Container"))->Remove(self);
            // Still alive here, inside its own handler.
            EXPECT_EQ(self->GetName(), CSkinString(L"row1"));
        }
        return true;
    };
    ::SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(40, 40));
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(list->GetCount(), 9);
    EXPECT_TRUE(PumpUntil([&] { return destroyed; }, kWaitLimit, SkinDispatch));
    ::SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(40, 40));
}

TEST_F(ContainerScrollTest, RelativeChildrenFollowTheWindowsResize)
{
    ASSERT_TRUE(window.CreatePopup(0, 0, 400, 200));
    auto* root = new CContainerUI;
    auto* badge = new CControlUI;
    badge->ApplyAttributeList(L"float=\"true\" pos=\"10,10,50,30\" relativepos=\"50,0,50,100\"");
    root->Add(badge);
    window.pm.AttachDialog(root);
    ::UpdateWindow(window);
    EXPECT_EQ(badge->GetPos(), (RECT{10, 10, 50, 30}));
    // 100 wider and 40 higher: moved by half the width, stretched by half
    // the width and the whole height.
    ::SetWindowPos(window, nullptr, 0, 0, 500, 240, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ::UpdateWindow(window);
    EXPECT_EQ(badge->GetPos(), (RECT{60, 10, 150, 70}));
}

} // namespace
