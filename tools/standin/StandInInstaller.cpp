// A stand-in for a Microsoft .NET Framework redistributable, and for the
// cleanup program: a small Windows program that is copied under the real
// file names, so that the tool can be run end to end, under Wine, without
// the real packages.
//
// It behaves as the real package does towards the registry and nothing
// else. It notes its start in a mark file in the prefix, works for a few
// seconds (KESTROVA_STANDIN_SECONDS, 3 unless set), writes the detection
// values of its version, notes its end and exits with 0. The mark file is
// "C:\kestrova_standins\<own file name>.log"; each run appends two lines:
//
//     start <time> <pid> <command-line arguments>
//     end <time> <pid> <exit code>
//
// where <time> is the system time in 100-nanosecond units since 1601, so
// that runs of different stand-ins can be ordered.
//
// The detection values are those the real packages write, in both views of
// HKLM\SOFTWARE\Microsoft\NET Framework Setup\NDP: v2.0.50727 Install,
// v3.0\Setup InstallSuccess, v3.5 Install, v4\Full Install and Release
// (379893 for 4.5.2, 394802 for 4.6.2). Like the real 3.5 and 4.x packages,
// a stand-in for them that finds Wine Mono (its uninstall entry and the NDP
// key it writes) takes that for a same or newer version already installed:
// it installs nothing, notes "refused <time> <pid>" and exits with 1638. The
// cleanup program ("cleanup_tool.exe") removes every detection key instead.
//
// A test chooses how a stand-in ends by leaving a number in
// "C:\kestrova_standins\<own file name>.exitcode": the stand-in then exits
// with that code, and installs (writes its detection values) only for the
// codes the real packages install with: 0, 3010 and 1641 (restart needed).
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <initializer_list>
#include <string>

