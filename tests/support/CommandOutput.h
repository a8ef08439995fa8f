// What a shell command prints on its standard output, for tests that compare
// with another program's answer (sha256sum, wine reg). Header-only.
#pragma once

#include <cstdio>
#include <string>

namespace kestrova::test {

// Runs the command through the shell and returns everything it printed;
// status, when given, receives pclose's status (0: it exited with 0).
inline std::string CommandOutput(const std::string& command, int* status = nullptr)
{
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        if (status)
            *status = -1;
        return output;
    }
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe))
        output += buffer;
    int result = pclose(pipe);
    if (status)
        *status = result;
    return output;
}

} // namespace kestrova::test
