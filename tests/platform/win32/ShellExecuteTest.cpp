// ShellExecute with real files: scripts that record how they were run, and
// stand-ins for wine and xdg-open on a private search path (the real ones are
// desktop programs this machine need not have).
#include "support/TempDir.h"
#include "support/WaitFor.h"

#include <layer/PathMapping.h>

#include <fileapi.h>
#include <handleapi.h>
#include <processthreadsapi.h>
#include <shellapi.h>
#include <synchapi.h>
#include <winerror.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include <sys/stat.h>

namespace {

using kestrova::test::ReadFileBytes;
using kestrova::test::TempDir;
using kestrova::test::WriteExecutableFile;
using kestrova::test::WriteFileBytes;

INT_PTR Answer(HINSTANCE instance)
{
    return reinterpret_cast<INT_PTR>(instance);
}

// Waits for a file the started program writes and returns its text.
std::string WaitForFile(const std::string& path)
{
    std::string text;
    kestrova::test::WaitUntil([&] {
        text = ReadFileBytes(path);
        return !text.empty() && text.back() == '\n';
    });
    return text;
}

// Sets an environment variable for the life of the object; a null value
// unsets it.
class EnvironmentVariable {
public:
    EnvironmentVariable(const char* name, const char* value)
        : m_name(name)
        , m_hadValue(std::getenv(name) != nullptr)
        , m_previous(m_hadValue ? std::getenv(name) : "")
    {
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~EnvironmentVariable()
    {
        if (m_hadValue)
            setenv(m_name.c_str(), m_previous.c_str(), 1);
        else
            unsetenv(m_name.c_str());
    }

private:
    std::string m_name;
    bool m_hadValue;
    std::string m_previous;
};

// Sets PATH for the life of the object.
class SearchPath : public EnvironmentVariable {
public:
    explicit SearchPath(const std::string& path)
        : EnvironmentVariable("PATH", path.c_str())
    {
    }
};

class ShellExecuteTest : public testing::Test {
protected:
    std::string DriveFile(const std::string& relative)
    {
        std::string path = win32::DriveFolder('C') + "/" + relative;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        return path;
    }

