// The dialog builder's attribute tables for what is not a control: every
// attribute of a Window root (the window's own settings and its shadow's),
// one table row each, and the attributes of Image elements.
#include "SkinUI/window/DialogBuilder.h"
#include "support/ImageSamples.h"
#include "support/SkinResourceFolder.h"
#include "support/SkinWindow.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace kestrova::test;
using namespace SkinUI;

namespace {

// One table row: the attribute name and value to put on a Window root, a reader that pulls the
// resulting setting back out of the manager, and the value that reader must return. Returning long
// long lets unsigned colours such as 0xFF010203, booleans and signed offsets such as -4 share one
// column.
struct WindowAttributeCase {
    const wchar_t* name;
    const wchar_t* value;
    // What the manager reads back; the wanted value.
    std::function<long long(CPaintManagerUI&)> read;
    long long expected;
};

// Each row is built into its own fresh window, so it sees the manager's defaults plus its one
// attribute; the case-sensitivity rows expose those defaults (alpha 255, shadow size 0, shadow
// hidden). The shadowimage length 17 is exactly the character count of file='shadow.png', so the
// value is stored as written. The defaultfontcolor row shows a colour without the leading # parses
// the same way.
const WindowAttributeCase kWindowAttributeCases[] = {
    {L"size", L"300,200", [](CPaintManagerUI& pm) { return pm.GetInitSize().cy; }, 200},
    {L"sizebox", L"4,5,6,7", [](CPaintManagerUI& pm) { return pm.GetSizeBox().bottom; }, 7},
    {L"caption", L"0,0,0,30", [](CPaintManagerUI& pm) { return pm.GetCaptionRect().bottom; }, 30},
    {L"roundcorner", L"5,6", [](CPaintManagerUI& pm) { return pm.GetRoundCorner().cy; }, 6},
    {L"mininfo", L"100,80", [](CPaintManagerUI& pm) { return pm.GetMinInfo().cx; }, 100},
    {L"maxinfo", L"800,600", [](CPaintManagerUI& pm) { return pm.GetMaxInfo().cy; }, 600},
    {L"alpha", L"200", [](CPaintManagerUI& pm) { return pm.GetTransparent(); }, 200},
    {L"bktrans", L"true", [](CPaintManagerUI& pm) { return pm.IsLayeredWindow(); }, 1},
    {L"gdiplustext", L"true", [](CPaintManagerUI& pm) { return pm.IsUseGdiplusText(); }, 1},
    {L"richeditcorner", L"1,2,3,4", [](CPaintManagerUI& pm) { return pm.GetRichEditCorner().right; }, 3},
    {L"disabledfontcolor", L"#FF010203", [](CPaintManagerUI& pm) { return pm.GetDefaultDisabledColor(); },
     0xFF010203},
    {L"defaultfontcolor", L"FF112233", [](CPaintManagerUI& pm) { return pm.GetDefaultFontColor(); }, 0xFF112233},
    {L"linkfontcolor", L"#FF0000FF", [](CPaintManagerUI& pm) { return pm.GetDefaultLinkFontColor(); },
     0xFF0000FF},
    {L"linkhoverfontcolor", L"#FF00FF00", [](CPaintManagerUI& pm) { return pm.GetDefaultLinkHoverFontColor(); },
     0xFF00FF00},
    {L"selectedcolor", L"#80FF0000", [](CPaintManagerUI& pm) { return pm.GetDefaultSelectedBkColor(); },
     0x80FF0000},
    {L"shadowsize", L"6", [](CPaintManagerUI& pm) { return pm.GetShadow()->GetSize(); }, 6},
    {L"shadowsharpness", L"12", [](CPaintManagerUI& pm) { return pm.GetShadow()->GetSharpness(); }, 12},
    // A negative sharpness is out of range: the shadow keeps its 5.
    {L"shadowsharpness", L"-1", [](CPaintManagerUI& pm) { return pm.GetShadow()->GetSharpness(); }, 5},
    {L"shadowdarkness", L"90", [](CPaintManagerUI& pm) { return pm.GetShadow()->GetDarkness(); }, 90},
    {L"shadowposition", L"3,-4", [](CPaintManagerUI& pm) { return pm.GetShadow()->GetYOffset(); }, -4},
    {L"shadowcolor", L"#00AABBCC", [](CPaintManagerUI& pm) { return pm.GetShadow()->GetColor(); }, 0x00AABBCC},
    {L"shadowcorner", L"2,3,4,5", [](CPaintManagerUI& pm) { return pm.GetShadow()->GetShadowCorner().left; }, 2},
    {L"shadowimage", L"file='shadow.png'",
     [](CPaintManagerUI& pm) { return pm.GetShadow()->GetImage().GetLength(); }, 17},
    {L"shadowimage", L"file='shadow.png'", [](CPaintManagerUI& pm) { return pm.GetShadow()->IsImageMode(); }, 1},
    {L"showshadow", L"true", [](CPaintManagerUI& pm) { return pm.GetShadow()->IsShowShadow(); }, 1},
    // Names are case-sensitive; booleans true only for "true".
    {L"Alpha", L"200", [](CPaintManagerUI& pm) { return pm.GetTransparent(); }, 255},
    {L"showshadow", L"True", [](CPaintManagerUI& pm) { return pm.GetShadow()->IsShowShadow(); }, 0},
    {L"ShadowSize", L"6", [](CPaintManagerUI& pm) { return pm.GetShadow()->GetSize(); }, 0},
};

// Each test builds skins into real popup windows and reads the result back through the window's
// paint manager.
class WindowAttributeTest : public SkinResourceFolderTest {
protected:
    void SetUp() override
    {
        SkinResourceFolderTest::SetUp();
        // The manager is given the test executable's module as its instance before any window or
        // builder uses it.
        CPaintManagerUI::SetInstance(::GetModuleHandleW(nullptr));
    }

