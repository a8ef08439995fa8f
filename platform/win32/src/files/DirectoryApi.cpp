// Creating, removing, inspecting, moving and copying directory entries.
#include "kernel/ErrnoMapping.h"
#include "files/PathErrors.h"
#include "files/FileAttributes.h"
#include "files/PathComponents.h"
#include "files/ShareAccess.h"
#include "kernel/FileTime.h"

#include <layer/PathMapping.h>

#include <errhandlingapi.h>
#include <winbase.h>
#include <winerror.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// Removing or renaming an entry opens it for deletion, sharing everything:
// a handle that does not share deletion keeps it in place.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Asks whether an open for deletion that shares everything would be allowed against the handles
// already open on the path. Every caller here holds the ShareAccess lock across this check and the
// removal that follows it.
bool MayDelete(const std::string& path)
{
    win32::ShareAccess::Wanted erase;
    erase.erase = true;
    if (win32::ShareAccess::MayOpen(path.c_str(), erase, kShareAll))
        return true;
    SetLastError(ERROR_SHARING_VIOLATION);
    return false;
}

// An empty mapped path fails without setting a last error.
BOOL CreateMappedDirectory(const std::string& path)
{
    if (path.empty())
        return FALSE;
    // The mode is further reduced by the process umask. ENOENT here means a missing parent
    // directory, hence ERROR_PATH_NOT_FOUND.
    if (mkdir(path.c_str(), 0777) != 0) {
        if (errno == EEXIST)
            SetLastError(ERROR_ALREADY_EXISTS);
        else if (errno == ENOENT)
            SetLastError(ERROR_PATH_NOT_FOUND);
        else
            win32::SetLastErrorForPath(errno, path);
        return FALSE;
    }
    return TRUE;
}

BOOL RemoveMappedDirectory(const std::string& path)
{
    if (path.empty())
        return FALSE;
    auto shareLock = win32::ShareAccess::Lock();
    if (!MayDelete(path))
        return FALSE;
    // A directory that is not empty fails here with ENOTEMPTY, which SetLastErrorForPath maps. A
    // path naming a file gives ENOTDIR, reported as ERROR_DIRECTORY.
    if (rmdir(path.c_str()) != 0) {
        if (errno == ENOTDIR)
            SetLastError(ERROR_DIRECTORY);
        else
            win32::SetLastErrorForPath(errno, path);
        return FALSE;
    }
    return TRUE;
}

