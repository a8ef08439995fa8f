#include "support/TempDir.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

namespace {

using kestrova::test::ReadFileBytes;
using kestrova::test::TempDir;
using kestrova::test::WriteFileBytes;

// Every test works on a fresh C: drive of its own.
class FileApi : public testing::Test {
protected:
    // Saves the variable and the working directory first because TearDown puts both back; an unset
    // variable is recorded as an empty string.
    void SetUp() override
    {
        const char* old = std::getenv("KESTROVA_DRIVE_C");
        m_oldDrive = old ? old : "";
        m_oldDirectory = std::filesystem::current_path();
        // The final argument 1 overwrites any value already present.
        setenv("KESTROVA_DRIVE_C", m_drive.Path().c_str(), 1);
    }
    void TearDown() override
    {
        // An originally unset variable comes back set to an empty string, not unset, because SetUp
        // stored it that way.
        std::filesystem::current_path(m_oldDirectory);
        setenv("KESTROVA_DRIVE_C", m_oldDrive.c_str(), 1);
    }
    // Maps a drive-relative name such as "data.bin" or "zarvel_tools/setup.exe" to the host file
    // under the TempDir; callers pass the name as it is stored on the host, which is why the
    // creation test lowercases its paths.
    std::string Linux(const std::string& relative) const { return m_drive.File(relative); }

    // gtest builds a new fixture for each test, so each test gets its own TempDir.
    TempDir m_drive{"files"};
    std::string m_oldDrive;
    std::filesystem::path m_oldDirectory;
};

TEST_F(FileApi, WritesReadsSeeksAndTruncates)
{
    // CREATE_NEW with no sharing; the drive starts empty, so the file can't exist yet.
    HANDLE file = CreateFileA("C:\\data.bin", GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(file, "hello world", 11, &written, nullptr));
    EXPECT_EQ(written, 11u);
    EXPECT_EQ(GetFileSize(file, nullptr), 11u);

    // Moves to offset 6, so the read of up to 16 bytes that follows returns only the 5 bytes of
    // "world".
    EXPECT_EQ(SetFilePointer(file, 6, nullptr, FILE_BEGIN), 6u);
    char buffer[16] = {};
    DWORD read = 0;
    ASSERT_TRUE(ReadFile(file, buffer, sizeof buffer, &read, nullptr));
    EXPECT_EQ(std::string(buffer, read), "world");
    // At the end a read succeeds with zero bytes.
    ASSERT_TRUE(ReadFile(file, buffer, sizeof buffer, &read, nullptr));
    EXPECT_EQ(read, 0u);

    LARGE_INTEGER distance, position;
    // Six bytes back from the end of an 11-byte file lands on 5, and SetEndOfFile then cuts the
    // file there, leaving "hello".
    distance.QuadPart = -6;
    ASSERT_TRUE(SetFilePointerEx(file, distance, &position, FILE_END));
    EXPECT_EQ(position.QuadPart, 5);
    ASSERT_TRUE(SetEndOfFile(file));
    LARGE_INTEGER size;
    ASSERT_TRUE(GetFileSizeEx(file, &size));
    EXPECT_EQ(size.QuadPart, 5);
    EXPECT_TRUE(FlushFileBuffers(file));

    // A seek before the start fails and leaves the position alone.
    SetLastError(0);
    // From position 5 a move of -100 would reach -95, so the call returns INVALID_SET_FILE_POINTER
    // and sets the last error checked next.
    EXPECT_EQ(SetFilePointer(file, -100, nullptr, FILE_CURRENT), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), 131u);
    EXPECT_TRUE(CloseHandle(file));
    // Read on the host after CloseHandle, so the truncation is checked on disk and not only
    // through the handle.
    EXPECT_EQ(ReadFileBytes(Linux("data.bin")), "hello");
}

