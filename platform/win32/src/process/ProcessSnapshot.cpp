// The tool-help snapshot: a list of the running processes taken at one moment
// and walked with Process32First / Process32Next.
#include "kernel/KernelObject.h"
#include "process/ProcessImage.h"
#include "text/TextCodec.h"

#include <errhandlingapi.h>
#include <tlhelp32.h>
#include <winerror.h>

#include <algorithm>
#include <mutex>

namespace {

// Holds the process list copied when the snapshot is made, plus a cursor. The list is never
// changed afterwards, so the lock guards only the cursor, and threads sharing one handle each get
// distinct entries.
class SnapshotObject final : public win32::KernelObject {
public:
    explicit SnapshotObject(std::vector<win32::ProcessEntry> entries)
        : m_entries(std::move(entries))
    {
    }

    // The entry at the cursor after moving it (first: back to the start).
    const win32::ProcessEntry* Step(bool first)
    {
        std::lock_guard guard(m_lock);
        // Resetting here lets Process32First restart a walk at any point.
        if (first)
            m_next = 0;
        if (m_next >= m_entries.size())
            return nullptr;
        // The vector is never resized after construction, so the pointer stays valid while the
        // caller holds its reference to the object.
        return &m_entries[m_next++];
    }

private:
    std::mutex m_lock;
    std::vector<win32::ProcessEntry> m_entries;
    size_t m_next = 0;
};

// Fields with no known value are zero. The priority base is the fixed 8 that
// NtQueryInformationProcess also reports.
template <class Entry>
void FillFixedFields(Entry& out, const win32::ProcessEntry& entry)
{
    out.cntUsage = 0;
    out.th32ProcessID = static_cast<DWORD>(entry.pid);
    out.th32DefaultHeapID = 0;
    out.th32ModuleID = 0;
    out.cntThreads = entry.threads;
    out.th32ParentProcessID = static_cast<DWORD>(entry.parentPid);
    out.pcPriClassBase = 8;
    out.dwFlags = 0;
}

template <class Entry, class Fill>
BOOL StepSnapshot(HANDLE snapshot, Entry* out, bool first, Fill fill)
{
    // The caller must set dwSize to at least the structure's size; a smaller value is refused
    // before the snapshot is looked up.
    if (!out || out->dwSize < sizeof(Entry)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    auto object = win32::ReferenceHandleAs<SnapshotObject>(snapshot);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    const win32::ProcessEntry* entry = object->Step(first);
    if (!entry) {
        // Past the last entry the walk fails with ERROR_NO_MORE_FILES, which ends the caller's
        // loop.
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    FillFixedFields(*out, *entry);
    fill(*out, *entry);
    return TRUE;
}

void FillWide(PROCESSENTRY32W& out, const win32::ProcessEntry& entry)
{
    // The name is converted to UTF-16 and cut to MAX_PATH - 1 units so the terminator fits; a
    // 300-unit name keeps 259.
    std::wstring name = win32::Utf8ToWide(entry.imageName);
    size_t length = std::min<size_t>(name.size(), MAX_PATH - 1);
    std::copy(name.begin(), name.begin() + static_cast<std::ptrdiff_t>(length), out.szExeFile);
    out.szExeFile[length] = 0;
}

void FillNarrow(PROCESSENTRY32& out, const win32::ProcessEntry& entry)
{
    // The narrow copy keeps UTF-8 bytes. After the cut, it steps back while the first dropped byte
    // is a continuation byte (10xxxxxx), so no character is split. If indices 257 to 259 hold one
    // three-byte character, length falls from 259 to 257.
    size_t length = std::min<size_t>(entry.imageName.size(), MAX_PATH - 1);
    while (length > 0 && length < entry.imageName.size()
           && (static_cast<unsigned char>(entry.imageName[length]) & 0xC0) == 0x80)
        --length;
    std::copy(entry.imageName.begin(), entry.imageName.begin() + static_cast<std::ptrdiff_t>(length), out.szExeFile);
    out.szExeFile[length] = 0;
}

} // namespace

HANDLE WINAPI CreateToolhelp32Snapshot(DWORD dwFlags, DWORD)
{
    // Only the process list is kept; a snapshot asked for other lists alone
    // holds no processes.
    std::vector<win32::ProcessEntry> entries;
    // Without TH32CS_SNAPPROCESS the handle is still created, with an empty list.
    if (dwFlags & TH32CS_SNAPPROCESS)
        entries = win32::ListProcesses();
    return win32::InsertHandle(std::make_shared<SnapshotObject>(std::move(entries)));
}

BOOL WINAPI Process32FirstW(HANDLE hSnapshot, LPPROCESSENTRY32W lppe)
{
    return StepSnapshot(hSnapshot, lppe, true, FillWide);
}

BOOL WINAPI Process32NextW(HANDLE hSnapshot, LPPROCESSENTRY32W lppe)
{
    return StepSnapshot(hSnapshot, lppe, false, FillWide);
}

BOOL WINAPI Process32First(HANDLE hSnapshot, LPPROCESSENTRY32 lppe)
{
    return StepSnapshot(hSnapshot, lppe, true, FillNarrow);
}

BOOL WINAPI Process32Next(HANDLE hSnapshot, LPPROCESSENTRY32 lppe)
{
    return StepSnapshot(hSnapshot, lppe, false, FillNarrow);
}
