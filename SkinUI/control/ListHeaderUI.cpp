/*
 * Lays out the header row. Its height is the tallest item's, or the default font's height plus 6,
 * and its width is the sum of its items' widths. With scale-header on, SetPos sets each header
 * item's fixed width from its percentage for one layout pass, then puts back the widths the items
 * had.
 */
#include "SkinUI/control/ListHeaderUI.h"

#include "SkinUI/control/ListHeaderItemUI.h"
#include "SkinUI/control/ScrollBarUI.h"
#include "SkinUI/core/AttributeTable.h"
#include "SkinUI/window/PaintManagerUI.h"

#include <algorithm>
#include <cwchar>
#include <vector>

namespace SkinUI {

namespace {

// Room around the default font's height in the lowest header.
constexpr int kHeaderTextMargin = 6;

} // namespace

CListHeaderUI::CListHeaderUI() : m_bIsScaleHeader(false) {}

LPCWSTR CListHeaderUI::GetClass() const
{
    return L"ListHeaderUI";
}

LPVOID CListHeaderUI::GetInterface(LPCWSTR pstrName)
{
    if (pstrName && wcscmp(pstrName, L"ListHeader") == 0)
        return this;
    return CHorizontalLayoutUI::GetInterface(pstrName);
}

void CListHeaderUI::SetScaleHeader(bool bIsScale)
{
    m_bIsScaleHeader = bIsScale;
}

SIZE CListHeaderUI::EstimateSize(SIZE szAvailable)
{
    SIZE cXY = {0, m_cxyFixed.cy};
    // A fixed height wins; otherwise no item's estimate and no font height plus 6 is left out of
    // the maximum.
    if (cXY.cy == 0 && m_pManager) {
        for (int i = 0; i < m_items.GetSize(); ++i)
            cXY.cy = std::max<LONG>(cXY.cy, static_cast<CControlUI*>(m_items[i])->EstimateSize(szAvailable).cy);
        cXY.cy = std::max<LONG>(cXY.cy, m_pManager->GetDefaultFontInfo()->tm.tmHeight + kHeaderTextMargin);
    }
    for (int i = 0; i < m_items.GetSize(); ++i)
        cXY.cx += static_cast<CControlUI*>(m_items[i])->EstimateSize(szAvailable).cx;
    return cXY;
}

void CListHeaderUI::SetPos(RECT rc)
{
    if (!m_bIsScaleHeader) {
        CHorizontalLayoutUI::SetPos(rc);
        return;
    }
    // Each scaled column gets its share of the header's width less the
    // list's vertical bar, for this layout only; columns without a scale
    // share the rest as usual.
    long long cxHeader = rc.right - rc.left;
    // The bar's width is taken off only when the parent answers to "Container" and has a vertical
    // bar.
    if (auto* pList = m_pParent ? static_cast<CContainerUI*>(m_pParent->GetInterface(L"Container")) : nullptr)
        if (CScrollBarUI* pBar = pList->GetVerticalScrollBar())
            cxHeader -= pBar->GetFixedWidth();
    std::vector<std::pair<CListHeaderItemUI*, LONG>> saved;
    for (int i = 0; i < m_items.GetSize(); ++i) {
        auto* pItem = static_cast<CListHeaderItemUI*>(
            static_cast<CControlUI*>(m_items[i])->GetInterface(L"ListHeaderItem"));
        if (!pItem)
            continue;
        saved.emplace_back(pItem, pItem->m_cxyFixed.cx);
        // For example, a 500-pixel header with a 20-pixel bar leaves 480, so scale 25 gives 120.
        // The product is formed in 64 bits before dividing, and scale 0 gives a fixed width of 0
        // for this pass.
        pItem->m_cxyFixed.cx = static_cast<LONG>(cxHeader * pItem->GetScale() / 100);
    }
    CHorizontalLayoutUI::SetPos(rc);
    // Restoring makes the percentages affect only this pass; each item keeps the fixed width it
    // had before.
    for (auto& [pItem, cx] : saved)
        pItem->m_cxyFixed.cx = cx;
}

void CListHeaderUI::SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue)
{
    static constexpr auto kAttributes = MakeAttributeTable<CListHeaderUI>({
        {L"scaleheader", attribute::Bool<&CListHeaderUI::SetScaleHeader>},
    });
    if (!kAttributes.Apply(*this, pstrName, pstrValue))
        CHorizontalLayoutUI::SetAttribute(pstrName, pstrValue);
}

} // namespace SkinUI
