// For the benchmarks: every process a benchmark starts ends with it.
//
// A benchmark is often run under `timeout` or stopped with Ctrl-C, with its
// output read through a pipe. A child that outlives it (an X server, a tools
// server, the program being timed) keeps that pipe open, and whoever reads
// the output waits for ever. So each child:
//   - leads a process group of its own, so that what it starts in turn goes
//     with it;
//   - is sent its stop signal by the kernel when the benchmark dies, however
//     it dies (PR_SET_PDEATHSIG, set in the child after fork, with a check
//     that the benchmark did not die before it was set);
//   - is remembered until it is reaped, and a benchmark stopped by SIGTERM,
//     SIGINT or SIGHUP sends every remembered group its stop signal before it
//     goes.
// Header-only.
#pragma once

#include "support/ChildProcess.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace kestrova::bench {

namespace detail {

// The children not yet reaped, with the signal that stops each. Read from
// the signal handler, so plain atomics in a fixed table.
constexpr int kMostChildren = 16;
inline std::atomic<pid_t> g_children[kMostChildren];
inline std::atomic<int> g_stopSignals[kMostChildren];

inline void Remember(pid_t pid, int stopSignal)
{
    for (int i = 0; i < kMostChildren; ++i) {
        pid_t empty = 0;
        if (g_children[i].compare_exchange_strong(empty, pid)) {
            g_stopSignals[i].store(stopSignal);
            return;
        }
    }
}

inline void Forget(pid_t pid)
{
    for (int i = 0; i < kMostChildren; ++i) {
        pid_t known = pid;
        if (g_children[i].compare_exchange_strong(known, 0)) {
            g_stopSignals[i].store(0);
            return;
        }
    }
}

// Async-signal-safe: kill only.
inline void SignalEveryGroup()
{
    for (int i = 0; i < kMostChildren; ++i) {
        pid_t pid = g_children[i].load();
        int signal = g_stopSignals[i].load();
        // A child caught between its entry and its signal's is killed.
        if (pid > 0)
            kill(-pid, signal > 0 ? signal : SIGKILL);
    }
}

inline void OnStopSignal(int signal)
{
    SignalEveryGroup();
    // Die of the signal itself, as the caller expects.
    std::signal(signal, SIG_DFL);
    raise(signal);
}

// The program's path as execve takes it: looked up here, before the fork,
// since the child may do only async-signal-safe work.
inline std::string FindExecutable(const std::string& name)
{
    return name.find('/') != std::string::npos ? name : kestrova::test::FindProgram(name);
}

} // namespace detail

// Makes a benchmark stopped by SIGTERM, SIGINT or SIGHUP stop its children
// first. Call once, before the first child starts.
inline void StopChildrenWithThisProcess()
{
    struct sigaction action {};
    action.sa_handler = detail::OnStopSignal;
    sigemptyset(&action.sa_mask);
    for (int signal : { SIGTERM, SIGINT, SIGHUP })
        sigaction(signal, &action, nullptr);
}

// How a child starts: its folder (empty: this one), environment entries put
// before this process's, the descriptor that becomes its standard output (-1:
// /dev/null; its standard error is always /dev/null), one more descriptor it
// gets as 3 (-1: none), and the signal that stops it.
struct ChildStart {
    std::string folder;
    std::vector<std::string> environment;
    int output = -1;
    int descriptor3 = -1;
    int stopSignal = SIGTERM;
};

// Starts argv; its pid, or 0 when it could not be started.
inline pid_t StartChild(const std::vector<std::string>& argv, const ChildStart& how = {})
{
    // Everything the child needs is made before the fork.
    const std::string program = detail::FindExecutable(argv.at(0));
    if (program.empty())
        return 0;
    std::vector<std::string> arguments = argv;
    std::vector<char*> args;
    for (std::string& argument : arguments)
        args.push_back(argument.data());
    args.push_back(nullptr);
    std::vector<std::string> variables = how.environment;
    for (char** variable = environ; *variable; ++variable)
        variables.push_back(*variable);
    std::vector<char*> envp;
    for (std::string& variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    const int nothing = open("/dev/null", O_RDWR | O_CLOEXEC);
    if (nothing < 0)
        return 0;
    const pid_t parent = getpid();

    pid_t pid = fork();
    if (pid == 0) {
        setpgid(0, 0);
        // The kernel stops this child when the benchmark dies; had it died
        // between the fork and here, this child now has another parent.
        if (prctl(PR_SET_PDEATHSIG, how.stopSignal) != 0 || getppid() != parent)
            _exit(127);
        // The handlers the benchmark set are not the child's.
        struct sigaction standard {};
        standard.sa_handler = SIG_DFL;
        for (int signal : { SIGTERM, SIGINT, SIGHUP })
            sigaction(signal, &standard, nullptr);
        if (how.descriptor3 >= 0 && dup2(how.descriptor3, 3) < 0)
            _exit(127);
        if (dup2(how.output >= 0 ? how.output : nothing, 1) < 0 || dup2(nothing, 2) < 0 || dup2(nothing, 0) < 0)
            _exit(127);
        if (!how.folder.empty() && chdir(how.folder.c_str()) != 0)
            _exit(127);
        execve(program.c_str(), args.data(), envp.data());
        _exit(127);
    }
    close(nothing);
    if (pid < 0)
        return 0;
    // The group exists once either side has made it; the parent makes it
    // too, so that a stop sent at once reaches it.
    setpgid(pid, pid);
    detail::Remember(pid, how.stopSignal);
    return pid;
}

// The first line a child writes to the descriptor, without its newline, read
// whole: a child may write a line in more than one piece, and one whose
// reader has gone dies of the broken pipe. Empty after the deadline or at
// the end of the output.
inline std::string ReadFirstLine(int fd, int milliseconds)
{
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        const long left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        pollfd ready { fd, POLLIN, 0 };
        char chunk[64];
        ssize_t got = 0;
        if (left <= 0 || poll(&ready, 1, static_cast<int>(left)) <= 0 || (got = read(fd, chunk, sizeof chunk)) <= 0)
            return {};
        line.append(chunk, static_cast<size_t>(got));
        if (size_t end = line.find('\n'); end != std::string::npos)
            return line.substr(0, end);
    }
}

// Sends the child's group its stop signal (or the one given) and reaps the
// child.
inline void StopChild(pid_t pid, int signal = 0)
{
    if (pid <= 0)
        return;
    for (int i = 0; i < detail::kMostChildren; ++i)
        if (signal == 0 && detail::g_children[i].load() == pid)
            signal = detail::g_stopSignals[i].load();
    kill(-pid, signal ? signal : SIGTERM);
    waitpid(pid, nullptr, 0);
    detail::Forget(pid);
}

} // namespace kestrova::bench
