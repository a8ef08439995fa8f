/*
 * Picks a list row's colours and state image from the given TListInfoUI, draws its bottom line and
 * its text, and repaints only the part of a row its ancestors show. In the colour functions each
 * later state overrides the earlier ones, so the last state that applies wins.
 */
#include "SkinUI/control/src/ListItemLook.h"

#include "SkinUI/control/ContainerUI.h"
#include "SkinUI/control/ControlUI.h"
#include "SkinUI/render/RenderEngine.h"
#include "SkinUI/window/PaintManagerUI.h"

#include <algorithm>

namespace SkinUI::listitem {

DWORD BackgroundColor(const TListInfoUI& info, const TRowState& row)
{
    DWORD color = info.dwBkColor;
    // Under alternate backgrounds, odd rows drop the list colour; row 3, for example, has no
    // background unless a later state sets one.
    if (info.bAlternateBk && row.index % 2 != 0)
        color = 0;
    if (row.hot)
        color = info.dwHotBkColor;
    if (row.selected)
        color = info.dwSelectedBkColor;
    // Disabled is checked last, so a row that is both selected and disabled still takes the
    // disabled colour.
    if (!row.enabled)
        color = info.dwDisabledBkColor;
    return color;
}

DWORD TextColor(const TListInfoUI& info, const TRowState& row)
{
    DWORD color = info.dwTextColor;
    if (row.hot)
        color = info.dwHotTextColor;
    if (row.selected)
        color = info.dwSelectedTextColor;
    if (!row.enabled)
        color = info.dwDisabledTextColor;
    return color;
}

bool DrawStateImage(CControlUI& item, HDC hDC, TListInfoUI& info, const TRowState& row)
{
    // A state whose image fails to draw falls through to the next state instead of ending the
    // search.
    if (!row.enabled && item.DrawImage(hDC, info.diDisabled))
        return true;
    if (row.selected && item.DrawImage(hDC, info.diSelected))
        return true;
    return row.hot && item.DrawImage(hDC, info.diHot);
}

void DrawLine(HDC hDC, const TListInfoUI& info, const RECT& rcItem)
{
    if (info.dwLineColor == 0)
        return;
    // Top and bottom are both rcItem.bottom - 1, so the line runs along the row's last pixel row.
    const RECT rcLine = {rcItem.left, rcItem.bottom - 1, rcItem.right, rcItem.bottom - 1};
    CRenderEngine::DrawLine(hDC, rcLine, 1, info.dwLineColor);
}

void Invalidate(CControlUI& item)
{
    if (!item.IsVisible())
        return;
    CControlUI* pParent = item.GetParent();
    auto* pContainer = pParent ? static_cast<CContainerUI*>(pParent->GetInterface(L"Container")) : nullptr;
    if (!pContainer) {
        item.Invalidate();
        return;
    }
    RECT rc = item.GetPos();
    const RECT rcInner = pContainer->GetInnerRect();
    // The row's position is cut first to the container's inner rectangle, then to each further
    // ancestor's position; an empty result at any step means nothing of the row shows.
    if (!::IntersectRect(&rc, &rc, &rcInner))
        return;
    for (CControlUI* pAncestor = pParent->GetParent(); pAncestor; pAncestor = pAncestor->GetParent())
        if (!::IntersectRect(&rc, &rc, &pAncestor->GetPos()))
            return;
    if (CPaintManagerUI* pManager = item.GetManager())
        pManager->Invalidate(rc);
}

RECT Inside(const RECT& rc, const RECT& rcPadding)
{
    return RECT{rc.left + rcPadding.left, rc.top + rcPadding.top, rc.right - rcPadding.right,
                rc.bottom - rcPadding.bottom};
}

void DrawText(CControlUI& item, HDC hDC, const TListInfoUI& info, RECT& rc, LPCWSTR pstrText, DWORD dwColor,
              UINT uStyle)
{
    CPaintManagerUI* pManager = item.GetManager();
    if (info.bShowHtml) {
        // DrawHtmlText reports a link count through this variable; the count is not used here.
        int nLinks = 0;
        CRenderEngine::DrawHtmlText(hDC, &pManager->GetResourceCache(), rc, pstrText, dwColor, nullptr, nullptr,
                                    nLinks, uStyle);
    } else {
        CRenderEngine::DrawText(hDC, rc, pstrText, dwColor, pManager->GetFont(info.nFont), uStyle,
                                pManager->IsLayeredWindow() || pManager->IsUseGdiplusText());
    }
}

void MeasureText(CControlUI& item, const TListInfoUI& info, RECT& rc, LPCWSTR pstrText, UINT uStyle)
{
    HDC hDC = item.GetManager()->GetPaintDC();
    // Before the first paint the manager has no paint DC, so the screen DC is borrowed and
    // released afterwards.
    const bool bOwnDC = hDC == nullptr;
    if (bOwnDC)
        hDC = ::GetDC(nullptr);
    // With DT_CALCRECT only rc is measured, so 0 is passed as the colour.
    DrawText(item, hDC, info, rc, pstrText, 0, uStyle | DT_CALCRECT);
    if (bOwnDC)
        ::ReleaseDC(nullptr, hDC);
}

} // namespace SkinUI::listitem
