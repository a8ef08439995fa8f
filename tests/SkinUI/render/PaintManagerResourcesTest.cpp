// The paint manager's resource settings and the zip archive reader behind
// them.
#include "SkinUI/render/ZipArchive.h"
#include "SkinUI/window/PaintManagerUI.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <string>

using SkinUI::CPaintManagerUI;
using SkinUI::CZipArchive;

namespace {

// Writes a zip at path holding one deflated entry, "Images/Logo.PNG", of 5000 'p' bytes, then
// returns the file's bytes so a test can open the same archive from disk or from memory.
std::string MakeZip(const std::string& path)
{
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    EXPECT_NE(nullptr, zip);
    zip_fileinfo info{};
    zipOpenNewFileInZip64(zip, "Images/Logo.PNG", &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                          Z_DEFAULT_COMPRESSION, 0);
    std::string payload(5000, 'p');
    zipWriteInFileInZip(zip, payload.data(), static_cast<unsigned>(payload.size()));
    zipCloseFileInZip(zip);
    zipClose(zip, nullptr);
    return kestrova::test::ReadFileBytes(path);
}

} // namespace

TEST(PaintManagerResources, ResourcePathGetsATrailingSeparator)
{
    struct Case {
        const wchar_t* set;
        const wchar_t* stored;
    } cases[] = {
        {L"C:\\skins", L"C:\\skins\\"},
        {L"C:\\skins\\", L"C:\\skins\\"},
        {L"skins/", L"skins/"},
        {L"", L""},
    };
    // A separator is added only when the path lacks one, either slash counts, and an empty path
    // stays empty.
    for (const Case& c : cases) {
        CPaintManagerUI::SetResourcePath(c.set);
        EXPECT_STREQ(c.stored, CPaintManagerUI::GetResourcePath()) << c.set;
    }
    // The resource path is process-wide, so it is cleared for the tests that follow.
    CPaintManagerUI::SetResourcePath(L"");
}

TEST(PaintManagerResources, InstanceAndResourceModule)
{
    // Arbitrary handle values: the test only checks that they are stored and read back.
    auto instance = reinterpret_cast<HINSTANCE>(0x1000);
    auto module = reinterpret_cast<HINSTANCE>(0x2000);
    CPaintManagerUI::SetInstance(instance);
    EXPECT_EQ(instance, CPaintManagerUI::GetInstance());
    // With no resource module set, the resource module reported is the instance.
    EXPECT_EQ(instance, CPaintManagerUI::GetResourceDll());
    CPaintManagerUI::SetResourceDll(module);
    EXPECT_EQ(module, CPaintManagerUI::GetResourceDll());
    CPaintManagerUI::SetResourceDll(nullptr);
    CPaintManagerUI::SetInstance(nullptr);
    // With no instance there is no folder to report, so the instance path is empty.
    EXPECT_STREQ(L"", CPaintManagerUI::GetInstancePath());

    // The executable's own folder, in Windows form with its backslash.
    CPaintManagerUI::SetInstance(GetModuleHandleW(nullptr));
    WCHAR moduleFile[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, moduleFile, MAX_PATH);
    std::wstring expected(moduleFile);
    // The module file's path is cut just after its last backslash, so "C:\bin\tests.exe" becomes
    // "C:\bin\".
    expected.resize(expected.rfind(L'\\') + 1);
    EXPECT_EQ(expected, std::wstring(CPaintManagerUI::GetInstancePath()));
    CPaintManagerUI::Term();
    CPaintManagerUI::SetInstance(nullptr);
    CPaintManagerUI::Term();
}

