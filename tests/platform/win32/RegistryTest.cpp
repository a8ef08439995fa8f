// The registry read from a prefix's own files: Wine's text format with its
// escapes and value forms, both views of a 64-bit prefix, links, and the
// calls' size and error rules.
#include "support/TempDir.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

using kestrova::test::TempDir;
using kestrova::test::WriteFileBytes;

namespace {

// Wine registry text as the fixture's system.reg. Each section names a key under HKLM with doubled
// backslashes, and the "Bytes" line has an unknown form and is skipped. The "Binary" value
// continues onto the next line after a trailing backslash, and str(2), str(7) and hex(b) read as
// REG_EXPAND_SZ, REG_MULTI_SZ and REG_QWORD. The Wow6432Node section supplies the 32-bit view. The
// "Broken\\Key" header has no closing bracket, so the tests expect neither Broken nor its value to
// exist. The "#link" section makes CurrentControlSet lead to ControlSet001, whose "Where" value
// ViewsAndLinks reads through it.
const char kSystemReg[] = R"(WINE REGISTRY Version 2
;; All keys relative to \\Machine

#arch=win64

[Software\\Kestrova] 1700000000
#time=1da0c0c0c0c0c0c
@="the default"
"Install"=dword:00000001
"Release"=dword:0006040e
"Quoted"="say \"hi\" to C:\\dir\\"
"Wide"="\x5b89\x88c5 ok"
"Bytes"=utf8 ignored
"Tabs"="a\tb\nc"
"Expand"=str(2):"%SystemRoot%\\x"
"Multi"=str(7):"one\0two\0"
"Binary"=hex:01,02,ab,\
  cd,ef
"Qword"=hex(b):01,00,00,00,02,00,00,00
"Empty"=hex:
"Utf8"="é"

[Software\\Kestrova\\Zeta] 1700000000
[Software\\Kestrova\\alpha] 1700000000
[Software\\Kestrova\\Beta\\Deep] 1700000000
"v"=dword:2

[Software\\Wow6432Node\\Kestrova] 1700000000
"Install"=dword:00000000
"View"="32"

[System\\CurrentControlSet] 1700000000
#link
"SymbolicLinkValue"=hex(6):5c,00,52,00,45,00,47,00,49,00,53,00,54,00,52,00,59,00,5c,00,4d,00,61,00,\
  63,00,68,00,69,00,6e,00,65,00,5c,00,53,00,79,00,73,00,74,00,65,00,6d,00,5c,00,43,00,6f,00,6e,00,\
  74,00,72,00,6f,00,6c,00,53,00,65,00,74,00,30,00,30,00,31,00

[System\\ControlSet001\\Control] 1700000000
"Where"="control set 1"

[Broken\\Key
"Lost"=dword:1
)";

// A prefix of the test's own, holding only the registry files, with the C:
// drive pointed at its drive_c.
class RegistryTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The registry files go beside drive_c, the folder KESTROVA_DRIVE_C is pointed at below.
        std::filesystem::create_directories(m_prefix.File("drive_c"));
        ASSERT_TRUE(WriteFileBytes(m_prefix.File("system.reg"), kSystemReg));
        // The user file supplies HKEY_CURRENT_USER, read in ViewsAndLinks.
        ASSERT_TRUE(WriteFileBytes(m_prefix.File("user.reg"),
                                   "WINE REGISTRY Version 2\n;; All keys relative to \\\\User\\\\S-1-5-21-0-0-0-1000\n\n"
                                   "[Software\\\\Wine] 1700000000\n\"Version\"=\"winxp\"\n"));
        const char* old = std::getenv("KESTROVA_DRIVE_C");
        // The old value is saved so TearDown can put it back for later tests in the same process.
        m_oldDrive = old ? old : "";
        setenv("KESTROVA_DRIVE_C", m_prefix.File("drive_c").c_str(), 1);
    }
    void TearDown() override { setenv("KESTROVA_DRIVE_C", m_oldDrive.c_str(), 1); }

    // Uses EXPECT, not ASSERT, so a failed open returns nullptr and the test keeps going. The
    // default access asks for the 64-bit view.
    HKEY Open(const wchar_t* path, REGSAM sam = KEY_READ | KEY_WOW64_64KEY)
    {
        HKEY key = nullptr;
        EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, path, 0, sam, &key), ERROR_SUCCESS) << path;
        return key;
    }

    // The returned string keeps every character the call reported, terminating NULs included,
    // because size is in bytes and is divided by the wide character size.
    std::wstring String(HKEY key, const wchar_t* name, DWORD expectedType = REG_SZ)
    {
        wchar_t buffer[256] = {};
        DWORD size = sizeof buffer, type = 0;
        EXPECT_EQ(RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size), ERROR_SUCCESS)
            << name;
        EXPECT_EQ(type, expectedType) << name;
        return std::wstring(buffer, size / sizeof(wchar_t));
    }

    DWORD Dword(HKEY key, const wchar_t* name)
    {
        DWORD value = 0, size = sizeof value, type = 0;
        EXPECT_EQ(RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size), ERROR_SUCCESS);
        EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
        return value;
    }

    std::vector<BYTE> Bytes(HKEY key, const wchar_t* name, DWORD expectedType)
    {
        // 64 bytes is enough for every binary value in kSystemReg; only the reported size is kept,
        // so an empty value gives an empty vector.
        BYTE buffer[64] = {};
        DWORD size = sizeof buffer, type = 0;
        EXPECT_EQ(RegQueryValueExW(key, name, nullptr, &type, buffer, &size), ERROR_SUCCESS) << name;
        EXPECT_EQ(type, expectedType);
        return std::vector<BYTE>(buffer, buffer + size);
    }

    TempDir m_prefix { "registry" };
    std::string m_oldDrive;
};

