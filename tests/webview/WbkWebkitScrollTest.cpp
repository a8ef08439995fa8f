// A long page in the web view control, scrolled as a person scrolls it:
// the wheel over the view, a key once the view has the focus, and the
// thumb dragged with the button held. What the parent window shows is
// read back after each: the window copies what the engine painted and
// what it moved.
#include "WebkitHost.h"

#include "support/PumpUntil.h"

#include <layer/InputInjection.h>

#include <gtest/gtest.h>

#include <string>

namespace kestrova::test {
namespace {

constexpr int kLines = 200;
constexpr int kLineHeight = 20;

// Line i's colour: a red that counts the line, on full green.
uint32_t LineColour(int i)
{
    return static_cast<uint32_t>(i) << 16 | 0x00FF00;
}

class WbkWebkitScrollTest : public WebkitHostTest {
protected:
    static constexpr int kViewWidth = kControlRect.right - kControlRect.left;
    static constexpr int kViewHeight = kControlRect.bottom - kControlRect.top;

    void OpenLongPage()
    {
        MakeHost();
        std::string html = "<html><body style='margin:0'>";
        for (int i = 0; i < kLines; ++i) {
            char colour[8];
            std::snprintf(colour, sizeof colour, "%06x", LineColour(i));
            html += "<div style='height:20px;background:#" + std::string(colour) + "'></div>";
        }
        html += "</body></html>";
        m_control->OpenDocument(WritePage("long.html", html).c_str());
        ASSERT_TRUE(PumpUntil([&] { return ShownInView(10, 10) == LineColour(0); }, kWaitLimit, SkinDispatch));
    }

    // What the parent shows at a point of the view.
    uint32_t ShownInView(int x, int y) const { return ShownAt(kControlRect.left + x, kControlRect.top + y); }

    // A point of the view on the screen.
    static POINT OnScreen(int x, int y)
    {
        return {kParentOnScreen.left + kControlRect.left + x, kParentOnScreen.top + kControlRect.top + y};
    }

    // Waits until the view shows line `line` at its top row.
    bool ShowsLineAtTop(int line)
    {
        return PumpUntil([&] { return ShownInView(10, 0) == LineColour(line); }, kWaitLimit, SkinDispatch);
    }

    int ScrollY() { return std::stoi(std::wstring(m_control->RunScript(L"scrollY"))); }
};

TEST_F(WbkWebkitScrollTest, TheWheelTheKeysAndTheThumbScrollWhatTheWindowShows)
{
    OpenLongPage();
    // A click gives the view the focus, which the wheel and keys go to.
    POINT inside = OnScreen(50, 50);
    win32::InjectClick(inside.x, inside.y);
    ASSERT_TRUE(PumpUntil([&] { return ::GetFocus() == Child(); }, kWaitLimit, SkinDispatch));

    win32::InjectMouseWheel(-WHEEL_DELTA);
    ASSERT_TRUE(ShowsLineAtTop(3));
    EXPECT_EQ(ScrollY(), 60);
    EXPECT_EQ(ShownInView(10, kViewHeight - 1), LineColour((60 + kViewHeight - 1) / kLineHeight));

    win32::InjectKey(VK_NEXT, true);
    win32::InjectKey(VK_NEXT, false);
    const int afterPage = 60 + std::max(kViewHeight * 7 / 8, kViewHeight - 40);
    ASSERT_TRUE(ShowsLineAtTop(afterPage / kLineHeight));
    EXPECT_EQ(ScrollY(), afterPage);

    // The thumb: 20 pixels of the view's 150-pixel track, 130 to travel
    // over the page's 4,000 - 150 pixels. Taken at its middle and moved 65
    // pixels down, past the view's edge with the button held.
    const int most = kLines * kLineHeight - kViewHeight;
    const int thumbTop = 130 * afterPage / most;
    POINT grab = OnScreen(kViewWidth - 7, thumbTop + 10);
    win32::InjectMouseMove(grab.x, grab.y);
    win32::InjectMouseButton(VK_LBUTTON, true);
    // The press takes the capture once the window has handled it.
    ASSERT_TRUE(PumpUntil([&] { return ::GetCapture() == Child(); }, kWaitLimit, SkinDispatch));
    win32::InjectMouseMove(grab.x + 200, grab.y + 65);
    win32::InjectMouseButton(VK_LBUTTON, false);
    const int dragged = ((thumbTop + 65) * most + 65) / 130;
    ASSERT_TRUE(ShowsLineAtTop(dragged / kLineHeight));
    EXPECT_EQ(ScrollY(), dragged);
    EXPECT_EQ(ShownInView(10, kViewHeight - 1), LineColour((dragged + kViewHeight - 1) / kLineHeight));
}

} // namespace
} // namespace kestrova::test
