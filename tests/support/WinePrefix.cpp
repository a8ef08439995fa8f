/*
 * Finds Wine's loader and server programs, boots a prefix inside its own temporary folder and,
 * while the object lives, points KESTROVA_DRIVE_C at that prefix's drive_c. Run prefixes every
 * shell command with this prefix, and the destructor stops the server and restores the saved drive
 * variable.
 */
#include "support/WinePrefix.h"

#include <cstdlib>

#include <unistd.h>

namespace kestrova::test {

std::string FirstProgram(std::initializer_list<std::string> candidates)
{
    for (const std::string& candidate : candidates) {
        // A candidate with a slash is checked as a path, never searched for in the folders.
        if (candidate.find('/') != std::string::npos) {
            if (access(candidate.c_str(), X_OK) == 0)
                return candidate;
            continue;
        }
        for (const char* folder : { "/usr/local/bin/", "/usr/bin/", "/bin/" }) {
            if (access((folder + candidate).c_str(), X_OK) == 0)
                return folder + candidate;
        }
    }
    return {};
}

WinePrefix::WinePrefix()
{
    m_loader = FirstProgram({ "wine", "wine64", "/usr/lib/wine/wine64" });
    m_server = FirstProgram({ "wineserver", "/usr/lib/wine/wineserver64", "/usr/lib/wine/wineserver" });
    if (m_loader.empty() || m_server.empty()) {
        m_problem = "Wine is part of the test set-up (scripts/install-deps.sh)";
        return;
    }
    if (const char* drive = std::getenv("KESTROVA_DRIVE_C"))
        m_savedDriveC = drive;
    // The -w call waits for the server to exit, so the prefix's files are written before tests use
    // them.
    if (!Run("'" + m_loader + "' wineboot --init") || !Run("'" + m_server + "' -w")) {
        m_problem = "wineboot could not create the prefix " + Path();
        return;
    }
    setenv("KESTROVA_DRIVE_C", DriveC().c_str(), 1);
    unsetenv("KESTROVA_WINE");
    unsetenv("WINEPREFIX"); // the shell sets it from the drive
    m_ready = true;
}

WinePrefix::~WinePrefix()
{
    // The prefix's server outlives its last program by a few seconds; it
    // goes before the prefix does.
    if (!m_server.empty())
        Run("'" + m_server + "' -k");
    // An empty saved value counts as unset.
    if (m_savedDriveC.empty())
        unsetenv("KESTROVA_DRIVE_C");
    else
        setenv("KESTROVA_DRIVE_C", m_savedDriveC.c_str(), 1);
}

std::string WinePrefix::DriveC(const std::string& relative) const
{
    // An empty relative gives drive_c itself, and "a/b" gives drive_c/a/b.
    return m_dir.File(relative.empty() ? "drive_c" : "drive_c/" + relative);
}

bool WinePrefix::Run(const std::string& command) const
{
    // Output is discarded, so only the exit status reports.
    std::string line = "WINEPREFIX='" + Path() + "' WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml=' " + command
        + " >/dev/null 2>&1";
    return std::system(line.c_str()) == 0;
}

} // namespace kestrova::test
