/*
 * Builds and runs a combo's pop-up window. ShowDropDown sizes and places it below or above the
 * combo. WM_CREATE gives the pop-up a paint manager that shares the owner's resources, plus a
 * vertical layout that borrows the combo's items without owning them. HandleMessage passes keys
 * and the wheel to the combo, so the combo's selection rules do the work, and then scrolls the new
 * selection into view. ReturnItems gives the items back once, whether the window closes by
 * WM_CLOSE or only reaches OnFinalMessage, where the combo's pointer and pushed bit are cleared
 * and the object deletes itself.
 */
#include "SkinUI/control/ComboWnd.h"

#include "SkinUI/control/ComboUI.h"
#include "SkinUI/control/ScrollBarUI.h"
#include "SkinUI/control/VerticalLayoutUI.h"

#include <algorithm>
#include <cwchar>

namespace SkinUI {

namespace {

// The frame round the items: one pixel of border and inset on each side.
constexpr int kFrameHeight = 4;
constexpr DWORD kPopupBkColor = 0xFFFFFFFF;
constexpr DWORD kPopupBorderColor = 0xFFC6C7D2;

} // namespace

LPCWSTR CComboWnd::GetWindowClassName() const
{
    return L"ComboWnd";
}

UINT CComboWnd::GetClassStyle() const
{
    // Adds the system drop shadow to the base class style.
    return CWindowWnd::GetClassStyle() | CS_DROPSHADOW;
}

void CComboWnd::ShowDropDown(CComboUI* pOwner)
{
    m_pOwner = pOwner;
    // The selection at opening is kept so Escape can restore it.
    m_iOldSel = pOwner->GetCurSel();
    HWND hwndParent = pOwner->GetManager()->GetPaintWindow();

    // Pass 1: below the combo, as high as the items need, at most the
    // drop box's height.
    const SIZE szDrop = pOwner->GetDropBoxSize();
    const RECT rcOwner = pOwner->GetPos();
    RECT rc = rcOwner;
    rc.top = rcOwner.bottom;
    // The box starts at the drop box's full height, just under the combo; a positive drop box
    // width replaces the combo's width.
    rc.bottom = rc.top + szDrop.cy;
    if (szDrop.cx > 0)
        rc.right = rc.left + szDrop.cx;
    const SIZE szAvailable = {rc.right - rc.left, rc.bottom - rc.top};
    // Only visible items count, each estimated at the box's width. Five 20-pixel items, for
    // example, need 100 + 4 = 104, so a 150-pixel drop box shrinks to 104.
    int cyNeeded = 0;
    for (int i = 0; i < pOwner->GetCount(); ++i) {
        CControlUI* pControl = pOwner->GetItemAt(i);
        if (pControl->IsVisible())
            cyNeeded += pControl->EstimateSize(szAvailable).cy;
    }
    cyNeeded += kFrameHeight;
    const int cyPopup = std::min<int>(cyNeeded, szDrop.cy);
    rc.bottom = rc.top + cyPopup;
    ::MapWindowPoints(hwndParent, HWND_DESKTOP, reinterpret_cast<POINT*>(&rc), 2);

    // Pass 2: above it, when the bottom would leave the work area.
    RECT rcWork = {0, 0, 0, 0};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &rcWork, 0);
    // rc is already in screen coordinates by now, so the rectangle above is rebuilt from the
    // combo's own coordinates and mapped again.
    if (rc.bottom > rcWork.bottom) {
        rc.left = rcOwner.left;
        rc.right = szDrop.cx > 0 ? rc.left + szDrop.cx : rcOwner.right;
        rc.bottom = rcOwner.top;
        rc.top = rcOwner.top - cyPopup;
        ::MapWindowPoints(hwndParent, HWND_DESKTOP, reinterpret_cast<POINT*>(&rc), 2);
    }

    Create(hwndParent, nullptr, WS_POPUP, WS_EX_TOOLWINDOW, rc);
    // The owner's window keeps its active caption.
    HWND hwndRoot = hwndParent;
    // Climbs to the top-level window, the one that receives WM_NCACTIVATE once the pop-up is
    // shown.
    while (HWND hwndUp = ::GetParent(hwndRoot))
        hwndRoot = hwndUp;
    ShowWindow();
    ::SendMessageW(hwndRoot, WM_NCACTIVATE, TRUE, 0);
}

void CComboWnd::RevealItem(int iIndex)
{
    // Needs an owner with a selection and a layout; otherwise nothing scrolls.
    if (!m_pOwner || m_pOwner->GetCurSel() < 0 || !m_pLayout)
        return;
    CControlUI* pControl = m_pOwner->GetItemAt(iIndex);
    if (!pControl)
        return;
    // A visible horizontal bar takes its height off the bottom, so an item under the bar counts as
    // out of view.
    RECT rcList = m_pLayout->GetPos();
    if (CScrollBarUI* pBar = m_pLayout->GetHorizontalScrollBar())
        if (pBar->IsVisible())
            rcList.bottom -= pBar->GetFixedHeight();
    const RECT rcItem = pControl->GetPos();
    // An item above the list scrolls up by the gap, and one below scrolls down by it; an item from
    // 130 to 150 in a list ending at 120 scrolls 30 down.
    if (rcItem.top < rcList.top)
        ScrollDropDown(0, rcItem.top - rcList.top);
    else if (rcItem.bottom > rcList.bottom)
        ScrollDropDown(0, rcItem.bottom - rcList.bottom);
}

