// Reads a whole file of the skin's resources into memory: from the resource
// folder, or from the resource zip archive when one is set (the archive
// held open, or opened for this one read). Skin documents and images are
// both read this way.
#pragma once

#include <windows.h>

namespace SkinUI {

class CResourceFile {
public:
    enum class Status {
        Ok,
        CannotOpenFile,
        CannotOpenZip,
        NotInZip,
        Empty,
        TooLarge,
        CannotRead,
        CannotUnzip,
        OutOfMemory,
    };

    // name is relative to the resource folder, or an entry of the archive
    // (found ignoring case). On success *ppBytes is a block of *pdwSize bytes
    // that the caller frees with free(). Files larger than dwMaxSize are
    // refused (TooLarge) by the size the folder or the archive's directory
    // gives, before any memory is taken or anything is inflated; an entry
    // that inflates to more than its directory said is cut at that size.
    static Status Read(LPCWSTR name, DWORD dwMaxSize, BYTE** ppBytes, DWORD* pdwSize);
    // The same for a path of its own (absolute, or relative to the current
    // folder), never through the archive.
    static Status ReadPath(LPCWSTR path, DWORD dwMaxSize, BYTE** ppBytes, DWORD* pdwSize);

private:
    static Status ReadFromZip(LPCWSTR name, DWORD dwMaxSize, BYTE** ppBytes, DWORD* pdwSize);
};

} // namespace SkinUI
