// Image description strings: every key, the quoting rules and where a
// malformed string stops; loading into a resource cache.
#include "SkinUI/render/ImageAttribute.h"
#include "SkinUI/render/ResourceCache.h"
#include "support/SkinResourceFolder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

using SkinUI::CImageAttribute;
using SkinUI::CResourceCache;

namespace {

// Formats a rectangle as "left,top,right,bottom", the same order the source, dest and corner keys
// are written in.
std::wstring Rect(const RECT& rc)
{
    return std::to_wstring(rc.left) + L"," + std::to_wstring(rc.top) + L"," + std::to_wstring(rc.right) + L"," +
           std::to_wstring(rc.bottom);
}

// Every parsed part, in one line.
std::wstring Parts(const CImageAttribute& image)
{
    // "%08X" needs nine wide characters with its terminator; the buffer holds sixteen.
    wchar_t mask[16];
    // Padding to eight hex digits makes a mask read as 'FF00FF' print as 00FF00FF, so expectations
    // can compare whole text.
    swprintf(mask, 16, L"%08X", static_cast<unsigned>(image.m_dwMask));
    return L"name=" + std::wstring(image.m_sImage) + L" type=" + std::wstring(image.m_sResType) +
           L" dest=" + Rect(image.m_rcDest) + L" source=" + Rect(image.m_rcSource) + L" corner=" +
           Rect(image.m_rcCorner) + L" fade=" + std::to_wstring(image.m_bFade) + L" mask=" + mask +
           (image.m_bHole ? L" hole" : L"") + (image.m_bTiledX ? L" xtiled" : L"") +
           (image.m_bTiledY ? L" ytiled" : L"");
}

// Each call starts from a fresh attribute, so no key leaks from one case into the next.
std::wstring Parse(const wchar_t* text)
{
    CImageAttribute image;
    image.SetAttributeString(text);
    return Parts(image);
}

std::string Png(int width, int height)
{
    // Four bytes per pixel, every byte 0xFF; only the size of the image matters to these tests.
    return kestrova::test::EncodePng(width, height, std::string(static_cast<size_t>(width * height * 4), '\xFF'));
}

// What the parse leaves for keys that are never given: zero rectangles, fade 255 and mask 0. Cases
// that set only the name, type or flags append it to their expected text.
const wchar_t* kPlain = L" dest=0,0,0,0 source=0,0,0,0 corner=0,0,0,0 fade=255 mask=00000000";

} // namespace

// The fade='300' case expects 44, that is 300 - 256: the value wraps to eight bits rather than
// clamping to 255. Only the lowercase text 'true' sets a flag; 'TRUE', '1' and 'yes' leave all
// three off.
TEST(ImageAttribute, ParsesEveryKey)
{
    struct Case {
        const wchar_t* text;
        std::wstring parts;
    } cases[] = {
        // A bare name is the image name as it stands.
        {L"logo.png", std::wstring(L"name=logo.png type=") + kPlain},
        {L"my logo.png", std::wstring(L"name=my logo.png type=") + kPlain},
        {L"file='a.png'", std::wstring(L"name=a.png type=") + kPlain},
        {L"res='101' restype='PNG'", std::wstring(L"name=101 type=PNG") + kPlain},
        {L"file='a.png' dest='1,2,3,4' source='5,6,7,8' corner='9,10,11,12'",
         L"name=a.png type= dest=1,2,3,4 source=5,6,7,8 corner=9,10,11,12 fade=255 mask=00000000"},
        {L"file='a.png' fade='128'", L"name=a.png type= dest=0,0,0,0 source=0,0,0,0 corner=0,0,0,0 fade=128 "
                                     L"mask=00000000"},
        {L"file='a.png' fade='300'", L"name=a.png type= dest=0,0,0,0 source=0,0,0,0 corner=0,0,0,0 fade=44 "
                                     L"mask=00000000"},
        {L"file='a.png' mask='FF00FF'", L"name=a.png type= dest=0,0,0,0 source=0,0,0,0 corner=0,0,0,0 fade=255 "
                                        L"mask=00FF00FF"},
        {L"file='a.png' mask='#FF00FF'", L"name=a.png type= dest=0,0,0,0 source=0,0,0,0 corner=0,0,0,0 fade=255 "
                                         L"mask=00FF00FF"},
        {L"file='a.png' mask='#FFFF00FF'", L"name=a.png type= dest=0,0,0,0 source=0,0,0,0 corner=0,0,0,0 "
                                           L"fade=255 mask=FFFF00FF"},
        {L"file='a.png' hole='true' xtiled='true' ytiled='true'",
         std::wstring(L"name=a.png type=") + kPlain + L" hole xtiled ytiled"},
        {L"file='a.png' hole='TRUE' xtiled='1' ytiled='yes'", std::wstring(L"name=a.png type=") + kPlain},
        // Numbers: one separator of any kind between them, missing ones 0,
        // signs read, garbage read as 0.
        {L"file='a' source='1;2 3x4'", L"name=a type= dest=0,0,0,0 source=1,2,3,4 corner=0,0,0,0 fade=255 "
                                       L"mask=00000000"},
        {L"file='a' source='-1,2'", L"name=a type= dest=0,0,0,0 source=-1,2,0,0 corner=0,0,0,0 fade=255 "
                                    L"mask=00000000"},
        {L"file='a' source='1,,3,4'", L"name=a type= dest=0,0,0,0 source=1,0,3,4 corner=0,0,0,0 fade=255 "
                                      L"mask=00000000"},
        {L"file='a' source='x,y'", L"name=a type= dest=0,0,0,0 source=0,0,0,0 corner=0,0,0,0 fade=255 "
                                   L"mask=00000000"},
        // White space before keys and around '=' is skipped; unknown keys
        // and empty values are ignored.
        {L"  file = 'a.png' size='1' fade=''", std::wstring(L"name=a.png type=") + kPlain},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.parts, Parse(c.text)) << c.text;
}

