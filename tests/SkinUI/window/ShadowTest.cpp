// The window shadow: its settings' ranges, the picture it computes from the
// owner's region, and the layered window that follows the owner through
// moves, sizes, maximising and restoring.
#include "support/SkinResourceFolder.h"
#include "support/SkinWindow.h"

#include "SkinUI/control/ShadowUI.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

using namespace kestrova::test;
using SkinUI::CShadowUI;

namespace {

// Each case builds a fresh shadow, so a rejected value leaves the default to be read back: size 0,
// sharpness 5, darkness 150, offsets 0, no image. Accepted ranges follow from the pairs: size and
// offsets within -20..20, sharpness up to 20, darkness up to 255.
TEST(ShadowSettingsTest, SettersKeepTheirValuesInRange)
{
    // The setter and the reader are captureless lambdas held as function pointers, and every
    // reader returns an int, so getters of different types share one table.
    struct Case {
        const char* what;
        bool (*set)(CShadowUI&);
        bool accepted;
        int (*read)(const CShadowUI&);
        int expected;
    };
    // Offsets are read back as x * 100 + y; with y within -20..20, each pair maps to one number,
    // e.g. (-20, 20) gives -2000 + 20 = -1980.
    const Case cases[] = {
        {"size 20", [](CShadowUI& s) { return s.SetSize(20); }, true, [](const CShadowUI& s) { return s.GetSize(); }, 20},
        {"size -20", [](CShadowUI& s) { return s.SetSize(-20); }, true, [](const CShadowUI& s) { return s.GetSize(); }, -20},
        {"size 21", [](CShadowUI& s) { return s.SetSize(21); }, false, [](const CShadowUI& s) { return s.GetSize(); }, 0},
        {"size -21", [](CShadowUI& s) { return s.SetSize(-21); }, false, [](const CShadowUI& s) { return s.GetSize(); }, 0},
        {"sharpness 20", [](CShadowUI& s) { return s.SetSharpness(20); }, true,
         [](const CShadowUI& s) { return int(s.GetSharpness()); }, 20},
        {"sharpness 21", [](CShadowUI& s) { return s.SetSharpness(21); }, false,
         [](const CShadowUI& s) { return int(s.GetSharpness()); }, 5},
        {"darkness 255", [](CShadowUI& s) { return s.SetDarkness(255); }, true,
         [](const CShadowUI& s) { return int(s.GetDarkness()); }, 255},
        {"darkness 256", [](CShadowUI& s) { return s.SetDarkness(256); }, false,
         [](const CShadowUI& s) { return int(s.GetDarkness()); }, 150},
        {"offset -20,20", [](CShadowUI& s) { return s.SetPosition(-20, 20); }, true,
         [](const CShadowUI& s) { return s.GetXOffset() * 100 + s.GetYOffset(); }, -2000 + 20},
        {"offset 0,21", [](CShadowUI& s) { return s.SetPosition(0, 21); }, false,
         [](const CShadowUI& s) { return s.GetXOffset() * 100 + s.GetYOffset(); }, 0},
        {"corner -1", [](CShadowUI& s) { return s.SetShadowCorner(RECT{0, 0, -1, 0}); }, false,
         [](const CShadowUI& s) { return int(s.GetShadowCorner().right); }, 0},
        {"null image", [](CShadowUI& s) { return s.SetImage(nullptr); }, false,
         [](const CShadowUI& s) { return int(s.IsImageMode()); }, 0},
    };
    for (const Case& c : cases) {
        CShadowUI shadow;
        EXPECT_EQ(c.set(shadow), c.accepted) << c.what;
        EXPECT_EQ(c.read(shadow), c.expected) << c.what;
    }
}

// The expected bytes match each colour byte times alpha over 255, truncated: 0xFF * 128 / 255 =
// 0x80, 0x80 * 128 / 255 = 0x40, 0x40 * 128 / 255 = 0x20; the top byte comes out 0 even from 0xFF
// at alpha 255.
TEST(ShadowSettingsTest, PreMultiplyScalesEachColourByteAndClearsTheTop)
{
    EXPECT_EQ(CShadowUI::PreMultiply(0x00FF8040, 128), 0x00804020u);
    EXPECT_EQ(CShadowUI::PreMultiply(0xFFFFFFFF, 255), 0x00FFFFFFu);
    EXPECT_EQ(CShadowUI::PreMultiply(0x00FFFFFF, 0), 0u);
}

// In computed mode the copy carries size, sharpness, darkness, colour and offsets and stays out of
// image mode.
TEST(ShadowSettingsTest, CopyShadowGivesTheComputedOrTheImageSettings)
{
    CShadowUI from;
    from.SetSize(7);
    from.SetSharpness(3);
    from.SetDarkness(90);
    from.SetColor(0x00112233);
    from.SetPosition(2, -3);
    CShadowUI to;
    EXPECT_TRUE(from.CopyShadow(&to));
    EXPECT_EQ(to.GetSize(), 7);
    EXPECT_EQ(to.GetSharpness(), 3u);
    EXPECT_EQ(to.GetDarkness(), 90u);
    EXPECT_EQ(to.GetColor(), 0x00112233u);
    EXPECT_EQ(to.GetYOffset(), -3);
    EXPECT_FALSE(to.IsImageMode());

    // The source keeps its size 7 here, yet the fresh target below ends with size 0, as the image
    // copy brings only the image and its corners.
    from.SetImage(L"file='shadow.png'");
    from.SetShadowCorner(RECT{8, 8, 8, 8});
    CShadowUI image;
    from.CopyShadow(&image);
    EXPECT_TRUE(image.IsImageMode());
    EXPECT_EQ(image.GetShadowCorner().left, 8);
    EXPECT_EQ(image.GetSize(), 0) << "image mode copies only the image and its corners";
}

// A shadowed owner: a 400 x 300 pop-up at (100, 100) whose window region is
// its whole rectangle, with a control tree attached.
class ShadowWindowTest : public SkinResourceFolderTest {
protected:
    // The paint manager is given the test executable's module before any window of the test is
    // made.
    void SetUp() override
    {
        SkinResourceFolderTest::SetUp();
        SkinUI::CPaintManagerUI::SetInstance(::GetModuleHandleW(nullptr));
    }
    void TearDown() override
    {
        // Messages still queued for the test's windows are handled before the base class tears the
        // folder down.
        PumpPending(SkinDispatch);
        SkinResourceFolderTest::TearDown();
    }
    CShadowUI& Shadow() { return *owner.pm.GetShadow(); }
    // ShowShadow comes before AttachDialog, and the shadow window exists as soon as the attach
    // returns; settings a test makes before Open are therefore in place when it is made. The
    // region covers the whole rectangle, which the picture needs (an owner without one casts
    // nothing).
    void Open(int x = 100, int y = 100, int cx = 400, int cy = 300)
    {
        ASSERT_TRUE(owner.CreatePopup(x, y, cx, cy));
        ::SetWindowRgn(owner.GetHWND(), ::CreateRectRgn(0, 0, cx, cy), FALSE);
        Shadow().ShowShadow(true);
        ASSERT_TRUE(owner.pm.AttachDialog(new SkinUI::CControlUI));
        ASSERT_NE(Shadow().GetHWND(), nullptr);
    }
    RECT ShadowRect()
    {
        RECT rc = {};
        ::GetWindowRect(Shadow().GetHWND(), &rc);
        return rc;
    }

