// Page images are held to the layer's image-size policy: the shared table of
// accepted and refused headers, run through a page, shows each accepted
// image at its natural size and each refused one as a missing image, with
// no box of its own.
#include "PageView.h"

#include "support/ImageSamples.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace kestrova::test {
namespace {

// A page image is decoded as the framework's images are (only the first
// frame of an animation), so the table's framework column holds for it.
TEST(PageImageBounds, HeaderTable)
{
    PageView page;
    ASSERT_NE(page.View(), nullptr);
    const auto& cases = ImageHeaderCases();
    std::string html = "<html><body style=\"margin: 0\">";
    for (size_t i = 0; i < cases.size(); ++i) {
        std::string name = "sample-" + std::to_string(i) + ".bin";
        ASSERT_TRUE(WriteFileBytes(page.TempFolder() + "/" + name, cases[i].bytes));
        html += "<div><img id=\"i" + std::to_string(i) + "\" src=\"" + name + "\"></div>";
    }
    ASSERT_TRUE(page.LoadHtml(html + "</body></html>"));
    page.Update();

    for (size_t i = 0; i < cases.size(); ++i) {
        const ImageHeaderCase& c = cases[i];
        Area box = page.BoxOf("i" + std::to_string(i));
        EXPECT_EQ(c.framework, box.w > 0 && box.h > 0) << c.label;
        win32::ImageHeader header;
        if (c.framework && win32::CheckImageBytes(c.bytes.data(), c.bytes.size(), &header) == win32::ImageCheck::Fits) {
            EXPECT_EQ(header.width, box.w) << c.label;
            EXPECT_EQ(header.height, box.h) << c.label;
        }
    }
}

// A file larger than any image file is refused by its size, whatever its
// header says; one of exactly the largest size is read.
TEST(PageImageBounds, FilesPastTheImageFileLimitAreMissing)
{
    PageView page;
    ASSERT_NE(page.View(), nullptr);
    const std::string bmp = BmpOf(2, 2);
    // Sparse files: their sizes cost no disk.
    ASSERT_TRUE(WriteFileBytes(page.TempFolder() + "/at-limit.bmp", bmp));
    ASSERT_TRUE(WriteFileBytes(page.TempFolder() + "/past-limit.bmp", bmp));
    std::filesystem::resize_file(page.TempFolder() + "/at-limit.bmp", win32::kImageMaxFileBytes);
    std::filesystem::resize_file(page.TempFolder() + "/past-limit.bmp", win32::kImageMaxFileBytes + 1);
    ASSERT_TRUE(page.LoadHtml("<html><body style=\"margin: 0\"><div><img id=\"fits\" src=\"at-limit.bmp\"></div>"
                              "<div><img id=\"big\" src=\"past-limit.bmp\"></div></body></html>"));
    page.Update();
    Area fits = page.BoxOf("fits");
    Area big = page.BoxOf("big");
    EXPECT_EQ(fits.w, 2);
    EXPECT_EQ(fits.h, 2);
    EXPECT_EQ(big.w, 0);
    EXPECT_EQ(big.h, 0);
}

} // namespace
} // namespace kestrova::test
