#include "services/PrefixPreparation.h"

#include "services/InstalledVersions.h"
#include "services/LocalLog.h"
#include "services/TextConversion.h"

#include <windows.h>
#include <shellapi.h>

#include <layer/WineServer.h>

#include <cstring>
#include <functional>

namespace {

const wchar_t kReg[] = L"C:\\windows\\system32\\reg.exe";
const wchar_t kUninstaller[] = L"C:\\windows\\system32\\uninstaller.exe";
const wchar_t kNdpKey[] = L"HKLM\\Software\\Microsoft\\NET Framework Setup\\NDP\\";
const wchar_t kNdpPath[] = L"Software\\Microsoft\\NET Framework Setup\\NDP\\";
const wchar_t kOverrides[] = L"HKCU\\Software\\Wine\\DllOverrides";
const wchar_t kOverridesPath[] = L"Software\\Wine\\DllOverrides";
const char kMonoMarker[] = "WINE_MONO_OVERRIDES";

// A Wine program ends in seconds; one that hangs must not hold up the run
// for ever.
constexpr DWORD kProgramMilliseconds = 120000;
constexpr DWORD kServerMilliseconds = 60000;

void Log(const std::string& line)
{
    WriteLog(("prefix: " + line).c_str());
}

// Runs one of the prefix's programs and waits for it to end; false when it
// could not be started or did not end in time.
bool RunAndWait(const wchar_t* program, const std::wstring& parameters)
{
    SHELLEXECUTEINFOW info {};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
    info.lpVerb = L"open";
    info.lpFile = program;
    info.lpParameters = parameters.c_str();
    info.nShow = SW_HIDE;
    if (!ShellExecuteExW(&info) || !info.hProcess)
        return false;
    DWORD waited = WaitForSingleObject(info.hProcess, kProgramMilliseconds);
    CloseHandle(info.hProcess);
    return waited == WAIT_OBJECT_0;
}

// One step: the program run, the wait for the Wine server, and then the
// registry read again to see that the step did what it was for (an exit
// code alone would not say); its line in the log and its place in the
// result.
void Step(PrefixPreparationResult& result, const wchar_t* program, const std::wstring& parameters,
          const std::string& what, const std::function<bool()>& done)
{
    bool ran = RunAndWait(program, parameters);
    if (!win32::WaitForWineServer(kServerMilliseconds))
        Log("the Wine server still runs; going on");
    if (ran && done()) {
        result.steps.push_back(what);
        Log(what);
    } else {
        std::string line = what + ": failed (" + (ran ? "no change in the registry" : "the program did not run") + ")";
        result.failures.push_back(line);
        Log(line);
    }
}

bool KeyExists(const std::wstring& path, REGSAM view)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ | view, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

// A text value of HKCU\subKey; false when there is none.
bool ReadUserString(const wchar_t* subKey, const wchar_t* name, std::wstring& value)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, subKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    wchar_t text[128] = {};
    DWORD type = 0, size = sizeof text - sizeof(wchar_t);
    LONG status = RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(text), &size);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS || type != REG_SZ)
        return false;
    value = text;
    return true;
}

bool UserStringIs(const wchar_t* subKey, const wchar_t* name, const std::wstring& expected)
{
    std::wstring value;
    return ReadUserString(subKey, name, value) && value == expected;
}

// Whether a file holds Wine Mono's marker, as text or as UTF-16.
bool CarriesMonoMarker(const wchar_t* path)
{
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    std::string wide;
    for (const char* c = kMonoMarker; *c; ++c) {
        wide.push_back(*c);
        wide.push_back('\0');
    }
    const std::string narrow = kMonoMarker;
    // Read in blocks that overlap by the marker's length, so a marker across
    // two blocks is found.
    std::string carried;
    std::string block(1 << 16, '\0');
    bool found = false;
    for (;;) {
        DWORD read = 0;
        if (!ReadFile(file, block.data(), static_cast<DWORD>(block.size()), &read, nullptr) || read == 0)
            break;
        std::string window = carried + block.substr(0, read);
        if (window.find(narrow) != std::string::npos || window.find(wide) != std::string::npos) {
            found = true;
            break;
        }
        carried = window.substr(window.size() > wide.size() ? window.size() - wide.size() : 0);
    }
    CloseHandle(file);
    return found;
}

std::string Narrow(const std::wstring& text)
{
    return WideToAnsi(text);
}

} // namespace

bool IsWinePrefixDrive()
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Wine", 0, KEY_READ | KEY_WOW64_64KEY, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

