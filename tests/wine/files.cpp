// Files: which opens of a file already open in the same process are refused
// by the sharing rules (a table: one row per first handle, one column per
// second), deleting, moving and replacing a file that is open, and the
// names GetTempFileName makes and the Windows and system folders. The same
// source runs against our layer (a test compares it with the expected
// lines) and under Wine (scripts/check-under-wine.sh).
#include <windows.h>

#include <stdio.h>
#include <string.h>

#include <string>

namespace {

char g_folder[MAX_PATH];
char g_path[MAX_PATH];
char g_other[MAX_PATH];

struct Access {
    const char* name;
    DWORD value;
};

const Access kAccesses[] = {
    {"none", 0},
    {"read", GENERIC_READ},
    {"write", GENERIC_WRITE},
    {"read+write", GENERIC_READ | GENERIC_WRITE},
    {"append", FILE_APPEND_DATA},
    {"attributes", FILE_READ_ATTRIBUTES},
    {"delete", DELETE},
};

// The share modes in the order of their bits: -, R, W, RW, D, RD, WD, RWD.
std::string ShareName(DWORD share)
{
    std::string name;
    name += share & FILE_SHARE_READ ? 'R' : '-';
    name += share & FILE_SHARE_WRITE ? 'W' : '-';
    name += share & FILE_SHARE_DELETE ? 'D' : '-';
    return name;
}

void MakeFile(const char* path)
{
    HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(file, "abc", 3, &written, nullptr);
    CloseHandle(file);
}

DWORD SizeOf(const char* path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path, GetFileExInfoStandard, &data))
        return 0xFFFFFFFF;
    return data.nFileSizeLow;
}

// 'o' for an open that worked, 'x' for ERROR_SHARING_VIOLATION, and the
// error's number in brackets for anything else.
std::string Outcome(HANDLE handle)
{
    if (handle != INVALID_HANDLE_VALUE) {
        CloseHandle(handle);
        return "o";
    }
    DWORD error = GetLastError();
    return error == ERROR_SHARING_VIOLATION ? "x" : "(" + std::to_string(error) + ")";
}

// Each row holds one handle open and tries every second open against it.
void ShareTable()
{
    MakeFile(g_path);
    printf("columns: each access (none, read, write, read+write, append, attributes, delete) "
           "with shares ---,R--,-W-,RW-,--D,R-D,-WD,RWD\n");
    for (const Access& first : kAccesses) {
        for (DWORD firstShare = 0; firstShare < 8; ++firstShare) {
            HANDLE held = CreateFileA(g_path, first.value, firstShare, nullptr, OPEN_EXISTING, 0, nullptr);
            std::string row;
            for (const Access& second : kAccesses) {
                row += ' ';
                for (DWORD secondShare = 0; secondShare < 8; ++secondShare)
                    row += Outcome(CreateFileA(g_path, second.value, secondShare, nullptr, OPEN_EXISTING, 0, nullptr));
            }
            printf("%-10s %s:%s\n", first.name, ShareName(firstShare).c_str(), row.c_str());
            CloseHandle(held);
        }
    }
}

