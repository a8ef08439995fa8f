// The test page renders to known pixels: blocks and borders in their exact
// colours, an image at its natural size, and text in Latin and Chinese with
// ink where its glyphs are and nowhere around them.
#include "PageView.h"

#include <gtest/gtest.h>

namespace kestrova::test {
namespace {

constexpr uint32_t kWhite = 0xFFFFFF;

class RenderTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(page.View(), nullptr);
        ASSERT_TRUE(page.LoadTestPage("render.html"));
        page.Update();
        if (const char* shot = getenv("WBK_SHOT"))
            page.SavePng(shot);
    }

    PageView page{320, 160};
};

TEST_F(RenderTest, BlocksAndBordersHaveTheirExactColours)
{
    struct Probe {
        int x, y;
        uint32_t rgb;
    } probes[] = {
        {10, 10, 0x3366CC},  {109, 49, 0x3366CC}, {110, 30, kWhite},   {60, 50, kWhite},    // block edges
        {130, 10, 0xCC0000}, {132, 12, 0xCC0000}, {133, 13, kWhite},   {195, 45, 0xCC0000}, // frame
        {196, 45, kWhite},   {160, 10, 0xCC0000}, {160, 13, kWhite},   {130, 46, kWhite},
        {300, 150, kWhite},  {0, 0, kWhite},
    };
    for (const Probe& probe : probes)
        EXPECT_EQ(page.Pixel(probe.x, probe.y), probe.rgb) << probe.x << "," << probe.y;
}

TEST_F(RenderTest, ImageShowsAtItsNaturalSize)
{
    EXPECT_EQ(page.BoxOf("image"), (Area{210, 10, 8, 8}));
    EXPECT_EQ(page.Pixel(211, 11), 0xFF0000u);
    EXPECT_EQ(page.Pixel(216, 12), 0x00FF00u);
    EXPECT_EQ(page.Pixel(212, 16), 0x0000FFu);
    EXPECT_EQ(page.Pixel(217, 17), 0xFFFF00u);
    EXPECT_EQ(page.Pixel(218, 12), kWhite);
}

TEST_F(RenderTest, TextHasInkInItsBoxAndNoneAround)
{
    for (const char* id : {"latin", "cjk", "cjk2"}) {
        Area box = page.BoxOf(id);
        EXPECT_GT(box.w, 20) << id;
        EXPECT_GE(box.h, 20) << id;
        EXPECT_GT(page.CountNot(box, kWhite), box.w * box.h / 20) << id;
        // The rows just above and below the box stay blank.
        EXPECT_EQ(page.CountNot({box.x, box.y - 3, box.w, 3}, kWhite), 0) << id;
        EXPECT_EQ(page.CountNot({box.x, box.y + box.h, box.w, 3}, kWhite), 0) << id;
    }
}

TEST_F(RenderTest, ChineseCharactersDrawAsDistinctGlyphs)
{
    // Characters no font had would all be the same missing-glyph box.
    Area first = page.BoxOf("cjk");
    Area second = page.BoxOf("cjk2");
    ASSERT_EQ(first.w, second.w);
    int differing = 0;
    for (int y = 0; y < first.h; ++y) {
        for (int x = 0; x < first.w; ++x)
            differing += page.Pixel(first.x + x, first.y + y) != page.Pixel(second.x + x, second.y + y);
    }
    EXPECT_GT(differing, first.w * first.h / 10);
}

} // namespace
} // namespace kestrova::test
