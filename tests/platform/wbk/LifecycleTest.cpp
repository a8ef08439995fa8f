// A view's life: made only while the engine runs, told about its page
// (title, ready), failing visibly on a page it cannot read, resized, and
// released or reloaded safely even from inside one of its own scripts.
#include "PageView.h"

#include <layer/DebugOutput.h>
#include <wbk_testing.h>

#include <gtest/gtest.h>

namespace kestrova::test {
namespace {

constexpr uint32_t kWhite = 0xFFFFFF;

// Both handlers get a wbkPageCallbacks pointer and cast it back to Callbacks, so they work only
// with a record made as this type; the vectors keep each call's text in order.
struct Callbacks : wbkPageCallbacks {
    std::vector<std::wstring> titles;
    std::vector<std::wstring> ready;
};

// The text is copied into a std::wstring, so the pointer need not outlive the call.
void OnTitle(wbkPageCallbacks* record, const wchar_t* text)
{
    static_cast<Callbacks*>(record)->titles.push_back(text);
}

void OnReady(wbkPageCallbacks* record, const wchar_t* text)
{
    static_cast<Callbacks*>(record)->ready.push_back(text);
}

// Bound script functions get only a jsExecState, so DestroyView and LoadNextPage reach the view
// through this global; the tests set it back to nullptr before returning.
wbkWebView* g_view = nullptr;
std::wstring g_nextPage;

// Destroys the view whose script called it; the test that binds it expects that script to keep
// running to its end.
jsValue DestroyView(jsExecState)
{
    wbkDestroyWebView(g_view);
    return jsTrue();
}

// Asks the calling page's view to load g_nextPage; the test that binds it expects the current
// script to still see the old document.
jsValue LoadNextPage(jsExecState)
{
    g_view->LoadFile(g_nextPage.c_str());
    return jsTrue();
}

// Creation is tried first with the engine shut down, then while
// wbkFailViewCreationForTesting(true) holds; both return nullptr. The test ends with the engine
// started again, and destroying nullptr is accepted.
TEST(Lifecycle, ViewsAreMadeOnlyWhileTheEngineRuns)
{
    wbkShutdown();
    EXPECT_EQ(wbkCreateWebView(), nullptr);
    wbkInit();
    wbkFailViewCreationForTesting(true);
    EXPECT_EQ(wbkCreateWebView(), nullptr);
    wbkFailViewCreationForTesting(false);
    wbkWebView* view = wbkCreateWebView();
    ASSERT_NE(view, nullptr);
    // A new view has a DC to copy from before it has a size or a page.
    EXPECT_NE(view->GetViewDC(), nullptr);
    view->Update();
    EXPECT_STREQ(jsToStringW(view->GlobalExec(), view->RunJS(L"typeof document")), L"object");
    wbkDestroyWebView(view);
    wbkDestroyWebView(nullptr);
}

// The title arrives during the load with its text unchanged. Ready waits for the first Update,
// which repaints the whole default 400 by 300 view into the view's DC, and a second Update does
// not send it again.
TEST(Lifecycle, PageCallbacksHearTheTitleAndTheFirstPicture)
{
    PageView page;
    Callbacks callbacks;
    callbacks.titleChanged = &OnTitle;
    callbacks.documentReady = &OnReady;
    page->SetPageCallbacks(&callbacks);
    ASSERT_TRUE(page.LoadHtml("<html><head><title>\u5b89\u88c5 tool</title></head><body>x</body></html>"));
    EXPECT_EQ(callbacks.titles, std::vector<std::wstring>{L"\u5b89\u88c5 tool"});
    EXPECT_TRUE(callbacks.ready.empty()) << "ready comes with the first picture";
    std::vector<Area> areas = page.Update();
    EXPECT_EQ(areas, (std::vector<Area>{{0, 0, 400, 300}}));
    EXPECT_EQ(page.recorder.lastDc, page->GetViewDC());
    ASSERT_EQ(callbacks.ready.size(), 1u);
    EXPECT_NE(callbacks.ready[0].find(L"page.html"), std::wstring::npos);
    page.Update();
    EXPECT_EQ(callbacks.ready.size(), 1u);
}

TEST(Lifecycle, AMissingPageShowsAnErrorPageAndSaysWhy)
{
    PageView page;
    Callbacks callbacks{};
    callbacks.documentReady = &OnReady;
    page->SetPageCallbacks(&callbacks);
    // Drains output left from earlier, so output[0] comes from this load.
    win32::TakeDebugOutput();
    EXPECT_FALSE(page->LoadFile(L".\\tpl\\nothing-here.html"));
    std::vector<std::string> output = win32::TakeDebugOutput();
    ASSERT_FALSE(output.empty());
    EXPECT_NE(output[0].find("cannot open the page .\\tpl\\nothing-here.html"), std::string::npos) << output[0];
    page.Update();
    EXPECT_GT(page.CountNot({0, 0, 400, 100}, kWhite), 100) << "the error page has text";
    EXPECT_EQ(callbacks.ready.size(), 1u) << "a window waiting for the page still learns it is done";
}

// After a resize the whole new size repaints, and (199, 79), the last pixel, shows the body
// colour. Zero or nonsense sizes leave nothing to report.
TEST(Lifecycle, ResizeRepaintsEverythingAtTheNewSize)
{
    PageView page{100, 50};
    ASSERT_TRUE(page.LoadHtml("<html><body style=\"margin:0;background:#102030\"></body></html>"));
    page.Update();
    page->Resize(200, 80);
    EXPECT_EQ(page.Update(), (std::vector<Area>{{0, 0, 200, 80}}));
    EXPECT_EQ(page.Pixel(199, 79), 0x102030u);
    page->Resize(0, 0);
    EXPECT_TRUE(page.Update().empty());
    page->Resize(-5, 100000);
    EXPECT_TRUE(page.Update().empty());
}

TEST(Lifecycle, ADestroyAskedForByThePageWaitsForItsScript)
{
    // wbkCreateWebView needs the engine running, so it is started here rather than left to
    // whatever an earlier test did.
    wbkInit();
    jsBindFunction("DestroyView", &DestroyView, 0);
    g_view = wbkCreateWebView();
    ASSERT_NE(g_view, nullptr);
    g_view->Resize(50, 50);
    g_view->RunJS(L"DestroyView(); var still = document.body; still");
    // The view went away once the script had returned (ASan watches).
    g_view = wbkCreateWebView();
    ASSERT_NE(g_view, nullptr);
    g_view->RunJS(L"setTimeout(function () { DestroyView(); document.title; }, 0)");
    g_view->Update();
    g_view = nullptr;
}

TEST(Lifecycle, ALoadAskedForByThePageHappensAtTheNextUpdate)
{
    PageView page;
    jsBindFunction("LoadNextPage", &LoadNextPage, 0);
    ASSERT_TRUE(page.LoadHtml("<html><body><p id=p>first</p></body></html>"));
    ASSERT_TRUE(WriteFileBytes(page.TempFolder() + "/next.html", "<html><body><p id=p>second</p></body></html>"));
    g_view = page.View();
    g_nextPage = WindowsPathOf(page.TempFolder() + "/next.html");
    EXPECT_EQ(page.Run("LoadNextPage(); document.getElementById('p').textContent"), "first");
    page.Update();
    EXPECT_EQ(page.Run("document.getElementById('p').textContent"), "second");
    g_view = nullptr;
}

TEST(Lifecycle, EachPageStartsWithFreshGlobalsAndReportsErrorsOnEveryLoad)
{
    PageView page;
    const std::string polluting = "<html><body><script>\n"
                                  "var leftover = 1; Array.prototype.polluted = 1; window.onload = null;\n"
                                  "missing();\n"
                                  "</script></body></html>";
    for (int load = 0; load < 2; ++load) {
        win32::TakeDebugOutput();
        ASSERT_TRUE(page.LoadHtml(polluting));
        std::vector<std::string> output = win32::TakeDebugOutput();
        ASSERT_EQ(output.size(), 1u) << load;
        EXPECT_NE(output[0].find("page.html:3: Uncaught ReferenceError"), std::string::npos) << output[0];
    }
    EXPECT_EQ(page.Run("leftover + [].polluted"), "2");
    ASSERT_TRUE(page.LoadHtml("<html><body><p id=p>clean</p></body></html>"));
    EXPECT_EQ(page.Run("typeof leftover + ',' + typeof [].polluted + ',' + document.getElementById('p').textContent"),
              "undefined,undefined,clean");
}

} // namespace
} // namespace kestrova::test
