// GetDiskFreeSpaceEx: the room left on the file system that holds a folder.
#include "files/PathErrors.h"

#include <layer/PathMapping.h>

#include <errhandlingapi.h>
#include <fileapi.h>
#include <winerror.h>

#include <sys/stat.h>
#include <sys/statvfs.h>

#include <cerrno>

namespace {

BOOL MappedDiskFreeSpace(const std::string& folder, PULARGE_INTEGER availableToCaller, PULARGE_INTEGER total,
                         PULARGE_INTEGER totalFree)
{
    // No name is the current folder's disk, as on Windows.
    std::string path = folder.empty() ? std::string(".") : folder;
    struct stat st;
    if (stat(path.c_str(), &st) != 0) {
        win32::SetLastErrorForPath(errno, path);
        return FALSE;
    }
    // Windows asks for a folder; a file's name is not one.
    if (!S_ISDIR(st.st_mode)) {
        SetLastError(ERROR_DIRECTORY);
        return FALSE;
    }
    struct statvfs fs;
    if (statvfs(path.c_str(), &fs) != 0) {
        win32::SetLastErrorForPath(errno, path);
        return FALSE;
    }
    // The caller's share leaves out the blocks kept for the administrator,
    // as a quota would on Windows.
    if (availableToCaller)
        availableToCaller->QuadPart = static_cast<ULONGLONG>(fs.f_bavail) * fs.f_frsize;
    if (total)
        total->QuadPart = static_cast<ULONGLONG>(fs.f_blocks) * fs.f_frsize;
    if (totalFree)
        totalFree->QuadPart = static_cast<ULONGLONG>(fs.f_bfree) * fs.f_frsize;
    return TRUE;
}

// The folder a caller named (mapped), or the current folder when it named
// none; ERROR_PATH_NOT_FOUND for a name that maps to no folder.
template <class Char>
BOOL DiskFreeSpaceOf(const Char* name, PULARGE_INTEGER availableToCaller, PULARGE_INTEGER total,
                     PULARGE_INTEGER totalFree)
{
    std::string folder = name ? win32::MapWindowsPath(name) : std::string();
    if (name && folder.empty()) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return FALSE;
    }
    return MappedDiskFreeSpace(folder, availableToCaller, total, totalFree);
}

} // namespace

BOOL WINAPI GetDiskFreeSpaceExA(LPCSTR lpDirectoryName, PULARGE_INTEGER lpFreeBytesAvailableToCaller,
                                PULARGE_INTEGER lpTotalNumberOfBytes, PULARGE_INTEGER lpTotalNumberOfFreeBytes)
{
    return DiskFreeSpaceOf(lpDirectoryName, lpFreeBytesAvailableToCaller, lpTotalNumberOfBytes,
                           lpTotalNumberOfFreeBytes);
}

BOOL WINAPI GetDiskFreeSpaceExW(LPCWSTR lpDirectoryName, PULARGE_INTEGER lpFreeBytesAvailableToCaller,
                                PULARGE_INTEGER lpTotalNumberOfBytes, PULARGE_INTEGER lpTotalNumberOfFreeBytes)
{
    return DiskFreeSpaceOf(lpDirectoryName, lpFreeBytesAvailableToCaller, lpTotalNumberOfBytes,
                           lpTotalNumberOfFreeBytes);
}