    // Builds the skin into a new window's manager and hands the manager to
    // check.
    void BuildInNewWindow(const std::wstring& skin, const std::function<void(CPaintManagerUI&)>& check)
    {
        SkinTestWindow window;
        // ASSERT_TRUE inside a void helper returns only from this helper when it fails, so that
        // case's check is skipped but the caller's loop goes on to the next row.
        ASSERT_TRUE(window.CreatePopup(0, 0, 100, 100));
        CDialogBuilder builder;
        // The skin text is passed directly rather than as a file name, with the window's manager
        // as target, so the Window root's attributes land in that manager.
        CControlUI* root = builder.Create(skin.c_str(), nullptr, nullptr, &window.pm);
        ASSERT_NE(root, nullptr);
        check(window.pm);
        // The builder hands back the root control, which this helper deletes after the check and
        // before the window goes out of scope.
        delete root;
    }
};

TEST_F(WindowAttributeTest, EachWindowAttributeReachesItsSetting)
{
    for (const WindowAttributeCase& c : kWindowAttributeCases) {
        // For the first row this gives <Window size="300,200"><Control /></Window>; the child
        // Control gives the root something to build.
        const std::wstring skin = std::wstring(L"<Window ") + c.name + L"=\"" + c.value + L"\"><Control /></Window>";
        // The narrowing copy is only for the failure trace; every skin here is plain ASCII.
        SCOPED_TRACE(std::string(skin.begin(), skin.end()));
        // The lambda captures the row by reference; that is fine because BuildInNewWindow calls it
        // before returning.
        BuildInNewWindow(skin, [&](CPaintManagerUI& pm) { EXPECT_EQ(c.read(pm), c.expected); });
    }
}

// A window attribute on a root of another name does nothing.
TEST_F(WindowAttributeTest, OnlyAWindowRootSetsTheWindowUp)
{
    BuildInNewWindow(L"<Dialog alpha=\"100\" shadowsize=\"6\"><Control /></Dialog>", [](CPaintManagerUI& pm) {
        // These are the same defaults the case-sensitivity rows expect, showing the Dialog root
        // read neither attribute.
        EXPECT_EQ(pm.GetTransparent(), 255);
        EXPECT_EQ(pm.GetShadow()->GetSize(), 0);
    });
}

// Image elements: a name is needed, a mask is a colour, a later attribute
// of the same name wins.
TEST_F(WindowAttributeTest, ImageElementsAreRegisteredByTheirAttributes)
{
    // Two identical one-pixel PNG files, so both names in the skin refer to images that can be
    // loaded from the resource folder.
    WriteFileBytes(File("a.png"), EncodePng(1, 1, std::string("\x10\x20\x30\xFF", 4)));
    WriteFileBytes(File("b.png"), EncodePng(1, 1, std::string("\x10\x20\x30\xFF", 4)));
    // The second Image has no name and so registers nothing. The third names missing.png and then
    // b.png, and spells its mask Mask, which the builder does not read.
    BuildInNewWindow(L"<Window><Image name=\"a.png\" mask=\"#FF102030\" /><Image mask=\"#FF000000\" />"
                     L"<Image name=\"missing.png\" name=\"b.png\" Mask=\"#FF102030\" /><Control /></Window>",
                     [](CPaintManagerUI& pm) {
                         const TImageInfo* a = pm.GetImage(L"a.png");
                         ASSERT_NE(a, nullptr);
                         EXPECT_EQ(a->dwMask, 0xFF102030u);
                         const TImageInfo* b = pm.GetImage(L"b.png");
                         ASSERT_NE(b, nullptr);
                         // b.png is registered with no mask because only the lowercase mask
                         // attribute is read.
                         EXPECT_EQ(b->dwMask, 0u);
                         // The earlier name on the third element was replaced by b.png, so nothing
                         // is registered under missing.png.
                         EXPECT_EQ(pm.GetImage(L"missing.png"), nullptr);
                     });
}

} // namespace
