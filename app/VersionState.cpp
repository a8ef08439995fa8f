/*
 * Turns one version's progress into what the page receives. Installer exit codes become outcomes,
 * a state becomes Chinese status text, and download and shell errors become failure reasons.
 * VersionStateObject packs all of this into a compact JSON object for ShowVersionState.
 * VersionStateText reads the stage first; only an Ended stage falls through to the outcome switch.
 * StageName and OutcomeName supply the object's stable machine-readable names beside that text.
 */
#include "app/VersionState.h"

#include "services/TextConversion.h"

#include <shellapi.h>
#include <wininet.h>

#include <json/value.h>
#include <json/writer.h>

#include <cstdio>
#include <memory>
#include <sstream>

namespace {

// The only nonzero exit codes OutcomeOfExitCode does not turn into Failed.
constexpr DWORD kRestartRequired = 3010;
constexpr DWORD kRestartInitiated = 1641;
constexpr DWORD kUserCancelled = 1602;

// Every enumerator returns a name, so the trailing empty string is reached only by a value outside
// the enum.
const char* StageName(VersionStage stage)
{
    switch (stage) {
    case VersionStage::Waiting:
        return "waiting";
    case VersionStage::Downloading:
        return "downloading";
    case VersionStage::WaitingToInstall:
        return "downloaded";
    case VersionStage::Installing:
        return "installing";
    case VersionStage::Ended:
        return "ended";
    }
    return "";
}

// None maps to an empty name, so "outcome" stays empty until the version has ended.
const char* OutcomeName(VersionOutcome outcome)
{
    switch (outcome) {
    case VersionOutcome::None:
        return "";
    case VersionOutcome::Installed:
        return "installed";
    case VersionOutcome::InstalledRestartNeeded:
        return "restart";
    case VersionOutcome::Cancelled:
        return "cancelled";
    case VersionOutcome::Failed:
        return "failed";
    case VersionOutcome::NotStarted:
        return "not-started";
    case VersionOutcome::NotDownloaded:
        return "not-downloaded";
    }
    return "";
}

// Bytes as megabytes with one decimal, the way a person reads a download.
std::wstring Megabytes(unsigned long long bytes)
{
    wchar_t text[32];
    // Divides by 1048576 and rounds to one decimal, e.g. 1048576 bytes gives "1.0 MB" and 3145728
    // gives "3.0 MB".
    std::swprintf(text, 32, L"%.1f MB", static_cast<double>(bytes) / (1024.0 * 1024.0));
    return text;
}

// Installer codes a person can be told more of than the number.
const wchar_t* KnownFailure(DWORD code)
{
    // Codes without a case give null, and the failure text then keeps only the number.
    switch (code) {
    case 1603:
        return L"安装过程中出现严重错误";
    case 1638:
        return L"已有相同或更新的版本";
    case 5100:
        return L"电脑不满足安装要求";
    default:
        return nullptr;
    }
}

} // namespace

VersionOutcome OutcomeOfExitCode(DWORD code)
{
    if (code == 0)
        return VersionOutcome::Installed;
    if (code == kRestartRequired || code == kRestartInitiated)
        return VersionOutcome::InstalledRestartNeeded;
    if (code == kUserCancelled)
        return VersionOutcome::Cancelled;
    return VersionOutcome::Failed;
}

bool IsInstalled(VersionOutcome outcome)
{
    return outcome == VersionOutcome::Installed || outcome == VersionOutcome::InstalledRestartNeeded;
}

