/*
 * Waits, up to a time limit, for the Wine server of the prefix behind drive C to end, by running
 * the server program with -w against that prefix and polling for its exit. When there is no
 * prefix, no server program or the spawn fails, the wait counts as done and returns true; only
 * running out of time returns false.
 */
#include "files/WinePrefix.h"

#include <layer/WineServer.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace win32 {

namespace {

// The server program: on the search path, else where Debian's wine64
// package keeps it.
std::string FindWineServer()
{
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "";
    size_t start = 0;
    // Testing start <= size lets a trailing colon give one last empty folder; empty folders (end
    // == start) are skipped, not read as the current directory.
    while (start <= folders.size()) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos)
            end = folders.size();
        std::string candidate = folders.substr(start, end - start) + "/wineserver";
        if (end > start && access(candidate.c_str(), X_OK) == 0)
            return candidate;
        start = end + 1;
    }
    for (const char* candidate : { "/usr/lib/wine/wineserver64", "/usr/lib/wine/wineserver" }) {
        if (access(candidate, X_OK) == 0)
            return candidate;
    }
    return {};
}

} // namespace

bool WaitForWineServer(DWORD milliseconds)
{
    std::string prefix = WinePrefixOfDriveC();
    std::string server = FindWineServer();
    if (prefix.empty() || server.empty())
        return true;

    // "wineserver -w" returns when the prefix's server has ended, at once
    // when none runs.
    std::vector<std::string> environment;
    // Every variable except WINEPREFIX is copied, so the one appended below is the only one the
    // child sees.
    for (char** variable = environ; variable && *variable; ++variable) {
        if (std::string(*variable).rfind("WINEPREFIX=", 0) != 0)
            environment.push_back(*variable);
    }
    environment.push_back("WINEPREFIX=" + prefix);
    std::vector<char*> envp;
    // The envp entries point into the strings of environment, which must not change until
    // posix_spawn has run.
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string wait = "-w";
    char* argv[] = { server.data(), wait.data(), nullptr };
    pid_t pid = 0;
    if (posix_spawn(&pid, server.c_str(), nullptr, nullptr, argv, envp.data()) != 0)
        return true;

    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        int status = 0;
        pid_t done = waitpid(pid, &status, WNOHANG);
        // A reaped child, or a waitpid failure other than an interruption, ends the wait as
        // success.
        if (done == pid || (done < 0 && errno != EINTR))
            return true;
        if (std::chrono::steady_clock::now() >= deadline) {
            // Past the deadline the child is killed and reaped so it leaves no zombie, and false
            // says the server had not ended in time.
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

} // namespace win32
