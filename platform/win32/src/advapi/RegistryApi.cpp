// The registry entry points: RegOpenKeyEx, RegQueryValueEx, RegEnumKeyEx,
// RegEnumValue and RegCloseKey, A and W, over the prefix's hives.
#include "advapi/RegistryKey.h"

#include "files/WinePrefix.h"
#include "text/TextCodec.h"

#include <winerror.h>
#include <winreg.h>

#include <cstring>
#include <type_traits>

namespace {

using win32::RegistryHiveKind;
using win32::RegistryKey;
using win32::RegistryKeyNode;
using win32::RegistryValue;

constexpr REGSAM kWriteRights = KEY_SET_VALUE | KEY_CREATE_SUB_KEY | KEY_CREATE_LINK;

// Where a handle points: a predefined key's hive and path, or an open key.
struct KeyStart {
    RegistryHiveKind hive = RegistryHiveKind::Machine;
    std::vector<std::wstring> path;
    std::shared_ptr<RegistryKey> open;
};

LONG ResolveHandle(HKEY handle, KeyStart& start)
{
    if (handle == HKEY_LOCAL_MACHINE) {
        start.hive = RegistryHiveKind::Machine;
    } else if (handle == HKEY_CURRENT_USER) {
        start.hive = RegistryHiveKind::User;
    } else if (handle == HKEY_CLASSES_ROOT) {
        start.hive = RegistryHiveKind::Machine;
        start.path = { L"Software", L"Classes" };
    } else if (handle == HKEY_USERS) {
        // The other users' hives are not read.
        return ERROR_FILE_NOT_FOUND;
    } else {
        start.open = win32::ReferenceHandleAs<RegistryKey>(handle);
        if (!start.open)
            return ERROR_INVALID_HANDLE;
        start.hive = start.open->hive;
        start.path = start.open->path;
    }
    return ERROR_SUCCESS;
}

// The key a handle names, opened now: an open key as it was opened, a
// predefined key at its root.
LONG KeyOf(HKEY handle, std::shared_ptr<RegistryKey>& key)
{
    KeyStart start;
    LONG status = ResolveHandle(handle, start);
    if (status != ERROR_SUCCESS)
        return status;
    if (start.open) {
        key = start.open;
        return ERROR_SUCCESS;
    }
    key = std::make_shared<RegistryKey>();
    return win32::OpenRegistryPath(start.hive, start.path, false, *key);
}

// The tool is a 32-bit program: on 64-bit Windows it sees the 32-bit view
// unless it asks for the other. Without a prefix there is no registry to
// view.
bool WantsView32(REGSAM sam)
{
    if (sam & KEY_WOW64_64KEY)
        return false;
    if (sam & KEY_WOW64_32KEY)
        return true;
    std::string prefix = win32::EmulatedWinePrefix();
    return !prefix.empty() && win32::WinePrefixArchitecture(prefix) == "win64";
}

LONG OpenKey(HKEY hKey, const std::wstring& subKey, REGSAM samDesired, PHKEY phkResult)
{
    if (!phkResult)
        return ERROR_INVALID_PARAMETER;
    *phkResult = nullptr;
    KeyStart start;
    LONG status = ResolveHandle(hKey, start);
    if (status != ERROR_SUCCESS)
        return status;
    if (!subKey.empty() && subKey[0] == L'\\')
        return ERROR_BAD_PATHNAME;
    size_t begin = 0;
    while (begin <= subKey.size()) {
        size_t end = subKey.find(L'\\', begin);
        if (end == std::wstring::npos)
            end = subKey.size();
        if (end > begin)
            start.path.push_back(subKey.substr(begin, end - begin));
        begin = end + 1;
    }
    auto key = std::make_shared<RegistryKey>();
    bool view32 = start.open && subKey.empty() ? start.open->view32 : WantsView32(samDesired);
    status = win32::OpenRegistryPath(start.hive, start.path, view32, *key);
    if (status != ERROR_SUCCESS)
        return status;
    // The registry is read here, never written: a key opened to write to is
    // refused, as it would be without the rights.
    if (samDesired & kWriteRights)
        return ERROR_ACCESS_DENIED;
    *phkResult = static_cast<HKEY>(win32::InsertHandle(std::move(key)));
    return ERROR_SUCCESS;
}

bool IsTextType(DWORD type)
{
    return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ;
}

// A value's data as the W functions return it: text as the platform's wide
// characters (the stored UTF-16 units widened), everything else as stored.
std::vector<BYTE> WideData(const RegistryValue& value)
{
    if (!IsTextType(value.type))
        return value.data;
    std::vector<BYTE> data;
    data.reserve(value.data.size() / 2 * sizeof(wchar_t));
    for (size_t i = 0; i + 1 < value.data.size(); i += 2) {
        wchar_t unit = static_cast<wchar_t>(value.data[i] | (value.data[i + 1] << 8));
        const BYTE* bytes = reinterpret_cast<const BYTE*>(&unit);
        data.insert(data.end(), bytes, bytes + sizeof unit);
    }
    return data;
}

// The same for the A functions: text in the ANSI code page.
std::vector<BYTE> AnsiData(const RegistryValue& value)
{
    if (!IsTextType(value.type))
        return value.data;
    std::wstring text;
    for (size_t i = 0; i + 1 < value.data.size(); i += 2)
        text.push_back(static_cast<wchar_t>(value.data[i] | (value.data[i + 1] << 8)));
    std::string narrow = win32::WideToUtf8(text);
    return std::vector<BYTE>(narrow.begin(), narrow.end());
}

// Copies data to a caller's buffer with the registry's size rules: no
// buffer asks for the size; a short buffer gets ERROR_MORE_DATA and the size.
LONG CopyData(const std::vector<BYTE>& data, DWORD type, LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData)
{
    if (lpType)
        *lpType = type;
    if (!lpcbData)
        return ERROR_SUCCESS;
    DWORD size = static_cast<DWORD>(data.size());
    if (lpData && *lpcbData < size) {
        *lpcbData = size;
        return ERROR_MORE_DATA;
    }
    if (lpData && size)
        std::memcpy(lpData, data.data(), size);
    *lpcbData = size;
    return ERROR_SUCCESS;
}

template <class Char>
LONG CopyName(const std::basic_string<Char>& name, Char* buffer, LPDWORD lpcch)
{
    if (!buffer || !lpcch)
        return ERROR_INVALID_PARAMETER;
    if (*lpcch < name.size() + 1)
        return ERROR_MORE_DATA;
    std::memcpy(buffer, name.c_str(), (name.size() + 1) * sizeof(Char));
    *lpcch = static_cast<DWORD>(name.size());
    return ERROR_SUCCESS;
}

LONG QueryValue(HKEY hKey, const std::wstring& name, LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData, bool wide)
{
    if (lpData && !lpcbData)
        return ERROR_INVALID_PARAMETER;
    std::shared_ptr<RegistryKey> key;
    LONG status = KeyOf(hKey, key);
    if (status != ERROR_SUCCESS)
        return status;
    const RegistryValue* value = key->node->Value(name);
    if (!value)
        return ERROR_FILE_NOT_FOUND;
    return CopyData(wide ? WideData(*value) : AnsiData(*value), value->type, lpType, lpData, lpcbData);
}

const RegistryKeyNode* NthChild(const RegistryKeyNode& node, DWORD index)
{
    if (index >= node.children.size())
        return nullptr;
    auto it = node.children.begin();
    std::advance(it, index);
    return it->second.get();
}

// A name as the W functions (wide) or the A functions (ANSI) return it.
std::wstring NameFor(const std::wstring& name, const wchar_t*)
{
    return name;
}

std::string NameFor(const std::wstring& name, const char*)
{
    return win32::WideToUtf8(name);
}

template <class Char>
LONG EnumKey(HKEY hKey, DWORD index, Char* name, LPDWORD cchName, Char* className, LPDWORD cchClass,
             PFILETIME lastWrite)
{
    std::shared_ptr<RegistryKey> key;
    LONG status = KeyOf(hKey, key);
    if (status != ERROR_SUCCESS)
        return status;
    const RegistryKeyNode* child = NthChild(*key->node, index);
    if (!child)
        return ERROR_NO_MORE_ITEMS;
    status = CopyName(NameFor(child->name, name), name, cchName);
    if (status != ERROR_SUCCESS)
        return status;
    // Keys carry no class, and the time of their last write is not kept.
    if (className && cchClass && *cchClass > 0) {
        className[0] = 0;
        *cchClass = 0;
    }
    if (lastWrite)
        *lastWrite = FILETIME {};
    return ERROR_SUCCESS;
}

template <class Char>
LONG EnumValue(HKEY hKey, DWORD index, Char* name, LPDWORD cchName, LPDWORD type, LPBYTE data, LPDWORD cbData)
{
    if (data && !cbData)
        return ERROR_INVALID_PARAMETER;
    std::shared_ptr<RegistryKey> key;
    LONG status = KeyOf(hKey, key);
    if (status != ERROR_SUCCESS)
        return status;
    if (index >= key->node->values.size())
        return ERROR_NO_MORE_ITEMS;
    const RegistryValue& value = key->node->values[index];
    status = CopyName(NameFor(value.name, name), name, cchName);
    if (status != ERROR_SUCCESS)
        return status;
    bool wide = std::is_same_v<Char, wchar_t>;
    return CopyData(wide ? WideData(value) : AnsiData(value), value.type, type, data, cbData);
}

} // namespace