PrefixPreparationResult PrepareWinePrefix(const std::vector<int>& positions)
{
    PrefixPreparationResult result;
    // Pass: only a Wine prefix is prepared; the registry read below is the
    // prefix's as its server last saved it.
    win32::WaitForWineServer(kServerMilliseconds);
    result.winePrefix = IsWinePrefixDrive();
    if (!result.winePrefix) {
        Log("C: is not a Wine prefix; nothing to prepare");
        return result;
    }
    Log("preparing the Wine prefix");

    // Pass: Wine Mono's packages, through the prefix's own uninstaller.
    std::vector<UninstallEntry> mono = FindWineMonoEntries();
    for (const UninstallEntry& entry : mono) {
        std::wstring keyName = entry.keyName;
        Step(result, kUninstaller, L"--remove " + keyName,
             "removed " + Narrow(entry.displayName) + " (" + Narrow(keyName) + ")", [keyName] {
                 for (const UninstallEntry& left : FindWineMonoEntries()) {
                     if (left.keyName == keyName)
                         return false;
                 }
                 return true;
             });
        result.removedEntries.push_back(entry.displayName);
    }

    // Pass: the keys Wine Mono leaves, in both views.
    if (!mono.empty()) {
        for (const wchar_t* version : { L"v3.5", L"v4" }) {
            for (auto [view, viewName] : { std::pair<REGSAM, const wchar_t*> { KEY_WOW64_64KEY, L"64" },
                                           std::pair<REGSAM, const wchar_t*> { KEY_WOW64_32KEY, L"32" } }) {
                if (!KeyExists(std::wstring(kNdpPath) + version, view))
                    continue;
                std::wstring path = std::wstring(kNdpPath) + version;
                Step(result, kReg, L"delete \"" + std::wstring(kNdpKey) + version + L"\" /f /reg:" + viewName,
                     "deleted the key NDP\\" + Narrow(version) + " left by Wine Mono (" + Narrow(viewName)
                         + "-bit view)",
                     [path, view = view] { return !KeyExists(path, view); });
            }
        }
    }

    // Pass: Wine Mono's mscoree.dll, which would answer for the real one.
    // Every prefix holds Wine's own mscoree.dll, which carries the marker
    // too; it goes only with Wine Mono, so that a prefix without Wine Mono
    // keeps its files.
    for (const wchar_t* path : { L"C:\\windows\\system32\\mscoree.dll", L"C:\\windows\\syswow64\\mscoree.dll" }) {
        if (mono.empty() || !CarriesMonoMarker(path))
            continue;
        std::string what = "deleted " + Narrow(path) + ", which carries Wine Mono's marker";
        if (DeleteFileW(path)) {
            result.steps.push_back(what);
            Log(what);
        } else {
            std::string line = what + " failed (error " + std::to_string(GetLastError()) + ")";
            result.failures.push_back(line);
            Log(line);
        }
    }

    // Pass: the DLL overrides the packages of this run need.
    bool framework2 = false, framework4 = false;
    for (int position : positions) {
        framework2 = framework2 || (position >= 1 && position <= 3);
        framework4 = framework4 || (position >= 4 && position <= 6);
    }
    if (framework2) {
        for (const wchar_t* dll : { L"mscoree", L"mscorwks" })
            Step(result, kReg, L"add " + std::wstring(kOverrides) + L" /v " + dll + L" /d native /f",
                 "set the DLL override " + Narrow(dll) + "=native",
                 [dll] { return UserStringIs(kOverridesPath, dll, L"native"); });
    }
    if (framework4)
        Step(result, kReg, L"add " + std::wstring(kOverrides) + L" /v fusion /d builtin /f",
             "set the DLL override fusion=builtin", [] { return UserStringIs(kOverridesPath, L"fusion", L"builtin"); });
    Log("the Wine prefix is ready");
    return result;
}

bool NeedsWindowsXp(int position)
{
    return position == 2 || position == 3;
}

ScopedWindowsXp::ScopedWindowsXp()
{
    win32::WaitForWineServer(kServerMilliseconds);
    if (!IsWinePrefixDrive())
        return;
    m_hadVersion = ReadUserString(L"Software\\Wine", L"Version", m_previous);
    RunAndWait(kReg, L"add HKCU\\Software\\Wine /v Version /d winxp /f");
    win32::WaitForWineServer(kServerMilliseconds);
    m_active = UserStringIs(L"Software\\Wine", L"Version", L"winxp");
    Log(m_active ? "set the Windows version to winxp" : "setting the Windows version to winxp failed");
}

ScopedWindowsXp::~ScopedWindowsXp()
{
    if (!m_active)
        return;
    if (m_hadVersion)
        RunAndWait(kReg, L"add HKCU\\Software\\Wine /v Version /d \"" + m_previous + L"\" /f");
    else
        RunAndWait(kReg, L"delete HKCU\\Software\\Wine /v Version /f");
    win32::WaitForWineServer(kServerMilliseconds);
    std::wstring now;
    bool restored = m_hadVersion ? UserStringIs(L"Software\\Wine", L"Version", m_previous)
                                 : !ReadUserString(L"Software\\Wine", L"Version", now);
    Log(std::string(restored ? "put back" : "could not put back") + " the Windows version ("
        + (m_hadVersion ? Narrow(m_previous) : std::string("none set")) + ")");
}
