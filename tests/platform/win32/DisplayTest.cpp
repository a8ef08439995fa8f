// The X11 display across processes: on a display server of the test's own,
// one process finds another's window by class and posts it a message, and
// keys typed on the display answer a message box, Chinese text typed on
// the display arrives in an edit control whole and in order; the title a
// window manager reads, and the monitors the layer reports for the
// server's layout.
#include "peer/DisplayPeerShadow.h"
#include "support/ChildProcess.h"
#include "support/KeyboardKeys.h"
#include "support/WaitFor.h"

#include <windows.h>

// GoogleTest before Xlib, whose None and Bool are macros.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

// After gtest: Xlib defines names gtest uses.
#include "peer/MappedWindowOfClass.h"

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

using kestrova::test::ChildProcess;
using kestrova::test::FindProgram;

// A display server of the test's own: Xvfb picks a free number and tells it
// on fd 3. Empty when Xvfb is not installed or did not start.
std::string StartDisplay(ChildProcess& server)
{
    std::string xvfb = FindProgram("Xvfb");
    if (xvfb.empty() || !server.Start({ xvfb, "-displayfd", "3", "-screen", "0", "640x480x24", "-nolisten", "tcp" }, {}, 3))
        return {};
    return server.ReadLine(20);
}

TEST(DisplayTest, AnotherProcessPostsToTheHostWindowAndKeysAnswerItsMessageBox)
{
    if (FindProgram("Xvfb").empty())
        GTEST_SKIP() << "Xvfb is not installed (scripts/install-deps.sh installs it); "
                        "the cross-process display test needs it";
    ChildProcess server;
    std::string number = StartDisplay(server);
    ASSERT_FALSE(number.empty()) << "Xvfb did not start";
    std::vector<std::string> env = { "DISPLAY=:" + number, "KESTROVA_DISPLAY=x11" };

    ChildProcess host;
    ASSERT_TRUE(host.Start({ KESTROVA_DISPLAY_PEER, "host" }, env));
    ASSERT_EQ(host.ReadLine(20), "ready");

    ChildProcess notify;
    ASSERT_TRUE(notify.Start({ KESTROVA_DISPLAY_PEER, "notify" }, env));
    EXPECT_EQ(notify.Wait(), 0);

    // The closing notice arrives with its message number and wParam.
    EXPECT_EQ(host.ReadLine(20), "received 2037 1");

    // The host's message box is a real window on the display: keys typed
    // into it move to "No" and press it.
    ChildProcess press;
    ASSERT_TRUE(press.Start({ KESTROVA_DISPLAY_PEER, "press" }, env));
    EXPECT_EQ(press.Wait(), 0);
    EXPECT_EQ(host.ReadLine(20), "answer 7");
    EXPECT_EQ(host.Wait(), 0);
}

TEST(DisplayTest, ChineseTextTypedOnTheDisplayArrivesInAnEditControlWholeAndInOrder)
{
    std::string xdotool = FindProgram("xdotool");
    if (FindProgram("Xvfb").empty() || xdotool.empty())
        GTEST_SKIP() << "Xvfb and xdotool are not installed (scripts/install-deps.sh installs them)";
    ChildProcess server;
    std::string number = StartDisplay(server);
    ASSERT_FALSE(number.empty()) << "Xvfb did not start";
    std::vector<std::string> env = { "DISPLAY=:" + number, "KESTROVA_DISPLAY=x11" };

    // Ideographs, a space, Latin letters and a character beyond U+FFFF.
    const std::string typed = "\xE4\xB8\xAD\xE6\x96\x87\xE8\xBE\x93\xE5\x85\xA5 ab\xF0\x9D\x84\x9E";
    ChildProcess edit;
    ASSERT_TRUE(edit.Start({ KESTROVA_DISPLAY_PEER, "edit", "8" }, env));
    ASSERT_EQ(edit.ReadLine(20), "ready");
    // The keyboard has keys for the characters beyond a US keyboard, as a
    // Chinese layout would.
    ASSERT_TRUE(
        kestrova::test::GiveKeysTo(":" + number, { U'\u4E2D', U'\u6587', U'\u8F93', U'\u5165', U'\U0001D11E' }));
    // With no window manager the keyboard follows the pointer: it rests on
    // the window while xdotool types.
    ChildProcess mouse;
    ASSERT_TRUE(mouse.Start({ xdotool, "mousemove", "100", "25" }, env));
    ASSERT_EQ(mouse.Wait(), 0);
    ChildProcess type;
    ASSERT_TRUE(type.Start({ xdotool, "type", "--delay", "30", typed }, env));
    ASSERT_EQ(type.Wait(), 0);
    EXPECT_EQ(edit.ReadLine(20), "text 4e2d 6587 8f93 5165 20 61 62 1d11e");
    EXPECT_EQ(edit.Wait(), 0);
}

