/*
 * Reads the .NET Framework detection values from HKLM in both the 64-bit and the 32-bit registry
 * view and reduces them to one flag per catalogue position. A value that is missing, of another
 * type or of another size counts as absent, and the larger value of the two views wins. Wine
 * Mono's uninstall entries are looked for first; while any exist, positions 3 to 6 stay false. A
 * set is turned into its 1-based positions as comma-separated text.
 */
#include "services/InstalledVersions.h"

#include <windows.h>

namespace {

const wchar_t kNdp[] = L"SOFTWARE\\Microsoft\\NET Framework Setup\\NDP\\";
const wchar_t kUninstall[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
// Every lookup is made in both views, so a key written by a 32-bit or a 64-bit installer is found
// either way.
const REGSAM kViews[] = { KEY_WOW64_64KEY, KEY_WOW64_32KEY };

constexpr DWORD kRelease452 = 379893;
constexpr DWORD kRelease462 = 394802;

// A DWORD value of HKLM\subKey in one view; false when there is none.
bool ReadDword(const std::wstring& subKey, const wchar_t* name, REGSAM view, DWORD& value)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, subKey.c_str(), 0, KEY_QUERY_VALUE | view, &key) != ERROR_SUCCESS)
        return false;
    DWORD type = 0, size = sizeof value;
    LONG status = RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(key);
    // True only for a REG_DWORD of exactly four bytes; a failed open or query gives false.
    return status == ERROR_SUCCESS && type == REG_DWORD && size == sizeof value;
}

// The largest value of a DWORD in either view; 0 when neither has it.
DWORD LargestDword(const std::wstring& subKey, const wchar_t* name)
{
    DWORD largest = 0;
    for (REGSAM view : kViews) {
        DWORD value = 0;
        // With Install = 1 in the 64-bit view and no value in the 32-bit view, the result is 1.
        if (ReadDword(subKey, name, view, value) && value > largest)
            largest = value;
    }
    return largest;
}

std::wstring ReadString(HKEY key, const wchar_t* name)
{
    wchar_t text[512] = {};
    // One character is held back, so the zero-filled buffer stays terminated even when the stored
    // string lacks its terminator; a longer value fails the query and gives an empty string.
    DWORD type = 0, size = sizeof text - sizeof(wchar_t);
    if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(text), &size) != ERROR_SUCCESS
        || (type != REG_SZ && type != REG_EXPAND_SZ))
        return {};
    return text;
}

} // namespace

std::vector<UninstallEntry> FindWineMonoEntries()
{
    std::vector<UninstallEntry> entries;
    for (REGSAM view : kViews) {
        HKEY uninstall = nullptr;
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kUninstall, 0, KEY_READ | view, &uninstall) != ERROR_SUCCESS)
            continue;
        for (DWORD i = 0;; ++i) {
            wchar_t name[256];
            // Reset on each pass because RegEnumKeyExW writes the name's length back; a name that
            // does not fit fails and is skipped.
            DWORD length = 256;
            LONG status = RegEnumKeyExW(uninstall, i, name, &length, nullptr, nullptr, nullptr, nullptr);
            if (status == ERROR_NO_MORE_ITEMS)
                break;
            if (status != ERROR_SUCCESS)
                continue;
            HKEY entry = nullptr;
            if (RegOpenKeyExW(uninstall, name, 0, KEY_READ | view, &entry) != ERROR_SUCCESS)
                continue;
            std::wstring display = ReadString(entry, L"DisplayName");
            RegCloseKey(entry);
            // A prefix test: "Wine Mono Runtime" matches, "My Wine Mono" does not.
            if (display.rfind(L"Wine Mono", 0) != 0)
                continue;
            // A key found in both views is listed once.
            bool seen = false;
            for (const UninstallEntry& known : entries)
                seen = seen || known.keyName == name;
            if (!seen)
                entries.push_back({ name, display });
        }
        RegCloseKey(uninstall);
    }
    return entries;
}

InstalledSet ReadInstalledVersions()
{
    InstalledSet installed {};
    bool wineMono = !FindWineMonoEntries().empty();
    installed[0] = LargestDword(std::wstring(kNdp) + L"v2.0.50727", L"Install") == 1;
    installed[1] = LargestDword(std::wstring(kNdp) + L"v3.0\\Setup", L"InstallSuccess") == 1;
    if (!wineMono) {
        installed[2] = LargestDword(std::wstring(kNdp) + L"v3.5", L"Install") == 1;
        installed[3] = LargestDword(std::wstring(kNdp) + L"v4\\Full", L"Install") == 1;
        DWORD release = LargestDword(std::wstring(kNdp) + L"v4\\Full", L"Release");
        // Positions 5 and 6 also need position 4: a Release of 380000 sets only 5, while 394802
        // sets both.
        installed[4] = installed[3] && release >= kRelease452;
        installed[5] = installed[3] && release >= kRelease462;
    }
    return installed;
}

std::string InstalledPositionsText(const InstalledSet& installed)
{
    std::string text;
    for (size_t i = 0; i < installed.size(); ++i) {
        if (!installed[i])
            continue;
        if (!text.empty())
            text += ',';
        // Element i stands for position i + 1: flags at elements 0 and 2 give "1,3".
        text += std::to_string(i + 1);
    }
    return text;
}
