// Opening, reading and writing files.
#include "kernel/ErrnoMapping.h"
#include "files/FileAttributes.h"
#include "files/PathErrors.h"
#include "files/FileObject.h"
#include "files/ShareAccess.h"
#include "kernel/FileTime.h"

#include <layer/PathMapping.h>

#include <errhandlingapi.h>
#include <fileapi.h>
#include <handleapi.h>
#include <winerror.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

// Windows reports a seek before the start of the file with this code.
constexpr DWORD kErrorNegativeSeek = 131;

// Looks the handle up as a FileObject; an unknown handle or one of another kind gives null with
// ERROR_INVALID_HANDLE already set, so callers only need to test for null.
std::shared_ptr<win32::FileObject> FileOf(HANDLE handle)
{
    auto file = win32::ReferenceHandleAs<win32::FileObject>(handle);
    if (!file)
        SetLastError(ERROR_INVALID_HANDLE);
    return file;
}

// Returns a new handle for a mapped Linux path; on success the last error is ERROR_SUCCESS, or
// ERROR_ALREADY_EXISTS when CREATE_ALWAYS or OPEN_ALWAYS found the file already there.
HANDLE OpenMappedFile(const std::string& path, DWORD access, DWORD share, DWORD disposition, DWORD flags)
{
    if (path.empty())
        return INVALID_HANDLE_VALUE; // The mapping has set the error.

    // The sharing rules come first: an open they refuse truncates nothing.
    auto shareLock = win32::ShareAccess::Lock();
    auto wanted = win32::ShareAccess::Wanted::FromAccess(access);
    // The lock object above lives until this function returns, so this check and the Enter that
    // records the new open both run while it is held.
    if (!win32::ShareAccess::MayOpen(path.c_str(), wanted, share)) {
        SetLastError(ERROR_SHARING_VIOLATION);
        return INVALID_HANDLE_VALUE;
    }

    // The access the caller asked for.
    bool readable = access & (GENERIC_READ | GENERIC_ALL | FILE_READ_DATA);
    // Plain write access wins over append: GENERIC_WRITE with FILE_APPEND_DATA gives an ordinary
    // writable descriptor, and only FILE_APPEND_DATA on its own gives O_APPEND.
    bool writeData = access & (GENERIC_WRITE | GENERIC_ALL | FILE_WRITE_DATA);
    bool appendOnly = !writeData && (access & FILE_APPEND_DATA);
    bool writable = writeData || appendOnly;
    // Examples: GENERIC_READ alone gives O_RDONLY; GENERIC_READ with FILE_APPEND_DATA gives O_RDWR
    // with O_APPEND; an access of 0 still opens O_RDONLY, but readable is false, so ReadFile
    // refuses it.
    int mode = readable && writable ? O_RDWR : (writable ? O_WRONLY : O_RDONLY);
    if (appendOnly)
        mode |= O_APPEND;
    // O_CLOEXEC keeps the descriptor out of programs started with exec.
    mode |= O_CLOEXEC;

    // The creation disposition. Creating exclusively first tells an
    // existing file from a new one without a race, so ERROR_ALREADY_EXISTS
    // is reported exactly when Windows reports it.
    struct stat st;
    // A directory opens only with FILE_FLAG_BACKUP_SEMANTICS; CREATE_NEW on one reports
    // ERROR_FILE_EXISTS and any other refused open ERROR_ACCESS_DENIED.
    if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        if (!(flags & FILE_FLAG_BACKUP_SEMANTICS) || disposition == CREATE_NEW) {
            SetLastError(disposition == CREATE_NEW ? ERROR_FILE_EXISTS : ERROR_ACCESS_DENIED);
            return INVALID_HANDLE_VALUE;
        }
        // The directory is opened read-only whatever access was asked, and its FileObject is
        // neither readable nor writable and has no delete-on-close path, so ReadFile, WriteFile
        // and SetEndOfFile refuse it.
        int descriptor = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (descriptor < 0) {
            win32::SetLastErrorForPath(errno, path);
            return INVALID_HANDLE_VALUE;
        }
        uint64_t ticket = win32::ShareAccess::Enter(descriptor, wanted, share);
        SetLastError(ERROR_SUCCESS);
        return win32::InsertHandle(std::make_shared<win32::FileObject>(descriptor, false, false, std::string(), ticket));
    }
    int descriptor = -1;
    // Stays ERROR_SUCCESS unless the exclusive create below finds an existing file for
    // CREATE_ALWAYS or OPEN_ALWAYS.
    DWORD successCode = ERROR_SUCCESS;
    switch (disposition) {
    case CREATE_NEW:
        // Only EEXIST is turned into ERROR_FILE_EXISTS here; any other failure goes on to the
        // errno mapping after the switch.
        descriptor = open(path.c_str(), mode | O_CREAT | O_EXCL, win32::kCreatedFileMode);
        if (descriptor < 0 && errno == EEXIST) {
            SetLastError(ERROR_FILE_EXISTS);
            return INVALID_HANDLE_VALUE;
        }
        break;
    case CREATE_ALWAYS:
    case OPEN_ALWAYS:
        // Trace for CREATE_ALWAYS on an existing file: the O_EXCL open fails with EEXIST, the
        // second open adds O_TRUNC and empties it, and the call succeeds with
        // ERROR_ALREADY_EXISTS; OPEN_ALWAYS reopens without O_TRUNC and keeps the content.
        descriptor = open(path.c_str(), mode | O_CREAT | O_EXCL, win32::kCreatedFileMode);
        if (descriptor < 0 && errno == EEXIST) {
            successCode = ERROR_ALREADY_EXISTS;
            // No mode argument is passed since this open has no O_CREAT; if the file is gone by
            // now, this open fails with ENOENT and is reported after the switch.
            descriptor = open(path.c_str(), mode | (disposition == CREATE_ALWAYS ? O_TRUNC : 0));
        }
        break;
    case OPEN_EXISTING:
        descriptor = open(path.c_str(), mode);
        break;
    case TRUNCATE_EXISTING:
        // Truncation needs write access; refusing here, before any open, leaves the file
        // untouched.
        if (!writable) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return INVALID_HANDLE_VALUE;
        }
        descriptor = open(path.c_str(), mode | O_TRUNC);
        break;
    // Any other disposition value is rejected.
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    // Any failed open ends here, e.g. OPEN_EXISTING on a missing file, with the errno mapped
    // together with the path.
    if (descriptor < 0) {
        win32::SetLastErrorForPath(errno, path);
        return INVALID_HANDLE_VALUE;
    }
    // An existing file whose content is replaced is as good as created.
    if (disposition == CREATE_ALWAYS || disposition == TRUNCATE_EXISTING)
        win32::ClearExecutePermission(descriptor);
    // Only the path is stored; the FileObject destructor unlinks it once the last reference to the
    // object is released.
    std::string deleteOnClose = (flags & FILE_FLAG_DELETE_ON_CLOSE) ? path : std::string();
    // The ticket ties this open to the share bookkeeping; the FileObject destructor leaves it.
    uint64_t ticket = win32::ShareAccess::Enter(descriptor, wanted, share);
    HANDLE handle =
        win32::InsertHandle(std::make_shared<win32::FileObject>(descriptor, readable, writable, deleteOnClose, ticket));
    SetLastError(successCode);
    return handle;
}

