// Environment variables, the current directory and the command line.
#include "kernel/ErrnoMapping.h"
#include "files/PathErrors.h"
#include "text/TextCodec.h"

#include <layer/PathMapping.h>

#include <errhandlingapi.h>
#include <processenv.h>
#include <winerror.h>

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <vector>

namespace {

// Copies a result into a caller's buffer: the length without the NUL when it
// fits, else the size needed with it.
template <class Char>
DWORD CopyOut(const std::basic_string<Char>& text, DWORD size, Char* buffer)
{
    // With "abc": size 4 copies four chars including the NUL and returns 3; size 3 writes nothing
    // and returns 4. A null buffer always gets the needed size.
    if (!buffer || size < text.size() + 1)
        return static_cast<DWORD>(text.size() + 1);
    std::memcpy(buffer, text.c_str(), (text.size() + 1) * sizeof(Char));
    return static_cast<DWORD>(text.size());
}

// Names with "=" cannot be set; Windows fails them the same way.
bool IsValidName(const std::string& name)
{
    // The empty name is rejected too, so both it and "A=B" fail.
    return !name.empty() && name.find('=') == std::string::npos;
}

bool LookUp(const std::string& name, std::string& value)
{
    if (!IsValidName(name))
        return false;
    // An unset variable and an invalid name both come back false, which callers report as not
    // found.
    const char* found = std::getenv(name.c_str());
    if (!found)
        return false;
    value = found;
    return true;
}

BOOL SetVariable(const std::string& name, const char* value)
{
    if (!IsValidName(name)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // A null value removes the variable. The overwrite flag 1 replaces any existing value.
    int result = value ? setenv(name.c_str(), value, 1) : unsetenv(name.c_str());
    if (result != 0) {
        SetLastError(win32::ErrorFromErrno(errno));
        return FALSE;
    }
    return TRUE;
}

std::string CurrentWindowsDirectory()
{
    // The buffer doubles on ERANGE (4096, 8192, …) until the path fits. Any other getcwd failure
    // answers with "Z:\".
    std::vector<char> buffer(4096);
    while (!getcwd(buffer.data(), buffer.size())) {
        if (errno != ERANGE)
            return "Z:\\";
        buffer.resize(buffer.size() * 2);
    }
    return win32::UnmapLinuxPath(buffer.data());
}

BOOL ChangeDirectory(const std::string& path)
{
    if (path.empty())
        return FALSE;
    if (chdir(path.c_str()) != 0) {
        // ENOTDIR gets its own code; every other errno goes through the path-aware mapping.
        if (errno == ENOTDIR)
            SetLastError(ERROR_DIRECTORY);
        else
            win32::SetLastErrorForPath(errno, path);
        return FALSE;
    }
    return TRUE;
}

// Quotes one argument so that the standard command-line parsing gives it
// back unchanged.
std::string QuoteArgument(const std::string& argument)
{
    // An empty argument still goes through quoting and becomes "", so it survives as its own
    // argument.
    if (!argument.empty() && argument.find_first_of(" \t\"") == std::string::npos)
        return argument;
    std::string quoted = "\"";
    size_t backslashes = 0;
    for (char c : argument) {
        // Backslashes are only counted here, because their meaning depends on what follows. Before
        // a quote they are doubled and one more escapes the quote: a\"b becomes "a\\\"b". Before
        // anything else they are copied as they are.
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        if (c == '"')
            quoted.append(backslashes * 2 + 1, '\\');
        else
            quoted.append(backslashes, '\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(backslashes * 2, '\\');
    quoted += '"';
    return quoted;
}

// The command line as Windows shows it: the program's Windows path, then
// the arguments, quoted where they need it.
const std::string& CommandLine()
{
    // The line is built once, on the first call. The arguments come from /proc/self/cmdline split
    // at each NUL.
    static const std::string line = [] {
        std::ifstream in("/proc/self/cmdline", std::ios::binary);
        std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<std::string> arguments;
        size_t start = 0;
        while (start < raw.size()) {
            size_t end = raw.find('\0', start);
            if (end == std::string::npos)
                end = raw.size();
            arguments.push_back(raw.substr(start, end - start));
            start = end + 1;
        }
        char self[4096];
        // readlink writes no NUL, so the returned length bounds the text. If it fails, argv[0] is
        // used as it stands, in Linux form.
        ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
        std::string program = length > 0 ? win32::UnmapLinuxPath(std::string(self, static_cast<size_t>(length)))
                                          : (arguments.empty() ? std::string() : arguments[0]);
        std::string result = QuoteArgument(program);
        // argv[0] is replaced by the program path, so only arguments from index 1 on are appended.
        for (size_t i = 1; i < arguments.size(); ++i)
            result += " " + QuoteArgument(arguments[i]);
        return result;
    }();
    return line;
}

} // namespace

DWORD WINAPI GetEnvironmentVariableA(LPCSTR lpName, LPSTR lpBuffer, DWORD nSize)
{
    std::string value;
    if (!lpName || !LookUp(lpName, value)) {
        SetLastError(ERROR_ENVVAR_NOT_FOUND);
        return 0;
    }
    return CopyOut(value, nSize, lpBuffer);
}

DWORD WINAPI GetEnvironmentVariableW(LPCWSTR lpName, LPWSTR lpBuffer, DWORD nSize)
{
    std::string value;
    if (!lpName || !LookUp(win32::WideToUtf8(lpName), value)) {
        SetLastError(ERROR_ENVVAR_NOT_FOUND);
        return 0;
    }
    return CopyOut(win32::Utf8ToWide(value), nSize, lpBuffer);
}

BOOL WINAPI SetEnvironmentVariableA(LPCSTR lpName, LPCSTR lpValue)
{
    return SetVariable(lpName ? lpName : "", lpValue);
}

BOOL WINAPI SetEnvironmentVariableW(LPCWSTR lpName, LPCWSTR lpValue)
{
    // When lpValue is null, the converted value is ignored and the variable is removed.
    std::string value = win32::WideToUtf8(lpValue);
    return SetVariable(win32::WideToUtf8(lpName), lpValue ? value.c_str() : nullptr);
}

DWORD WINAPI GetCurrentDirectoryA(DWORD nBufferLength, LPSTR lpBuffer)
{
    return CopyOut(CurrentWindowsDirectory(), nBufferLength, lpBuffer);
}

DWORD WINAPI GetCurrentDirectoryW(DWORD nBufferLength, LPWSTR lpBuffer)
{
    return CopyOut(win32::Utf8ToWide(CurrentWindowsDirectory()), nBufferLength, lpBuffer);
}

BOOL WINAPI SetCurrentDirectoryA(LPCSTR lpPathName)
{
    return ChangeDirectory(win32::MapWindowsPath(lpPathName));
}

BOOL WINAPI SetCurrentDirectoryW(LPCWSTR lpPathName)
{
    return ChangeDirectory(win32::MapWindowsPath(lpPathName));
}

LPSTR WINAPI GetCommandLineA(void)
{
    // The pointer refers to a static string that lives as long as the process.
    return const_cast<LPSTR>(CommandLine().c_str());
}

LPWSTR WINAPI GetCommandLineW(void)
{
    // The wide form is converted once and kept in its own static string.
    static const std::wstring line = win32::Utf8ToWide(CommandLine());
    return const_cast<LPWSTR>(line.c_str());
}
