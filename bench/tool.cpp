// The tool's start-up and its answer to Install.
//
// First frame: from the start of the process to the first painted picture of
// the page (the tool says "Kestrova: page shown" on the debugger output at
// that moment), headless, with the tools server on loopback taking the start
// event; against the barest program of the layer, which creates one window,
// paints it once and says so the same way. Starts alternate, twenty of each;
// the medians are compared. The goal is a ratio (bare / tool) of at least 0.2.
//
// Also reported: the tool's resident memory with the page shown, and, with the
// tool's window in this process, the time from the page's Install call to
// the page's first progress call.
#include "LocalToolsServer.h"

#include "app/MainWnd.h"
#include "app/ToolState.h"

#include "SkinUI/window/PaintManagerUI.h"
#include "webview/WbkWebkitUI.h"

#include <benchmark/benchmark.h>
#include <layer/PathMapping.h>

#include <ole2.h>
#include <wbk.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using kestrova::bench::LocalToolsServer;
using kestrova::bench::Median;

std::vector<double> g_toolMs;
std::vector<double> g_bareMs;
std::vector<double> g_toolRssKb;
std::vector<double> g_installMs;

// Starts a program in a folder with its debugger output on a pipe, and
// measures the time until it prints the line. Leaves the program's resident
// memory at that moment in rssKb. Stops the program afterwards.
bool TimeToLine(const std::string& program, const std::string& folder, const std::string& line, double& ms,
                double& rssKb)
{
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    char* argv[] = { const_cast<char*>(program.c_str()), nullptr };
    pid_t pid = 0;
    Clock::time_point start = Clock::now();
    int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (failed) {
        close(fds[0]);
        return false;
    }
    std::string output;
    bool seen = false;
    Clock::time_point limit = start + std::chrono::seconds(60);
    while (!seen && Clock::now() < limit) {
        pollfd fd { fds[0], POLLIN, 0 };
        if (poll(&fd, 1, 1000) <= 0)
            continue;
        char chunk[512];
        ssize_t got = read(fds[0], chunk, sizeof chunk);
        if (got <= 0)
            break;
        output.append(chunk, static_cast<size_t>(got));
        seen = output.find(line) != std::string::npos;
    }
    ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    rssKb = 0;
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string entry; std::getline(status, entry);) {
        if (entry.rfind("VmRSS:", 0) == 0)
            rssKb = std::atof(entry.c_str() + 6);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    close(fds[0]);
    return seen;
}

void BM_FirstFrameToolAndBare(benchmark::State& state)
{
    for (auto _ : state) {
        double toolMs = 0, bareMs = 0, rss = 0, ignored = 0;
        bool tool = TimeToLine(KESTROVA_TOOL_DIR "/Kestrova", KESTROVA_TOOL_DIR, "Kestrova: page shown", toolMs, rss);
        bool bare = TimeToLine(KESTROVA_BARE_PEER, KESTROVA_TOOL_DIR, "bare: first frame", bareMs, ignored);
        if (!tool || !bare) {
            state.SkipWithError("a program did not show its first frame");
            break;
        }
        g_toolMs.push_back(toolMs);
        g_bareMs.push_back(bareMs);
        g_toolRssKb.push_back(rss);
    }
}
BENCHMARK(BM_FirstFrameToolAndBare)->Iterations(20)->Unit(benchmark::kMillisecond);

// The tool's window in this process, set up the way the tool's entry does.
class InProcessTool {
public:
    InProcessTool()
    {
        SetCurrentDirectoryW(Wide(win32::UnmapLinuxPath(KESTROVA_TOOL_DIR)).c_str());
        SkinUI::CPaintManagerUI::SetInstance(GetModuleHandleW(nullptr));
        SkinUI::CPaintManagerUI::SetResourcePath(Wide(win32::UnmapLinuxPath(KESTROVA_TOOL_DIR "/skin")).c_str());
        OleInitialize(nullptr);
        wbkInit();
        m_window = std::make_unique<MainWnd>();
        m_window->Create(nullptr, L"Kestrova", 0x10CF0000, WS_EX_WINDOWEDGE, CW_USEDEFAULT, CW_USEDEFAULT,
                         CW_USEDEFAULT, CW_USEDEFAULT, nullptr);
    }
    ~InProcessTool()
    {
        wbkShutdown();
        OleUninitialize();
        m_window.reset();
    }

