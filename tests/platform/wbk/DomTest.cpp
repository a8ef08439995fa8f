// The DOM a page's scripts see: finding elements, reading and changing
// attributes, classes, styles, text and markup. Changes restyle what they
// touched and show, only where they are, after the next update.
#include "PageView.h"

#include <gtest/gtest.h>

namespace kestrova::test {
namespace {

// The pixel value these tests expect where no element paints; counting the pixels that differ from
// it measures drawn ink.
constexpr uint32_t kWhite = 0xFFFFFF;

// Box a spans x 10 to 50 and b spans x 60 to 100, both y 10 to 30, so (20, 15) lies in a and (70,
// 15) in b. '#a + .box.on' can only match b, and only once b has the class 'on'; '#list span'
// matches nothing until a span is added under the list.
const char* kPage = R"(<html><head><style>
body { margin: 0; font-family: sans-serif; font-size: 16px; }
.box { position: absolute; width: 40px; height: 20px; background: #00aa00; }
.box.off { background: #aa0000; }
.gone { display: none; }
#a + .box.on { background: #0000aa; }
#label { position: absolute; left: 10px; top: 60px; }
#list span { color: #123456; }
</style></head><body>
<div id="a" class="box" style="left: 10px; top: 10px"></div>
<div id="b" class="box" style="left: 60px; top: 10px"></div>
<div id="label">50%</div>
<ul id="list"><li class="item">one</li><li class="item">two</li><li class="item last">three</li></ul>
</body></html>)";

// Each test gets its own 300 by 200 view with kPage loaded and painted once, so a later Update
// reports only what the test itself changed.
class DomTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(page.View(), nullptr);
        ASSERT_TRUE(page.LoadHtml(kPage));
        page.Update();
    }

    // Loads the page afresh and runs the prologue, then the script; the
    // script's result as text. A row of a table that runs here neither
    // sees nor leaves what another row did.
    std::string RunOnFreshPage(const std::string& prologue, const std::string& script)
    {
        // A failed load becomes the row's result, so that row fails with its script printed and
        // the rest of the table still runs.
        if (!page.LoadHtml(kPage))
            return "(the page did not load)";
        // The prologue's result is dropped; it only binds names such as a or l for the script.
        page.Run(prologue);
        return page.Run(script);
    }

