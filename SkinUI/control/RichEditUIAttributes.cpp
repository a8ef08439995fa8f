// The rich edit's skin attributes. The style attributes set the edit style
// bits the host reads when it is created.
#include "SkinUI/control/RichEditUI.h"

#include "SkinUI/core/AttributeTable.h"

#include <cwchar>

namespace SkinUI {

namespace {

// A style attribute: "true" adds the bits, anything else changes nothing.
template <LONG Bits>
void StyleWhenTrue(CRichEditUI& edit, LPCWSTR pstrValue)
{
    if (ParseAttributeBool(pstrValue))
        edit.SetWinStyle(edit.GetWinStyle() | Bits);
}

// Each of "left", "center" and "right" found in the value, in this order,
// sets the horizontal alignment.
void ApplyAlign(CRichEditUI& edit, LPCWSTR pstrValue)
{
    LONG lStyle = edit.GetWinStyle();
    if (wcsstr(pstrValue, L"left"))
        lStyle &= ~(ES_CENTER | ES_RIGHT);
    if (wcsstr(pstrValue, L"center")) {
        lStyle &= ~ES_RIGHT;
        lStyle |= ES_CENTER;
    }
    if (wcsstr(pstrValue, L"right")) {
        lStyle &= ~ES_CENTER;
        lStyle |= ES_RIGHT;
    }
    edit.SetWinStyle(lStyle);
}

} // namespace

void CRichEditUI::SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue)
{
    using namespace attribute;
    static constexpr auto kAttributes = MakeAttributeTable<CRichEditUI>({
        {L"vscrollbar", StyleWhenTrue<WS_VSCROLL | ES_DISABLENOSCROLL>},
        {L"autovscroll", StyleWhenTrue<ES_AUTOVSCROLL>},
        {L"hscrollbar", StyleWhenTrue<WS_HSCROLL | ES_DISABLENOSCROLL>},
        {L"autohscroll", StyleWhenTrue<ES_AUTOHSCROLL>},
        {L"wanttab", Bool<&CRichEditUI::SetWantTab>},
        {L"wantreturn", Bool<&CRichEditUI::SetWantReturn>},
        {L"wantctrlreturn", Bool<&CRichEditUI::SetWantCtrlReturn>},
        {L"rich", Bool<&CRichEditUI::SetRich>},
        {L"multiline",
         [](CRichEditUI& edit, LPCWSTR pstrValue) {
             // Only "false" changes the style.
             if (wcscmp(pstrValue, L"false") == 0)
                 edit.SetWinStyle(edit.GetWinStyle() & ~ES_MULTILINE);
         }},
        {L"readonly",
         [](CRichEditUI& edit, LPCWSTR pstrValue) {
             if (!ParseAttributeBool(pstrValue))
                 return;
             edit.SetWinStyle(edit.GetWinStyle() | ES_READONLY);
             edit.m_bReadOnly = true;
         }},
        {L"password", StyleWhenTrue<ES_PASSWORD>},
        {L"align", ApplyAlign},
        {L"font", [](CRichEditUI& edit, LPCWSTR pstrValue) { edit.SetFont(ParseAttributeInt(pstrValue)); }},
        {L"textcolor", ColorAfterBlanks<&CRichEditUI::SetTextColor>},
        {L"maxchar", Int<&CRichEditUI::SetLimitText>},
        {L"normalimage", Text<&CRichEditUI::SetNormalImage>},
        {L"hotimage", Text<&CRichEditUI::SetHotImage>},
        {L"focusedimage", Text<&CRichEditUI::SetFocusedImage>},
        {L"disabledimage", Text<&CRichEditUI::SetDisabledImage>},
        {L"textpadding", Rect<&CRichEditUI::SetTextPadding>},
        {L"tipvalue", Text<&CRichEditUI::SetTipValue>},
        {L"tipvaluecolor", Color<&CRichEditUI::SetTipValueColor>},
    });
    if (!kAttributes.Apply(*this, pstrName, pstrValue))
        CContainerUI::SetAttribute(pstrName, pstrValue);
}

} // namespace SkinUI