BOOL DeleteMappedFile(const std::string& path)
{
    if (path.empty())
        return FALSE;
    struct stat st;
    // lstat lets a symbolic link to a directory be unlinked as a link rather than refused. If
    // lstat fails, unlink below reports the error.
    if (lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    // A file shared for deletion goes at once; its open handles keep
    // reading and writing it until they close.
    auto shareLock = win32::ShareAccess::Lock();
    if (!MayDelete(path))
        return FALSE;
    if (unlink(path.c_str()) != 0) {
        win32::SetLastErrorForPath(errno, path);
        return FALSE;
    }
    return TRUE;
}

bool StatMapped(const std::string& path, struct stat& st)
{
    if (path.empty())
        return false;
    // stat follows symbolic links, so attributes describe the link's target.
    if (stat(path.c_str(), &st) != 0) {
        win32::SetLastErrorForPath(errno, path);
        return false;
    }
    return true;
}

DWORD MappedAttributes(const std::string& path)
{
    struct stat st;
    if (!StatMapped(path, st))
        return INVALID_FILE_ATTRIBUTES;
    return win32::AttributesOf(st, win32::LinuxBaseName(path));
}

BOOL MappedAttributesEx(const std::string& path, GET_FILEEX_INFO_LEVELS level, LPVOID information)
{
    // Only the standard information level is filled.
    if (level != GetFileExInfoStandard || !information) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    struct stat st;
    if (!StatMapped(path, st))
        return FALSE;
    auto* data = static_cast<WIN32_FILE_ATTRIBUTE_DATA*>(information);
    data->dwFileAttributes = win32::AttributesOf(st, win32::LinuxBaseName(path));
    // The creation time is taken from st_ctim, the last change of the inode's status.
    data->ftCreationTime = win32::TimespecToFileTime(st.st_ctim);
    data->ftLastAccessTime = win32::TimespecToFileTime(st.st_atim);
    data->ftLastWriteTime = win32::TimespecToFileTime(st.st_mtim);
    // Directories report size 0. The 64-bit size is split into two halves: 5 GiB (0x140000000)
    // gives high 1 and low 0x40000000.
    uint64_t size = S_ISDIR(st.st_mode) ? 0 : static_cast<uint64_t>(st.st_size);
    data->nFileSizeHigh = static_cast<DWORD>(size >> 32);
    data->nFileSizeLow = static_cast<DWORD>(size);
    return TRUE;
}

// Copies the bytes and permission bits of one regular file to another.
BOOL CopyMappedFile(const std::string& from, const std::string& to, bool failIfExists)
{
    // Empty paths fail without setting a last error.
    if (from.empty() || to.empty())
        return FALSE;
    // The source is read sharing everything, the target written sharing
    // reading and writing, as CopyFile opens them.
    auto shareLock = win32::ShareAccess::Lock();
    win32::ShareAccess::Wanted reading;
    reading.read = true;
    win32::ShareAccess::Wanted writing;
    writing.write = true;
    // Both checks run under one lock. The target is checked even when it does not exist yet.
    if (!win32::ShareAccess::MayOpen(from.c_str(), reading, kShareAll) ||
        !win32::ShareAccess::MayOpen(to.c_str(), writing, FILE_SHARE_READ | FILE_SHARE_WRITE)) {
        SetLastError(ERROR_SHARING_VIOLATION);
        return FALSE;
    }
    int source = open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (source < 0) {
        win32::SetLastErrorForPath(errno, from);
        return FALSE;
    }
    struct stat st;
    // A failed fstat is reported as ERROR_ACCESS_DENIED, the same as a source that is a directory.
    if (fstat(source, &st) != 0 || S_ISDIR(st.st_mode)) {
        close(source);
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    struct stat target;
    if (stat(to.c_str(), &target) == 0) {
        // failIfExists takes precedence: an existing target then gives ERROR_FILE_EXISTS even if
        // it is a directory.
        if (failIfExists || S_ISDIR(target.st_mode)) {
            close(source);
            SetLastError(failIfExists ? ERROR_FILE_EXISTS : ERROR_ACCESS_DENIED);
            return FALSE;
        }
        // The target is the source under another name. O_TRUNC would empty the source before any
        // byte was read.
        if (target.st_dev == st.st_dev && target.st_ino == st.st_ino) {
            close(source);
            SetLastError(ERROR_SHARING_VIOLATION);
            return FALSE;
        }
    }
    // The copy keeps the source's permissions but, like every file the layer
    // creates, not its execute bits.
    int destination =
        open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, st.st_mode & win32::kCreatedFileMode);
    if (destination < 0) {
        close(source);
        win32::SetLastErrorForPath(errno, to);
        return FALSE;
    }
    win32::ClearExecutePermission(destination);
    shareLock.unlock(); // Both files are open; the copy holds no other open up.
    // 64 KiB on the stack per read.
    char buffer[65536];
    bool ok = true;
    for (;;) {
        // A read interrupted by a signal is retried. 0 is the end of the source and counts as
        // success; any other negative count fails.
        ssize_t count = read(source, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0) {
            ok = count == 0;
            break;
        }
        // Short writes are resumed at the offset reached: if write takes 40000 of 65536 bytes, the
        // next call writes the remaining 25536. A write returning 0 counts as failure so the loop
        // cannot spin.
        for (ssize_t done = 0; done < count && ok;) {
            ssize_t written = write(destination, buffer + done, static_cast<size_t>(count - done));
            if (written < 0 && errno == EINTR)
                continue;
            ok = written > 0;
            done += written > 0 ? written : 0;
        }
        if (!ok)
            break;
    }
    // errno is saved before the closes, which may overwrite it.
    int error = errno;
    close(source);
    if (close(destination) != 0)
        ok = false;
    // On failure the partly written target is left in place.
    if (!ok) {
        SetLastError(win32::ErrorFromErrno(error));
        return FALSE;
    }
    return TRUE;
}

BOOL MoveMapped(const std::string& from, const std::string& to, DWORD flags)
{
    if (from.empty() || to.empty())
        return FALSE;
    struct stat st;
    // lstat moves a symbolic link as itself, not the file it points to.
    if (lstat(from.c_str(), &st) != 0) {
        win32::SetLastErrorForPath(errno, from);
        return FALSE;
    }
    struct stat target;
    bool targetExists = lstat(to.c_str(), &target) == 0;
    // Both names refer to one inode. rename then succeeds without changing anything, so neither
    // the replace flag nor the directory check applies.
    bool sameEntry = targetExists && target.st_dev == st.st_dev && target.st_ino == st.st_ino;
    // Without MOVEFILE_REPLACE_EXISTING, any other existing target fails.
    if (targetExists && !sameEntry && !(flags & MOVEFILE_REPLACE_EXISTING)) {
        SetLastError(ERROR_ALREADY_EXISTS);
        return FALSE;
    }
    // A directory target is never replaced, even with the flag.
    if (targetExists && !sameEntry && S_ISDIR(target.st_mode)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    // Renaming opens the source for deletion; a target that is open
    // anywhere cannot be replaced, whatever it shares.
    auto shareLock = win32::ShareAccess::Lock();
    // The source check, the target check and the rename all happen under the one lock, so no
    // handle can open in between.
    if (!MayDelete(from))
        return FALSE;
    if (targetExists && !sameEntry && win32::ShareAccess::IsOpen(to.c_str())) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    // rename replaces an existing file target in one step.
    if (rename(from.c_str(), to.c_str()) == 0)
        return TRUE;
    int error = errno;
    // The lock is released before the copy below, because CopyMappedFile takes it again itself.
    // errno is restored because unlocking may change it.
    shareLock.unlock();
    errno = error;
    // Only a file crosses file systems. A directory fails here with the EXDEV error.
    if (errno == EXDEV && !S_ISDIR(st.st_mode)) {
        // Across file systems a file move is a copy and a delete, as
        // MoveFile does between volumes.
        if (!CopyMappedFile(from, to, false))
            return FALSE;
        // The result of unlink is not checked. The move reports success once the copy is complete.
        unlink(from.c_str());
        return TRUE;
    }
    // The source existed at the lstat above, so ENOENT is blamed on the target path, such as a
    // missing target directory.
    win32::SetLastErrorForPath(errno, errno == ENOENT ? to : from);
    return FALSE;
}

} // namespace

// The security attributes are ignored. Each A and W entry maps its path and shares one
// implementation.
BOOL WINAPI CreateDirectoryA(LPCSTR lpPathName, LPSECURITY_ATTRIBUTES)
{
    return CreateMappedDirectory(win32::MapWindowsPath(lpPathName));
}

BOOL WINAPI CreateDirectoryW(LPCWSTR lpPathName, LPSECURITY_ATTRIBUTES)
{
    return CreateMappedDirectory(win32::MapWindowsPath(lpPathName));
}

BOOL WINAPI RemoveDirectoryA(LPCSTR lpPathName)
{
    return RemoveMappedDirectory(win32::MapWindowsPath(lpPathName));
}

BOOL WINAPI RemoveDirectoryW(LPCWSTR lpPathName)
{
    return RemoveMappedDirectory(win32::MapWindowsPath(lpPathName));
}

BOOL WINAPI DeleteFileA(LPCSTR lpFileName)
{
    return DeleteMappedFile(win32::MapWindowsPath(lpFileName));
}

BOOL WINAPI DeleteFileW(LPCWSTR lpFileName)
{
    return DeleteMappedFile(win32::MapWindowsPath(lpFileName));
}

DWORD WINAPI GetFileAttributesA(LPCSTR lpFileName)
{
    return MappedAttributes(win32::MapWindowsPath(lpFileName));
}

DWORD WINAPI GetFileAttributesW(LPCWSTR lpFileName)
{
    return MappedAttributes(win32::MapWindowsPath(lpFileName));
}

BOOL WINAPI GetFileAttributesExA(LPCSTR lpFileName, GET_FILEEX_INFO_LEVELS fInfoLevelId, LPVOID lpFileInformation)
{
    return MappedAttributesEx(win32::MapWindowsPath(lpFileName), fInfoLevelId, lpFileInformation);
}

BOOL WINAPI GetFileAttributesExW(LPCWSTR lpFileName, GET_FILEEX_INFO_LEVELS fInfoLevelId, LPVOID lpFileInformation)
{
    return MappedAttributesEx(win32::MapWindowsPath(lpFileName), fInfoLevelId, lpFileInformation);
}

BOOL WINAPI MoveFileA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName)
{
    // MoveFile passes no MOVEFILE_REPLACE_EXISTING, so an existing target always fails.
    return MoveMapped(win32::MapWindowsPath(lpExistingFileName), win32::MapWindowsPath(lpNewFileName),
                      MOVEFILE_COPY_ALLOWED);
}

