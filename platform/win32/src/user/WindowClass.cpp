// Window classes: registration, lookup by name or atom, class data.
#include "user/UserState.h"
#include "user/SystemClasses.h"

#include "text/TextCodec.h"

#include <cstring>

namespace win32::user {

namespace {

// Holds every registered class in registration order. Each new class name takes the next atom,
// counting up from nextAtom; a name already registered by another module reuses that class's atom
// instead.
struct ClassTable {
    std::vector<std::shared_ptr<WindowClass>> classes;
    ATOM nextAtom = 0xC000;
};

ClassTable& Classes()
{
    // The table is allocated once and never deleted, so no destructor runs on it at exit.
    static ClassTable* table = new ClassTable;
    return *table;
}

// An IS_INTRESOURCE name carries an atom in the pointer value, so it is matched against the atom.
// Any other name is compared as a string, ignoring case.
bool NameMatches(const WindowClass& windowClass, LPCWSTR name)
{
    if (IS_INTRESOURCE(name))
        return windowClass.atom == static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(name));
    return CompareIgnoringCase(windowClass.name, name) == 0;
}

} // namespace

// The lookup scans the whole table. A match owned by `instance` returns at once. Otherwise the
// first match is kept, and any later CS_GLOBALCLASS match replaces it. For example, with A (module
// 1), B (module 2, global) and C (module 3), a lookup from module 4 returns B; without B it
// returns A.
std::shared_ptr<WindowClass> FindClassLocked(LPCWSTR name, HINSTANCE instance)
{
    ASSERT_LOCK_HELD(UserLock());
    if (!name)
        return nullptr;
    // A class of the given instance wins over one registered by another
    // module; CS_GLOBALCLASS classes are found from any instance.
    std::shared_ptr<WindowClass> fallback;
    for (auto& windowClass : Classes().classes) {
        if (!NameMatches(*windowClass, name))
            continue;
        if (windowClass->instance == instance)
            return windowClass;
        if (!fallback || (windowClass->style & CS_GLOBALCLASS))
            fallback = windowClass;
    }
    return fallback;
}

} // namespace win32::user

using namespace win32::user;

