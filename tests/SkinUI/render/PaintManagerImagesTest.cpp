// The paint manager's image cache: decoding into premultiplied bitmaps,
// masks, where images are found, the cache's rules and refusals of bad data.
#include "SkinUI/render/ResourceFile.h"
#include "SkinUI/window/PaintManagerUI.h"
#include "support/ImageSamples.h"
#include "support/SkinResourceFolder.h"
#include "support/TempDir.h"

#include <layer/ImageBounds.h>
#include <layer/ModuleResources.h>
#include <layer/PathMapping.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

using SkinUI::CPaintManagerUI;
using SkinUI::TImageInfo;

namespace {

using PaintManagerImagesTest = kestrova::test::SkinResourceFolderTest;

std::string Rgba(std::initializer_list<uint32_t> pixels)
{
    std::string bytes;
    for (uint32_t rgba : pixels) {
        bytes += static_cast<char>(rgba >> 24);
        bytes += static_cast<char>(rgba >> 16);
        bytes += static_cast<char>(rgba >> 8);
        bytes += static_cast<char>(rgba);
    }
    return bytes;
}

// The bitmap's pixels as 0xAARRGGBB values.
std::vector<uint32_t> Pixels(const TImageInfo* image)
{
    DIBSECTION dib = {};
    EXPECT_EQ(static_cast<int>(sizeof dib), GetObjectW(image->hBitmap, sizeof dib, &dib));
    EXPECT_LT(dib.dsBmih.biHeight, 0);  // top-down
    std::vector<uint32_t> pixels(static_cast<size_t>(image->nX * image->nY));
    memcpy(pixels.data(), dib.dsBm.bmBits, pixels.size() * 4);
    return pixels;
}

} // namespace

TEST_F(PaintManagerImagesTest, DecodesIntoPremultipliedPixelsAndAppliesTheMask)
{
    // Opaque red, half-transparent orange, opaque magenta, fully transparent.
    std::string rgba = Rgba({0xFF0000FF, 0xC8643280, 0xFF00FFFF, 0x12345600});
    ASSERT_TRUE(kestrova::test::WriteFileBytes(File("four.png"), kestrova::test::EncodePng(4, 1, rgba)));
    ASSERT_TRUE(kestrova::test::WriteFileBytes(File("opaque.png"),
                                               kestrova::test::EncodePng(1, 1, Rgba({0x102030FF}))));

    TImageInfo* image = CPaintManagerUI::LoadImageW(L"four.png");
    ASSERT_NE(nullptr, image);
    EXPECT_EQ(4, image->nX);
    EXPECT_EQ(1, image->nY);
    EXPECT_TRUE(image->alphaChannel);
    // Colours are multiplied by alpha and divided by 255, rounding down.
    EXPECT_EQ((std::vector<uint32_t>{0xFFFF0000, 0x80643219, 0xFFFF00FF, 0x00000000}), Pixels(image));
    CPaintManagerUI::FreeImage(image);

    // The mask carries the alpha of the pixels it removes.
    image = CPaintManagerUI::LoadImageW(L"four.png", nullptr, 0xFFFF00FF);
    ASSERT_NE(nullptr, image);
    EXPECT_EQ(0u, Pixels(image)[2]);
    CPaintManagerUI::FreeImage(image);
    image = CPaintManagerUI::LoadImageW(L"four.png", nullptr, 0x00FF00FF);
    EXPECT_EQ(0xFFFF00FFu, Pixels(image)[2]);
    CPaintManagerUI::FreeImage(image);

    image = CPaintManagerUI::LoadImageW(L"opaque.png");
    ASSERT_NE(nullptr, image);
    EXPECT_FALSE(image->alphaChannel);
    EXPECT_EQ(0xFF102030u, Pixels(image)[0]);
    CPaintManagerUI::FreeImage(image);
}

