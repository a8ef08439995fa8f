// The Windows folder, the system folder and temporary file names. The two
// folders are C:\windows and C:\windows\system32 on the mapped C: drive; a
// drive that lacks them (the layer's own C: outside a Wine prefix) gets them
// the first time they are asked for, so a caller may use them at once.
#include "files/PathBuffer.h"
#include "files/PathComponents.h"
#include "text/TextCodec.h"

#include <layer/PathMapping.h>

#include <errhandlingapi.h>
#include <fileapi.h>
#include <handleapi.h>
#include <sysinfoapi.h>
#include <winerror.h>

#include <cstdio>
#include <filesystem>

namespace {

constexpr char kWindowsFolder[] = "C:\\windows";
constexpr char kSystemFolder[] = "C:\\windows\\system32";

// The highest unique number a temporary file name takes: four hexadecimal
// digits.
constexpr UINT kUniqueMask = 0xFFFF;

// Answers one of the two folders, making both first where they are missing
// (the system folder lies in the Windows folder).
std::string SystemFolder(const char* windowsPath)
{
    std::string mapped = win32::MapWindowsPath(kSystemFolder);
    if (!mapped.empty()) {
        std::error_code ignored;
        std::filesystem::create_directories(mapped, ignored);
    }
    return windowsPath;
}

bool IsFolder(const std::string& windowsPath)
{
    DWORD attributes = GetFileAttributesA(windowsPath.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The name for one unique number: the folder, a separator when it has none
// at its end, up to three characters of the prefix, the number in lower-case
// hexadecimal without leading zeros, and ".tmp".
std::string TempName(std::string folder, const std::string& prefix, UINT unique)
{
    if (!folder.empty() && !win32::IsPathSeparator(folder.back()))
        folder += '\\';
    char number[16];
    std::snprintf(number, sizeof number, "%x", unique & kUniqueMask);
    return folder + prefix.substr(0, 3) + number + ".tmp";
}

// GetTempFileName on UTF-8 text. With a unique number, only the name is
// made; with 0 a file of a free name is created, the search starting at a
// number taken from the clock. Returns the number, 0 on failure.
UINT MakeTempName(const std::string& folder, const std::string& prefix, UINT unique, std::string& name)
{
    if (!IsFolder(folder)) {
        SetLastError(ERROR_DIRECTORY);
        return 0;
    }
    if (unique != 0) {
        name = TempName(folder, prefix, unique);
        return unique & kUniqueMask;
    }
    UINT start = GetTickCount() & kUniqueMask;
    if (start == 0)
        start = 1;
    UINT number = start;
    do {
        name = TempName(folder, prefix, number);
        HANDLE file = CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            CloseHandle(file);
            SetLastError(ERROR_SUCCESS);
            return number;
        }
        DWORD error = GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ACCESS_DENIED)
            return 0;
        number = number == kUniqueMask ? 1 : number + 1;
    } while (number != start);
    SetLastError(ERROR_FILE_EXISTS);
    return 0;
}

} // namespace

UINT WINAPI GetWindowsDirectoryA(LPSTR lpBuffer, UINT uSize)
{
    return win32::CopyPathOut(SystemFolder(kWindowsFolder), uSize, lpBuffer);
}

UINT WINAPI GetWindowsDirectoryW(LPWSTR lpBuffer, UINT uSize)
{
    return win32::CopyPathOut(win32::Utf8ToWide(SystemFolder(kWindowsFolder)), uSize, lpBuffer);
}

UINT WINAPI GetSystemDirectoryA(LPSTR lpBuffer, UINT uSize)
{
    return win32::CopyPathOut(SystemFolder(kSystemFolder), uSize, lpBuffer);
}

UINT WINAPI GetSystemDirectoryW(LPWSTR lpBuffer, UINT uSize)
{
    return win32::CopyPathOut(win32::Utf8ToWide(SystemFolder(kSystemFolder)), uSize, lpBuffer);
}

UINT WINAPI GetTempFileNameA(LPCSTR lpPathName, LPCSTR lpPrefixString, UINT uUnique, LPSTR lpTempFileName)
{
    if (!lpPathName || !lpTempFileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::string name;
    UINT result = MakeTempName(lpPathName, lpPrefixString ? lpPrefixString : "", uUnique, name);
    if (result == 0)
        return 0;
    if (name.size() >= MAX_PATH) {
        SetLastError(ERROR_BUFFER_OVERFLOW);
        return 0;
    }
    win32::CopyPathOut(name, MAX_PATH, lpTempFileName);
    return result;
}

UINT WINAPI GetTempFileNameW(LPCWSTR lpPathName, LPCWSTR lpPrefixString, UINT uUnique, LPWSTR lpTempFileName)
{
    if (!lpPathName || !lpTempFileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::string name;
    UINT result = MakeTempName(win32::WideToUtf8(lpPathName), win32::WideToUtf8(lpPrefixString), uUnique, name);
    if (result == 0)
        return 0;
    std::wstring wide = win32::Utf8ToWide(name);
    if (wide.size() >= MAX_PATH) {
        SetLastError(ERROR_BUFFER_OVERFLOW);
        return 0;
    }
    win32::CopyPathOut(wide, MAX_PATH, lpTempFileName);
    return result;
}
