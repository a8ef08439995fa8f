// The rich edit as a person uses it: the rich edit's group in a skin window
// of its own, on an X server of the test's own at two screen sizes. The
// person clicks into the notes, types Chinese and Latin text with xdotool,
// selects a word with a double click, makes it bold with the "Bold" button
// (the control's operation), clicks back into the notes and undoes with
// Ctrl+Z. What the program reports is checked at each step, and the screen
// is photographed (screenshots/richedit_<size>_<step>.png in the build
// folder).
#include "ScreenGrab.h"
#include "support/ChildProcess.h"
#include "support/KeyboardKeys.h"

#include <gtest/gtest.h>

#include <layer/PathMapping.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

using namespace kestrova::test;

namespace {

struct ScreenSize {
    int width;
    int height;
    // Where the window is put.
    int x;
    int y;
};

// One report of the program: its first word and the rest, read as numbers
// and a text.
struct Report {
    std::string kind;
    std::vector<int> numbers;
    std::string text;
};

Report Parse(const std::string& line, int numbers)
{
    Report report;
    std::istringstream in(line);
    in >> report.kind;
    for (int i = 0; i < numbers; ++i) {
        int value = 0;
        in >> value;
        report.numbers.push_back(value);
    }
    std::getline(in >> std::ws, report.text);
    return report;
}

class RichEditDisplayTest : public testing::Test {
protected:
    // A display of the size, or a skip without the programs.
    void StartDisplay(const ScreenSize& size)
    {
        m_size = size;
        m_xdotool = FindProgram("xdotool");
        if (FindProgram("Xvfb").empty() || m_xdotool.empty())
            GTEST_SKIP() << "Xvfb and xdotool are needed (scripts/install-deps.sh installs them)";
        m_display = StartXvfb(m_server, size.width, size.height);
        ASSERT_FALSE(m_display.empty()) << "Xvfb did not start";
        m_env = {"DISPLAY=" + m_display, "KESTROVA_DISPLAY=x11"};
    }

    void TypeSelectMakeBoldAndUndo();

    // Runs xdotool with the arguments, as the person's hand.
    void Do(const std::vector<std::string>& arguments)
    {
        std::vector<std::string> argv = {m_xdotool};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        ChildProcess hand;
        ASSERT_TRUE(hand.Start(argv, m_env));
        EXPECT_EQ(hand.Wait(), 0);
    }

    // Reads the program's reports until one of the kind satisfies the
    // condition; the last of that kind (empty kind when none came).
    template <class Condition>
    Report Await(ChildProcess& program, const std::string& kind, int numbers, Condition condition)
    {
        Report last;
        for (;;) {
            const std::string line = program.ReadLine(30);
            if (line.empty())
                return last;
            Report report = Parse(line, numbers);
            if (report.kind != kind)
                continue;
            last = report;
            if (condition(report))
                return report;
        }
    }

    void Photograph(const std::string& step)
    {
        Screenshot shot(m_size.width, m_size.height);
        ASSERT_TRUE(shot.Take(m_display));
        const std::string size = std::to_string(m_size.width) + "x" + std::to_string(m_size.height);
        EXPECT_TRUE(shot.Save(std::string(KESTROVA_BINARY_DIR) + "/screenshots/richedit_" + size + "_" + step + ".png"));
        m_last = shot;
    }