// Atom names, negative extra sizes, a missing procedure or a wrong cbSize fail before the lock is
// taken.
ATOM WINAPI RegisterClassExW(const WNDCLASSEXW* lpwcx)
{
    if (!lpwcx || lpwcx->cbSize != sizeof(WNDCLASSEXW) || !lpwcx->lpszClassName || !lpwcx->lpfnWndProc ||
        lpwcx->cbClsExtra < 0 || lpwcx->cbWndExtra < 0 || IS_INTRESOURCE(lpwcx->lpszClassName)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    Guard guard(UserLock());
    // Only a clash within the same module is refused. The same name from another module is a
    // separate class that shares the first one's atom.
    for (auto& existing : Classes().classes) {
        if (existing->instance == lpwcx->hInstance && NameMatches(*existing, lpwcx->lpszClassName)) {
            SetLastError(ERROR_CLASS_ALREADY_EXISTS);
            return 0;
        }
    }
    auto windowClass = std::make_shared<WindowClass>();
    windowClass->name = lpwcx->lpszClassName;
    // Classes of the same name share one atom, as the global atom table would.
    for (auto& existing : Classes().classes)
        if (NameMatches(*existing, lpwcx->lpszClassName))
            windowClass->atom = existing->atom;
    if (!windowClass->atom)
        windowClass->atom = Classes().nextAtom++;
    windowClass->style = lpwcx->style;
    windowClass->proc = lpwcx->lpfnWndProc;
    windowClass->clsExtra = lpwcx->cbClsExtra;
    windowClass->wndExtra = lpwcx->cbWndExtra;
    windowClass->instance = lpwcx->hInstance;
    windowClass->icon = lpwcx->hIcon;
    windowClass->iconSmall = lpwcx->hIconSm;
    windowClass->cursor = lpwcx->hCursor;
    windowClass->background = lpwcx->hbrBackground;
    // A menu given by resource id is dropped. Only string menu names are stored, and
    // GetClassInfoExW reports an empty name as null.
    if (lpwcx->lpszMenuName && !IS_INTRESOURCE(lpwcx->lpszMenuName))
        windowClass->menuName = lpwcx->lpszMenuName;
    // The class extra bytes start zeroed, and their size is the bound GetClassLongPtrW and
    // SetClassLongPtrW check.
    windowClass->extra.assign(static_cast<size_t>(lpwcx->cbClsExtra), 0);
    Classes().classes.push_back(windowClass);
    return windowClass->atom;
}

// WNDCLASSW has no small icon, so hIconSm stays null. All checks other than the null pointer are
// left to RegisterClassExW.
ATOM WINAPI RegisterClassW(const WNDCLASSW* lpWndClass)
{
    if (!lpWndClass) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    WNDCLASSEXW ex {};
    ex.cbSize = sizeof(ex);
    ex.style = lpWndClass->style;
    ex.lpfnWndProc = lpWndClass->lpfnWndProc;
    ex.cbClsExtra = lpWndClass->cbClsExtra;
    ex.cbWndExtra = lpWndClass->cbWndExtra;
    ex.hInstance = lpWndClass->hInstance;
    ex.hIcon = lpWndClass->hIcon;
    ex.hCursor = lpWndClass->hCursor;
    ex.hbrBackground = lpWndClass->hbrBackground;
    ex.lpszMenuName = lpWndClass->lpszMenuName;
    ex.lpszClassName = lpWndClass->lpszClassName;
    return RegisterClassExW(&ex);
}

// Only a class of exactly this module is removed; a global class from another module is not.
// windowCount is raised by CreateWindowExW and lowered by FreeWindowLocked, so a class cannot be
// removed while any of its windows exist.
BOOL WINAPI UnregisterClassW(LPCWSTR lpClassName, HINSTANCE hInstance)
{
    Guard guard(UserLock());
    auto& classes = Classes().classes;
    for (auto it = classes.begin(); it != classes.end(); ++it) {
        if ((*it)->instance != hInstance || !NameMatches(**it, lpClassName))
            continue;
        if ((*it)->windowCount > 0) {
            SetLastError(ERROR_CLASS_HAS_WINDOWS);
            return FALSE;
        }
        classes.erase(it);
        return TRUE;
    }
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
}

BOOL WINAPI GetClassInfoExW(HINSTANCE hInstance, LPCWSTR lpszClass, LPWNDCLASSEXW lpwcx)
{
    // System classes are registered before the lookup, so they can be found here.
    EnsureSystemClasses();
    if (!lpwcx) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    Guard guard(UserLock());
    auto windowClass = FindClassLocked(lpszClass, hInstance);
    if (!windowClass) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    lpwcx->style = windowClass->style;
    lpwcx->lpfnWndProc = windowClass->proc;
    lpwcx->cbClsExtra = windowClass->clsExtra;
    lpwcx->cbWndExtra = windowClass->wndExtra;
    lpwcx->hInstance = windowClass->instance;
    lpwcx->hIcon = windowClass->icon;
    lpwcx->hIconSm = windowClass->iconSmall;
    lpwcx->hCursor = windowClass->cursor;
    lpwcx->hbrBackground = windowClass->background;
    // Both string fields point into the class's own strings rather than copies.
    lpwcx->lpszMenuName = windowClass->menuName.empty() ? nullptr : windowClass->menuName.c_str();
    lpwcx->lpszClassName = windowClass->name.c_str();
    // The atom is nonzero for any registered class, so it serves as the TRUE result.
    return windowClass->atom;
}

BOOL WINAPI GetClassInfoW(HINSTANCE hInstance, LPCWSTR lpClassName, LPWNDCLASSW lpWndClass)
{
    WNDCLASSEXW ex {};
    ex.cbSize = sizeof(ex);
    if (!lpWndClass || !GetClassInfoExW(hInstance, lpClassName, &ex))
        return FALSE;
    lpWndClass->style = ex.style;
    lpWndClass->lpfnWndProc = ex.lpfnWndProc;
    lpWndClass->cbClsExtra = ex.cbClsExtra;
    lpWndClass->cbWndExtra = ex.cbWndExtra;
    lpWndClass->hInstance = ex.hInstance;
    lpWndClass->hIcon = ex.hIcon;
    lpWndClass->hCursor = ex.hCursor;
    lpWndClass->hbrBackground = ex.hbrBackground;
    lpWndClass->lpszMenuName = ex.lpszMenuName;
    lpWndClass->lpszClassName = ex.lpszClassName;
    return TRUE;
}

// The name is cut to fit with its terminator. With "Button" and nMaxCount 4, this copies "But",
// writes 0 at index 3 and returns 3. Bad arguments return 0 and write nothing.
int WINAPI GetClassNameW(HWND hWnd, LPWSTR lpClassName, int nMaxCount)
{
    Guard guard(UserLock());
    Window* window = WindowLocked(hWnd);
    if (!window || !lpClassName || nMaxCount <= 0)
        return 0;
    const std::wstring& name = window->windowClass->name;
    int count = std::min<int>(static_cast<int>(name.size()), nMaxCount - 1);
    std::copy_n(name.c_str(), count, lpClassName);
    lpClassName[count] = 0;
    return count;
}

ULONG_PTR WINAPI GetClassLongPtrW(HWND hWnd, int nIndex)
{
    Guard guard(UserLock());
    Window* window = WindowLocked(hWnd);
    if (!window)
        return 0;
    WindowClass& windowClass = *window->windowClass;
    if (nIndex >= 0) {
        // A non-negative index is a byte offset into the class extra bytes, and a whole
        // pointer-sized value must fit. With 16 extra bytes and 8-byte pointers, offsets 0 to 8
        // pass and offset 9 fails. memcpy is used because the offset need not be aligned.
        if (nIndex + sizeof(LONG_PTR) > windowClass.extra.size()) {
            SetLastError(ERROR_INVALID_INDEX);
            return 0;
        }
        ULONG_PTR value = 0;
        std::memcpy(&value, &windowClass.extra[nIndex], sizeof(value));
        return value;
    }
    switch (nIndex) {
    case GCLP_HBRBACKGROUND: return reinterpret_cast<ULONG_PTR>(windowClass.background);
    case GCLP_HCURSOR: return reinterpret_cast<ULONG_PTR>(windowClass.cursor);
    case GCLP_HICON: return reinterpret_cast<ULONG_PTR>(windowClass.icon);
    case GCLP_HICONSM: return reinterpret_cast<ULONG_PTR>(windowClass.iconSmall);
    case GCLP_HMODULE: return reinterpret_cast<ULONG_PTR>(windowClass.instance);
    case GCL_CBWNDEXTRA: return static_cast<ULONG_PTR>(windowClass.wndExtra);
    case GCL_CBCLSEXTRA: return static_cast<ULONG_PTR>(windowClass.clsExtra);
    case GCLP_WNDPROC: return reinterpret_cast<ULONG_PTR>(windowClass.proc);
    case GCL_STYLE: return windowClass.style;
    case GCW_ATOM: return windowClass.atom;
    default: SetLastError(ERROR_INVALID_INDEX); return 0;
    }
}

ULONG_PTR WINAPI SetClassLongPtrW(HWND hWnd, int nIndex, LONG_PTR dwNewLong)
{
    Guard guard(UserLock());
    Window* window = WindowLocked(hWnd);
    if (!window)
        return 0;
    WindowClass& windowClass = *window->windowClass;
    ULONG_PTR old = 0;
    if (nIndex >= 0) {
        if (nIndex + sizeof(LONG_PTR) > windowClass.extra.size()) {
            SetLastError(ERROR_INVALID_INDEX);
            return 0;
        }
        std::memcpy(&old, &windowClass.extra[nIndex], sizeof(old));
        std::memcpy(&windowClass.extra[nIndex], &dwNewLong, sizeof(dwNewLong));
        return old;
    }
    // The lambda returns the old value and casts the new one to the field's own type, which may be
    // a handle, a procedure or the integer style.
    auto swap = [&](auto& field) {
        old = (ULONG_PTR)field;
        field = (std::remove_reference_t<decltype(field)>)dwNewLong;
    };
    // Only six fields are writable. The module, the extra sizes and the atom fall to
    // ERROR_INVALID_INDEX.
    switch (nIndex) {
    case GCLP_HBRBACKGROUND: swap(windowClass.background); break;
    case GCLP_HCURSOR: swap(windowClass.cursor); break;
    case GCLP_HICON: swap(windowClass.icon); break;
    case GCLP_HICONSM: swap(windowClass.iconSmall); break;
    case GCLP_WNDPROC: swap(windowClass.proc); break;
    case GCL_STYLE: swap(windowClass.style); break;
    default: SetLastError(ERROR_INVALID_INDEX); return 0;
    }
    return old;
}

DWORD WINAPI GetClassLongW(HWND hWnd, int nIndex)
{
    // Handles and pointers lose their upper bits in the 32-bit result.
    return static_cast<DWORD>(GetClassLongPtrW(hWnd, nIndex));
}
