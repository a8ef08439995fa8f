// The tool's start-up and its answer to Install.
//
// First frame: from the start of the process to the settled first picture
// of its window on an X server (Xvfb), measured from outside the same way
// for the tool and for "zenity --info", the dialog other .NET helpers on
// Linux show (FirstFrameWatch.h): the root window is watched for the map,
// then the window's pixels are sampled until they settle. The tool runs from
// its own folder against the local tools server. Starts alternate, ten of
// each; the medians are compared. The goal is a ratio (zenity / tool) of at
// least 1.5. The tool is also timed against a statistics server that
// answers after 7 seconds, which must not hold up its window.
//
// Also reported: with the tool's window in this process, the time from the
// page's Install call to the page's first progress call.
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

// Last: Xlib defines macros (KeyPress among them) that the headers above use
// as names.
#include "FirstFrameWatch.h"

#include <fcntl.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
using kestrova::bench::FirstFrameWatch;
using kestrova::bench::LocalToolsServer;
using kestrova::bench::Median;

std::vector<double> g_toolMs;
std::vector<double> g_zenityMs;
std::vector<double> g_slowServerToolMs;
std::vector<double> g_installMs;

// The display the first frames are measured on, and where the tool talks.
std::string g_display;
std::string g_toolsServer;
std::string g_slowToolsServer;

std::vector<std::string> ToolEnvironment(const std::string& server)
{
    return { "DISPLAY=" + g_display, "KESTROVA_DISPLAY=x11", "KESTROVA_TOOLS_SERVER=" + server };
}

void BM_FirstFrameZenityAndTool(benchmark::State& state)
{
    FirstFrameWatch watch(g_display);
    if (!watch.Ready()) {
        state.SkipWithError("no display");
        return;
    }
    for (auto _ : state) {
        double toolMs = 0, zenityMs = 0;
        bool tool = watch.Measure({ KESTROVA_TOOL_DIR "/Kestrova" }, KESTROVA_TOOL_DIR, ToolEnvironment(g_toolsServer),
                                  toolMs);
        bool zenity = watch.Measure({ "zenity", "--info", "--text=.NET Framework 3.5 安装完成" }, "",
                                    { "DISPLAY=" + g_display, "NO_AT_BRIDGE=1" }, zenityMs);
        if (!tool || !zenity) {
            state.SkipWithError(tool ? "zenity showed no window (scripts/install-deps.sh installs it)"
                                     : "the tool showed no window");
            break;
        }
        g_toolMs.push_back(toolMs);
        g_zenityMs.push_back(zenityMs);
    }
}
BENCHMARK(BM_FirstFrameZenityAndTool)->Iterations(10)->Unit(benchmark::kMillisecond);

// The start event goes out from the reporting thread: a server that takes
// seconds to answer leaves the first frame where it was.
void BM_FirstFrameWithASlowStatisticsServer(benchmark::State& state)
{
    FirstFrameWatch watch(g_display);
    if (!watch.Ready()) {
        state.SkipWithError("no display");
        return;
    }
    for (auto _ : state) {
        double toolMs = 0;
        if (!watch.Measure({ KESTROVA_TOOL_DIR "/Kestrova" }, KESTROVA_TOOL_DIR, ToolEnvironment(g_slowToolsServer),
                           toolMs)) {
            state.SkipWithError("the tool showed no window");
            break;
        }
        g_slowServerToolMs.push_back(toolMs);
    }
}
BENCHMARK(BM_FirstFrameWithASlowStatisticsServer)->Iterations(3)->Unit(benchmark::kMillisecond);

// Xvfb on a display number it picks itself; stopped at exit. It never resets:
// a client elsewhere on the machine that connects and leaves would otherwise
// reset it just as a program being timed connects.
class VirtualDisplay {
public:
    VirtualDisplay()
    {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0)
            return;
        kestrova::bench::ChildStart how;
        how.descriptor3 = fds[1];
        m_pid = kestrova::bench::StartChild(
            { "Xvfb", "-displayfd", "3", "-screen", "0", "1280x800x24", "-nolisten", "tcp", "-noreset" }, how);
        close(fds[1]);
        const std::string number = m_pid > 0 ? kestrova::bench::ReadFirstLine(fds[0], 20000) : std::string();
        if (!number.empty())
            m_name = ":" + number;
        close(fds[0]);
    }
    ~VirtualDisplay() { Stop(); }
    void Stop()
    {
        kestrova::bench::StopChild(m_pid);
        m_pid = 0;
    }
    const std::string& Name() const { return m_name; }

private:
    pid_t m_pid = 0;
    std::string m_name;
};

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
    // and talk to tools servers on loopback: a quick one, and one whose
    // event reports take 7 seconds.
    kestrova::bench::StopChildrenWithThisProcess();
    std::filesystem::path drive = std::filesystem::temp_directory_path() / "kestrova-bench-tool-drive_c";
    std::filesystem::create_directories(drive);
    setenv("KESTROVA_DRIVE_C", drive.c_str(), 1);
    setenv("KESTROVA_DISPLAY", "headless", 1);
    auto server = std::make_unique<LocalToolsServer>(std::filesystem::temp_directory_path() / "kestrova-bench-tool");
    auto slowServer
        = std::make_unique<LocalToolsServer>(std::filesystem::temp_directory_path() / "kestrova-bench-tool-slow");
    std::string control = "curl -sS -o /dev/null -X POST --data '{\"path\": \"/Api/saveToolLog\", \"delay\": 7}' "
        + slowServer->BaseUrl() + "/_control";
    if (std::system(control.c_str()) != 0)
        std::fprintf(stderr, "bench: the slow server could not be told to be slow\n");
    g_toolsServer = server->BaseUrl();
    g_slowToolsServer = slowServer->BaseUrl();
    setenv("KESTROVA_TOOLS_SERVER", server->BaseUrl().c_str(), 1);
    VirtualDisplay display;
    g_display = display.Name();
    if (g_display.empty())
        std::fprintf(stderr, "bench: Xvfb did not start\n");

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    double tool = Median(g_toolMs);
    double zenity = Median(g_zenityMs);
    std::printf("median settled first frame on Xvfb: tool %.1f ms, zenity --info %.1f ms (%zu starts each)\n", tool,
                zenity, g_toolMs.size());
    std::printf("tool's first frame with a statistics server answering after 7 s: %.1f ms (median of %zu)\n",
                Median(g_slowServerToolMs), g_slowServerToolMs.size());
    std::printf("Install call to the first progress call: %.2f ms (median of %zu)\n", Median(g_installMs),
                g_installMs.size());
    std::printf("RATIO firstframe-zenity-vs-tool %.3f\n", tool > 0 ? zenity / tool : 0.0);
    // Install runs started above may still be downloading; they end with
    // the process, without the static destructors that they might still
    // reach.
    server.reset();
    slowServer.reset();
    display.Stop();
    std::fflush(stdout);
    _exit(0);
}