void CComboWnd::ScrollDropDown(int dx, int dy)
{
    // No movement, or no layout yet, does nothing; otherwise the offset is added to the current
    // scroll position.
    if ((dx == 0 && dy == 0) || !m_pLayout)
        return;
    const SIZE sz = m_pLayout->GetScrollPos();
    m_pLayout->SetScrollPos(SIZE{sz.cx + dx, sz.cy + dy});
}

void CComboWnd::Notify(TNotifyUI& msg)
{
    // The window's first notice reveals the selection the pop-up opened with.
    if (msg.type == L"windowinit")
        RevealItem(m_iOldSel);
}

void CComboWnd::ReturnItems()
{
    if (m_bItemsReturned || !m_pOwner)
        return;
    // The flag is set before the call, so a re-entrant call returns at once.
    m_bItemsReturned = true;
    m_pOwner->TakeItemsBack();
}

LRESULT CComboWnd::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    switch (uMsg) {
    case WM_CREATE: {
        // The layout gets the owner's default VerticalLayout attributes, then the fixed frame
        // settings, then the combo's drop box list, so the drop box list can override the frame.
        m_pm.Init(m_hWnd);
        CPaintManagerUI* pOwnerManager = m_pOwner->GetManager();
        m_pm.UseParentResource(pOwnerManager);
        m_pLayout = new CVerticalLayoutUI;
        m_pLayout->SetManager(&m_pm, nullptr, true);
        if (LPCWSTR pDefaultAttributes = pOwnerManager->GetDefaultAttributeList(L"VerticalLayout"))
            m_pLayout->ApplyAttributeList(pDefaultAttributes);
        m_pLayout->SetInset(RECT{1, 1, 1, 1});
        m_pLayout->SetBkColor(kPopupBkColor);
        m_pLayout->SetBorderColor(kPopupBorderColor);
        m_pLayout->SetBorderSize(1);
        // The items stay the combo's.
        m_pLayout->SetAutoDestroy(false);
        m_pLayout->EnableScrollBar();
        m_pLayout->ApplyAttributeList(m_pOwner->GetDropBoxAttributeList());
        // Adding the items puts them under this pop-up's manager, but with auto-destroy off the
        // layout never frees them.
        for (int i = 0; i < m_pOwner->GetCount(); ++i)
            m_pLayout->Add(m_pOwner->GetItemAt(i));
        m_pm.AttachDialog(m_pLayout);
        m_pm.AddNotifier(this);
        return 0;
    }
    case WM_KILLFOCUS:
        // Losing focus to any other window closes the pop-up; the close is posted, so the current
        // message finishes first.
        if (m_hWnd != reinterpret_cast<HWND>(wParam))
            PostMessageW(WM_CLOSE);
        break;
    case WM_CLOSE:
        // The items go back first, then the combo's SetPos takes them off their pop-up places,
        // then the combo gets its focus back.
        ReturnItems();
        m_pOwner->SetPos(m_pOwner->GetPos());
        m_pOwner->SetFocus();
        break;
    case WM_KEYDOWN:
        if (wParam == VK_RETURN) {
            PostMessageW(WM_CLOSE);
            break;
        }
        if (wParam == VK_ESCAPE) {
            // Escape restores and reveals the opening selection before the close.
            m_pOwner->SelectItem(m_iOldSel, true);
            RevealItem(m_iOldSel);
            PostMessageW(WM_CLOSE);
            break;
        }
        {
            // Other keys become a KeyDown event for the combo, so arrows, Home and End move its
            // selection; the new selection is then scrolled into view.
            TEventUI event;
            event.type = KeyDown;
            event.sender = m_pOwner;
            event.key = static_cast<WCHAR>(wParam);
            event.timestamp = ::GetTickCount();
            m_pOwner->DoEvent(event);
            RevealItem(m_pOwner->GetCurSel());
        }
        // The key isn't passed on to the pop-up's manager.
        return 0;
    case WM_LBUTTONUP: {
        // The coordinates are read as signed 16-bit values, so points left of or above the client
        // area stay negative.
        const POINT pt = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        CControlUI* pControl = m_pm.FindControl(pt);
        // A release on anything but a scroll bar closes the pop-up, so dragging a bar keeps it
        // open; a release over no control does nothing.
        if (pControl && wcscmp(pControl->GetClass(), L"ScrollBarUI") != 0)
            PostMessageW(WM_CLOSE);
        break;
    }
    case WM_MOUSEWHEEL: {
        // A negative delta becomes wParam 1, which the combo reads as a move to the next item.
        const short zDelta = static_cast<short>(HIWORD(wParam));
        TEventUI event;
        event.type = Wheel;
        event.sender = m_pOwner;
        event.wParam = zDelta < 0 ? 1 : 0;
        event.lParam = lParam;
        event.timestamp = ::GetTickCount();
        m_pOwner->DoEvent(event);
        RevealItem(m_pOwner->GetCurSel());
        return 0;
    }
    default:
        break;
    }
    LRESULT lRes = 0;
    // Everything not handled above goes to the pop-up's manager, then to the window base.
    if (m_pm.MessageHandler(uMsg, wParam, lParam, lRes))
        return lRes;
    return CWindowWnd::HandleMessage(uMsg, wParam, lParam);
}

void CComboWnd::OnFinalMessage(HWND)
{
    // A pop-up destroyed with its owner window never saw WM_CLOSE: its
    // items come back here, before its manager goes.
    ReturnItems();
    // The combo forgets the pop-up and its pushed look before the object frees itself; nothing may
    // use this object after the delete.
    m_pOwner->m_pWindow = nullptr;
    m_pOwner->m_uButtonState &= ~CComboUI::kPushed;
    m_pOwner->Invalidate();
    delete this;
}

} // namespace SkinUI
