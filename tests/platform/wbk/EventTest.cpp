// Input reaches the page as DOM events: a click at an element's position
// runs its handlers with the right coordinates and target, events bubble to
// the document and window in order, listeners can be added and removed
// while an event is delivered, and :hover and :active repaint only the
// element they apply to.
#include "PageView.h"

#include <gtest/gtest.h>

namespace kestrova::test {
namespace {

// In view coordinates the button spans x 30 to 80 and y 30 to 60 inside outer (x 20 to 140, y 20
// to 80), and other spans x 200 to 240, y 20 to 60. The page script makes the global log and
// record(name), whose listener logs name, type, target id, currentTarget id and client
// coordinates.
const char* kPage = R"HTML(<html><head><style>
body { margin: 0; }
#outer { position: absolute; left: 20px; top: 20px; width: 120px; height: 60px; background: #eeeeee; }
#button { position: absolute; left: 10px; top: 10px; width: 50px; height: 30px; background: #336699; }
#button:hover { background: #3399cc; }
#button:active { background: #003366; }
#other { position: absolute; left: 200px; top: 20px; width: 40px; height: 40px; background: #999999; }
</style></head><body>
<div id="outer"><div id="button" onclick="log.push('attr:' + event.type + ':' + this.id)"></div></div>
<div id="other"></div>
<script>
var log = [];
function record(name) {
  return function (e) {
    log.push(name + ':' + e.type + ':' + e.target.id + ':' + e.currentTarget.id + ':' + e.clientX + ',' + e.clientY);
  };
}
</script>
</body></html>)HTML";

class EventTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(page.View(), nullptr);
        ASSERT_TRUE(page.LoadHtml(kPage));
        page.Update();
    }

    // Returns everything logged since the last call, joined by ' | ', then empties the log, so
    // each check sees only its own events; an empty log gives ''.
    std::string Log()
    {
        std::string log = page.Run("log.join(' | ')");
        page.Run("log = []");
        return log;
    }

    // The move comes first so the page sees the pointer at the point before the press. The flags
    // name the buttons held, so the press carries WBK_LBUTTON and the release 0.
    void Click(int x, int y)
    {
        page->MouseEvent(WM_MOUSEMOVE, x, y, 0);
        page->MouseEvent(WM_LBUTTONDOWN, x, y, WBK_LBUTTON);
        page->MouseEvent(WM_LBUTTONUP, x, y, 0);
    }

    PageView page{300, 120};
};

// At (45, 40), inside the button, the onclick attribute's handler runs before the listener added
// later on the same element, then outer, document and window hear the event in turn. target stays
// the button while currentTarget follows the path, and clientX and clientY equal the view point.
// The window's currentTarget is the window, whose document has a BODY.
TEST_F(EventTest, ClickRunsHandlersAtTheTargetThenBubbles)
{
    page.Run("var b = document.getElementById('button');"
             "b.addEventListener('click', record('listener'));"
             "document.getElementById('outer').addEventListener('click', record('outer'));"
             "document.addEventListener('click', function (e) { log.push('document:' + e.target.id); });"
             "window.addEventListener('click', function (e) { log.push('window:' + e.currentTarget.document.body.tagName); });");
    Click(45, 40);
    EXPECT_EQ(Log(), "attr:click:button | listener:click:button:button:45,40 | outer:click:button:outer:45,40 | "
                     "document:button | window:BODY");
    // A click outside the button reaches only its container and above.
    Click(25, 75);
    EXPECT_EQ(Log(), "outer:click:outer:outer:25,75 | document:outer | window:BODY");
}

// The flags set both the button fields and the modifiers: a right press with WBK_CONTROL gives
// button 2, buttons 2 and ctrlKey, and its release with WBK_SHIFT gives buttons 0 and shiftKey.
// The wheel's -120 arrives as deltaY 120, with WBK_MBUTTON as buttons 4. Mouse events leave the
// key fields empty and key events leave the mouse fields empty. WBK_REPEAT sets repeat, and
// keypress carries 'a' as charCode 97 while keydown and keyup carry charCode 0.
TEST_F(EventTest, ButtonsCoordinatesAndKeysReachTheEventObject)
{
    page.Run("['mousedown', 'mouseup', 'mousemove', 'contextmenu', 'wheel', 'keydown', 'keyup', 'keypress']"
             ".forEach(function (t) { document.addEventListener(t, function (e) {"
             "  log.push(t + ' ' + [e.target.id, e.button, e.buttons, e.ctrlKey, e.shiftKey, e.keyCode,"
             "    e.charCode, e.repeat, e.deltaY].join()); }); });");
    page->MouseEvent(WM_RBUTTONDOWN, 210, 30, WBK_RBUTTON | WBK_CONTROL);
    page->MouseEvent(WM_RBUTTONUP, 210, 30, WBK_SHIFT);
    page->ContextMenuEvent(210, 30, 0);
    page->MouseWheel(210, 30, -120, WBK_MBUTTON);
    EXPECT_EQ(Log(), "mousedown other,2,2,true,false,,,, | mouseup other,2,0,false,true,,,, | "
                     "contextmenu other,2,0,false,false,,,, | wheel other,0,4,false,false,,,,120");
    // Keys go to the element last pressed.
    page->KeyDown('A', 0, false);
    page->KeyDown('A', WBK_REPEAT, false);
    page->KeyPress('a', WBK_REPEAT, false);
    page->KeyUp('A', WBK_EXTENDED, false);
    EXPECT_EQ(Log(), "keydown other,,,,,65,0,false, | keydown other,,,,,65,0,true, | "
                     "keypress other,,,,,97,97,true, | keyup other,,,,,65,0,false,");
}