TEST(PaintManagerResources, ZipSettingsOpenAndCloseTheArchive)
{
    kestrova::test::TempDir dir("zip");
    std::string bytes = MakeZip(dir.File("res.zip"));
    // A Windows-style folder with a trailing slash, against which the bare name "res.zip" is
    // found.
    std::string windowsDir = "Z:" + dir.Path() + "/";
    CPaintManagerUI::SetResourcePath(std::wstring(windowsDir.begin(), windowsDir.end()).c_str());

    CPaintManagerUI::SetResourceZip(L"res.zip", false);
    EXPECT_STREQ(L"res.zip", CPaintManagerUI::GetResourceZip());
    EXPECT_FALSE(CPaintManagerUI::IsCachedResourceZip());
    // An uncached zip setting opens nothing, so no archive handle is held.
    EXPECT_EQ(nullptr, CPaintManagerUI::GetResourceZipHandle());

    CPaintManagerUI::SetResourceZip(L"res.zip", true);
    ASSERT_NE(nullptr, CPaintManagerUI::GetResourceZipHandle());
    HANDLE cached = CPaintManagerUI::GetResourceZipHandle();
    // Setting the same name and caching again keeps the open archive rather than reopening it.
    CPaintManagerUI::SetResourceZip(L"res.zip", true);  // unchanged: kept as it is
    EXPECT_EQ(cached, CPaintManagerUI::GetResourceZipHandle());

    // Bytes in memory replace the file setting: the name becomes kMemoryZipName and the archive
    // counts as cached.
    CPaintManagerUI::SetResourceZip(bytes.data(), static_cast<unsigned>(bytes.size()));
    EXPECT_STREQ(CPaintManagerUI::kMemoryZipName, CPaintManagerUI::GetResourceZip());
    EXPECT_TRUE(CPaintManagerUI::IsCachedResourceZip());
    CZipArchive* archive = CZipArchive::FromHandle(CPaintManagerUI::GetResourceZipHandle());
    ASSERT_NE(nullptr, archive);
    ULONGLONG size = 0;
    // The lookup ignores case and takes a backslash for the slash; size is the entry's unpacked
    // 5000 bytes.
    EXPECT_TRUE(archive->FindEntry(L"images\\logo.png", &size));
    EXPECT_EQ(5000u, size);

    // Term closes the cached archive, leaving no handle.
    CPaintManagerUI::Term();
    EXPECT_EQ(nullptr, CPaintManagerUI::GetResourceZipHandle());
    CPaintManagerUI::SetResourceZip(L"", false);
    CPaintManagerUI::SetResourcePath(L"");
}

TEST(ZipArchive, UnzipReportsShortBlocksAndMissingEntries)
{
    kestrova::test::TempDir dir("zip");
    std::string bytes = MakeZip(dir.File("res.zip"));
    CZipArchive* archive = CZipArchive::OpenMemory(bytes.data(), bytes.size());
    ASSERT_NE(nullptr, archive);
    ULONGLONG size = 0;
    // Names must match whole: a missing extension or an extra suffix both fail, while only case
    // may differ.
    EXPECT_FALSE(archive->FindEntry(L"images/logo", &size));
    EXPECT_FALSE(archive->FindEntry(L"Images/Logo.PNG.bak", &size));
    ASSERT_TRUE(archive->FindEntry(L"IMAGES/LOGO.png", &size));
    std::string block(static_cast<size_t>(size), '\0');
    EXPECT_EQ(SkinUI::ZR_OK, archive->Unzip(block.data(), static_cast<DWORD>(size)));
    EXPECT_EQ(std::string(5000, 'p'), block);
    // A 100-byte buffer is shorter than the 5000-byte entry, so Unzip reports more data remaining.
    EXPECT_EQ(SkinUI::ZR_MORE, archive->Unzip(block.data(), 100));
    delete archive;

    // Ten bytes are too few to hold an archive's directory, so opening them fails.
    EXPECT_EQ(nullptr, CZipArchive::OpenMemory(bytes.data(), 10));
    std::string windowsPath = "Z:" + dir.File("res.zip");
    std::wstring widePath(windowsPath.begin(), windowsPath.end());
    CZipArchive* fromFile = CZipArchive::OpenFile(widePath.c_str());
    ASSERT_NE(nullptr, fromFile);
    EXPECT_TRUE(fromFile->FindEntry(L"images/logo.png", &size));
    delete fromFile;
    EXPECT_EQ(nullptr, CZipArchive::OpenFile(L"Z:\\no\\such\\archive.zip"));
}
