// What the host sees of the services: pixels drawn with TxDraw, scroll
// ranges and positions, the caret, zoom, links and the notifications the
// event mask asks for.
#include "support/DibCanvas.h"
#include "support/TestTextHost.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using kestrova::test::DibCanvas;
using kestrova::test::TestTextHost;
using kestrova::test::TextServicesUnderTest;

// Colour pre-filled into each canvas, so any pixel still holding it was not painted.
const COLORREF kMarker = RGB(1, 2, 3);

// Draws the content aspect into the canvas's DC with bounds as the target rectangle and the view
// active; a failed ASSERT ends only this helper, and the caller goes on with the canvas as it was.
void Draw(TextServicesUnderTest& services, DibCanvas& canvas, const RECT& bounds)
{
    RECTL rect = bounds;
    ASSERT_EQ(services->TxDraw(DVASPECT_CONTENT, 0, nullptr, nullptr, canvas.Dc(), nullptr, &rect, nullptr, nullptr,
                               nullptr, 0, TXTVIEW_ACTIVE),
              S_OK);
}

TEST(TextServicesView, TxDrawPaintsTheTextInItsRectangleOnly)
{
    TestTextHost host;
    // A client rectangle offset from the canvas origin, so painting outside it shows up in the
    // strips around it.
    host.client = {20, 10, 220, 110};
    TextServicesUnderTest services(host);
    services.SetText(L"Hello\r\n你好");
    DibCanvas canvas(260, 140, kMarker);
    Draw(services, canvas, host.client);

    const RECT inside = host.client;
    EXPECT_GT(canvas.Dark({20, 10, 80, 40}), 20) << "the first line's glyphs";
    EXPECT_GT(canvas.Dark({20, 30, 80, 70}), 20) << "the Chinese line's glyphs";
    // Each strip outside the client must be all marker: the 260 by 10 band above, the 20 columns
    // to the left and the 40 columns to the right.
    EXPECT_EQ(canvas.Count({0, 0, 260, 10}, kMarker), 260 * 10) << "nothing above";
    EXPECT_EQ(canvas.Count({0, 0, 20, 140}, kMarker), 20 * 140) << "nothing to the left";
    EXPECT_EQ(canvas.Count({220, 0, 260, 140}, kMarker), 40 * 140) << "nothing to the right";
    // Inside, no marker pixel may survive, and a point away from the text holds the window colour.
    EXPECT_EQ(canvas.Count(inside, kMarker), 0) << "an opaque background fills the rectangle";
    EXPECT_EQ(canvas.At(200, 100), GetSysColor(COLOR_WINDOW));

    // A transparent host leaves what is below the text.
    host.backStyle = TXTBACK_TRANSPARENT;
    DibCanvas clear(260, 140, kMarker);
    Draw(services, clear, host.client);
    EXPECT_EQ(clear.At(200, 100), kMarker);
    EXPECT_GT(clear.Dark({20, 10, 80, 40}), 20);
}

TEST(TextServicesView, TheSelectionIsDrawnInTheHighlightColoursWhileFocused)
{
    TestTextHost host;
    // TXTBIT_HIDESELECTION hides the selection while the edit is unfocused, which the first
    // drawing checks.
    host.bits |= TXTBIT_HIDESELECTION;
    TextServicesUnderTest services(host);
    services.SetText(L"selected text");
    // Cp 0 to 8 is "selected"; " text" after it stays unselected.
    services.Select(0, 8);
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    {
        DibCanvas canvas(300, 200, kMarker);
        Draw(services, canvas, host.client);
        EXPECT_EQ(canvas.Count({0, 0, 300, 200}, highlight), 0) << "hidden while the edit has no focus";
    }
    services.Send(WM_SETFOCUS);
    DibCanvas canvas(300, 200, kMarker);
    Draw(services, canvas, host.client);
    // The band 0 to 60 wide and 0 to 20 tall holds the start of the selected word.
    EXPECT_GT(canvas.Count({0, 0, 60, 20}, highlight), 100);
    EXPECT_EQ(canvas.Count({100, 0, 300, 20}, highlight), 0) << "the unselected word";
}