// An Xvfb of the test's own with one screen of the given size, and a
// connection of the test's that it keeps, so that the server keeps what is
// set on it.
class OwnDisplay {
public:
    bool Start(const std::string& screen)
    {
        std::string xvfb = FindProgram("Xvfb");
        if (xvfb.empty() ||
            !m_server.Start({ xvfb, "-displayfd", "3", "-screen", "0", screen, "-nolisten", "tcp" }, {}, 3))
            return false;
        std::string number = m_server.ReadLine(20);
        if (number.empty())
            return false;
        m_name = ":" + number;
        m_display = XOpenDisplay(m_name.c_str());
        return m_display != nullptr;
    }
    ~OwnDisplay()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }

    const std::string& Name() const { return m_name; }
    ::Display* Get() const { return m_display; }

    // Runs xrandr with the arguments on this display; true when it exits
    // with 0.
    bool Xrandr(std::vector<std::string> arguments) const
    {
        arguments.insert(arguments.begin(), FindProgram("xrandr"));
        ChildProcess xrandr;
        return xrandr.Start(arguments, { "DISPLAY=" + m_name }) && xrandr.Wait() == 0;
    }
    std::vector<std::string> Env() const { return { "DISPLAY=" + m_name, "KESTROVA_DISPLAY=x11" }; }

    // The top-level window whose _NET_WM_PID is the process's, or 0.
    ::Window WindowOf(pid_t pid)
    {
        Atom pidAtom = XInternAtom(m_display, "_NET_WM_PID", False);
        ::Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        ::Window found = 0;
        if (!XQueryTree(m_display, DefaultRootWindow(m_display), &root, &parent, &children, &count))
            return 0;
        for (unsigned i = 0; i < count && !found; ++i) {
            Atom type = None;
            int format = 0;
            unsigned long items = 0, after = 0;
            unsigned char* data = nullptr;
            if (XGetWindowProperty(m_display, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items,
                                   &after, &data) == Success && data) {
                if (format == 32 && items == 1 && reinterpret_cast<long*>(data)[0] == pid)
                    found = children[i];
                XFree(data);
            }
        }
        if (children)
            XFree(children);
        return found;
    }

private:
    ChildProcess m_server;
    std::string m_name;
    ::Display* m_display = nullptr;
};

// WM_NAME, which window managers without _NET_WM_NAME read, carries the
// title as compound text, so that it reads back the same from any client.
TEST(DisplayTest, TheTitleReadsBackAsCompoundTextFromAnotherConnection)
{
    OwnDisplay display;
    if (FindProgram("Xvfb").empty())
        GTEST_SKIP() << "Xvfb comes with scripts/install-deps.sh";
    ASSERT_TRUE(display.Start("640x480x24"));
    ChildProcess peer;
    ASSERT_TRUE(peer.Start({ KESTROVA_DISPLAY_PEER, "title" }, display.Env()));
    ASSERT_EQ(peer.ReadLine(20), "ready");
    ::Window window = 0;
    ASSERT_TRUE(kestrova::test::WaitUntil([&] { return (window = display.WindowOf(peer.Pid())) != 0; }));

    XTextProperty name {};
    ASSERT_TRUE(XGetWMName(display.Get(), window, &name));
    std::unique_ptr<unsigned char, int (*)(void*)> value(name.value, XFree);
    EXPECT_EQ(name.encoding, XInternAtom(display.Get(), "COMPOUND_TEXT", False));
    // Read back as UTF-8 by a client of its own.
    const std::string locale = std::setlocale(LC_CTYPE, nullptr);
    std::setlocale(LC_CTYPE, "C.UTF-8");
    char** list = nullptr;
    int count = 0;
    EXPECT_GE(Xutf8TextPropertyToTextList(display.Get(), &name, &list, &count), Success);
    std::setlocale(LC_CTYPE, locale.c_str());
    ASSERT_EQ(count, 1);
    EXPECT_EQ(std::string(list[0]), "\u5B89\u88C5 .NET Framework \u00E9");
    XFreeStringList(list);
}

