// The tool with its tools server unreachable, from its first event on. The
// event reporter learns the server's address at the first event of the
// process, so this case has a test program of its own.
#include "app/ToolWindow.h"

#include "services/ToolLogReporter.h"

#include "support/ModuleFiles.h"
#include "support/PumpUntil.h"
#include "support/TempDir.h"
#include "support/ToolStateReset.h"
#include "support/ToolsServer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace kestrova::test {
namespace {

using namespace std::chrono_literals;

// The "state/data" of each section of the event file, in file order.
std::vector<std::string> StoredEvents()
{
    std::vector<std::string> events;
    std::string state;
    for (const std::string& line : EventFileLines()) {
        if (line.rfind("state=", 0) == 0)
            state = line.substr(6);
        else if (line.rfind("data=", 0) == 0)
            events.push_back(state + "/" + line.substr(5));
    }
    return events;
}

TEST(OfflineTool, EveryStepShowsAndTheEventsWaitInTheEventFile)
{
    std::filesystem::remove(EventFilePath());
    setenv("KESTROVA_TOOLS_SERVER", ("http://127.0.0.1:" + std::to_string(UnusedLocalPort())).c_str(), 1);
    ResetToolState();
    {
        ToolWindow tool;
        ASSERT_TRUE(PumpUntil([&] { return tool.PageShown(); }, 30s, tool.Dispatch()));
        tool.RecordPageCalls();
        tool.ClickAt(CheckBoxPoint(6).x, CheckBoxPoint(6).y);
        tool.ClickAt(kInstallPoint.x, kInstallPoint.y);
        ASSERT_TRUE(
            PumpUntil([&] { return tool.PageCalls().find("finish") != std::string::npos; }, 60s, tool.Dispatch()));
        EXPECT_EQ(tool.PageCalls(), "50 正在下载.NET Framework 4.6，请稍后...|"
                                    "98 正在等待安装完成，请稍后...|"
                                    "100 有 1 个版本未安装成功，原因见下方列表|"
                                    "finish 0");
        EXPECT_EQ(tool.VersionStates(), "6 下载失败：无法连接服务器（网络错误 12029）");
        tool.ClickAt(kClosePoint.x, kClosePoint.y);
        EXPECT_TRUE(PumpUntil([&] { return tool.QuitPosted(); }, 30s, tool.Dispatch()));
    }
    // Each event waited out its attempts on the reporting thread, in order.
    ASSERT_TRUE(WaitForEventReports());
    EXPECT_EQ(StoredEvents(), (std::vector<std::string> { "0/", "2/inst", "6/5", "5/" }));
    std::filesystem::remove(EventFilePath());
}

} // namespace
} // namespace kestrova::test
