#include "process/ProcessExit.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <system_error>
#include <thread>

#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace win32 {
namespace {

// The children that are running or have ended and not yet been reaped. While
// a child is listed its id cannot go to another process, which is what lets
// OpenProcessFd pair a descriptor with the right record.
std::mutex& TableLock()
{
    static std::mutex* lock = new std::mutex;
    return *lock;
}

std::map<pid_t, std::shared_ptr<ProcessExit>>& Table()
{
    static auto* table = new std::map<pid_t, std::shared_ptr<ProcessExit>>;
    return *table;
}

int PidFdOpen(pid_t pid)
{
    return static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
}

// The whole code the child's Windows side wrote, if it wrote one: a decimal
// number, negative for codes with the top bit set (as cmd prints them).
bool ReadExitCodeFile(const std::string& path, DWORD& code)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    std::stringstream text;
    text << file.rdbuf();
    std::string digits = text.str();
    char* end = nullptr;
    long long value = std::strtoll(digits.c_str(), &end, 10);
    if (end == digits.c_str())
        return false;
    while (*end == '\r' || *end == '\n' || *end == ' ')
        ++end;
    if (*end != '\0')
        return false;
    code = static_cast<DWORD>(value);
    return true;
}

void Reap(pid_t pid, std::shared_ptr<ProcessExit> exit)
{
    // Pass: wait for the end without reaping, so that the id stays the
    // child's while it leaves the table.
    siginfo_t info {};
    while (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT) < 0 && errno == EINTR) {
    }
    {
        std::lock_guard<std::mutex> guard(TableLock());
        Table().erase(pid);
    }
    // Pass: reap, then tell the handles.
    siginfo_t reaped {};
    while (waitid(P_PID, static_cast<id_t>(pid), &reaped, WEXITED) < 0 && errno == EINTR) {
    }
    exit->Record(info.si_code, info.si_status);
}

} // namespace

ProcessExit::ProcessExit(std::string exitCodeFile)
    : m_exitCodeFile(std::move(exitCodeFile))
{
}

DWORD ProcessExit::WaitForCode()
{
    std::unique_lock<std::mutex> guard(m_lock);
    m_recorded.wait(guard, [this] { return m_known; });
    return m_code;
}

void ProcessExit::SetTerminationCode(DWORD code)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_known)
        return;
    m_terminated = true;
    m_terminationCode = code;
}

void ProcessExit::Record(int how, int status)
{
    DWORD code = 0;
    bool fromFile = false;
    if (!m_exitCodeFile.empty()) {
        fromFile = how == CLD_EXITED && ReadExitCodeFile(m_exitCodeFile, code);
        std::remove(m_exitCodeFile.c_str());
    }
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (fromFile)
            m_code = code;
        else if (how == CLD_EXITED)
            m_code = static_cast<DWORD>(status);
        else if (m_terminated)
            m_code = m_terminationCode;
        else
            // Ended by a signal nobody sent through TerminateProcess: the
            // code a shell would give it, never 0.
            m_code = static_cast<DWORD>(128 + status);
        m_known = true;
    }
    m_recorded.notify_all();
}

std::shared_ptr<ProcessExit> AdoptChild(pid_t pid, const std::string& exitCodeFile, int* pidFd)
{
    auto exit = std::make_shared<ProcessExit>(exitCodeFile);
    // The child cannot have been reaped yet: the descriptor is its own.
    if (pidFd)
        *pidFd = PidFdOpen(pid);
    {
        std::lock_guard<std::mutex> guard(TableLock());
        Table()[pid] = exit;
    }
    try {
        std::thread(&Reap, pid, exit).detach();
    } catch (const std::system_error&) {
        // Without a thread of its own the child is reaped here and now,
        // which makes this start wait for it: rare, and never lost.
        Reap(pid, exit);
    }
    return exit;
}

int OpenProcessFd(pid_t pid, std::shared_ptr<ProcessExit>& exit)
{
    std::lock_guard<std::mutex> guard(TableLock());
    auto found = Table().find(pid);
    exit = found != Table().end() ? found->second : nullptr;
    return PidFdOpen(pid);
}

} // namespace win32