// Replacing, deleting and renaming a file that one handle holds open.
void ChangesUnderAnOpenHandle()
{
    const DWORD shares[] = {0, FILE_SHARE_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, FILE_SHARE_DELETE,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE};
    for (DWORD share : shares) {
        std::string held = "read handle sharing " + ShareName(share);

        MakeFile(g_path);
        HANDLE file = CreateFileA(g_path, GENERIC_READ, share, nullptr, OPEN_EXISTING, 0, nullptr);
        HANDLE replaced = CreateFileA(g_path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, CREATE_ALWAYS, 0, nullptr);
        std::string outcome = Outcome(replaced);
        printf("%s, CREATE_ALWAYS: %s, size %lu\n", held.c_str(), outcome.c_str(),
               static_cast<unsigned long>(SizeOf(g_path)));
        CloseHandle(file);

        MakeFile(g_path);
        file = CreateFileA(g_path, GENERIC_READ, share, nullptr, OPEN_EXISTING, 0, nullptr);
        SetLastError(0xDEAD);
        BOOL deleted = DeleteFileA(g_path);
        printf("%s, DeleteFile: %d error %lu\n", held.c_str(), deleted,
               static_cast<unsigned long>(deleted ? 0 : GetLastError()));
        // What the data reads while the handle lives (the name may or may
        // not show until then: Windows versions differ), and that the file
        // is gone once the handle closes.
        char bytes[4] = {};
        DWORD read = 0;
        ReadFile(file, bytes, 3, &read, nullptr);
        CloseHandle(file);
        printf("%s, after DeleteFile: read [%s], exists after closing %d\n", held.c_str(), bytes,
               GetFileAttributesA(g_path) != INVALID_FILE_ATTRIBUTES);
        DeleteFileA(g_path);

        MakeFile(g_path);
        file = CreateFileA(g_path, GENERIC_READ, share, nullptr, OPEN_EXISTING, 0, nullptr);
        SetLastError(0xDEAD);
        BOOL moved = MoveFileA(g_path, g_other);
        printf("%s, MoveFile: %d error %lu\n", held.c_str(), moved,
               static_cast<unsigned long>(moved ? 0 : GetLastError()));
        CloseHandle(file);
        DeleteFileA(g_path);
        DeleteFileA(g_other);

        // The same handle held on the source, then on the target, of a copy
        // and of a move that replaces its target.
        MakeFile(g_path);
        file = CreateFileA(g_path, GENERIC_READ, share, nullptr, OPEN_EXISTING, 0, nullptr);
        SetLastError(0xDEAD);
        BOOL copied = CopyFileA(g_path, g_other, FALSE);
        printf("%s, CopyFile from it: %d error %lu\n", held.c_str(), copied,
               static_cast<unsigned long>(copied ? 0 : GetLastError()));
        CloseHandle(file);
        MakeFile(g_other);
        file = CreateFileA(g_other, GENERIC_READ, share, nullptr, OPEN_EXISTING, 0, nullptr);
        SetLastError(0xDEAD);
        copied = CopyFileA(g_path, g_other, FALSE);
        printf("%s, CopyFile onto it: %d error %lu\n", held.c_str(), copied,
               static_cast<unsigned long>(copied ? 0 : GetLastError()));
        SetLastError(0xDEAD);
        moved = MoveFileExA(g_path, g_other, MOVEFILE_REPLACE_EXISTING);
        printf("%s, MoveFileEx onto it: %d error %lu\n", held.c_str(), moved,
               static_cast<unsigned long>(moved ? 0 : GetLastError()));
        CloseHandle(file);
        DeleteFileA(g_path);
        DeleteFileA(g_other);

        // A folder held open.
        std::string folder = std::string(g_folder) + "kestrova_share_folder";
        CreateDirectoryA(folder.c_str(), nullptr);
        file = CreateFileA(folder.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS,
                           nullptr);
        SetLastError(0xDEAD);
        BOOL removed = RemoveDirectoryA(folder.c_str());
        printf("%s on a folder, RemoveDirectory: %d error %lu\n", held.c_str(), removed,
               static_cast<unsigned long>(removed ? 0 : GetLastError()));
        CloseHandle(file);
        RemoveDirectoryA(folder.c_str());
    }
}