TEST_F(FileApi, CreationDispositionsAndTheirErrors)
{
    ASSERT_TRUE(WriteFileBytes(Linux("existing.txt"), "old"));
    // Rows run in order and share existing.txt, so each sees the file as the previous row left it:
    // row four empties it and row five therefore expects "" as well. The upper-case row checks
    // that names match regardless of case.
    struct Case {
        const char* path;
        DWORD disposition;
        bool opens;
        DWORD error; // The last error after the call, success or not.
        // nullptr skips the host check, used where no file should exist.
        const char* contentAfter;
    } cases[] = {
        {"C:\\existing.txt", CREATE_NEW, false, ERROR_FILE_EXISTS, "old"},
        {"C:\\existing.txt", OPEN_EXISTING, true, ERROR_SUCCESS, "old"},
        {"C:\\EXISTING.TXT", OPEN_ALWAYS, true, ERROR_ALREADY_EXISTS, "old"},
        {"C:\\existing.txt", TRUNCATE_EXISTING, true, ERROR_SUCCESS, ""},
        {"C:\\existing.txt", CREATE_ALWAYS, true, ERROR_ALREADY_EXISTS, ""},
        {"C:\\missing.txt", OPEN_EXISTING, false, ERROR_FILE_NOT_FOUND, nullptr},
        {"C:\\missing.txt", TRUNCATE_EXISTING, false, ERROR_FILE_NOT_FOUND, nullptr},
        {"C:\\no\\such\\folder.txt", OPEN_EXISTING, false, ERROR_PATH_NOT_FOUND, nullptr},
        {"C:\\no\\such\\folder.txt", CREATE_ALWAYS, false, ERROR_PATH_NOT_FOUND, nullptr},
        {"C:\\fresh.txt", OPEN_ALWAYS, true, ERROR_SUCCESS, ""},
        {"C:\\other.txt", 0, false, ERROR_INVALID_PARAMETER, nullptr},
    };
    for (const Case& test : cases) {
        // A value no row expects, so a passing error check shows the call itself set the last
        // error, ERROR_SUCCESS on a plain open included.
        SetLastError(0xDEAD);
        HANDLE file = CreateFileA(test.path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, test.disposition, 0, nullptr);
        EXPECT_EQ(file != INVALID_HANDLE_VALUE, test.opens) << test.path << " " << test.disposition;
        EXPECT_EQ(GetLastError(), test.error) << test.path << " " << test.disposition;
        if (file != INVALID_HANDLE_VALUE)
            CloseHandle(file);
        if (test.contentAfter) {
            // Drops the three characters of "C:\" and lowercases, so "C:\EXISTING.TXT" is checked
            // as existing.txt; every row with content has no separator after that prefix.
            std::string name = test.path + 3;
            for (char& c : name)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            EXPECT_EQ(ReadFileBytes(Linux(name)), test.contentAfter) << test.path << " " << test.disposition;
        }
    }
}

