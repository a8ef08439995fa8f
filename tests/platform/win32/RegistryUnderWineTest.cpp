// The registry reader against Wine's own: keys written with "wine reg add"
// into a fresh prefix are read both ways, through our calls over the saved
// files and through "wine reg query", and must agree line for line.
#include "support/CommandOutput.h"
#include "support/WinePrefix.h"

#include <layer/WineServer.h>

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>

using kestrova::test::WinePrefix;

namespace {

// What a shell command printed, with Windows line ends made plain.
std::string PlainOutput(const std::string& command)
{
    std::string output = kestrova::test::CommandOutput(command);
    std::string plain;
    for (char c : output) {
        if (c != '\r')
            plain.push_back(c);
    }
    return plain;
}

// Each UTF-16 unit below 128 is kept and any other unit becomes '?', so L"a\tb" stays "a\tb" and
// L"é" becomes "?".
std::string Narrow(const std::wstring& text)
{
    std::string narrow;
    for (wchar_t c : text)
        narrow.push_back(c < 128 ? static_cast<char>(c) : '?');
    return narrow;
}

// One value as "reg query" prints it: "    name    TYPE    data".
std::string ValueLine(const std::wstring& name, DWORD type, const std::vector<BYTE>& data)
{
    std::string text;
    // Reads the bytes as wchar_t units and drops trailing NULs. A REG_MULTI_SZ holding
    // one\0two\0\0 becomes one\0two, with its inner separator kept.
    auto wide = [&] {
        std::wstring units(reinterpret_cast<const wchar_t*>(data.data()), data.size() / sizeof(wchar_t));
        while (!units.empty() && units.back() == L'\0')
            units.pop_back();
        return units;
    };
    const char* typeName = "?";
    char number[32];
    switch (type) {
    case REG_SZ:
    case REG_EXPAND_SZ:
        typeName = type == REG_SZ ? "REG_SZ" : "REG_EXPAND_SZ";
        text = Narrow(wide());
        break;
    case REG_MULTI_SZ:
        typeName = "REG_MULTI_SZ";
        for (wchar_t c : wide())
            text += c == L'\0' ? std::string("\\0") : Narrow(std::wstring(1, c));
        break;
    case REG_DWORD:
        typeName = "REG_DWORD";
        // The first four bytes are read little-endian and printed in lowercase hex without
        // padding, so 394802 prints as 0x60632.
        std::snprintf(number, sizeof number, "0x%x", data[0] | data[1] << 8 | data[2] << 16 | data[3] << 24);
        text = number;
        break;
    case REG_BINARY:
        typeName = "REG_BINARY";
        for (BYTE b : data) {
            // Each byte prints as two uppercase hex digits with no separator: bytes 00 ff 10 ab
            // give 00FF10AB.
            std::snprintf(number, sizeof number, "%02X", b);
            text += number;
        }
        break;
    }
    // An empty name is the key's default value. A type not handled above prints "?" with empty
    // data.
    return "    " + (name.empty() ? std::string("(Default)") : Narrow(name)) + "    " + typeName + "    " + text;
}

// A key as "reg query" prints it, read through our calls: its path, its
// values, then its subkeys' paths.
std::string OurQuery(const std::string& path, const std::wstring& subKey, REGSAM view)
{
    HKEY key = nullptr;
    // A failed open returns text that cannot match Wine's output, so the comparison fails instead
    // of the test stopping.
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, subKey.c_str(), 0, KEY_READ | view, &key) != ERROR_SUCCESS)
        return "cannot open " + path;
    std::string out = "\n" + path + "\n";
    for (DWORD i = 0;; ++i) {
        wchar_t name[256];
        DWORD length = 256, type = 0, size = 0;
        // The first call passes no data buffer and only learns the size. Any failure ends the
        // enumeration.
        if (RegEnumValueW(key, i, name, &length, nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
            break;
        std::vector<BYTE> data(size);
        // The first call overwrote length with the name's length, so it is reset to the full
        // buffer before the call that reads the data.
        length = 256;
        RegEnumValueW(key, i, name, &length, nullptr, &type, data.data(), &size);
        if (type != REG_QWORD) // Wine 8's reg prints "(null)" for these
            out += ValueLine(name, type, data) + "\n";
    }
    std::string subkeys;
    for (DWORD i = 0;; ++i) {
        wchar_t name[256];
        DWORD length = 256;
        if (RegEnumKeyExW(key, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        subkeys += path + "\\" + Narrow(name) + "\n";
    }
    RegCloseKey(key);
    // A blank line ends the values, whether subkeys follow or not.
    return out + "\n" + subkeys;
}

// Runs the prefix's own reg with debug output off and stderr discarded. It then drops the
// REG_QWORD lines, just as OurQuery skips those values.
std::string WineQuery(const WinePrefix& prefix, const std::string& path, const std::string& view)
{
    std::string output = PlainOutput("WINEPREFIX='" + prefix.Path() + "' WINEDEBUG=-all '" + prefix.Loader()
                                       + "' reg query '" + path + "' " + view + " 2>/dev/null");
    std::string kept;
    size_t start = 0;
    while (start < output.size()) {
        size_t end = output.find('\n', start);
        // On the last line, end is npos, so substr takes the rest of the text and start then jumps
        // to the end, which stops the loop.
        std::string line = output.substr(start, end - start);
        if (line.find("    REG_QWORD    ") == std::string::npos)
            kept += line + "\n";
        start = end == std::string::npos ? output.size() : end + 1;
    }
    return kept;
}

TEST(RegistryUnderWine, OurReadingOfThePrefixMatchesWineRegQuery)
{
    WinePrefix prefix;
    ASSERT_TRUE(prefix.Ready()) << prefix.Problem();
    // The string leaves the key's quote open. Each addition closes it, and a "\\Sub One'" addition
    // first extends the path to a subkey.
    const std::string add = "'" + prefix.Loader() + "' reg add 'HKLM\\Software\\KestrovaCheck";
    const char* additions[] = {
        "' /ve /d 'the default' /f",
        "' /v Text /d 'say \"hi\" to C:\\dir\\' /f",
        "' /v Number /t REG_DWORD /d 394802 /f",
        "' /v Path /t REG_EXPAND_SZ /d '%SystemRoot%\\x' /f",
        "' /v List /t REG_MULTI_SZ /d 'one\\0two' /f",
        "' /v Blob /t REG_BINARY /d 00ff10ab /f",
        "' /v Big /t REG_QWORD /d 0x100000002 /f",
        "\\Sub One' /v Tab /d 'a\tb' /f",
        "\\sub two' /f",
        "' /v View /d thirty-two /reg:32 /f",
    };
    for (const char* addition : additions)
        ASSERT_TRUE(prefix.Run(add + addition)) << addition;
    // Waits for the wine server so that the additions are in the saved files before our calls read
    // them.
    ASSERT_TRUE(win32::WaitForWineServer(60000));

    const std::string path = "HKEY_LOCAL_MACHINE\\Software\\KestrovaCheck";
    EXPECT_EQ(OurQuery(path, L"Software\\KestrovaCheck", KEY_WOW64_64KEY), WineQuery(prefix, path, "/reg:64"));
    // View was added only with /reg:32, so the two views differ and each must match Wine's answer
    // for the same view.
    EXPECT_EQ(OurQuery(path, L"Software\\KestrovaCheck", KEY_WOW64_32KEY), WineQuery(prefix, path, "/reg:32"));
    EXPECT_EQ(OurQuery(path + "\\Sub One", L"Software\\KestrovaCheck\\Sub One", KEY_WOW64_64KEY),
              WineQuery(prefix, path + "\\Sub One", "/reg:64"));

    // The value reg cannot print is read as written.
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software\\KestrovaCheck", 0, KEY_READ | KEY_WOW64_64KEY, &key),
              ERROR_SUCCESS);
    unsigned long long big = 0;
    DWORD size = sizeof big, type = 0;
    // 0x100000002 has a bit above the low 32, so a reader that kept only a DWORD would return 2
    // instead.
    EXPECT_EQ(RegQueryValueExW(key, L"Big", nullptr, &type, reinterpret_cast<BYTE*>(&big), &size), ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_QWORD));
    EXPECT_EQ(big, 0x100000002ull);
    RegCloseKey(key);
}

} // namespace
