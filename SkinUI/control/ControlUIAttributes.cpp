// The control's look setters and its skin attributes.
#include "SkinUI/control/ControlUI.h"

#include "SkinUI/control/src/LayoutMath.h"
#include "SkinUI/core/AttributeTable.h"

#include <cwchar>

namespace SkinUI {

// Look. Each setter repaints the control.

void CControlUI::SetBkColor(DWORD dwBackColor)
{
    // An unchanged colour causes no repaint.
    if (m_dwBackColor == dwBackColor)
        return;
    m_dwBackColor = dwBackColor;
    Invalidate();
}

void CControlUI::SetBkColor2(DWORD dwBackColor)
{
    if (GetBkColor2() == dwBackColor)
        return;
    RareForWrite().dwBackColor2 = dwBackColor;
    Invalidate();
}

void CControlUI::SetBkColor3(DWORD dwBackColor)
{
    if (GetBkColor3() == dwBackColor)
        return;
    RareForWrite().dwBackColor3 = dwBackColor;
    Invalidate();
}

void CControlUI::SetBkImage(LPCWSTR pStrImage)
{
    // Null counts as empty. Because GetBkImage answers "" without an image object, an empty value
    // on a control without one allocates nothing.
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
    if (GetFocusBorderColor() == dwBorderColor)
        return;
    RareForWrite().dwFocusBorderColor = dwBorderColor;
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
    // The per-side setters do not compare old and new, so they always make the block and repaint.
    RareForWrite().rcBorderSize = rc;
    Invalidate();
}

void CControlUI::SetLeftBorderSize(int nSize)
{
    RareForWrite().rcBorderSize.left = nSize;
    Invalidate();
}

void CControlUI::SetTopBorderSize(int nSize)
{
    RareForWrite().rcBorderSize.top = nSize;
    Invalidate();
}

void CControlUI::SetRightBorderSize(int nSize)
{
    RareForWrite().rcBorderSize.right = nSize;
    Invalidate();
}

void CControlUI::SetBottomBorderSize(int nSize)
{
    RareForWrite().rcBorderSize.bottom = nSize;
    Invalidate();
}

void CControlUI::SetBorderRound(SIZE cxyRound)
{
    RareForWrite().cxyBorderRound = cxyRound;
    Invalidate();
}

void CControlUI::SetBorderStyle(int nStyle)
{
    RareForWrite().nBorderStyle = nStyle;
    Invalidate();
}

// Attributes.

void CControlUI::SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue)
{
    using namespace attribute;
    // The table is built once and then shared by every call.
    static constexpr auto kAttributes = MakeAttributeTable<CControlUI>({
        // The fixed position from the left (or, when negative, the right)
        // and top (or bottom) numbers, and the fixed size from the spans,
        // saturated: a skin may write any two numbers.
        {L"pos",
         [](CControlUI& control, LPCWSTR pstrValue) {
             // Example: "10,20,110,60" gives position (10,20), width 100 and height 40. For
             // "-50,10,-10,40", x is the right number -10. A reversed span gives a negative size,
             // which the fixed-size setters ignore.
             const RECT rc = ParseAttributeRect(pstrValue);
             control.SetFixedXY(SIZE{rc.left >= 0 ? rc.left : rc.right, rc.top >= 0 ? rc.top : rc.bottom});
             control.SetFixedWidth(layout::ClampToInt(layout::Width(rc)));
             control.SetFixedHeight(layout::ClampToInt(layout::Height(rc)));
         }},
        {L"relativepos",
         [](CControlUI& control, LPCWSTR pstrValue) {
             LONG values[4];
             // Four numbers, in order: move x, move y, zoom x, zoom y, all percentages.
             ParseAttributeNumbers(pstrValue, values, 4);
             control.SetRelativePos(SIZE{values[0], values[1]}, SIZE{values[2], values[3]});
         }},
        {L"padding", Rect<&CControlUI::SetPadding>},
        {L"bkcolor", ColorAfterBlanks<&CControlUI::SetBkColor>},
        {L"bkcolor1", ColorAfterBlanks<&CControlUI::SetBkColor>},
        {L"bkcolor2", ColorAfterBlanks<&CControlUI::SetBkColor2>},
        {L"bkcolor3", ColorAfterBlanks<&CControlUI::SetBkColor3>},
        {L"bordercolor", Color<&CControlUI::SetBorderColor>},
        {L"focusbordercolor", Color<&CControlUI::SetFocusBorderColor>},
        {L"colorhsl", Bool<&CControlUI::SetColorHSL>},
        // One number is the overall size and clears the sides; a list sets
        // the sides and keeps the overall size.
        {L"bordersize",
         [](CControlUI& control, LPCWSTR pstrValue) {
             // A comma marks the four-side form.
             if (wcschr(pstrValue, L',')) {
                 control.SetBorderSize(ParseAttributeRect(pstrValue));
                 return;
             }
             control.SetBorderSize(ParseAttributeInt(pstrValue));
             // Example: "2" sets the overall size to 2 and zeroes the four sides.
             control.SetBorderSize(RECT{0, 0, 0, 0});
         }},
        {L"leftbordersize", Int<&CControlUI::SetLeftBorderSize>},
        {L"topbordersize", Int<&CControlUI::SetTopBorderSize>},
        {L"rightbordersize", Int<&CControlUI::SetRightBorderSize>},
        {L"bottombordersize", Int<&CControlUI::SetBottomBorderSize>},
        {L"borderstyle", Int<&CControlUI::SetBorderStyle>},
        {L"borderround", Size<&CControlUI::SetBorderRound>},
        {L"bkimage", Text<&CControlUI::SetBkImage>},
        {L"width", Int<&CControlUI::SetFixedWidth>},
        {L"height", Int<&CControlUI::SetFixedHeight>},
        {L"minwidth", Int<&CControlUI::SetMinWidth>},
        {L"minheight", Int<&CControlUI::SetMinHeight>},
        {L"maxwidth", Int<&CControlUI::SetMaxWidth>},
        {L"maxheight", Int<&CControlUI::SetMaxHeight>},
        {L"name", Text<&CControlUI::SetName>},
        {L"text", Text<&CControlUI::SetText>},
        {L"tooltip", Text<&CControlUI::SetToolTip>},
        {L"userdata", Text<&CControlUI::SetUserData>},
        {L"enabled", Bool<&CControlUI::SetEnabled>},
        {L"mouse", Bool<&CControlUI::SetMouseEnabled>},
        {L"keyboard", Bool<&CControlUI::SetKeyboardEnabled>},
        {L"visible", Bool<&CControlUI::SetVisible>},
        {L"float", Bool<&CControlUI::SetFloat>},
        // The first character of the value.
        {L"shortcut", [](CControlUI& control, LPCWSTR pstrValue) { control.SetShortcut(pstrValue[0]); }},
        {L"menu", Bool<&CControlUI::SetContextMenuUsed>},
        {L"virtualwnd", Text<&CControlUI::SetVirtualWnd>},
    });
    // The control base is the last class to ask: a name it does not know
    // is ignored.
    kAttributes.Apply(*this, pstrName, pstrValue);
}

