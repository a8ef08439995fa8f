// How an install run ends, as the window shows it: the tool's main window in
// the test's own process with the real page, clicked as a person clicks it,
// against the local tools server. Each case is one run; the page's calls
// and its pixels say what the person was told. The installers are "run" by a
// Wine loader of the test's own (InstallFixtures.h); the real Wine and the
// stand-in installers are tried in InstallUnderWineTest.cpp.
#include "AppServer.h"
#include "InstallFixtures.h"
#include "MainWindowRecorder.h"
#include "ToolWindow.h"

#include "app/InstallRun.h"
#include "app/ProcessCtrl.h"

#include "support/ToolStateReset.h"

#include <layer/PathMapping.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace kestrova::test {
namespace {

using namespace std::chrono_literals;

const std::string kAllInstalled = "安装完成，建议重启电脑后测试是否解决问题";

std::string NotInstalled(size_t count)
{
    return Utf8Of(NotInstalledTip(count));
}

struct OutcomeCase {
    const char* what;
    // Sets the case up: packages served, trusted, their codes.
    std::function<void(TrustedPackages&, FakeWineLoader&)> setUp;
    std::vector<int> positions;
    // The run's last progress step's tip.
    std::string closingTip;
    // "<position> <text>" of each version at the end.
    std::string states;
    uint32_t edge;
};

class InstallOutcomeTest : public testing::Test {
protected:
    void SetUp() override
    {
        AppServer().Reset();
        ASSERT_TRUE(ResetToolState());
        std::filesystem::remove_all(win32::MapWindowsPath("C:\\zarvel_tools"));
        for (const auto& entry : std::filesystem::directory_iterator(AppServerRoot().Path()))
            std::filesystem::remove_all(entry.path());
    }

