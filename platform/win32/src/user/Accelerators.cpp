// Accelerator tables: CreateAcceleratorTableW, CopyAcceleratorTableW and
// DestroyAcceleratorTable.
//
// A table is a copy of the entries it was made from. Nothing here translates
// keys with them: the framework hands tables to in-place objects, which read
// them back. Handles are never reused, so a destroyed table's handle simply
// stays unknown.
#include <windows.h>

#include <map>
#include <mutex>
#include <vector>

namespace {

struct AcceleratorTables {
    std::mutex lock;
    std::map<HACCEL, std::vector<ACCEL>> tables;
    ULONG_PTR next = 0x38000000;
};

AcceleratorTables& Tables()
{
    static auto* tables = new AcceleratorTables;
    return *tables;
}

} // namespace

HACCEL WINAPI CreateAcceleratorTableW(LPACCEL paccel, int cAccel)
{
    if (!paccel || cAccel <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::vector<ACCEL> entries(paccel, paccel + cAccel);
    // The top bit of the flags byte marks a table's last entry in resource
    // form; a table keeps only the seven flag bits.
    for (ACCEL& entry : entries)
        entry.fVirt &= 0x7F;
    AcceleratorTables& tables = Tables();
    std::lock_guard guard(tables.lock);
    auto handle = reinterpret_cast<HACCEL>(tables.next);
    tables.next += 4;
    tables.tables.emplace(handle, std::move(entries));
    return handle;
}

int WINAPI CopyAcceleratorTableW(HACCEL hAccelSrc, LPACCEL lpAccelDst, int cAccelEntries)
{
    AcceleratorTables& tables = Tables();
    std::lock_guard guard(tables.lock);
    auto it = tables.tables.find(hAccelSrc);
    if (it == tables.tables.end())
        return 0;
    const std::vector<ACCEL>& entries = it->second;
    if (!lpAccelDst)
        return static_cast<int>(entries.size());
    // The size is unsigned to Windows: a negative one copies the whole table.
    size_t count = entries.size();
    if (static_cast<unsigned>(cAccelEntries) < count)
        count = static_cast<unsigned>(cAccelEntries);
    for (size_t i = 0; i < count; ++i)
        lpAccelDst[i] = entries[i];
    return static_cast<int>(count);
}

BOOL WINAPI DestroyAcceleratorTable(HACCEL hAccel)
{
    AcceleratorTables& tables = Tables();
    std::lock_guard guard(tables.lock);
    return tables.tables.erase(hAccel) ? TRUE : FALSE;
}