// Each case gives the name and fade the parse has kept by the point where it stops, for example at
// a comma, an unquoted value, double quotes or a quote that never closes.
TEST(ImageAttribute, MalformedStringsKeepWhatCameBefore)
{
    struct Case {
        const wchar_t* text;
        const wchar_t* name;
        int fade;
    } cases[] = {
        {L"file='a.png',fade='128'", L"a.png", 255},
        {L"file='a.png'  fade='128'", L"a.png", 128},  // more white space before a key is skipped
        {L"file='a.png' fade", L"a.png", 255},
        {L"file='a.png' fade=128", L"a.png", 255},
        {L"file='a.png' fade=\"128\"", L"a.png", 255},
        {L"file='a.png' fade='128", L"a.png", 255},
        {L"fade='128' file='b.png", L"fade='128' file='b.png", 128},
        {L"file='a.png' fade='128' ", L"a.png", 128},
    };
    for (const Case& c : cases) {
        CImageAttribute image;
        image.SetAttributeString(c.text);
        EXPECT_EQ(std::wstring(c.name), std::wstring(image.m_sImage)) << c.text;
        EXPECT_EQ(c.fade, image.m_bFade) << c.text;
    }
}

// The copy is modified and the original is checked after, so the copy must not share parts with
// it.
TEST(ImageAttribute, ModifyAppliesOverTheCurrentParts)
{
    CImageAttribute image;
    image = L"file='a.png' fade='100' corner='1,1,1,1'";
    CImageAttribute copy(image);
    copy.ModifyAttribute(L"fade='50' dest='0,0,10,10'");
    EXPECT_EQ(50, copy.m_bFade);
    EXPECT_EQ(1, copy.m_rcCorner.left);
    EXPECT_EQ(10, copy.m_rcDest.right);
    EXPECT_EQ(100, image.m_bFade);
    // The copy still compares equal to the original string after the modify, while its parts have
    // changed.
    EXPECT_TRUE(copy == L"file='a.png' fade='100' corner='1,1,1,1'");
}

using ImageAttributeLoadTest = kestrova::test::SkinResourceFolderTest;

// SkinResourceFolderTest gives File(), the folder the cache loads bare names from.
TEST_F(ImageAttributeLoadTest, LoadsOnceAndClampsTheSource)
{
    ASSERT_TRUE(kestrova::test::WriteFileBytes(File("btn.png"), Png(20, 10)));
    CResourceCache resources;
    CImageAttribute whole;
    whole = L"btn.png";
    // With no source given, a load sets the source to the whole image, 20 by 10 here.
    ASSERT_TRUE(whole.LoadImageW(&resources));
    EXPECT_EQ(20, whole.m_rcSource.right);
    EXPECT_EQ(10, whole.m_rcSource.bottom);

    CImageAttribute wide;
    wide = L"file='btn.png' source='5,2,60,40'";
    // Source 5,2,60,40 is clamped to the image: right 60 becomes 20 and bottom 40 becomes 10,
    // while left 5 stays.
    ASSERT_TRUE(wide.LoadImageW(&resources));
    EXPECT_EQ(5, wide.m_rcSource.left);
    EXPECT_EQ(20, wide.m_rcSource.right);
    EXPECT_EQ(10, wide.m_rcSource.bottom);
    // Both attributes point at the same cached image, so the file is read once.
    EXPECT_EQ(whole.m_imageInfo, wide.m_imageInfo);  // one cached image

    // The same string again keeps the loaded image.
    const SkinUI::TImageInfo* loaded = wide.m_imageInfo;
    // Assigning an equal string keeps the image already loaded.
    wide = L"file='btn.png' source='5,2,60,40'";
    EXPECT_EQ(loaded, wide.m_imageInfo);

    // A failure is remembered until the string changes.
    CImageAttribute missing;
    missing = L"missing.png";
    // Before any attempt a load counts as successful; only a failed load clears it.
    EXPECT_TRUE(missing.IsLoadSuccess());
    EXPECT_FALSE(missing.LoadImageW(&resources));
    EXPECT_FALSE(missing.IsLoadSuccess());
    ASSERT_TRUE(kestrova::test::WriteFileBytes(File("missing.png"), Png(2, 2)));
    // Writing the file now does not help: the failed load is remembered while the string stays the
    // same.
    EXPECT_FALSE(missing.LoadImageW(&resources));
    // A different string naming the same file resets the failure, so this load succeeds.
    missing = L"file='missing.png'";
    EXPECT_TRUE(missing.LoadImageW(&resources));
    // An attribute with no string never reports a successful load.
    EXPECT_FALSE(CImageAttribute().IsLoadSuccess());
}
