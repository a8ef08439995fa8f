// The exit codes of the processes the layer starts itself.
//
// Linux tells a process's exit status to its parent alone, and only once:
// whoever reaps the child learns it. So every process the layer's shell
// starts stays the layer's child, and a thread of the layer reaps it the
// moment it ends and keeps its code in a ProcessExit, where every handle to
// that process reads it (GetExitCodeProcess), however late, as on Windows.
//
// A program started through Wine cannot give its whole code through Linux,
// which keeps only the low eight bits (3010 arrives as 194). For those the
// shell names an exit-code file, into which the program's Windows side
// writes the whole code; the record reads it when the process ends.
#pragma once

#include <winnt.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

#include <sys/types.h>

namespace win32 {

class ProcessExit {
public:
    explicit ProcessExit(std::string exitCodeFile);

    // Blocks until the process has been reaped; its exit code.
    DWORD WaitForCode();

    // The code TerminateProcess was given: a process that then ends by the
    // kill reports it.
    void SetTerminationCode(DWORD code);

    // Called by the reaper with the status of the ended process: how it ended
    // (the waitid code: CLD_EXITED, CLD_KILLED, CLD_DUMPED) and its exit
    // status or signal.
    void Record(int how, int status);

private:
    const std::string m_exitCodeFile;
    std::mutex m_lock;
    std::condition_variable m_recorded;
    bool m_known = false;
    DWORD m_code = 0;
    bool m_terminated = false;
    DWORD m_terminationCode = 0;
};

// Takes over a child the layer has just started and not yet waited for: a
// detached thread reaps it when it ends and records its exit in the answer.
// pidFd receives a pid file descriptor of the child (the caller owns it), or
// -1 when none could be opened. exitCodeFile, when not empty, is the Linux
// path of the file the child's Windows side writes its whole exit code into.
std::shared_ptr<ProcessExit> AdoptChild(pid_t pid, const std::string& exitCodeFile, int* pidFd);

// Opens a pid file descriptor of a process (-1 when there is no such
// process); when it is a child the layer started and has not reaped yet,
// exit receives its record, else null. The two are taken together, so the
// descriptor can never refer to a later process that got the same id.
int OpenProcessFd(pid_t pid, std::shared_ptr<ProcessExit>& exit);

} // namespace win32
