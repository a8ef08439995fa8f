/*
 * Checks the module layer against the running executable and the libraries it can load.
 * GetModuleFileName must report the program's own Linux path in drive-letter form, and
 * GetModuleHandle and GetProcAddress must answer for built-in system DLL names and for entries
 * that other components register. LoadLibrary must open real shared objects by their Windows path,
 * and FindResource must serve data from a table registered for a module. Each failing call is
 * checked for the last-error code it leaves, after that code is reset so a stale value cannot
 * pass. The export and resource tests change process-wide state and undo it before they end.
 */
#include "support/TempDir.h"

#include <layer/ModuleExports.h>
#include <layer/ModuleResources.h>
#include <layer/PathMapping.h>

#include <errhandlingapi.h>
#include <libloaderapi.h>
#include <nb30.h>
#include <shellapi.h>
#include <winerror.h>
#include <winuser.h>

#include <textserv.h>

#include <gtest/gtest.h>

#include <string>

#include <unistd.h>

namespace {

std::string ExecutableWindowsPath()
{
    // readlink does not write a terminating NUL, so the string is built from the returned length,
    // and a failed call (-1) gives an empty path instead of a negative size.
    char path[4096];
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    return win32::UnmapLinuxPath(std::string(path, static_cast<size_t>(length > 0 ? length : 0)));
}

TEST(ModuleFileName, MainModuleIsTheRunningExecutableInWindowsForm)
{
    std::string expected = ExecutableWindowsPath();
    // A drive-letter path needs at least "X:" plus one more character, which the next check relies
    // on.
    ASSERT_GE(expected.size(), 3u);
    EXPECT_EQ(expected[1], ':');

    char narrow[MAX_PATH * 4];
    DWORD length = GetModuleFileNameA(nullptr, narrow, sizeof narrow);
    EXPECT_EQ(std::string(narrow, length), expected);

    wchar_t wide[MAX_PATH * 4];
    // The wide form must report the same count as the narrow one; widening byte by byte only
    // matches for an ASCII path.
    EXPECT_EQ(GetModuleFileNameW(GetModuleHandleW(nullptr), wide, MAX_PATH * 4), expected.size());
    EXPECT_EQ(std::wstring(wide), std::wstring(expected.begin(), expected.end()));
}

TEST(ModuleFileName, ShortBuffersTruncateTerminateAndReportInsufficientBuffer)
{
    const std::string full = ExecutableWindowsPath();
    const DWORD n = static_cast<DWORD>(full.size());
    struct Case {
        DWORD size;
        DWORD answer;
        std::string text;
        DWORD error;
    };
    // Worked cases for a path of n characters: a buffer of n+1 holds it with its NUL and returns n
    // with no error; any smaller size returns the size itself, keeps size-1 characters plus a NUL,
    // and sets ERROR_INSUFFICIENT_BUFFER. So size 4 gives the first 3 characters, and size 1 gives
    // only the NUL.
    const Case cases[] = {
        { n + 1, n, full, ERROR_SUCCESS },
        { n, n, full.substr(0, n - 1), ERROR_INSUFFICIENT_BUFFER },
        { 4, 4, full.substr(0, 3), ERROR_INSUFFICIENT_BUFFER },
        { 1, 1, "", ERROR_INSUFFICIENT_BUFFER },
    };
    for (const auto& c : cases) {
        char buffer[MAX_PATH * 4];
        // Filling with 'x' lets the last check catch a write at index size, one past what the call
        // was allowed to use.
        std::fill(std::begin(buffer), std::end(buffer), 'x');
        SetLastError(ERROR_SUCCESS);
        EXPECT_EQ(GetModuleFileNameA(nullptr, buffer, c.size), c.answer) << c.size;
        EXPECT_EQ(std::string(buffer), c.text) << c.size;
        EXPECT_EQ(GetLastError(), c.error) << c.size;
        EXPECT_EQ(buffer[c.size], 'x') << "wrote past the buffer of " << c.size;
    }
    SetLastError(ERROR_SUCCESS);
    wchar_t none[1] = { L'x' };
    // With a size of 0 nothing may be written, not even a NUL, so the sentinel must survive.
    EXPECT_EQ(GetModuleFileNameW(nullptr, none, 0), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(none[0], L'x');
}

TEST(ModuleHandle, BuiltinModulesAnswerToTheirNamesInAnyCase)
{
    // Lookups ignore case and the ".dll" suffix, and a full System32 path names the same module as
    // its bare name.
    const char* names[] = { "kernel32", "KERNEL32.DLL", "Kernel32.dll", "ntdll", "NTDLL.dll", "user32",
                            "shell32.dll", "advapi32", "psapi", "C:\\Windows\\System32\\kernel32.dll" };
    HMODULE kernel32 = GetModuleHandleA("kernel32");
    ASSERT_NE(kernel32, nullptr);
    for (const char* name : names)
        EXPECT_NE(GetModuleHandleA(name), nullptr) << name;
    EXPECT_EQ(GetModuleHandleW(L"KERNEL32.DLL"), kernel32);
    EXPECT_NE(GetModuleHandleA("ntdll"), kernel32);

    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(GetModuleHandleA("nosuchmodule.dll"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));

    wchar_t path[MAX_PATH];
    ASSERT_GT(GetModuleFileNameW(kernel32, path, MAX_PATH), 0u);
    // The reported file name is lower-case under C:\windows\system32, whatever case the caller
    // used.
    EXPECT_EQ(std::wstring(path), L"C:\\windows\\system32\\kernel32.dll");
}

TEST(ModuleExports, BuiltinExportsResolveAndCanBeHidden)
{
    HMODULE kernel32 = GetModuleHandleW(L"kernel32");
    HMODULE ntdll = GetModuleHandleW(L"ntdll");
    // Each built-in module keeps its own export list: ntdll's entry is found there but not through
    // kernel32 (checked below).
    EXPECT_NE(GetProcAddress(kernel32, "IsWow64Process"), nullptr);
    EXPECT_NE(GetProcAddress(ntdll, "NtQueryInformationProcess"), nullptr);
    // The components above the module code register their own entry points.
    const struct {
        const char* module;
        const char* name;
        void (*address)();
    } registered[] = {
        { "shell32", "ShellExecuteW", reinterpret_cast<void (*)()>(&ShellExecuteW) },
        { "SHELL32.DLL", "ShellExecuteExW", reinterpret_cast<void (*)()>(&ShellExecuteExW) },
        { "netapi32", "Netbios", reinterpret_cast<void (*)()>(&Netbios) },
        { "user32", "UpdateLayeredWindow", reinterpret_cast<void (*)()>(&UpdateLayeredWindow) },
        { "msftedit", "CreateTextServices", reinterpret_cast<void (*)()>(&CreateTextServices) },
        { "riched20.dll", "CreateTextServices", reinterpret_cast<void (*)()>(&CreateTextServices) },
    };
    // The address returned must be the very function the component registered, so the module name
    // may be given in any case and with or without ".dll".
    for (const auto& entry : registered)
        EXPECT_EQ(reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleA(entry.module), entry.name)),
                  entry.address)
            << entry.name;

    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(GetProcAddress(kernel32, "NtQueryInformationProcess"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
    // A pointer-sized value below 65536 is taken as an ordinal by the Win32 convention; no ordinal
    // lookup succeeds here.
    EXPECT_EQ(GetProcAddress(kernel32, reinterpret_cast<LPCSTR>(static_cast<UINT_PTR>(7))), nullptr);

    // Hiding is process-wide, so it is undone two lines later before any other test can see the
    // export missing; an unknown export name makes the call return false.
    ASSERT_TRUE(win32::SetBuiltinExportHidden("KERNEL32.DLL", "IsWow64Process", true));
    EXPECT_EQ(GetProcAddress(kernel32, "IsWow64Process"), nullptr);
    ASSERT_TRUE(win32::SetBuiltinExportHidden("kernel32", "IsWow64Process", false));
    EXPECT_NE(GetProcAddress(kernel32, "IsWow64Process"), nullptr);
    EXPECT_FALSE(win32::SetBuiltinExportHidden("kernel32", "NoSuchExport", true));
}

TEST(LoadLibrary, LoadingTheRichEditLibraryRegistersItsWindowClass)
{
    HMODULE module = LoadLibraryW(L"msftedit.dll");
    ASSERT_NE(module, nullptr);
    WNDCLASSEXW info {};
    info.cbSize = sizeof(info);
    // Loading the library is what makes the RichEdit50W class available to GetClassInfoExW.
    EXPECT_TRUE(GetClassInfoExW(nullptr, L"RichEdit50W", &info));
    EXPECT_TRUE(FreeLibrary(module));
}

TEST(LoadLibrary, LoadsASharedLibraryByItsWindowsPathAndResolvesSymbols)
{
    // The C library's maths part is present on every Debian machine.
    std::string windowsPath = win32::UnmapLinuxPath("/lib/x86_64-linux-gnu/libm.so.6");
    HMODULE library = LoadLibraryA(windowsPath.c_str());
    ASSERT_NE(library, nullptr) << windowsPath;
    typedef double (*Cosine)(double);
    auto cosine = reinterpret_cast<Cosine>(reinterpret_cast<void (*)()>(GetProcAddress(library, "cos")));
    ASSERT_NE(cosine, nullptr);
    EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
    // A loaded shared object also answers to its bare file name.
    EXPECT_EQ(GetModuleHandleA("libm.so.6"), library);
    EXPECT_TRUE(FreeLibrary(library));
    // The test expects the first FreeLibrary to drop the reference this load took, so a second
    // call on the same handle fails.
    EXPECT_FALSE(FreeLibrary(library));
}

TEST(LoadLibrary, MissingAndMalformedFilesFailWithTheirCodes)
{
    kestrova::test::TempDir dir("modules");
    ASSERT_TRUE(kestrova::test::WriteFileBytes(dir.File("notes.dll"), "not a library"));
    struct Case {
        std::string path;
        DWORD error;
    };
    // A missing file and an unknown bare name both give ERROR_MOD_NOT_FOUND; a file that exists
    // but holds text gives ERROR_BAD_FORMAT.
    const Case cases[] = {
        { win32::UnmapLinuxPath(dir.File("absent.dll")), ERROR_MOD_NOT_FOUND },
        { win32::UnmapLinuxPath(dir.File("notes.dll")), ERROR_BAD_FORMAT },
        { "msftedit-not-here.dll", ERROR_MOD_NOT_FOUND },
    };
    for (const auto& c : cases) {
        SetLastError(ERROR_SUCCESS);
        std::wstring wide(c.path.begin(), c.path.end());
        EXPECT_EQ(LoadLibraryExW(wide.c_str(), nullptr, 0), nullptr) << c.path;
        EXPECT_EQ(GetLastError(), c.error) << c.path;
    }
    // Loading a built-in module by name returns the same handle GetModuleHandleW gives.
    EXPECT_EQ(LoadLibraryW(L"KERNEL32.DLL"), GetModuleHandleW(L"kernel32"));
}

} // namespace

TEST(ModuleResources, FoundByNameOrIdAndType)
{
    static const BYTE kLogo[] = {1, 2, 3, 4};
    static const BYTE kSkin[] = {'<', 'A', '/', '>'};
    // The tables are static so the pointers that LockResource hands back, which point into kLogo
    // and kSkin themselves, stay valid. Id 12 shares kLogo's storage but covers only its first 2
    // bytes.
    static const win32::ModuleResource kEntries[] = {
        {L"PNG", L"Logo", kLogo, sizeof(kLogo)},
        {L"PNG", MAKEINTRESOURCEW(12), kLogo, 2},
        {RT_RCDATA, L"main_wnd.xml", kSkin, sizeof(kSkin)},
    };
    static const win32::ModuleResourceTable kTable = {kEntries, 3};
    HMODULE self = GetModuleHandleW(nullptr);
    SetLastError(0);
    // Before any table is registered a lookup fails with ERROR_RESOURCE_DATA_NOT_FOUND, a
    // different code from the name and type misses below.
    EXPECT_EQ(nullptr, FindResourceW(self, L"Logo", L"PNG"));
    EXPECT_EQ(static_cast<DWORD>(ERROR_RESOURCE_DATA_NOT_FOUND), GetLastError());

    // Only from this call on do the lookups below find the table's entries.
    win32::RegisterModuleResources(self, &kTable);
    struct Case {
        LPCWSTR name;
        LPCWSTR type;
        const BYTE* data;
        DWORD size;
        DWORD error;
    } cases[] = {
        {L"Logo", L"PNG", kLogo, 4, 0},
        {L"LOGO", L"png", kLogo, 4, 0},
        {MAKEINTRESOURCEW(12), L"PNG", kLogo, 2, 0},
        {L"#12", L"PNG", kLogo, 2, 0},
        {L"main_wnd.xml", MAKEINTRESOURCEW(10), kSkin, 4, 0},
        {L"main_wnd.xml", L"#10", kSkin, 4, 0},
        {L"Missing", L"PNG", nullptr, 0, ERROR_RESOURCE_NAME_NOT_FOUND},
        {L"Logo", L"GIF", nullptr, 0, ERROR_RESOURCE_TYPE_NOT_FOUND},
        {L"#x", L"PNG", nullptr, 0, ERROR_RESOURCE_NAME_NOT_FOUND},
    };
    for (const Case& c : cases) {
        SetLastError(0);
        // A null module means the main module, the one the table was registered for.
        HRSRC resource = FindResourceW(nullptr, c.name, c.type);
        if (!c.data) {
            EXPECT_EQ(nullptr, resource);
            EXPECT_EQ(c.error, GetLastError());
            continue;
        }
        ASSERT_NE(nullptr, resource);
        EXPECT_EQ(c.size, SizeofResource(self, resource));
        EXPECT_EQ(c.data, LockResource(LoadResource(self, resource)));
    }
    // Registering null removes the table, which the final lookup confirms.
    win32::RegisterModuleResources(self, nullptr);
    EXPECT_EQ(nullptr, FindResourceW(self, L"Logo", L"PNG"));
}
