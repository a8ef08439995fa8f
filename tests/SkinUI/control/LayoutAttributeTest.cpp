// The layouts' and the scroll bar's own skin attributes, one table row
// each: the attribute list a layout or bar is given, and what it reads back.
// Each class's names go no further than that class (a vertical layout has
// no separator width), and every name a class does not know reaches its
// base classes.
#include "SkinUI/control/ChildLayoutUI.h"
#include "SkinUI/control/HorizontalLayoutUI.h"
#include "SkinUI/control/ScrollBarUI.h"
#include "SkinUI/control/TabLayoutUI.h"
#include "SkinUI/control/TileLayoutUI.h"
#include "SkinUI/control/VerticalLayoutUI.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

using namespace SkinUI;

namespace {

// Builds one container of the row's kind for each table row, applies the row's attribute list, and
// reads a single value back through a lambda that casts to the concrete class. Make creates the
// container, As casts it, and the loop compares the value, widened to long long so flags,
// booleans, counts and colours share one column. Rows with another class's name, the wrong letter
// case or an unknown value expect the default, and the last rows show that base-class names still
// apply. The scroll bar tests check that each image name fills only its own getter, then check a
// list of settings.
enum class Layout { Vertical, Horizontal, Tile, Tab, Child };

// Returns null only for a value outside the enum.
std::unique_ptr<CContainerUI> Make(Layout layout)
{
    switch (layout) {
    case Layout::Vertical: return std::make_unique<CVerticalLayoutUI>();
    case Layout::Horizontal: return std::make_unique<CHorizontalLayoutUI>();
    case Layout::Tile: return std::make_unique<CTileLayoutUI>();
    case Layout::Tab: {
        // Three pages, the first selected as it came first.
        auto tab = std::make_unique<CTabLayoutUI>();
        // Three pages make 2 the last valid selectedid and 7 out of range.
        for (int i = 0; i < 3; ++i)
            tab->Add(new CControlUI);
        return tab;
    }
    case Layout::Child: return std::make_unique<CChildLayoutUI>();
    }
    return nullptr;
}

// The reference dynamic_cast throws std::bad_cast when a row pairs a Layout with another class's
// reader, so the mismatch fails the row at once.
template <class T>
T& As(CContainerUI& container)
{
    return dynamic_cast<T&>(container);
}

struct LayoutAttributeCase {
    Layout layout;
    const wchar_t* attributes;
    std::function<long long(CContainerUI&)> read;
    long long expected;
};

// Worked values: sepheight "-6" keeps its sign; columns "0" reads back 1; selectedid "7" on three
// pages leaves the selection at 0 and hides none; "page.xml" is 8 characters; inset "1,2,3,4"
// gives right = 3.
const LayoutAttributeCase kLayoutAttributeCases[] = {
    {Layout::Vertical, L"sepheight=\"4\"", [](CContainerUI& c) { return As<CVerticalLayoutUI>(c).GetSepHeight(); },
     4},
    {Layout::Vertical, L"sepheight=\"-6\"", [](CContainerUI& c) { return As<CVerticalLayoutUI>(c).GetSepHeight(); },
     -6},
    {Layout::Vertical, L"sepwidth=\"4\"", [](CContainerUI& c) { return As<CVerticalLayoutUI>(c).GetSepHeight(); },
     0},
    {Layout::Vertical, L"sepimm=\"true\"", [](CContainerUI& c) { return As<CVerticalLayoutUI>(c).IsSepImmMode(); },
     1},
    {Layout::Vertical, L"sepheight=\"4\"", [](CContainerUI& c) { return c.GetControlFlags(); }, 2},
    {Layout::Vertical, L"sepheight=\"4\" enabled=\"false\"", [](CContainerUI& c) { return c.GetControlFlags(); },
     0},
    {Layout::Horizontal, L"sepwidth=\"5\"",
     [](CContainerUI& c) { return As<CHorizontalLayoutUI>(c).GetSepWidth(); }, 5},
    {Layout::Horizontal, L"sepheight=\"5\"",
     [](CContainerUI& c) { return As<CHorizontalLayoutUI>(c).GetSepWidth(); }, 0},
    {Layout::Horizontal, L"sepimm=\"true\"",
     [](CContainerUI& c) { return As<CHorizontalLayoutUI>(c).IsSepImmMode(); }, 1},
    {Layout::Horizontal, L"sepimm=\"yes\"",
     [](CContainerUI& c) { return As<CHorizontalLayoutUI>(c).IsSepImmMode(); }, 0},
    {Layout::Horizontal, L"SepWidth=\"5\"",
     [](CContainerUI& c) { return As<CHorizontalLayoutUI>(c).GetSepWidth(); }, 0},
    {Layout::Tile, L"itemsize=\"120,80\"", [](CContainerUI& c) { return As<CTileLayoutUI>(c).GetItemSize().cy; },
     80},
    {Layout::Tile, L"columns=\"3\"", [](CContainerUI& c) { return As<CTileLayoutUI>(c).GetColumns(); }, 3},
    // Columns must be positive.
    {Layout::Tile, L"columns=\"0\"", [](CContainerUI& c) { return As<CTileLayoutUI>(c).GetColumns(); }, 1},
    {Layout::Tab, L"selectedid=\"2\"", [](CContainerUI& c) { return As<CTabLayoutUI>(c).GetCurSel(); }, 2},
    {Layout::Tab, L"selectedid=\"2\"", [](CContainerUI& c) { return c.GetItemAt(0)->IsVisible(); }, 0},
    {Layout::Tab, L"selectedid=\"7\"", [](CContainerUI& c) { return As<CTabLayoutUI>(c).GetCurSel(); }, 0},
    {Layout::Child, L"xmlfile=\"page.xml\"",
     [](CContainerUI& c) { return As<CChildLayoutUI>(c).GetChildLayoutXML().GetLength(); }, 8},
    // Names a layout does not know go to the container, then the control.
    {Layout::Vertical, L"childpadding=\"3\"", [](CContainerUI& c) { return c.GetChildPadding(); }, 3},
    {Layout::Horizontal, L"inset=\"1,2,3,4\"", [](CContainerUI& c) { return c.GetInset().right; }, 3},
    {Layout::Tile, L"width=\"40\"", [](CContainerUI& c) { return c.GetFixedWidth(); }, 40},
    {Layout::Tab, L"bkcolor=\"#FF102030\"", [](CContainerUI& c) { return c.GetBkColor(); }, 0xFF102030},
    {Layout::Child, L"name=\"side\"", [](CContainerUI& c) { return c.GetName().GetLength(); }, 4},
};

TEST(LayoutAttributes, EachAttributeLeavesItsState)
{
    for (const LayoutAttributeCase& c : kLayoutAttributeCases) {
        // A fresh container for each row, so no row sees state left by the one before.
        std::unique_ptr<CContainerUI> layout = Make(c.layout);
        // Narrows each wide character by truncation, which keeps these ASCII names readable in the
        // trace.
        SCOPED_TRACE(std::string(layout->GetClass(), layout->GetClass() + wcslen(layout->GetClass())) + " " +
                     std::string(c.attributes, c.attributes + wcslen(c.attributes)));
        layout->ApplyAttributeList(c.attributes);
        EXPECT_EQ(c.read(*layout), c.expected);
    }
}

// The scroll bar's image slots, each with its own attribute name.
struct ImageSlot {
    const wchar_t* name;
    // A pointer to a const getter, called on a bar with the .* operator.
    LPCWSTR (CScrollBarUI::*get)() const;
};

const ImageSlot kImageSlots[] = {
    {L"button1normalimage", &CScrollBarUI::GetButton1NormalImage},
    {L"button1hotimage", &CScrollBarUI::GetButton1HotImage},
    {L"button1pushedimage", &CScrollBarUI::GetButton1PushedImage},
    {L"button1disabledimage", &CScrollBarUI::GetButton1DisabledImage},
    {L"button2normalimage", &CScrollBarUI::GetButton2NormalImage},
    {L"button2hotimage", &CScrollBarUI::GetButton2HotImage},
    {L"button2pushedimage", &CScrollBarUI::GetButton2PushedImage},
    {L"button2disabledimage", &CScrollBarUI::GetButton2DisabledImage},
    {L"thumbnormalimage", &CScrollBarUI::GetThumbNormalImage},
    {L"thumbhotimage", &CScrollBarUI::GetThumbHotImage},
    {L"thumbpushedimage", &CScrollBarUI::GetThumbPushedImage},
    {L"thumbdisabledimage", &CScrollBarUI::GetThumbDisabledImage},
    {L"railnormalimage", &CScrollBarUI::GetRailNormalImage},
    {L"railhotimage", &CScrollBarUI::GetRailHotImage},
    {L"railpushedimage", &CScrollBarUI::GetRailPushedImage},
    {L"raildisabledimage", &CScrollBarUI::GetRailDisabledImage},
    {L"bknormalimage", &CScrollBarUI::GetBkNormalImage},
    {L"bkhotimage", &CScrollBarUI::GetBkHotImage},
    {L"bkpushedimage", &CScrollBarUI::GetBkPushedImage},
    {L"bkdisabledimage", &CScrollBarUI::GetBkDisabledImage},
};

// Each image attribute fills its own slot and no other.
TEST(ScrollBarAttributes, EachImageAttributeFillsOnlyItsSlot)
{
    // For each slot, a new bar gets only that attribute, and all twenty getters are checked: the
    // set slot holds the text and every other slot is empty.
    for (const ImageSlot& slot : kImageSlots) {
        SCOPED_TRACE(std::string(slot.name, slot.name + wcslen(slot.name)));
        CScrollBarUI bar;
        bar.SetAttribute(slot.name, L"file='bar.png'");
        for (const ImageSlot& other : kImageSlots)
            EXPECT_STREQ((bar.*other.get)(), &other == &slot ? L"file='bar.png'" : L"")
                << std::string(other.name, other.name + wcslen(other.name));
    }
    // Names must match exactly: changing the letter case or dropping the "image" suffix fills
    // nothing.
    CScrollBarUI bar;
    bar.SetAttribute(L"ThumbNormalImage", L"file='bar.png'");
    bar.SetAttribute(L"thumbnormal", L"file='bar.png'");
    EXPECT_STREQ(bar.GetThumbNormalImage(), L"");
}

TEST(ScrollBarAttributes, SettingsAndTheControlsAttributes)
{
    CScrollBarUI bar;
    // Gives range before value, so value "80" is clamped against the given range of 50.
    bar.ApplyAttributeList(L"linesize=\"12\" range=\"50\" value=\"80\" showbutton1=\"false\" showbutton2=\"true\" "
                           L"hor=\"true\" bkcolor=\"#FF000001\"");
    EXPECT_EQ(bar.GetLineSize(), 12);
    EXPECT_EQ(bar.GetScrollRange(), 50);
    // The value stays within the range.
    EXPECT_EQ(bar.GetScrollPos(), 50);
    EXPECT_FALSE(bar.GetShowButton1());
    EXPECT_TRUE(bar.GetShowButton2());
    // A bar turned horizontal is 16 high.
    EXPECT_TRUE(bar.IsHorizontal());
    EXPECT_EQ(bar.GetFixedHeight(), 16);
    EXPECT_EQ(bar.GetBkColor(), 0xFF000001u);
}

} // namespace