// The monitors and work areas come from the server: the root window without
// RandR monitors, the RandR monitors (primary first) where they are set, and
// the work area a window manager announces.
// The screen's pixels in one row, from `left` to `right`, as 0x00RRGGBB.
std::vector<uint32_t> ScreenRow(Display* display, int left, int right, int y)
{
    std::vector<uint32_t> row;
    XImage* image = XGetImage(display, DefaultRootWindow(display), left, y, static_cast<unsigned>(right - left), 1,
                              AllPlanes, ZPixmap);
    if (!image)
        return row;
    for (int x = 0; x < right - left; ++x)
        row.push_back(static_cast<uint32_t>(XGetPixel(image, x, 0)) & 0x00FFFFFF);
    XDestroyImage(image);
    return row;
}

uint32_t ScreenPixel(COLORREF colour)
{
    return (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
}

// `colour` under premultiplied black of `alpha`, as the layer rounds it.
uint32_t Shaded(COLORREF colour, int alpha)
{
    uint32_t out = 0;
    for (int shift : { 0, 8, 16 }) {
        uint32_t t = ((ScreenPixel(colour) >> shift) & 0xFF) * (255 - alpha) + 128;
        out |= ((t + (t >> 8)) >> 8) << shift;
    }
    return out;
}

std::string Hex(uint32_t pixel)
{
    char text[16];
    std::snprintf(text, sizeof text, "%06x", pixel);
    return text;
}

// The depth of the peer's X window of class `className`; 0 when it has none
// mapped.
int MappedDepthOf(Display* display, const std::string& className)
{
    XWindowAttributes attributes {};
    return MappedWindowOfClass(display, className, &attributes) ? attributes.depth : 0;
}

// Checks the shadow band to the right of the window whose right edge is at
// `windowRight`, at the window's middle row: each pixel is the backdrop
// under the shadow's alpha there (a pixel of rounding allowed), so it lies
// between black and the backdrop, lightens outward and is never black at
// the band's outer edge; past the band the backdrop shows untouched.
void ExpectBandOver(Display* display, int windowRight, COLORREF backdrop)
{
    const int y = (kWindowPlace.top + kWindowPlace.bottom) / 2;
    const std::vector<uint32_t> row = ScreenRow(display, windowRight, windowRight + kShadowBand + 4, y);
    ASSERT_EQ(row.size(), static_cast<size_t>(kShadowBand + 4));
    const int pictureWidth = kWindowPlace.right - kWindowPlace.left + 2 * kShadowBand;
    const int pictureHeight = kWindowPlace.bottom - kWindowPlace.top + 2 * kShadowBand;
    for (int i = 0; i < kShadowBand + 4; ++i) {
        const int alpha = i < kShadowBand ? ShadowAlphaAt(pictureWidth - kShadowBand + i, y - kWindowPlace.top + kShadowBand,
                                                          pictureWidth, pictureHeight)
                                          : 0;
        const uint32_t expected = Shaded(backdrop, alpha);
        for (int shift : { 0, 8, 16 }) {
            const int got = static_cast<int>((row[i] >> shift) & 0xFF);
            const int want = static_cast<int>((expected >> shift) & 0xFF);
            EXPECT_NEAR(got, want, 1) << "pixel " << i << " of the band: " << Hex(row[i]) << ", expected "
                                      << Hex(expected);
        }
        if (i > 0 && i < kShadowBand) {
            EXPECT_GE(row[i] & 0xFF, row[i - 1] & 0xFF) << "the shadow darkens outward at pixel " << i;
        }
    }
    EXPECT_NE(row[kShadowBand - 1], 0u) << "the band's outer edge is black";
    EXPECT_EQ(row[kShadowBand + 1], ScreenPixel(backdrop));
}

bool Touch(const std::filesystem::path& path)
{
    return static_cast<bool>(std::ofstream(path));
}

// Without a compositing manager (Xvfb runs none) a layered window is shown
// in an ordinary X window with its picture blended over what lies beneath
// it, again when it moves and when what is beneath it changes.
TEST(DisplayTest, AShadowWithoutACompositorIsBlendedOverWhatLiesBeneathIt)
{
    if (FindProgram("Xvfb").empty())
        GTEST_SKIP() << "Xvfb comes with scripts/install-deps.sh";
    ChildProcess server;
    std::string number = StartDisplay(server);
    ASSERT_FALSE(number.empty()) << "Xvfb did not start";
    std::vector<std::string> env = { "DISPLAY=:" + number, "KESTROVA_DISPLAY=x11" };
    const std::filesystem::path steps = std::filesystem::temp_directory_path() /
                                        ("kestrova-shadow-" + std::to_string(getpid()));
    std::filesystem::remove_all(steps);
    std::filesystem::create_directories(steps);
    std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay((":" + number).c_str()), XCloseDisplay);
    ASSERT_TRUE(display);

    ChildProcess peer;
    ASSERT_TRUE(peer.Start({ KESTROVA_DISPLAY_PEER, "shadow", steps.string() }, env));
    ASSERT_EQ(peer.ReadLine(20), "shown");
    EXPECT_EQ(MappedDepthOf(display.get(), "KestrovaShadowPicture"), 24);
    ExpectBandOver(display.get(), kWindowPlace.right, kBackdropColour);

    // Moved by less than its width, the shadow keeps what it had read
    // beneath itself where its old and new places overlap.
    ASSERT_TRUE(Touch(steps / "move"));
    ASSERT_EQ(peer.ReadLine(20), "moved");
    ExpectBandOver(display.get(), kWindowPlace.right + kShadowStep, kBackdropColour);

    ASSERT_TRUE(Touch(steps / "recolour"));
    ASSERT_EQ(peer.ReadLine(20), "recoloured");
    ExpectBandOver(display.get(), kWindowPlace.right + kShadowStep, kSecondBackdropColour);

    ASSERT_TRUE(Touch(steps / "done"));
    EXPECT_EQ(peer.Wait(), 0);
    std::filesystem::remove_all(steps);
}

