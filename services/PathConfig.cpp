// File locations of the tool. Everything is derived from the running
// executable's path at each request; nothing is cached.
#include "services/PathConfig.h"

#include "services/TextConversion.h"

#include <windows.h>

#include <cstdlib>

#ifndef KESTROVA_TOOLS_SERVER_URL
#define KESTROVA_TOOLS_SERVER_URL "http://127.0.0.1:8731"
#endif
#ifndef KESTROVA_STATS_PAGE_URL
#define KESTROVA_STATS_PAGE_URL "http://127.0.0.1:8731/client"
#endif

const char kToolsFolder[] = "C:\\zarvel_tools";
const char kToolsFolderWithSlash[] = "C:\\zarvel_tools\\";

namespace {

// A configuration key and where it points. A location relative to the module
// directory is joined to it; an absolute or current-directory one is not.
struct ConfigKey {
    const char* key;
    const char* location;
    bool inModuleDir;
};

const ConfigKey kConfigKeys[] = {
    { "mainhtml", ".\\tpl\\index.html", false },
    { "cleanIni", "CleanUp.ini", true },
    { "logIni", "LogIni.ini", true },
};

std::wstring EnvironmentOrDefault(const wchar_t* name, const char* fallback)
{
    wchar_t value[2048];
    DWORD length = GetEnvironmentVariableW(name, value, sizeof(value) / sizeof(value[0]));
    if (length > 0 && length < sizeof(value) / sizeof(value[0]))
        return value;
    return AnsiToWide(fallback);
}

} // namespace

bool SplitPath(const std::string& path, std::string& drive, std::string& dir, std::string& name, std::string& ext)
{
    // A piece that would not fit its buffer fails the whole split, with
    // every output left empty, rather than yielding a truncated folder.
    char driveBuffer[_MAX_DRIVE], dirBuffer[_MAX_DIR], nameBuffer[_MAX_FNAME], extBuffer[_MAX_EXT];
    bool split = _splitpath_s(path.c_str(), driveBuffer, _MAX_DRIVE, dirBuffer, _MAX_DIR, nameBuffer, _MAX_FNAME,
                              extBuffer, _MAX_EXT) == 0;
    drive = split ? driveBuffer : "";
    dir = split ? dirBuffer : "";
    name = split ? nameBuffer : "";
    ext = split ? extBuffer : "";
    return split;
}

std::string ModuleDirOf(const std::string& executablePath)
{
    std::string drive, dir, name, ext;
    if (!SplitPath(executablePath, drive, dir, name, ext))
        return std::string();
    return drive + dir;
}

void GetModuleDir(std::string& dir)
{
    char path[MAX_PATH] = {};
    DWORD length = GetModuleFileNameA(NULL, path, MAX_PATH);
    // A path cut at the buffer's end is as good as none.
    if (length == 0 || length >= MAX_PATH) {
        dir.clear();
        return;
    }
    dir = ModuleDirOf(path);
}

void GetConfigPathIn(const std::string& moduleDir, const std::string& key, std::string& path)
{
    // Keys are compared byte for byte; the first match decides.
    for (const ConfigKey& entry : kConfigKeys) {
        if (key == entry.key) {
            path = entry.inModuleDir ? moduleDir + entry.location : std::string(entry.location);
            return;
        }
    }
}

void GetConfigPath(const std::string& key, std::string& path)
{
    std::string moduleDir;
    GetModuleDir(moduleDir);
    GetConfigPathIn(moduleDir, key, path);
}

std::wstring GetToolsServerBaseUrl()
{
    std::wstring url = EnvironmentOrDefault(L"KESTROVA_TOOLS_SERVER", KESTROVA_TOOLS_SERVER_URL);
    // Request paths are appended directly, so a trailing slash would double.
    while (!url.empty() && url.back() == L'/')
        url.pop_back();
    return url;
}

std::wstring GetStatsPageUrl()
{
    return EnvironmentOrDefault(L"KESTROVA_STATS_PAGE", KESTROVA_STATS_PAGE_URL);
}
