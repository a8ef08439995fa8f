// Lazy layout and painting: "windowinit" once the window has a size, layout
// only of what asked for it, the off-screen bitmap's pixels as the window
// shows them, and the layered path with its alpha.
#include "support/SkinWindow.h"

#include "SkinUI/render/RenderEngine.h"

#include <layer/ModuleExports.h>
#include <layer/WindowSurface.h>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace kestrova::test;
using SkinUI::CContainerUI;
using SkinUI::CControlUI;

namespace {

// A control that counts its layouts.
class CountingControl : public LoggedControl {
public:
    using LoggedControl::LoggedControl;
    void SetPos(RECT rc) override
    {
        ++layouts;
        LoggedControl::SetPos(rc);
    }
    int layouts = 0;
};

// A control that fills itself with plain GDI, which leaves alpha 0, as a
// rich edit draws its text.
class GdiFillControl : public CControlUI {
public:
    void PaintBkColor(HDC hDC) override
    {
        HBRUSH brush = ::CreateSolidBrush(RGB(0, 0, 255));
        ::FillRect(hDC, &m_rcItem, brush);
        ::DeleteObject(brush);
    }
};

// A control that asks for its own layout while it is painted, once.
class RelayoutWhilePainting : public CControlUI {
public:
    void DoPaint(HDC hDC, const RECT& rcPaint) override
    {
        if (!m_asked) {
            m_asked = true;
            NeedUpdate();
        }
        CControlUI::DoPaint(hDC, rcPaint);
    }

private:
    bool m_asked = false;
};

// A control that logs its post-paint turn.
class PostPaintControl : public LoggedControl {
public:
    using LoggedControl::LoggedControl;
    void DoPostPaint(HDC, const RECT&) override { EventLog().push_back({GetName().GetData(), 0}); }
};

bool Near(uint32_t got, uint32_t want, int tolerance = 3)
{
    for (int shift = 0; shift < 32; shift += 8) {
        int a = static_cast<int>((got >> shift) & 0xFF);
        int b = static_cast<int>((want >> shift) & 0xFF);
        if (std::abs(a - b) > tolerance)
            return false;
    }
    return true;
}

// A floating child placed by its attributes.
CControlUI* Floating(CContainerUI* root, LPCWSTR attributes, CControlUI* control = nullptr)
{
    if (!control)
        control = new CControlUI;
    control->SetAttribute(L"float", L"true");
    control->ApplyAttributeList(attributes);
    root->Add(control);
    return control;
}

class PaintTest : public SkinWindowTest {};

TEST_F(PaintTest, WindowInitIsSentOnceByTheFirstPaintWithASize)
{
    SkinTestWindow window;
    ASSERT_TRUE(window.CreateSkinWindow(nullptr, L"init", WS_POPUP | WS_VISIBLE, 0));
    NotifyLog notifications;
    window.pm.AddNotifier(&notifications);
    auto* root = new CountingControl(L"root");
    window.pm.AttachDialog(root);

    // A client area of 0 x 0 has nothing to lay out.
    window.SendMessageW(WM_PAINT);
    EXPECT_EQ(root->layouts, 0);
    EXPECT_TRUE(notifications.Of(L"windowinit").empty());

    ::SetWindowPos(window, nullptr, 0, 0, 120, 80, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
    ::UpdateWindow(window);
    EXPECT_EQ(root->layouts, 1);
    EXPECT_EQ(root->GetPos().right, 120);
    EXPECT_EQ(root->GetPos().bottom, 80);
    window.Repaint();
    ::SetWindowPos(window, nullptr, 0, 0, 150, 90, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
    ::UpdateWindow(window);
    EXPECT_EQ(root->layouts, 2);
    EXPECT_EQ(notifications.Of(L"windowinit"), (std::vector<LoggedNotify>{{L"windowinit", L"root", 0}}));
}

TEST_F(PaintTest, OnlyTheControlsThatAskAreLaidOutAgain)
{
    SkinTestWindow window;
    ASSERT_TRUE(window.CreatePopup(0, 0, 100, 60));
    auto* root = new CContainerUI;
    auto* a = new CountingControl(L"a");
    auto* b = new CountingControl(L"b");
    root->Add(a);
    root->Add(b);
    window.pm.AttachDialog(root);
    ::UpdateWindow(window);
    ASSERT_EQ(a->layouts, 1);
    ASSERT_EQ(b->layouts, 1);

    b->NeedUpdate();
    ::UpdateWindow(window);
    EXPECT_EQ(a->layouts, 1);
    EXPECT_EQ(b->layouts, 2);
    // A size change lays the whole tree out.
    a->SetFixedWidth(10);
    ::UpdateWindow(window);
    EXPECT_EQ(a->layouts, 2);
    EXPECT_EQ(b->layouts, 3);
}

TEST_F(PaintTest, ALayoutAskedForDuringPaintGetsAnotherPaint)
{
    SkinTestWindow window;
    ASSERT_TRUE(window.CreatePopup(0, 0, 50, 50));
    auto* root = new CContainerUI;
    root->Add(new RelayoutWhilePainting);
    window.pm.AttachDialog(root);
    ::UpdateWindow(window);
    RECT rc;
    EXPECT_TRUE(::GetUpdateRect(window, &rc, FALSE));
    // The layout repaints the control once more, and then all is still.
    ::UpdateWindow(window);
    ::UpdateWindow(window);
    EXPECT_FALSE(::GetUpdateRect(window, &rc, FALSE));
}

TEST_F(PaintTest, BackgroundsGradientsBordersAndRoundCorners)
{
    SkinTestWindow window;
    ASSERT_TRUE(window.CreatePopup(0, 0, 120, 60));
    auto* root = new CContainerUI;
    root->SetBkColor(0xFFFFFFFF);
    Floating(root, L"pos=\"0,0,20,20\" bkcolor=\"#FFFF0000\"");
    Floating(root, L"pos=\"20,0,40,20\" bkcolor=\"#80FF0000\"");
    Floating(root, L"pos=\"40,0,60,20\" bkcolor=\"#FF000000\" bkcolor2=\"#FFFFFFFF\"");
    Floating(root, L"pos=\"60,0,80,40\" bkcolor=\"#FFFF0000\" bkcolor2=\"#FF00FF00\" bkcolor3=\"#FF0000FF\"");
    Floating(root, L"pos=\"0,30,20,50\" bordercolor=\"#FF0000FF\" bordersize=\"2\"");
    Floating(root, L"pos=\"30,30,50,50\" bordercolor=\"#FF0000FF\" leftbordersize=\"4\"");
    Floating(root, L"pos=\"90,0,120,30\" bkcolor=\"#FF00FF00\" borderround=\"10,10\"");
    window.pm.AttachDialog(root);
    ::UpdateWindow(window);

    struct PixelCase {
        int x, y;
        uint32_t rgb;
    };
    const PixelCase cases[] = {
        {10, 10, 0xFF0000},  // opaque red
        {30, 10, 0xFF7F7F},  // half red over white
        {65, 2, 0xFF0000},   // three colours: red at the top,
        {65, 20, 0x00FF00},  // green in the middle,
        {65, 38, 0x0000FF},  // blue at the bottom
        {0, 30, 0x0000FF},   // two-pixel border
        {1, 48, 0x0000FF},
        {10, 40, 0xFFFFFF},  // inside the border: the root's white
        {30, 40, 0x0000FF},  // left border only
        {49, 40, 0xFFFFFF},
        {45, 31, 0xFFFFFF},
        {105, 15, 0x00FF00}, // round corners: the middle is filled,
        {90, 0, 0xFFFFFF},   // the corner is not
        {119, 29, 0xFFFFFF},
    };
    for (const PixelCase& c : cases)
        EXPECT_TRUE(Near(window.PixelAt(c.x, c.y), c.rgb, 40))
            << c.x << "," << c.y << ": " << std::hex << window.PixelAt(c.x, c.y) << " want " << c.rgb;

    // A two-colour gradient runs from the first colour at the top.
    uint32_t top = window.PixelAt(50, 0) & 0xFF;
    uint32_t middle = window.PixelAt(50, 10) & 0xFF;
    uint32_t bottom = window.PixelAt(50, 19) & 0xFF;
    EXPECT_LT(top, middle);
    EXPECT_LT(middle, bottom);
}

TEST_F(PaintTest, ATranslucentBackgroundCoversTheWholeControlAnOpaqueOneOnlyThePaintedPart)
{
    // Painted without a window: the control's own pixels show what it fills.
    for (DWORD color : {0x80FF0000u, 0xFFFF0000u}) {
        BYTE* bits = nullptr;
        HDC dc = ::CreateCompatibleDC(nullptr);
        HBITMAP bitmap = SkinUI::CRenderEngine::CreateBitmap(dc, 40, 20, &bits);
        HGDIOBJ old = ::SelectObject(dc, bitmap);
        CControlUI control;
        control.SetPos(RECT{0, 0, 40, 20});
        control.SetBkColor(color);
        control.DoPaint(dc, RECT{0, 0, 10, 20});
        auto* pixels = reinterpret_cast<uint32_t*>(bits);
        EXPECT_NE(pixels[5], 0u);
        if (color >> 24 == 0xFF)
            EXPECT_EQ(pixels[30], 0u);
        else
            EXPECT_NE(pixels[30], 0u);
        ::SelectObject(dc, old);
        ::DeleteObject(bitmap);
        ::DeleteDC(dc);
    }
}

// A window's off-screen bitmap is handed on to the next window of its size;
// that window starts from a cleared bitmap, never from the last one's
// picture.
TEST_F(PaintTest, AWindowOfTheSameSizeStartsFromAClearedBitmap)
{
    {
        SkinTestWindow red;
        ASSERT_TRUE(red.CreatePopup(0, 0, 60, 40));
        auto* root = new CContainerUI;
        root->SetBkColor(0xFFFF0000);
        red.pm.AttachDialog(root);
        ::UpdateWindow(red);
        ASSERT_TRUE(Near(red.PixelAt(10, 10), 0xFF0000));
    }
    SkinTestWindow next;
    ASSERT_TRUE(next.CreatePopup(0, 0, 60, 40));
    next.pm.AttachDialog(new CContainerUI);
    ::UpdateWindow(next);
    EXPECT_EQ(next.PixelAt(10, 10) & 0xFFFFFF, 0u) << "a root without a background shows the bitmap's black";
}

TEST_F(PaintTest, PostPaintControlsPaintInListOrder)
{
    SkinTestWindow window;
    ASSERT_TRUE(window.CreatePopup(0, 0, 40, 40));
    auto* root = new CContainerUI;
    auto* a = new PostPaintControl(L"a");
    auto* b = new PostPaintControl(L"b");
    root->Add(a);
    root->Add(b);
    window.pm.AttachDialog(root);
    window.pm.AddPostPaint(a);
    window.pm.AddPostPaint(b);
    EXPECT_TRUE(window.pm.SetPostPaintIndex(b, 0));
    EXPECT_EQ(window.pm.GetPostPaintCount(), 2);
    ::UpdateWindow(window);
    EXPECT_EQ(EventLog(), (std::vector<LoggedEvent>{{L"b", 0}, {L"a", 0}}));
    EXPECT_TRUE(window.pm.RemovePostPaint(a));
    EXPECT_FALSE(window.pm.RemovePostPaint(a));
}

uint32_t ComposedPixel(HWND hwnd, int x, int y)
{
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
    win32::ComposeWindowSurface(hwnd, pixels, &width, &height);
    return pixels.at(static_cast<size_t>(y) * width + x);
}

TEST_F(PaintTest, LayeredPaintingKeepsTheControlsAlpha)
{
    SkinTestWindow window;
    window.pm.SetUseLayeredWindow(true);
    ASSERT_TRUE(window.CreatePopup(0, 0, 40, 40));
    auto* root = new CContainerUI;
    root->SetBkColor(0x80FF0000);
    Floating(root, L"pos=\"0,0,10,10\" bkcolor=\"#FF00FF00\"");
    window.pm.AttachDialog(root);
    ::UpdateWindow(window);
    EXPECT_TRUE(::GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_LAYERED);
    EXPECT_TRUE(Near(ComposedPixel(window, 20, 20), 0x80800000, 2)) << std::hex << ComposedPixel(window, 20, 20);
    EXPECT_TRUE(Near(ComposedPixel(window, 5, 5), 0xFF00FF00, 2));

    // Painting the same picture again gives the same pixels: a translucent
    // background is not blended over its own last picture.
    window.Repaint();
    window.Repaint();
    EXPECT_TRUE(Near(ComposedPixel(window, 20, 20), 0x80800000, 2)) << std::hex << ComposedPixel(window, 20, 20);
}

TEST_F(PaintTest, TheRichEditCornerMakesPlainGdiDrawingOpaqueInsideIt)
{
    for (bool corner : {false, true}) {
        SkinTestWindow window;
        window.pm.SetUseLayeredWindow(true);
        if (corner)
            window.pm.SetRichEditCorner(RECT{10, 10, 10, 10});
        ASSERT_TRUE(window.CreatePopup(0, 0, 40, 40));
        auto* root = new CContainerUI;
        root->Add(new GdiFillControl);
        window.pm.AttachDialog(root);
        ::UpdateWindow(window);
        // Inside the area GDI's alpha 0 becomes 255; outside it stays.
        EXPECT_EQ(ComposedPixel(window, 20, 20) >> 24, corner ? 0xFFu : 0u);
        EXPECT_EQ(ComposedPixel(window, 5, 5) >> 24, 0u);
    }
}

TEST_F(PaintTest, SetTransparent)
{
    SkinTestWindow window;
    ASSERT_TRUE(window.CreatePopup(0, 0, 20, 20));
    auto layered = [&] { return (::GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_LAYERED) != 0; };

    window.pm.SetTransparent(128);
    EXPECT_EQ(window.pm.GetTransparent(), 128);
    EXPECT_TRUE(layered());
    BYTE alpha = 0;
    DWORD flags = 0;
    ASSERT_TRUE(::GetLayeredWindowAttributes(window, nullptr, &alpha, &flags));
    EXPECT_EQ(alpha, 128);
    EXPECT_EQ(flags, static_cast<DWORD>(LWA_ALPHA));

    // Out of range: the value is clamped and the window stops being layered.
    window.pm.SetTransparent(300);
    EXPECT_EQ(window.pm.GetTransparent(), 255);
    EXPECT_FALSE(layered());
    window.pm.SetTransparent(255);
    EXPECT_TRUE(layered());
    window.pm.SetTransparent(-5);
    EXPECT_EQ(window.pm.GetTransparent(), 0);
    EXPECT_FALSE(layered());
}

TEST_F(PaintTest, WithoutTheLayeredCallTheWindowIsLeftAlone)
{
    SkinTestWindow window;
    ASSERT_TRUE(window.CreatePopup(0, 0, 20, 20));
    ASSERT_TRUE(win32::SetBuiltinExportHidden("user32", "SetLayeredWindowAttributes", true));
    window.pm.SetTransparent(100);
    win32::SetBuiltinExportHidden("user32", "SetLayeredWindowAttributes", false);
    EXPECT_EQ(window.pm.GetTransparent(), 100);
    EXPECT_FALSE(::GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_LAYERED);
}

TEST_F(PaintTest, InitSizeSizesTheWindowOnlyBeforeATreeIsAttached)
{
    SkinTestWindow window;
    ASSERT_TRUE(window.CreateSkinWindow(nullptr, L"init", WS_POPUP, 0));
    window.pm.SetInitSize(300, 200);
    RECT rc;
    ::GetWindowRect(window, &rc);
    EXPECT_EQ(rc.right - rc.left, 300);
    EXPECT_EQ(rc.bottom - rc.top, 200);
    window.pm.AttachDialog(new CControlUI);
    window.pm.SetInitSize(100, 100);
    ::GetWindowRect(window, &rc);
    EXPECT_EQ(rc.right - rc.left, 300);
    EXPECT_EQ(window.pm.GetInitSize().cx, 100);
}

TEST_F(PaintTest, GetMinMaxInfoTakesThePositiveLimits)
{
    SkinTestWindow window;
    ASSERT_TRUE(window.CreatePopup(0, 0, 20, 20));
    window.pm.SetMinInfo(200, 0);
    window.pm.SetMaxInfo(0, 700);
    MINMAXINFO info = {};
    info.ptMinTrackSize = POINT{1, 2};
    info.ptMaxTrackSize = POINT{3, 4};
    LRESULT lRes = 0;
    EXPECT_FALSE(window.pm.MessageHandler(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info), lRes));
    EXPECT_EQ(info.ptMinTrackSize.x, 200);
    EXPECT_EQ(info.ptMinTrackSize.y, 2);
    EXPECT_EQ(info.ptMaxTrackSize.x, 3);
    EXPECT_EQ(info.ptMaxTrackSize.y, 700);
}

} // namespace
