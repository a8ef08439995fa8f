// The tool's real entry, run in the test's own process: its order, its
// window, its end. The entry takes its skin from the folder beside the
// running program. Without one the skin window ends the whole process, so
// the test puts a skin there whose layout has no web view: the window is
// empty (no page, no page calls) and still the start event and the close
// event go out, in order.
#include "AppServer.h"

#include "app/ToolEntry.h"
#include "app/ToolState.h"

#include "support/ModuleFiles.h"
#include "support/ToolStateReset.h"
#include "support/WaitFor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

namespace kestrova::test {
namespace {

using namespace std::chrono_literals;

// A skin folder beside the test program for as long as the object lives.
class SkinBesideProgram {
public:
    explicit SkinBesideProgram(const std::string& layout)
        : m_folder(ModuleFolder() / "skin")
    {
        std::filesystem::create_directories(m_folder);
        m_written = WriteFileBytes((m_folder / "main_wnd.xml").string(), layout);
    }
    ~SkinBesideProgram()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    bool Written() const { return m_written; }

private:
    std::filesystem::path m_folder;
    bool m_written = false;
};

TEST(ToolEntry, TheEntryCentresTitlesAndEndsWithItsEventsSent)
{
    AppServer().Reset();
    ASSERT_TRUE(ResetToolState());
    SkinBesideProgram skin(R"(<?xml version="1.0" encoding="utf-8"?>
<Window size="620,400"><VerticalLayout bkcolor="#FFFFFFFF" /></Window>)");
    ASSERT_TRUE(skin.Written());
    // A slow server: the entry returns only once the close event has gone
    // out, however long that takes.
    AppServer().Control(R"({"path": "/Api/saveToolLog", "delay": 1})");

    HWND window = nullptr;
    std::wstring title;
    RECT rect = {}, workArea = {};
    bool seen = false;
    std::thread user([&] {
        // The title is the last thing the entry sets before its loop.
        seen = WaitUntil(
            [&] {
                window = MainWindowHandle.load();
                if (!window)
                    return false;
                wchar_t text[64] = {};
                GetWindowTextW(window, text, 64);
                title = text;
                return title == kMainWindowTitle;
            },
            30s);
        GetWindowRect(window, &rect);
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &workArea, 0);
        PostMessageW(window, WM_CLOSE, 0, 0);
    });
    int code = RunTool(GetModuleHandleW(nullptr));
    user.join();

    ASSERT_TRUE(seen) << "the window never got its title";
    EXPECT_EQ(code, 0);
    // Centred in the work area.
    EXPECT_LE(std::abs((rect.left + rect.right) - (workArea.left + workArea.right)), 2);
    EXPECT_LE(std::abs((rect.top + rect.bottom) - (workArea.top + workArea.bottom)), 2);
    // The window, and its view, went before the entry returned; the events
    // had gone out by then.
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(ReportedEvents(), (std::vector<std::string> { "0/", "6/1" }));
}

} // namespace
} // namespace kestrova::test
