// Window state queries, relations, window longs, properties and text.
#include "user/UserState.h"
#include "user/display/Display.h"

#include "text/TextCodec.h"

#include <unistd.h>

#include <cstring>

using namespace win32::user;

namespace {

// Gives SetPropW, GetPropW and RemovePropW one key for each name: a property set under an atom is
// found by that same atom, and a name set in one case is found in any other. For example, atom
// 0xC001 becomes L"#49153". A string name that happens to read the same way shares that key.
std::wstring PropertyKey(LPCWSTR name)
{
    // Atoms and names share one key space: an atom is kept as "#<number>".
    if (IS_INTRESOURCE(name))
        return L"#" + std::to_wstring(reinterpret_cast<ULONG_PTR>(name));
    // Names compare without case: each character is folded on its own, so L"Tag" and L"TAG" reach
    // one entry.
    std::wstring key = name;
    for (auto& c : key)
        c = win32::FoldCase(c);
    return key;
}

} // namespace

BOOL WINAPI IsWindow(HWND hWnd)
{
    Guard guard(UserLock());
    // The lookup sets an error for an unknown handle. The old error is put back, so asking whether
    // a handle is valid never changes the thread's last error.
    DWORD error = GetLastError();
    bool valid = WindowLocked(hWnd) != nullptr;
    SetLastError(error);
    return valid;
}

BOOL WINAPI IsWindowVisible(HWND hWnd)
{
    // Goes by IsVisibleLocked rather than by the window's own WS_VISIBLE bit.
    Guard guard(UserLock());
    Window* window = WindowLocked(hWnd);
    return window && IsVisibleLocked(window);
}

BOOL WINAPI IsWindowEnabled(HWND hWnd)
{
    Guard guard(UserLock());
    Window* window = WindowLocked(hWnd);
    return window && !(window->style & WS_DISABLED);
}

BOOL WINAPI IsIconic(HWND hWnd)
{
    Guard guard(UserLock());
    Window* window = WindowLocked(hWnd);
    return window && (window->style & WS_MINIMIZE);
}

BOOL WINAPI IsZoomed(HWND hWnd)
{
    Guard guard(UserLock());
    Window* window = WindowLocked(hWnd);
    return window && (window->style & WS_MAXIMIZE);
}

BOOL WINAPI IsChild(HWND hWndParent, HWND hWnd)
{
    // Each ancestor is compared, starting with hWnd's parent, so a window is never its own child
    // and an unknown hWndParent gives FALSE. The walk stops at the first window without WS_CHILD,
    // after that window's parent has been compared: a child C of a popup P is P's child, but not
    // the desktop's.
    Guard guard(UserLock());
    Window* window = WindowLocked(hWnd);
    if (!window)
        return FALSE;
    // Only a chain of WS_CHILD windows makes a child.
    for (; window->parent && (window->style & WS_CHILD); window = window->parent)
        if (window->parent->handle == hWndParent)
            return TRUE;
    return FALSE;
}

DWORD WINAPI GetWindowThreadProcessId(HWND hWnd, LPDWORD lpdwProcessId)
{
    Guard guard(UserLock());
    Window* window = WindowLocked(hWnd);
    if (!window)
        return 0;
    // Any window the lookup finds reports this process's id; the answer is the thread id kept on
    // the window, or 0 for an unknown handle.
    if (lpdwProcessId)
        *lpdwProcessId = static_cast<DWORD>(getpid());
    return window->threadId;
}

HWND WINAPI GetDesktopWindow(void)
{
    Guard guard(UserLock());
    return DesktopLocked()->handle;
}

HWND WINAPI GetParent(HWND hWnd)
{
    Guard guard(UserLock());
    Window* window = WindowLocked(hWnd);
    if (!window)
        return nullptr;
    // A child answers its parent, and an owned popup its owner. An overlapped window answers null
    // even when it has an owner.
    if (window->style & WS_CHILD)
        return window->parent ? window->parent->handle : nullptr;
    if ((window->style & WS_POPUP) && window->owner)
        return window->owner->handle;
    return nullptr;
}

