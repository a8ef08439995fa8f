// The vertical layout: the box layout on the vertical axis.
#include "SkinUI/control/VerticalLayoutUI.h"

#include "SkinUI/core/AttributeTable.h"

#include <cwchar>

namespace SkinUI {

// The box layout does all the stacking and sizing; this class only fixes its axis to vertical.
CVerticalLayoutUI::CVerticalLayoutUI() : CBoxLayoutUI(layout::kVerticalAxis) {}

LPCWSTR CVerticalLayoutUI::GetClass() const
{
    return L"VerticalLayoutUI";
}

LPVOID CVerticalLayoutUI::GetInterface(LPCWSTR pstrName)
{
    // A null name skips the compare and goes straight to the box layout's lookup.
    if (pstrName && wcscmp(pstrName, L"VerticalLayout") == 0)
        return static_cast<CVerticalLayoutUI*>(this);
    return CBoxLayoutUI::GetInterface(pstrName);
}

void CVerticalLayoutUI::SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue)
{
    static constexpr auto kAttributes = MakeAttributeTable<CVerticalLayoutUI>({
        {L"sepheight", attribute::Int<&CVerticalLayoutUI::SetSepHeight>},
    });
    // The one name the table knows, sepheight, is read as an integer and stored as the separator
    // size; any other name goes on to the box layout.
    if (!kAttributes.Apply(*this, pstrName, pstrValue))
        CBoxLayoutUI::SetAttribute(pstrName, pstrValue);
}

} // namespace SkinUI
