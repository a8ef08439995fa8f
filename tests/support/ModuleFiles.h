// The files the services keep beside the running executable (the event file
// and the log folder), seen from the test as Linux paths. Header-only: it
// asks the services (services/) where the module folder is.
#pragma once

#include "services/PathConfig.h"

#include "support/TempDir.h"

#include <layer/PathMapping.h>

#include <filesystem>
#include <string>
#include <vector>

namespace kestrova::test {

// The Linux folder of the module directory.
inline std::filesystem::path ModuleFolder()
{
    std::string dir;
    GetModuleDir(dir);
    return win32::MapWindowsPath(dir.c_str());
}

inline std::filesystem::path EventFilePath()
{
    return ModuleFolder() / "LogIni.ini";
}

inline std::filesystem::path LogFolderPath()
{
    return ModuleFolder() / "log";
}

// The event file's lines, without their line ends and without empty lines.
inline std::vector<std::string> EventFileLines()
{
    std::vector<std::string> lines;
    std::string text = ReadFileBytes(EventFilePath().string());
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty())
            lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// Removes the event file and the log folder, so a test starts without them
// and leaves nothing behind in the build folder.
inline void RemoveModuleFiles()
{
    std::error_code ignored;
    std::filesystem::remove(EventFilePath(), ignored);
    std::filesystem::remove_all(LogFolderPath(), ignored);
}

} // namespace kestrova::test