TEST(TextServicesView, TheCaretFollowsTheTextThroughTheHost)
{
    TestTextHost host;
    // Client at 5, 7, so the caret's first place is the client's top-left corner.
    host.client = {5, 7, 305, 207};
    TextServicesUnderTest services(host);
    // Before focus the host must not have been asked to show the caret.
    EXPECT_FALSE(host.caretShown);
    services.Send(WM_SETFOCUS);
    EXPECT_TRUE(host.caretShown);
    EXPECT_GT(host.caretHeight, 8);
    EXPECT_EQ(host.caretPos.x, 5);
    EXPECT_EQ(host.caretPos.y, 7);
    services.Send(WM_CHAR, 'a');
    services.Send(WM_CHAR, 'b');
    // Two characters move it more than 5 pixels right of the left edge.
    EXPECT_GT(host.caretPos.x, 10);
    const LONG afterTwo = host.caretPos.x;
    // VK_RETURN starts a new line, which takes the caret back to x 5 and further down.
    services.Send(WM_KEYDOWN, VK_RETURN);
    EXPECT_EQ(host.caretPos.x, 5);
    EXPECT_GT(host.caretPos.y, 7);
    services.Select(0, 2);
    EXPECT_FALSE(host.caretShown) << "no caret over a selection";
    // Cp 2 is the end of "ab", where the caret stood before the return, so its x must match.
    services.Select(2, 2);
    EXPECT_TRUE(host.caretShown);
    EXPECT_EQ(host.caretPos.x, afterTwo);
    services.Send(WM_KILLFOCUS);
    EXPECT_FALSE(host.caretShown);
}

// One edit and the text it must leave; message and wParam are sent exactly as given.
struct EditCase {
    const char* what;
    UINT message;
    WPARAM wParam;
    const wchar_t* text;
    // Whether the paragraphs above stay as they are painted.
    bool onlyFromTheParagraph;
};

TEST(TextServicesView, AnEditRepaintsItsParagraphAndWhatFollowsIt)
{
    TestTextHost host;
    host.client = {10, 20, 310, 220};
    TextServicesUnderTest services(host);
    services.Send(WM_SETFOCUS);
    const EditCase cases[] = {
        {"a typed character", WM_CHAR, 'x', L"one\rtwox\rthree", true},
        {"a new paragraph", WM_KEYDOWN, VK_RETURN, L"one\rtwo\r\rthree", true},
        // Deleting selects what it deletes first, which repaints it all.
        {"a backspace", WM_KEYDOWN, VK_BACK, L"one\rtw\rthree", false},
        {"a deleted paragraph mark", WM_KEYDOWN, VK_DELETE, L"one\rtwothree", false},
    };
    for (const EditCase& c : cases) {
        // In "one\rtwo\rthree", cp 4 starts "two" and cp 7 is its end, before the second paragraph
        // mark; each case begins from this text.
        services.SetText(L"one\rtwo\rthree");
        // The top of the second paragraph, "two", in client coordinates.
        const LONG secondTop = HIWORD(services.Send(EM_POSFROMCHAR, 4));
        ASSERT_GT(secondTop, host.client.top);
        services.Select(7, 7);
        // Cleared so only the rectangles from this one edit are collected.
        host.invalidated.clear();
        services.Send(c.message, c.wParam);
        EXPECT_EQ(services.Text(), c.text) << c.what;
        ASSERT_FALSE(host.invalidated.empty()) << c.what;
        // The union of all invalidated rectangles, whatever their order and overlap.
        RECT painted = host.invalidated.front();
        for (const RECT& rect : host.invalidated)
            UnionRect(&painted, &painted, &rect);
        // Typing and a new paragraph must start the repaint exactly at the edited paragraph; a
        // deletion may start higher but must still cover it.
        if (c.onlyFromTheParagraph)
            EXPECT_EQ(painted.top, secondTop) << c.what;
        else
            EXPECT_LE(painted.top, secondTop) << c.what;
        // In every case the repaint spans the full width of the client and runs to its bottom.
        EXPECT_EQ(painted.bottom, host.client.bottom) << c.what;
        EXPECT_EQ(painted.left, host.client.left) << c.what;
        EXPECT_EQ(painted.right, host.client.right) << c.what;
    }
}

