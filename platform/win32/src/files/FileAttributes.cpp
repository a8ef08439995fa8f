/*
 * Derives Windows attribute bits from stat results, and strips execute bits with kCreatedFileMode
 * as the mask.
 */
#include "files/FileAttributes.h"

#include <sys/stat.h>

namespace win32 {

DWORD AttributesOf(const struct stat& st, const std::string& name)
{
    DWORD attributes = S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE;
    if (!(st.st_mode & S_IWUSR))
        attributes |= FILE_ATTRIBUTE_READONLY;
    // "." and ".." are never hidden; ".profile" is.
    if (name.size() > 1 && name[0] == '.' && name != "..")
        attributes |= FILE_ATTRIBUTE_HIDDEN;
    return attributes;
}

void ClearExecutePermission(int descriptor)
{
    struct stat st;
    if (fstat(descriptor, &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 0111))
        fchmod(descriptor, st.st_mode & kCreatedFileMode);
}

} // namespace win32