TEST_F(PaintManagerImagesTest, BadDataIsRefusedWithoutACrash)
{
    std::string png = kestrova::test::EncodePng(8, 8, std::string(256, '\x7F'));
    // A header that declares 100000 x 100000 pixels, and nothing after it.
    std::string huge = png.substr(0, 33);
    huge[16] = huge[20] = 0;
    huge[17] = huge[21] = 0x01;
    huge[18] = huge[22] = static_cast<char>(0x86);
    huge[19] = huge[23] = static_cast<char>(0xA0);
    struct Case {
        const char* file;
        std::string bytes;
    } cases[] = {
        {"truncated.png", png.substr(0, png.size() / 2)},
        {"header.png", png.substr(0, 8)},
        {"text.png", "not an image at all"},
        {"huge.png", huge},
        {"empty.png", ""},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(kestrova::test::WriteFileBytes(File(c.file), c.bytes));
        std::wstring name(c.file, c.file + strlen(c.file));
        EXPECT_EQ(nullptr, CPaintManagerUI::LoadImageW(name.c_str())) << c.file;
    }
    EXPECT_EQ(nullptr, CPaintManagerUI::LoadImageW(L"missing.png"));
}

// The shared table of image headers, as the loader reads them from the
// resource module: formats the layer's header reader does not know are left
// to the decoder, and only an animation's first frame is decoded, so only
// its sides count.
TEST(PaintManagerImageBounds, HeaderTable)
{
    for (const auto& c : kestrova::test::ImageHeaderCases()) {
        const win32::ModuleResource entry = {L"IMG", MAKEINTRESOURCEW(1), reinterpret_cast<const BYTE*>(c.bytes.data()),
                                             static_cast<DWORD>(c.bytes.size())};
        const win32::ModuleResourceTable table = {&entry, 1};
        win32::RegisterModuleResources(GetModuleHandleW(nullptr), &table);
        {
            CPaintManagerUI manager;
            const TImageInfo* image = manager.AddImage(L"1", L"IMG", 0);
            EXPECT_EQ(c.framework, image != nullptr) << c.label;
            win32::ImageHeader header;
            if (image && win32::CheckImageBytes(c.bytes.data(), c.bytes.size(), &header) == win32::ImageCheck::Fits) {
                EXPECT_EQ(header.width, image->nX) << c.label;
                EXPECT_EQ(header.height, image->nY) << c.label;
            }
        }
        win32::RegisterModuleResources(GetModuleHandleW(nullptr), nullptr);
    }
}

