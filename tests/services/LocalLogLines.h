// The local log as a test reads it: today's file beside the executable, and
// the messages of the lines written since a test began.
#pragma once

#include "support/TempDir.h"

#include "services/PathConfig.h"

#include <layer/PathMapping.h>

#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

namespace kestrova::test {

// The Linux path of today's local log file.
inline std::string LogFilePath()
{
    std::string moduleDir;
    GetModuleDir(moduleDir);
    std::time_t now = std::time(nullptr);
    std::tm utc {};
    gmtime_r(&now, &utc);
    char name[64];
    std::snprintf(name, sizeof name, "%04d%02d%02d_log.txt", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday);
    return win32::MapWindowsPath((moduleDir + "log\\" + name).c_str());
}

// The size of the log now, to read what a test adds from there on.
inline size_t LogOffsetNow()
{
    return ReadFileBytes(LogFilePath()).size();
}

// The messages of the log lines written since the log had offset bytes.
inline std::vector<std::string> LogMessagesSince(size_t offset)
{
    std::string text = ReadFileBytes(LogFilePath());
    std::vector<std::string> messages;
    if (offset > text.size())
        return messages;
    text = text.substr(offset);
    size_t start = 0;
    for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
        std::string line = text.substr(start, end - start);
        size_t arrow = line.find(" --> ");
        messages.push_back(arrow == std::string::npos ? line : line.substr(arrow + 5));
    }
    return messages;
}

} // namespace kestrova::test
