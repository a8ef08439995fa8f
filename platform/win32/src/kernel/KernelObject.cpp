#include "kernel/KernelObject.h"
#include "kernel/HandleTable.h"

#include <winerror.h>
#include <errhandlingapi.h>
#include <handleapi.h>
#include <minwinbase.h>

namespace win32 {

namespace {

HandleTable<KernelObject>& Table()
{
    // Never destroyed: detached threads may still close handles while the
    // process exits.
    static auto* table = new HandleTable<KernelObject>(0x100);
    return *table;
}

} // namespace

DWORD KernelObject::Wait(DWORD)
{
    SetLastError(ERROR_INVALID_HANDLE);
    return WAIT_FAILED;
}

HANDLE InsertHandle(std::shared_ptr<KernelObject> object)
{
    return reinterpret_cast<HANDLE>(Table().Insert(std::move(object)));
}

std::shared_ptr<KernelObject> ReferenceHandle(HANDLE handle)
{
    return Table().Reference(reinterpret_cast<UINT_PTR>(handle));
}

bool RemoveHandle(HANDLE handle)
{
    return Table().Remove(reinterpret_cast<UINT_PTR>(handle));
}

} // namespace win32

// Pseudo-handles (GetCurrentProcess, GetCurrentThread) are negative values
// that never enter the table; closing one is a harmless no-op as on Windows.
static bool IsPseudoHandle(HANDLE handle)
{
    auto value = reinterpret_cast<LONG_PTR>(handle);
    return value < 0 && value >= -6;
}

BOOL WINAPI CloseHandle(HANDLE hObject)
{
    if (IsPseudoHandle(hObject))
        return TRUE;
    if (!win32::RemoveHandle(hObject)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

BOOL WINAPI DuplicateHandle(HANDLE, HANDLE hSourceHandle, HANDLE, LPHANDLE lpTargetHandle, DWORD, BOOL,
                            DWORD dwOptions)
{
    if (!lpTargetHandle) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    auto object = win32::ReferenceHandle(hSourceHandle);
    if (!object)
        return FALSE;
    *lpTargetHandle = win32::InsertHandle(object);
    if (dwOptions & DUPLICATE_CLOSE_SOURCE)
        win32::RemoveHandle(hSourceHandle);
    return TRUE;
}