    PageView page{300, 200};
};

// Rows share the page from SetUp and none writes to the DOM. A lookup that finds nothing reads as
// the empty string. A selector list yields matches in document order, so '.last, #a,
// li:first-child' gives #a's DIV, then the first LI, then the last. querySelector on an element
// searches only below it, so the ul never finds itself.
TEST_F(DomTest, FindsElementsByIdAndSelectorsInDocumentOrder)
{
    const struct {
        const char* script;
        const char* result;
    } cases[] = {
        {"document.getElementById('a').id", "a"},
        {"document.getElementById('nothing')", ""},
        {"document.getElementById('a') === document.querySelector('#a')", "true"},
        {"document.querySelectorAll('li').length", "3"},
        {"document.querySelectorAll('.last, #a, li:first-child').map(function (e) { return e.tagName; }).join()",
         "DIV,LI,LI"},
        {"document.querySelector('ul').querySelectorAll('.item')[1].textContent", "two"},
        {"document.querySelector('ul').querySelector('ul')", ""},
        {"document.querySelector('.nothing')", ""},
        {"try { document.querySelector('a[') } catch (e) { e.name }", "SyntaxError"},
        {"try { document.querySelector(',') } catch (e) { e.name }", "SyntaxError"},
        {"document.body.tagName + document.documentElement.tagName", "BODYHTML"},
        {"document.querySelector('li').parentNode.id", "list"},
        {"document.getElementById('list').children.length", "3"},
        {"document.documentElement.parentNode", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(page.Run(c.script), c.result) << c.script;
}

// Attribute names ignore case, and the number 5 reads back as '5'. classList keeps each class once
// and appends new ones in call order, giving 'box x y'. toggle returns whether the class is
// present afterwards, so forcing true twice gives 'truetrue' with one 'y'. style writes keep
// declaration order and update a property in place ('Top' replaces top), and removeProperty
// returns the old value. A value holding a second declaration sets neither property, while empty
// or broken parts of cssText are dropped.
TEST_F(DomTest, ReadsAndWritesAttributesClassesAndStyles)
{
    // Every row starts from the page as loaded, with a = the element #a.
    const struct {
        const char* script;
        const char* result;
    } cases[] = {
        {"a.getAttribute('class')", "box"},
        {"a.setAttribute('Data-X', 5); a.getAttribute('data-x') + a.hasAttribute('DATA-X')", "5true"},
        {"a.setAttribute('data-x', 5); a.removeAttribute('data-x');"
         "a.getAttribute('data-x') === null && !a.hasAttribute('data-x')",
         "true"},
        {"try { a.setAttribute('a b', 1) } catch (e) { e.message }", "InvalidCharacterError: bad attribute name"},
        {"a.className = 'box on'; a.classList.contains('on') + ',' + a.classList.length", "true,2"},
        {"a.classList.add('x', 'box', 'y'); a.className", "box x y"},
        {"a.className = 'box x y'; a.classList.remove('x', 'nothing'); a.classList.toggle('y') + ',' + a.className",
         "false,box"},
        {"'' + a.classList.toggle('y', true) + a.classList.toggle('y', true) + ',' + a.className", "truetrue,box y"},
        {"try { a.classList.add('') } catch (e) { e.name }", "SyntaxError"},
        {"try { a.classList.add('p q') } catch (e) { e.message.split(':')[0] }", "InvalidCharacterError"},
        {"a.style.left", "10px"},
        {"a.style.backgroundColor = 'red'; a.style.cssText", "left: 10px; top: 10px; background-color: red"},
        {"a.style.backgroundColor = 'red'; a.style.setProperty('Top', '12px'); a.getAttribute('style')",
         "left: 10px; top: 12px; background-color: red"},
        {"a.style.backgroundColor = 'red'; a.style.removeProperty('background-color') + '|' + a.style.cssText",
         "red|left: 10px; top: 10px"},
        {"a.style.color = 'red; display: none'; a.style.display + a.style.color", ""},
        {"a.style.cssFloat = 'left'; a.style.float + a.style.cssFloat", "leftleft"},
        {"a.style.cssText = 'top: 10px;; left: 10px; bad'; a.style.cssText", "top: 10px; left: 10px"},
        {"var s = a.style; s === a.style && a.classList === a.classList", "true"},
        {"try { a.getAttribute.call({}, 'x') } catch (e) { e.name }", "TypeError"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RunOnFreshPage("var a = document.getElementById('a');", c.script), c.result) << c.script;
}

// Text set through textContent reads back through innerHTML with '<', '>' and '&' as entities and
// the non-ASCII character as written; setting null leaves '' and no children. children counts
// elements only, so 'a <b>bold</b> <i>c</i>' gives 2. Serialized markup writes img and br without
// end tags and quotes every attribute value.
TEST_F(DomTest, ReplacesTextAndMarkup)
{
    // Every row starts from the page as loaded, with l = the element
    // #label.
    const struct {
        const char* script;
        const char* result;
    } cases[] = {
        {"l.textContent", "50%"},
        {"l.textContent = '<b>&\u4e2d'; l.innerHTML", "&lt;b&gt;&amp;\u4e2d"},
        {"l.textContent = null; l.textContent + l.children.length", "0"},
        {"l.innerHTML = 'a <b class=\"k\">bold</b> <i>c</i>'; l.children.length + l.textContent", "2a bold c"},
        {"l.innerHTML = 'a <b class=\"k\">bold</b> <i>c</i>'; l.innerHTML", "a <b class=\"k\">bold</b> <i>c</i>"},
        {"l.innerHTML = 'a <b class=\"k\">bold</b>'; document.querySelector('#label .k').textContent", "bold"},
        // An element taken out by new markup lives on, detached.
        {"l.innerHTML = '<b>bold</b>'; var old = l.children[0]; l.innerHTML = '';"
         "old.textContent + (old.parentNode === null)",
         "boldtrue"},
        {"l.innerHTML = '<b>bold</b>'; var old = l.children[0]; l.innerHTML = ''; old.textContent = 'detached';"
         "old.textContent",
         "detached"},
        {"l.innerHTML = '<img src=x><br><p>p</p>'; l.innerHTML", "<img src=\"x\"><br><p>p</p>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RunOnFreshPage("var l = document.getElementById('label');", c.script), c.result) << c.script;
}

// Adding 'off' to a repaints exactly a's box (10, 10, 40, 20), since b lacks 'on'. Giving b 'on'
// then makes '#a + .box.on' match and repaints only b. Moving b from top 10 to 40 reports its old
// box, then its new one, and (70, 15) turns white while (70, 45) takes b's colour.
TEST_F(DomTest, ClassAndStyleChangesRestyleOnlyWhatTheyTouched)
{
    EXPECT_EQ(page.Pixel(20, 15), 0x00AA00u);
    EXPECT_EQ(page.Pixel(70, 15), 0x00AA00u);
    // A class change matches a rule the element never matched before; the
    // rule for its next sibling (#a + .box.on) needs b's own class too.
    page.Run("document.getElementById('a').classList.add('off')");
    EXPECT_EQ(page.Pixel(20, 15), 0x00AA00u) << "nothing shows before the update";
    std::vector<Area> areas = page.Update();
    EXPECT_EQ(page.Pixel(20, 15), 0xAA0000u);
    EXPECT_EQ(areas, (std::vector<Area>{{10, 10, 40, 20}}));

    page.Run("document.getElementById('b').className = 'box on'");
    areas = page.Update();
    EXPECT_EQ(page.Pixel(70, 15), 0x0000AAu);
    EXPECT_EQ(areas, (std::vector<Area>{{60, 10, 40, 20}}));

    page.Run("document.getElementById('b').style.top = '40px'");
    areas = page.Update();
    EXPECT_EQ(page.Pixel(70, 15), kWhite);
    EXPECT_EQ(page.Pixel(70, 45), 0x0000AAu);
    EXPECT_EQ(areas, (std::vector<Area>{{60, 10, 40, 20}, {60, 40, 40, 20}}));

    page.Run("document.getElementById('a').classList.add('gone')");
    page.Update();
    EXPECT_EQ(page.Pixel(20, 15), kWhite);
}

TEST_F(DomTest, TextChangeShowsAfterTheNextUpdateWhereTheTextIs)
{
    Area before = page.BoxOf("label");
    // Non-white pixels inside the old box; this must be positive or the equal and unequal counts
    // below would prove nothing.
    int inkBefore = page.CountNot(before, kWhite);
    EXPECT_GT(inkBefore, 0);
    page.Run("document.getElementById('label').textContent = '100%'");
    EXPECT_EQ(page.CountNot(before, kWhite), inkBefore);
    std::vector<Area> areas = page.Update();
    Area after = page.BoxOf("label");
    EXPECT_GT(after.w, before.w);
    ASSERT_EQ(areas.size(), 1u);
    // The repainted area covers the old and the new text and stays on its
    // line.
    EXPECT_LE(areas[0].x, after.x);
    EXPECT_GE(areas[0].x + areas[0].w, after.x + after.w);
    EXPECT_EQ(areas[0].y, after.y);
    EXPECT_EQ(areas[0].h, after.h);
    // Caps the repainted width at under 10 pixels past the new text, so the repaint does not widen
    // to the whole line.
    EXPECT_LT(areas[0].w, after.w + 10);
    EXPECT_NE(page.CountNot(after, kWhite), inkBefore);
    // Nothing changed, nothing reported.
    EXPECT_TRUE(page.Update().empty());
}

// The span is made by an innerHTML write after load, so its colour can only come from '#list span'
// matching it. Glyphs vary in which pixels they fill, so the loops scan the span's box for any
// pixel of #123456 and stop at the first.
TEST_F(DomTest, InheritedStylesReachNewChildren)
{
    page.Run("document.querySelector('.last').innerHTML = '<span id=s>three</span>'");
    page.Update();
    Area box = page.BoxOf("s");
    bool coloured = false;
    for (int y = box.y; y < box.y + box.h && !coloured; ++y) {
        for (int x = box.x; x < box.x + box.w && !coloured; ++x)
            coloured = page.Pixel(x, y) == 0x123456;
    }
    EXPECT_TRUE(coloured) << "#list span applies to the new span";
}

} // namespace
} // namespace kestrova::test
