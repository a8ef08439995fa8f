// Replays every input the render fuzzers were seeded with or ever found
// troublesome: image descriptions parse, image bytes load or are refused,
// and HTML-like texts are measured and drawn, without a crash.
#include "SkinUI/render/ImageAttribute.h"
#include "fuzz/HtmlTextFuzzDriver.h"
#include "SkinUI/window/PaintManagerUI.h"
#include "support/FuzzInputs.h"

#include <layer/ModuleResources.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

// Each kept input is read as UTF-8 text, set as an image description, must read back unchanged,
// and is then applied again as a modification.
TEST(RenderFuzzRegression, ImageDescriptions)
{
    const auto inputs = kestrova::test::KeptFuzzInputs("image_attribute");
    EXPECT_FALSE(inputs.empty());
    for (const auto& input : inputs) {
        const std::string& bytes = input.bytes;
        // One wide character per byte is always room enough, since UTF-8 never gives more UTF-16
        // units than bytes.
        std::wstring text(bytes.size(), L'\0');
        // Empty input skips the conversion; a zero count, from empty or failed conversion, leaves
        // the text empty.
        int count = bytes.empty() ? 0
                                  : MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()),
                                                        text.data(), static_cast<int>(text.size()));
        text.resize(static_cast<size_t>(count));
        SkinUI::CImageAttribute image;
        image.SetAttributeString(text.c_str());
        // Both sides go through c_str(), so text with an embedded null is compared only up to that
        // null.
        EXPECT_EQ(std::wstring(text.c_str()), std::wstring(image.GetAttributeString()));
        image.ModifyAttribute(text.c_str());
    }
}

TEST(RenderFuzzRegression, ImageBytes)
{
    const auto inputs = kestrova::test::KeptFuzzInputs("image_decode");
    EXPECT_FALSE(inputs.empty());
    int loaded = 0;
    for (const auto& input : inputs) {
        const std::string& bytes = input.bytes;
        DWORD mask = 0;
        // The first four bytes, when there are four, also serve as the mask given to AddImage;
        // shorter input uses 0.
        if (bytes.size() >= 4)
            memcpy(&mask, bytes.data(), 4);
        // The bytes become resource 1 of type IMG for this module, the name and type AddImage asks
        // for below.
        const win32::ModuleResource entry = {L"IMG", MAKEINTRESOURCEW(1), reinterpret_cast<const BYTE*>(bytes.data()),
                                             static_cast<DWORD>(bytes.size())};
        const win32::ModuleResourceTable table = {&entry, 1};
        win32::RegisterModuleResources(GetModuleHandleW(nullptr), &table);
        SkinUI::CPaintManagerUI manager;
        // A refused image gives null; a loaded one must report a positive width and height.
        if (const SkinUI::TImageInfo* image = manager.AddImage(L"1", L"IMG", mask)) {
            EXPECT_GT(image->nX, 0);
            EXPECT_GT(image->nY, 0);
            ++loaded;
        }
        win32::RegisterModuleResources(GetModuleHandleW(nullptr), nullptr);
    }
    EXPECT_GT(loaded, 0);  // the seeds are real images
}

TEST(RenderFuzzRegression, HtmlTexts)
{
    const auto inputs = kestrova::test::KeptFuzzInputs("html_text");
    EXPECT_FALSE(inputs.empty());
    for (const auto& input : inputs) {
        // Any failure inside the run is labelled with the input's path.
        SCOPED_TRACE(input.path);
        kestrova::fuzz::RunHtmlTextInput(reinterpret_cast<const uint8_t*>(input.bytes.data()), input.bytes.size());
    }
}