HWND WINAPI GetAncestor(HWND hwnd, UINT gaFlags)
{
    Guard guard(UserLock());
    Window* window = WindowLocked(hwnd);
    // The desktop has no ancestors. GA_ROOTOWNER follows the owner chain from the top-level
    // window, not from hWnd itself.
    if (!window || window == DesktopLocked())
        return nullptr;
    switch (gaFlags) {
    case GA_PARENT: return window->parent ? window->parent->handle : nullptr;
    case GA_ROOT: return TopLevelLocked(window)->handle;
    case GA_ROOTOWNER: {
        Window* root = TopLevelLocked(window);
        while (root->owner)
            root = root->owner;
        return root->handle;
    }
    default: SetLastError(ERROR_INVALID_PARAMETER); return nullptr;
    }
}

HWND WINAPI GetWindow(HWND hWnd, UINT uCmd)
{
    Guard guard(UserLock());
    Window* window = WindowLocked(hWnd);
    if (!window)
        return nullptr;
    // Children are kept top of z-order first (HWND_TOP inserts at the front), so GW_CHILD answers
    // the topmost child and GW_HWNDFIRST the topmost sibling.
    if (uCmd == GW_CHILD)
        return window->children.empty() ? nullptr : window->children.front()->handle;
    if (uCmd == GW_OWNER)
        return window->owner ? window->owner->handle : nullptr;
    // The sibling commands need a parent, so for a window with none they answer null.
    // GW_ENABLEDPOPUP always answers null.
    if (!window->parent)
        return nullptr;
    auto& siblings = window->parent->children;
    auto it = std::find(siblings.begin(), siblings.end(), window);
    switch (uCmd) {
    case GW_HWNDFIRST: return siblings.front()->handle;
    case GW_HWNDLAST: return siblings.back()->handle;
    case GW_HWNDNEXT: return (it + 1) == siblings.end() ? nullptr : (*(it + 1))->handle;
    case GW_HWNDPREV: return it == siblings.begin() ? nullptr : (*(it - 1))->handle;
    case GW_ENABLEDPOPUP: return nullptr;
    default: SetLastError(ERROR_INVALID_PARAMETER); return nullptr;
    }
}

HWND WINAPI GetTopWindow(HWND hWnd)
{
    // A null handle stands for the desktop, so GetTopWindow(nullptr) answers the topmost top-level
    // window.
    return GetWindow(hWnd ? hWnd : GetDesktopWindow(), GW_CHILD);
}

HWND WINAPI SetParent(HWND hWndChild, HWND hWndNewParent)
{
    Guard guard(UserLock());
    Window* window = WindowLocked(hWndChild);
    if (!window)
        return nullptr;
    // A null new parent means the desktop, which makes the window top-level.
    Window* parent = hWndNewParent ? WindowLocked(hWndNewParent) : DesktopLocked();
    if (!parent)
        return nullptr;
    // A window may not go under itself or any of its descendants. For example, giving A its own
    // grandchild as parent fails with ERROR_INVALID_PARAMETER and leaves the tree as it was.
    for (Window* up = parent; up; up = up->parent)
        if (up == window) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
    HWND old = window->parent ? window->parent->handle : nullptr;
    // Whether the old parent was the desktop or none, the answer at the end is the desktop's
    // handle.
    if (old == DesktopLocked()->handle)
        old = nullptr;
    std::erase(window->parent->children, window);
    window->parent = parent;
    // The window goes to the top of its new parent's z-order. A window that becomes top-level gets
    // its surface sized; DCs are aimed again because the window's place in the tree decides what
    // they may draw in.
    parent->children.insert(parent->children.begin(), window);
    if (IsTopLevel(window))
        ResizeSurfaceLocked(window);
    RefreshWindowDCsLocked();
    return old ? old : DesktopLocked()->handle;
}

static std::vector<HWND> ChildrenOf(HWND parent)
{
    // The handles are copied under the lock, so the callbacks run without it and may create or
    // destroy windows. Each handle is checked again with IsWindow before its callback, so a window
    // destroyed by an earlier callback is skipped.
    Guard guard(UserLock());
    Window* window = parent ? WindowLocked(parent) : DesktopLocked();
    std::vector<HWND> handles;
    if (window)
        for (Window* child : window->children)
            handles.push_back(child->handle);
    return handles;
}

