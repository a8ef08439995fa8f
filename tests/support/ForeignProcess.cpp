/*
 * Copies /bin/sleep under the chosen name and starts the copy directly with posix_spawn, then
 * either waits for it or kills and reaps it. m_pid is 0 whenever no live child is owned, so Wait,
 * Kill and the destructor do nothing once the child has been reaped.
 */
#include "support/ForeignProcess.h"

#include <filesystem>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace kestrova::test {

ForeignProcess::ForeignProcess(const TempDir& dir, const std::string& imageName, const std::string& seconds)
{
    std::string path = dir.File(imageName);
    std::error_code failed;
    // If the copy fails, m_pid stays 0, so Pid() reports that nothing was started.
    std::filesystem::copy_file("/bin/sleep", path, std::filesystem::copy_options::overwrite_existing, failed);
    if (failed)
        return;
    std::string duration = seconds;
    char* argv[] = { path.data(), duration.data(), nullptr };
    if (posix_spawn(&m_pid, path.c_str(), nullptr, nullptr, argv, environ) != 0)
        m_pid = 0;
}

ForeignProcess::~ForeignProcess()
{
    Kill();
}

std::chrono::steady_clock::time_point ForeignProcess::Wait()
{
    if (m_pid > 0)
        waitpid(m_pid, nullptr, 0);
    // Zeroed after the reap, so a later Kill never signals an id that may since have been reused.
    m_pid = 0;
    return std::chrono::steady_clock::now();
}

void ForeignProcess::Kill()
{
    if (m_pid <= 0)
        return;
    kill(m_pid, SIGKILL);
    // Reaped, the process has left the list; a zombie would still be there
    // for whoever reads the kernel's table.
    waitpid(m_pid, nullptr, 0);
    m_pid = 0;
}

} // namespace kestrova::test