    TempDir m_out { "shell" };
};

TEST_F(ShellExecuteTest, ScriptRunsWithSplitParametersInItsWorkingFolder)
{
    std::string record = m_out.File("args.txt");
    // The record is written aside and moved into place, so that the test
    // never reads its first line alone.
    ASSERT_TRUE(WriteExecutableFile(DriveFile("tools/record.exe"),
                                    "#!/bin/sh\n{ pwd; for a in \"$@\"; do printf '[%s]' \"$a\"; done; echo; } > '"
                                        + record + ".part' && mv '" + record + ".part' '" + record + "'\n"));
    std::filesystem::create_directories(DriveFile("work/x"));
    struct Case {
        const char* parameters;
        const char* arguments;
    };
    const Case cases[] = {
        { "/Q", "[/Q]" },
        { "a  b\tc", "[a][b][c]" },
        { "\"two words\" x", "[two words][x]" },
        { "a\\\\\"b c\" d", "[a\\b c][d]" },
        { "\\\"q\\\" back\\slash", "[\"q\"][back\\slash]" },
        { "\"in \"\"quotes\"\"\"", "[in \"quotes\"]" },
        { "", "" },
    };
    for (const auto& c : cases) {
        std::filesystem::remove(record);
        INT_PTR answer = Answer(ShellExecuteA(nullptr, "open", "C:\\tools\\record.exe", c.parameters, "C:\\work", 1));
        EXPECT_GT(answer, 32) << c.parameters;
        std::string expected = std::filesystem::canonical(DriveFile("work")).string() + "\n" + c.arguments + "\n";
        EXPECT_EQ(WaitForFile(record), expected) << c.parameters;
    }
}

// The handle of a started process gives its real exit code once it has
// ended, however long after, and TerminateProcess's code for one it ended.
TEST_F(ShellExecuteTest, TheProcessHandleGivesTheRealExitCode)
{
    struct Case {
        const char* what;
        const char* script;
        bool terminate;
        DWORD code;
    };
    const Case cases[] = {
        { "a program that succeeds", "exit 0", false, 0 },
        { "a program that fails", "exit 7", false, 7 },
        { "a program that ends at once", "exit 201", false, 201 },
        { "a program ended by TerminateProcess", "sleep 30", true, 1602 },
        { "a program killed by a signal", "kill -9 $$", false, 128 + 9 },
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(WriteExecutableFile(DriveFile("tools/exits.exe"), std::string("#!/bin/sh\n") + c.script + "\n"));
        SHELLEXECUTEINFOW info {};
        info.cbSize = sizeof info;
        info.fMask = SEE_MASK_NOCLOSEPROCESS;
        info.lpVerb = L"open";
        info.lpFile = L"C:\\tools\\exits.exe";
        ASSERT_TRUE(ShellExecuteExW(&info)) << c.what;
        ASSERT_NE(info.hProcess, nullptr) << c.what;
        if (c.terminate) {
            EXPECT_TRUE(TerminateProcess(info.hProcess, c.code)) << c.what;
        }
        EXPECT_EQ(WaitForSingleObject(info.hProcess, 10000), static_cast<DWORD>(WAIT_OBJECT_0)) << c.what;
        DWORD code = 12345;
        EXPECT_TRUE(GetExitCodeProcess(info.hProcess, &code)) << c.what;
        EXPECT_EQ(code, c.code) << c.what;
        // Read again later, the code is the same.
        EXPECT_TRUE(GetExitCodeProcess(info.hProcess, &code)) << c.what;
        EXPECT_EQ(code, c.code) << c.what;
        CloseHandle(info.hProcess);
    }
}

TEST_F(ShellExecuteTest, ErrorsAnswerAtMostThirtyTwo)
{
    ASSERT_TRUE(WriteExecutableFile(DriveFile("tools/ok.exe"), "#!/bin/sh\nexit 0\n"));
    ASSERT_TRUE(WriteExecutableFile(DriveFile("tools/bad.exe"), "#!/nonexistent/interpreter\n"));
    TempDir emptyPath("emptypath");
    SearchPath path(emptyPath.Path());
    struct Case {
        const wchar_t* verb;
        const wchar_t* file;
        const wchar_t* directory;
        INT_PTR answer;
    };
    const Case cases[] = {
        { L"open", L"C:\\tools\\missing.exe", nullptr, SE_ERR_FNF },
        { nullptr, L"C:\\no-folder\\missing.exe", nullptr, SE_ERR_FNF },
        { L"open", L"cleanup_tool.exe", nullptr, SE_ERR_FNF },
        { L"open", L"", nullptr, SE_ERR_FNF },
        { L"open", L"C:\\tools\\ok.exe", L"C:\\missing-folder", SE_ERR_PNF },
        { L"print", L"C:\\tools\\ok.exe", nullptr, SE_ERR_NOASSOC },
        // The script is started, and the kernel finds no interpreter.
        { L"open", L"C:\\tools\\bad.exe", nullptr, SE_ERR_FNF },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Answer(ShellExecuteW(nullptr, c.verb, c.file, nullptr, c.directory, 1)), c.answer) << c.file;
}

// A file's name decides whether it is a program, and then its content how it
// runs. Each case starts one file; the stand-ins for wine and the desktop's
// opener, and the script itself, write one line to the record, which shows
// what ran.
TEST_F(ShellExecuteTest, TheNameDecidesAndAProgramMustBeWhatItsNameClaims)
{
    TempDir bin("bin");
    std::string record = m_out.File("record.txt");
    ASSERT_TRUE(WriteExecutableFile(bin.File("wine"), "#!/bin/sh\necho \"wine $1\" > '" + record + "'\n"));
    ASSERT_TRUE(WriteExecutableFile(bin.File("xdg-open"), "#!/bin/sh\necho \"open $1\" > '" + record + "'\n"));
    SearchPath path(bin.Path());
    EnvironmentVariable noConfiguredWine("KESTROVA_WINE", nullptr);

    const std::string script = "#!/bin/sh\necho \"ran $0\" > '" + record + "'\n";
    const std::string native = ReadFileBytes("/bin/true");
    const std::string windows("MZ\x90\0\3\0", 6);
    const std::string errorPage = "<html><head><title>404 Not Found</title></head><body>404</body></html>\n";
    constexpr INT_PTR kStarted = 33; // any answer above 32
    struct Case {
        const char* name;
        const std::string& content;
        bool executable;
        INT_PTR answer;
        const char* ran; // the record's first word; empty when nothing may run
    };
    const Case cases[] = {
        { "setup.exe", script, true, kStarted, "ran" },
        { "SETUP.COM", script, true, kStarted, "ran" },
        { "setup.Exe", windows, false, kStarted, "wine" },
        // Named like a program, but not one that may run.
        { "setup.exe", script, false, ERROR_BAD_FORMAT, "" },
        { "setup.exe", native, false, ERROR_BAD_FORMAT, "" },
        { "setup.exe", errorPage, false, ERROR_BAD_FORMAT, "" },
        { "setup.exe", errorPage, true, ERROR_BAD_FORMAT, "" },
        { "setup.com", "", false, ERROR_BAD_FORMAT, "" },
        // Anything not named like a program is a document, whatever it holds.
        { "setup.sh", script, true, kStarted, "open" },
        { "setup", native, true, kStarted, "open" },
        { "setup.exe.txt", windows, true, kStarted, "open" },
        { "index.html", errorPage, false, kStarted, "open" },
    };
    for (const Case& c : cases) {
        std::string file = m_out.File(c.name);
        SCOPED_TRACE(file + (c.executable ? " (executable) " : " ") + c.content.substr(0, 12));
        ASSERT_TRUE(c.executable ? WriteExecutableFile(file, c.content) : WriteFileBytes(file, c.content));
        std::filesystem::remove(record);

        INT_PTR answer = Answer(ShellExecuteA(nullptr, "open", file.c_str(), nullptr, nullptr, 1));
        if (c.answer == kStarted) {
            EXPECT_GT(answer, 32);
            EXPECT_EQ(WaitForFile(record), std::string(c.ran) + " " + file + "\n");
        } else {
            // A refused file is refused before anything is started.
            EXPECT_EQ(answer, c.answer);
            EXPECT_EQ(ReadFileBytes(record), "");
        }
        std::filesystem::remove(file);
    }
}

// What the layer writes is data: a file created or overwritten through
// CreateFile carries no execute bit, so the shell never runs it natively,
// even when it holds a script and replaced one that could run.
TEST_F(ShellExecuteTest, AScriptWrittenThroughTheLayerNeverRuns)
{
    std::string marker = m_out.File("ran.txt");
    std::string script = "#!/bin/sh\necho ran > '" + marker + "'\n";
    std::string file = DriveFile("zarvel_tools/dotnetfx35.exe");
    ASSERT_TRUE(WriteExecutableFile(file, script));
    ASSERT_GT(Answer(ShellExecuteA(nullptr, "open", "C:\\zarvel_tools\\dotnetfx35.exe", nullptr, nullptr, 1)), 32);
    ASSERT_EQ(WaitForFile(marker), "ran\n");
    std::filesystem::remove(marker);

    HANDLE handle = CreateFileA("C:\\zarvel_tools\\dotnetfx35.exe", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    EXPECT_TRUE(WriteFile(handle, script.data(), static_cast<DWORD>(script.size()), &written, nullptr));
    CloseHandle(handle);

    struct stat st {};
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0111, 0u);
    EXPECT_EQ(Answer(ShellExecuteA(nullptr, "open", "C:\\zarvel_tools\\dotnetfx35.exe", nullptr, nullptr, 1)),
              ERROR_BAD_FORMAT);
    EXPECT_EQ(ReadFileBytes(marker), "");
}

TEST_F(ShellExecuteTest, WindowsProgramGoesToWineWithThePrefixOfTheDrive)
{
    // A fake prefix: the C: drive is its drive_c.
    TempDir prefix("wineprefix");
    std::filesystem::create_directories(prefix.File("drive_c/setup"));
    ASSERT_TRUE(WriteFileBytes(prefix.File("system.reg"), "WINE REGISTRY Version 2\n#arch=win64\n"));
    ASSERT_TRUE(WriteFileBytes(prefix.File("drive_c/setup/dotnetfx35.exe"), std::string("MZ\x90\0\3\0", 6)));
    EnvironmentVariable drive("KESTROVA_DRIVE_C", prefix.File("drive_c").c_str());

    TempDir bin("bin");
    SearchPath path(bin.Path());
    {
        EnvironmentVariable missingWine("KESTROVA_WINE", bin.File("no-such-wine").c_str());
        EXPECT_EQ(Answer(ShellExecuteA(nullptr, "open", "C:\\setup\\dotnetfx35.exe", "/q", nullptr, 1)), SE_ERR_NOASSOC)
            << "without wine there is no way to run it";
    }
    std::string record = m_out.File("wine.txt");
    ASSERT_TRUE(WriteExecutableFile(bin.File("wine"), "#!/bin/sh\necho \"$WINEPREFIX|$1|$2\" > '" + record + "'\n"));
    EnvironmentVariable noConfiguredWine("KESTROVA_WINE", nullptr);
    EXPECT_GT(Answer(ShellExecuteA(nullptr, "open", "C:\\setup\\dotnetfx35.exe", "/q", nullptr, 1)), 32);
    EXPECT_EQ(WaitForFile(record), prefix.Path() + "|" + prefix.File("drive_c/setup/dotnetfx35.exe") + "|/q\n");
}

TEST_F(ShellExecuteTest, DocumentsAndAddressesGoToTheDesktopOpener)
{
    ASSERT_TRUE(WriteFileBytes(DriveFile("docs/readme.txt"), "hello\n"));
    TempDir bin("bin");
    {
        SearchPath path(bin.Path());
        INT_PTR answer = Answer(ShellExecuteW(nullptr, L"open", L"https://example.invalid/page?x=1", nullptr, nullptr, 1));
        EXPECT_GT(answer, 0);
        EXPECT_LE(answer, 32);
        EXPECT_NE(answer, SE_ERR_FNF) << "a missing opener must not look like a missing file";
    }
    std::string record = m_out.File("opened.txt");
    ASSERT_TRUE(WriteExecutableFile(bin.File("xdg-open"), "#!/bin/sh\necho \"$1\" >> '" + record + "'\n"));
    SearchPath path(bin.Path());
    EXPECT_GT(Answer(ShellExecuteW(nullptr, nullptr, L"https://example.invalid/page?x=1", nullptr, nullptr, 1)), 32);
    EXPECT_EQ(WaitForFile(record), "https://example.invalid/page?x=1\n");
    std::filesystem::remove(record);
    EXPECT_GT(Answer(ShellExecuteW(nullptr, L"open", L"C:\\docs\\readme.txt", nullptr, nullptr, 1)), 32);
    EXPECT_EQ(WaitForFile(record), DriveFile("docs/readme.txt") + "\n");
}

} // namespace
