// Child windows share their top-level window's surface: a parent that clips
// its children (WS_CLIPCHILDREN) paints around them, siblings that clip
// their siblings paint around the ones above them, invalidations reach
// children as RedrawWindow's flags and the styles say, and a child's new
// place repaints only what it uncovers. The expected messages and pixels
// are those tests/wine/window_clipping settles under Wine.
#include "MessageLog.h"

#include "layer/WindowSurface.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <map>

using namespace kestrova::test;

namespace {

using D = Delivery;

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGreen = RGB(0, 160, 0);
constexpr COLORREF kYellow = RGB(255, 255, 0);
constexpr COLORREF kCyan = RGB(0, 255, 255);

// The web view's child window style.
constexpr DWORD kViewStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;

class ChildWindowPaintTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // Every window paints its whole client area in its colour: a
        // top-level one as the framework's paint manager does, with one copy
        // from an off-screen bitmap, a child with a brush.
        CurrentHook() = [this](HWND hwnd, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (message == WM_ERASEBKGND)
                return 1;
            if (message != WM_PAINT || !m_colours.count(hwnd))
                return std::nullopt;
            PAINTSTRUCT ps {};
            HDC hdc = BeginPaint(hwnd, &ps);
            m_paints.push_back({ hwnd, ps.rcPaint });
            Paint(hwnd, hdc, m_colours[hwnd]);
            EndPaint(hwnd, &ps);
            return 0;
        };
    }

    HWND Make(COLORREF colour, DWORD style, int x, int y, int width, int height, HWND parent = nullptr)
    {
        HWND hwnd = Create(style, x, y, width, height, parent);
        m_colours[hwnd] = colour;
        return hwnd;
    }

    static void Paint(HWND hwnd, HDC hdc, COLORREF colour)
    {
        RECT client {};
        GetClientRect(hwnd, &client);
        HBRUSH brush = CreateSolidBrush(colour);
        if (GetWindowLongW(hwnd, GWL_STYLE) & WS_CHILD) {
            FillRect(hdc, &client, brush);
        } else {
            HDC memory = CreateCompatibleDC(hdc);
            HBITMAP bitmap = CreateCompatibleBitmap(hdc, client.right, client.bottom);
            HGDIOBJ old = SelectObject(memory, bitmap);
            FillRect(memory, &client, brush);
            BitBlt(hdc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
            SelectObject(memory, old);
            DeleteObject(bitmap);
            DeleteDC(memory);
        }
        DeleteObject(brush);
    }

    // Draws over a window's client area outside of painting.
    static void Mark(HWND hwnd, COLORREF colour)
    {
        HDC hdc = GetDC(hwnd);
        Paint(hwnd, hdc, colour);
        ReleaseDC(hwnd, hdc);
    }

    // The composed surface's colour at a point of a top-level window.
    static COLORREF PixelAt(HWND top, int x, int y)
    {
        std::vector<uint32_t> pixels;
        int width = 0, height = 0;
        if (!win32::ReadWindowSurface(top, pixels, &width, &height) || x >= width || y >= height)
            return CLR_INVALID;
        uint32_t pixel = pixels[static_cast<size_t>(y) * width + x];
        return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
    }

    struct Painted {
        HWND hwnd;
        RECT paint;
    };
    const std::vector<Painted>& Paints() const { return m_paints; }
    void ClearLogs()
    {
        Log().Clear();
        m_paints.clear();
    }

private:
    std::map<HWND, COLORREF> m_colours;
    std::vector<Painted> m_paints;
};

