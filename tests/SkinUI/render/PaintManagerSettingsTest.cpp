// The paint manager's fonts, default colours and attribute lists, parent
// resources, plug-ins and the colour adjustment.
#include "SkinUI/window/PaintManagerUI.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using SkinUI::CPaintManagerUI;
using SkinUI::TFontInfo;

namespace {

LOGFONTW LogFontOf(HFONT font)
{
    LOGFONTW lf = {};
    EXPECT_EQ(static_cast<int>(sizeof lf), GetObjectW(font, sizeof lf, &lf));
    return lf;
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