    std::wstring Run(const wchar_t* script)
    {
        return m_window->GetWebView() ? std::wstring(m_window->GetWebView()->RunScript(script).GetData())
                                      : std::wstring();
    }

    // Pumps messages until the condition holds or a minute has gone.
    template <typename Condition> bool PumpUntil(Condition condition)
    {
        Clock::time_point limit = Clock::now() + std::chrono::seconds(60);
        while (!condition() && Clock::now() < limit) {
            MSG msg;
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
                if (!SkinUI::CPaintManagerUI::TranslateMessage(&msg)) {
                    TranslateMessage(&msg);
                    DispatchMessageW(&msg);
                }
            }
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
        }
        return condition();
    }

private:
    static std::wstring Wide(const std::string& text)
    {
        std::wstring wide(text.size() + 1, L'\0');
        int count = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, wide.data(), static_cast<int>(wide.size()));
        wide.resize(count > 0 ? static_cast<size_t>(count - 1) : 0);
        return wide;
    }

    std::unique_ptr<MainWnd> m_window;
};

Clock::time_point g_firstProgress;
bool g_progressSeen = false;

jsValue BenchProgressSeen(jsExecState)
{
    if (!g_progressSeen) {
        g_firstProgress = Clock::now();
        g_progressSeen = true;
    }
    return jsTrue();
}

void BM_InstallToFirstProgress(benchmark::State& state)
{
    InProcessTool tool;
    if (!tool.PumpUntil([&] { return tool.Run(L"typeof initProgress") == L"function"; })) {
        state.SkipWithError("the page did not load");
        return;
    }
    // The page's progress function notes its first call.
    jsBindFunction("BenchProgressSeen", &BenchProgressSeen, 0);
    tool.Run(L"(function () { var shown = initProgress;"
             L" initProgress = function (s) { BenchProgressSeen(); shown(s); }; })();");
    for (auto _ : state) {
        g_progressSeen = false;
        Clock::time_point start = Clock::now();
        tool.Run(L"Install('3');");
        if (!tool.PumpUntil([] { return g_progressSeen; })) {
            state.SkipWithError("no progress");
            break;
        }
        g_installMs.push_back(std::chrono::duration<double, std::milli>(g_firstProgress - start).count());
    }
}
BENCHMARK(BM_InstallToFirstProgress)->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The tool and this process keep their C: drive in a temporary folder,
    // and talk to a tools server on loopback; debugger output goes to the
    // standard error stream, where the first-frame lines are read.
    std::filesystem::path drive = std::filesystem::temp_directory_path() / "kestrova-bench-tool-drive_c";
    std::filesystem::create_directories(drive);
    setenv("KESTROVA_DRIVE_C", drive.c_str(), 1);
    setenv("KESTROVA_DISPLAY", "headless", 1);
    auto server = std::make_unique<LocalToolsServer>(std::filesystem::temp_directory_path() / "kestrova-bench-tool");
    setenv("KESTROVA_TOOLS_SERVER", server->BaseUrl().c_str(), 1);
    setenv("KESTROVA_DEBUG_OUTPUT", "stderr", 1);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    double tool = Median(g_toolMs);
    double bare = Median(g_bareMs);
    std::printf("median first frame: tool %.1f ms, bare window %.1f ms (%zu starts each)\n", tool, bare,
                g_toolMs.size());
    std::printf("tool resident memory with the page shown: %.1f MB (median)\n", Median(g_toolRssKb) / 1024.0);
    std::printf("Install call to the first progress call: %.2f ms (median of %zu)\n", Median(g_installMs),
                g_installMs.size());
    std::printf("RATIO firstframe-bare-vs-tool %.3f\n", tool > 0 ? bare / tool : 0.0);
    // Install runs started above may still be downloading; they end with
    // the process, without the static destructors that they might still
    // reach.
    server.reset();
    std::fflush(stdout);
    _exit(0);
}
