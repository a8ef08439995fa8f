/*
 * Locates the Wine prefix behind the layer's C: drive or $WINEPREFIX. A folder is accepted only
 * when a regular file named system.reg lies in it. The prefix's architecture is read from that
 * file's header.
 */
#include "files/WinePrefix.h"
#include "files/PathComponents.h"

#include <layer/PathMapping.h>

#include <cstdlib>
#include <fstream>

#include <sys/stat.h>

namespace win32 {

namespace {

bool IsRegularFile(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

std::string WinePrefixOfDriveC()
{
    std::string driveC = DriveFolder('C');
    // Only a drive folder whose last component is exactly drive_c can belong to a prefix; its
    // parent is then checked.
    if (driveC.empty() || LinuxBaseName(driveC) != "drive_c")
        return {};
    std::string prefix = LinuxParentFolder(driveC);
    return IsRegularFile(prefix + "/system.reg") ? prefix : std::string();
}

std::string EmulatedWinePrefix()
{
    std::string prefix = WinePrefixOfDriveC();
    if (!prefix.empty())
        return prefix;
    const char* variable = std::getenv("WINEPREFIX");
    if (variable && *variable) {
        std::string fromEnvironment = WithoutTrailingSlash(variable);
        if (IsRegularFile(fromEnvironment + "/system.reg"))
            return fromEnvironment;
    }
    return {};
}

std::string WinePrefixArchitecture(const std::string& prefix)
{
    // Wine writes the line near the top of the file; reading a bounded
    // number of lines keeps a huge registry from being read whole.
    std::ifstream file(prefix + "/system.reg");
    std::string line;
    for (int i = 0; i < 64 && std::getline(file, line); ++i) {
        // Strips a CR so that a CRLF file gives "win64" rather than "win64" followed by a CR.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.rfind("#arch=", 0) == 0)
            return line.substr(6);
    }
    return {};
}

} // namespace win32
