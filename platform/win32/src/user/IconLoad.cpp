// Icons of modules: LoadImageW for the icon type, and DestroyIcon.
//
// Nothing here draws icons; a window keeps the handles WM_SETICON gives it.
// An icon records which resource it came from and the size it was asked
// for, so each load is a distinct icon, as on Windows without LR_SHARED.
#include <windows.h>

#include <map>
#include <mutex>

namespace {

struct Icon {
    HMODULE module;
    int width;
    int height;
};

struct IconTable {
    std::mutex lock;
    std::map<HICON, Icon> icons;
    // Icon handles start above the system icons' pseudo handles and are
    // never reused.
    ULONG_PTR next = 0x30000000;
};

IconTable& Icons()
{
    static auto* table = new IconTable;
    return *table;
}

// A group icon resource starts with a directory: reserved 0, type 1, the
// number of images, then 14 bytes per image.
bool IsGroupIconDirectory(const BYTE* data, DWORD size)
{
    if (!data || size < 6)
        return false;
    WORD reserved = static_cast<WORD>(data[0] | (data[1] << 8));
    WORD type = static_cast<WORD>(data[2] | (data[3] << 8));
    WORD count = static_cast<WORD>(data[4] | (data[5] << 8));
    return reserved == 0 && type == 1 && count > 0 && size >= 6u + 14u * count;
}

} // namespace

HANDLE WINAPI LoadImageW(HINSTANCE hInst, LPCWSTR name, UINT type, int cx, int cy, UINT fuLoad)
{
    if (type != IMAGE_ICON || (fuLoad & LR_LOADFROMFILE)) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    HMODULE module = hInst ? hInst : GetModuleHandleW(nullptr);
    HRSRC resource = FindResourceW(module, name, RT_GROUP_ICON);
    if (!resource) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    auto* data = static_cast<const BYTE*>(LockResource(LoadResource(module, resource)));
    if (!IsGroupIconDirectory(data, SizeofResource(module, resource))) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    if (cx == 0)
        cx = (fuLoad & LR_DEFAULTSIZE) ? GetSystemMetrics(SM_CXICON) : 0;
    if (cy == 0)
        cy = (fuLoad & LR_DEFAULTSIZE) ? GetSystemMetrics(SM_CYICON) : 0;
    IconTable& table = Icons();
    std::lock_guard guard(table.lock);
    auto handle = reinterpret_cast<HICON>(table.next);
    table.next += 4;
    table.icons[handle] = Icon{module, cx, cy};
    return handle;
}

BOOL WINAPI DestroyIcon(HICON hIcon)
{
    IconTable& table = Icons();
    std::lock_guard guard(table.lock);
    if (table.icons.erase(hIcon) == 0) {
        SetLastError(ERROR_INVALID_CURSOR_HANDLE);
        return FALSE;
    }
    return TRUE;
}
