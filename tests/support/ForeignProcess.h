// A process the test starts itself, not through the tool or the shell, under
// an image name of its choosing: a copy of sleep, so that the process list
// shows exactly that name for as long as the process runs.
#pragma once

#include "support/TempDir.h"

#include <sys/types.h>

#include <chrono>
#include <string>

namespace kestrova::test {

class ForeignProcess {
public:
    // Copies /bin/sleep into dir as imageName and starts it for the given
    // number of seconds (text, as sleep takes it).
    ForeignProcess(const TempDir& dir, const std::string& imageName, const std::string& seconds);
    // Stops the process if it still runs.
    ~ForeignProcess();
    ForeignProcess(const ForeignProcess&) = delete;
    ForeignProcess& operator=(const ForeignProcess&) = delete;

    // The process id; 0 when the process could not be started.
    pid_t Pid() const { return m_pid; }

    // Waits for the process's end; answers when it was seen to end.
    std::chrono::steady_clock::time_point Wait();

    // Stops the process now and waits until it is gone from the process
    // list.
    void Kill();

private:
    pid_t m_pid = 0;
};

} // namespace kestrova::test
