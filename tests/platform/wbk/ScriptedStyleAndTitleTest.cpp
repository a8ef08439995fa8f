// What a script does to the page's <style> elements and to its title shows
// at the next update: a style it adds, rewrites or removes restyles the
// page (read back by pixels), and a title it sets reaches the page
// callbacks once, whichever way the script set it.
#include "PageView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrova::test {
namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlue = 0x0000FF;
constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kGreen = 0x00FF00;

struct TitleCallbacks : wbkPageCallbacks {
    TitleCallbacks()
        : wbkPageCallbacks()
    {
        titleChanged = &OnTitle;
    }
    static void OnTitle(wbkPageCallbacks* record, const wchar_t* text)
    {
        static_cast<TitleCallbacks*>(record)->titles.push_back(text);
    }
    std::vector<std::wstring> titles;
};

// A box 50 pixels high, blue by the page's own sheet, with room below it,
// and a place for scripts to put their styles in.
const char kPage[] = "<html><head><style>body { margin: 0 } #box { height: 50px; background: #0000ff }"
                     " #styles { height: 20px }</style>"
                     "</head><body><div id=box></div><div id=styles></div>"
                     "<script>var styles = document.getElementById('styles');</script></body></html>";

TEST(ScriptedStyle, AStyleAScriptAddsRewritesOrRemovesRestylesThePage)
{
    PageView page;
    ASSERT_TRUE(page.LoadHtml(kPage));
    page.Update();
    ASSERT_EQ(page.Pixel(10, 10), kBlue);
    ASSERT_EQ(page.Pixel(10, 75), kWhite);
    const struct {
        const char* script;
        uint32_t top;    // the box
        uint32_t bottom; // below it unless a rule makes it taller
    } steps[] = {
        // A later sheet wins over the head's, and may change the layout.
        {"styles.innerHTML = '<style>#box { background: #ff0000; height: 100px }</style>'", kRed, kRed},
        {"styles.children[0].textContent = '#box { background: #00ff00 }'", kGreen, kWhite},
        // A sheet for another medium does not apply.
        {"styles.children[0].setAttribute('media', 'print')", kBlue, kWhite},
        {"styles.children[0].setAttribute('media', 'screen')", kGreen, kWhite},
        {"styles.innerHTML = '<style media=print>#box { background: #ff0000 }</style>'", kBlue, kWhite},
        {"styles.innerHTML = '<p>text</p><style>#box { background: #00ff00 }</style>'", kGreen, kWhite},
        {"styles.innerHTML = ''", kBlue, kWhite},
        // The head's own sheet can be rewritten too.
        {"document.querySelector('head style').textContent = '#box { height: 80px; background: #ff0000 }'", kRed,
         kRed},
    };
    uint32_t before = kBlue;
    for (const auto& step : steps) {
        page.Run(step.script);
        std::vector<Area> areas = page.Update();
        EXPECT_EQ(page.Pixel(10, 10), step.top) << step.script;
        EXPECT_EQ(page.Pixel(10, 75), step.bottom) << step.script;
        // What changed colour was reported to the window.
        bool reported = false;
        for (const Area& area : areas)
            reported = reported || (area.x <= 10 && area.y <= 10 && area.x + area.w > 10 && area.y + area.h > 10);
        EXPECT_TRUE(reported || step.top == before) << step.script;
        before = step.top;
    }
}

TEST(ScriptedTitle, ATitleAScriptSetsReachesThePageCallbacksOnce)
{
    PageView page;
    TitleCallbacks callbacks;
    page->SetPageCallbacks(&callbacks);
    ASSERT_TRUE(page.LoadHtml("<html><head><title>first</title></head><body>"
                              "<script>document.title = 'loaded';</script></body></html>"));
    EXPECT_EQ(callbacks.titles, std::vector<std::wstring>{L"first"});
    page.Update();
    EXPECT_EQ(callbacks.titles, (std::vector<std::wstring>{L"first", L"loaded"}));

    const struct {
        const char* script;
        const wchar_t* reported; // null: nothing new
    } steps[] = {
        {"document.title = '\u5b89\u88c5 \u5b8c\u6210'", L"\u5b89\u88c5 \u5b8c\u6210"},
        {"document.title = '\u5b89\u88c5 \u5b8c\u6210'", nullptr},
        {"document.querySelector('title').textContent = 'by text'", L"by text"},
        {"document.title = 42", L"42"},
        {"document.title = ''", L""},
        {"document.body.textContent = 'a body change'", nullptr},
    };
    for (const auto& step : steps) {
        std::vector<std::wstring> expected = callbacks.titles;
        if (step.reported)
            expected.push_back(step.reported);
        page.Run(step.script);
        EXPECT_EQ(callbacks.titles.size(), expected.size() - (step.reported ? 1 : 0))
            << "reported only by the update: " << step.script;
        page.Update();
        EXPECT_EQ(callbacks.titles, expected) << step.script;
        page.Update();
        EXPECT_EQ(callbacks.titles, expected) << "once: " << step.script;
    }
    EXPECT_EQ(page.Run("document.title"), "");
}

TEST(ScriptedTitle, APageWithoutATitleGetsOneInItsHead)
{
    PageView page;
    TitleCallbacks callbacks;
    page->SetPageCallbacks(&callbacks);
    ASSERT_TRUE(page.LoadHtml("<html><body style='margin:0;background:#0000ff'>x</body></html>"));
    page.Update();
    EXPECT_TRUE(callbacks.titles.empty());
    page.Run("document.title = 'made'");
    page.Update();
    EXPECT_EQ(callbacks.titles, std::vector<std::wstring>{L"made"});
    EXPECT_EQ(page.Run("document.title + ' ' + document.querySelectorAll('head title').length"), "made 1");
    // The title is not drawn.
    EXPECT_EQ(page.Pixel(300, 200), kBlue);
}

} // namespace
} // namespace kestrova::test
