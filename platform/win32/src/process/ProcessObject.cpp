/*
 * Each object owns a pid file descriptor and an eventfd, and runs one watcher thread that polls
 * both. When the pid descriptor becomes readable, the watcher signals the object. When the
 * destructor writes the eventfd, the watcher returns. The exit code comes from the shared
 * ProcessExit record when there is one. ProcessIdOfHandle turns a handle into a pid for the other
 * process calls.
 */
#include "process/ProcessObject.h"

#include <errhandlingapi.h>
#include <minwinbase.h>
#include <winerror.h>

#include <cerrno>
#include <csignal>

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace win32 {

std::shared_ptr<ProcessObject> ProcessObject::Open(pid_t pid)
{
    // Ids at or below zero are refused before any descriptor is opened.
    if (pid <= 0)
        return nullptr;
    std::shared_ptr<ProcessExit> exit;
    int pidFd = OpenProcessFd(pid, exit);
    return Make(pid, pidFd, std::move(exit));
}

std::shared_ptr<ProcessObject> ProcessObject::OfStartedChild(pid_t pid, int pidFd, std::shared_ptr<ProcessExit> exit)
{
    return Make(pid, pidFd, std::move(exit));
}

std::shared_ptr<ProcessObject> ProcessObject::Make(pid_t pid, int pidFd, std::shared_ptr<ProcessExit> exit)
{
    // A failed open in Open arrives here as a negative descriptor, so both factories return null
    // through this one check.
    if (pidFd < 0)
        return nullptr;
    int stopFd = eventfd(0, EFD_CLOEXEC);
    // The object was to take over pidFd; when the eventfd cannot be made, the descriptor is closed
    // here instead.
    if (stopFd < 0) {
        close(pidFd);
        return nullptr;
    }
    return std::shared_ptr<ProcessObject>(new ProcessObject(pid, pidFd, stopFd, std::move(exit)));
}

ProcessObject::ProcessObject(pid_t pid, int pidFd, int stopFd, std::shared_ptr<ProcessExit> exit)
    : m_pid(pid)
    , m_pidFd(pidFd)
    , m_stopFd(stopFd)
    , m_exit(std::move(exit))
{
    // pidfd_open gives a close-on-exec descriptor: no child inherits it.
    m_watcher = std::thread([this] { WatchForExit(); });
}

ProcessObject::~ProcessObject()
{
    // The watcher never holds a reference to the object, so the last
    // reference cannot be dropped on the watcher itself: joining is safe.
    uint64_t one = 1;
    // Writing 1 makes the eventfd readable, which wakes the watcher's poll even while the process
    // still runs.
    ssize_t written = write(m_stopFd, &one, sizeof one);
    (void)written;
    m_watcher.join();
    close(m_stopFd);
    close(m_pidFd);
}

void ProcessObject::WatchForExit()
{
    pollfd entries[2] = { { m_pidFd, POLLIN, 0 }, { m_stopFd, POLLIN, 0 } };
    for (;;) {
        int ready = poll(entries, 2, -1);
        // A signal interrupting poll restarts the wait; any other error ends the watcher without
        // signalling.
        if (ready < 0 && errno == EINTR)
            continue;
        // Only readiness of the pid descriptor signals; a wake from the stop eventfd alone returns
        // quietly.
        if (ready > 0 && (entries[0].revents & (POLLIN | POLLHUP | POLLERR)))
            SetSignalled(true);
        return;
    }
}

bool ProcessObject::HasExited() const
{
    pollfd entry { m_pidFd, POLLIN, 0 };
    // With a zero timeout, a readable pid descriptor means the process has ended.
    return poll(&entry, 1, 0) > 0;
}

bool ProcessObject::Kill(DWORD code)
{
    // The code goes into the record before SIGKILL is sent.
    if (m_exit)
        m_exit->SetTerminationCode(code);
    return syscall(SYS_pidfd_send_signal, m_pidFd, SIGKILL, nullptr, 0) == 0;
}

DWORD ProcessObject::ExitCode()
{
    return m_exit ? m_exit->WaitForCode() : 0;
}

pid_t ProcessIdOfHandle(HANDLE handle)
{
    // The current-process pseudo-handle is answered with this process's own pid, without a handle
    // lookup.
    if (IsCurrentProcessPseudoHandle(handle))
        return getpid();
    auto process = ReferenceHandleAs<ProcessObject>(handle);
    if (!process) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return process->Pid();
}

} // namespace win32
