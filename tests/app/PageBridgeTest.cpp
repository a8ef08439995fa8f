// The six functions the tool binds into its page, called by the real page
// (tpl/index.html) in the engine, with a recording window in place of the
// main window and the local tools server taking the events. The install runs
// the page starts download from a server that cannot be reached, so that
// they end at once; what they show the page tells which list they got.
#include "AppServer.h"
#include "MainWindowRecorder.h"
#include "RunPageCalls.h"

#include "app/MainWindowMessages.h"
#include "app/PageBridge.h"
#include "app/ProcessCtrl.h"

#include "platform/wbk/PageView.h"
#include "support/PumpUntil.h"
#include "support/TempDir.h"
#include "support/ToolStateReset.h"

#include <layer/DebugOutput.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace kestrova::test {
namespace {

using namespace std::chrono_literals;

class PageBridgeTest : public testing::Test {
protected:
    void SetUp() override
    {
        AppServer().Reset();
        ResetToolState();
        DragAnchor = { 0, 0 };
        BindPageFunctions();
        ASSERT_NE(page.View(), nullptr);
        ASSERT_TRUE(page->LoadFile(WindowsPathOf(std::string(KESTROVA_SOURCE_DIR) + "/tpl/index.html").c_str()));
        page.Update();
        win32::TakeDebugOutput();
    }

    // No run started here outlives the test.
    void TearDown() override { EXPECT_TRUE(ResetToolState(30s)); }

    void Click(int x, int y)
    {
        page->MouseEvent(WM_MOUSEMOVE, x, y, 0);
        page->MouseEvent(WM_LBUTTONDOWN, x, y, WBK_LBUTTON);
        page->MouseEvent(WM_LBUTTONUP, x, y, 0);
    }

    void ClickSelector(const std::string& selector, int n = 0)
    {
        std::string text = page.Run("(function () { var r = document.querySelectorAll('" + selector + "')["
                                    + std::to_string(n) + "].getBoundingClientRect();"
                                    "return (r.left + r.width / 2) + ' ' + (r.top + r.height / 2); })()");
        int x = 0, y = 0;
        ASSERT_EQ(std::sscanf(text.c_str(), "%d %d", &x, &y), 2) << text;
        Click(x, y);
    }

    // The messages recorded so far: page calls as the recorder writes them,
    // others as "<number> <wParam>,<lParam>".
    std::vector<std::string> Recorded()
    {
        std::vector<std::string> out;
        for (const RecordedMessage& m : recorder.Messages()) {
            // The page's own calls (the versions' states, the installed
            // marks) are the install run's tests' business.
            if (m.message == UM_CALL_PAGE
                && (m.text.rfind("ShowVersionState(", 0) == 0 || m.text.rfind("ShowInstalledVersions(", 0) == 0))
                continue;
            if (m.message == UM_CALL_PAGE)
                out.push_back(m.text);
            else if (m.message == UM_INSTALL_FINISHED)
                out.push_back("NotifyFinish(" + std::to_string(m.wParam) + ")");
            else
                out.push_back(std::to_string(m.message) + " " + std::to_string(m.wParam) + ","
                              + std::to_string(m.lParam));
        }
        return out;
    }

    // Handles what the calls so far have caused: every install run they
    // started has made all its page calls (each a send to this thread) once
    // it is over, and what they posted is in the queue.
    void Settle()
    {
        EXPECT_TRUE(PumpUntil([] { return ProcessCtrl::GetInstance().RunsInProgress() == 0; }, 30s));
        PumpPending();
        WaitForEventReports();
    }