TEST(TextServicesView, ScrollRangesAndPositionsReachTheHost)
{
    TestTextHost host;
    // Asks for a vertical bar; the property-bits notification below makes the services read it.
    host.scrollBars = WS_VSCROLL;
    TextServicesUnderTest services(host);
    services->OnTxPropertyBitsChange(TXTBIT_SCROLLBARCHANGE, TXTBIT_SCROLLBARCHANGE);
    std::wstring text;
    // Sixty short lines, far taller than the client.
    for (int i = 0; i < 60; ++i)
        text += L"line " + std::to_wstring(i) + L"\r\n";
    services.SetText(text.c_str());
    ASSERT_FALSE(host.scrollRanges.empty());
    // The last range given to the host is the one in force, and it must exceed three client
    // heights.
    const LONG range = host.scrollRanges.back().second;
    EXPECT_EQ(host.scrollRanges.back().first, SB_VERT);
    EXPECT_GT(range, 3 * (host.client.bottom - host.client.top));
    ASSERT_FALSE(host.shownBars.empty());
    EXPECT_EQ(host.shownBars.back(), std::make_pair(int(SB_VERT), true));

    LONG min = 0, max = 0, pos = 0, page = 0;
    BOOL enabled = FALSE;
    services->TxGetVScroll(&min, &max, &pos, &page, &enabled);
    EXPECT_EQ(max, range);
    // A page of 200 pixels, the client height the expected positions rely on: SB_BOTTOM puts the
    // top at range - 200.
    EXPECT_EQ(page, 200);
    EXPECT_TRUE(enabled);

    services.Send(WM_VSCROLL, SB_BOTTOM);
    EXPECT_EQ(host.scrollPositions.back(), std::make_pair(int(SB_VERT), int(range - 200)));
    services.Send(WM_VSCROLL, SB_LINEUP);
    const int afterLineUp = host.scrollPositions.back().second;
    // One line up lands less than 40 pixels above the bottom position, so a line is under 40
    // pixels tall.
    EXPECT_LT(afterLineUp, range - 200);
    EXPECT_GT(afterLineUp, range - 240);
    // SB_THUMBPOSITION takes its position from the high word of wParam, here 50.
    services.Send(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 50));
    EXPECT_EQ(host.scrollPositions.back().second, 50);
    POINT scroll {};
    services.Send(EM_GETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&scroll));
    EXPECT_EQ(scroll.y, 50);
    // The first visible line follows the position.
    EXPECT_GT(services.Send(EM_GETFIRSTVISIBLELINE), 1);

    // Typing at the end brings the caret into view.
    services.Select(-1, -1);
    services.Send(WM_CHAR, 'x');
    // The typed 'x' may have grown the range, so the expected bottom uses the latest range.
    EXPECT_EQ(host.scrollPositions.back().second, host.scrollRanges.back().second - 200);

    // A short text needs no bar.
    services.SetText(L"short");
    // The last show call for the short text must hide the vertical bar.
    EXPECT_EQ(host.shownBars.back(), std::make_pair(int(SB_VERT), false));
}