LSTATUS WINAPI RegOpenKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD, REGSAM samDesired, PHKEY phkResult)
{
    return OpenKey(hKey, lpSubKey ? lpSubKey : L"", samDesired, phkResult);
}

LSTATUS WINAPI RegOpenKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD, REGSAM samDesired, PHKEY phkResult)
{
    return OpenKey(hKey, lpSubKey ? win32::Utf8ToWide(lpSubKey) : L"", samDesired, phkResult);
}

LSTATUS WINAPI RegQueryValueExW(HKEY hKey, LPCWSTR lpValueName, LPDWORD, LPDWORD lpType, LPBYTE lpData,
                                LPDWORD lpcbData)
{
    return QueryValue(hKey, lpValueName ? lpValueName : L"", lpType, lpData, lpcbData, true);
}

LSTATUS WINAPI RegQueryValueExA(HKEY hKey, LPCSTR lpValueName, LPDWORD, LPDWORD lpType, LPBYTE lpData,
                                LPDWORD lpcbData)
{
    return QueryValue(hKey, lpValueName ? win32::Utf8ToWide(lpValueName) : L"", lpType, lpData, lpcbData, false);
}

LSTATUS WINAPI RegEnumKeyExW(HKEY hKey, DWORD dwIndex, LPWSTR lpName, LPDWORD lpcchName, LPDWORD, LPWSTR lpClass,
                             LPDWORD lpcchClass, PFILETIME lpftLastWriteTime)
{
    return EnumKey(hKey, dwIndex, lpName, lpcchName, lpClass, lpcchClass, lpftLastWriteTime);
}