std::wstring VersionStateText(const VersionState& state)
{
    switch (state.stage) {
    case VersionStage::Waiting:
        return L"等待下载";
    case VersionStage::Downloading: {
        std::wstring text = L"正在下载 " + Megabytes(state.received);
        // A total of 0 means the size is unknown: only the received amount is shown, and the
        // division below never sees a zero divisor.
        if (state.total > 0) {
            // Integer division truncates, e.g. 1048576 of 4194304 bytes gives 25, so the text
            // reads "1.0 MB / 4.0 MB（25%）".
            unsigned percent = static_cast<unsigned>(state.received * 100 / state.total);
            text += L" / " + Megabytes(state.total) + L"（" + std::to_wstring(percent) + L"%）";
        }
        return text;
    }
    case VersionStage::WaitingToInstall:
        return L"已下载，等待安装";
    case VersionStage::Installing:
        return L"正在安装…";
    case VersionStage::Ended:
        break;
    }
    switch (state.outcome) {
    case VersionOutcome::Installed:
        return L"已安装";
    case VersionOutcome::InstalledRestartNeeded:
        return L"已安装，需重启电脑";
    case VersionOutcome::Cancelled:
        return L"安装已取消";
    case VersionOutcome::Failed: {
        // For exit code 1603 the number is followed by the known description added below.
        std::wstring text = L"安装失败（错误码 " + std::to_wstring(state.exitCode) + L"）";
        if (const wchar_t* known = KnownFailure(state.exitCode))
            text += L"：" + std::wstring(known);
        return text;
    }
    case VersionOutcome::NotStarted:
        return L"未安装：" + state.why;
    case VersionOutcome::NotDownloaded:
        return L"下载失败：" + state.why;
    // An Ended stage with no outcome yields empty text.
    case VersionOutcome::None:
        break;
    }
    return L"";
}

std::wstring DownloadFailureText(long httpStatus, DWORD networkError)
{
    // Statuses 0, 200 and 206 are not a server refusal, so the network error decides; a 404 gives
    // the HTTP text whatever the network error is.
    if (httpStatus != 0 && httpStatus != 200 && httpStatus != 206)
        return L"服务器返回 HTTP " + std::to_wstring(httpStatus);
    switch (networkError) {
    case 0:
        // The server answered, and the transfer broke off or was refused
        // (too large, no room); the local log says which.
        return L"下载未完成";
    case ERROR_INTERNET_CANNOT_CONNECT:
        return L"无法连接服务器（网络错误 " + std::to_wstring(networkError) + L"）";
    case ERROR_INTERNET_NAME_NOT_RESOLVED:
        return L"找不到服务器（网络错误 " + std::to_wstring(networkError) + L"）";
    case ERROR_INTERNET_TIMEOUT:
        return L"连接超时（网络错误 " + std::to_wstring(networkError) + L"）";
    // Network errors other than the three named ones are shown by number only.
    default:
        return L"网络错误 " + std::to_wstring(networkError);
    }
}

std::wstring StartFailureText(INT_PTR shellAnswer)
{
    switch (shellAnswer) {
    case SE_ERR_NOASSOC:
        return L"未找到 Wine，无法运行 Windows 安装程序";
    case ERROR_BAD_FORMAT:
        return L"安装包不是有效的 Windows 程序";
    case SE_ERR_FNF:
    case SE_ERR_PNF:
        return L"找不到安装包";
    case SE_ERR_ACCESSDENIED:
        return L"没有权限启动安装程序";
    // Any other answer, e.g. 8, is shown by number inside the generic text.
    default:
        return L"无法启动安装程序（错误 " + std::to_wstring(shellAnswer) + L"）";
    }
}

std::wstring VersionStateObject(size_t index, const VersionState& state)
{
    Json::Value object(Json::objectValue);
    // size_t can exceed Json::UInt, so the index is stored as a 64-bit value.
    object["index"] = Json::UInt64(index);
    object["position"] = state.position;
    object["stage"] = StageName(state.stage);
    object["outcome"] = OutcomeName(state.outcome);
    object["installed"] = IsInstalled(state.outcome);
    object["text"] = WideToAnsi(VersionStateText(state));

    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    builder["emitUTF8"] = true;
    std::ostringstream text;
    std::unique_ptr<Json::StreamWriter> writer(builder.newStreamWriter());
    writer->write(object, &text);
    return AnsiToWide(text.str());
}
