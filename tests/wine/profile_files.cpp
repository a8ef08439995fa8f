// How the profile (INI) functions read a file, printed one line per case:
// which lines count as keys and entries, where lines break, how numbers are
// read, the last error each read leaves, and what a buffer too small for the
// answer gets. The same source runs against our layer (a test compares it
// with the expected lines) and under Wine (scripts/check-under-wine.sh).
//
// Answers are printed as the returned count and the characters up to and
// including the NUL after the count ("|" for a NUL). Documented Windows puts
// two NULs after a cut list; Wine's narrow forms leave the last byte of the
// buffer unwritten there, and its wide GetPrivateProfileSectionW answers -1
// for a buffer of one character, so those bytes and that size are not printed.
#include <windows.h>

#include <stdio.h>
#include <string.h>

#include <string>

namespace {

char g_path[MAX_PATH];
char g_missing[MAX_PATH];
WCHAR g_widePath[MAX_PATH];

void WriteBytes(const char* bytes)
{
    HANDLE file = CreateFileA(g_path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(file, bytes, static_cast<DWORD>(strlen(bytes)), &written, nullptr);
    CloseHandle(file);
}

template <typename Char>
std::string Shown(const Char* buffer, DWORD count)
{
    std::string text;
    for (DWORD i = 0; i <= count; ++i) {
        unsigned c = static_cast<unsigned>(buffer[i]);
        if (c == 0)
            text += '|';
        else if (c < 0x20 || c >= 0x7F)
            text += '?';
        else
            text += static_cast<char>(c);
    }
    return text;
}

void PrintNarrow(const char* label, DWORD count, const char* buffer)
{
    printf("%s: %lu [%s]\n", label, static_cast<unsigned long>(count), Shown(buffer, count).c_str());
}

void PrintWide(const char* label, DWORD count, const WCHAR* buffer)
{
    printf("%s: %lu [%s]\n", label, static_cast<unsigned long>(count), Shown(buffer, count).c_str());
}

// Lines without "=", blanks round keys and values, comments, and line ends
// of every kind: LF, CRLF, a lone CR, and CR CR LF.
void ReadLines()
{
    WriteBytes("[s]\nnoequals\na=1\n  spaced  \n;comment\nb = 2 \n=novalue\n"
               "[t]\r\nx=1\ry=2\rz=3\r\n"
               "[u]\rk=v\r\n"
               "[v]\r\r\nm=n\r\n");
    char buffer[300];
    struct Read {
        const char* label;
        const char* section;
        const char* key;
    } reads[] = {
        {"keys of s", "s", nullptr},
        {"value of a line without =", "s", "noequals"},
        {"value of b", "s", "b"},
        {"value of an empty key", "s", ""},
        {"keys of t (lone CRs)", "t", nullptr},
        {"value of y (between lone CRs)", "t", "y"},
        {"keys of u (header ended by a lone CR)", "u", nullptr},
        {"keys of v (CR CR LF)", "v", nullptr},
    };
    for (const Read& read : reads) {
        memset(buffer, '#', sizeof buffer);
        DWORD count = GetPrivateProfileStringA(read.section, read.key, "default", buffer, sizeof buffer, g_path);
        PrintNarrow(read.label, count, buffer);
    }
    const char* sections[] = {"s", "t", "u"};
    for (const char* section : sections) {
        memset(buffer, '#', sizeof buffer);
        DWORD count = GetPrivateProfileSectionA(section, buffer, sizeof buffer, g_path);
        std::string label = std::string("section ") + section;
        PrintNarrow(label.c_str(), count, buffer);
    }
    memset(buffer, '#', sizeof buffer);
    PrintNarrow("section names", GetPrivateProfileSectionNamesA(buffer, sizeof buffer, g_path), buffer);
}

// Numbers: signs, prefixes, and values past 32 bits, which wrap.
void ReadNumbers()
{
    const char* values[] = {
        "4294967297", "-1", "99999999999", "-4294967297", "2147483648", "-2147483649", "18446744073709551617",
        "4294967295", "+7", "", "abc", " 12abc", "0x10", "0X1F", "-0x10", "0xFFFFFFFFF", "0x7g", "0x", "0b101",
        "0o17", "017", "1 2", "--1", "+-1", "\"42\"", "\t9",
    };
    std::string file = "[n]\n";
    for (size_t i = 0; i < sizeof values / sizeof *values; ++i)
        file += "k" + std::to_string(i) + "=" + values[i] + "\n";
    WriteBytes(file.c_str());
    for (size_t i = 0; i < sizeof values / sizeof *values; ++i) {
        std::string key = "k" + std::to_string(i);
        printf("int of [%s]: %u\n", values[i], GetPrivateProfileIntA("n", key.c_str(), 55, g_path));
    }
    printf("int of a missing key: %u\n", GetPrivateProfileIntA("n", "missing", -3, g_path));
}

// The last error each read leaves, set to a marker before the call.
void ReadErrors()
{
    WriteBytes("[n]\na=4294967297\n[empty]\n");
    char buffer[300];
    auto report = [](const char* label, DWORD result) {
        printf("%s: %lu error %lu\n", label, static_cast<unsigned long>(result),
               static_cast<unsigned long>(GetLastError()));
    };
    struct StringRead {
        const char* label;
        const char* section;
        const char* key;
        const char* file;
        DWORD size;
    } reads[] = {
        {"string, found", "n", "a", g_path, 300},
        {"string, found, cut", "n", "a", g_path, 3},
        {"string, missing key", "n", "missing", g_path, 300},
        {"string, missing section", "missing", "a", g_path, 300},
        {"string, missing file", "n", "a", g_missing, 300},
        {"keys, found", "n", nullptr, g_path, 300},
        {"keys, empty section", "empty", nullptr, g_path, 300},
        {"keys, missing section", "missing", nullptr, g_path, 300},
        {"keys, missing file", "n", nullptr, g_missing, 300},
        {"names, missing file", nullptr, nullptr, g_missing, 300},
    };
    for (const StringRead& read : reads) {
        SetLastError(0xDEAD);
        report(read.label, GetPrivateProfileStringA(read.section, read.key, "default", buffer, read.size, read.file));
    }
    SetLastError(0xDEAD);
    report("int, found", GetPrivateProfileIntA("n", "a", 3, g_path));
    SetLastError(0xDEAD);
    report("int, missing key", GetPrivateProfileIntA("n", "missing", 3, g_path));
    SetLastError(0xDEAD);
    report("int, missing file", GetPrivateProfileIntA("n", "a", 3, g_missing));
    SetLastError(0xDEAD);
    report("section, found", GetPrivateProfileSectionA("n", buffer, 300, g_path));
    SetLastError(0xDEAD);
    report("section, missing section", GetPrivateProfileSectionA("missing", buffer, 300, g_path));
    SetLastError(0xDEAD);
    report("section, missing file", GetPrivateProfileSectionA("n", buffer, 300, g_missing));
    SetLastError(0xDEAD);
    report("names, found", GetPrivateProfileSectionNamesA(buffer, 300, g_path));
}

// What the reads with null arguments and defaults answer.
void ReadNulls()
{
    WriteBytes("[alpha]\nk1=v1\nkey2=value2\n[be]\n[gamma]\nz=1\n");
    char buffer[300];
    struct Read {
        const char* label;
        const char* section;
        const char* key;
        const char* fallback;
    } reads[] = {
        {"null section with a key", nullptr, "k1", "default"},
        {"null section and key", nullptr, nullptr, "default"},
        {"null key, empty section", "be", nullptr, "default"},
        {"null key, missing section", "missing", nullptr, "dd"},
        {"null default", "alpha", "missing", nullptr},
        {"default with trailing blanks", "alpha", "missing", "  pad  "},
    };
    for (const Read& read : reads) {
        memset(buffer, '#', sizeof buffer);
        DWORD count = GetPrivateProfileStringA(read.section, read.key, read.fallback, buffer, sizeof buffer, g_path);
        PrintNarrow(read.label, count, buffer);
    }
    memset(buffer, '#', sizeof buffer);
    PrintNarrow("section of an empty section", GetPrivateProfileSectionA("be", buffer, sizeof buffer, g_path), buffer);
}

// Every buffer size from too small for anything to large enough, for each
// kind of list and for a value, narrow and wide.
void ReadIntoSmallBuffers()
{
    WriteBytes("[alpha]\nk1=v1\nkey2=value2\n[be]\n[gamma]\nz=1\n");
    char buffer[300];
    WCHAR wide[300];
    for (DWORD size = 0; size <= 17; ++size) {
        memset(buffer, '#', sizeof buffer);
        std::string label = "names in " + std::to_string(size);
        DWORD count = GetPrivateProfileSectionNamesA(buffer, size, g_path);
        if (size == 0)
            printf("%s: %lu\n", label.c_str(), static_cast<unsigned long>(count));
        else
            PrintNarrow(label.c_str(), count, buffer);
    }
    for (DWORD size = 2; size <= 20; ++size) {
        memset(buffer, '#', sizeof buffer);
        std::string label = "section in " + std::to_string(size);
        PrintNarrow(label.c_str(), GetPrivateProfileSectionA("alpha", buffer, size, g_path), buffer);
    }
    for (DWORD size = 1; size <= 10; ++size) {
        memset(buffer, '#', sizeof buffer);
        std::string label = "keys in " + std::to_string(size);
        PrintNarrow(label.c_str(), GetPrivateProfileStringA("alpha", nullptr, "", buffer, size, g_path), buffer);
    }
    for (DWORD size = 1; size <= 8; ++size) {
        memset(buffer, '#', sizeof buffer);
        std::string label = "value in " + std::to_string(size);
        PrintNarrow(label.c_str(), GetPrivateProfileStringA("alpha", "key2", "", buffer, size, g_path), buffer);
    }
    for (DWORD size = 1; size <= 17; ++size) {
        wmemset(wide, L'#', 300);
        std::string label = "wide names in " + std::to_string(size);
        PrintWide(label.c_str(), GetPrivateProfileSectionNamesW(wide, size, g_widePath), wide);
    }
    for (DWORD size = 2; size <= 20; ++size) {
        wmemset(wide, L'#', 300);
        std::string label = "wide section in " + std::to_string(size);
        PrintWide(label.c_str(), GetPrivateProfileSectionW(L"alpha", wide, size, g_widePath), wide);
    }
    for (DWORD size = 1; size <= 10; ++size) {
        wmemset(wide, L'#', 300);
        std::string label = "wide keys in " + std::to_string(size);
        PrintWide(label.c_str(), GetPrivateProfileStringW(L"alpha", nullptr, L"", wide, size, g_widePath), wide);
    }
}

} // namespace

int main()
{
    setvbuf(stdout, nullptr, _IONBF, 0);
    GetTempPathA(MAX_PATH, g_path);
    strcpy(g_missing, g_path);
    strcat(g_path, "kestrova_profile_check.ini");
    strcat(g_missing, "kestrova_profile_missing.ini");
    MultiByteToWideChar(CP_ACP, 0, g_path, -1, g_widePath, MAX_PATH);
    DeleteFileA(g_missing);

    ReadLines();
    ReadNumbers();
    ReadErrors();
    ReadNulls();
    ReadIntoSmallBuffers();

    DeleteFileA(g_path);
    return 0;
}
