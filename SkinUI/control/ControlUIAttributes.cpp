// The control's look setters and its skin attributes.
#include "SkinUI/control/ControlUI.h"

#include "SkinUI/control/src/LayoutMath.h"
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
    if (m_diBk == (pStrImage ? pStrImage : L""))
        return;
    m_diBk.SetAttributeString(pStrImage);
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

void CControlUI::SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue)
{
    if (!pstrName)
        return;
    if (!pstrValue)
        pstrValue = L"";
    auto is = [pstrName](LPCWSTR name) { return wcscmp(pstrName, name) == 0; };

    if (is(L"pos")) {
        RECT rc = ParseAttributeRect(pstrValue);
        SIZE szXY = {rc.left >= 0 ? rc.left : rc.right, rc.top >= 0 ? rc.top : rc.bottom};
        SetFixedXY(szXY);
        // Saturated: a skin may write any two numbers.
        SetFixedWidth(layout::ClampToInt(layout::Width(rc)));
        SetFixedHeight(layout::ClampToInt(layout::Height(rc)));
    } else if (is(L"relativepos")) {
        LONG values[4];
        ParseAttributeNumbers(pstrValue, values, 4);
        SetRelativePos(SIZE{values[0], values[1]}, SIZE{values[2], values[3]});
    } else if (is(L"padding")) {
        SetPadding(ParseAttributeRect(pstrValue));
    } else if (is(L"bkcolor") || is(L"bkcolor1")) {
        SetBkColor(ParseAttributeColor(pstrValue, true));
    } else if (is(L"bkcolor2")) {
        SetBkColor2(ParseAttributeColor(pstrValue, true));
    } else if (is(L"bkcolor3")) {
        SetBkColor3(ParseAttributeColor(pstrValue, true));
    } else if (is(L"bordercolor")) {
        SetBorderColor(ParseAttributeColor(pstrValue));
    } else if (is(L"focusbordercolor")) {
        SetFocusBorderColor(ParseAttributeColor(pstrValue));
    } else if (is(L"colorhsl")) {
        SetColorHSL(ParseAttributeBool(pstrValue));
    } else if (is(L"bordersize")) {
        if (!wcschr(pstrValue, L',')) {
            SetBorderSize(ParseAttributeInt(pstrValue));
            SetBorderSize(RECT{0, 0, 0, 0});
        } else {
            SetBorderSize(ParseAttributeRect(pstrValue));
        }
    } else if (is(L"leftbordersize")) {
        SetLeftBorderSize(ParseAttributeInt(pstrValue));
    } else if (is(L"topbordersize")) {
        SetTopBorderSize(ParseAttributeInt(pstrValue));
    } else if (is(L"rightbordersize")) {
        SetRightBorderSize(ParseAttributeInt(pstrValue));
    } else if (is(L"bottombordersize")) {
        SetBottomBorderSize(ParseAttributeInt(pstrValue));
    } else if (is(L"borderstyle")) {
        SetBorderStyle(ParseAttributeInt(pstrValue));
    } else if (is(L"borderround")) {
        SetBorderRound(ParseAttributeSize(pstrValue));
    } else if (is(L"bkimage")) {
        SetBkImage(pstrValue);
    } else if (is(L"width")) {
        SetFixedWidth(ParseAttributeInt(pstrValue));
    } else if (is(L"height")) {
        SetFixedHeight(ParseAttributeInt(pstrValue));
    } else if (is(L"minwidth")) {
        SetMinWidth(ParseAttributeInt(pstrValue));
    } else if (is(L"minheight")) {
        SetMinHeight(ParseAttributeInt(pstrValue));
    } else if (is(L"maxwidth")) {
        SetMaxWidth(ParseAttributeInt(pstrValue));
    } else if (is(L"maxheight")) {
        SetMaxHeight(ParseAttributeInt(pstrValue));
    } else if (is(L"name")) {
        SetName(pstrValue);
    } else if (is(L"text")) {
        SetText(pstrValue);
    } else if (is(L"tooltip")) {
        SetToolTip(pstrValue);
    } else if (is(L"userdata")) {
        SetUserData(pstrValue);
    } else if (is(L"enabled")) {
        SetEnabled(ParseAttributeBool(pstrValue));
    } else if (is(L"mouse")) {
        SetMouseEnabled(ParseAttributeBool(pstrValue));
    } else if (is(L"keyboard")) {
        SetKeyboardEnabled(ParseAttributeBool(pstrValue));
    } else if (is(L"visible")) {
        SetVisible(ParseAttributeBool(pstrValue));
    } else if (is(L"float")) {
        SetFloat(ParseAttributeBool(pstrValue));
    } else if (is(L"shortcut")) {
        SetShortcut(pstrValue[0]);
    } else if (is(L"menu")) {
        SetContextMenuUsed(ParseAttributeBool(pstrValue));
    } else if (is(L"virtualwnd")) {
        SetVirtualWnd(pstrValue);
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