    ScreenSize m_size{0, 0, 0, 0};
    std::string m_xdotool;
    std::string m_display;
    std::vector<std::string> m_env;
    ChildProcess m_server;
    Screenshot m_last{0, 0};
};

void RichEditDisplayTest::TypeSelectMakeBoldAndUndo()
{
    const ScreenSize size = m_size;
    // The peer is a Win32 program: it takes the folder by its Windows name.
    const std::string skinFolder = win32::UnmapLinuxPath(KESTROVA_RICHEDIT_SKIN_DIR);
    ChildProcess program;
    ASSERT_TRUE(program.Start({KESTROVA_RICHEDIT_PEER, skinFolder, std::to_string(size.x), std::to_string(size.y)},
                              m_env));
    const Report ready = Parse(program.ReadLine(30), 4);
    ASSERT_EQ(ready.kind, "ready");
    EXPECT_EQ(ready.numbers, (std::vector<int>{size.x, size.y, 440, 320}));
    const Report notes = Parse(program.ReadLine(10), 4);
    ASSERT_EQ(notes.kind, "notes");
    const Report bold = Parse(program.ReadLine(10), 2);
    ASSERT_EQ(bold.kind, "bold");

    // The empty notes show their tip in its bluish grey (#9AA3AD). Black
    // text smoothed at its glyphs' edges gives neutral greys, so only
    // pixels close to the tip's colour and as blue as it count.
    Photograph("1_shown");
    auto tipPixels = [&] {
        int count = 0;
        for (int y = notes.numbers[1]; y < notes.numbers[1] + notes.numbers[3]; ++y)
            for (int x = notes.numbers[0]; x < notes.numbers[0] + notes.numbers[2]; ++x) {
                const uint32_t p = m_last.At(x, y);
                const int red = static_cast<int>((p >> 16) & 0xFF);
                const int green = static_cast<int>((p >> 8) & 0xFF);
                const int blue = static_cast<int>(p & 0xFF);
                const int distance = std::abs(red - 0x9A) + std::abs(green - 0xA3) + std::abs(blue - 0xAD);
                count += distance < 30 && blue - red >= 12;
            }
        return count;
    };
    const int tipShown = tipPixels();
    EXPECT_GT(tipShown, 30);

    // A click into the notes, then Chinese and Latin text typed.
    const std::string clickX = std::to_string(notes.numbers[0] + notes.numbers[2] / 2);
    const std::string clickY = std::to_string(notes.numbers[1] + notes.numbers[3] / 2);
    Do({"mousemove", clickX, clickY, "click", "1"});
    // The keyboard has keys for the Chinese characters, as a Chinese layout
    // would, and each piece waits until the program has read the one before.
    ASSERT_TRUE(GiveKeysTo(m_display, {U'\u4F60', U'\u597D'}));
    std::string typed;
    Report text;
    for (const std::string piece : {"你", "好", " Kestrova"}) {
        typed += piece;
        Do({"type", "--delay", "40", piece});
        text = Await(program, "text", 5, [&](const Report& r) { return r.text == typed; });
        ASSERT_EQ(text.text, typed);
    }
    Photograph("2_typed");
    EXPECT_LT(tipPixels(), 5) << "of " << tipShown << " pixels of the tip";

    // A double click on the Latin word selects it (positions count the two
    // Chinese characters and the space before it).
    const std::string wordX = std::to_string(text.numbers[3]);
    const std::string wordY = std::to_string(text.numbers[4]);
    Do({"mousemove", wordX, wordY, "click", "--repeat", "2", "--delay", "60", "1"});
    const Report selected = Await(program, "sel", 2, [](const Report& r) { return r.numbers[1] - r.numbers[0] > 1; });
    EXPECT_EQ(selected.numbers, (std::vector<int>{3, 11}));

    // "Bold" makes the selection bold.
    Do({"mousemove", std::to_string(bold.numbers[0]), std::to_string(bold.numbers[1]), "click", "1"});
    const Report made = Await(program, "text", 5, [](const Report& r) { return r.numbers[2] == 1; });
    EXPECT_EQ(made.numbers[2], 1);
    EXPECT_EQ(made.text, typed);
    Photograph("3_bold");

    // Back in the notes, Ctrl+Z takes the bold back and selects the word.
    Do({"mousemove", clickX, clickY, "click", "1"});
    Do({"key", "ctrl+z"});
    const Report undone = Await(program, "text", 5, [](const Report& r) { return r.numbers[0] == 3; });
    EXPECT_EQ(undone.numbers[0], 3);
    EXPECT_EQ(undone.numbers[1], 11);
    EXPECT_EQ(undone.numbers[2], 0);
    EXPECT_EQ(undone.text, typed);
    Photograph("4_undone");
}

TEST_F(RichEditDisplayTest, TypingSelectingMakingBoldAndUndoingOnASmallScreen)
{
    StartDisplay({640, 480, 40, 30});
    if (!IsSkipped() && !HasFatalFailure())
        TypeSelectMakeBoldAndUndo();
}

TEST_F(RichEditDisplayTest, TypingSelectingMakingBoldAndUndoingOnALargeScreen)
{
    StartDisplay({1280, 1024, 500, 400});
    if (!IsSkipped() && !HasFatalFailure())
        TypeSelectMakeBoldAndUndo();
}

} // namespace
