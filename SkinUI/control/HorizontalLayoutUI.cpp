// The horizontal layout: the box layout on the horizontal axis.
#include "SkinUI/control/HorizontalLayoutUI.h"

#include "SkinUI/core/AttributeTable.h"

#include <cwchar>

namespace SkinUI {

// The axis handed to the box layout sets the direction; sizing and the separator belong to
// CBoxLayoutUI.
CHorizontalLayoutUI::CHorizontalLayoutUI() : CBoxLayoutUI(layout::kHorizontalAxis) {}

LPCWSTR CHorizontalLayoutUI::GetClass() const
{
    return L"HorizontalLayoutUI";
}

LPVOID CHorizontalLayoutUI::GetInterface(LPCWSTR pstrName)
{
    if (pstrName && wcscmp(pstrName, L"HorizontalLayout") == 0)
        return static_cast<CHorizontalLayoutUI*>(this);
    return CBoxLayoutUI::GetInterface(pstrName);
}

void CHorizontalLayoutUI::SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue)
{
    static constexpr auto kAttributes = MakeAttributeTable<CHorizontalLayoutUI>({
        {L"sepwidth", attribute::Int<&CHorizontalLayoutUI::SetSepWidth>},
    });
    // sepwidth is this class's only attribute; any other name goes to the box layout.
    if (!kAttributes.Apply(*this, pstrName, pstrValue))
        CBoxLayoutUI::SetAttribute(pstrName, pstrValue);
}

} // namespace SkinUI
