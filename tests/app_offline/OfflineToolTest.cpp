// The tool with its tools server unreachable, from its first event on. The
// event reporter learns the server's address at the first event of the
// process, so this case has a test program of its own.
#include "app/MainWindowRecorder.h"
#include "app/ToolWindow.h"

#include "app/ToolState.h"
#include "services/PathConfig.h"

#include "support/TempDir.h"
#include "support/ToolsServer.h"

#include <layer/PathMapping.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace kestrova::test {
namespace {

using namespace std::chrono_literals;

std::filesystem::path EventFile()
{
    std::string dir;
    GetModuleDir(dir);
    return std::filesystem::path(win32::MapWindowsPath(dir.c_str())) / "LogIni.ini";
}

// The "state/data" of each section of the event file, in file order.
std::vector<std::string> StoredEvents()
{
    std::vector<std::string> events;
    std::istringstream lines(ReadFileBytes(EventFile().string()));
    std::string line, state;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.rfind("state=", 0) == 0)
            state = line.substr(6);
        else if (line.rfind("data=", 0) == 0)
            events.push_back(state + "/" + line.substr(5));
    }
    return events;
}

TEST(OfflineTool, EveryStepShowsAndTheEventsWaitInTheEventFile)
{
    std::filesystem::remove(EventFile());
    setenv("KESTROVA_TOOLS_SERVER", ("http://127.0.0.1:" + std::to_string(UnusedLocalPort())).c_str(), 1);
    ToolResultCode.store(1);
    {
        ToolWindow tool;
        ASSERT_TRUE(tool.PumpUntil([&] { return tool.PageShown(); }, 30s));
        tool.RecordPageCalls();
        tool.ClickAt(CheckBoxPoint(6).x, CheckBoxPoint(6).y);
        tool.ClickAt(kInstallPoint.x, kInstallPoint.y);
        ASSERT_TRUE(tool.PumpUntil([&] { return tool.PageCalls().find("finish") != std::string::npos; }, 60s));
        EXPECT_EQ(tool.PageCalls(), "50 正在下载.NET Framework 4.6，请稍后...|"
                                    "98 正在等待安装完成，请稍后...|"
                                    "100 安装完成，建议重启电脑后测试是否解决问题|"
                                    "finish 0");
        tool.ClickAt(kClosePoint.x, kClosePoint.y);
        EXPECT_TRUE(tool.PumpUntil([&] { return tool.QuitPosted(); }, 30s));
    }
    EXPECT_EQ(StoredEvents(), (std::vector<std::string> { "0/", "2/inst", "6/5", "5/" }));
    std::filesystem::remove(EventFile());
}

} // namespace
} // namespace kestrova::test