BOOL WINAPI MoveFileW(LPCWSTR lpExistingFileName, LPCWSTR lpNewFileName)
{
    return MoveMapped(win32::MapWindowsPath(lpExistingFileName), win32::MapWindowsPath(lpNewFileName),
                      MOVEFILE_COPY_ALLOWED);
}

BOOL WINAPI MoveFileExA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, DWORD dwFlags)
{
    return MoveMapped(win32::MapWindowsPath(lpExistingFileName), win32::MapWindowsPath(lpNewFileName), dwFlags);
}

BOOL WINAPI MoveFileExW(LPCWSTR lpExistingFileName, LPCWSTR lpNewFileName, DWORD dwFlags)
{
    return MoveMapped(win32::MapWindowsPath(lpExistingFileName), win32::MapWindowsPath(lpNewFileName), dwFlags);
}

BOOL WINAPI CopyFileA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, BOOL bFailIfExists)
{
    // The BOOL argument becomes bool, so any nonzero value means fail if the target exists.
    return CopyMappedFile(win32::MapWindowsPath(lpExistingFileName), win32::MapWindowsPath(lpNewFileName),
                          bFailIfExists);
}

BOOL WINAPI CopyFileW(LPCWSTR lpExistingFileName, LPCWSTR lpNewFileName, BOOL bFailIfExists)
{
    return CopyMappedFile(win32::MapWindowsPath(lpExistingFileName), win32::MapWindowsPath(lpNewFileName),
                          bFailIfExists);
}
