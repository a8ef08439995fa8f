// A stand-in for a Microsoft .NET Framework redistributable, and for the
// cleanup program: a small Windows program that is copied under the real
// file names, so that the tool can be run end to end, under Wine, without
// the real packages.
//
// It installs nothing. It notes its start in a mark file in the prefix, works
// for a few seconds (KESTROVA_STANDIN_SECONDS, 3 unless set), notes its end
// and exits with 0. The mark file is "C:\kestrova_standins\<own file
// name>.log"; each run appends two lines:
//
//     start <time> <pid> <command-line arguments>
//     end <time> <pid>
//
// where <time> is the system time in 100-nanosecond units since 1601, so
// that runs of different stand-ins can be ordered. It deliberately touches no
// registry key a real package would write: a prefix it ran in must not look
// as if .NET Framework were installed.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <cwchar>

namespace {

constexpr wchar_t kMarkFolder[] = L"C:\\kestrova_standins";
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

    Sleep(WorkSeconds() * 1000);

    std::snprintf(line, sizeof line, "end %llu %lu\r\n", SystemTimeNow(), static_cast<unsigned long>(pid));
    AppendMark(markPath, line);
    return 0;
}
