// The control's look setters and its skin attributes.
#include "SkinUI/control/ControlUI.h"

#include "SkinUI/control/src/LayoutMath.h"
#include "SkinUI/core/AttributeNames.h"
#include "SkinUI/core/AttributeValue.h"

#include <cwchar>

namespace SkinUI {

// Look. Each setter repaints the control.

void CControlUI::SetBkColor(DWORD dwBackColor)
{
    if (m_dwBackColor == dwBackColor)
        return;
    m_dwBackColor = dwBackColor;
    Invalidate();
}

void CControlUI::SetBkColor2(DWORD dwBackColor)
{
    if (m_dwBackColor2 == dwBackColor)
        return;
    m_dwBackColor2 = dwBackColor;
    Invalidate();
}

void CControlUI::SetBkColor3(DWORD dwBackColor)
{
    if (m_dwBackColor3 == dwBackColor)
        return;
    m_dwBackColor3 = dwBackColor;
    Invalidate();
}

void CControlUI::SetBkImage(LPCWSTR pStrImage)
{
    if (!pStrImage)
        pStrImage = L"";
    if (wcscmp(GetBkImage(), pStrImage) == 0)
        return;
    if (!m_pBkImage)
        m_pBkImage = std::make_unique<CImageAttribute>();
    m_pBkImage->SetAttributeString(pStrImage);
    Invalidate();
}

void CControlUI::SetBorderColor(DWORD dwBorderColor)
{
    if (m_dwBorderColor == dwBorderColor)
        return;
    m_dwBorderColor = dwBorderColor;
    Invalidate();
}

void CControlUI::SetFocusBorderColor(DWORD dwBorderColor)
{
    if (m_dwFocusBorderColor == dwBorderColor)
        return;
    m_dwFocusBorderColor = dwBorderColor;
    Invalidate();
}

void CControlUI::SetColorHSL(bool bColorHSL)
{
    if (m_bColorHSL == bColorHSL)
        return;
    m_bColorHSL = bColorHSL;
    Invalidate();
}

void CControlUI::SetBorderSize(int nSize)
{
    if (m_nBorderSize == nSize)
        return;
    m_nBorderSize = nSize;
    Invalidate();
}

void CControlUI::SetBorderSize(RECT rc)
{
    m_rcBorderSize = rc;
    Invalidate();
}

void CControlUI::SetLeftBorderSize(int nSize)
{
    m_rcBorderSize.left = nSize;
    Invalidate();
}

void CControlUI::SetTopBorderSize(int nSize)
{
    m_rcBorderSize.top = nSize;
    Invalidate();
}

void CControlUI::SetRightBorderSize(int nSize)
{
    m_rcBorderSize.right = nSize;
    Invalidate();
}

void CControlUI::SetBottomBorderSize(int nSize)
{
    m_rcBorderSize.bottom = nSize;
    Invalidate();
}

void CControlUI::SetBorderRound(SIZE cxyRound)
{
    m_cxyBorderRound = cxyRound;
    Invalidate();
}

void CControlUI::SetBorderStyle(int nStyle)
{
    m_nBorderStyle = nStyle;
    Invalidate();
}

// Attributes.

namespace {

enum class ControlAttribute {
    Pos,
    RelativePos,
    Padding,
    BkColor,
    BkColor2,
    BkColor3,
    BorderColor,
    FocusBorderColor,
    ColorHsl,
    BorderSize,
    LeftBorderSize,
    TopBorderSize,
    RightBorderSize,
    BottomBorderSize,
    BorderStyle,
    BorderRound,
    BkImage,
    Width,
    Height,
    MinWidth,
    MinHeight,
    MaxWidth,
    MaxHeight,
    Name,
    Text,
    ToolTip,
    UserData,
    Enabled,
    Mouse,
    Keyboard,
    Visible,
    Float,
    Shortcut,
    Menu,
    VirtualWnd,
};

using A = ControlAttribute;
constexpr CAttributeNames<ControlAttribute, 36> kControlAttributes({
    {L"pos", A::Pos},
    {L"relativepos", A::RelativePos},
    {L"padding", A::Padding},
    {L"bkcolor", A::BkColor},
    {L"bkcolor1", A::BkColor},
    {L"bkcolor2", A::BkColor2},
    {L"bkcolor3", A::BkColor3},
    {L"bordercolor", A::BorderColor},
    {L"focusbordercolor", A::FocusBorderColor},
    {L"colorhsl", A::ColorHsl},
    {L"bordersize", A::BorderSize},
    {L"leftbordersize", A::LeftBorderSize},
    {L"topbordersize", A::TopBorderSize},
    {L"rightbordersize", A::RightBorderSize},
    {L"bottombordersize", A::BottomBorderSize},
    {L"borderstyle", A::BorderStyle},
    {L"borderround", A::BorderRound},
    {L"bkimage", A::BkImage},
    {L"width", A::Width},
    {L"height", A::Height},
    {L"minwidth", A::MinWidth},
    {L"minheight", A::MinHeight},
    {L"maxwidth", A::MaxWidth},
    {L"maxheight", A::MaxHeight},
    {L"name", A::Name},
    {L"text", A::Text},
    {L"tooltip", A::ToolTip},
    {L"userdata", A::UserData},
    {L"enabled", A::Enabled},
    {L"mouse", A::Mouse},
    {L"keyboard", A::Keyboard},
    {L"visible", A::Visible},
    {L"float", A::Float},
    {L"shortcut", A::Shortcut},
    {L"menu", A::Menu},
    {L"virtualwnd", A::VirtualWnd},
});

} // namespace

void CControlUI::SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue)
{
    if (!pstrName)
        return;
    if (!pstrValue)
        pstrValue = L"";
    ControlAttribute attribute;
    if (!kControlAttributes.Find(pstrName, attribute))
        return;

    switch (attribute) {
    case A::Pos: {
        RECT rc = ParseAttributeRect(pstrValue);
        SIZE szXY = {rc.left >= 0 ? rc.left : rc.right, rc.top >= 0 ? rc.top : rc.bottom};
        SetFixedXY(szXY);
        // Saturated: a skin may write any two numbers.
        SetFixedWidth(layout::ClampToInt(layout::Width(rc)));
        SetFixedHeight(layout::ClampToInt(layout::Height(rc)));
        break;
    }
    case A::RelativePos: {
        LONG values[4];
        ParseAttributeNumbers(pstrValue, values, 4);
        SetRelativePos(SIZE{values[0], values[1]}, SIZE{values[2], values[3]});
        break;
    }
    case A::Padding:
        SetPadding(ParseAttributeRect(pstrValue));
        break;
    case A::BkColor:
        SetBkColor(ParseAttributeColor(pstrValue, true));
        break;
    case A::BkColor2:
        SetBkColor2(ParseAttributeColor(pstrValue, true));
        break;
    case A::BkColor3:
        SetBkColor3(ParseAttributeColor(pstrValue, true));
        break;
    case A::BorderColor:
        SetBorderColor(ParseAttributeColor(pstrValue));
        break;
    case A::FocusBorderColor:
        SetFocusBorderColor(ParseAttributeColor(pstrValue));
        break;
    case A::ColorHsl:
        SetColorHSL(ParseAttributeBool(pstrValue));
        break;
    case A::BorderSize:
        if (!wcschr(pstrValue, L',')) {
            SetBorderSize(ParseAttributeInt(pstrValue));
            SetBorderSize(RECT{0, 0, 0, 0});
        } else {
            SetBorderSize(ParseAttributeRect(pstrValue));
        }
        break;
    case A::LeftBorderSize:
        SetLeftBorderSize(ParseAttributeInt(pstrValue));
        break;
    case A::TopBorderSize:
        SetTopBorderSize(ParseAttributeInt(pstrValue));
        break;
    case A::RightBorderSize:
        SetRightBorderSize(ParseAttributeInt(pstrValue));
        break;
    case A::BottomBorderSize:
        SetBottomBorderSize(ParseAttributeInt(pstrValue));
        break;
    case A::BorderStyle:
        SetBorderStyle(ParseAttributeInt(pstrValue));
        break;
    case A::BorderRound:
        SetBorderRound(ParseAttributeSize(pstrValue));
        break;
    case A::BkImage:
        SetBkImage(pstrValue);
        break;
    case A::Width:
        SetFixedWidth(ParseAttributeInt(pstrValue));
        break;
    case A::Height:
        SetFixedHeight(ParseAttributeInt(pstrValue));
        break;
    case A::MinWidth:
        SetMinWidth(ParseAttributeInt(pstrValue));
        break;
    case A::MinHeight:
        SetMinHeight(ParseAttributeInt(pstrValue));
        break;
    case A::MaxWidth:
        SetMaxWidth(ParseAttributeInt(pstrValue));
        break;
    case A::MaxHeight:
        SetMaxHeight(ParseAttributeInt(pstrValue));
        break;
    case A::Name:
        SetName(pstrValue);
        break;
    case A::Text:
        SetText(pstrValue);
        break;
    case A::ToolTip:
        SetToolTip(pstrValue);
        break;
    case A::UserData:
        SetUserData(pstrValue);
        break;
    case A::Enabled:
        SetEnabled(ParseAttributeBool(pstrValue));
        break;
    case A::Mouse:
        SetMouseEnabled(ParseAttributeBool(pstrValue));
        break;
    case A::Keyboard:
        SetKeyboardEnabled(ParseAttributeBool(pstrValue));
        break;
    case A::Visible:
        SetVisible(ParseAttributeBool(pstrValue));
        break;
    case A::Float:
        SetFloat(ParseAttributeBool(pstrValue));
        break;
    case A::Shortcut:
        SetShortcut(pstrValue[0]);
        break;
    case A::Menu:
        SetContextMenuUsed(ParseAttributeBool(pstrValue));
        break;
    case A::VirtualWnd:
        SetVirtualWnd(pstrValue);
        break;
    }
}

CControlUI* CControlUI::ApplyAttributeList(LPCWSTR pstrList)
{
    if (!pstrList)
        return this;
    CSkinString sName;
    CSkinString sValue;
    while (*pstrList != L'\0') {
        // The name runs up to the next '='.
        LPCWSTR pstrEquals = wcschr(pstrList, L'=');
        if (!pstrEquals)
            break;
        sName.Assign(pstrList, static_cast<int>(pstrEquals - pstrList));
        pstrList = pstrEquals + 1;
        // The value is everything between a pair of double quotes.
        if (*pstrList != L'"')
            break;
        ++pstrList;
        LPCWSTR pstrQuote = wcschr(pstrList, L'"');
        if (!pstrQuote)
            break;
        sValue.Assign(pstrList, static_cast<int>(pstrQuote - pstrList));
        pstrList = pstrQuote + 1;
        SetAttribute(sName, sValue);
        // Exactly one space leads to the next pair.
        if (*pstrList != L' ')
            break;
        ++pstrList;
    }
    return this;
}

} // namespace SkinUI
