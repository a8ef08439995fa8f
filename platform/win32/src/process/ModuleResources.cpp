// FindResource, LoadResource and friends over the modules' resource tables.
// A resource handle is the address of its table entry, and its data is the
// table's own bytes: nothing is copied or freed.
#include "text/TextCodec.h"

#include <layer/ModuleResources.h>
#include <windows.h>

#include <cwchar>
#include <map>
#include <mutex>

namespace {

// The lock is created on the heap and never deleted, so it stays usable even while other static
// objects are being destroyed at exit.
std::mutex& TableLock()
{
    static auto* lock = new std::mutex;
    return *lock;
}

// Tables registered here are looked up before any module's own exported function. The map holds
// only pointers to the tables and never frees them.
std::map<HMODULE, const win32::ModuleResourceTable*>& RegisteredTables()
{
    static auto* tables = new std::map<HMODULE, const win32::ModuleResourceTable*>;
    return *tables;
}

// Lookup order is the registered table first, under the lock, and then the module's exported
// function. The lock is released before GetProcAddress and the call, so those run unlocked. The
// main program is only ever served by a registered table.
const win32::ModuleResourceTable* TableOf(HMODULE module)
{
    {
        std::lock_guard guard(TableLock());
        auto found = RegisteredTables().find(module);
        if (found != RegisteredTables().end())
            return found->second;
    }
    if (module == GetModuleHandleW(nullptr))
        return nullptr;
    auto function = reinterpret_cast<win32::ModuleResourcesFunction>(
        reinterpret_cast<void*>(GetProcAddress(module, "KestrovaModuleResources")));
    return function ? function() : nullptr;
}

// A numeric id, or "#123" written as text, gives its number; other texts 0.
WORD IdOf(LPCWSTR name)
{
    if (IS_INTRESOURCE(name))
        return static_cast<WORD>(reinterpret_cast<ULONG_PTR>(name));
    // A text name, or a lone "#", yields 0, so the caller compares it as text.
    if (name[0] != L'#' || name[1] == L'\0')
        return 0;
    unsigned long id = 0;
    for (LPCWSTR p = name + 1; *p; ++p) {
        // The range check comes before the next multiply, which keeps the running value bounded.
        // "#123" builds 1, 12, 123; "#70000" ends at 70000 and yields 0.
        if (*p < L'0' || *p > L'9' || id > 0xFFFF)
            return 0;
        id = id * 10 + static_cast<unsigned long>(*p - L'0');
    }
    return id <= 0xFFFF ? static_cast<WORD>(id) : 0;
}

bool SameName(LPCWSTR a, LPCWSTR b)
{
    WORD idA = IdOf(a);
    WORD idB = IdOf(b);
    // If either side is numeric, both must carry the same number, so "#12" matches
    // MAKEINTRESOURCE(12). A plain text name never matches a number.
    if (idA != 0 || idB != 0)
        return idA == idB;
    return win32::CompareIgnoringCase(a, b) == 0;
}

} // namespace

namespace win32 {

void RegisterModuleResources(HMODULE module, const ModuleResourceTable* table)
{
    std::lock_guard guard(TableLock());
    // Passing a null table removes the module's registration.
    if (table)
        RegisteredTables()[module] = table;
    else
        RegisteredTables().erase(module);
}

} // namespace win32

HRSRC WINAPI FindResourceW(HMODULE hModule, LPCWSTR lpName, LPCWSTR lpType)
{
    if (!lpName || !lpType) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // A null module means the calling program's own executable.
    const win32::ModuleResourceTable* table = TableOf(hModule ? hModule : GetModuleHandleW(nullptr));
    if (!table || table->count == 0) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return nullptr;
    }
    // This flag records whether any entry had the type, which picks between the two not-found
    // error codes.
    bool typeFound = false;
    for (size_t i = 0; i < table->count; ++i) {
        const win32::ModuleResource& entry = table->entries[i];
        if (!SameName(entry.type, lpType))
            continue;
        typeFound = true;
        // The first entry matching both type and name wins; later duplicates are never returned.
        if (SameName(entry.name, lpName))
            return reinterpret_cast<HRSRC>(const_cast<win32::ModuleResource*>(&entry));
    }
    SetLastError(typeFound ? ERROR_RESOURCE_NAME_NOT_FOUND : ERROR_RESOURCE_TYPE_NOT_FOUND);
    return nullptr;
}

HGLOBAL WINAPI LoadResource(HMODULE, HRSRC hResInfo)
{
    if (!hResInfo) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // The handle is the table entry's address, as handed out by FindResourceW. The module argument
    // plays no part.
    const auto* entry = reinterpret_cast<const win32::ModuleResource*>(hResInfo);
    return const_cast<BYTE*>(entry->data);
}

LPVOID WINAPI LockResource(HGLOBAL hResData)
{
    // LoadResource already returns the data pointer, so locking just returns its argument.
    return hResData;
}

DWORD WINAPI SizeofResource(HMODULE, HRSRC hResInfo)
{
    if (!hResInfo) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return reinterpret_cast<const win32::ModuleResource*>(hResInfo)->size;
}

// Resources are never freed; Windows answers FALSE here as well.
BOOL WINAPI FreeResource(HGLOBAL)
{
    return FALSE;
}