bool Same(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST_F(ChildWindowPaintTest, AParentsInvalidationReachesItsChildAsTheStyleAndFlagsSay)
{
    // Each case: the parent's clip style, how it is invalidated, which
    // windows then paint in which order, and the colour left where the
    // child sits, which the child marked before.
    enum Paints { ParentOnly, ParentThenChild };
    struct Case {
        const char* name;
        DWORD parentStyle;
        UINT flags;
        Paints paints;
        COLORREF atChild;
    };
    const Case cases[] = {
        // The child's picture stays: the parent paints around it.
        { "clipping parent", WS_CLIPCHILDREN, RDW_INVALIDATE | RDW_ERASE, ParentOnly, kCyan },
        // The parent paints over the child, which paints again after it.
        { "plain parent", 0, RDW_INVALIDATE | RDW_ERASE, ParentThenChild, kBlue },
        { "clipping parent, RDW_ALLCHILDREN", WS_CLIPCHILDREN, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN,
          ParentThenChild, kBlue },
        // Nothing repaints the child the parent painted over.
        { "plain parent, RDW_NOCHILDREN", 0, RDW_INVALIDATE | RDW_ERASE | RDW_NOCHILDREN, ParentOnly, kRed },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND parent = Make(kRed, WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | c.parentStyle, 0, 0, 200, 150);
        HWND child = Make(kBlue, kViewStyle, 20, 20, 60, 50, parent);
        PumpMessages();
        EXPECT_EQ(PixelAt(parent, 40, 40), kBlue);
        EXPECT_EQ(PixelAt(parent, 5, 5), kRed);
        Mark(child, kCyan);

        ClearLogs();
        RedrawWindow(parent, nullptr, nullptr, c.flags);
        PumpMessages();
        std::vector<Expected> table = { { WM_PAINT, D::Posted, {}, {}, parent },
                                        { WM_ERASEBKGND, D::Sent, {}, {}, parent } };
        if (c.paints == ParentThenChild) {
            table.push_back({ WM_PAINT, D::Posted, {}, {}, child });
            table.push_back({ WM_ERASEBKGND, D::Sent, {}, {}, child });
        }
        EXPECT_TRUE(Log().Matches(table));
        EXPECT_EQ(PixelAt(parent, 40, 40), c.atChild);
        EXPECT_EQ(PixelAt(parent, 5, 5), kRed);
        DestroyWindow(parent);
    }
}

TEST_F(ChildWindowPaintTest, DCsLeaveOutVisibleChildrenAndTheSiblingsAbove)
{
    HWND parent = Make(kRed, WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 200, 150);
    HWND view = Make(kBlue, kViewStyle, 20, 20, 60, 50, parent);
    HWND hidden = Make(kGreen, WS_CHILD, 100, 20, 60, 50, parent);
    // Overlapping children: the one made first is on top.
    HWND upper = Make(kYellow, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 10, 80, 80, 60, parent);
    HWND lower = Make(kCyan, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 50, 100, 80, 40, parent);
    HWND underneath = Make(kCyan, WS_CHILD | WS_VISIBLE, 0, 0, 20, 20, lower);
    HWND plainLower = Make(kCyan, WS_CHILD | WS_VISIBLE, 50, 100, 80, 40, parent);
    PumpMessages();

    struct Case {
        const char* name;
        HWND hwnd;
        std::function<HDC(HWND)> get;
        POINT point;
        BOOL reaches;
    };
    auto getDC = [](HWND hwnd) { return GetDC(hwnd); };
    auto flagsDC = [](DWORD flags) { return [flags](HWND hwnd) { return GetDCEx(hwnd, nullptr, flags); }; };
    const Case cases[] = {
        { "GetDC of the parent, at the view", parent, getDC, { 40, 40 }, FALSE },
        { "GetDC of the parent, at the hidden child", parent, getDC, { 120, 40 }, TRUE },
        { "GetDC of the parent, beside its children", parent, getDC, { 5, 5 }, TRUE },
        { "DCX_CACHE of the parent, at the view", parent, flagsDC(DCX_CACHE), { 40, 40 }, TRUE },
        { "DCX_CLIPCHILDREN of the parent, at the view", parent, flagsDC(DCX_CLIPCHILDREN), { 40, 40 }, FALSE },
        { "GetDC of the hidden child", hidden, getDC, { 5, 5 }, FALSE },
        { "GetDC of the upper sibling, at the overlap", upper, getDC, { 60, 30 }, TRUE },
        { "GetDC of the lower sibling, at the overlap", lower, getDC, { 10, 10 }, FALSE },
        { "GetDC of the lower sibling, below the upper one", lower, getDC, { 60, 10 }, TRUE },
        { "GetDC of a child of the lower sibling, at the overlap", underneath, getDC, { 5, 5 }, FALSE },
        { "GetDC of a lower sibling without the style", plainLower, getDC, { 10, 10 }, TRUE },
        { "DCX_CLIPSIBLINGS of a lower sibling without the style", plainLower, flagsDC(DCX_CLIPSIBLINGS),
          { 10, 10 }, FALSE },
        { "DCX_PARENTCLIP of the view, outside it", view, flagsDC(DCX_PARENTCLIP), { 70, 0 }, TRUE },
        { "GetDC of the view, outside it", view, getDC, { 70, 0 }, FALSE },
    };
    for (const Case& c : cases) {
        HDC hdc = c.get(c.hwnd);
        ASSERT_NE(hdc, nullptr) << c.name;
        EXPECT_EQ(PtVisible(hdc, c.point.x, c.point.y), c.reaches) << c.name;
        EXPECT_EQ(ReleaseDC(c.hwnd, hdc), 1) << c.name;
    }

    // The paint DC leaves out the same, and its paint rectangle is the part
    // of the update that shows.
    RECT aroundView { 10, 10, 90, 80 };
    InvalidateRect(parent, &aroundView, FALSE);
    InvalidateRect(view, nullptr, FALSE);
    PAINTSTRUCT ps {};
    HDC hdc = BeginPaint(parent, &ps);
    EXPECT_FALSE(PtVisible(hdc, 40, 40));
    EXPECT_TRUE(PtVisible(hdc, 15, 15));
    EXPECT_FALSE(PtVisible(hdc, 5, 5));
    EndPaint(parent, &ps);
    EXPECT_TRUE(Same(ps.rcPaint, aroundView));
    ps = {};
    hdc = BeginPaint(view, &ps);
    EXPECT_TRUE(Same(ps.rcPaint, RECT { 0, 0, 60, 50 }));
    EndPaint(view, &ps);
    // An update the view covers whole leaves the parent nothing to paint.
    RECT underView { 30, 30, 50, 50 };
    InvalidateRect(parent, &underView, FALSE);
    ps = {};
    BeginPaint(parent, &ps);
    EndPaint(parent, &ps);
    EXPECT_TRUE(Same(ps.rcPaint, RECT {}));
}

TEST_F(ChildWindowPaintTest, GetDCExCombinesARegionInScreenCoordinatesAndTakesItOver)
{
    HWND top = Make(kRed, WS_POPUP | WS_VISIBLE, 300, 40, 200, 150);
    PumpMessages();
    struct Case {
        DWORD flag;
        BOOL inside;
        BOOL outside;
    };
    for (Case c : { Case { DCX_INTERSECTRGN, TRUE, FALSE }, Case { DCX_EXCLUDERGN, FALSE, TRUE } }) {
        HRGN corner = CreateRectRgn(300, 40, 330, 70);
        HDC hdc = GetDCEx(top, corner, DCX_CACHE | c.flag);
        EXPECT_EQ(PtVisible(hdc, 10, 10), c.inside);
        EXPECT_EQ(PtVisible(hdc, 100, 100), c.outside);
        ReleaseDC(top, hdc);
        // The region went with the DC.
        EXPECT_EQ(GetObjectType(corner), 0u);
    }
}

TEST_F(ChildWindowPaintTest, ADCHeldAcrossWindowChangesFollowsThem)
{
    HWND parent = Make(kRed, WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 200, 150);
    HWND child = Make(kBlue, kViewStyle, 20, 20, 60, 50, parent);
    PumpMessages();
    HDC hdc = GetDC(parent);
    EXPECT_FALSE(PtVisible(hdc, 40, 40));
    ShowWindow(child, SW_HIDE);
    EXPECT_TRUE(PtVisible(hdc, 40, 40));
    ShowWindow(child, SW_SHOW);
    SetWindowPos(child, nullptr, 100, 80, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_TRUE(PtVisible(hdc, 40, 40));
    EXPECT_FALSE(PtVisible(hdc, 120, 100));
    SetWindowLongW(parent, GWL_STYLE, GetWindowLongW(parent, GWL_STYLE) & ~WS_CLIPCHILDREN);
    EXPECT_TRUE(PtVisible(hdc, 120, 100));

    // A larger window has a new surface, and the DC draws into it.
    SetWindowPos(parent, nullptr, 0, 0, 400, 300, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT far { 300, 250, 310, 260 };
    HBRUSH green = CreateSolidBrush(kGreen);
    EXPECT_TRUE(FillRect(hdc, &far, green));
    EXPECT_EQ(PixelAt(parent, 305, 255), kGreen);

    // Once the window is gone the DC draws nowhere, and can still be
    // released.
    HDC childDc = GetDC(child);
    DestroyWindow(parent);
    RECT all { 0, 0, 100, 100 };
    FillRect(hdc, &all, green);
    FillRect(childDc, &all, green);
    EXPECT_FALSE(PtVisible(hdc, 5, 5));
    EXPECT_EQ(GetPixel(childDc, 5, 5), CLR_INVALID);
    EXPECT_EQ(ReleaseDC(parent, hdc), 1);
    EXPECT_EQ(ReleaseDC(child, childDc), 1);
    DeleteObject(green);
}

TEST_F(ChildWindowPaintTest, AMovedChildTakesItsPixelsAndRepaintsOnlyWhatItUncovers)
{
    HWND parent = Make(kRed, WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 200, 150);
    HWND view = Make(kBlue, kViewStyle, 20, 20, 60, 50, parent);
    PumpMessages();
    Mark(view, kCyan);

    // Moved within the parent: its picture goes with it, and only the
    // parent repaints where it was.
    ClearLogs();
    SetWindowPos(view, nullptr, 30, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(PixelAt(parent, 40, 100), kCyan);
    PumpMessages();
    ASSERT_EQ(Paints().size(), 1u);
    EXPECT_EQ(Paints()[0].hwnd, parent);
    EXPECT_TRUE(Same(Paints()[0].paint, RECT { 20, 20, 80, 70 }));
    EXPECT_EQ(PixelAt(parent, 25, 25), kRed);
    EXPECT_EQ(PixelAt(parent, 40, 100), kCyan);

    // Moved partly out and back in: the part that did not show is painted
    // afresh, the rest keeps its pixels.
    SetWindowPos(view, nullptr, 170, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    PumpMessages();
    ClearLogs();
    SetWindowPos(view, nullptr, 20, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    PumpMessages();
    ASSERT_EQ(Paints().size(), 2u);
    EXPECT_EQ(Paints()[0].hwnd, parent);
    EXPECT_TRUE(Same(Paints()[0].paint, RECT { 170, 60, 200, 110 }));
    EXPECT_EQ(Paints()[1].hwnd, view);
    EXPECT_TRUE(Same(Paints()[1].paint, RECT { 30, 0, 60, 50 }));
    EXPECT_EQ(PixelAt(parent, 25, 65), kCyan);
    EXPECT_EQ(PixelAt(parent, 75, 65), kBlue);

    // Smaller, it keeps its pixels; the parent repaints the rest.
    ClearLogs();
    SetWindowPos(view, nullptr, 0, 0, 40, 30, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    PumpMessages();
    ASSERT_EQ(Paints().size(), 1u);
    EXPECT_EQ(Paints()[0].hwnd, parent);
    EXPECT_EQ(PixelAt(parent, 25, 65), kCyan);
    EXPECT_EQ(PixelAt(parent, 75, 100), kRed);
}

TEST_F(ChildWindowPaintTest, UncoveringASiblingRepaintsIt)
{
    HWND parent = Make(kRed, WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 200, 150);
    HWND upper = Make(kYellow, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 10, 10, 80, 60, parent);
    HWND lower = Make(kCyan, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 50, 40, 80, 60, parent);
    PumpMessages();
    EXPECT_EQ(PixelAt(parent, 70, 60), kYellow);

    // Raised, the lower sibling paints the part the upper one covered.
    ClearLogs();
    SetWindowPos(lower, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    PumpMessages();
    ASSERT_EQ(Paints().size(), 1u);
    EXPECT_EQ(Paints()[0].hwnd, lower);
    EXPECT_TRUE(Same(Paints()[0].paint, RECT { 0, 0, 40, 30 }));
    EXPECT_EQ(PixelAt(parent, 70, 60), kCyan);

    // Hidden, the upper one leaves its place to the parent and to what of
    // the other sibling it covered.
    SetWindowPos(upper, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    PumpMessages();
    ClearLogs();
    ShowWindow(upper, SW_HIDE);
    PumpMessages();
    ASSERT_EQ(Paints().size(), 2u);
    EXPECT_EQ(Paints()[0].hwnd, parent);
    EXPECT_TRUE(Same(Paints()[0].paint, RECT { 10, 10, 90, 70 }));
    EXPECT_EQ(Paints()[1].hwnd, lower);
    EXPECT_TRUE(Same(Paints()[1].paint, RECT { 0, 0, 40, 30 }));
    EXPECT_EQ(PixelAt(parent, 20, 20), kRed);
    EXPECT_EQ(PixelAt(parent, 70, 60), kCyan);
}

TEST_F(ChildWindowPaintTest, InvalidationSkipsHiddenWindowsAndStopsAtClippingChildren)
{
    HWND plain = Make(kRed, WS_POPUP | WS_VISIBLE, 0, 0, 200, 150);
    HWND clipping = Make(kBlue, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 20, 20, 100, 80, plain);
    HWND nested = Make(kCyan, WS_CHILD | WS_VISIBLE, 10, 10, 30, 30, clipping);
    HWND hidden = Make(kGreen, WS_CHILD, 0, 0, 50, 50, plain);
    PumpMessages();
    RECT update {};

    // A hidden window has nothing to repaint.
    InvalidateRect(hidden, nullptr, FALSE);
    EXPECT_FALSE(GetUpdateRect(hidden, &update, FALSE));

    // A plain parent's invalidation reaches its child, not through a child
    // that clips its own children, unless all children are asked for.
    InvalidateRect(plain, nullptr, FALSE);
    EXPECT_TRUE(GetUpdateRect(clipping, &update, FALSE));
    EXPECT_FALSE(GetUpdateRect(nested, &update, FALSE));
    EXPECT_FALSE(GetUpdateRect(hidden, &update, FALSE));
    RedrawWindow(plain, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
    EXPECT_TRUE(GetUpdateRect(nested, &update, FALSE));

    // Validating goes the same way, in each window's own coordinates: the
    // top half of the plain parent is the top part of the clipping child.
    RECT top { 0, 0, 200, 60 };
    ValidateRect(plain, &top);
    ASSERT_TRUE(GetUpdateRect(plain, &update, FALSE));
    EXPECT_EQ(update.top, 60);
    ASSERT_TRUE(GetUpdateRect(clipping, &update, FALSE));
    EXPECT_EQ(update.top, 40);
    ASSERT_TRUE(GetUpdateRect(nested, &update, FALSE));
    EXPECT_EQ(update.top, 0);
    RedrawWindow(plain, nullptr, nullptr, RDW_VALIDATE | RDW_ALLCHILDREN);
    EXPECT_FALSE(GetUpdateRect(plain, &update, FALSE));
    EXPECT_FALSE(GetUpdateRect(nested, &update, FALSE));
}

} // namespace