LSTATUS WINAPI RegEnumKeyExA(HKEY hKey, DWORD dwIndex, LPSTR lpName, LPDWORD lpcchName, LPDWORD, LPSTR lpClass,
                             LPDWORD lpcchClass, PFILETIME lpftLastWriteTime)
{
    return EnumKey(hKey, dwIndex, lpName, lpcchName, lpClass, lpcchClass, lpftLastWriteTime);
}

LSTATUS WINAPI RegEnumValueW(HKEY hKey, DWORD dwIndex, LPWSTR lpValueName, LPDWORD lpcchValueName, LPDWORD,
                             LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData)
{
    return EnumValue(hKey, dwIndex, lpValueName, lpcchValueName, lpType, lpData, lpcbData);
}

LSTATUS WINAPI RegEnumValueA(HKEY hKey, DWORD dwIndex, LPSTR lpValueName, LPDWORD lpcchValueName, LPDWORD,
                             LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData)
{
    return EnumValue(hKey, dwIndex, lpValueName, lpcchValueName, lpType, lpData, lpcbData);
}

LSTATUS WINAPI RegCloseKey(HKEY hKey)
{
    if (hKey == HKEY_LOCAL_MACHINE || hKey == HKEY_CURRENT_USER || hKey == HKEY_CLASSES_ROOT || hKey == HKEY_USERS)
        return ERROR_SUCCESS;
    if (!win32::ReferenceHandleAs<RegistryKey>(hKey))
        return ERROR_INVALID_HANDLE;
    win32::RemoveHandle(hKey);
    return ERROR_SUCCESS;
}