// Paragraphs not laid out yet count with the default format's line height;
// a large face makes that estimate far too short. Whether the bar is wanted
// is decided on the laid-out text, so painting never takes it back (and the
// host is never asked to lay itself out again for nothing).
TEST(TextServicesView, TheBarFollowsTheLaidOutTextNotAnEstimate)
{
    TestTextHost host;
    // ES_DISABLENOSCROLL keeps the bar and disables it instead of hiding it, so enabledBars
    // records each decision; the client is only 60 pixels tall.
    host.scrollBars = WS_VSCROLL | ES_DISABLENOSCROLL;
    host.client = {0, 0, 300, 60};
    TextServicesUnderTest services(host);
    SETTEXTEX how = {ST_DEFAULT, CP_ACP};
    // The first paragraph gets a 36-point face (\fs72 in half-points), the second the default
    // size.
    services.Send(EM_SETTEXTEX, reinterpret_cast<WPARAM>(&how),
                  reinterpret_cast<LPARAM>("{\\rtf1\\ansi{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs72 Large\\par small}"));
    // Exactly two calls: disabled at first, then enabled once, since the laid-out text is taller
    // than 60 pixels.
    const std::vector<std::pair<int, int>> enabledOnce = {{SB_VERT, ESB_DISABLE_BOTH}, {SB_VERT, ESB_ENABLE_BOTH}};
    EXPECT_EQ(host.enabledBars, enabledOnce);
    ASSERT_FALSE(host.scrollRanges.empty());
    EXPECT_GT(host.scrollRanges.back().second, 60);

    DibCanvas canvas(300, 60, kMarker);
    Draw(services, canvas, host.client);
    // A draw and a client-rectangle notice with nothing changed must add no enable calls.
    services->OnTxPropertyBitsChange(TXTBIT_CLIENTRECTCHANGE, TXTBIT_CLIENTRECTCHANGE);
    EXPECT_EQ(host.enabledBars, enabledOnce) << "painting changed nothing the bar depends on";
    EXPECT_GT(host.scrollRanges.back().second, 60);

    // Taller than the text: the bar is disabled, once.
    host.client = {0, 0, 300, 400};
    services->OnTxPropertyBitsChange(TXTBIT_CLIENTRECTCHANGE, TXTBIT_CLIENTRECTCHANGE);
    DibCanvas tall(300, 400, kMarker);
    Draw(services, tall, host.client);
    services->OnTxPropertyBitsChange(TXTBIT_CLIENTRECTCHANGE, TXTBIT_CLIENTRECTCHANGE);
    ASSERT_EQ(host.enabledBars.size(), 3u);
    EXPECT_EQ(host.enabledBars.back(), std::make_pair(int(SB_VERT), int(ESB_DISABLE_BOTH)));
}

