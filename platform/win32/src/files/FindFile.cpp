// Listing folders: FindFirstFile, FindNextFile, FindClose.
#include "kernel/ErrnoMapping.h"
#include "files/FileAttributes.h"
#include "kernel/FileTime.h"
#include "files/FindObject.h"
#include "files/PathComponents.h"
#include "text/TextCodec.h"

#include <layer/PathMapping.h>

#include <errhandlingapi.h>
#include <fileapi.h>
#include <handleapi.h>
#include <winerror.h>

#include <dirent.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace win32 {

bool MatchesWildcard(const std::wstring& name, const std::wstring& pattern)
{
    // Only these exact patterns take the shortcut; elsewhere "*.*" needs a dot, so "a*.*" does not
    // match "abc".
    if (pattern == L"*" || pattern == L"*.*")
        return true;
    // Iterative matching with one backtracking point for the last star.
    size_t n = 0, p = 0, starP = std::wstring::npos, starN = 0;
    while (n < name.size()) {
        // '?' stands for exactly one character, never none, and FoldCase makes letters compare
        // without regard to case.
        if (p < pattern.size() && (pattern[p] == L'?' || FoldCase(pattern[p]) == FoldCase(name[n]))) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == L'*') {
            starP = p++;
            starN = n;
        } else if (starP != std::wstring::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // Trailing stars match an empty rest, so "abc" matches "abc*".
    while (p < pattern.size() && pattern[p] == L'*')
        ++p;
    return p == pattern.size();
}

} // namespace win32

namespace {

// Returns the new handle; on success *first is its first entry and object holds the same
// FindObject the handle table does.
HANDLE FindFirst(const std::string& windowsPattern, const win32::FindObject::Entry** first,
                 std::shared_ptr<win32::FindObject>& object)
{
    // Split the pattern into its folder and its last component.
    std::string pattern = win32::LastPathComponent(windowsPattern);
    // folder is all before the last component, separator included.
    std::string folder = windowsPattern.substr(0, windowsPattern.size() - pattern.size());
    if (folder.empty()) {
        // "C:name" is looked for in the drive's root, a bare name here.
        bool driveOnly = windowsPattern.size() >= 2 && windowsPattern[1] == ':';
        folder = driveOnly ? windowsPattern.substr(0, 2) + "\\" : ".";
        pattern = driveOnly ? windowsPattern.substr(2) : windowsPattern;
    }
    // A name with no last component finds nothing.
    if (pattern.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    std::string linuxFolder = win32::MapWindowsPath(folder.c_str());
    // As in OpenMappedFile, an empty mapping result means the error is already set.
    if (linuxFolder.empty())
        return INVALID_HANDLE_VALUE;

    // Collect the matching entries. A drive's root has no "." and
    // ".." entries on Windows.
    DIR* dir = opendir(linuxFolder.c_str());
    if (!dir) {
        // A missing or non-folder directory part is ERROR_PATH_NOT_FOUND, not
        // ERROR_FILE_NOT_FOUND.
        SetLastError(errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : win32::ErrorFromErrno(errno));
        return INVALID_HANDLE_VALUE;
    }
    // A trailing slash is dropped, except from "/" itself, so the root test and the joins below
    // see one form.
    std::string normalFolder = linuxFolder.size() > 1 && linuxFolder.back() == '/' ? linuxFolder.substr(0, linuxFolder.size() - 1) : linuxFolder;
    // A folder counts as a drive's root when it is "/" or its Windows form has three characters,
    // such as "C:\".
    bool isRoot = normalFolder == "/" || win32::UnmapLinuxPath(normalFolder).size() == 3;
    std::wstring widePattern = win32::Utf8ToWide(pattern);
    std::vector<win32::FindObject::Entry> entries;
    // The folder is read once, here; later changes to it never show in FindNextFile.
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (isRoot && (name == "." || name == ".."))
            continue;
        // Names of MAX_PATH bytes or more are skipped, so every kept name fits cFileName with its
        // terminator.
        if (name.size() >= MAX_PATH || !win32::MatchesWildcard(win32::Utf8ToWide(name), widePattern))
            continue;
        win32::FindObject::Entry found;
        found.name = name;
        std::string full = normalFolder == "/" ? "/" + name : normalFolder + "/" + name;
        // stat follows links; a dangling link falls back to lstat, and an entry both fail on is
        // skipped.
        if (stat(full.c_str(), &found.status) != 0 && lstat(full.c_str(), &found.status) != 0)
            continue;
        entries.push_back(std::move(found));
    }
    closedir(dir);
    // With no match no handle is made.
    if (entries.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }

    // Windows file systems list in name order; so do we, for stable results.
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        // Names are compared ignoring case, in their wide form.
        return win32::CompareIgnoringCase(win32::Utf8ToWide(a.name), win32::Utf8ToWide(b.name)) < 0;
    });
    object = std::make_shared<win32::FindObject>(std::move(entries));
    *first = object->Next();
    return win32::InsertHandle(object);
}

