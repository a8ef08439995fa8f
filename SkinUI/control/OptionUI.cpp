/*
 * Implements an option control on top of the button: a selection flag mirrored into the button
 * state, membership in a named group kept in the paint manager, and painting that prefers selected
 * images and colours. Group membership follows both the group name and the manager, so SetManager,
 * SetGroup and the destructor each leave the old group before joining another. Selected clears the
 * other members of its group before it notifies, and Activate routes clicks through it.
 */
#include "SkinUI/control/OptionUI.h"

#include "SkinUI/core/AttributeTable.h"
#include "SkinUI/core/StdPtrArray.h"
#include "SkinUI/render/RenderEngine.h"
#include "SkinUI/window/PaintManagerUI.h"

#include <cwchar>
#include <vector>

namespace SkinUI {

// Zero colours mean unset: PaintStatusImage and PaintText fall back to the button's look while
// they are zero.
COptionUI::COptionUI() : m_bSelected(false), m_dwSelectedBkColor(0), m_dwSelectedTextColor(0) {}

COptionUI::~COptionUI()
{
    // Leaves the manager's group so the group stops listing this control once it is destroyed.
    if (!m_sGroupName.IsEmpty() && m_pManager)
        m_pManager->RemoveOptionGroup(m_sGroupName, this);
}

LPCWSTR COptionUI::GetClass() const
{
    return L"OptionUI";
}

LPVOID COptionUI::GetInterface(LPCWSTR pstrName)
{
    // A null name is passed on to the button's lookup.
    if (pstrName && wcscmp(pstrName, L"Option") == 0)
        return this;
    return CButtonUI::GetInterface(pstrName);
}

void COptionUI::SetManager(CPaintManagerUI* pManager, CControlUI* pParent, bool bInit)
{
    // The old manager is asked before the base call replaces m_pManager; after that call, the
    // option joins the group of the same name in the new one.
    if (m_pManager && m_pManager != pManager && !m_sGroupName.IsEmpty())
        m_pManager->RemoveOptionGroup(m_sGroupName, this);
    CButtonUI::SetManager(pManager, pParent, bInit);
    if (m_pManager && !m_sGroupName.IsEmpty())
        m_pManager->AddOptionGroup(m_sGroupName, this);
}

void COptionUI::SetGroup(LPCWSTR pStrGroupName)
{
    // A null name counts as empty, which means no group; an unchanged name returns early.
    const CSkinString sName = pStrGroupName ? pStrGroupName : L"";
    if (sName == m_sGroupName)
        return;
    if (!m_sGroupName.IsEmpty() && m_pManager)
        m_pManager->RemoveOptionGroup(m_sGroupName, this);
    m_sGroupName = sName;
    if (!m_sGroupName.IsEmpty() && m_pManager)
        m_pManager->AddOptionGroup(m_sGroupName, this);
    // Reapplying the current state makes a selected option deselect the other members of its new
    // group and notify.
    Selected(m_bSelected);
}

void COptionUI::Selected(bool bSelected)
{
    // There is no early return for an unchanged state, so repeating a call still notifies and
    // repaints.
    m_bSelected = bSelected;
    if (m_bSelected)
        m_uButtonState |= StateSelected;
    else
        m_uButtonState &= ~StateSelected;

    if (m_pManager) {
        // A grouped option notifies only when it becomes selected; the others it deselects stay
        // silent because they take the grouped, unselected path. Example: with A selected in a
        // group of A, B and C, B->Selected(true) deselects A and C and sends one selectchanged,
        // from B.
        if (!m_sGroupName.IsEmpty()) {
            if (m_bSelected) {
                // The others of the group are deselected first; a copy is
                // walked, as their handlers may change the group.
                std::vector<COptionUI*> others;
                if (CStdPtrArray* pGroup = m_pManager->GetOptionGroup(m_sGroupName))
                    for (int i = 0; i < pGroup->GetSize(); ++i) {
                        auto* pControl = static_cast<CControlUI*>(pGroup->GetAt(i));
                        // GetInterface filters out group members that are not options; a null
                        // result is skipped.
                        auto* pOption = static_cast<COptionUI*>(pControl->GetInterface(L"Option"));
                        if (pOption && pOption != this)
                            others.push_back(pOption);
                    }
                for (COptionUI* pOption : others)
                    pOption->Selected(false);
                m_pManager->SendNotify(this, L"selectchanged");
            }
        } else {
            // An ungrouped option notifies on every change, selected or not.
            m_pManager->SendNotify(this, L"selectchanged");
        }
    }
    Invalidate();
}

bool COptionUI::Activate()
{
    if (!CButtonUI::Activate())
        return false;
    // Clicking a grouped option always selects it, so a selected one stays selected; an ungrouped
    // one toggles. A false from the button's Activate skips both.
    if (!m_sGroupName.IsEmpty())
        Selected(true);
    else
        Selected(!m_bSelected);
    return true;
}

void COptionUI::SetEnabled(bool bEnable)
{
    CControlUI::SetEnabled(bEnable);
    // A disabled option keeps only its selected bit, clearing every other state bit.
    if (!IsEnabled())
        m_uButtonState &= StateSelected;
}

void COptionUI::SetSelectedImage(LPCWSTR pStrImage)
{
    SetImageSlot(m_diSelected, pStrImage);
}

void COptionUI::SetSelectedHotImage(LPCWSTR pStrImage)
{
    SetImageSlot(m_diSelectedHot, pStrImage);
}

void COptionUI::SetSelectedPushedImage(LPCWSTR pStrImage)
{
    SetImageSlot(m_diSelectedPushed, pStrImage);
}

void COptionUI::SetSelectedForeImage(LPCWSTR pStrImage)
{
    SetImageSlot(m_diSelectedFore, pStrImage);
}

void COptionUI::SetSelectedTextColor(DWORD dwTextColor)
{
    m_dwSelectedTextColor = dwTextColor;
    Invalidate();
}

void COptionUI::SetSelectedBkColor(DWORD dwBkColor)
{
    m_dwSelectedBkColor = dwBkColor;
    Invalidate();
}

void COptionUI::PaintStatusImage(HDC hDC)
{
    RefreshStateBits();
    bool bForeImage = false;
    // Selected images are tried from most to least specific: pushed, hot, then plain; a DrawImage
    // that returns false moves on to the next.
    if ((m_uButtonState & StatePushed) && m_bSelected && DrawImage(hDC, m_diSelectedPushed)) {
        bForeImage = true;
    } else if ((m_uButtonState & StateHot) && m_bSelected && DrawImage(hDC, m_diSelectedHot)) {
        bForeImage = true;
    } else if (m_bSelected && DrawImage(hDC, m_diSelected)) {
        bForeImage = true;
    } else if (m_bSelected && m_diSelected.m_sImageAttribute.IsEmpty() && m_dwSelectedBkColor != 0) {
        CRenderEngine::DrawColor(hDC, m_rcPaint, GetAdjustColor(m_dwSelectedBkColor));
        return;
    }
    // When no selected image was drawn, the button paints its own status images; an unselected
    // option stops there.
    if (!bForeImage) {
        CButtonUI::PaintStatusImage(hDC);
        if (!m_bSelected)
            return;
    }
    // A selected option shows its selected fore image, else its fore image.
    if (m_bSelected && !DrawImage(hDC, m_diSelectedFore) && bForeImage)
        DrawImage(hDC, m_diFore);
}

void COptionUI::PaintText(HDC hDC)
{
    // With no selected text colour set, the text is drawn as the button draws it.
    if (!m_bSelected || m_dwSelectedTextColor == 0) {
        CButtonUI::PaintText(hDC);
        return;
    }
    // The button paints with m_dwTextColor, so the selected colour is swapped in for one call and
    // the old one restored.
    const DWORD dwOldColor = m_dwTextColor;
    m_dwTextColor = m_dwSelectedTextColor;
    CButtonUI::PaintText(hDC);
    m_dwTextColor = dwOldColor;
}

void COptionUI::SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue)
{
    using namespace attribute;
    static constexpr auto kAttributes = MakeAttributeTable<COptionUI>({
        {L"group", Text<&COptionUI::SetGroup>},
        {L"selected", Bool<&COptionUI::Selected>},
        {L"selectedimage", Text<&COptionUI::SetSelectedImage>},
        {L"selectedhotimage", Text<&COptionUI::SetSelectedHotImage>},
        {L"selectedpushedimage", Text<&COptionUI::SetSelectedPushedImage>},
        {L"foreimage", Text<&COptionUI::SetForeImage>},
        {L"selectedforeimage", Text<&COptionUI::SetSelectedForeImage>},
        {L"selectedbkcolor", Color<&COptionUI::SetSelectedBkColor>},
        {L"selectedtextcolor", Color<&COptionUI::SetSelectedTextColor>},
    });
    // Names not in the table, such as the button's own attributes, go to the button.
    if (!kAttributes.Apply(*this, pstrName, pstrValue))
        CButtonUI::SetAttribute(pstrName, pstrValue);
}

} // namespace SkinUI