TEST_F(RegistryTest, EachValueFormReadsAsItsTypeAndData)
{
    // Key paths match without regard to case.
    HKEY key = Open(L"SOFTWARE\\kestrova");
    ASSERT_NE(key, nullptr);
    // Strings come with their terminating NUL, as Windows stores them.
    EXPECT_EQ(String(key, nullptr), std::wstring(L"the default", 12));
    EXPECT_EQ(String(key, L""), std::wstring(L"the default", 12));
    EXPECT_EQ(String(key, L"QUOTED"), std::wstring(L"say \"hi\" to C:\\dir\\", 20));
    EXPECT_EQ(String(key, L"Wide"), std::wstring(L"\x5b89\x88c5 ok", 6));
    EXPECT_EQ(String(key, L"Tabs"), std::wstring(L"a\tb\nc", 6));
    EXPECT_EQ(String(key, L"Utf8"), std::wstring(L"\xe9", 2));
    EXPECT_EQ(String(key, L"Expand", REG_EXPAND_SZ), std::wstring(L"%SystemRoot%\\x", 15));
    EXPECT_EQ(String(key, L"Multi", REG_MULTI_SZ), std::wstring(L"one\0two\0", 9));
    EXPECT_EQ(Dword(key, L"Install"), 1u);
    // 0x0006040e is 6*65536 + 4*256 + 14, which is 394254.
    EXPECT_EQ(Dword(key, L"Release"), 394254u);
    EXPECT_EQ(Bytes(key, L"Binary", REG_BINARY), (std::vector<BYTE> { 1, 2, 0xab, 0xcd, 0xef }));
    EXPECT_EQ(Bytes(key, L"Qword", REG_QWORD), (std::vector<BYTE> { 1, 0, 0, 0, 2, 0, 0, 0 }));
    EXPECT_TRUE(Bytes(key, L"Empty", REG_BINARY).empty());

    // A line that is no value is skipped, as Wine skips it.
    DWORD size = 0;
    // Asking for just the size of a value that was skipped fails as if it were never there.
    EXPECT_EQ(RegQueryValueExW(key, L"Bytes", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
}

TEST_F(RegistryTest, SizesShortBuffersAndTheAnsiForms)
{
    HKEY key = Open(L"Software\\Kestrova");
    DWORD type = 0, size = 0;
    // No buffer: the size, in bytes of the platform's wide characters.
    EXPECT_EQ(RegQueryValueExW(key, L"Quoted", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    // 19 characters plus the NUL make 20 wide characters, so 80 bytes where wchar_t is 4 bytes
    // wide.
    EXPECT_EQ(size, 20 * sizeof(wchar_t));
    wchar_t small[4];
    size = sizeof small;
    // A 4-character buffer is too short: the call fails with ERROR_MORE_DATA and still reports the
    // full size needed.
    EXPECT_EQ(RegQueryValueExW(key, L"Quoted", nullptr, &type, reinterpret_cast<BYTE*>(small), &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 20 * sizeof(wchar_t));
    // Data without a size to bound it is refused.
    EXPECT_EQ(RegQueryValueExW(key, L"Quoted", nullptr, nullptr, reinterpret_cast<BYTE*>(small), nullptr),
              ERROR_INVALID_PARAMETER);

    char narrow[64] = {};
    size = sizeof narrow;
    EXPECT_EQ(RegQueryValueExA(key, "Wide", nullptr, &type, reinterpret_cast<BYTE*>(narrow), &size), ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    // The ANSI form returns the text encoded as UTF-8, and the size counts those bytes plus the
    // NUL.
    EXPECT_STREQ(narrow, "\xe5\xae\x89\xe8\xa3\x85 ok");
    EXPECT_EQ(size, std::strlen(narrow) + 1);
    HKEY narrowKey = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Kestrova\\Beta\\Deep", 0, KEY_READ | KEY_WOW64_64KEY,
                            &narrowKey),
              ERROR_SUCCESS);
    DWORD v = 0;
    size = sizeof v;
    EXPECT_EQ(RegQueryValueExA(narrowKey, "v", nullptr, nullptr, reinterpret_cast<BYTE*>(&v), &size), ERROR_SUCCESS);
    EXPECT_EQ(v, 2u);
    RegCloseKey(narrowKey);
    RegCloseKey(key);
}

TEST_F(RegistryTest, SubkeysEnumerateInNameOrderAndValuesInFileOrder)
{
    HKEY key = Open(L"Software\\Kestrova");
    std::vector<std::wstring> names;
    wchar_t name[64];
    // Reads subkeys by index until ERROR_NO_MORE_ITEMS; any other failure ends the test.
    for (DWORD i = 0;; ++i) {
        DWORD length = 64;
        LONG status = RegEnumKeyExW(key, i, name, &length, nullptr, nullptr, nullptr, nullptr);
        if (status == ERROR_NO_MORE_ITEMS)
            break;
        ASSERT_EQ(status, ERROR_SUCCESS);
        EXPECT_EQ(length, std::wcslen(name));
        names.push_back(name);
    }
    // Beta exists only as Deep's parent: Wine writes no line for it.
    EXPECT_EQ(names, (std::vector<std::wstring> { L"alpha", L"Beta", L"Zeta" }));
    // The length counts the NUL going in and leaves it out coming back.
    DWORD length = 5;
    // "alpha" has 5 characters, so it needs 6 with its NUL: 5 fails and 6 succeeds and reports 5.
    // "Beta" has 4 characters, so 5 suffices and 4 fails.
    EXPECT_EQ(RegEnumKeyExW(key, 0, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
    length = 6;
    EXPECT_EQ(RegEnumKeyExW(key, 0, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_EQ(length, 5u);
    length = 5;
    EXPECT_EQ(RegEnumKeyExW(key, 1, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    length = 4;
    EXPECT_EQ(RegEnumKeyExW(key, 1, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);

    std::vector<std::wstring> values;
    for (DWORD i = 0;; ++i) {
        DWORD length = 64, type = 0;
        LONG status = RegEnumValueW(key, i, name, &length, nullptr, &type, nullptr, nullptr);
        if (status == ERROR_NO_MORE_ITEMS)
            break;
        ASSERT_EQ(status, ERROR_SUCCESS);
        values.push_back(name);
    }
    // Values come back in file order. The default value is listed with an empty name, and the
    // skipped "Bytes" line does not appear.
    EXPECT_EQ(values, (std::vector<std::wstring> { L"", L"Install", L"Release", L"Quoted", L"Wide", L"Tabs", L"Expand",
                                                  L"Multi", L"Binary", L"Qword", L"Empty", L"Utf8" }));
    RegCloseKey(key);
}

// A 32-bit program sees HKLM\Software\Wow6432Node as its Software key unless
// it asks for the 64-bit view; a link leads to its target.
TEST_F(RegistryTest, ViewsAndLinks)
{
    // Without a view flag this process gets the 32-bit view, so the Wow6432Node values show.
    HKEY view32 = Open(L"Software\\Kestrova", KEY_READ);
    EXPECT_EQ(String(view32, L"View"), std::wstring(L"32", 3));
    EXPECT_EQ(Dword(view32, L"Install"), 0u);
    RegCloseKey(view32);
    HKEY explicit32 = Open(L"Software\\Kestrova", KEY_READ | KEY_WOW64_32KEY);
    EXPECT_EQ(Dword(explicit32, L"Install"), 0u);
    RegCloseKey(explicit32);
    HKEY view64 = Open(L"Software\\Kestrova", KEY_READ | KEY_WOW64_64KEY);
    EXPECT_EQ(Dword(view64, L"Install"), 1u);
    // A key opened relative to a 64-bit key stays in its view.
    HKEY deep = nullptr;
    // A relative open from the 64-bit key finds Deep, which exists only in the 64-bit tree.
    EXPECT_EQ(RegOpenKeyExW(view64, L"Beta\\Deep", 0, KEY_READ | KEY_WOW64_64KEY, &deep), ERROR_SUCCESS);
    RegCloseKey(deep);
    RegCloseKey(view64);

    // The path goes through the CurrentControlSet link and arrives at ControlSet001's Control key.
    HKEY control = Open(L"System\\CurrentControlSet\\Control");
    EXPECT_EQ(String(control, L"Where"), std::wstring(L"control set 1", 14));
    RegCloseKey(control);

    HKEY wine = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Wine", 0, KEY_READ, &wine), ERROR_SUCCESS);
    EXPECT_EQ(String(wine, L"Version"), std::wstring(L"winxp", 6));
    RegCloseKey(wine);
}

TEST_F(RegistryTest, MissingKeysWritesAndBadHandlesAreRefused)
{
    // Starting from a non-null value shows that a failed open writes nullptr back.
    HKEY key = reinterpret_cast<HKEY>(1);
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Nothing", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(key, nullptr);
    // Nothing from the section with the unclosed header exists, not even its first path part.
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Broken", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
    // A leading backslash makes the path itself invalid, not just missing.
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"\\Software", 0, KEY_READ, &key), ERROR_BAD_PATHNAME);
    // The registry is read-only: any write access is refused, even on a key that exists.
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Kestrova", 0, KEY_WRITE, &key), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Kestrova", 0, KEY_ALL_ACCESS, &key), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegOpenKeyExW(reinterpret_cast<HKEY>(0x1234), L"x", 0, KEY_READ, &key), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegCloseKey(reinterpret_cast<HKEY>(0x1234)), ERROR_INVALID_HANDLE);
    // Closing a predefined root key succeeds and leaves it usable.
    EXPECT_EQ(RegCloseKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);

    HKEY open = Open(L"Software\\Kestrova");
    EXPECT_EQ(RegCloseKey(open), ERROR_SUCCESS);
    DWORD size = 0;
    // A closed handle is no longer valid for queries.
    EXPECT_EQ(RegQueryValueExW(open, L"Install", nullptr, nullptr, nullptr, &size), ERROR_INVALID_HANDLE);
}

// The registry follows the files: a value a Wine program saved is read
// without reopening anything, and without a prefix the registry is empty.
TEST_F(RegistryTest, ASavedFileIsReadAgainAndNoPrefixMeansNoKeys)
{
    HKEY key = Open(L"Software\\Kestrova\\Zeta");
    RegCloseKey(key);
    // A second, later section for Zeta adds a value; the next open sees it without any reload
    // call.
    std::string text = std::string(kSystemReg) + "\n[Software\\\\Kestrova\\\\Zeta] 1700000001\n\"New\"=dword:7\n";
    ASSERT_TRUE(WriteFileBytes(m_prefix.File("system.reg"), text));
    key = Open(L"Software\\Kestrova\\Zeta");
    EXPECT_EQ(Dword(key, L"New"), 7u);
    RegCloseKey(key);

    TempDir plain("no-prefix");
    // With drive_c pointed at a folder without registry files and WINEPREFIX unset, no prefix is
    // found, so even Software is missing.
    setenv("KESTROVA_DRIVE_C", plain.Path().c_str(), 1);
    unsetenv("WINEPREFIX");
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
}

} // namespace