TEST_F(FileApi, AccessRightsAreEnforcedAndAppendDataAppends)
{
    // The seeded line ends in CRLF so the append check compares exact bytes.
    ASSERT_TRUE(WriteFileBytes(Linux("log.txt"), "one\r\n"));
    HANDLE reader = CreateFileW(L"C:\\log.txt", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    DWORD count = 0;
    SetLastError(0);
    EXPECT_FALSE(WriteFile(reader, "x", 1, &count, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    CloseHandle(reader);

    // FILE_APPEND_DATA without GENERIC_WRITE; OPEN_ALWAYS keeps the existing content.
    HANDLE appender = CreateFileA("C:\\log.txt", FILE_APPEND_DATA, 0, nullptr, OPEN_ALWAYS, 0, nullptr);
    ASSERT_NE(appender, INVALID_HANDLE_VALUE);
    // Seeks to the start before writing; the expected "one\r\ntwo\r\n" shows the write still lands
    // at the end.
    SetFilePointer(appender, 0, nullptr, FILE_BEGIN);
    ASSERT_TRUE(WriteFile(appender, "two\r\n", 5, &count, nullptr));
    char byte;
    // Append-only access carries no read right, so reading fails.
    EXPECT_FALSE(ReadFile(appender, &byte, 1, &count, nullptr));
    CloseHandle(appender);
    EXPECT_EQ(ReadFileBytes(Linux("log.txt")), "one\r\ntwo\r\n");

    // A folder opens only with backup semantics.
    CreateDirectoryA("C:\\folder", nullptr);
    SetLastError(0);
    // Without FILE_FLAG_BACKUP_SEMANTICS the folder can't be opened, and the call reports access
    // denied.
    EXPECT_EQ(CreateFileA("C:\\folder", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    HANDLE folder = CreateFileA("C:\\folder", GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS,
                                nullptr);
    EXPECT_NE(folder, INVALID_HANDLE_VALUE);
    CloseHandle(folder);

    // Closed handles are gone.
    SetLastError(0);
    // Reuses the handle closed above; the call must fail with ERROR_INVALID_HANDLE.
    EXPECT_FALSE(ReadFile(appender, &byte, 1, &count, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST_F(FileApi, DirectoriesAttributesAndTheirErrors)
{
    EXPECT_TRUE(CreateDirectoryA("C:\\zarvel_tools", nullptr));
    SetLastError(0);
    // The upper-case name refers to the folder just made, so this second create fails.
    EXPECT_FALSE(CreateDirectoryA("C:\\ZARVEL_TOOLS", nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    SetLastError(0);
    // C:\a doesn't exist and CreateDirectory doesn't build parents, so this fails.
    EXPECT_FALSE(CreateDirectoryW(L"C:\\a\\b", nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));

    ASSERT_TRUE(WriteFileBytes(Linux("zarvel_tools/setup.exe"), "MZ"));
    EXPECT_EQ(GetFileAttributesA("C:\\zarvel_tools"), static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
    // A mixed-case drive, folder and file name all resolve; the regular file reports the archive
    // attribute alone, the folder the directory attribute alone.
    EXPECT_EQ(GetFileAttributesW(L"c:\\Zarvel_Tools\\SETUP.EXE"), static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE));
    WIN32_FILE_ATTRIBUTE_DATA data;
    ASSERT_TRUE(GetFileAttributesExA("C:\\zarvel_tools\\setup.exe", GetFileExInfoStandard, &data));
    // The two bytes written as "MZ".
    EXPECT_EQ(data.nFileSizeLow, 2u);

    struct Case {
        const char* path;
        DWORD error;
    } missing[] = {{"C:\\zarvel_tools\\nothing.exe", ERROR_FILE_NOT_FOUND}, {"C:\\nothing\\x.exe", ERROR_PATH_NOT_FOUND}};
    for (const Case& test : missing) {
        SetLastError(0);
        EXPECT_EQ(GetFileAttributesA(test.path), INVALID_FILE_ATTRIBUTES) << test.path;
        EXPECT_EQ(GetLastError(), test.error) << test.path;
        SetLastError(0);
        EXPECT_FALSE(DeleteFileA(test.path)) << test.path;
        EXPECT_EQ(GetLastError(), test.error) << test.path;
    }

    SetLastError(0);
    // Fails while setup.exe is still inside.
    EXPECT_FALSE(RemoveDirectoryA("C:\\zarvel_tools"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIR_NOT_EMPTY));
    SetLastError(0);
    // DeleteFile refuses a folder with access denied rather than a not-found error.
    EXPECT_FALSE(DeleteFileA("C:\\zarvel_tools"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    // The mixed-case name deletes setup.exe, leaving the folder empty so RemoveDirectoryW
    // succeeds.
    EXPECT_TRUE(DeleteFileA("C:\\zarvel_tools\\Setup.exe"));
    EXPECT_TRUE(RemoveDirectoryW(L"C:\\zarvel_tools"));
    EXPECT_EQ(GetFileAttributesA("C:\\zarvel_tools"), INVALID_FILE_ATTRIBUTES);
}

TEST_F(FileApi, MoveAndCopyRespectExistingTargets)
{
    ASSERT_TRUE(WriteFileBytes(Linux("a.txt"), "A"));
    ASSERT_TRUE(WriteFileBytes(Linux("b.txt"), "B"));
    SetLastError(0);
    // With the fail-if-exists flag set, copying onto b.txt is refused.
    EXPECT_FALSE(CopyFileA("C:\\a.txt", "C:\\b.txt", TRUE));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
    EXPECT_TRUE(CopyFileA("C:\\a.txt", "C:\\b.txt", FALSE));
    EXPECT_EQ(ReadFileBytes(Linux("b.txt")), "A");

    // Restores b.txt so the move tests start with an existing target again.
    ASSERT_TRUE(WriteFileBytes(Linux("b.txt"), "B"));
    SetLastError(0);
    // Plain MoveFile never replaces and reports ERROR_ALREADY_EXISTS, unlike the ERROR_FILE_EXISTS
    // of CopyFile.
    EXPECT_FALSE(MoveFileA("C:\\a.txt", "C:\\b.txt"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    // Replaces b.txt and removes a.txt, so b.txt now holds "A".
    EXPECT_TRUE(MoveFileExW(L"C:\\a.txt", L"C:\\b.txt", MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(ReadFileBytes(Linux("b.txt")), "A");
    EXPECT_TRUE(MoveFileA("C:\\b.txt", "C:\\c.txt"));
    EXPECT_EQ(GetFileAttributesA("C:\\b.txt"), INVALID_FILE_ATTRIBUTES);
    SetLastError(0);
    // b.txt was renamed to c.txt above, so the source is now missing.
    EXPECT_FALSE(MoveFileA("C:\\b.txt", "C:\\d.txt"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

// What Wine answers for each kind of name (settled with a MinGW build of the
// same calls): a folder, with or without its separator, has room; a missing
// folder, a missing parent and a file are errors of their own.
TEST_F(FileApi, DiskFreeSpaceOfAFolderAndItsErrors)
{
    ASSERT_TRUE(CreateDirectoryA("C:\\zarvel_tools", nullptr));
    ASSERT_TRUE(WriteFileBytes(Linux("zarvel_tools/pkg.exe"), "P"));
    // The root, a folder, and the same folder with a trailing separator must all succeed.
    for (const char* folder : { "C:\\", "C:\\zarvel_tools", "C:\\zarvel_tools\\" }) {
        SCOPED_TRACE(folder);
        ULARGE_INTEGER available {}, total {}, free {};
        ASSERT_TRUE(GetDiskFreeSpaceExA(folder, &available, &total, &free));
        // The sizes come from the host disk, so only available <= free <= total and a nonzero
        // available count are checked.
        EXPECT_GT(available.QuadPart, 0u);
        EXPECT_LE(available.QuadPart, free.QuadPart);
        EXPECT_LE(free.QuadPart, total.QuadPart);
    }
    ULARGE_INTEGER available {};
    // A null path and null outputs are accepted; only the available count is asked for.
    EXPECT_TRUE(GetDiskFreeSpaceExW(nullptr, &available, nullptr, nullptr));
    // A missing last part, a missing parent and a regular file each give a distinct error; the
    // file reports ERROR_DIRECTORY.
    const std::pair<const wchar_t*, DWORD> errors[] = {
        { L"C:\\nothere", ERROR_FILE_NOT_FOUND },
        { L"C:\\nothere\\deeper", ERROR_PATH_NOT_FOUND },
        { L"C:\\zarvel_tools\\pkg.exe", ERROR_DIRECTORY },
    };
    for (const auto& [folder, error] : errors) {
        SetLastError(0);
        EXPECT_FALSE(GetDiskFreeSpaceExW(folder, &available, nullptr, nullptr));
        EXPECT_EQ(GetLastError(), error);
    }
}

TEST_F(FileApi, FindFilesMatchesWildcardsIgnoringCase)
{
    CreateDirectoryA("C:\\dir", nullptr);
    // Written on the host with mixed case kept, so results show the stored case while matching
    // ignores it.
    for (const char* name : {"Alpha.txt", "beta.TXT", "gamma.log", "noext"})
        ASSERT_TRUE(WriteFileBytes(Linux(std::string("dir/") + name), "x"));
    CreateDirectoryA("C:\\dir\\Sub", nullptr);

    // "*.txt" matches beta.TXT because case is ignored; "*" and "*.*" both include noext and the
    // "." and ".." entries; "?" matches one character; forward slashes and upper case in the path
    // resolve too.
    struct Case {
        const char* pattern;
        std::set<std::string> names;
    } cases[] = {
        {"C:\\dir\\*.txt", {"Alpha.txt", "beta.TXT"}},
        {"C:\\dir\\*", {".", "..", "Alpha.txt", "beta.TXT", "gamma.log", "noext", "Sub"}},
        {"C:\\dir\\*.*", {".", "..", "Alpha.txt", "beta.TXT", "gamma.log", "noext", "Sub"}},
        {"C:\\dir\\?eta.*", {"beta.TXT"}},
        {"c:/DIR/ALPHA.TXT", {"Alpha.txt"}},
        {"C:\\dir\\s*", {"Sub"}},
    };
    for (const Case& test : cases) {
        WIN32_FIND_DATAA data;
        HANDLE find = FindFirstFileA(test.pattern, &data);
        ASSERT_NE(find, INVALID_HANDLE_VALUE) << test.pattern;
        std::set<std::string> found;
        // A do-while, because FindFirstFileA already filled data with the first match.
        do
            found.insert(data.cFileName);
        while (FindNextFileA(find, &data));
        // FindNextFileA ending with ERROR_NO_MORE_FILES marks a normal end rather than a failure.
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
        EXPECT_TRUE(FindClose(find));
        EXPECT_EQ(found, test.names) << test.pattern;
    }

    WIN32_FIND_DATAW wide;
    // A name without wildcards finds the folder itself and reports its stored case, "Sub".
    HANDLE find = FindFirstFileW(L"C:\\dir\\sub", &wide);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    EXPECT_EQ(std::wstring(wide.cFileName), L"Sub");
    EXPECT_EQ(wide.dwFileAttributes, static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
    FindClose(find);

    struct Failure {
        const char* pattern;
        DWORD error;
    } failures[] = {{"C:\\dir\\*.exe", ERROR_FILE_NOT_FOUND}, {"C:\\nowhere\\*", ERROR_PATH_NOT_FOUND}};
    for (const Failure& test : failures) {
        WIN32_FIND_DATAA data;
        SetLastError(0);
        EXPECT_EQ(FindFirstFileA(test.pattern, &data), INVALID_HANDLE_VALUE) << test.pattern;
        EXPECT_EQ(GetLastError(), test.error) << test.pattern;
    }
    // The drive root lists no "." or "..".
    WIN32_FIND_DATAA data;
    // The root lists only dir, since Sub and the files lie inside it.
    find = FindFirstFileA("C:\\*", &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    std::set<std::string> root;
    do
        root.insert(data.cFileName);
    while (FindNextFileA(find, &data));
    FindClose(find);
    EXPECT_EQ(root, std::set<std::string>{"dir"});
}

TEST_F(FileApi, FullPathNamesResolveDotsAgainstTheCurrentDirectory)
{
    CreateDirectoryA("C:\\work", nullptr);
    // Lower-case input; the stored current directory reads back as "C:\work".
    ASSERT_TRUE(SetCurrentDirectoryA("c:\\WORK"));
    char current[MAX_PATH];
    // The length excludes the NUL: 7 for "C:\work".
    EXPECT_EQ(GetCurrentDirectoryA(MAX_PATH, current), 7u);
    EXPECT_STREQ(current, "C:\\work");
    EXPECT_EQ(GetCurrentDirectoryA(3, current), 8u); // Too small: the size needed, with the NUL.

    struct Case {
        const char* input;
        const char* full;
        const char* filePart;
    } cases[] = {
        {".\\tpl\\index.html", "C:\\work\\tpl\\index.html", "index.html"},
        {"..\\x\\..\\y.txt", "C:\\y.txt", "y.txt"},
        {"D:\\a/b\\", "D:\\a\\b\\", nullptr},
        {"\\root.ini", "C:\\root.ini", "root.ini"},
    };
    for (const Case& test : cases) {
        char buffer[MAX_PATH];
        char* part = nullptr;
        // part is set to point into buffer at the last component.
        DWORD length = GetFullPathNameA(test.input, MAX_PATH, buffer, &part);
        EXPECT_EQ(length, std::string(test.full).size()) << test.input;
        EXPECT_STREQ(buffer, test.full) << test.input;
        EXPECT_STREQ(part, test.filePart) << test.input;
    }
    wchar_t wide[4];
    EXPECT_EQ(GetFullPathNameW(L"abc", 4, wide, nullptr), 12u); // "C:\\work\\abc" and its NUL.
    SetLastError(0);
    // An empty name returns 0 with ERROR_INVALID_NAME.
    EXPECT_EQ(GetFullPathNameA("", MAX_PATH, current, nullptr), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_NAME));

    char temp[MAX_PATH];
    DWORD length = GetTempPathA(MAX_PATH, temp);
    // Longer than a bare root such as "C:\"; the path must end in a separator and must exist.
    ASSERT_GT(length, 3u);
    EXPECT_EQ(temp[length - 1], '\\');
    EXPECT_NE(GetFileAttributesA(temp), INVALID_FILE_ATTRIBUTES);
}

} // namespace
