/*
 * Turns the errno of a failed call on a mapped Linux path into a Windows last error, probing the
 * disk only for ENOENT to tell a missing file from a missing folder.
 */
#include "files/PathErrors.h"

#include "files/PathComponents.h"
#include "kernel/ErrnoMapping.h"

#include <errhandlingapi.h>
#include <winerror.h>

#include <sys/stat.h>

#include <cerrno>

namespace win32 {

void SetLastErrorForPath(int error, const std::string& linuxPath)
{
    if (error == ENOENT) {
        std::string folder = LinuxParentFolder(linuxPath);
        struct stat st;
        bool folderExists = stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
        SetLastError(folderExists ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND);
        return;
    }
    SetLastError(ErrorFromErrno(error));
}

} // namespace win32
