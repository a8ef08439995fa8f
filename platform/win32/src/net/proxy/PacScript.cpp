#include "net/proxy/PacScript.h"

#include "net/proxy/PacRequest.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace win32 {

namespace {

long long MonotonicMilliseconds()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

bool WriteAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        ssize_t written = write(fd, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

// The request as an anonymous file, read from its start; -1 on failure. A
// file rather than a pipe, so that the evaluator can never be kept waiting
// on its input, nor this process on a full pipe.
int RequestFile(const PacRequest& request)
{
    int fd = memfd_create("pac-request", MFD_CLOEXEC);
    if (fd < 0)
        return -1;
    std::string bytes = EncodePacRequest(request);
    if (!WriteAll(fd, bytes.data(), bytes.size()) || lseek(fd, 0, SEEK_SET) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Starts the evaluator with the request file as its standard input and the
// answer pipe as its standard output; 0 when it could not be started.
pid_t StartEvaluator(const std::string& program, int requestFd, int answerFd, unsigned timeoutMilliseconds)
{
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    if (posix_spawn_file_actions_init(&actions) != 0)
        return 0;
    if (posix_spawnattr_init(&attributes) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return 0;
    }

    // The request and the answer as its input and output, this process's
    // error stream (where a failing engine may say why), and nothing else of
    // this process's open descriptors, however many there are.
    bool prepared = posix_spawn_file_actions_adddup2(&actions, requestFd, STDIN_FILENO) == 0
        && posix_spawn_file_actions_adddup2(&actions, answerFd, STDOUT_FILENO) == 0
        && posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1) == 0;

    // Every signal at its default and none blocked, whatever this thread set.
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    prepared = prepared && posix_spawnattr_setsigmask(&attributes, &none) == 0
        && posix_spawnattr_setsigdefault(&attributes, &all) == 0
        && posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF) == 0;

    // The program's own limit, behind ours, ends it should this process go.
    std::string seconds = std::to_string(timeoutMilliseconds / 1000 + 2);
    std::string programArgument = program;
    char* argv[] = { programArgument.data(), seconds.data(), nullptr };
    pid_t child = 0;
    if (!prepared || posix_spawn(&child, program.c_str(), &actions, &attributes, argv, environ) != 0)
        child = 0;
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return child;
}

} // namespace

std::string PacEvaluatorPath()
{
    char exe[4096];
    ssize_t length = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (length > 0) {
        std::string path(exe, static_cast<size_t>(length));
        path = path.substr(0, path.find_last_of('/') + 1) + KESTROVA_PAC_EVALUATOR_NAME;
        if (access(path.c_str(), X_OK) == 0)
            return path;
    }
    if (access(KESTROVA_BUILT_PAC_EVALUATOR, X_OK) == 0)
        return KESTROVA_BUILT_PAC_EVALUATOR;
    return {};
}

PacStatus EvaluatePacScript(const std::string& script, const std::string& url, const std::string& host,
                            unsigned timeoutMilliseconds, std::string& answer)
{
    answer.clear();
    std::string program = PacEvaluatorPath();
    if (program.empty())
        return PacStatus::BadScript;

    // Start the program, with the request and the answer pipe.
    int requestFd = RequestFile(PacRequest { url, host, script });
    if (requestFd < 0)
        return PacStatus::BadScript;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        close(requestFd);
        return PacStatus::BadScript;
    }
    long long deadline = MonotonicMilliseconds() + timeoutMilliseconds;
    pid_t child = StartEvaluator(program, requestFd, fds[1], timeoutMilliseconds);
    close(requestFd);
    close(fds[1]);
    if (child == 0) {
        close(fds[0]);
        return PacStatus::BadScript;
    }

    // Read until the program closes its end, the answer grows past
    // its limit or the deadline passes.
    std::string received;
    bool abandoned = false;
    for (;;) {
        long long left = deadline - MonotonicMilliseconds();
        if (left <= 0) {
            abandoned = true;
            break;
        }
        pollfd waitFor { fds[0], POLLIN, 0 };
        int ready = poll(&waitFor, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0) {
            abandoned = true;
            break;
        }
        char chunk[4096];
        ssize_t got = read(fds[0], chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        received.append(chunk, static_cast<size_t>(got));
        if (received.size() > kPacAnswerLimit + 1) {
            abandoned = true;
            break;
        }
    }
    close(fds[0]);

    // End the program if it is still running, and collect it. When
    // the process ignores SIGCHLD the status is gone, and the complete answer
    // alone tells success.
    if (abandoned)
        kill(child, SIGKILL);
    int status = 0;
    pid_t reaped;
    while ((reaped = waitpid(child, &status, 0)) < 0 && errno == EINTR) {
    }
    bool exitedCleanly = reaped == child ? WIFEXITED(status) && WEXITSTATUS(status) == 0 : errno == ECHILD;
    if (abandoned || !exitedCleanly || received.empty() || received[0] != kPacAnswerMarker)
        return PacStatus::BadScript;
    answer = received.substr(1);
    return PacStatus::Ok;
}

} // namespace win32
