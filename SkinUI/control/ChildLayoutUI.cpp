// The child layout: its content comes from its file.
#include "SkinUI/control/ChildLayoutUI.h"

#include "SkinUI/core/AttributeTable.h"
#include "SkinUI/window/DialogBuilder.h"

#include <cwchar>

namespace SkinUI {

LPCWSTR CChildLayoutUI::GetClass() const
{
    return L"ChildLayoutUI";
}

LPVOID CChildLayoutUI::GetInterface(LPCWSTR pstrName)
{
    if (pstrName && wcscmp(pstrName, L"ChildLayout") == 0)
        return static_cast<CChildLayoutUI*>(this);
    return CControlUI::GetInterface(pstrName);
}

void CChildLayoutUI::Init()
{
    if (m_pstrXMLFile.IsEmpty())
        return;
    // The content is added while this scope lives, so a file whose
    // content holds a child layout of the same file counts one document
    // deeper at each turn and ends at the nesting limit.
    CDialogBuilder::CNestingScope scope;
    CControlUI* pControl = nullptr;
    if (scope.IsAllowed()) {
        CDialogBuilder builder;
        pControl = builder.Create(STRINGorID(m_pstrXMLFile.GetData()), nullptr, nullptr, m_pManager, nullptr);
    }
    if (pControl)
        Add(pControl);
    else
        RemoveAll();
}

void CChildLayoutUI::SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue)
{
    static constexpr auto kAttributes = MakeAttributeTable<CChildLayoutUI>({
        {L"xmlfile", attribute::Text<&CChildLayoutUI::SetChildLayoutXML>},
    });
    if (!kAttributes.Apply(*this, pstrName, pstrValue))
        CContainerUI::SetAttribute(pstrName, pstrValue);
}

} // namespace SkinUI
