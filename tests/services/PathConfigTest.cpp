/*
 * Checks how the path helpers split a Windows path into drive, folder, name and extension, derive
 * the module folder and the config file paths inside it, and read the server addresses from the
 * environment. The table tests drive SplitPath, ModuleDirOf and GetConfigPathIn with fixed inputs.
 * GetModuleDir and GetConfigPath are checked against the running test executable itself. The
 * environment test saves KESTROVA_TOOLS_SERVER before changing it and puts it back at the end.
 */
#include "services/PathConfig.h"

#include "support/ModuleFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

struct SplitCase {
    const char* path;
    const char* drive;
    const char* dir;
    const char* name;
    const char* ext;
};

TEST(PathConfigTest, SplitPath)
{
    // Both kinds of separator count, and the extension starts at the last dot of the final part.
    // So "a.b.c" splits into "a.b" and ".c", while the dot in "dir.d" stays in the folder. The
    // folder keeps its trailing separator.
    const SplitCase cases[] = {
        { "C:\\Apps\\Tool\\tool.exe", "C:", "\\Apps\\Tool\\", "tool", ".exe" },
        { "C:\\tool.exe", "C:", "\\", "tool", ".exe" },
        { "C:tool.exe", "C:", "", "tool", ".exe" },
        { "/work/build/test_services", "", "/work/build/", "test_services", "" },
        { "Z:\\work/mixed\\a.b.c", "Z:", "\\work/mixed\\", "a.b", ".c" },
        { "C:\\dir.d\\name", "C:", "\\dir.d\\", "name", "" },
        { "tool", "", "", "tool", "" },
        { "", "", "", "", "" },
    };
    for (const SplitCase& c : cases) {
        // Every output starts as "x", so each case shows the output is overwritten, empty results
        // included.
        std::string drive = "x", dir = "x", name = "x", ext = "x";
        EXPECT_TRUE(SplitPath(c.path, drive, dir, name, ext)) << c.path;
        EXPECT_EQ(drive, c.drive) << c.path;
        EXPECT_EQ(dir, c.dir) << c.path;
        EXPECT_EQ(name, c.name) << c.path;
        EXPECT_EQ(ext, c.ext) << c.path;
    }
}

// A directory that does not fit its buffer is not cut short: the split
// fails and the module directory becomes empty.
TEST(PathConfigTest, OverlongDirectoryFailsTheSplit)
{
    // 253 d's between two backslashes make a folder of 255 characters.
    std::string fits = "C:\\" + std::string(253, 'd') + "\\tool.exe";  // A directory of 255 characters.
    std::string tooLong = "C:\\" + std::string(254, 'd') + "\\tool.exe"; // 256.
    std::string drive, dir, name, ext;
    EXPECT_TRUE(SplitPath(fits, drive, dir, name, ext));
    EXPECT_EQ(dir.size(), 255u);
    EXPECT_FALSE(SplitPath(tooLong, drive, dir, name, ext));
    // A failed split empties all four outputs instead of keeping any part of the path.
    EXPECT_EQ(drive + dir + name + ext, "");
    EXPECT_EQ(ModuleDirOf(tooLong), "");
}

struct KeyCase {
    const char* moduleDir;
    const char* key;
    const char* location; // What the output holds afterwards; it starts as "previous".
};

TEST(PathConfigTest, ConfigKeys)
{
    // logIni and cleanIni are joined to the module folder, and mainhtml is a fixed relative path
    // whatever the folder. An unknown key leaves the output as it was.
    const KeyCase cases[] = {
        { "C:\\Apps\\Tool\\", "logIni", "C:\\Apps\\Tool\\LogIni.ini" },
        { "C:\\Apps\\Tool\\", "cleanIni", "C:\\Apps\\Tool\\CleanUp.ini" },
        { "C:\\Apps\\Tool\\", "mainhtml", ".\\tpl\\index.html" },
        { "", "mainhtml", ".\\tpl\\index.html" },
        { "", "logIni", "LogIni.ini" },
        // Keys are case-sensitive and exact.
        { "C:\\Apps\\Tool\\", "LogIni", "previous" },
        { "C:\\Apps\\Tool\\", "MAINHTML", "previous" },
        { "C:\\Apps\\Tool\\", "logIni ", "previous" },
        { "C:\\Apps\\Tool\\", "", "previous" },
    };
    for (const KeyCase& c : cases) {
        std::string path = "previous";
        GetConfigPathIn(c.moduleDir, c.key, path);
        EXPECT_EQ(path, c.location) << c.moduleDir << " " << c.key;
    }
}

TEST(PathConfigTest, DriveRootExecutable)
{
    // An executable at the drive root gives the folder "C:\", so the config file is placed in the
    // root.
    std::string dir = ModuleDirOf("C:\\tool.exe");
    EXPECT_EQ(dir, "C:\\");
    std::string path;
    GetConfigPathIn(dir, "logIni", path);
    EXPECT_EQ(path, "C:\\LogIni.ini");
}

// The running executable's module directory is the folder the test program
// lives in, and the event file is joined to it.
TEST(PathConfigTest, ModuleDirOfThisProgram)
{
    std::string dir;
    GetModuleDir(dir);
    ASSERT_FALSE(dir.empty());
    EXPECT_TRUE(dir.back() == '\\' || dir.back() == '/') << dir;
    // /proc/self/exe links to the running executable, and the module folder must be that file's
    // parent folder.
    std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe");
    EXPECT_TRUE(std::filesystem::equivalent(kestrova::test::ModuleFolder(), executable.parent_path())) << dir;

    std::string eventFile;
    GetConfigPath("logIni", eventFile);
    EXPECT_EQ(eventFile, dir + "LogIni.ini");
    std::string page = "previous";
    GetConfigPath("mainhtml", page);
    EXPECT_EQ(page, ".\\tpl\\index.html");
}

TEST(PathConfigTest, ToolsFolder)
{
    EXPECT_STREQ(kToolsFolder, "C:\\zarvel_tools");
    EXPECT_STREQ(kToolsFolderWithSlash, "C:\\zarvel_tools\\");
}

// The deployment addresses come from the environment when it names them.
TEST(PathConfigTest, ServerAddressesFromEnvironment)
{
    const char* savedServer = std::getenv("KESTROVA_TOOLS_SERVER");
    // Copied because a later setenv may overwrite the string that getenv returned.
    std::string keptServer = savedServer ? savedServer : "";

    setenv("KESTROVA_TOOLS_SERVER", "http://tools.example:8080/", 1);
    // The trailing slash of the base URL is dropped.
    EXPECT_EQ(GetToolsServerBaseUrl(), L"http://tools.example:8080");
    setenv("KESTROVA_STATS_PAGE", "http://stats.example/client", 1);
    EXPECT_EQ(GetStatsPageUrl(), L"http://stats.example/client");

    // Unset or empty: the build's defaults, which are http URLs.
    unsetenv("KESTROVA_TOOLS_SERVER");
    setenv("KESTROVA_STATS_PAGE", "", 1);
    EXPECT_EQ(GetToolsServerBaseUrl().rfind(L"http://", 0), 0u);
    EXPECT_NE(GetToolsServerBaseUrl().back(), L'/');
    EXPECT_EQ(GetStatsPageUrl().rfind(L"http://", 0), 0u);

    unsetenv("KESTROVA_STATS_PAGE");
    // The tools server address is put back only when one was set before. The stats page variable
    // is left unset.
    if (savedServer)
        setenv("KESTROVA_TOOLS_SERVER", keptServer.c_str(), 1);
}

} // namespace