TEST(TextServicesView, ZoomScalesTheTextAndRefusesRatiosOutOfRange)
{
    TestTextHost host;
    TextServicesUnderTest services(host);
    services.SetText(L"a\r\nb");
    auto secondLineTop = [&] {
        POINTL point {};
        services.Send(EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&point), 2);
        return point.y;
    };
    const LONG normal = secondLineTop();
    struct Case {
        int numerator, denominator;
        LRESULT answer;
    };
    // Ratios from 1/64 to 64 are accepted with 1; 65, 1/65, a negative numerator and a zero
    // denominator alone are refused with 0; 0/0 is accepted and ends the zoom.
    const Case cases[] = {{65, 1, 0}, {1, 65, 0}, {-1, 2, 0}, {1, 0, 0}, {64, 1, 1}, {2, 1, 1}, {0, 0, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(services.Send(EM_SETZOOM, c.numerator, c.denominator), c.answer) << c.numerator << "/" << c.denominator;
    services.Send(EM_SETZOOM, 2, 1);
    // At 2/1 the second line's top lies twice as far down, within 2 pixels.
    EXPECT_NEAR(secondLineTop(), 2 * normal, 2);
    // Ctrl and the wheel zoom in by a tenth a notch.
    services.Send(EM_SETZOOM, 0, 0);
    services.Send(WM_MOUSEWHEEL, MAKEWPARAM(MK_CONTROL, WHEEL_DELTA));
    int numerator = 0, denominator = 0;
    services.Send(EM_GETZOOM, reinterpret_cast<WPARAM>(&numerator), reinterpret_cast<LPARAM>(&denominator));
    // Cross-multiplied so any equal fraction passes: one notch from no zoom gives 11/10.
    EXPECT_EQ(numerator * 10, denominator * 11);
}

TEST(TextServicesView, LinksAreFoundAndClickedThroughEnLink)
{
    TestTextHost host;
    TextServicesUnderTest services(host);
    // "see " is cp 0 to 4, the http address runs 4 to 27 before the comma, ", or " is 27 to 32 and
    // the www address 32 to 47, before the final period.
    services.SetText(L"see http://example.com/page, or www.example.org.");
    services.Send(EM_SETEVENTMASK, 0, ENM_LINK);
    // Cp 6 is inside the http address, cp 1 inside "see".
    services.Select(6, 7);
    EXPECT_FALSE(services.SelectionFormat().dwEffects & CFE_LINK) << "not before detection is on";
    // EM_AUTOURLDETECT answers 0 on success.
    EXPECT_EQ(services.Send(EM_AUTOURLDETECT, TRUE), 0);
    services.Select(6, 7);
    EXPECT_TRUE(services.SelectionFormat().dwEffects & CFE_LINK);
    services.Select(1, 2);
    EXPECT_FALSE(services.SelectionFormat().dwEffects & CFE_LINK);

    // A point one pixel right and two down from a character's corner, so the click falls on that
    // character rather than its edge.
    auto pointOf = [&](LONG cp) {
        POINTL point {};
        services.Send(EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&point), cp);
        return MAKELPARAM(point.x + 1, point.y + 2);
    };
    services.Send(WM_LBUTTONDOWN, MK_LBUTTON, pointOf(10));
    services.Send(WM_LBUTTONUP, 0, pointOf(10));
    // One EN_LINK per mouse message over a link, the down and then the up, each carrying the
    // link's range.
    ASSERT_EQ(host.Count(EN_LINK), 2);
    EXPECT_EQ(host.notices[0].message, static_cast<UINT>(WM_LBUTTONDOWN));
    EXPECT_EQ(host.notices[1].message, static_cast<UINT>(WM_LBUTTONUP));
    EXPECT_EQ(host.notices[0].range.cpMin, 4);
    EXPECT_EQ(host.notices[0].range.cpMax, 27) << "the comma after the address is not part of it";
    host.notices.clear();
    services.Send(WM_LBUTTONDOWN, MK_LBUTTON, pointOf(34));
    ASSERT_EQ(host.Count(EN_LINK), 1);
    EXPECT_EQ(host.notices[0].range.cpMin, 32);
    EXPECT_EQ(host.notices[0].range.cpMax, 47);
    host.notices.clear();
    // A click on "see" is outside any link and must send nothing.
    services.Send(WM_LBUTTONDOWN, MK_LBUTTON, pointOf(1));
    EXPECT_EQ(host.Count(EN_LINK), 0);
}

TEST(TextServicesView, NotificationsGoToTheHostAsTheEventMaskAsks)
{
    struct Case {
        DWORD mask;
        int changes, selections, resizes;
    };
    // Expected counts for the two edits below: each sends a change and a selection change when
    // asked, while only the new line asks for a resize.
    const Case cases[] = {
        {0, 0, 0, 0},
        {ENM_CHANGE, 2, 0, 0},
        {ENM_SELCHANGE, 0, 2, 0},
        {ENM_REQUESTRESIZE, 0, 0, 1},
        {ENM_CHANGE | ENM_SELCHANGE | ENM_REQUESTRESIZE, 2, 2, 1},
    };
    for (const Case& c : cases) {
        // A fresh host and services for each row, so counts never carry over between rows.
        TestTextHost host;
        TextServicesUnderTest services(host);
        EXPECT_EQ(services.Send(EM_SETEVENTMASK, 0, c.mask), 0);
        EXPECT_EQ(services.Send(EM_GETEVENTMASK), static_cast<LRESULT>(c.mask));
        services.Send(WM_CHAR, 'a');      // a change, a selection, no new line
        services.Send(WM_KEYDOWN, VK_RETURN); // a change, a selection, a new line
        EXPECT_EQ(host.Count(EN_CHANGE), c.changes) << c.mask;
        EXPECT_EQ(host.Count(EN_SELCHANGE), c.selections) << c.mask;
        EXPECT_EQ(host.Count(EN_REQUESTRESIZE), c.resizes) << c.mask;
    }
}

