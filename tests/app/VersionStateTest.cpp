// How a version's state reads, and which exit codes count as installed.
#include "app/VersionState.h"

#include "MainWindowRecorder.h"

#include <shellapi.h>

#include <gtest/gtest.h>

namespace kestrova::test {
namespace {

TEST(VersionState, ExitCodesAreOutcomes)
{
    struct Case {
        DWORD code;
        VersionOutcome outcome;
        bool installed;
        const char* text;
    };
    // In these cases 0 and the restart codes 3010 and 1641 count as installed, and 1602 counts as
    // cancelled. The rest fail, with the code in the text and a reason added for known codes such
    // as 1603 and 1638.
    const Case cases[] = {
        { 0, VersionOutcome::Installed, true, "已安装" },
        { 3010, VersionOutcome::InstalledRestartNeeded, true, "已安装，需重启电脑" },
        { 1641, VersionOutcome::InstalledRestartNeeded, true, "已安装，需重启电脑" },
        { 1602, VersionOutcome::Cancelled, false, "安装已取消" },
        { 1603, VersionOutcome::Failed, false, "安装失败（错误码 1603）：安装过程中出现严重错误" },
        { 1638, VersionOutcome::Failed, false, "安装失败（错误码 1638）：已有相同或更新的版本" },
        { 67, VersionOutcome::Failed, false, "安装失败（错误码 67）" },
        { 0xC0000005, VersionOutcome::Failed, false, "安装失败（错误码 3221225477）" },
    };
    // The code is written unsigned: 0xC0000005 appears as 3221225477.
    for (const Case& c : cases) {
        VersionState state;
        state.stage = VersionStage::Ended;
        state.exitCode = c.code;
        state.outcome = OutcomeOfExitCode(c.code);
        EXPECT_EQ(state.outcome, c.outcome) << c.code;
        EXPECT_EQ(IsInstalled(state.outcome), c.installed) << c.code;
        EXPECT_EQ(Utf8Of(VersionStateText(state)), c.text) << c.code;
    }
}

TEST(VersionState, WhatThePageShowsOnTheWay)
{
    struct Case {
        VersionStage stage;
        unsigned long long received, total;
        const char* text;
    };
    // Sizes are in units of 2^20 bytes with one decimal: 1572864 / 1048576 = 1.5. With a total,
    // the percentage follows: 60 of 240 is 25%. With a total of 0, only the received size appears.
    const Case cases[] = {
        { VersionStage::Waiting, 0, 0, "等待下载" },
        { VersionStage::Downloading, 0, 0, "正在下载 0.0 MB" },
        { VersionStage::Downloading, 1572864, 0, "正在下载 1.5 MB" },
        { VersionStage::Downloading, 60 << 20, 240 << 20, "正在下载 60.0 MB / 240.0 MB（25%）" },
        { VersionStage::WaitingToInstall, 0, 0, "已下载，等待安装" },
        { VersionStage::Installing, 0, 0, "正在安装…" },
    };
    for (const Case& c : cases) {
        VersionState state;
        state.stage = c.stage;
        state.received = c.received;
        state.total = c.total;
        EXPECT_EQ(Utf8Of(VersionStateText(state)), c.text);
    }
    // The object's keys are in alphabetical order, and index is the first argument (1), apart from
    // position (3). The text is the download failure's reason after the download-failed prefix.
    VersionState state;
    state.position = 3;
    state.stage = VersionStage::Ended;
    state.outcome = VersionOutcome::NotDownloaded;
    state.why = DownloadFailureText(404, 0);
    EXPECT_EQ(Utf8Of(VersionStateObject(1, state)),
              "{\"index\":1,\"installed\":false,\"outcome\":\"not-downloaded\",\"position\":3,\"stage\":\"ended\","
              "\"text\":\"下载失败：服务器返回 HTTP 404\"}");
}

TEST(VersionState, WhyADownloadOrAStartFailed)
{
    // A non-zero status other than 200 is reported as the server's answer. A zero status falls
    // back to the network error, named for 12029 and 12007 and bare otherwise. A status of 200
    // with no error reads as an unfinished download.
    EXPECT_EQ(Utf8Of(DownloadFailureText(404, 0)), "服务器返回 HTTP 404");
    EXPECT_EQ(Utf8Of(DownloadFailureText(0, 12029)), "无法连接服务器（网络错误 12029）");
    EXPECT_EQ(Utf8Of(DownloadFailureText(0, 12007)), "找不到服务器（网络错误 12007）");
    EXPECT_EQ(Utf8Of(DownloadFailureText(0, 12030)), "网络错误 12030");
    EXPECT_EQ(Utf8Of(DownloadFailureText(200, 0)), "下载未完成");
    // No association for the installer file is reported as Wine not being found.
    EXPECT_EQ(Utf8Of(StartFailureText(SE_ERR_NOASSOC)), "未找到 Wine，无法运行 Windows 安装程序");
    EXPECT_EQ(Utf8Of(StartFailureText(ERROR_BAD_FORMAT)), "安装包不是有效的 Windows 程序");
    EXPECT_EQ(Utf8Of(StartFailureText(SE_ERR_FNF)), "找不到安装包");
}

} // namespace
} // namespace kestrova::test