namespace {

constexpr wchar_t kMarkFolder[] = L"C:\\kestrova_standins";
constexpr wchar_t kNdp[] = L"SOFTWARE\\Microsoft\\NET Framework Setup\\NDP\\";
constexpr wchar_t kUninstall[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
constexpr REGSAM kViews[] = { KEY_WOW64_64KEY, KEY_WOW64_32KEY };
// What an installer answers when a same or newer version is present.
constexpr int kNewerVersionPresent = 1638;

// What the package of one file name writes, and which key shows that Wine
// Mono stands in for it (none for 2.0 and 3.0, which Wine Mono does not
// claim).
struct Package {
    const wchar_t* fileName;
    const wchar_t* key;
    const wchar_t* value;
    DWORD release; // 0: no Release value
    const wchar_t* wineMonoKey;
};

constexpr Package kPackages[] = {
    { L"NetFx20SP2_x64.exe", L"v2.0.50727", L"Install", 0, nullptr },
    { L"NetFx20SP2_x86.exe", L"v2.0.50727", L"Install", 0, nullptr },
    { L"dotnetfx3.exe", L"v3.0\\Setup", L"InstallSuccess", 0, nullptr },
    { L"dotnetfx35.exe", L"v3.5", L"Install", 0, L"v3.5" },
    { L"dotNetFx40_Full_x86_x64.exe", L"v4\\Full", L"Install", 0, L"v4\\Full" },
    { L"NDP452-KB2901907-x86-x64-AllOS-ENU.exe", L"v4\\Full", L"Install", 379893, L"v4\\Full" },
    { L"NDP462-KB3151800-x86-x64-AllOS-ENU.exe", L"v4\\Full", L"Install", 394802, L"v4\\Full" },
};
constexpr DWORD kDefaultSeconds = 3;
constexpr DWORD kLongestSeconds = 600;

unsigned long long SystemTimeNow()
{
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    return (static_cast<unsigned long long>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
}

// The file name of this program, without its folder.
void OwnFileName(wchar_t* name, size_t size)
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    const wchar_t* slash = std::wcsrchr(path, L'\\');
    const wchar_t* slash2 = std::wcsrchr(path, L'/');
    if (slash2 && (!slash || slash2 > slash))
        slash = slash2;
    std::swprintf(name, size, L"%ls", slash ? slash + 1 : path);
}

// What follows the program name on the command line, as UTF-8.
void ArgumentsOf(char* arguments, int size)
{
    const wchar_t* line = GetCommandLineW();
    // The program name is quoted or ends at the first blank.
    if (*line == L'"') {
        ++line;
        while (*line && *line != L'"')
            ++line;
        if (*line)
            ++line;
    } else {
        while (*line && *line != L' ' && *line != L'\t')
            ++line;
    }
    while (*line == L' ' || *line == L'\t')
        ++line;
    if (!WideCharToMultiByte(CP_UTF8, 0, line, -1, arguments, size, nullptr, nullptr))
        arguments[0] = '\0';
}

// The exit code a test chose for this stand-in, or 0.
DWORD ChosenExitCode(const wchar_t* name)
{
    wchar_t path[MAX_PATH + 64] = {};
    std::swprintf(path, MAX_PATH + 64, L"%ls\\%ls.exitcode", kMarkFolder, name);
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 0;
    char text[32] = {};
    DWORD read = 0;
    ReadFile(file, text, sizeof text - 1, &read, nullptr);
    CloseHandle(file);
    return static_cast<DWORD>(std::strtoul(text, nullptr, 10));
}

// Whether a real package that ends with this code has installed.
bool InstallsWith(DWORD code)
{
    return code == 0 || code == 3010 || code == 1641;
}

DWORD WorkSeconds()
{
    wchar_t value[32] = {};
    if (!GetEnvironmentVariableW(L"KESTROVA_STANDIN_SECONDS", value, 32))
        return kDefaultSeconds;
    wchar_t* end = nullptr;
    unsigned long seconds = std::wcstoul(value, &end, 10);
    if (end == value || seconds > kLongestSeconds)
        return kDefaultSeconds;
    return static_cast<DWORD>(seconds);
}

// Appends one line to the mark file. Each line is one write to a file
// opened for appending, so lines of stand-ins that run at once never mix.
void AppendMark(const wchar_t* markPath, const char* line)
{
    HANDLE file = CreateFileW(markPath, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    DWORD written = 0;
    WriteFile(file, line, static_cast<DWORD>(std::strlen(line)), &written, nullptr);
    CloseHandle(file);
}

bool KeyExists(const std::wstring& path, REGSAM view)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ | view, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

// Whether an uninstall entry of Wine Mono is in either view.
bool WineMonoEntryPresent()
{
    for (REGSAM view : kViews) {
        HKEY uninstall = nullptr;
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kUninstall, 0, KEY_READ | view, &uninstall) != ERROR_SUCCESS)
            continue;
        wchar_t name[256];
        for (DWORD i = 0;; ++i) {
            DWORD length = 256;
            if (RegEnumKeyExW(uninstall, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
                break;
            wchar_t display[256] = {};
            DWORD size = sizeof display - sizeof(wchar_t);
            HKEY entry = nullptr;
            if (RegOpenKeyExW(uninstall, name, 0, KEY_READ | view, &entry) != ERROR_SUCCESS)
                continue;
            LONG status = RegQueryValueExW(entry, L"DisplayName", nullptr, nullptr, reinterpret_cast<BYTE*>(display), &size);
            RegCloseKey(entry);
            if (status == ERROR_SUCCESS && std::wcsncmp(display, L"Wine Mono", 9) == 0) {
                RegCloseKey(uninstall);
                return true;
            }
        }
        RegCloseKey(uninstall);
    }
    return false;
}

void SetDword(const std::wstring& path, const wchar_t* name, DWORD value, REGSAM view)
{
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_WRITE | view, nullptr, &key, nullptr)
        != ERROR_SUCCESS)
        return;
    RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    RegCloseKey(key);
}

const Package* PackageNamed(const wchar_t* fileName)
{
    for (const Package& package : kPackages) {
        if (_wcsicmp(package.fileName, fileName) == 0)
            return &package;
    }
    return nullptr;
}

// The cleanup program's work: every version's detection keys go.
void RemoveDetectionKeys()
{
    for (REGSAM view : kViews) {
        HKEY ndp = nullptr;
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\NET Framework Setup\\NDP", 0,
                          KEY_ALL_ACCESS | view, &ndp) != ERROR_SUCCESS)
            continue;
        for (const wchar_t* version : { L"v2.0.50727", L"v3.0", L"v3.5", L"v4" })
            RegDeleteTreeW(ndp, version);
        RegCloseKey(ndp);
    }
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int)
{
    wchar_t name[MAX_PATH] = {};
    OwnFileName(name, MAX_PATH);
    wchar_t markPath[MAX_PATH + 64] = {};
    std::swprintf(markPath, MAX_PATH + 64, L"%ls\\%ls.log", kMarkFolder, name);
    CreateDirectoryW(kMarkFolder, nullptr);

    char arguments[1024] = {};
    ArgumentsOf(arguments, sizeof arguments);
    char line[1200] = {};
    DWORD pid = GetCurrentProcessId();
    std::snprintf(line, sizeof line, "start %llu %lu %s\r\n", SystemTimeNow(), static_cast<unsigned long>(pid), arguments);
    AppendMark(markPath, line);

    // A package that finds Wine Mono's keys stops here, as the real one
    // does, having installed nothing.
    const Package* package = PackageNamed(name);
    if (package && package->wineMonoKey && WineMonoEntryPresent()
        && (KeyExists(std::wstring(kNdp) + package->wineMonoKey, KEY_WOW64_64KEY)
            || KeyExists(std::wstring(kNdp) + package->wineMonoKey, KEY_WOW64_32KEY))) {
        std::snprintf(line, sizeof line, "refused %llu %lu\r\n", SystemTimeNow(), static_cast<unsigned long>(pid));
        AppendMark(markPath, line);
        return kNewerVersionPresent;
    }

    Sleep(WorkSeconds() * 1000);

    DWORD exitCode = ChosenExitCode(name);
    if (!InstallsWith(exitCode)) {
        // Cancelled or failed: nothing is installed.
    } else if (package) {
        for (REGSAM view : kViews) {
            std::wstring path = std::wstring(kNdp) + package->key;
            SetDword(path, package->value, 1, view);
            if (package->release)
                SetDword(path, L"Release", package->release, view);
        }
    } else if (_wcsicmp(name, L"cleanup_tool.exe") == 0) {
        RemoveDetectionKeys();
    }

    std::snprintf(line, sizeof line, "end %llu %lu %lu\r\n", SystemTimeNow(), static_cast<unsigned long>(pid),
                  static_cast<unsigned long>(exitCode));
    AppendMark(markPath, line);
    return static_cast<int>(exitCode);
}