BOOL WINAPI EnumWindows(WNDENUMPROC lpEnumFunc, LPARAM lParam)
{
    // Only the desktop's direct children are visited. The walk ends at the first callback that
    // returns FALSE.
    for (HWND hwnd : ChildrenOf(nullptr))
        if (IsWindow(hwnd) && !lpEnumFunc(hwnd, lParam))
            return FALSE;
    return TRUE;
}

static bool EnumDescendants(HWND parent, WNDENUMPROC proc, LPARAM lParam)
{
    // Depth first: a window's callback runs before its children are listed, and the children's
    // list is taken only then. A child created by that callback is therefore visited, and a stop
    // anywhere ends the whole walk.
    for (HWND hwnd : ChildrenOf(parent)) {
        if (!IsWindow(hwnd))
            continue;
        if (!proc(hwnd, lParam))
            return false;
        if (!EnumDescendants(hwnd, proc, lParam))
            return false;
    }
    return true;
}

BOOL WINAPI EnumChildWindows(HWND hWndParent, WNDENUMPROC lpEnumFunc, LPARAM lParam)
{
    return EnumDescendants(hWndParent, lpEnumFunc, lParam);
}

HWND WINAPI FindWindowExW(HWND hWndParent, HWND hWndChildAfter, LPCWSTR lpszClass, LPCWSTR lpszWindow)
{
    Guard guard(UserLock());
    Window* parent = hWndParent ? WindowLocked(hWndParent) : DesktopLocked();
    if (!parent)
        return nullptr;
    // Only direct children are searched, from the top of the z-order down. If hWndChildAfter is
    // not among them, nothing is searched and the call fails with ERROR_FILE_NOT_FOUND.
    bool started = hWndChildAfter == nullptr;
    for (Window* child : parent->children) {
        if (!started) {
            // The child matching hWndChildAfter is itself skipped; the search starts with the one
            // below it.
            started = child->handle == hWndChildAfter;
            continue;
        }
        if (child->destroying)
            continue;
        if (lpszClass) {
            const WindowClass& windowClass = *child->windowClass;
            // An atom matches the class's atom and a string matches the class name without case.
            // The window text must match exactly, case included.
            bool matches = IS_INTRESOURCE(lpszClass)
                               ? windowClass.atom == static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(lpszClass))
                               : win32::CompareIgnoringCase(windowClass.name, lpszClass) == 0;
            if (!matches)
                continue;
        }
        if (lpszWindow && child->text != lpszWindow)
            continue;
        return child->handle;
    }
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
}

HWND WINAPI FindWindowW(LPCWSTR lpClassName, LPCWSTR lpWindowName)
{
    // The calling process's top-level windows are searched first, through FindWindowExW.
    if (HWND own = FindWindowExW(nullptr, nullptr, lpClassName, lpWindowName))
        return own;
    // Then the top-level windows of other processes on the same display.
    HWND foreign = FindForeignWindow(lpClassName, lpWindowName);
    if (!foreign)
        SetLastError(ERROR_FILE_NOT_FOUND);
    return foreign;
}

HWND WINAPI FindWindowA(LPCSTR lpClassName, LPCSTR lpWindowName)
{
    // An integer class atom is passed through as it is, and string names are converted from UTF-8.
    // Both wide strings outlive the FindWindowW call, so the pointers stay valid.
    std::wstring className = lpClassName && !IS_INTRESOURCE(lpClassName) ? win32::Utf8ToWide(lpClassName) : L"";
    std::wstring windowName = lpWindowName ? win32::Utf8ToWide(lpWindowName) : L"";
    LPCWSTR classArgument = !lpClassName ? nullptr
                            : IS_INTRESOURCE(lpClassName) ? reinterpret_cast<LPCWSTR>(lpClassName)
                                                          : className.c_str();
    return FindWindowW(classArgument, lpWindowName ? windowName.c_str() : nullptr);
}