// Under a compositing manager (here: a client that owns the screen's
// _NET_WM_CM_S0 selection, as one does) the layered window keeps its
// 32-bit visual and the manager blends it.
TEST(DisplayTest, AShadowUnderACompositorKeepsItsAlphaVisual)
{
    if (FindProgram("Xvfb").empty())
        GTEST_SKIP() << "Xvfb comes with scripts/install-deps.sh";
    ChildProcess server;
    std::string number = StartDisplay(server);
    ASSERT_FALSE(number.empty()) << "Xvfb did not start";
    std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay((":" + number).c_str()), XCloseDisplay);
    ASSERT_TRUE(display);
    ::Window owner = XCreateSimpleWindow(display.get(), DefaultRootWindow(display.get()), 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(display.get(), XInternAtom(display.get(), "_NET_WM_CM_S0", False), owner, CurrentTime);
    XSync(display.get(), False);

    const std::filesystem::path steps = std::filesystem::temp_directory_path() /
                                        ("kestrova-composited-" + std::to_string(getpid()));
    std::filesystem::create_directories(steps);
    ChildProcess peer;
    ASSERT_TRUE(peer.Start({ KESTROVA_DISPLAY_PEER, "shadow", steps.string() },
                           { "DISPLAY=:" + number, "KESTROVA_DISPLAY=x11" }));
    ASSERT_EQ(peer.ReadLine(20), "shown");
    EXPECT_EQ(MappedDepthOf(display.get(), "KestrovaShadowPicture"), 32);
    for (const char* step : { "move", "recolour", "done" })
        ASSERT_TRUE(Touch(steps / step));
    EXPECT_EQ(peer.Wait(), 0);
    std::filesystem::remove_all(steps);
}


struct ScreenLayout {
    const char* name;
    const char* screen;
    std::vector<std::vector<std::string>> xrandr; // commands run before the peer
    std::vector<long> workArea;                    // _NET_WORKAREA, or empty
    std::vector<std::string> expected;             // what the peer prints
};

// Named by the layout in the test's output.
void PrintTo(const ScreenLayout& layout, std::ostream* out)
{
    *out << layout.name;
}

class DisplayScreenTest : public testing::TestWithParam<ScreenLayout> {};

TEST_P(DisplayScreenTest, MonitorsAndWorkAreasAreTheServers)
{
    const ScreenLayout& layout = GetParam();
    if (FindProgram("Xvfb").empty() || FindProgram("xrandr").empty())
        GTEST_SKIP() << "Xvfb and xrandr come with scripts/install-deps.sh";
    OwnDisplay display;
    ASSERT_TRUE(display.Start(layout.screen));
    for (const std::vector<std::string>& command : layout.xrandr)
        ASSERT_TRUE(display.Xrandr(command)) << command[0];
    if (!layout.workArea.empty()) {
        std::vector<long> area = layout.workArea;
        XChangeProperty(display.Get(), DefaultRootWindow(display.Get()),
                        XInternAtom(display.Get(), "_NET_WORKAREA", False), XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(area.data()), static_cast<int>(area.size()));
        XSync(display.Get(), False);
    }

    ChildProcess peer;
    ASSERT_TRUE(peer.Start({ KESTROVA_DISPLAY_PEER, "screen" }, display.Env()));
    std::vector<std::string> printed;
    for (std::string line; !(line = peer.ReadLine(20)).empty();)
        printed.push_back(line);
    EXPECT_EQ(peer.Wait(), 0);
    EXPECT_EQ(printed, layout.expected);
}

