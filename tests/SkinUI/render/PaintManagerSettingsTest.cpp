// The paint manager's fonts, default colours and attribute lists, parent
// resources, plug-ins and the colour adjustment.
#include "SkinUI/render/src/FontCache.h"
#include "SkinUI/window/PaintManagerUI.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <thread>

using SkinUI::CPaintManagerUI;
using SkinUI::TFontInfo;

namespace {

LOGFONTW LogFontOf(HFONT font)
{
    LOGFONTW lf = {};
    EXPECT_EQ(static_cast<int>(sizeof lf), GetObjectW(font, sizeof lf, &lf));
    return lf;
}

// A font handle that was deleted no longer resolves.
bool IsLiveFont(HFONT font)
{
    return GetObjectW(font, 0, nullptr) != 0;
}

} // namespace

TEST(PaintManagerFonts, CreatedFromTheDefaultGuiFont)
{
    LOGFONTW gui = LogFontOf(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
    CPaintManagerUI manager;
    TFontInfo* defaultFont = manager.GetDefaultFontInfo();
    EXPECT_EQ(std::wstring(gui.lfFaceName), std::wstring(defaultFont->sFontName));
    EXPECT_EQ(-gui.lfHeight, defaultFont->iSize);
    EXPECT_FALSE(defaultFont->bBold);

    HFONT bold = manager.AddFont(L"Tahoma", 14, true, false, true);
    ASSERT_NE(nullptr, bold);
    LOGFONTW lf = LogFontOf(bold);
    EXPECT_STREQ(L"Tahoma", lf.lfFaceName);
    EXPECT_EQ(-14, lf.lfHeight);
    EXPECT_EQ(gui.lfWeight + FW_BOLD, lf.lfWeight);
    EXPECT_TRUE(lf.lfItalic);
    EXPECT_FALSE(lf.lfUnderline);
    EXPECT_EQ(CLEARTYPE_QUALITY, lf.lfQuality);
    EXPECT_EQ(DEFAULT_CHARSET, lf.lfCharSet);

    // A face name longer than the field is cut, and the field terminated.
    std::wstring longName(40, L'x');
    HFONT cut = manager.AddFont(longName.c_str(), 12, false, false, false);
    ASSERT_NE(nullptr, cut);
    EXPECT_EQ(std::wstring(LF_FACESIZE - 1, L'x'), std::wstring(LogFontOf(cut).lfFaceName));
    EXPECT_EQ(longName, std::wstring(manager.GetFontInfo(1)->sFontName));
}

TEST(PaintManagerFonts, IndexLookupRemovalAndParent)
{
    CPaintManagerUI parent;
    CPaintManagerUI child;
    ASSERT_TRUE(child.UseParentResource(&parent));
    HFONT a = child.AddFont(L"Arial", 12, false, false, false);
    HFONT b = child.AddFontAt(0, L"Arial", 16, true, false, false);
    HFONT p = parent.AddFont(L"Tahoma", 9, false, true, false);
    ASSERT_TRUE(a && b && p);
    EXPECT_EQ(2u, child.GetCustomFontCount());
    EXPECT_EQ(b, child.GetFont(0));
    EXPECT_EQ(a, child.GetFont(1));
    EXPECT_EQ(1, child.GetFontIndex(a));
    EXPECT_EQ(0, child.GetFontIndex(L"Arial", 16, true, false, false));
    EXPECT_EQ(-1, child.GetFontIndex(L"arial", 16, true, false, false));  // faces compare case-sensitively
    EXPECT_EQ(-1, child.GetFontIndex(p));

    // Out of range means the default font, which is the parent's.
    EXPECT_EQ(parent.GetDefaultFontInfo()->hFont, child.GetFont(7));
    EXPECT_EQ(parent.GetDefaultFontInfo(), child.GetDefaultFontInfo());
    EXPECT_EQ(p, child.GetFont(L"Tahoma", 9, false, true, false));
    EXPECT_TRUE(child.FindFont(p));
    EXPECT_EQ(parent.GetFontInfo(0), child.GetFontInfo(p));
    EXPECT_EQ(nullptr, child.GetFont(L"Tahoma", 10, false, true, false));

    EXPECT_TRUE(child.RemoveFont(b));
    EXPECT_FALSE(child.RemoveFont(b));
    EXPECT_EQ(a, child.GetFont(0));
    EXPECT_FALSE(child.RemoveFontAt(5));
    child.RemoveAllFonts();
    EXPECT_EQ(0u, child.GetCustomFontCount());
}

// The managers of a thread share their untouched default font; what one
// manager does to its fonts reaches no other, and a shared font lives for
// as long as any manager holds it, whatever the order they go in.
TEST(PaintManagerFonts, TheDefaultFontIsSharedUntilAManagerChangesIt)
{
    SkinUI::CFontCache::Clear();
    auto first = std::make_unique<CPaintManagerUI>();
    auto second = std::make_unique<CPaintManagerUI>();
    HFONT shared = first->GetDefaultFontInfo()->hFont;
    ASSERT_TRUE(IsLiveFont(shared));
    EXPECT_EQ(shared, second->GetDefaultFontInfo()->hFont);
    const LOGFONTW before = LogFontOf(shared);

    // The first changes its default font and adds and removes fonts: the
    // second keeps its default font, as it was, and no custom font.
    first->SetDefaultFont(L"Tahoma", 20, true, false, false);
    HFONT own = first->GetDefaultFontInfo()->hFont;
    EXPECT_NE(shared, own);
    EXPECT_EQ(-20, LogFontOf(own).lfHeight);
    HFONT added = first->AddFont(L"Arial", 12, false, false, false);
    EXPECT_TRUE(first->RemoveFont(added));
    first->AddFont(L"Arial", 12, false, false, false);
    EXPECT_EQ(0u, second->GetCustomFontCount());
    ASSERT_TRUE(IsLiveFont(shared));
    EXPECT_EQ(shared, second->GetDefaultFontInfo()->hFont);
    EXPECT_EQ(before.lfHeight, LogFontOf(shared).lfHeight);
    EXPECT_STREQ(before.lfFaceName, LogFontOf(shared).lfFaceName);

    // A manager's own default font goes with it.
    first.reset();
    EXPECT_FALSE(IsLiveFont(own));
    EXPECT_TRUE(IsLiveFont(shared));

    // The cache letting the font go does not delete it from under the
    // manager that holds it; the last holder going does.
    SkinUI::CFontCache::Clear();
    EXPECT_TRUE(IsLiveFont(shared));
    CPaintManagerUI third;
    EXPECT_NE(shared, third.GetDefaultFontInfo()->hFont);
    second.reset();
    EXPECT_FALSE(IsLiveFont(shared));
    EXPECT_TRUE(IsLiveFont(third.GetDefaultFontInfo()->hFont));
}

TEST(PaintManagerFonts, TheSharedDefaultFontFollowsTheDefaultFaceAndOutlivesItsThread)
{
    // A manager made after the process's default face changed gets a font
    // of that face, not the one shared before.
    CPaintManagerUI plain;
    CPaintManagerUI::SetDefaultFontName(L"Tahoma");
    CPaintManagerUI named;
    CPaintManagerUI::SetDefaultFontName(L"");
    EXPECT_NE(plain.GetDefaultFontInfo()->hFont, named.GetDefaultFontInfo()->hFont);
    EXPECT_STREQ(L"Tahoma", LogFontOf(named.GetDefaultFontInfo()->hFont).lfFaceName);

    // A manager made on a thread that has ended keeps its font until it
    // goes itself; managers of different threads share nothing.
    std::unique_ptr<CPaintManagerUI> fromWorker;
    std::thread([&] { fromWorker = std::make_unique<CPaintManagerUI>(); }).join();
    HFONT workerFont = fromWorker->GetDefaultFontInfo()->hFont;
    EXPECT_NE(plain.GetDefaultFontInfo()->hFont, workerFont);
    EXPECT_TRUE(IsLiveFont(workerFont));
    fromWorker.reset();
    EXPECT_FALSE(IsLiveFont(workerFont));
}

TEST(PaintManagerSettings, ParentChainsRefuseCycles)
{
    CPaintManagerUI a, b, c;
    EXPECT_TRUE(b.UseParentResource(&a));
    EXPECT_TRUE(c.UseParentResource(&b));
    EXPECT_FALSE(a.UseParentResource(&c));
    EXPECT_FALSE(a.UseParentResource(&a));
    EXPECT_EQ(nullptr, a.GetParentResource());
    EXPECT_TRUE(c.UseParentResource(nullptr));
    EXPECT_EQ(nullptr, c.GetParentResource());
}

TEST(PaintManagerSettings, DefaultColoursAndAttributeLists)
{
    CPaintManagerUI parent;
    CPaintManagerUI child;
    EXPECT_EQ(0xFF000001u, child.GetDefaultFontColor());
    EXPECT_EQ(0xFFA7A6AAu, child.GetDefaultDisabledColor());
    EXPECT_EQ(0xFF0000FFu, child.GetDefaultLinkFontColor());
    EXPECT_EQ(0xFFD3215Fu, child.GetDefaultLinkHoverFontColor());
    EXPECT_EQ(0xFFBAE4FFu, child.GetDefaultSelectedBkColor());
    parent.SetDefaultFontColor(0xFF123456);
    child.SetDefaultFontColor(0xFF654321);
    ASSERT_TRUE(child.UseParentResource(&parent));
    EXPECT_EQ(0xFF123456u, child.GetDefaultFontColor());

    parent.AddDefaultAttributeList(L"Button", L"height=\"30\"");
    parent.AddDefaultAttributeList(L"Button", L"height=\"40\"");
    EXPECT_STREQ(L"height=\"30\"", parent.GetDefaultAttributeList(L"Button"));
    EXPECT_STREQ(L"height=\"30\"", child.GetDefaultAttributeList(L"Button"));
    child.AddDefaultAttributeList(L"Button", L"width=\"5\"");
    EXPECT_STREQ(L"width=\"5\"", child.GetDefaultAttributeList(L"Button"));
    EXPECT_EQ(nullptr, child.GetDefaultAttributeList(L"button"));
    EXPECT_TRUE(child.RemoveDefaultAttributeList(L"Button"));
    EXPECT_FALSE(child.RemoveDefaultAttributeList(L"Button"));
    EXPECT_STREQ(L"height=\"30\"", child.GetDefaultAttributeList(L"Button"));
    parent.RemoveAllDefaultAttributeList();
    EXPECT_EQ(0, parent.GetDefaultAttribultes().GetSize());
}

TEST(PaintManagerSettings, ColourAdjustmentIsClamped)
{
    short h = 0, s = 0, l = 0;
    CPaintManagerUI::SetHSL(true, 400, -5, 300);
    CPaintManagerUI::GetHSL(&h, &s, &l);
    EXPECT_EQ(360, h);
    EXPECT_EQ(0, s);
    EXPECT_EQ(200, l);
    CPaintManagerUI::SetHSL(true, 180, 100, 100);
    CPaintManagerUI::GetHSL(&h, &s, &l);
    EXPECT_EQ(180, h);
}

TEST(PaintManagerSettings, PluginsAreLoadedOnce)
{
    std::wstring path(KESTROVA_TEST_PLUGIN, KESTROVA_TEST_PLUGIN + strlen(KESTROVA_TEST_PLUGIN));
    int before = CPaintManagerUI::GetPlugins()->GetSize();
    EXPECT_TRUE(CPaintManagerUI::LoadPlugin(path.c_str()));
    EXPECT_TRUE(CPaintManagerUI::LoadPlugin(path.c_str()));
    EXPECT_EQ(before + 1, CPaintManagerUI::GetPlugins()->GetSize());
    EXPECT_FALSE(CPaintManagerUI::LoadPlugin(L"kernel32.dll"));  // no "CreateControl"
    EXPECT_FALSE(CPaintManagerUI::LoadPlugin(L"C:\\no\\such\\plugin.dll"));
    EXPECT_EQ(before + 1, CPaintManagerUI::GetPlugins()->GetSize());
}
