// A control's skin attributes with the value formats they share: one table
// of (attribute, value, the state it must leave), then attribute lists.
#include "SkinUI/control/ControlUI.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using SkinUI::CControlUI;

namespace {

// What a case reads back from the control.
enum class Prop {
    FixedX,
    FixedY,
    FixedWidth,
    FixedHeight,
    PaddingLeft,
    PaddingBottom,
    BkColor,
    BkColor2,
    BkColor3,
    BorderColor,
    FocusBorderColor,
    ColorHSL,
    BorderSize,
    LeftBorderSize,
    TopBorderSize,
    RightBorderSize,
    BottomBorderSize,
    BorderStyle,
    BorderRoundX,
    BorderRoundY,
    MinWidth,
    MinHeight,
    MaxWidth,
    MaxHeight,
    Enabled,
    MouseEnabled,
    KeyboardEnabled,
    Visible,
    Float,
    Shortcut,
    MenuUsed,
    RelativeMoveX,
    RelativeZoomY,
    IsRelative,
    NameLength,
    TextLength,
    ToolTipLength,
    UserDataLength,
    BkImageLength,
};

// Maps each Prop to its getter and widens the result to long long. Booleans, DWORD colours and
// ints can then share one expected column. The final -1 is reached only for a value outside the
// enumeration.
long long Read(const CControlUI& c, Prop prop)
{
    switch (prop) {
    // For pos "-40,10,-10,30" the negative left makes x come from the right edge, so FixedX reads
    // -10 and the width is the span, 30.
    case Prop::FixedX: return c.GetFixedXY().cx;
    case Prop::FixedY: return c.GetFixedXY().cy;
    case Prop::FixedWidth: return c.GetFixedWidth();
    case Prop::FixedHeight: return c.GetFixedHeight();
    case Prop::PaddingLeft: return c.GetPadding().left;
    case Prop::PaddingBottom: return c.GetPadding().bottom;
    case Prop::BkColor: return c.GetBkColor();
    case Prop::BkColor2: return c.GetBkColor2();
    case Prop::BkColor3: return c.GetBkColor3();
    case Prop::BorderColor: return c.GetBorderColor();
    case Prop::FocusBorderColor: return c.GetFocusBorderColor();
    // Booleans read back as 1 or 0. Only the exact text "true" gives 1, so "TRUE" and "1" give 0.
    case Prop::ColorHSL: return c.IsColorHSL();
    case Prop::BorderSize: return c.GetBorderSize();
    case Prop::LeftBorderSize: return c.GetLeftBorderSize();
    case Prop::TopBorderSize: return c.GetTopBorderSize();
    case Prop::RightBorderSize: return c.GetRightBorderSize();
    case Prop::BottomBorderSize: return c.GetBottomBorderSize();
    case Prop::BorderStyle: return c.GetBorderStyle();
    case Prop::BorderRoundX: return c.GetBorderRound().cx;
    case Prop::BorderRoundY: return c.GetBorderRound().cy;
    case Prop::MinWidth: return c.GetMinWidth();
    case Prop::MinHeight: return c.GetMinHeight();
    case Prop::MaxWidth: return c.GetMaxWidth();
    // A maxheight of "-1" reads back as 9999.
    case Prop::MaxHeight: return c.GetMaxHeight();
    case Prop::Enabled: return c.IsEnabled();
    case Prop::MouseEnabled: return c.IsMouseEnabled();
    case Prop::KeyboardEnabled: return c.IsKeyboardEnabled();
    case Prop::Visible: return c.IsVisible();
    case Prop::Float: return c.IsFloat();
    // The shortcut is the first character of the value, so "Nx" gives L'N' and an empty value
    // gives 0.
    case Prop::Shortcut: return c.GetShortcut();
    case Prop::MenuUsed: return c.IsContextMenuUsed();
    case Prop::RelativeMoveX: return c.GetRelativePos().nMoveXPercent;
    // relativepos holds four numbers, and the last one is the zoom-y percentage. "50,25,10,75"
    // gives a move-x of 50 and a zoom-y of 75.
    case Prop::RelativeZoomY: return c.GetRelativePos().nZoomYPercent;
    // Any relativepos, even "0,0,0,0", marks the control as relative.
    case Prop::IsRelative: return c.IsRelativePos();
    case Prop::NameLength: return c.GetName().GetLength();
    case Prop::TextLength: return c.GetText().GetLength();
    case Prop::ToolTipLength: return c.GetToolTip().GetLength();
    case Prop::UserDataLength: return c.GetUserData().GetLength();
    // GetBkImage yields a wide C string, whose length is taken through std::wstring. The
    // 29-character image value is stored unchanged.
    case Prop::BkImageLength: return static_cast<long long>(std::wstring(c.GetBkImage()).size());
    }
    return -1;
}

// One row of the table: the attribute set, the property read back and the value it must hold.
struct AttributeCase {
    const wchar_t* name;
    const wchar_t* value;
    Prop prop;
    long long expected;
};

// Each case starts from a fresh control.
const AttributeCase kAttributeCases[] = {
    // pos: x from left (or right when left is negative), size from the span.
    {L"pos", L"10,20,110,70", Prop::FixedX, 10},
    {L"pos", L"10,20,110,70", Prop::FixedY, 20},
    {L"pos", L"10,20,110,70", Prop::FixedWidth, 100},
    {L"pos", L"10,20,110,70", Prop::FixedHeight, 50},
    {L"pos", L"-40,10,-10,30", Prop::FixedX, -10},
    {L"pos", L"-40,10,-10,30", Prop::FixedY, 10},
    {L"pos", L"-40,10,-10,30", Prop::FixedWidth, 30},
    {L"pos", L"-40,10,-10,30", Prop::FixedHeight, 20},
    // A negative span is ignored by the setter.
    {L"pos", L"50,0,10,5", Prop::FixedWidth, 0},
    // Missing numbers read as 0; one separator of any kind between numbers.
    {L"pos", L"5", Prop::FixedWidth, 0},
    {L"pos", L"5;6;25;16", Prop::FixedHeight, 10},
    {L"relativepos", L"50,25,10,75", Prop::RelativeMoveX, 50},
    {L"relativepos", L"50,25,10,75", Prop::RelativeZoomY, 75},
    {L"relativepos", L"0,0,0,0", Prop::IsRelative, 1},
    {L"padding", L"1,2,3,4", Prop::PaddingLeft, 1},
    {L"padding", L"1,2,3,4", Prop::PaddingBottom, 4},
    // Colours: optional '#', hexadecimal, six digits leave the alpha 0.
    {L"bkcolor", L"#FF112233", Prop::BkColor, 0xFF112233},
    {L"bkcolor", L"FF112233", Prop::BkColor, 0xFF112233},
    {L"bkcolor", L"112233", Prop::BkColor, 0x00112233},
    {L"bkcolor", L"  #80FF0000", Prop::BkColor, 0x80FF0000},
    {L"bkcolor1", L"#FF000001", Prop::BkColor, 0xFF000001},
    {L"bkcolor2", L" #FF0000FF", Prop::BkColor2, 0xFF0000FF},
    {L"bkcolor3", L"#FF00FF00", Prop::BkColor3, 0xFF00FF00},
    {L"bkcolor", L"#1FFFFFFFF", Prop::BkColor, 0xFFFFFFFF},
    {L"bkcolor", L"nonsense", Prop::BkColor, 0},
    {L"bkcolor", L"#ff11223g", Prop::BkColor, 0x0FF11223},
    {L"bkcolor", L"#0xFF112233", Prop::BkColor, 0xFF112233},
    {L"bkcolor", L"#0x", Prop::BkColor, 0},
    {L"bkcolor", L"#-1", Prop::BkColor, 0xFFFFFFFF},
    {L"bordercolor", L"#FFABCDEF", Prop::BorderColor, 0xFFABCDEF},
    // Only the background colours skip blanks before the '#'.
    {L"bordercolor", L" #FFABCDEF", Prop::BorderColor, 0},
    {L"focusbordercolor", L"#FF0000FF", Prop::FocusBorderColor, 0xFF0000FF},
    // Booleans: only the exact text "true".
    {L"colorhsl", L"true", Prop::ColorHSL, 1},
    {L"colorhsl", L"TRUE", Prop::ColorHSL, 0},
    {L"enabled", L"false", Prop::Enabled, 0},
    {L"enabled", L"true", Prop::Enabled, 1},
    {L"enabled", L"1", Prop::Enabled, 0},
    {L"mouse", L"false", Prop::MouseEnabled, 0},
    {L"keyboard", L"false", Prop::KeyboardEnabled, 0},
    {L"visible", L"false", Prop::Visible, 0},
    {L"float", L"true", Prop::Float, 1},
    {L"menu", L"true", Prop::MenuUsed, 1},
    // bordersize: one number sets the size and clears the sides; a list
    // sets the sides and keeps the size.
    {L"bordersize", L"2", Prop::BorderSize, 2},
    {L"bordersize", L"1,0,1,0", Prop::LeftBorderSize, 1},
    {L"bordersize", L"1,0,1,0", Prop::TopBorderSize, 0},
    {L"bordersize", L"1,0,1,0", Prop::RightBorderSize, 1},
    {L"bordersize", L"1,0,1,0", Prop::BorderSize, 0},
    {L"leftbordersize", L"3", Prop::LeftBorderSize, 3},
    {L"topbordersize", L"4", Prop::TopBorderSize, 4},
    {L"rightbordersize", L"5", Prop::RightBorderSize, 5},
    {L"bottombordersize", L"6", Prop::BottomBorderSize, 6},
    {L"borderstyle", L"2", Prop::BorderStyle, 2},
    {L"borderround", L"4,6", Prop::BorderRoundX, 4},
    {L"borderround", L"4,6", Prop::BorderRoundY, 6},
    // Integers read as wcstol reads them on Windows.
    {L"width", L"  42px", Prop::FixedWidth, 42},
    {L"width", L"-5", Prop::FixedWidth, 0},
    {L"width", L"x", Prop::FixedWidth, 0},
    {L"height", L"+17", Prop::FixedHeight, 17},
    {L"height", L"99999999999", Prop::FixedHeight, 2147483647},
    {L"width", L"007", Prop::FixedWidth, 7},
    {L"width", L"0x10", Prop::FixedWidth, 0},
    {L"width", L"123456789", Prop::FixedWidth, 123456789},
    {L"width", L"1234567890", Prop::FixedWidth, 1234567890},
    {L"relativepos", L"-123456789,0,0,0", Prop::RelativeMoveX, -123456789},
    {L"relativepos", L"-2147483649,0,0,0", Prop::RelativeMoveX, -2147483647 - 1},
    {L"relativepos", L"-,0,0,0", Prop::RelativeMoveX, 0},
    {L"minwidth", L"30", Prop::MinWidth, 30},
    {L"minheight", L"31", Prop::MinHeight, 31},
    {L"maxwidth", L"300", Prop::MaxWidth, 300},
    {L"maxheight", L"301", Prop::MaxHeight, 301},
    {L"maxheight", L"-1", Prop::MaxHeight, 9999},
    {L"name", L"okbtn", Prop::NameLength, 5},
    {L"text", L"Install", Prop::TextLength, 7},
    // "<n>" becomes CR LF.
    {L"tooltip", L"one<n>two", Prop::ToolTipLength, 8},
    {L"userdata", L"abc", Prop::UserDataLength, 3},
    {L"shortcut", L"Nx", Prop::Shortcut, L'N'},
    {L"shortcut", L"", Prop::Shortcut, 0},
    {L"bkimage", L"file='a.png' corner='1,1,1,1'", Prop::BkImageLength, 29},
    // Names are case-sensitive; unknown names change nothing.
    {L"Width", L"40", Prop::FixedWidth, 0},
    {L"bkColor", L"#FF112233", Prop::BkColor, 0},
};

TEST(ControlAttributes, EachAttributeLeavesItsState)
{
    // A fresh control per case keeps cases apart. For example, pos "10,20,110,70" yields width 110
    // - 10 = 100 and height 70 - 20 = 50, and an oversized height such as 99999999999 saturates at
    // 2147483647. The failure message narrows names and values by copying each wide character,
    // which is enough for the ASCII texts in the table.
    for (const AttributeCase& c : kAttributeCases) {
        CControlUI control;
        control.SetAttribute(c.name, c.value);
        EXPECT_EQ(Read(control, c.prop), c.expected)
            << "attribute " << std::wstring(c.name).size() << ":" << std::string(c.name, c.name + wcslen(c.name))
            << "=\"" << std::string(c.value, c.value + wcslen(c.value)) << "\"";
    }
}

TEST(ControlAttributes, SetBorderSizeListAfterNumberAndBack)
{
    CControlUI control;
    control.SetAttribute(L"bordersize", L"1,0,1,0");
    // A single number after a list sets the size and clears the sides the list had set.
    control.SetAttribute(L"bordersize", L"2");
    EXPECT_EQ(control.GetBorderSize(), 2);
    EXPECT_EQ(control.GetLeftBorderSize(), 0);
    EXPECT_EQ(control.GetRightBorderSize(), 0);
}

TEST(ControlAttributes, ToolTipLineBreaks)
{
    CControlUI control;
    // Each "<n>" becomes CR LF, including a trailing one.
    control.SetToolTip(L"first<n>second<n>");
    EXPECT_STREQ(control.GetToolTip(), L"first\r\nsecond\r\n");
}

// An attribute list and the width, height and text it must leave. Unset values stay 0 and empty.
struct ListCase {
    const wchar_t* list;
    int width;
    int height;
    const wchar_t* text;
};

// Pairs name="value", one space apart; anything else ends the list.
const ListCase kListCases[] = {
    {L"width=\"40\" height=\"30\"", 40, 30, L""},
    {L"text=\"a b=c\" width=\"7\"", 7, 0, L"a b=c"},
    // Two spaces: the second becomes part of an unknown name.
    {L"width=\"40\"  height=\"30\"", 40, 0, L""},
    {L"width=\"40\",height=\"30\"", 40, 0, L""},
    {L"width=40 height=\"30\"", 0, 0, L""},
    {L"width=\"40", 0, 0, L""},
    {L"width", 0, 0, L""},
    {L"width=\"40\" ", 40, 0, L""},
    {L"", 0, 0, L""},
    {L"text=\"\" height=\"5\"", 0, 5, L""},
};

TEST(ControlAttributes, AttributeLists)
{
    for (const ListCase& c : kListCases) {
        CControlUI control;
        // ApplyAttributeList returns the control itself, whether the list was whole or cut short.
        EXPECT_EQ(control.ApplyAttributeList(c.list), &control);
        EXPECT_EQ(control.GetFixedWidth(), c.width) << std::string(c.list, c.list + wcslen(c.list));
        EXPECT_EQ(control.GetFixedHeight(), c.height) << std::string(c.list, c.list + wcslen(c.list));
        EXPECT_STREQ(control.GetText(), c.text);
    }
}

// Every prefix of a list stops cleanly at a fault and keeps what it applied.
TEST(ControlAttributes, EveryTruncatedListIsSafe)
{
    // name="n" is 8 characters, so prefixes of 8 or more apply the name. width="12" spans indices
    // 9 to 18, so only prefixes of 19 or more include its closing quote and set the width.
    const std::wstring list = L"name=\"n\" width=\"12\" text=\"t\"";
    for (size_t length = 0; length <= list.size(); ++length) {
        CControlUI control;
        control.ApplyAttributeList(list.substr(0, length).c_str());
        if (length >= 8)
            EXPECT_STREQ(control.GetName(), L"n");
        else
            EXPECT_STREQ(control.GetName(), L"");
        EXPECT_EQ(control.GetFixedWidth(), length >= 19 ? 12 : 0) << length;
    }
}

} // namespace