const ScreenLayout kLayouts[] = {
    { "OneScreen", "1024x768x24", {}, {}, { "metrics 1 1024 768 0 0 1024 768 0 0 1024 768", "monitor 0 0 1024 768 0 0 1024 768 1" } },
    { "PanelAtTheBottom", "2560x1440x24", {}, { 0, 0, 2560, 1400 },
      { "metrics 1 2560 1440 0 0 2560 1440 0 0 2560 1400", "monitor 0 0 2560 1440 0 0 2560 1400 1" } },
    // Two monitors side by side, none marked primary: the first is, and the
    // work area is cut to each monitor.
    { "TwoMonitors", "2560x1440x24",
      { { "--setmonitor", "left", "1024/300x768/200+0+0", "none" },
        { "--setmonitor", "right", "1536/300x1440/200+1024+0", "screen" } },
      { 0, 0, 2560, 1400 },
      { "metrics 2 1024 768 0 0 2560 1440 0 0 1024 768", "monitor 0 0 1024 768 0 0 1024 768 1",
        "monitor 1024 0 2560 1440 1024 0 2560 1400 0" } },
    // The primary monitor on the right of another: its corner is the origin,
    // the other lies at negative coordinates, and the screen's metrics and
    // work area are the primary's.
    { "PrimaryOnTheRight", "2560x1440x24",
      { { "--setmonitor", "left", "1024/300x768/200+0+0", "none" },
        { "--setmonitor", "*right", "1536/300x1440/200+1024+0", "screen" } },
      { 0, 0, 2560, 1400 },
      { "metrics 2 1536 1440 -1024 0 2560 1440 0 0 1536 1400", "monitor 0 0 1536 1440 0 0 1536 1400 1",
        "monitor -1024 0 0 768 -1024 0 0 768 0" } },
};

// A running program hears of a new screen size as Windows tells it: the X
// screen is made smaller and then larger again (a new mode on Xvfb's output),
// and each time every top-level window receives WM_DISPLAYCHANGE with the
// primary monitor's new size, and the metrics it reads then are the new ones.
TEST(DisplayTest, ARunningProgramReceivesWMDisplayChangeWhenTheScreenChangesSize)
{
    if (FindProgram("Xvfb").empty() || FindProgram("xrandr").empty())
        GTEST_SKIP() << "Xvfb and xrandr come with scripts/install-deps.sh";
    OwnDisplay display;
    ASSERT_TRUE(display.Start("1024x768x24"));
    // Xvfb's framebuffer cannot grow beyond the size it started with, but
    // its one output takes any smaller mode it is given.
    ASSERT_TRUE(display.Xrandr({ "--newmode", "800x600", "40", "800", "840", "968", "1056", "600", "601", "605", "628" }));
    ASSERT_TRUE(display.Xrandr({ "--addmode", "screen", "800x600" }));

    ChildProcess peer;
    ASSERT_TRUE(peer.Start({ KESTROVA_DISPLAY_PEER, "displaychange", "2" }, display.Env()));
    ASSERT_EQ(peer.ReadLine(20), "ready");

    ASSERT_TRUE(display.Xrandr({ "--output", "screen", "--mode", "800x600" }));
    EXPECT_EQ(peer.ReadLine(20), "displaychange 32 800 600");
    EXPECT_EQ(peer.ReadLine(5), "metrics 1 800 600 0 0 800 600 0 0 800 600");

    ASSERT_TRUE(display.Xrandr({ "--output", "screen", "--mode", "1024x768" }));
    EXPECT_EQ(peer.ReadLine(20), "displaychange 32 1024 768");
    EXPECT_EQ(peer.ReadLine(5), "metrics 1 1024 768 0 0 1024 768 0 0 1024 768");
    EXPECT_EQ(peer.Wait(), 0);
}

INSTANTIATE_TEST_SUITE_P(Layouts, DisplayScreenTest, testing::ValuesIn(kLayouts),
                         [](const testing::TestParamInfo<ScreenLayout>& info) { return std::string(info.param.name); });

} // namespace