// GetTempFileName: the name's form, and which calls create the file.
void TempFileNames()
{
    char name[MAX_PATH];
    size_t folderLength = strlen(g_folder);
    struct Named {
        const char* label;
        const char* prefix;
        UINT unique;
    } named[] = {
        {"long prefix", "abcdef", 0xABCD},
        {"unique past 16 bits", "ab", 0x12345},
        {"empty prefix", "", 7},
        {"unique of one digit", "kst", 5},
    };
    for (const Named& n : named) {
        strcpy(name, "?");
        UINT result = GetTempFileNameA(g_folder, n.prefix, n.unique, name);
        printf("temp name, %s: %u [%s] created %d\n", n.label, result, name + folderLength,
               GetFileAttributesA(name) != INVALID_FILE_ATTRIBUTES);
    }

    // A folder without its final separator gets one.
    std::string bare(g_folder, folderLength - 1);
    UINT result = GetTempFileNameA(bare.c_str(), "kst", 5, name);
    printf("temp name, folder without separator: %u [%s]\n", result, name + folderLength - 1);
    result = GetTempFileNameA(".", "kst", 5, name);
    printf("temp name, relative folder: %u [%s]\n", result, name);

    // A unique number of 0 asks for a new, empty file of a free name.
    result = GetTempFileNameA(g_folder, "kst", 0, name);
    const char* dot = strrchr(name, '.');
    // The number is the tick count's, so it has one to four digits.
    int digits = static_cast<int>(dot - (name + folderLength) - 3);
    printf("temp name, made: %d, prefix [%.3s], 1 to 4 digits %d, extension [%s], size %lu\n", result != 0,
           name + folderLength, digits >= 1 && digits <= 4, dot, static_cast<unsigned long>(SizeOf(name)));
    char second[MAX_PATH];
    UINT again = GetTempFileNameA(g_folder, "kst", 0, second);
    printf("temp name, made again: differs %d\n", again != result && strcmp(second, name) != 0);
    DeleteFileA(name);
    DeleteFileA(second);

    std::string missing = std::string(g_folder) + "kestrova_no_such_folder";
    SetLastError(0xDEAD);
    result = GetTempFileNameA(missing.c_str(), "kst", 0, name);
    printf("temp name, missing folder: %u error %lu\n", result, static_cast<unsigned long>(GetLastError()));
    SetLastError(0xDEAD);
    result = GetTempFileNameA(missing.c_str(), "kst", 5, name);
    printf("temp name, missing folder with a number: %u error %lu\n", result,
           static_cast<unsigned long>(GetLastError()));

    WCHAR wideFolder[MAX_PATH];
    WCHAR wideName[MAX_PATH];
    GetTempPathW(MAX_PATH, wideFolder);
    result = GetTempFileNameW(wideFolder, L"w", 0x1F, wideName);
    std::string narrow;
    for (const WCHAR* c = wideName + lstrlenW(wideFolder); *c; ++c)
        narrow += static_cast<char>(*c);
    printf("wide temp name: %u [%s]\n", result, narrow.c_str());
}

// The Windows and system folders, and what a buffer too small gets.
void SystemFolders()
{
    char buffer[MAX_PATH];
    UINT length = GetWindowsDirectoryA(buffer, MAX_PATH);
    printf("Windows folder: %u [%s] folder %d\n", length, buffer,
           (GetFileAttributesA(buffer) & FILE_ATTRIBUTE_DIRECTORY) != 0);
    length = GetSystemDirectoryA(buffer, MAX_PATH);
    printf("system folder: %u [%s] folder %d\n", length, buffer,
           (GetFileAttributesA(buffer) & FILE_ATTRIBUTE_DIRECTORY) != 0);
    const UINT sizes[] = {0, 5, 10, 11, 19, 20};
    for (UINT size : sizes) {
        strcpy(buffer, "?");
        UINT windows = GetWindowsDirectoryA(size ? buffer : nullptr, size);
        printf("Windows folder in %u: %u [%s]\n", size, windows, buffer);
        strcpy(buffer, "?");
        UINT system = GetSystemDirectoryA(size ? buffer : nullptr, size);
        printf("system folder in %u: %u [%s]\n", size, system, buffer);
    }
    WCHAR wide[MAX_PATH];
    UINT windows = GetWindowsDirectoryW(wide, MAX_PATH);
    UINT system = GetSystemDirectoryW(wide, MAX_PATH);
    UINT small = GetSystemDirectoryW(wide, 3);
    printf("wide: Windows folder %u, system folder %u, system folder in 3: %u\n", windows, system, small);
}

} // namespace

int main()
{
    setvbuf(stdout, nullptr, _IONBF, 0);
    GetTempPathA(MAX_PATH, g_folder);
    strcpy(g_path, g_folder);
    strcat(g_path, "kestrova_share_check.bin");
    strcpy(g_other, g_folder);
    strcat(g_other, "kestrova_share_moved.bin");
    DeleteFileA(g_other);

    ShareTable();
    ChangesUnderAnOpenHandle();
    TempFileNames();
    SystemFolders();

    DeleteFileA(g_path);
    return 0;
}
