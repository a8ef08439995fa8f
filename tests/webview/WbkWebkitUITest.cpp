// The web view control: its names, its child window's visibility and
// place, the page operations, and the ends of control and window in either
// order, including a view the engine cannot make.
#include "WebkitHost.h"

#include <wbk_testing.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace kestrova::test {
namespace {

using SkinUI::CControlUI;
using SkinUI::CWbkWebkitUI;

// A layout pass of the whole tree, now.
void LayOut(SkinTestWindow& window)
{
    window.pm.GetRoot()->NeedUpdate();
    window.Repaint();
}

// The child windows of a window, topmost first.
std::vector<HWND> ChildrenOf(HWND parent)
{
    std::vector<HWND> children;
    for (HWND child = ::GetWindow(parent, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        children.push_back(child);
    return children;
}

// Leaves the engine able to make views however the test ends.
struct FailingViews {
    FailingViews() { wbkFailViewCreationForTesting(true); }
    ~FailingViews() { wbkFailViewCreationForTesting(false); }
};

struct PageCallbacks : wbkPageCallbacks {
    std::vector<std::wstring> ready;
};

void OnDocumentReady(wbkPageCallbacks* record, const wchar_t* text)
{
    static_cast<PageCallbacks*>(record)->ready.push_back(text);
}

class WbkWebkitUITest : public WebkitHostTest {
protected:
    // A control left without a window acts on nothing and answers empty.
    void ExpectActsOnNoWindow()
    {
        ViewCalls().clear();
        m_control->SetAttribute(L"pos", L"40,10,140,110");
        LayOut(m_window);
        EXPECT_EQ(m_control->GetPos().left, 40);
        m_control->SetVisible(false);
        m_control->SetVisible(true);
        m_root->SetVisible(false);
        m_root->SetVisible(true);
        EXPECT_EQ(m_control->RunScript(L"1 + 1"), L"");
        PageCallbacks callbacks;
        m_control->SetPageCallbacks(&callbacks);
        m_control->OpenDocument(L"C:\\no\\page.html");
        EXPECT_TRUE(ViewCalls().empty());
        EXPECT_TRUE(ChildrenOf(m_window).empty());
        // The parent shows its own background where the control is.
        LayOut(m_window);
        EXPECT_EQ(ShownAt(50, 20), 0x808080u);
    }
};

TEST(WbkWebkitUINames, TheClassAndTheInterfaceAreMatchedExactly)
{
    CWbkWebkitUI control;
    EXPECT_STREQ(control.GetClass(), L"WbkWebkitUI");
    const struct {
        LPCWSTR name;
        bool isControl;
    } names[] = {{L"WbkWebkit", true}, {L"Control", true},     {L"wbkWebkit", false}, {L"WBKWEBKIT", false},
                 {L"wbkwebkit", false}, {L"WbkWebkitUI", false}, {L"WbkWebki", false},  {L"", false},
                 {nullptr, false}};
    for (const auto& name : names) {
        SCOPED_TRACE(name.name ? std::string(name.name, name.name + wcslen(name.name)) : "(null)");
        EXPECT_EQ(control.GetInterface(name.name), name.isControl ? static_cast<LPVOID>(&control) : nullptr);
    }
    // Without DoInit there is no window and no view.
    EXPECT_EQ(control.GetWebkitWindow(), nullptr);
    EXPECT_EQ(control.RunScript(L"1"), L"");
}

TEST_F(WbkWebkitUITest, TheChildWindowIsShownExactlyWhenTheControlIs)
{
    MakeHost();
    // A control hidden before it is initialised gets a hidden window.
    auto* hidden = new CWbkWebkitUI;
    hidden->SetVisible(false);
    m_root->Add(hidden);
    ASSERT_NE(hidden->GetWebkitWindow(), nullptr);
    EXPECT_FALSE(::IsWindowVisible(hidden->GetWebkitWindow()->GetHWND()));
    m_root->Remove(hidden);

    const struct {
        const char* what;
        std::function<void()> step;
        bool shown;
    } steps[] = {
        {"at the start", [] {}, true},
        {"the parent hides", [&] { m_root->SetVisible(false); }, false},
        {"the parent shows", [&] { m_root->SetVisible(true); }, true},
        {"the control hides", [&] { m_control->SetVisible(false); }, false},
        {"the parent hides and shows", [&] { m_root->SetVisible(false), m_root->SetVisible(true); }, false},
        {"the control shows", [&] { m_control->SetVisible(true); }, true},
        {"the control shows under a hidden parent",
         [&] { m_root->SetVisible(false), m_control->SetVisible(true); }, false},
        {"the parent shows again", [&] { m_root->SetVisible(true); }, true},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.step();
        EXPECT_EQ(::IsWindowVisible(Child()) != FALSE, step.shown);
        EXPECT_EQ(m_control->IsVisible(), step.shown);
    }
}

TEST_F(WbkWebkitUITest, ALayoutPassPlacesTheChildWindowAtExactlyTheControlsRectangle)
{
    MakeHost();
    auto placeOf = [this] {
        RECT rc;
        ::GetWindowRect(Child(), &rc);
        ::MapWindowPoints(nullptr, m_window, reinterpret_cast<POINT*>(&rc), 2);
        return rc;
    };
    RECT rc = placeOf();
    EXPECT_TRUE(::EqualRect(&rc, &kControlRect));

    // A sibling above the view's window holds the focus meanwhile.
    WNDCLASSW wc = {};
    wc.lpfnWndProc = ::DefWindowProcW;
    wc.lpszClassName = L"KestrovaWebviewSibling";
    ::RegisterClassW(&wc);
    HWND sibling = ::CreateWindowExW(0, wc.lpszClassName, L"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, m_window,
                                     nullptr, nullptr, nullptr);
    ASSERT_NE(sibling, nullptr);
    ::SetFocus(sibling);
    const std::vector<HWND> order = ChildrenOf(m_window);
    const HWND active = ::GetActiveWindow();

    ViewCalls().clear();
    m_control->SetAttribute(L"pos", L"40,10,140,110");
    LayOut(m_window);
    rc = placeOf();
    const RECT moved = {40, 10, 140, 110};
    EXPECT_TRUE(::EqualRect(&rc, &moved));
    EXPECT_TRUE(::EqualRect(&rc, &m_control->GetPos()));
    EXPECT_EQ(ChildrenOf(m_window), order);
    EXPECT_EQ(::GetFocus(), sibling);
    EXPECT_EQ(::GetActiveWindow(), active);
    // The new size reached the view through the window's size message.
    EXPECT_EQ(ViewCalls(), (std::vector<std::string>{"Resize(100,100)", "Update()"}));
    ::DestroyWindow(sibling);
}

TEST_F(WbkWebkitUITest, RunScriptAnswersTheValueAsTextAndEmptyTextForAThrowingScript)
{
    MakeHost();
    const struct {
        LPCWSTR script;
        LPCWSTR text;
    } cases[] = {
        {L"6 * 7", L"42"},
        {L"'\u5b89\u88c5' + ' 3.5'", L"\u5b89\u88c5 3.5"},
        {L"var shown = 1; shown + 1 > 1", L"true"},
        {L"undefined", L""},
        {L"null", L""},
        {L"throw new Error('page fault')", L""},
        {L"missingFunction()", L""},
        // The page goes on working after a script that threw.
        {L"shown", L"1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.script, c.script + wcslen(c.script)));
        EXPECT_EQ(m_control->RunScript(c.script), c.text);
    }
}

TEST_F(WbkWebkitUITest, AnOpenedDocumentShowsInTheParentAfterTheTimersUpdate)
{
    MakeHost();
    PageCallbacks callbacks;
    callbacks.titleChanged = nullptr;
    callbacks.documentReady = &OnDocumentReady;
    m_control->SetPageCallbacks(&callbacks);
    const std::wstring path = WritePage("index.html", "<html><body style='margin:0;background:#00c000'>"
                                                      "<div id='box' style='margin:40px;height:50px;"
                                                      "background:#c00000'></div></body></html>");
    m_control->OpenDocument(path.c_str());
    EXPECT_EQ(std::wstring(m_control->GetWebkitWindow()->GetPageAddress()), path);

    // Page (100, 110) lies below the box, (50, 50) inside it.
    const int pageX = 100, pageY = 110;
    const int shownX = kControlRect.left + pageX, shownY = kControlRect.top + pageY;
    EXPECT_TRUE(PumpUntil([&] { return ShownAt(shownX, shownY) == 0x00C000; }, kWaitLimit, SkinDispatch));
    EXPECT_EQ(ShownAt(kControlRect.left + 50, kControlRect.top + 50), 0xC00000u);
    EXPECT_EQ(ShownAt(kControlRect.left - 1, kControlRect.top - 1), 0x808080u);
    EXPECT_EQ(callbacks.ready, std::vector<std::wstring>{path});

    // A script's change shows after the next tick, with no other help.
    m_control->RunScript(L"document.getElementById('box').style.backgroundColor = '#0000c0'");
    EXPECT_TRUE(PumpUntil([&] { return ShownAt(kControlRect.left + 50, kControlRect.top + 50) == 0x0000C0; }, kWaitLimit, SkinDispatch));
    EXPECT_EQ(ShownAt(shownX, shownY), 0x00C000u);

    // A repaint of the parent shows the page again from the view's picture,
    // without rendering it again.
    ViewCalls().clear();
    m_window.Repaint();
    EXPECT_EQ(ShownAt(shownX, shownY), 0x00C000u);
    EXPECT_EQ(ShownAt(kControlRect.left + 50, kControlRect.top + 50), 0x0000C0u);
    EXPECT_TRUE(ViewCalls().empty());
}

TEST_F(WbkWebkitUITest, AViewTheEngineCannotMakeLeavesTheControlWithoutAWindow)
{
    {
        FailingViews failing;
        MakeHost();
    }
    EXPECT_EQ(m_control->GetWebkitWindow(), nullptr);
    EXPECT_EQ(LiveViewCount(), 0);
    ExpectActsOnNoWindow();
}

TEST_F(WbkWebkitUITest, AWindowThatEndsFirstLeavesTheControlWithoutOne)
{
    MakeHost();
    ASSERT_NE(Child(), nullptr);
    ::DestroyWindow(Child());
    EXPECT_EQ(m_control->GetWebkitWindow(), nullptr);
    EXPECT_EQ(LiveViewCount(), 0);
    ExpectActsOnNoWindow();
}

TEST_F(WbkWebkitUITest, TheControlsEndClosesTheWindowWhichNeverReachesBack)
{
    MakeHost();
    HWND child = Child();
    ASSERT_NE(child, nullptr);
    m_root->Remove(m_control);
    m_control = nullptr;
    // Closing only posts the request: the window goes with the next
    // messages, long after the control.
    EXPECT_TRUE(::IsWindow(child));
    EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(child); }, kWaitLimit, SkinDispatch));
    EXPECT_EQ(LiveViewCount(), 0);
}

} // namespace
} // namespace kestrova::test