    SkinTestWindow owner;
};

// The owner spans x 100..500, so x = 95 lies in the shadow's 10-pixel left band (90..100), yet the
// point resolves to a window below it.
TEST_F(ShadowWindowTest, TheShadowWindowIsALayeredClickThroughPopupOwnedByTheWindow)
{
    Shadow().SetSize(10);
    Open();
    HWND shadow = Shadow().GetHWND();
    EXPECT_EQ(::GetWindow(shadow, GW_OWNER), owner.GetHWND());
    const LONG_PTR exStyle = ::GetWindowLongPtrW(shadow, GWL_EXSTYLE);
    EXPECT_EQ(exStyle & (WS_EX_LAYERED | WS_EX_TRANSPARENT), WS_EX_LAYERED | WS_EX_TRANSPARENT);
    EXPECT_TRUE(::IsWindowVisible(shadow));
    EXPECT_EQ(Shadow().GetStatus(), CShadowUI::ShadowStateEnabled | CShadowUI::ShadowStateShown |
                                        CShadowUI::ShadowStateParentShown);
    EXPECT_EQ(::GetForegroundWindow() == shadow, false) << "shown without activation";
    // The pointer goes through it to whatever lies below.
    EXPECT_NE(::WindowFromPoint(POINT{95, 200}), shadow);
}

// Size 10 around a 400 x 300 owner at (100, 100): 100 - 10 = 90 and 100 + 400 + 10 = 510 across,
// 100 + 300 + 10 = 410 down.
TEST_F(ShadowWindowTest, TheShadowWindowSurroundsTheOwnerBySizeOrByTheImageCorners)
{
    {
        SCOPED_TRACE("size 10");
        Shadow().SetSize(10);
        Open();
        EXPECT_EQ(ShadowRect(), (RECT{90, 90, 510, 410}));
        // Offsets move the shadow, not its size.
        Shadow().SetPosition(4, 6);
        EXPECT_EQ(ShadowRect(), (RECT{94, 96, 514, 416}));
    }
    ::DestroyWindow(owner.GetHWND());
    PumpPending(SkinDispatch);
    {
        SCOPED_TRACE("image with corners 8");
        // A 24 x 24 PNG is written into the test folder, where SetImage names it by file.
        std::ofstream(File("shadow.png"), std::ios::binary) << EncodePng(24, 24, std::string(24 * 24 * 4, '\x40'));
        SkinTestWindow imageOwner;
        ASSERT_TRUE(imageOwner.CreatePopup(100, 100, 400, 300));
        CShadowUI& shadow = *imageOwner.pm.GetShadow();
        shadow.SetImage(L"file='shadow.png'");
        shadow.SetShadowCorner(RECT{8, 8, 8, 8});
        shadow.ShowShadow(true);
        ASSERT_TRUE(imageOwner.pm.AttachDialog(new SkinUI::CControlUI));
        RECT rc = {};
        ::GetWindowRect(shadow.GetHWND(), &rc);
        EXPECT_EQ(rc, (RECT{92, 92, 508, 408})) << "16 pixels wider and higher, 8 up and left";
    }
}

// The move to (150, 120) puts the shadow at 150 - 10 = 140 and 120 + 300 + 10 = 430; messages are
// pumped after each ShowWindow so the shadow reacts before its visibility is read.
TEST_F(ShadowWindowTest, TheShadowFollowsMovesAndHidesWhileTheOwnerIsMaximised)
{
    Shadow().SetSize(10);
    Open();
    ::SetWindowPos(owner.GetHWND(), nullptr, 150, 120, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(ShadowRect(), (RECT{140, 110, 560, 430}));

    struct Step {
        int show;
        bool shadowVisible;
    };
    // SW_SHOWNA shows the owner without activating it; maximised, hidden and minimised owners all
    // leave the shadow hidden.
    const Step steps[] = {{SW_MAXIMIZE, false}, {SW_RESTORE, true}, {SW_HIDE, false}, {SW_SHOWNA, true},
                          {SW_MINIMIZE, false}, {SW_RESTORE, true}};
    for (const Step& step : steps) {
        ::ShowWindow(owner.GetHWND(), step.show);
        PumpPending(SkinDispatch);
        EXPECT_EQ(bool(::IsWindowVisible(Shadow().GetHWND())), step.shadowVisible) << "after ShowWindow " << step.show;
    }
    // Restored, it stands around the owner again.
    EXPECT_EQ(ShadowRect(), (RECT{140, 110, 560, 430}));
}

// After the first paint, a grow to 500 x 350 leaves the shadow at its old 510 x 410 corner until
// the next paint (100 + 500 + 10 = 610, 100 + 350 + 10 = 460), while a shrink to 200 x 100 moves
// it to 310 x 210 with no paint.
TEST_F(ShadowWindowTest, GrowingRedrawsAtTheNextPaintAndShrinkingAtOnce)
{
    Shadow().SetSize(10);
    Open();
    // The first picture, drawn with the first paint.
    owner.Repaint();
    ::SetWindowPos(owner.GetHWND(), nullptr, 0, 0, 500, 350, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(ShadowRect(), (RECT{90, 90, 510, 410})) << "growth waits for the paint";
    owner.Repaint();
    EXPECT_EQ(ShadowRect(), (RECT{90, 90, 610, 460}));
    ::SetWindowPos(owner.GetHWND(), nullptr, 0, 0, 200, 100, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(ShadowRect(), (RECT{90, 90, 310, 210}));
}

// The shrink is followed at once (310 = 100 + 200 + 10), and the first paint then keeps the same
// rectangle and leaves the window shown.
TEST_F(ShadowWindowTest, ANewShadowIsPlacedAtOnceAndFollowsTheOwnerBeforeItsFirstPaint)
{
    // The picture waits for the owner's first paint; the shadow window
    // stands around the owner from the start and follows a shrink that
    // comes before that paint without drawing a picture for each size.
    Shadow().SetSize(10);
    Open();
    EXPECT_EQ(ShadowRect(), (RECT{90, 90, 510, 410}));
    ::SetWindowPos(owner.GetHWND(), nullptr, 0, 0, 200, 100, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(ShadowRect(), (RECT{90, 90, 310, 210}));
    owner.Repaint();
    EXPECT_EQ(ShadowRect(), (RECT{90, 90, 310, 210}));
    EXPECT_TRUE(::IsWindowVisible(Shadow().GetHWND()));
}

// The second attach keeps the same shadow window and window procedure; WM_NULL being recorded once
// shows the owner's procedure is not chained twice, and the map holds one entry for the owner.
TEST_F(ShadowWindowTest, ASecondAttachOnlyUpdatesTheShadow)
{
    Shadow().SetSize(10);
    Open();
    HWND first = Shadow().GetHWND();
    const LONG_PTR proc = ::GetWindowLongPtrW(owner.GetHWND(), GWLP_WNDPROC);
    ASSERT_TRUE(owner.pm.AttachDialog(new SkinUI::CControlUI));
    EXPECT_EQ(Shadow().GetHWND(), first);
    EXPECT_EQ(::GetWindowLongPtrW(owner.GetHWND(), GWLP_WNDPROC), proc) << "the owner is subclassed once";
    // A message still reaches the owner's own procedure, once.
    owner.messages.clear();
    ::SendMessageW(owner.GetHWND(), WM_NULL, 0, 0);
    EXPECT_EQ(owner.messages, std::vector<UINT>{WM_NULL});
    EXPECT_EQ(CShadowUI::GetShadowMap().count(owner.GetHWND()), 1u);
}

// DestroyWindow alone, with no pumping, is enough for the shadow window to be gone and the owner's
// map entry removed.
TEST_F(ShadowWindowTest, DestroyingTheOwnerDestroysTheShadowAndLeavesTheMap)
{
    Shadow().SetSize(10);
    Open();
    HWND shadow = Shadow().GetHWND();
    HWND hwnd = owner.GetHWND();
    ::DestroyWindow(hwnd);
    EXPECT_FALSE(::IsWindow(shadow));
    EXPECT_EQ(CShadowUI::GetShadowMap().count(hwnd), 0u);
}

// The paint manager lives only in the inner scope; its end restores the owner's original
// procedure, destroys the shadow and clears the map. The final MoveWindow sends the owner its
// position messages, which now reach only its own procedure.
TEST_F(ShadowWindowTest, AManagerGoneBeforeItsWindowGivesTheWindowItsProcedureBack)
{
    ASSERT_TRUE(owner.CreatePopup(100, 100, 400, 300));
    const LONG_PTR proc = ::GetWindowLongPtrW(owner.GetHWND(), GWLP_WNDPROC);
    HWND shadow = nullptr;
    {
        SkinUI::CPaintManagerUI pm;
        pm.Init(owner.GetHWND());
        pm.GetShadow()->ShowShadow(true);
        pm.GetShadow()->SetSize(4);
        ASSERT_TRUE(pm.AttachDialog(new SkinUI::CControlUI));
        shadow = pm.GetShadow()->GetHWND();
        EXPECT_NE(::GetWindowLongPtrW(owner.GetHWND(), GWLP_WNDPROC), proc);
    }
    EXPECT_EQ(::GetWindowLongPtrW(owner.GetHWND(), GWLP_WNDPROC), proc);
    EXPECT_FALSE(::IsWindow(shadow));
    EXPECT_EQ(CShadowUI::GetShadowMap().count(owner.GetHWND()), 0u);
    ::MoveWindow(owner.GetHWND(), 10, 10, 50, 50, FALSE);
}

// The picture's pixels, addressed top-down as the shadow lies on the screen.
struct Picture {
    int width;
    int height;
    std::vector<UINT32> bits;
    UINT32 At(int x, int y) const { return bits.at(static_cast<size_t>(height - 1 - y) * width + x); }
};

// The picture is the owner's rectangle grown by size on each side: 400 + 2 * 10 = 420 wide. A
// negative size shrinks it, and std::max keeps a negative width or height from becoming a huge
// count in assign.
Picture Make(const CShadowUI& shadow, HWND owner)
{
    RECT rc;
    ::GetWindowRect(owner, &rc);
    Picture picture{rc.right - rc.left + 2 * shadow.GetSize(), rc.bottom - rc.top + 2 * shadow.GetSize(), {}};
    picture.bits.assign(static_cast<size_t>(std::max(picture.width, 0)) * std::max(picture.height, 0), 0);
    shadow.MakeShadow(picture.bits.data(), owner, &rc);
    return picture;
}

// Alpha sits in the top byte; x = 0 is the outermost column, x = 10 the owner's first column, and
// y = 319 the bottom row of the 320-high picture.
TEST_F(ShadowWindowTest, ThePictureFadesOutsideTheOwnerAndLeavesTheOwnerClear)
{
    ASSERT_TRUE(owner.CreatePopup(100, 100, 400, 300));
    ::SetWindowRgn(owner.GetHWND(), ::CreateRectRgn(0, 0, 400, 300), FALSE);
    CShadowUI shadow;
    shadow.SetSize(10);
    const Picture picture = Make(shadow, owner.GetHWND());
    ASSERT_EQ(picture.width, 420);
    // Size 10, sharpness 5, darkness 150, black: full darkness within 5 px
    // of the owner's edge, fading over the next 6 (the outermost pixel's
    // alpha is (1 - 5 / 6) * 150, just under 25).
    struct Probe {
        const char* what;
        int x;
        int y;
        UINT32 expected;
    };
    const Probe probes[] = {
        {"outer edge of the left side", 0, 160, 24u << 24},
        {"inside the fade", 3, 160, 100u << 24},
        {"full darkness", 5, 160, 150u << 24},
        {"the owner's first column", 10, 160, 0},
        {"the owner's middle", 210, 160, 0},
        {"the picture's corner, beyond the kernel", 0, 0, 0},
        {"outer edge of the top side", 210, 0, 24u << 24},
        {"outer edge of the bottom side", 210, 319, 24u << 24},
    };
    for (const Probe& probe : probes)
        EXPECT_EQ(picture.At(probe.x, probe.y), probe.expected) << probe.what;

    // A colour is premultiplied by each pixel's alpha.
    shadow.SetColor(0x00FF8040);
    // At full darkness the pixel is alpha 150 in the top byte over the colour premultiplied by
    // 150.
    EXPECT_EQ(Make(shadow, owner.GetHWND()).At(5, 160), (150u << 24) | CShadowUI::PreMultiply(0x00FF8040, 150));
}

// With no window region set, every one of the 420 x 320 pixels stays 0.
TEST_F(ShadowWindowTest, AnOwnerWithoutARegionCastsNoShadow)
{
    ASSERT_TRUE(owner.CreatePopup(100, 100, 400, 300));
    CShadowUI shadow;
    shadow.SetSize(10);
    const Picture picture = Make(shadow, owner.GetHWND());
    EXPECT_EQ(std::count(picture.bits.begin(), picture.bits.end(), 0u), picture.width * picture.height);
}

// Tiny owners, negative sizes and wide kernels: the picture is computed
// inside its own bounds (ASan checks each case) or not at all.
TEST_F(ShadowWindowTest, TinyOwnersAndExtremeSettingsStayInsideThePicture)
{
    // The pictures these make include 40 x 40 at size -20 giving 0 x 0, 41 x 41 giving 1 x 1, 3 x
    // 2 at size -1 giving 2 x 1, and 30 x 30 at -14 giving 2 x 2, while offsets reach the ±20
    // limit.
    struct Case {
        int cx;
        int cy;
        int size;
        unsigned sharpness;
        int xOffset;
        int yOffset;
    };
    const Case cases[] = {
        {1, 1, 20, 20, 20, 20},   {1, 1, 0, 20, -20, -20}, {3, 2, -1, 20, 0, 0}, {40, 40, -20, 20, 0, 0},
        {41, 41, -20, 0, 20, -20}, {2, 50, 20, 0, 0, 0},   {50, 2, 5, 20, 20, 20}, {30, 30, -14, 5, -20, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cx << "x" << c.cy << " size " << c.size << " sharpness " << c.sharpness);
        SkinTestWindow tiny;
        ASSERT_TRUE(tiny.CreatePopup(50, 50, c.cx, c.cy));
        ::SetWindowRgn(tiny.GetHWND(), ::CreateRoundRectRgn(0, 0, c.cx + 1, c.cy + 1, 5, 5), FALSE);
        CShadowUI& shadow = *tiny.pm.GetShadow();
        shadow.SetSize(c.size);
        shadow.SetSharpness(c.sharpness);
        shadow.SetPosition(c.xOffset, c.yOffset);
        // The picture is computed directly first, then the shadow is shown, attached and moved
        // with a repaint so the window path computes it too.
        Make(shadow, tiny.GetHWND());
        shadow.ShowShadow(true);
        ASSERT_TRUE(tiny.pm.AttachDialog(new SkinUI::CControlUI));
        ::MoveWindow(tiny.GetHWND(), 60, 60, c.cx, c.cy, TRUE);
        PumpPending(SkinDispatch);
    }
}

// A shadowed window moved and resized many times: the shadow keeps up, and
// (under ASan) nothing it makes on the way is left behind.
TEST_F(ShadowWindowTest, AThousandMovesAndSizesKeepTheShadowAroundItsOwner)
{
    // Sizes range over 120..319 by 90..239 and positions over 0..299 by 0..199; the last step, i =
    // 999, sets (99, 193) and 283 x 237 (999 * 37 % 200 = 163, 999 * 53 % 150 = 147). Messages are
    // pumped every tenth step.
    Shadow().SetSize(6);
    Shadow().SetSharpness(4);
    Open(0, 0, 200, 150);
    HWND hwnd = owner.GetHWND();
    for (int i = 0; i < 1000; ++i) {
        const int cx = 120 + (i * 37) % 200;
        const int cy = 90 + (i * 53) % 150;
        ::SetWindowPos(hwnd, nullptr, i % 300, (i * 7) % 200, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
        if (i % 10 == 0)
            PumpPending(SkinDispatch);
    }
    // Growth waits for a paint, so the repaint comes before the final rectangle, expected 6 pixels
    // outside the owner on each side, is read.
    owner.Repaint();
    RECT rcOwner;
    ::GetWindowRect(hwnd, &rcOwner);
    const RECT expected = {rcOwner.left - 6, rcOwner.top - 6, rcOwner.right + 6, rcOwner.bottom + 6};
    EXPECT_EQ(ShadowRect(), expected);
    EXPECT_TRUE(::IsWindowVisible(Shadow().GetHWND()));
}

} // namespace