// A file or zip entry larger than any image file is refused by the size its
// folder or its archive's directory gives, before anything is read or
// inflated.
TEST_F(PaintManagerImagesTest, FilesPastTheImageFileLimitAreRefusedByTheirSize)
{
    using SkinUI::CResourceFile;
    const std::string bmp = kestrova::test::BmpOf(2, 2);
    const size_t tooLarge = win32::kImageMaxFileBytes + 1;

    // A sparse file: its size costs no disk.
    ASSERT_TRUE(kestrova::test::WriteFileBytes(File("big.bmp"), bmp));
    std::filesystem::resize_file(File("big.bmp"), tooLarge);
    ASSERT_TRUE(kestrova::test::WriteFileBytes(File("small.bmp"), bmp));

    // The entry is deflated from zeros a block at a time, so the test never
    // holds it whole either.
    zipFile zip = zipOpen64(File("big.zip").c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(nullptr, zip);
    zip_fileinfo info{};
    ASSERT_EQ(ZIP_OK, zipOpenNewFileInZip64(zip, "big.bmp", &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                            Z_BEST_SPEED, 1));
    ASSERT_EQ(ZIP_OK, zipWriteInFileInZip(zip, bmp.data(), static_cast<unsigned>(bmp.size())));
    const std::string zeros(1 << 20, '\0');
    for (size_t written = bmp.size(); written < tooLarge;) {
        size_t count = std::min(zeros.size(), tooLarge - written);
        ASSERT_EQ(ZIP_OK, zipWriteInFileInZip(zip, zeros.data(), static_cast<unsigned>(count)));
        written += count;
    }
    zipCloseFileInZip(zip);
    ASSERT_EQ(ZIP_OK, zipOpenNewFileInZip64(zip, "small.bmp", &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                            Z_BEST_SPEED, 1));
    ASSERT_EQ(ZIP_OK, zipWriteInFileInZip(zip, bmp.data(), static_cast<unsigned>(bmp.size())));
    zipCloseFileInZip(zip);
    ASSERT_EQ(ZIP_OK, zipClose(zip, nullptr));

    for (const wchar_t* zipName : {L"", L"big.zip"}) {
        SCOPED_TRACE(*zipName ? "zip" : "folder");
        CPaintManagerUI::SetResourceZip(zipName, false);
        BYTE* bytes = nullptr;
        DWORD size = 0;
        EXPECT_EQ(CResourceFile::Status::TooLarge,
                  CResourceFile::Read(L"big.bmp", static_cast<DWORD>(win32::kImageMaxFileBytes), &bytes, &size));
        EXPECT_EQ(nullptr, bytes);
        EXPECT_EQ(nullptr, CPaintManagerUI::LoadImageW(L"big.bmp"));
        TImageInfo* image = CPaintManagerUI::LoadImageW(L"small.bmp");
        EXPECT_NE(nullptr, image);
        CPaintManagerUI::FreeImage(image);
    }
    CPaintManagerUI::SetResourceZip(L"", false);
}

TEST_F(PaintManagerImagesTest, FindsImagesInTheZipIgnoringCaseAndByPlainPath)
{
    std::string png = kestrova::test::EncodePng(3, 2, std::string(24, '\xFF'));
    ASSERT_TRUE(kestrova::test::WriteZip(File("skin.zip"), {{"Images/Logo.PNG", png}}));
    kestrova::test::TempDir elsewhere;
    ASSERT_TRUE(kestrova::test::WriteFileBytes(elsewhere.File("outside.png"), png));
    std::string outside = win32::UnmapLinuxPath(elsewhere.File("outside.png"));

    for (bool cached : {false, true}) {
        CPaintManagerUI::SetResourceZip(L"skin.zip", cached);
        CPaintManagerUI manager;
        const TImageInfo* image = manager.AddImage(L"images\\logo.png");
        ASSERT_NE(nullptr, image) << cached;
        EXPECT_EQ(3, image->nX);
        // A name the archive lacks is still tried as a path of its own.
        EXPECT_NE(nullptr, manager.AddImage(std::wstring(outside.begin(), outside.end()).c_str())) << cached;
        EXPECT_EQ(nullptr, manager.AddImage(L"images\\other.png")) << cached;
        CPaintManagerUI::SetResourceZip(L"", false);
    }
}

TEST_F(PaintManagerImagesTest, CacheKeepsTheFirstAndFallsBackToTheParent)
{
    ASSERT_TRUE(kestrova::test::WriteFileBytes(File("a.png"), kestrova::test::EncodePng(2, 2, std::string(16, 'a'))));
    CPaintManagerUI parent;
    CPaintManagerUI child;
    ASSERT_TRUE(child.UseParentResource(&parent));
    const TImageInfo* first = parent.AddImage(L"a.png");
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(nullptr, parent.AddImage(L"a.png"));
    EXPECT_EQ(first, parent.GetImage(L"a.png"));

    EXPECT_EQ(first, child.GetImage(L"a.png"));
    const TImageInfo* own = child.GetImageEx(L"a.png");
    ASSERT_NE(nullptr, own);
    EXPECT_NE(first, own);
    EXPECT_EQ(own, child.GetImage(L"a.png"));

    // A bitmap handed over is cached as it is, once per name.
    BYTE* bits = nullptr;
    BITMAPINFO info = {};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), 4, -4, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits), nullptr, 0);
    EXPECT_EQ(nullptr, parent.AddImage(L"given", bitmap, 0, 4, false));
    const TImageInfo* given = parent.AddImage(L"given", bitmap, 4, 4, true);
    ASSERT_NE(nullptr, given);
    EXPECT_EQ(bitmap, given->hBitmap);
    EXPECT_EQ(nullptr, parent.AddImage(L"given", bitmap, 4, 4, true));

    EXPECT_TRUE(parent.RemoveImage(L"a.png"));
    EXPECT_FALSE(parent.RemoveImage(L"a.png"));
    EXPECT_EQ(nullptr, parent.GetImage(L"a.png"));
    parent.RemoveAllImages();
    EXPECT_EQ(nullptr, parent.GetImage(L"given"));
}

