// For tests that run other programs: a child process started with extra
// environment entries, one of whose descriptors the test reads line by line,
// and a look-up of programs on the PATH. Header-only.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

extern char** environ;

namespace kestrova::test {

// The program's full path, or empty when it is not on the PATH.
inline std::string FindProgram(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        std::string candidate = dirs.substr(start, end - start) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return {};
}

// Starts argv (argv[0] a path) with extraEnv before this process's
// environment, each pair's first descriptor becoming the child's second;
// the rest of the child's descriptors are this process's, as inherited. The
// child is tied to the thread that starts it: when that thread ends, the
// process with it (a test that crashes or is killed), the kernel sends the
// child SIGTERM (PR_SET_PDEATHSIG), so that no program a test started is
// left running, holding ctest's output pipe. So a child must be started on a
// thread that outlives it. Its pid, or -1 when it could not be started (the
// error of exec too comes back, through a pipe closed on exec).
inline pid_t StartTiedProcess(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv,
                              const std::vector<std::pair<int, int>>& descriptors)
{
    // Everything the child uses is made before the fork: the child of a
    // process with threads may only make async-signal-safe calls.
    std::vector<std::string> arguments = argv;
    std::vector<char*> args;
    for (std::string& argument : arguments)
        args.push_back(argument.data());
    args.push_back(nullptr);
    std::vector<std::string> envStrings(extraEnv);
    for (char** e = environ; *e; ++e)
        envStrings.emplace_back(*e);
    std::vector<char*> env;
    for (auto& entry : envStrings)
        env.push_back(entry.data());
    env.push_back(nullptr);
    int status[2];
    if (args.size() < 2 || pipe2(status, O_CLOEXEC) != 0)
        return -1;
    const pid_t parent = getpid();

    pid_t pid = fork();
    if (pid == 0) {
        close(status[0]);
        int error = 0;
        // Had the test died between the fork and here, the child would
        // already have another parent, and nobody to send it the signal.
        if (prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || getppid() != parent)
            _exit(127);
        for (const auto& [from, to] : descriptors) {
            // dup2 onto itself would leave the descriptor closed on exec.
            if (from == to ? fcntl(from, F_SETFD, 0) != 0 : dup2(from, to) < 0) {
                error = errno;
                break;
            }
        }
        if (error == 0) {
            execve(args[0], args.data(), env.data());
            error = errno;
        }
        ssize_t written = write(status[1], &error, sizeof error);
        (void)written;
        _exit(127);
    }
    close(status[1]);
    if (pid < 0) {
        close(status[0]);
        return -1;
    }
    int error = 0;
    ssize_t got;
    do
        got = read(status[0], &error, sizeof error);
    while (got < 0 && errno == EINTR);
    close(status[0]);
    if (got > 0) {
        waitpid(pid, nullptr, 0);
        return -1;
    }
    return pid;
}

class ChildProcess {
public:
    ChildProcess() = default;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts argv with extraEnv before this process's environment; the
    // child's descriptor readFd (1: its standard output) comes back here.
    bool Start(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv, int readFd = 1)
    {
        // A child started again after its end reads the new one's output.
        if (m_out >= 0)
            close(m_out);
        m_out = -1;
        m_buffer.clear();
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0)
            return false;
        m_pid = StartTiedProcess(argv, extraEnv, { { fds[1], readFd } });
        const bool failed = m_pid < 0;
        close(fds[1]);
        m_out = fds[0];
        return !failed;
    }

    ~ChildProcess()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
        if (m_out >= 0)
            close(m_out);
    }

    // The next line, or empty after `seconds` or at the end of the output.
    std::string ReadLine(int seconds)
    {
        auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        for (;;) {
            size_t newline = m_buffer.find('\n');
            if (newline != std::string::npos) {
                std::string line = m_buffer.substr(0, newline);
                m_buffer.erase(0, newline + 1);
                return line;
            }
            auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(limit - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                return {};
            pollfd fd{m_out, POLLIN, 0};
            if (poll(&fd, 1, static_cast<int>(left.count())) <= 0)
                return {};
            char chunk[256];
            ssize_t got = read(m_out, chunk, sizeof(chunk));
            if (got <= 0)
                return {};
            m_buffer.append(chunk, static_cast<size_t>(got));
        }
    }

    // Waits for the exit; its status, or -1 when it was killed.
    int Wait()
    {
        int status = 0;
        waitpid(m_pid, &status, 0);
        m_pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    pid_t Pid() const { return m_pid; }

    // Whether it has ended, without waiting; its status then in `code` (-1
    // when it was killed).
    bool Ended(int& code)
    {
        int status = 0;
        if (m_pid <= 0 || waitpid(m_pid, &status, WNOHANG) != m_pid)
            return false;
        m_pid = -1;
        code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return true;
    }

    // Ends it at once, as a crash or a kill from outside would, and waits.
    void Kill()
    {
        if (m_pid <= 0)
            return;
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }

private:
    pid_t m_pid = -1;
    int m_out = -1;
    std::string m_buffer;
};

} // namespace kestrova::test
