// The paint manager's parent resources, default colours and default
// attribute lists.
#include "SkinUI/window/PaintManagerUI.h"

namespace SkinUI {

// Walks up from pm through each parent resource. If this manager is met, linking would form a
// cycle, so the call refuses. A null pm clears the parent and succeeds.
bool CPaintManagerUI::UseParentResource(CPaintManagerUI* pm)
{
    // A manager may not become its own ancestor.
    for (CPaintManagerUI* parent = pm; parent; parent = parent->GetParentResource()) {
        if (parent == this)
            return false;
    }
    m_pParentResourcePM = pm;
    return true;
}

DWORD CPaintManagerUI::GetDefaultDisabledColor() const
{
    // Each default colour comes from the topmost ancestor: a manager with a parent never returns
    // its own field.
    return m_pParentResourcePM ? m_pParentResourcePM->GetDefaultDisabledColor() : m_dwDefaultDisabledColor;
}

DWORD CPaintManagerUI::GetDefaultFontColor() const
{
    return m_pParentResourcePM ? m_pParentResourcePM->GetDefaultFontColor() : m_dwDefaultFontColor;
}

DWORD CPaintManagerUI::GetDefaultLinkFontColor() const
{
    return m_pParentResourcePM ? m_pParentResourcePM->GetDefaultLinkFontColor() : m_dwDefaultLinkFontColor;
}

DWORD CPaintManagerUI::GetDefaultLinkHoverFontColor() const
{
    return m_pParentResourcePM ? m_pParentResourcePM->GetDefaultLinkHoverFontColor()
                               : m_dwDefaultLinkHoverFontColor;
}

DWORD CPaintManagerUI::GetDefaultSelectedBkColor() const
{
    return m_pParentResourcePM ? m_pParentResourcePM->GetDefaultSelectedBkColor() : m_dwDefaultSelectedBkColor;
}

void CPaintManagerUI::AddDefaultAttributeList(LPCWSTR pStrControlName, LPCWSTR pStrControlAttrList)
{
    // A name already present keeps its first list, so changing one means removing it first.
    if (!pStrControlName || !pStrControlAttrList || m_DefaultAttrHash.Find(pStrControlName))
        return;
    auto* pList = new CSkinString(pStrControlAttrList);
    // On a failed insert the new string is freed, so the hash owns every list it holds.
    if (!m_DefaultAttrHash.Insert(pStrControlName, pList))
        delete pList;
}

LPCWSTR CPaintManagerUI::GetDefaultAttributeList(LPCWSTR pStrControlName) const
{
    auto* pList = static_cast<CSkinString*>(m_DefaultAttrHash.Find(pStrControlName));
    if (pList)
        return pList->GetData();
    // The parent chain is consulted only when this manager has no list of its own, unlike the
    // colours.
    return m_pParentResourcePM ? m_pParentResourcePM->GetDefaultAttributeList(pStrControlName) : nullptr;
}

bool CPaintManagerUI::RemoveDefaultAttributeList(LPCWSTR pStrControlName)
{
    auto* pList = static_cast<CSkinString*>(m_DefaultAttrHash.Find(pStrControlName));
    if (!pList)
        return false;
    delete pList;
    return m_DefaultAttrHash.Remove(pStrControlName);
}

void CPaintManagerUI::RemoveAllDefaultAttributeList()
{
    // Each list is freed here because the hash holds them as raw pointers.
    for (int i = 0; i < m_DefaultAttrHash.GetSize(); ++i) {
        LPCWSTR key = m_DefaultAttrHash.GetAt(i);
        if (key)
            delete static_cast<CSkinString*>(m_DefaultAttrHash.Find(key, false));
    }
    m_DefaultAttrHash.RemoveAll();
}

} // namespace SkinUI
