// Finding controls by name, point and class, and the option groups.
#include "SkinUI/window/PaintManagerUI.h"

#include "SkinUI/control/ControlUI.h"

#include <cwchar>

namespace SkinUI {

namespace {

// The search state of a look-up by class.
struct TFindClass {
    // The class to match, or "*" for every class.
    LPCWSTR pstrClass;
    // Matches still to skip, counted down per match: 0 picks the first, 2 the third.
    int iIndex;
    // Receives every match in the many-result search; null in the single look-up.
    CStdPtrArray* pFound;
};

bool ClassMatches(CControlUI* pThis, LPCWSTR pstrClass)
{
    // Class names compare case-sensitively, unlike the name search.
    return wcscmp(pstrClass, L"*") == 0 || wcscmp(pThis->GetClass(), pstrClass) == 0;
}

} // namespace

CControlUI* CALLBACK CPaintManagerUI::FindControlFromPoint(CControlUI* pThis, LPVOID pData)
{
    const auto* pPoint = static_cast<const POINT*>(pData);
    return ::PtInRect(&pThis->GetPos(), *pPoint) ? pThis : nullptr;
}

CControlUI* CALLBACK CPaintManagerUI::FindControlFromName(CControlUI* pThis, LPVOID pData)
{
    auto pstrName = static_cast<LPCWSTR>(pData);
    const CSkinString sName = pThis->GetName();
    // An unnamed control never matches, whatever name is sought.
    if (sName.IsEmpty())
        return nullptr;
    return sName.CompareNoCase(pstrName) == 0 ? pThis : nullptr;
}

CControlUI* CALLBACK CPaintManagerUI::FindControlFromClass(CControlUI* pThis, LPVOID pData)
{
    auto* pFind = static_cast<TFindClass*>(pData);
    if (!ClassMatches(pThis, pFind->pstrClass))
        return nullptr;
    // Post-decrement: with iIndex 1 the first match turns it to 0 and the walk goes on; the second
    // match sees 0 and is returned.
    return pFind->iIndex-- == 0 ? pThis : nullptr;
}

CControlUI* CALLBACK CPaintManagerUI::FindControlsFromClass(CControlUI* pThis, LPVOID pData)
{
    auto* pFind = static_cast<TFindClass*>(pData);
    // Always answering null keeps the walk going, so every match in the subtree is added.
    if (ClassMatches(pThis, pFind->pstrClass))
        pFind->pFound->Add(pThis);
    return nullptr;
}

CControlUI* CPaintManagerUI::FindControl(POINT pt) const
{
    if (!m_pRoot)
        return nullptr;
    // Visible controls only, children last to first, so the control on top under the point
    // answers.
    return m_pRoot->FindControl(FindControlFromPoint, &pt, FindVisibleOnly | FindAtPoint | FindReverse);
}

CControlUI* CPaintManagerUI::FindControl(LPCWSTR pstrName) const
{
    if (!pstrName)
        return nullptr;
    // A hash look-up, not a tree walk: only names entered in m_mNameHash are found.
    return static_cast<CControlUI*>(m_mNameHash.Find(pstrName));
}

CControlUI* CPaintManagerUI::FindSubControlByPoint(CControlUI* pParent, POINT pt) const
{
    // A null parent searches the whole tree from the root.
    if (!pParent)
        pParent = m_pRoot;
    if (!pParent)
        return nullptr;
    return pParent->FindControl(FindControlFromPoint, &pt, FindVisibleOnly | FindAtPoint | FindReverse);
}

CControlUI* CPaintManagerUI::FindSubControlByName(CControlUI* pParent, LPCWSTR pstrName) const
{
    if (!pParent)
        pParent = m_pRoot;
    if (!pParent || !pstrName)
        return nullptr;
    // The const_cast only fits the LPVOID parameter; FindControlFromName only reads the string.
    return pParent->FindControl(FindControlFromName, const_cast<LPWSTR>(pstrName), 0);
}

CControlUI* CPaintManagerUI::FindSubControlByClass(CControlUI* pParent, LPCWSTR pstrClass, int iIndex)
{
    if (!pParent)
        pParent = m_pRoot;
    if (!pParent || !pstrClass)
        return nullptr;
    TFindClass find = {pstrClass, iIndex, nullptr};
    // Flags 0: hidden and disabled controls count too.
    return pParent->FindControl(FindControlFromClass, &find, 0);
}

CStdPtrArray* CPaintManagerUI::FindSubControlsByClass(CControlUI* pParent, LPCWSTR pstrClass)
{
    // The array is shared by every call: a new search empties the result the last one returned.
    m_aFoundControls.Empty();
    if (!pParent)
        pParent = m_pRoot;
    if (!pParent || !pstrClass)
        return &m_aFoundControls;
    TFindClass find = {pstrClass, 0, &m_aFoundControls};
    pParent->FindControl(FindControlsFromClass, &find, 0);
    return &m_aFoundControls;
}

// Option groups.

bool CPaintManagerUI::AddOptionGroup(LPCWSTR pStrGroupName, CControlUI* pControl)
{
    auto* pGroup = static_cast<CStdPtrArray*>(m_mOptionGroup.Find(pStrGroupName));
    // A group comes into being with the first add of its name.
    if (!pGroup) {
        pGroup = new CStdPtrArray(6);
        m_mOptionGroup.Insert(pStrGroupName, pGroup);
    }
    // The same control twice is refused and the group left as it was.
    if (pGroup->Find(pControl) >= 0)
        return false;
    pGroup->Add(pControl);
    return true;
}

CStdPtrArray* CPaintManagerUI::GetOptionGroup(LPCWSTR pStrGroupName)
{
    return static_cast<CStdPtrArray*>(m_mOptionGroup.Find(pStrGroupName));
}

void CPaintManagerUI::RemoveOptionGroup(LPCWSTR pStrGroupName, CControlUI* pControl)
{
    auto* pGroup = static_cast<CStdPtrArray*>(m_mOptionGroup.Find(pStrGroupName));
    if (!pGroup)
        return;
    int index = pGroup->Find(pControl);
    if (index >= 0)
        pGroup->Remove(index);
    // Removing the last control deletes the group and its name; a later add makes it anew.
    if (pGroup->IsEmpty()) {
        delete pGroup;
        m_mOptionGroup.Remove(pStrGroupName);
    }
}

void CPaintManagerUI::RemoveAllOptionGroups()
{
    // The groups are deleted by hand, since RemoveAll only drops the map's entries.
    for (int i = 0; i < m_mOptionGroup.GetSize(); ++i) {
        LPCWSTR key = m_mOptionGroup.GetAt(i);
        if (key)
            delete static_cast<CStdPtrArray*>(m_mOptionGroup.Find(key, false));
    }
    m_mOptionGroup.RemoveAll();
}

} // namespace SkinUI