    DownloadsUnreachable downloads;
    MainWindowRecorder recorder;
    PageView page { 620, 400 };
};

TEST_F(PageBridgeTest, InstallRecordsItsEventAndThenStartsTheRunWithTheList)
{
    // The event is queued before the run starts, so it reaches the server
    // before anything of the run reaches the page.
    size_t eventsAtStart = 99;
    recorder.onMessage = [&](const RecordedMessage& m) {
        if (m.message == UM_CALL_PAGE && eventsAtStart == 99) {
            WaitForEventReports();
            eventsAtStart = ReportedEvents().size();
        }
    };
    ClickSelector(".check", 0);
    ClickSelector(".check", 2);
    ClickSelector("#install");
    Settle();
    EXPECT_EQ(Recorded(), (std::vector<std::string> {
                              Progress(Downloading("2.0"), 33),
                              Progress(Downloading("3.5"), 66),
                              Progress(kWaitingTip, 98),
                              Progress(kNotInstalledTip(2), 100),
                              kRunEnded,
                          }));
    EXPECT_EQ(eventsAtStart, 1u) << "the event is reported before the run starts";
    EXPECT_EQ(ReportedEvents(), std::vector<std::string> { "2/inst" });
}

TEST_F(PageBridgeTest, CloseWndClosesBeforeTheScriptGoesOn)
{
    EXPECT_EQ(page.Run("CloseWnd(); 'after'"), "after");
    EXPECT_EQ(Recorded(), std::vector<std::string> { "16 0,0" });
}

TEST_F(PageBridgeTest, FeedBackPostsThePageNumber)
{
    ClickSelector("#feedback");
    page.Run("FeedBack(-7)");
    Settle();
    EXPECT_EQ(Recorded(), (std::vector<std::string> { "1130 1,0", "1130 -7,0" }));
}

TEST_F(PageBridgeTest, DraggingPostsTheDifferencesBetweenSteps)
{
    page->MouseEvent(WM_MOUSEMOVE, 100, 20, 0);
    page->MouseEvent(WM_LBUTTONDOWN, 100, 20, WBK_LBUTTON);
    page->MouseEvent(WM_MOUSEMOVE, 130, 25, WBK_LBUTTON);
    page->MouseEvent(WM_MOUSEMOVE, 130, 25, WBK_LBUTTON);
    page->MouseEvent(WM_MOUSEMOVE, 120, -15, WBK_LBUTTON);
    page->MouseEvent(WM_LBUTTONUP, 120, -15, 0);
    EXPECT_EQ(DragAnchor.x, 0);
    // After the end, the next step only sets the anchor again.
    page.Run("NCHitTest(10, 10)");
    page.Run("NCHitTest(13, 8)");
    Settle();
    EXPECT_EQ(Recorded(), (std::vector<std::string> { "1125 30,5", "1125 0,0", "1125 -10,-40", "1125 3,-2" }));
    EXPECT_EQ(win32::TakeDebugOutput(), (std::vector<std::string> {
                                            "offset_x: 30 offset_y : 5 \n",
                                            "offset_x: 0 offset_y : 0 \n",
                                            "offset_x: -10 offset_y : -40 \n",
                                            "offset_x: 3 offset_y : -2 \n",
                                        }));
}

TEST_F(PageBridgeTest, UninstallRecordsItsEventAndStartsTheCleanupProgramEachTime)
{
    TempDir folder("cleanup");
    std::string marks = folder.File("marks.txt");
    struct Case {
        const char* what;
        bool present;
        std::string marks;
    };
    const Case cases[] = {
        { "a cleanup program on the search path", true, "/Q\n/Q\n" },
        { "no cleanup program anywhere", false, "" },
    };
    std::string oldPath = getenv("PATH");
    for (const Case& c : cases) {
        AppServer().Reset();
        std::filesystem::remove(marks);
        std::filesystem::remove(folder.File("cleanup_tool.exe"));
        if (c.present) {
            ASSERT_TRUE(WriteExecutableFile(folder.File("cleanup_tool.exe"),
                                            "#!/bin/sh\necho \"$@\" >> '" + marks + "'\n"));
        }
        setenv("PATH", (folder.Path() + ":" + oldPath).c_str(), 1);
        EXPECT_EQ(page.Run("Uninstall()"), "true") << c.what;
        ClickSelector("#uninstall");
        setenv("PATH", oldPath.c_str(), 1);
        WaitForEventReports();
        EXPECT_EQ(ReportedEvents(), (std::vector<std::string> { "2/uninst", "2/uninst" })) << c.what;
        // A missing program fails before the call returns; a present one
        // writes its marks when it has run.
        if (c.present)
            PumpUntil([&] { return ReadFileBytes(marks) == c.marks; }, 10s);
        Settle();
        EXPECT_EQ(ReadFileBytes(marks), c.marks) << c.what;
    }
    EXPECT_TRUE(recorder.Messages().empty()) << "nothing reaches the main window";
}

// Calls the page makes with what the page should never send: each returns
// true, records the events it owns and hands on what the engine made of it.
// A list the run cannot read shows the page the rejection.
TEST_F(PageBridgeTest, BadCallsAreTakenAsTheEngineConvertsThem)
{
    struct Case {
        const char* script;
        std::vector<std::string> recorded;
        std::vector<std::string> events;
    };
    const std::vector<std::string> rejected = { Progress(kRejectedTip, 0), kListRejected };
    const std::vector<std::string> installs35 = { Progress(Downloading("3.5"), 50), Progress(kWaitingTip, 98),
                                                  Progress(kNotInstalledTip(1), 100), kRunEnded };
    const Case cases[] = {
        { "Install()", rejected, { "2/inst" } },
        { "Install(null, 3, 4)", rejected, { "2/inst" } },
        { "Install(13)", rejected, { "2/inst" } },
        { "Install(3)", installs35, { "2/inst" } },
        { "Install({ toString: function () { throw 1; } })", rejected, { "2/inst" } },
        { "Install({ toString: function () { return ' 3 '; } })", installs35, { "2/inst" } },
        { "Install([2, 3])",
          { Progress(Downloading("3.0"), 33), Progress(Downloading("3.5"), 66), Progress(kWaitingTip, 98),
            Progress(kNotInstalledTip(2), 100), kRunEnded },
          { "2/inst" } },
        { "FeedBack('x')", { "1130 0,0" }, {} },
        { "FeedBack(1e12)", { "1130 -727379968,0" }, {} },
        { "NCHitTest('a', {}), NCHitTest(5e9, -5e9)", { "1125 705032704,-705032704" }, {} },
        { "NCHitEnd(1, 2, 3)", {}, {} },
    };
    for (const Case& c : cases) {
        AppServer().Reset();
        // Counted in the list Recorded() gives, which leaves out the
        // page's own calls: the window's raw count would run past its end.
        size_t before = Recorded().size();
        DragAnchor = { 0, 0 };
        EXPECT_EQ(page.Run(std::string("(") + c.script + ") === true ? 'true' : 'no'"), "true") << c.script;
        Settle();
        std::vector<std::string> recorded = Recorded();
        recorded.erase(recorded.begin(), recorded.begin() + static_cast<long>(before));
        EXPECT_EQ(recorded, c.recorded) << c.script;
        EXPECT_EQ(ReportedEvents(), c.events) << c.script;
    }
}

// A million spaces before the 3: the run reads 3.5 only if the list
// reached it whole, as any cut would leave spaces alone.
TEST_F(PageBridgeTest, AHugeVersionListReachesTheRunWhole)
{
    page.Run("Install(new Array(1000001).join(' ') + '3')");
    Settle();
    EXPECT_EQ(Recorded(), (std::vector<std::string> { Progress(Downloading("3.5"), 50), Progress(kWaitingTip, 98),
                                                      Progress(kNotInstalledTip(1), 100), kRunEnded }));
    EXPECT_EQ(ReportedEvents(), std::vector<std::string> { "2/inst" });
}

} // namespace
} // namespace kestrova::test
