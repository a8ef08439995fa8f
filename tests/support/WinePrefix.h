// A Wine prefix of a test's own, made with the machine's Wine (creating it
// takes seconds), and the C: drive pointed at its drive_c for as long as the
// object lives.
#pragma once

#include "support/TempDir.h"

#include <string>

namespace kestrova::test {

class WinePrefix {
public:
    // Creates the prefix and waits for its server to settle. Ready() tells
    // whether that worked.
    WinePrefix();
    // Stops the prefix's server, puts the C: drive back and removes the
    // prefix.
    ~WinePrefix();
    WinePrefix(const WinePrefix&) = delete;
    WinePrefix& operator=(const WinePrefix&) = delete;

    bool Ready() const { return m_ready; }
    // Why the prefix is not ready, for the test's failure message.
    const std::string& Problem() const { return m_problem; }

    const std::string& Path() const { return m_dir.Path(); }
    // A Linux path inside the prefix's drive_c.
    std::string DriveC(const std::string& relative = "") const;

    // Runs a shell command with the prefix in its environment; true when it
    // exits with 0.
    bool Run(const std::string& command) const;

    const std::string& Loader() const { return m_loader; }
    const std::string& Server() const { return m_server; }

private:
    TempDir m_dir { "wineprefix" };
    std::string m_loader;
    std::string m_server;
    std::string m_savedDriveC;
    bool m_ready = false;
    std::string m_problem;
};

// The first of the programs that exists and may run; empty when none does.
// Bare names are looked for in the usual program folders.
std::string FirstProgram(std::initializer_list<std::string> candidates);

} // namespace kestrova::test