// second is added twice but held once. On the first click, first removes second before its turn
// and adds added, which does not run for the event already underway. On the second click added
// runs, and adding it again leaves a single copy. Clearing onclick and the attribute keeps 'attr:'
// out of the log.
TEST_F(EventTest, ListenersChangedDuringDeliveryTakeEffectForTheNextEvent)
{
    page.Run("var b = document.getElementById('button');"
             "function second(e) { log.push('second'); }"
             "function added(e) { log.push('added'); }"
             "b.onclick = null; b.removeAttribute('onclick');"
             "b.addEventListener('click', function (e) { log.push('first'); b.removeEventListener('click', second);"
             "  b.addEventListener('click', added); });"
             "b.addEventListener('click', second);"
             "b.addEventListener('click', second);");
    Click(45, 40);
    EXPECT_EQ(Log(), "first");
    Click(45, 40);
    EXPECT_EQ(Log(), "first | added");
}

// stopPropagation in b1 keeps the mousedown from outer, but b2, on the same element, still runs.
// stopImmediatePropagation in the onmouseup handler stops the later listener too. ContextMenuEvent
// returns true when a handler cancelled the default by returning false, as on other at (210, 30).
TEST_F(EventTest, PropagationStopsAndDefaultsAreCancelled)
{
    page.Run("var b = document.getElementById('button');"
             "b.removeAttribute('onclick');"
             "b.addEventListener('mousedown', function (e) { log.push('b1'); e.stopPropagation(); });"
             "b.addEventListener('mousedown', function (e) { log.push('b2'); });"
             "document.getElementById('outer').onmousedown = function () { log.push('outer'); };"
             "b.onmouseup = function (e) { log.push('up'); e.stopImmediatePropagation(); };"
             "b.addEventListener('mouseup', function () { log.push('never'); });"
             "document.getElementById('other').oncontextmenu = function () { return false; };");
    page->MouseEvent(WM_LBUTTONDOWN, 45, 40, WBK_LBUTTON);
    page->MouseEvent(WM_LBUTTONUP, 45, 40, 0);
    EXPECT_EQ(Log(), "b1 | b2 | up");
    EXPECT_TRUE(page->ContextMenuEvent(210, 30, 0));
    EXPECT_FALSE(page->ContextMenuEvent(100, 110, 0)) << "no handler runs for the body";
}

// Hover and active each repaint exactly the button's box, (30, 30, 50, 30). The press and release
// over the button also make a click, so the attribute handler logs between the mouseover and the
// mouseout. relatedTarget names the element left or entered, and is null on the first move and on
// leaving the view.
TEST_F(EventTest, HoverAndActiveRepaintOnlyTheElement)
{
    page.Run("['mouseover', 'mouseout'].forEach(function (t) { document.addEventListener(t, function (e) {"
             "  log.push(t + ':' + e.target.id + '<' + (e.relatedTarget ? e.relatedTarget.id : '-')); }); });");
    EXPECT_EQ(page.Pixel(40, 40), 0x336699u);
    page->MouseEvent(WM_MOUSEMOVE, 40, 40, 0);
    std::vector<Area> areas = page.Update();
    EXPECT_EQ(page.Pixel(40, 40), 0x3399CCu);
    EXPECT_EQ(areas, (std::vector<Area>{{30, 30, 50, 30}}));

    page->MouseEvent(WM_LBUTTONDOWN, 40, 40, WBK_LBUTTON);
    areas = page.Update();
    EXPECT_EQ(page.Pixel(40, 40), 0x003366u);
    EXPECT_EQ(areas, (std::vector<Area>{{30, 30, 50, 30}}));
    page->MouseEvent(WM_LBUTTONUP, 40, 40, 0);
    page.Update();
    EXPECT_EQ(page.Pixel(40, 40), 0x3399CCu);

    // Moving within the element repaints nothing; leaving it restores it.
    page->MouseEvent(WM_MOUSEMOVE, 41, 41, 0);
    EXPECT_TRUE(page.Update().empty());
    page->MouseEvent(WM_MOUSEMOVE, 210, 30, 0);
    page.Update();
    EXPECT_EQ(page.Pixel(40, 40), 0x336699u);
    page->MouseEvent(WM_MOUSELEAVE, 0, 0, 0);
    EXPECT_EQ(Log(), "mouseover:button<- | attr:click:button | mouseout:button<other | mouseover:other<button | "
                     "mouseout:other<-");
}

TEST_F(EventTest, APressHeldOutsideTheViewStillReachesThePage)
{
    // With the window's capture, moves past the view's edge go to the
    // element the press started on, as a drag needs; a release out there
    // is no click. (The listeners sit on the document, which has no id.)
    page.Run("document.addEventListener('mousemove', record('move'));"
             "document.addEventListener('mouseup', record('up'));");
    page->MouseEvent(WM_LBUTTONDOWN, 45, 40, WBK_LBUTTON);
    page->MouseEvent(WM_MOUSEMOVE, 400, -30, WBK_LBUTTON);
    page->MouseEvent(WM_LBUTTONUP, 400, -30, 0);
    page->MouseEvent(WM_MOUSEMOVE, 400, -30, 0);
    // The move after the release logs nothing: the press is over, and (400, -30) lies outside the
    // 300 by 120 view.
    EXPECT_EQ(Log(), "move:mousemove:button:undefined:400,-30 | up:mouseup:button:undefined:400,-30");
}

} // namespace
} // namespace kestrova::test