HWND WINAPI GetDlgItem(HWND hDlg, int nIDDlgItem)
{
    Guard guard(UserLock());
    Window* window = WindowLocked(hDlg);
    if (!window)
        return nullptr;
    // Answers the first direct child with that id, in z-order. The child's WS_CHILD style is not
    // checked.
    for (Window* child : window->children)
        if (child->id == nIDDlgItem)
            return child->handle;
    return nullptr;
}

int WINAPI GetDlgCtrlID(HWND hWnd)
{
    Guard guard(UserLock());
    Window* window = WindowLocked(hWnd);
    // Only a WS_CHILD window has a control id; any other window answers 0.
    return window && (window->style & WS_CHILD) ? static_cast<int>(window->id) : 0;
}

HMENU WINAPI GetMenu(HWND hWnd)
{
    Guard guard(UserLock());
    Window* window = WindowLocked(hWnd);
    // A child window's menu field is not reported: children answer null.
    return window && !(window->style & WS_CHILD) ? window->menu : nullptr;
}

LONG_PTR WINAPI GetWindowLongPtrW(HWND hWnd, int nIndex)
{
    Guard guard(UserLock());
    Window* window = WindowLocked(hWnd);
    if (!window)
        return 0;
    if (nIndex >= 0) {
        // A non-negative index is a byte offset into the extra bytes, and the whole LONG_PTR must
        // fit. For example, with 8 extra bytes and an 8-byte LONG_PTR, index 0 works and index 4
        // fails with ERROR_INVALID_INDEX. memcpy is used because the offset need not be aligned.
        if (static_cast<size_t>(nIndex) + sizeof(LONG_PTR) > window->extra.size()) {
            SetLastError(ERROR_INVALID_INDEX);
            return 0;
        }
        LONG_PTR value = 0;
        std::memcpy(&value, &window->extra[nIndex], sizeof(value));
        return value;
    }
    switch (nIndex) {
    case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(window->proc);
    case GWLP_HINSTANCE: return reinterpret_cast<LONG_PTR>(window->instance);
    case GWLP_HWNDPARENT:
        return reinterpret_cast<LONG_PTR>((window->style & WS_CHILD) ? window->parent->handle
                                          : window->owner             ? window->owner->handle
                                                                      : nullptr);
    // The styles are cast to LONG before widening, so they are sign-extended: a style with the top
    // bit (WS_POPUP) set reads as a negative value.
    case GWL_STYLE: return static_cast<LONG>(window->style);
    case GWL_EXSTYLE: return static_cast<LONG>(window->exStyle);
    case GWLP_USERDATA: return window->userData;
    case GWLP_ID: return window->id;
    default: SetLastError(ERROR_INVALID_INDEX); return 0;
    }
}

