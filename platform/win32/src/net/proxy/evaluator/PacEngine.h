// The proxy script engine of the evaluator program: duktape on a heap that
// may not grow past its limit, with the standard helper functions defined.
#pragma once

#include "net/proxy/PacRequest.h"

#include <cstddef>
#include <string>

namespace win32 {

// The engine's heap may not grow past this: a script that allocates without
// end fails instead of swapping the machine.
inline constexpr size_t kPacHeapLimit = 64 * 1024 * 1024;

// Runs the request's script, then FindProxyForURL(url, host). True with the
// string it returned; false when the script did not compile, threw, ran out
// of heap or returned anything but a string. The engine's fatal errors end
// the program with status 3.
bool RunFindProxyForUrl(const PacRequest& request, std::string& answer);

// The JavaScript half of the helper functions (the others are native:
// dnsResolve and myIpAddress).
extern const char kPacHelperScript[];

} // namespace win32