TEST(TextServicesView, TheNaturalSizeIsTheTextsHeightAtAWidth)
{
    TestTextHost host;
    TextServicesUnderTest services(host);
    services.SetText(L"one two three four five six seven eight nine ten eleven twelve");
    // The width goes in and the height comes out; the text is measured at 2000 and then at 60
    // pixels.
    LONG wide = 2000, height = 0;
    ASSERT_EQ(services->TxGetNaturalSize(DVASPECT_CONTENT, nullptr, nullptr, nullptr, TXTNS_FITTOCONTENT, nullptr,
                                         &wide, &height),
              S_OK);
    LONG narrow = 60, tall = 0;
    services->TxGetNaturalSize(DVASPECT_CONTENT, nullptr, nullptr, nullptr, TXTNS_FITTOCONTENT, nullptr, &narrow,
                               &tall);
    // At 60 pixels the words wrap onto many lines, more than three times the height at 2000.
    EXPECT_GT(tall, 3 * height);
    // The view keeps its own width meanwhile.
    EXPECT_LT(services.Send(EM_GETLINECOUNT), 4);
}

// The text laid out to measure is kept between questions: every change of
// the text, of its formats or of the zoom is measured anew.
TEST(TextServicesView, TheNaturalSizeFollowsEveryChangeOfTheTextAndItsLook)
{
    TestTextHost host;
    TextServicesUnderTest services(host);
    services.SetText(L"one two three four five six seven eight");
    auto natural = [&] {
        // Every question measures at 120 pixels, so only the text and its look differ between
        // answers.
        LONG width = 120, height = 0;
        EXPECT_EQ(services->TxGetNaturalSize(DVASPECT_CONTENT, nullptr, nullptr, nullptr, TXTNS_FITTOCONTENT,
                                             nullptr, &width, &height),
                  S_OK);
        return height;
    };
    const LONG first = natural();
    ASSERT_GT(first, 0);
    // Asked twice with nothing changed, the answer must not move.
    EXPECT_EQ(natural(), first) << "asked again with nothing changed";

    services.Select(-1, -1);
    // EM_REPLACESEL with TRUE records the insertion for undo, ahead of the font change.
    services.Send(EM_REPLACESEL, TRUE,
                  reinterpret_cast<LPARAM>(L" nine ten eleven twelve thirteen fourteen fifteen sixteen"));
    const LONG longer = natural();
    EXPECT_GT(longer, first) << "more text";

    CHARFORMAT2W larger {};
    larger.cbSize = sizeof larger;
    larger.dwMask = CFM_SIZE;
    larger.yHeight = 480;
    // SCF_ALL with 480 twips, 24 points, for every character.
    ASSERT_NE(services.Send(EM_SETCHARFORMAT, SCF_ALL, reinterpret_cast<LPARAM>(&larger)), 0);
    const LONG bigger = natural();
    EXPECT_GT(bigger, longer) << "a larger font";

    // 1/2 halves the scale, so the measured height must shrink.
    services.Send(EM_SETZOOM, 1, 2);
    EXPECT_LT(natural(), bigger) << "zoomed out";

    // The zoom is ended first, so the undo below reverts only the size change and the height
    // returns to the one measured after the insertion.
    services.Send(EM_SETZOOM, 0, 0);
    services.Send(EM_UNDO);
    EXPECT_EQ(natural(), longer) << "the font's change undone";
}

} // namespace