TEST_F(PaintManagerImagesTest, ReloadKeepsTheRecordAndTakesTheNewPixels)
{
    ASSERT_TRUE(kestrova::test::WriteFileBytes(File("r.png"), kestrova::test::EncodePng(1, 1, Rgba({0x0000FFFF}))));
    CPaintManagerUI manager;
    const TImageInfo* image = manager.AddImage(L"r.png");
    ASSERT_NE(nullptr, image);
    ASSERT_TRUE(
        kestrova::test::WriteFileBytes(File("r.png"), kestrova::test::EncodePng(2, 1, Rgba({0xFF0000FF, 0xFF0000FF}))));
    manager.ReloadAllImages();
    EXPECT_EQ(image, manager.GetImage(L"r.png"));
    EXPECT_EQ(2, image->nX);
    EXPECT_EQ(0xFFFF0000u, Pixels(image)[1]);
}

TEST_F(PaintManagerImagesTest, ResourceImagesComeFromTheResourceModule)
{
    HMODULE plugin = LoadLibraryW(std::wstring(KESTROVA_TEST_PLUGIN, KESTROVA_TEST_PLUGIN + strlen(KESTROVA_TEST_PLUGIN)).c_str());
    ASSERT_NE(nullptr, plugin);
    CPaintManagerUI::SetResourceDll(plugin);
    CPaintManagerUI manager;
    const TImageInfo* image = manager.AddImage(L"7", L"PNG");
    ASSERT_NE(nullptr, image);
    EXPECT_EQ(2, image->nX);
    EXPECT_EQ((std::vector<uint32_t>{0xFF0000FF, 0xFF00FF00}), Pixels(image));
    EXPECT_EQ(std::wstring(L"PNG"), std::wstring(image->sResType));
    // Only names that start with a digit are resource ids.
    EXPECT_EQ(nullptr, manager.AddImage(L"logo", L"PNG"));
    EXPECT_EQ(nullptr, manager.AddImage(L"8", L"PNG"));
    // A reload finds it the same way.
    manager.ReloadAllImages();
    EXPECT_EQ(2, manager.GetImage(L"7")->nX);
    CPaintManagerUI::SetResourceDll(nullptr);
}

// The build gives this test program resources of its own (see
// tests/CMakeLists.txt): they are found in the executable's module.
TEST_F(PaintManagerImagesTest, ResourceImagesComeFromTheExecutable)
{
    HRSRC skin = FindResourceW(nullptr, L"MAIN_WND.XML", RT_RCDATA);
    ASSERT_NE(nullptr, skin);
    std::string text(static_cast<const char*>(LockResource(LoadResource(nullptr, skin))),
                     SizeofResource(nullptr, skin));
    EXPECT_EQ(0u, text.find("<Window size=\"400,300\">"));

    CPaintManagerUI manager;
    const TImageInfo* image = manager.AddImage(L"9", L"PNG");
    ASSERT_NE(nullptr, image);
    EXPECT_EQ((std::vector<uint32_t>{0xFF0000FF, 0xFF00FF00}), Pixels(image));
}