LONG_PTR WINAPI SetWindowLongPtrW(HWND hWnd, int nIndex, LONG_PTR dwNewLong)
{
    Guard guard(UserLock());
    Window* window = WindowLocked(hWnd);
    if (!window)
        return 0;
    if (nIndex >= 0) {
        if (static_cast<size_t>(nIndex) + sizeof(LONG_PTR) > window->extra.size()) {
            SetLastError(ERROR_INVALID_INDEX);
            return 0;
        }
        LONG_PTR old = 0;
        std::memcpy(&old, &window->extra[nIndex], sizeof(old));
        std::memcpy(&window->extra[nIndex], &dwNewLong, sizeof(dwNewLong));
        // The last error is cleared on success, so a caller can tell an old value of 0 from a
        // failure.
        SetLastError(0);
        return old;
    }
    LONG_PTR old = 0;
    SetLastError(0);
    switch (nIndex) {
    case GWLP_WNDPROC:
        old = reinterpret_cast<LONG_PTR>(window->proc);
        window->proc = reinterpret_cast<WNDPROC>(dwNewLong);
        return old;
    case GWLP_HINSTANCE:
        old = reinterpret_cast<LONG_PTR>(window->instance);
        window->instance = reinterpret_cast<HINSTANCE>(dwNewLong);
        return old;
    case GWLP_USERDATA:
        old = window->userData;
        window->userData = dwNewLong;
        return old;
    case GWLP_ID:
        old = window->id;
        window->id = dwNewLong;
        return old;
    case GWLP_HWNDPARENT: {
        // GWLP_HWNDPARENT sets the owner, not the parent. For a child window it changes nothing,
        // but it still answers the current owner. A new owner is replaced by its top-level window,
        // and an unknown or null handle clears the owner.
        old = reinterpret_cast<LONG_PTR>(window->owner ? window->owner->handle : nullptr);
        if (!(window->style & WS_CHILD)) {
            Window* owner = dwNewLong ? WindowLocked(reinterpret_cast<HWND>(dwNewLong)) : nullptr;
            window->owner = owner ? TopLevelLocked(owner) : nullptr;
        }
        return old;
    }
    case GWL_STYLE:
    case GWL_EXSTYLE: {
        DWORD& field = nIndex == GWL_STYLE ? window->style : window->exStyle;
        // old keeps the value from before WM_STYLECHANGING. The window procedure may rewrite
        // change.styleNew, and that rewritten value is what gets stored.
        old = static_cast<LONG>(field);
        STYLESTRUCT change { field, static_cast<DWORD>(dwNewLong) };
        // The lock is released for the message so the window procedure can call back into these
        // functions. The window is looked up again afterwards because it may have been destroyed
        // meanwhile; in that case the answer is 0.
        guard.unlock();
        SendMessageW(hWnd, WM_STYLECHANGING, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&change));
        guard.lock();
        window = WindowLocked(hWnd);
        if (!window)
            return 0;
        DWORD& target = nIndex == GWL_STYLE ? window->style : window->exStyle;
        target = change.styleNew;
        // Layered state is reset only when WS_EX_LAYERED is turned off, judged against the value
        // from before the message.
        if (nIndex == GWL_EXSTYLE && (old & WS_EX_LAYERED) && !(window->exStyle & WS_EX_LAYERED))
            ResetLayeredStateLocked(window);
        // The clipping styles decide what the window's DCs may draw in.
        RefreshWindowDCsLocked();
        // WM_STYLECHANGED is sent after the new style is stored and the DCs are aimed again,
        // without the lock.
        guard.unlock();
        SendMessageW(hWnd, WM_STYLECHANGED, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&change));
        return old;
    }
    default: SetLastError(ERROR_INVALID_INDEX); return 0;
    }
}

LONG WINAPI GetWindowLongW(HWND hWnd, int nIndex)
{
    // Truncates the pointer-sized value to 32 bits.
    return static_cast<LONG>(GetWindowLongPtrW(hWnd, nIndex));
}

LONG WINAPI SetWindowLongW(HWND hWnd, int nIndex, LONG dwNewLong)
{
    // Extra bytes are four-byte slots here, not pointer-sized ones.
    if (nIndex >= 0) {
        Guard guard(UserLock());
        Window* window = WindowLocked(hWnd);
        if (!window)
            return 0;
        // Only four bytes must fit here. For example, with 8 extra bytes, index 4 works with this
        // function but fails with SetWindowLongPtrW where LONG_PTR is 8 bytes.
        if (static_cast<size_t>(nIndex) + sizeof(LONG) > window->extra.size()) {
            SetLastError(ERROR_INVALID_INDEX);
            return 0;
        }
        LONG old = 0;
        std::memcpy(&old, &window->extra[nIndex], sizeof(old));
        std::memcpy(&window->extra[nIndex], &dwNewLong, sizeof(dwNewLong));
        return old;
    }
    // Negative indexes go through the pointer-sized setter, with dwNewLong sign-extended and the
    // old value truncated.
    return static_cast<LONG>(SetWindowLongPtrW(hWnd, nIndex, dwNewLong));
}

BOOL WINAPI SetPropW(HWND hWnd, LPCWSTR lpString, HANDLE hData)
{
    if (!lpString) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    Guard guard(UserLock());
    Window* window = WindowLocked(hWnd);
    if (!window)
        return FALSE;
    // A later call under the same key replaces the earlier handle. A null hData is stored too, but
    // GetPropW answers null for it just as for a missing property.
    window->properties[PropertyKey(lpString)] = hData;
    return TRUE;
}