CControlUI* CControlUI::ApplyAttributeList(LPCWSTR pstrList)
{
    // A null list changes nothing. The control is returned so that calls can be chained.
    if (!pstrList)
        return this;
    CSkinString sName;
    CSkinString sValue;
    // Example: name="ok" text="Hi" applies two attributes. The first malformed spot stops the loop
    // silently, and the pairs before it stay applied.
    while (*pstrList != L'\0') {
        // The name runs up to the next '='.
        LPCWSTR pstrEquals = wcschr(pstrList, L'=');
        if (!pstrEquals)
            break;
        // The name is not trimmed, so an extra space before it becomes part of the name and
        // matches no attribute.
        sName.Assign(pstrList, static_cast<int>(pstrEquals - pstrList));
        pstrList = pstrEquals + 1;
        // The value is everything between a pair of double quotes.
        if (*pstrList != L'"')
            break;
        ++pstrList;
        LPCWSTR pstrQuote = wcschr(pstrList, L'"');
        if (!pstrQuote)
            break;
        // A value cannot contain a double quote; the first quote after the opening one ends it.
        sValue.Assign(pstrList, static_cast<int>(pstrQuote - pstrList));
        pstrList = pstrQuote + 1;
        // SetAttribute is virtual, so a derived control sees each pair before the base does.
        SetAttribute(sName, sValue);
        // Exactly one space leads to the next pair.
        if (*pstrList != L' ')
            break;
        ++pstrList;
    }
    return this;
}

} // namespace SkinUI
