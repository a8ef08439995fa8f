// The memory bitmap pictures are drawn in: its row order, its reuse for a
// picture of the same size, and who deletes its handles.
#include "SkinUI/render/src/MemoryBitmap.h"

#include <gtest/gtest.h>

#include <utility>

using SkinUI::CMemoryBitmap;

namespace {

// A handle that was deleted no longer resolves.
bool IsLive(HGDIOBJ object)
{
    return GetObjectType(object) != 0;
}

} // namespace

TEST(MemoryBitmap, RowsRunInTheOrderAskedFor)
{
    struct Case {
        CMemoryBitmap::Rows rows;
        int firstRowY; // where the first row in memory shows
    };
    for (const Case& c : {Case{CMemoryBitmap::Rows::TopDown, 0}, Case{CMemoryBitmap::Rows::BottomUp, 2}}) {
        CMemoryBitmap bitmap;
        ASSERT_TRUE(bitmap.Prepare(SIZE{4, 3}, c.rows));
        for (int i = 0; i < 12; ++i)
            EXPECT_EQ(0u, bitmap.GetBits()[i]);
        // The DC draws into the bits: a pixel set through it lands in the
        // row the order puts first.
        SetPixel(bitmap.GetDC(), 1, c.firstRowY, RGB(0x10, 0x20, 0x30));
        EXPECT_EQ(0x102030u, bitmap.GetBits()[1] & 0xFFFFFFu) << "first row at y=" << c.firstRowY;
    }
}

TEST(MemoryBitmap, APictureOfTheSameSizeReusesTheBitmapClearedElseGetsANewOne)
{
    CMemoryBitmap bitmap;
    ASSERT_TRUE(bitmap.Prepare(SIZE{8, 8}, CMemoryBitmap::Rows::TopDown));
    HBITMAP first = bitmap.GetBitmap();
    bitmap.GetBits()[63] = 0xFF00FF00u;

    ASSERT_TRUE(bitmap.Prepare(SIZE{8, 8}, CMemoryBitmap::Rows::TopDown));
    EXPECT_EQ(first, bitmap.GetBitmap());
    EXPECT_EQ(0u, bitmap.GetBits()[63]);

    // Another size, or the other row order: the old bitmap is deleted.
    ASSERT_TRUE(bitmap.Prepare(SIZE{8, 9}, CMemoryBitmap::Rows::TopDown));
    EXPECT_FALSE(IsLive(first));
    HBITMAP second = bitmap.GetBitmap();
    ASSERT_TRUE(bitmap.Prepare(SIZE{8, 9}, CMemoryBitmap::Rows::BottomUp));
    EXPECT_FALSE(IsLive(second));
    EXPECT_TRUE(bitmap.Fits(SIZE{8, 9}, CMemoryBitmap::Rows::BottomUp));
    EXPECT_FALSE(bitmap.Fits(SIZE{8, 9}, CMemoryBitmap::Rows::TopDown));
}

TEST(MemoryBitmap, MovingHandsTheHandlesOverAndTheLastHolderDeletesThem)
{
    HBITMAP handle = nullptr;
    HDC dc = nullptr;
    {
        CMemoryBitmap kept;
        {
            CMemoryBitmap bitmap;
            ASSERT_TRUE(bitmap.Prepare(SIZE{5, 5}, CMemoryBitmap::Rows::TopDown));
            handle = bitmap.GetBitmap();
            dc = bitmap.GetDC();
            kept = std::move(bitmap);
            EXPECT_TRUE(bitmap.IsEmpty());
            EXPECT_EQ(0, bitmap.GetSize().cx);
        }
        // The one moved from went without deleting what it handed over.
        EXPECT_TRUE(IsLive(handle));
        EXPECT_EQ(handle, kept.GetBitmap());
        EXPECT_EQ(dc, kept.GetDC());

        // Moving onto a bitmap that has one deletes the one it had.
        CMemoryBitmap other;
        ASSERT_TRUE(other.Prepare(SIZE{2, 2}, CMemoryBitmap::Rows::BottomUp));
        HBITMAP replaced = other.GetBitmap();
        other = std::move(kept);
        EXPECT_FALSE(IsLive(replaced));
        EXPECT_EQ(handle, other.GetBitmap());
        kept = std::move(other);
    }
    EXPECT_FALSE(IsLive(handle));
    EXPECT_FALSE(IsLive(dc));
}
