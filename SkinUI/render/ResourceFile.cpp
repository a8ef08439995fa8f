/*
 * Reads a resource file whole into a malloc'd block. Read goes to the zip archive whenever a zip
 * name is set; otherwise it joins the resource folder and the name and hands the path to ReadPath.
 * Both readers check in the same order: open, empty, size limit, allocation, then the read or
 * inflate itself. On any failure *ppBytes stays null and *pdwSize stays zero, and any block
 * already taken is freed.
 */
#include "SkinUI/render/ResourceFile.h"

#include "SkinUI/render/ResourceLocation.h"
#include "SkinUI/render/ZipArchive.h"

#include <cstdlib>

namespace SkinUI {

CResourceFile::Status CResourceFile::Read(LPCWSTR name, DWORD dwMaxSize, BYTE** ppBytes, DWORD* pdwSize)
{
    *ppBytes = nullptr;
    *pdwSize = 0;
    // Once a zip name is set the folder is never consulted, even when the archive lacks the entry.
    if (!CResourceLocation::GetResourceZip().IsEmpty())
        return ReadFromZip(name, dwMaxSize, ppBytes, pdwSize);
    CSkinString path = CResourceLocation::GetResourcePath() + name;
    return ReadPath(path, dwMaxSize, ppBytes, pdwSize);
}

CResourceFile::Status CResourceFile::ReadPath(LPCWSTR path, DWORD dwMaxSize, BYTE** ppBytes, DWORD* pdwSize)
{
    *ppBytes = nullptr;
    *pdwSize = 0;
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return Status::CannotOpenFile;
    DWORD sizeHigh = 0;
    DWORD size = GetFileSize(file, &sizeHigh);
    Status status = Status::Ok;
    BYTE* bytes = nullptr;
    // INVALID_FILE_SIZE is also a valid low word, so only GetLastError separates failure from a
    // large size. Any nonzero high word means at least 4 GiB, which is refused as TooLarge.
    if (size == INVALID_FILE_SIZE && GetLastError() != NO_ERROR)
        status = Status::CannotRead;
    else if (size == 0 && sizeHigh == 0)
        status = Status::Empty;
    else if (sizeHigh != 0 || size > dwMaxSize)
        status = Status::TooLarge;
    else if (!(bytes = static_cast<BYTE*>(malloc(size))))
        status = Status::OutOfMemory;
    else {
        DWORD read = 0;
        // A short read counts as failure, so a caller never receives a partly filled block.
        if (!ReadFile(file, bytes, size, &read, nullptr) || read != size)
            status = Status::CannotRead;
    }
    CloseHandle(file);
    if (status != Status::Ok) {
        free(bytes);
        return status;
    }
    *ppBytes = bytes;
    *pdwSize = size;
    return Status::Ok;
}

CResourceFile::Status CResourceFile::ReadFromZip(LPCWSTR name, DWORD dwMaxSize, BYTE** ppBytes, DWORD* pdwSize)
{
    CZipArchive* archive = nullptr;
    bool ownArchive = false;
    // A cached archive is borrowed from CResourceLocation and stays open. Otherwise the archive is
    // opened for this one read and deleted below.
    if (CResourceLocation::IsCachedResourceZip()) {
        archive = CZipArchive::FromHandle(CResourceLocation::GetResourceZipHandle());
    } else {
        CSkinString zipPath = CResourceLocation::GetResourcePath() + CResourceLocation::GetResourceZip().GetData();
        archive = CZipArchive::OpenFile(zipPath);
        ownArchive = true;
    }
    if (!archive)
        return Status::CannotOpenZip;

    Status status = Status::Ok;
    BYTE* bytes = nullptr;
    ULONGLONG size = 0;
    if (!archive->FindEntry(name, &size))
        status = Status::NotInZip;
    else if (size == 0)
        status = Status::Empty;
    else if (size > dwMaxSize)
        status = Status::TooLarge;
    else if (!(bytes = static_cast<BYTE*>(malloc(static_cast<size_t>(size)))))
        status = Status::OutOfMemory;
    else {
        DWORD result = archive->Unzip(bytes, static_cast<DWORD>(size));
        // ZR_MORE is accepted: the entry inflated past its directory size, and the buffer holds
        // exactly its first size bytes.
        if (result != ZR_OK && result != ZR_MORE)
            status = Status::CannotUnzip;
    }
    if (ownArchive)
        delete archive;
    if (status != Status::Ok) {
        free(bytes);
        return status;
    }
    *ppBytes = bytes;
    *pdwSize = static_cast<DWORD>(size);
    return Status::Ok;
}

} // namespace SkinUI
