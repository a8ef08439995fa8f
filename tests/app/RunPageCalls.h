// The page calls of an install run as the recording window writes them
// (MainWindowRecorder::PageCalls): the progress steps as the script text the
// main window would run, and the end as "NotifyFinish(<code>)".
#pragma once

#include <string>

namespace kestrova::test {

inline std::string Progress(const std::string& tip, int value)
{
    return "initProgress({\"progress_tip\":\"" + tip + "\",\"progress_value\":" + std::to_string(value) + "})";
}

// The tip shown before the download of a version ("3.5").
inline std::string Downloading(const std::string& version)
{
    return "正在下载.NET Framework " + version + "，请稍后...";
}

inline const std::string kWaitingTip = "正在等待安装完成，请稍后...";
inline const std::string kFinishedTip = "安装完成，建议重启电脑后测试是否解决问题";
inline const std::string kRejectedTip = "所选版本无效，未开始安装";

// The closing tip of a run in which versions did not install.
inline std::string kNotInstalledTip(size_t count)
{
    return "有 " + std::to_string(count) + " 个版本未安装成功，原因见下方列表";
}

inline const std::string kRunEnded = "NotifyFinish(0)";
inline const std::string kListRejected = "NotifyFinish(1)";

} // namespace kestrova::test