template <class FindData>
void FillCommon(const win32::FindObject::Entry& entry, FindData* data)
{
    data->dwFileAttributes = win32::AttributesOf(entry.status, entry.name);
    data->ftCreationTime = win32::TimespecToFileTime(entry.status.st_ctim);
    data->ftLastAccessTime = win32::TimespecToFileTime(entry.status.st_atim);
    data->ftLastWriteTime = win32::TimespecToFileTime(entry.status.st_mtim);
    // Directories report size 0; e.g. 5 GiB, 0x140000000, splits into high 1 and low 0x40000000.
    uint64_t size = S_ISDIR(entry.status.st_mode) ? 0 : static_cast<uint64_t>(entry.status.st_size);
    data->nFileSizeHigh = static_cast<DWORD>(size >> 32);
    data->nFileSizeLow = static_cast<DWORD>(size);
    data->dwReserved0 = 0;
    data->dwReserved1 = 0;
}

void Fill(const win32::FindObject::Entry& entry, WIN32_FIND_DATAA* data)
{
    FillCommon(entry, data);
    std::memset(data->cFileName, 0, sizeof data->cFileName);
    // The buffer is zeroed first and at most MAX_PATH - 1 bytes are copied, so the name is always
    // terminated; no short name is given.
    std::memcpy(data->cFileName, entry.name.data(), std::min<size_t>(entry.name.size(), MAX_PATH - 1));
    data->cAlternateFileName[0] = 0;
}

void Fill(const win32::FindObject::Entry& entry, WIN32_FIND_DATAW* data)
{
    FillCommon(entry, data);
    std::wstring name = win32::Utf8ToWide(entry.name);
    std::wmemset(data->cFileName, 0, MAX_PATH);
    // The wide form can be shorter than the UTF-8 one, so the limit applies to wide characters
    // here.
    std::wmemcpy(data->cFileName, name.data(), std::min<size_t>(name.size(), MAX_PATH - 1));
    data->cAlternateFileName[0] = 0;
}

template <class FindData>
HANDLE FindFirstInto(const std::string& pattern, FindData* data)
{
    // A null data pointer is refused before any handle is made.
    if (!data) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    const win32::FindObject::Entry* first = nullptr;
    std::shared_ptr<win32::FindObject> object;
    HANDLE handle = FindFirst(pattern, &first, object);
    if (handle != INVALID_HANDLE_VALUE)
        Fill(*first, data);
    return handle;
}

template <class FindData>
BOOL FindNextInto(HANDLE handle, FindData* data)
{
    auto object = win32::ReferenceHandleAs<win32::FindObject>(handle);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    const auto* entry = object->Next();
    if (!entry) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    // With null data the entry is still used up.
    if (data)
        Fill(*entry, data);
    return TRUE;
}

} // namespace

HANDLE WINAPI FindFirstFileA(LPCSTR lpFileName, LPWIN32_FIND_DATAA lpFindFileData)
{
    if (!lpFileName) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    return FindFirstInto(lpFileName, lpFindFileData);
}

HANDLE WINAPI FindFirstFileW(LPCWSTR lpFileName, LPWIN32_FIND_DATAW lpFindFileData)
{
    if (!lpFileName) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    return FindFirstInto(win32::WideToUtf8(lpFileName), lpFindFileData);
}

BOOL WINAPI FindNextFileA(HANDLE hFindFile, LPWIN32_FIND_DATAA lpFindFileData)
{
    return FindNextInto(hFindFile, lpFindFileData);
}

BOOL WINAPI FindNextFileW(HANDLE hFindFile, LPWIN32_FIND_DATAW lpFindFileData)
{
    return FindNextInto(hFindFile, lpFindFileData);
}

BOOL WINAPI FindClose(HANDLE hFindFile)
{
    // The kind is checked first, so a file handle passed here is refused and stays open.
    if (!win32::ReferenceHandleAs<win32::FindObject>(hFindFile) || !win32::RemoveHandle(hFindFile)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}
