// Evaluation of automatic proxy configuration (PAC) scripts.
//
// A script is untrusted input fetched from the network: it may loop forever,
// allocate without end or trip the engine. Each evaluation therefore runs in
// a program of its own, kestrova-pac-evaluator (net/proxy/evaluator/), which
// posix_spawn starts afresh: a new image, so none of this process's threads,
// or the locks they hold, come along, and no descriptor but the standard
// streams. It runs the script on a 64 MB heap and is killed when the time
// limit passes; the caller only ever sees a text answer or a failure.
//
// The program is looked for beside the running program first, where an
// installed tool keeps it, then where the build made it, which serves the
// tests, the benchmarks and the tool run from a build folder. Without it,
// every script fails.
#pragma once

#include <string>

namespace win32 {

enum class PacStatus {
    Ok,       // answer holds the string FindProxyForURL returned.
    BadScript // the script did not compile, threw, timed out, ran out of memory or returned no string.
};

// Runs script, then FindProxyForURL(url, host) with the standard PAC helper
// functions defined. Gives up after timeoutMilliseconds.
PacStatus EvaluatePacScript(const std::string& script, const std::string& url, const std::string& host,
                            unsigned timeoutMilliseconds, std::string& answer);

// The evaluator program's path, or empty when it cannot be found.
std::string PacEvaluatorPath();

} // namespace win32