    // Opens the tool, ticks the positions, clicks Install and waits for the
    // run's end: the page calls then are the run's whole story.
    std::unique_ptr<ToolWindow> RunThroughThePage(const std::vector<int>& positions)
    {
        auto tool = std::make_unique<ToolWindow>();
        EXPECT_TRUE(PumpUntil([&] { return tool->PageShown(); }, 20s, tool->Dispatch()));
        tool->RecordPageCalls();
        for (int position : positions)
            tool->ClickAt(CheckBoxPoint(position).x, CheckBoxPoint(position).y);
        tool->ClickAt(kInstallPoint.x, kInstallPoint.y);
        EXPECT_TRUE(PumpUntil([&] { return tool->PageCalls().find("finish 0") != std::string::npos; }, 90s,
                              tool->Dispatch()))
            << tool->PageCalls();
        return tool;
    }
};

TEST_F(InstallOutcomeTest, EachWayAVersionEndsIsToldAsItIs)
{
    const OutcomeCase cases[] = {
        { "every version installed",
          [](TrustedPackages& trusted, FakeWineLoader&) {
              trusted.Serve("NetFx20SP2_x64.exe", PackageBytes("2.0"));
          },
          { 1 }, kAllInstalled, "1 已安装", kFinishedEdgeColour },
        { "one installs, one fails with its code",
          [](TrustedPackages& trusted, FakeWineLoader& wine) {
              trusted.Serve("NetFx20SP2_x64.exe", PackageBytes("2.0"));
              trusted.Serve("dotnetfx35.exe", PackageBytes("3.5"));
              wine.SetExitCode("dotnetfx35.exe", 67);
          },
          { 1, 3 }, NotInstalled(1), "1 已安装|3 安装失败（错误码 67）", kFailedEdgeColour },
        { "a trusted package with one byte changed is refused and removed, and the next version installs",
          [](TrustedPackages& trusted, FakeWineLoader&) {
              std::string bytes = PackageBytes("3.5");
              trusted.Serve("dotnetfx35.exe", bytes);
              bytes[bytes.size() / 2] ^= 1;
              WriteFileBytes(AppServerRoot().File("dotnetfx35.exe"), bytes);
              trusted.Serve("dotNetFx40_Full_x86_x64.exe", PackageBytes("4.0"));
          },
          { 3, 4 }, NotInstalled(1), "3 未安装：安装包未通过校验，已删除|4 已安装", kFailedEdgeColour },
        { "a package the server does not have", [](TrustedPackages&, FakeWineLoader&) {}, { 6 }, NotInstalled(1),
          "6 下载失败：服务器返回 HTTP 404", kFailedEdgeColour },
        { "no Wine loader to run the package",
          [](TrustedPackages& trusted, FakeWineLoader&) {
              trusted.Serve("dotnetfx3.exe", PackageBytes("3.0"));
              setenv("KESTROVA_WINE", "/nonexistent/wine", 1);
          },
          { 2 }, NotInstalled(1), "2 未安装：未找到 Wine，无法运行 Windows 安装程序", kFailedEdgeColour },
    };
    for (const OutcomeCase& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        TrustedPackages trusted;
        FakeWineLoader wine;
        c.setUp(trusted, wine);
        std::unique_ptr<ToolWindow> tool = RunThroughThePage(c.positions);

        std::string calls = tool->PageCalls();
        EXPECT_EQ(calls.substr(calls.rfind("|100 ") + 1), "100 " + c.closingTip + "|finish 0");
        EXPECT_EQ(tool->VersionStates(), c.states);
        // What the window shows: the finished panel's edge, green or red,
        // with its title and the list of what did not install.
        EXPECT_TRUE(PumpUntil([&] { return tool->PixelAt(kFinishedEdgePoint.x, kFinishedEdgePoint.y) == c.edge; }, 5s,
                              tool->Dispatch()))
            << std::hex << tool->PixelAt(kFinishedEdgePoint.x, kFinishedEdgePoint.y);
        EXPECT_EQ(tool->Run("document.getElementById('finished-title').textContent"), c.closingTip);
        int failures = std::stoi(tool->Run("document.querySelectorAll('#failures .item').length"));
        EXPECT_EQ(failures, c.edge == kFailedEdgeColour ? 1 : 0);
        // A refused package is gone from the tools folder, and was never
        // handed to the loader.
        for (int position : c.positions) {
            if (c.states.find(std::to_string(position) + " 未安装：安装包") != std::string::npos) {
                EXPECT_FALSE(std::filesystem::exists(win32::MapWindowsPath("C:\\zarvel_tools\\dotnetfx35.exe")));
                EXPECT_EQ(wine.Runs().find("dotnetfx35.exe"), std::string::npos) << wine.Runs();
            }
        }
        tool.reset();
    }
}

// The server down: the download's network error is what the page says.
TEST_F(InstallOutcomeTest, WithTheServerDownTheNetworkErrorIsShown)
{
    DownloadsUnreachable downloads;
    std::unique_ptr<ToolWindow> tool = RunThroughThePage({ 4 });
    std::string calls = tool->PageCalls();
    EXPECT_EQ(calls.substr(calls.rfind("|100 ") + 1), "100 " + NotInstalled(1) + "|finish 0");
    EXPECT_EQ(tool->VersionStates(), "4 下载失败：无法连接服务器（网络错误 12029）");
    EXPECT_TRUE(PumpUntil(
        [&] { return tool->PixelAt(kFinishedEdgePoint.x, kFinishedEdgePoint.y) == kFailedEdgeColour; }, 5s,
        tool->Dispatch()));
    EXPECT_EQ(tool->Run("document.querySelectorAll('#failures .item')[0].textContent"),
              ".NET Framework 4.0：下载失败：无法连接服务器（网络错误 12029）");
}

// A download the server cuts half-way is not downloaded: the half is never
// handed to the loader, and the next run asks only for the rest, then
// installs the whole package.
TEST_F(InstallOutcomeTest, ACutDownloadIsNeverStartedAndTheNextRunResumesIt)
{
    TrustedPackages trusted;
    FakeWineLoader wine;
    trusted.Serve("dotnetfx35.exe", PackageBytes("3.5") + std::string(4096, 'p'));
    AppServer().Control(R"({"path": "/uploads/tools/netframework/", "cut_after": 2048})");

    std::unique_ptr<ToolWindow> tool = RunThroughThePage({ 3 });
    EXPECT_EQ(tool->VersionStates().rfind("3 下载", 0), 0u) << tool->VersionStates();
    EXPECT_EQ(wine.Runs(), "");
    EXPECT_FALSE(std::filesystem::exists(win32::MapWindowsPath("C:\\zarvel_tools\\dotnetfx35.exe")));
    tool.reset();

    tool = RunThroughThePage({ 3 });
    EXPECT_EQ(tool->VersionStates(), "3 已安装");
    EXPECT_EQ(wine.Runs(), "dotnetfx35.exe\n");
    std::vector<std::string> ranges;
    for (const Json::Value& request : AppServer().ReceivedJson()) {
        if (request["path"].asString() == "/uploads/tools/netframework/dotnetfx35.exe")
            ranges.push_back(request["headers"].get("Range", "").asString());
    }
    EXPECT_EQ(ranges, (std::vector<std::string> { "", "bytes=2048-" }));
}

} // namespace
} // namespace kestrova::test