// Where an overlapped read or write starts; without the structure the
// file's own position is used and this is not read.
off_t OverlappedOffset(const OVERLAPPED* overlapped)
{
    // Example: OffsetHigh 1 and Offset 0x10 give 0x100000010, that is 4294967312.
    if (!overlapped)
        return 0;
    return static_cast<off_t>((static_cast<uint64_t>(overlapped->OffsetHigh) << 32) | overlapped->Offset);
}

} // namespace

HANDLE WINAPI CreateFileA(LPCSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode, LPSECURITY_ATTRIBUTES,
                          DWORD dwCreationDisposition, DWORD dwFlagsAndAttributes, HANDLE)
{
    return OpenMappedFile(win32::MapWindowsPath(lpFileName), dwDesiredAccess, dwShareMode, dwCreationDisposition,
                          dwFlagsAndAttributes);
}

HANDLE WINAPI CreateFileW(LPCWSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode, LPSECURITY_ATTRIBUTES,
                          DWORD dwCreationDisposition, DWORD dwFlagsAndAttributes, HANDLE)
{
    return OpenMappedFile(win32::MapWindowsPath(lpFileName), dwDesiredAccess, dwShareMode, dwCreationDisposition,
                          dwFlagsAndAttributes);
}

BOOL WINAPI ReadFile(HANDLE hFile, LPVOID lpBuffer, DWORD nNumberOfBytesToRead, LPDWORD lpNumberOfBytesRead,
                     LPOVERLAPPED lpOverlapped)
{
    // Zeroed before any check, so a call that fails early never leaves an old count behind.
    if (lpNumberOfBytesRead)
        *lpNumberOfBytesRead = 0;
    auto file = FileOf(hFile);
    if (!file)
        return FALSE;
    if (!file->IsReadable()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    // A null buffer is accepted only for a read of zero bytes.
    if (!lpBuffer && nNumberOfBytesToRead) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // A read of a disk file returns everything up to the end; only the end
    // of the file makes it short.
    auto* bytes = static_cast<char*>(lpBuffer);
    // The offset is taken once; each pass adds done, so after a short pread of 100 of 300 bytes at
    // 1000 the next one reads 200 at 1100.
    const off_t offset = OverlappedOffset(lpOverlapped);
    DWORD done = 0;
    while (done < nNumberOfBytesToRead) {
        // With an OVERLAPPED, pread reads at its offset and leaves the file position alone;
        // without one, read advances the position. Either way the call completes before returning.
        ssize_t count = lpOverlapped ? pread(file->Descriptor(), bytes + done, nNumberOfBytesToRead - done, offset + done)
                                     : read(file->Descriptor(), bytes + done, nNumberOfBytesToRead - done);
        // A read interrupted by a signal is retried.
        if (count < 0 && errno == EINTR)
            continue;
        // On an error the bytes already read are still reported through the count.
        if (count < 0) {
            SetLastError(win32::ErrorFromErrno(errno));
            if (lpNumberOfBytesRead)
                *lpNumberOfBytesRead = done;
            return FALSE;
        }
        // End of file: the call still returns TRUE, with a short count or even zero.
        if (count == 0)
            break;
        // count is at most the remainder passed, which is a DWORD, so the cast keeps its value.
        done += static_cast<DWORD>(count);
    }
    if (lpNumberOfBytesRead)
        *lpNumberOfBytesRead = done;
    // InternalHigh holds the number of bytes transferred, as in Windows' OVERLAPPED.
    if (lpOverlapped)
        lpOverlapped->InternalHigh = done;
    return TRUE;
}

BOOL WINAPI WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite, LPDWORD lpNumberOfBytesWritten,
                      LPOVERLAPPED lpOverlapped)
{
    if (lpNumberOfBytesWritten)
        *lpNumberOfBytesWritten = 0;
    auto file = FileOf(hFile);
    if (!file)
        return FALSE;
    if (!file->IsWritable()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (!lpBuffer && nNumberOfBytesToWrite) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const auto* bytes = static_cast<const char*>(lpBuffer);
    const off_t offset = OverlappedOffset(lpOverlapped);
    DWORD done = 0;
    while (done < nNumberOfBytesToWrite) {
        ssize_t count = lpOverlapped
                            ? pwrite(file->Descriptor(), bytes + done, nNumberOfBytesToWrite - done, offset + done)
                            : write(file->Descriptor(), bytes + done, nNumberOfBytesToWrite - done);
        if (count < 0 && errno == EINTR)
            continue;
        // A write that returns 0 for a nonzero request would loop forever, so it is reported as
        // ERROR_WRITE_FAULT.
        if (count <= 0) {
            SetLastError(count < 0 ? win32::ErrorFromErrno(errno) : ERROR_WRITE_FAULT);
            if (lpNumberOfBytesWritten)
                *lpNumberOfBytesWritten = done;
            return FALSE;
        }
        done += static_cast<DWORD>(count);
    }
    if (lpNumberOfBytesWritten)
        *lpNumberOfBytesWritten = done;
    if (lpOverlapped)
        lpOverlapped->InternalHigh = done;
    return TRUE;
}

BOOL WINAPI SetFilePointerEx(HANDLE hFile, LARGE_INTEGER liDistanceToMove, PLARGE_INTEGER lpNewFilePointer,
                             DWORD dwMoveMethod)
{
    auto file = FileOf(hFile);
    if (!file)
        return FALSE;
    // Any move method other than the three known ones maps to -1 and is rejected.
    int whence = dwMoveMethod == FILE_BEGIN ? SEEK_SET
                 : dwMoveMethod == FILE_CURRENT ? SEEK_CUR
                 : dwMoveMethod == FILE_END     ? SEEK_END
                                                : -1;
    if (whence < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // lseek fails with EINVAL when the new position would be negative, which becomes
    // kErrorNegativeSeek; other errors go through the errno mapping.
    off_t position = lseek(file->Descriptor(), static_cast<off_t>(liDistanceToMove.QuadPart), whence);
    if (position < 0) {
        SetLastError(errno == EINVAL ? kErrorNegativeSeek : win32::ErrorFromErrno(errno));
        return FALSE;
    }
    if (lpNewFilePointer)
        lpNewFilePointer->QuadPart = position;
    return TRUE;
}

DWORD WINAPI SetFilePointer(HANDLE hFile, LONG lDistanceToMove, PLONG lpDistanceToMoveHigh, DWORD dwMoveMethod)
{
    // Without a high part the distance is a signed 32-bit value; with one,
    // the two parts form a signed 64-bit distance.
    LARGE_INTEGER distance;
    // Example: high -1 and low -1 give a distance of -1; high 0 and low -1 give 0xFFFFFFFF, that
    // is 4294967295, forward.
    if (lpDistanceToMoveHigh)
        distance.QuadPart = static_cast<LONGLONG>((static_cast<uint64_t>(static_cast<DWORD>(*lpDistanceToMoveHigh)) << 32) |
                                                  static_cast<DWORD>(lDistanceToMove));
    else
        distance.QuadPart = lDistanceToMove;
    LARGE_INTEGER position;
    if (!SetFilePointerEx(hFile, distance, &position, dwMoveMethod))
        return INVALID_SET_FILE_POINTER;
    // Without a high part the result must fit 32 bits and differ from INVALID_SET_FILE_POINTER, so
    // 0xFFFFFFFE is the largest; the seek above has already moved the position when this fails.
    if (!lpDistanceToMoveHigh && position.QuadPart > 0xFFFFFFFELL) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    if (lpDistanceToMoveHigh)
        *lpDistanceToMoveHigh = position.HighPart;
    // Clearing the error lets a caller with a high part tell a real low part of 0xFFFFFFFF from
    // failure by GetLastError.
    SetLastError(NO_ERROR);
    return position.LowPart;
}

BOOL WINAPI GetFileSizeEx(HANDLE hFile, PLARGE_INTEGER lpFileSize)
{
    auto file = FileOf(hFile);
    if (!file)
        return FALSE;
    struct stat st;
    if (fstat(file->Descriptor(), &st) != 0) {
        SetLastError(win32::ErrorFromErrno(errno));
        return FALSE;
    }
    if (lpFileSize)
        lpFileSize->QuadPart = st.st_size;
    return TRUE;
}

DWORD WINAPI GetFileSize(HANDLE hFile, LPDWORD lpFileSizeHigh)
{
    LARGE_INTEGER size;
    // INVALID_FILE_SIZE is also a valid low part, so on success the last error is cleared below to
    // tell the two apart.
    if (!GetFileSizeEx(hFile, &size))
        return INVALID_FILE_SIZE;
    if (lpFileSizeHigh)
        *lpFileSizeHigh = static_cast<DWORD>(size.HighPart);
    SetLastError(NO_ERROR);
    return size.LowPart;
}

// Character devices report FILE_TYPE_CHAR, pipes and sockets FILE_TYPE_PIPE, and all else,
// directories included, FILE_TYPE_DISK; an unknown handle or failed fstat gives FILE_TYPE_UNKNOWN.
DWORD WINAPI GetFileType(HANDLE hFile)
{
    auto file = FileOf(hFile);
    struct stat st;
    if (!file || fstat(file->Descriptor(), &st) != 0)
        return FILE_TYPE_UNKNOWN;
    SetLastError(NO_ERROR);
    if (S_ISCHR(st.st_mode))
        return FILE_TYPE_CHAR;
    if (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode))
        return FILE_TYPE_PIPE;
    return FILE_TYPE_DISK;
}

BOOL WINAPI GetFileTime(HANDLE hFile, LPFILETIME lpCreationTime, LPFILETIME lpLastAccessTime,
                        LPFILETIME lpLastWriteTime)
{
    auto file = FileOf(hFile);
    if (!file)
        return FALSE;
    struct stat st;
    if (fstat(file->Descriptor(), &st) != 0) {
        SetLastError(win32::ErrorFromErrno(errno));
        return FALSE;
    }
    // Linux keeps no creation time in stat; the status change time is the
    // closest there is, as Wine reports it too.
    if (lpCreationTime)
        *lpCreationTime = win32::TimespecToFileTime(st.st_ctim);
    if (lpLastAccessTime)
        *lpLastAccessTime = win32::TimespecToFileTime(st.st_atim);
    if (lpLastWriteTime)
        *lpLastWriteTime = win32::TimespecToFileTime(st.st_mtim);
    return TRUE;
}

BOOL WINAPI SetEndOfFile(HANDLE hFile)
{
    auto file = FileOf(hFile);
    if (!file)
        return FALSE;
    if (!file->IsWritable()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    // Seeking 0 from SEEK_CUR reads the position without moving it; ftruncate then cuts the file
    // there, or extends it with zeros when the position is past the end.
    off_t position = lseek(file->Descriptor(), 0, SEEK_CUR);
    if (position < 0 || ftruncate(file->Descriptor(), position) != 0) {
        SetLastError(win32::ErrorFromErrno(errno));
        return FALSE;
    }
    return TRUE;
}

BOOL WINAPI FlushFileBuffers(HANDLE hFile)
{
    auto file = FileOf(hFile);
    if (!file)
        return FALSE;
    if (!file->IsWritable()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    // EINVAL, returned for descriptors that cannot be synced, counts as success.
    if (fdatasync(file->Descriptor()) != 0 && errno != EINVAL) {
        SetLastError(win32::ErrorFromErrno(errno));
        return FALSE;
    }
    return TRUE;
}

LONG WINAPI CompareFileTime(const FILETIME* lpFileTime1, const FILETIME* lpFileTime2)
{
    // Both times are compared as 64-bit tick counts: -1 when the first is earlier, 1 when later, 0
    // when equal.
    uint64_t a = win32::FileTimeToTicks(*lpFileTime1);
    uint64_t b = win32::FileTimeToTicks(*lpFileTime2);
    return a < b ? -1 : (a > b ? 1 : 0);
}
