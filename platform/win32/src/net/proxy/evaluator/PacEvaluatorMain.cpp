// kestrova-pac-evaluator: runs one proxy configuration script for the layer.
//
// The layer starts this program afresh for every evaluation, so a script
// that loops, allocates without end or trips the engine takes only this
// process down, and the evaluation shares nothing with the process that asks:
// no threads, no locks held by them, no descriptors. The request comes on
// standard input and the answer goes to standard output, as
// net/proxy/PacRequest.h describes.
//
//   kestrova-pac-evaluator [seconds]
//
// With seconds, the program also ends itself after that long: the caller
// kills it at its own deadline, and this limit only stops a script whose
// caller has gone.
//
// Exit status: 0 answered; 2 the script failed; 3 the engine failed; 4 the
// request was not one.
#include "net/proxy/PacRequest.h"
#include "net/proxy/evaluator/PacEngine.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr int kExitScriptFailed = 2;
constexpr int kExitEngineFailed = 3;
constexpr int kExitBadRequest = 4;

// The largest request read: the layer fetches scripts of up to a megabyte,
// and URLs are far shorter than the rest.
constexpr size_t kRequestLimit = 8 * 1024 * 1024;

bool ReadStandardInput(std::string& bytes)
{
    char chunk[65536];
    for (;;) {
        ssize_t got = read(STDIN_FILENO, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        if (bytes.size() + static_cast<size_t>(got) > kRequestLimit)
            return false;
        bytes.append(chunk, static_cast<size_t>(got));
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1) {
        long seconds = std::strtol(argv[1], nullptr, 10);
        if (seconds > 0)
            alarm(static_cast<unsigned>(seconds));
    }

    std::string bytes;
    win32::PacRequest request;
    if (!ReadStandardInput(bytes) || !win32::DecodePacRequest(bytes, request))
        return kExitBadRequest;
    bytes.clear();

    std::string answer;
    if (!win32::RunFindProxyForUrl(request, answer) || answer.size() > win32::kPacAnswerLimit)
        return kExitScriptFailed;
    if (std::fputc(win32::kPacAnswerMarker, stdout) == EOF
        || std::fwrite(answer.data(), 1, answer.size(), stdout) != answer.size() || std::fflush(stdout) != 0)
        return kExitEngineFailed;
    return 0;
}
