// GetFullPathName and GetTempPath: Windows-form paths built from the
// current directory and the temporary folder.
#include "files/PathBuffer.h"
#include "files/PathComponents.h"
#include "text/TextCodec.h"

#include <layer/PathMapping.h>

#include <errhandlingapi.h>
#include <fileapi.h>
#include <winerror.h>

#include <cctype>
#include <cstring>
#include <filesystem>

namespace {

std::string CurrentWindowsDirectory()
{
    std::error_code error;
    auto path = std::filesystem::current_path(error);
    // When the current directory cannot be read, "/" is used in its place, in Windows form.
    return win32::UnmapLinuxPath(error ? std::string("/") : path.string());
}

// Makes a path absolute against the current directory and resolves "." and
// ".." textually, as Windows does without touching the disk. Returns an
// empty text for an empty path.
std::string FullWindowsPath(const std::string& path)
{
    if (path.empty())
        return {};
    std::string current = CurrentWindowsDirectory();
    std::string root;
    std::string rest;
    if (win32::HasDriveLetter(path)) {
        // The drive letter is upper-cased, so "c:\x" gets root "C:\".
        root = std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(path[0])))) + ":\\";
        rest = path.substr(2);
        if (rest.empty() || !win32::IsPathSeparator(rest[0])) {
            // "C:name" is relative to the current directory when it is on
            // that drive, else to the drive's root.
            if (std::toupper(static_cast<unsigned char>(current[0])) == root[0])
                rest = current.substr(2) + "\\" + rest;
        }
    } else if (win32::IsPathSeparator(path[0])) {
        // A name starting with a separator keeps the current directory's drive.
        root = current.substr(0, 2) + "\\";
        rest = path;
    } else {
        root = current.substr(0, 2) + "\\";
        rest = current.substr(2) + "\\" + path;
    }
    std::vector<std::string> parts = win32::SplitPathComponents(rest, true);
    std::string result = root;
    for (size_t k = 0; k < parts.size(); ++k) {
        if (k)
            result += '\\';
        result += parts[k];
    }
    // A trailing separator in the name is kept: "C:\a\" stays "C:\a\".
    if (win32::IsPathSeparator(path.back()) && result.back() != '\\')
        result += '\\';
    return result;
}

// Points *filePart at the character after the last backslash; it stays null when the path ends in
// a backslash, when result is zero, or when result is not below size.
template <class Char>
void SetFilePart(Char* buffer, DWORD result, DWORD size, Char** filePart)
{
    if (!filePart)
        return;
    *filePart = nullptr;
    if (!buffer || result == 0 || result >= size)
        return;
    Char* last = nullptr;
    for (Char* c = buffer; *c; ++c)
        if (*c == '\\')
            last = c;
    if (last && last[1])
        *filePart = last + 1;
}

std::string TempWindowsFolder()
{
    std::error_code error;
    auto folder = std::filesystem::temp_directory_path(error);
    // When the temporary folder cannot be found, "/tmp" is used; the result always ends in a
    // backslash.
    std::string windows = win32::UnmapLinuxPath(error ? std::string("/tmp") : folder.string());
    if (windows.back() != '\\')
        windows += '\\';
    return windows;
}

} // namespace

DWORD WINAPI GetFullPathNameA(LPCSTR lpFileName, DWORD nBufferLength, LPSTR lpBuffer, LPSTR* lpFilePart)
{
    // A null or empty name fails with ERROR_INVALID_NAME.
    std::string full = lpFileName ? FullWindowsPath(lpFileName) : std::string();
    if (full.empty()) {
        SetLastError(ERROR_INVALID_NAME);
        return 0;
    }
    DWORD result = win32::CopyPathOut(full, nBufferLength, lpBuffer);
    SetFilePart(lpBuffer, result, nBufferLength, lpFilePart);
    return result;
}

DWORD WINAPI GetFullPathNameW(LPCWSTR lpFileName, DWORD nBufferLength, LPWSTR lpBuffer, LPWSTR* lpFilePart)
{
    std::string full = lpFileName ? FullWindowsPath(win32::WideToUtf8(lpFileName)) : std::string();
    if (full.empty()) {
        SetLastError(ERROR_INVALID_NAME);
        return 0;
    }
    DWORD result = win32::CopyPathOut(win32::Utf8ToWide(full), nBufferLength, lpBuffer);
    SetFilePart(lpBuffer, result, nBufferLength, lpFilePart);
    return result;
}

DWORD WINAPI GetTempPathA(DWORD nBufferLength, LPSTR lpBuffer)
{
    return win32::CopyPathOut(TempWindowsFolder(), nBufferLength, lpBuffer);
}

DWORD WINAPI GetTempPathW(DWORD nBufferLength, LPWSTR lpBuffer)
{
    return win32::CopyPathOut(win32::Utf8ToWide(TempWindowsFolder()), nBufferLength, lpBuffer);
}