HANDLE WINAPI GetPropW(HWND hWnd, LPCWSTR lpString)
{
    if (!lpString)
        return nullptr;
    Guard guard(UserLock());
    Window* window = WindowLocked(hWnd);
    if (!window)
        return nullptr;
    auto it = window->properties.find(PropertyKey(lpString));
    return it == window->properties.end() ? nullptr : it->second;
}

HANDLE WINAPI RemovePropW(HWND hWnd, LPCWSTR lpString)
{
    if (!lpString)
        return nullptr;
    Guard guard(UserLock());
    Window* window = WindowLocked(hWnd);
    if (!window)
        return nullptr;
    auto it = window->properties.find(PropertyKey(lpString));
    if (it == window->properties.end())
        return nullptr;
    // The stored handle is given back to the caller; nothing is freed here.
    HANDLE value = it->second;
    window->properties.erase(it);
    return value;
}

int WINAPI GetWindowTextLengthW(HWND hWnd)
{
    // The text comes from the window procedure through WM_GETTEXTLENGTH, so a window that handles
    // the message itself decides the length.
    if (!IsWindow(hWnd))
        return 0;
    return static_cast<int>(SendMessageW(hWnd, WM_GETTEXTLENGTH, 0, 0));
}

int WINAPI GetWindowTextW(HWND hWnd, LPWSTR lpString, int nMaxCount)
{
    if (!lpString || nMaxCount <= 0)
        return 0;
    // The buffer is emptied before the handle is checked, so a failed call leaves an empty string
    // rather than old contents.
    lpString[0] = 0;
    if (!IsWindow(hWnd))
        return 0;
    return static_cast<int>(SendMessageW(hWnd, WM_GETTEXT, static_cast<WPARAM>(nMaxCount),
                                         reinterpret_cast<LPARAM>(lpString)));
}

int WINAPI GetWindowTextA(HWND hWnd, LPSTR lpString, int nMaxCount)
{
    if (!lpString || nMaxCount <= 0)
        return 0;
    lpString[0] = 0;
    // The wide text is fetched whole, converted to UTF-8, then cut to nMaxCount - 1 bytes. The
    // answer is a count of bytes, not characters.
    int length = GetWindowTextLengthW(hWnd);
    std::wstring wide(static_cast<size_t>(length) + 1, L'\0');
    int copied = GetWindowTextW(hWnd, wide.data(), length + 1);
    // The window may copy fewer characters than it reported as its length, so the string is cut at
    // what was really copied.
    wide.resize(static_cast<size_t>(copied));
    std::string narrow = win32::WideToUtf8(std::wstring_view(wide));
    // Never cut a multi-byte sequence in half.
    size_t count = std::min(narrow.size(), static_cast<size_t>(nMaxCount - 1));
    // For example, "é" is the bytes C3 A9. With nMaxCount 2, count starts at 1; narrow[1] is A9, a
    // continuation byte, so count drops to 0 and only the terminator is written.
    while (count > 0 && count < narrow.size() && (static_cast<unsigned char>(narrow[count]) & 0xC0) == 0x80)
        --count;
    std::memcpy(lpString, narrow.data(), count);
    lpString[count] = 0;
    return static_cast<int>(count);
}

BOOL WINAPI SetWindowTextW(HWND hWnd, LPCWSTR lpString)
{
    if (!IsWindow(hWnd))
        return FALSE;
    // The text is set through WM_SETTEXT, so the window procedure decides what is stored. A null
    // string is passed on as it is.
    return static_cast<BOOL>(SendMessageW(hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lpString)));
}

BOOL WINAPI SetWindowTextA(HWND hWnd, LPCSTR lpString)
{
    // Converts from UTF-8 and keeps a null pointer null.
    std::wstring wide = lpString ? win32::Utf8ToWide(lpString) : L"";
    return SetWindowTextW(hWnd, lpString ? wide.c_str() : nullptr);
}
