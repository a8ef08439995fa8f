/*
 * Runs a menu's pop-up window from opening to its end. Init registers the window with the
 * process-wide observer and creates it. OnCreate then builds a top-level menu from its skin
 * document, or moves the owning item's nested items into a new list, and places the window. Focus
 * leaving every menu window closes them all, and Escape or Left closes only this one. A close
 * gives borrowed items back, and OnFinalMessage hides them, unlinks the item and frees a sub-menu.
 */
#include "SkinUI/control/MenuWnd.h"

#include "SkinUI/control/MenuElementUI.h"
#include "SkinUI/control/MenuUI.h"

#include <algorithm>
#include <cassert>
#include <cwchar>

namespace SkinUI {

namespace {

bool IsMenuItem(CControlUI* pControl)
{
    return pControl && pControl->GetInterface(L"MenuElement") != nullptr;
}

// The work area of the monitor a window is on.
RECT WorkAreaOf(HWND hWnd)
{
    // Zeroed, with cbSize set, as GetMonitorInfoW requires; a window off every monitor falls back
    // to the primary one.
    MONITORINFO oMonitor = {};
    oMonitor.cbSize = sizeof(oMonitor);
    ::GetMonitorInfoW(::MonitorFromWindow(hWnd, MONITOR_DEFAULTTOPRIMARY), &oMonitor);
    return oMonitor.rcWork;
}

} // namespace

CMenuWnd::CMenuWnd()
    : m_BasedPoint{0, 0},
      m_xml(L""),
      m_pOwner(nullptr),
      m_pLayout(nullptr),
      m_dwAlignment(eMenuAlignment_Left | eMenuAlignment_Top),
      m_bItemsReturned(false),
      m_bSubMenu(false)
{
}

CMenuWnd::~CMenuWnd()
{
    // A top-level menu's creator may free it without waiting for the
    // window's end.
    RemoveObserver();
    // A window still open is destroyed here; its end then runs OnFinalMessage, which deletes
    // nothing for a top-level menu.
    if (::IsWindow(m_hWnd))
        ::DestroyWindow(m_hWnd);
}

ContextMenuObserver& CMenuWnd::GetGlobalContextMenuObserver()
{
    static ContextMenuObserver s_context_menu_observer;
    return s_context_menu_observer;
}

LPCWSTR CMenuWnd::GetWindowClassName() const
{
    return L"SkinMenuWnd";
}

void CMenuWnd::Init(CMenuElementUI* pOwner, STRINGorID xml, POINT point, CPaintManagerUI* pMainPaintManager,
                    MenuCheckInfo* pMenuCheckInfo, DWORD dwAlignment)
{
    m_BasedPoint = point;
    m_pOwner = pOwner;
    m_bSubMenu = pOwner != nullptr;
    m_pLayout = nullptr;
    m_xml = xml;
    m_dwAlignment = dwAlignment;

    ContextMenuObserver& observer = GetGlobalContextMenuObserver();
    // Only a top-level menu sets what the chain shares; a sub-menu uses the manager and check map
    // stored by its top-level menu.
    if (!pOwner) {
        observer.SetManger(pMainPaintManager);
        if (pMenuCheckInfo)
            observer.SetMenuCheckInfo(pMenuCheckInfo);
    }
    observer.AddReceiver(this);

    HWND hWndParent = nullptr;
    // A sub-menu's window gets the window showing its item as parent, so GetParent leads up the
    // chain, as kCloseBelow needs.
    if (m_pOwner)
        hWndParent = m_pOwner->GetManager()->GetPaintWindow();
    else if (pMainPaintManager)
        hWndParent = pMainPaintManager->GetPaintWindow();
    Create(hWndParent, L"", WS_POPUP, WS_EX_TOOLWINDOW | WS_EX_TOPMOST, RECT{0, 0, 0, 0});

    // The application's window keeps its active caption while the menu
    // has the focus.
    HWND hWndRoot = m_hWnd;
    while (HWND hWndUp = ::GetParent(hWndRoot))
        hWndRoot = hWndUp;
    ::ShowWindow(m_hWnd, SW_SHOW);
    ::SendMessageW(hWndRoot, WM_NCACTIVATE, TRUE, 0);
}

CMenuUI* CMenuWnd::GetMenuUI()
{
    return static_cast<CMenuUI*>(m_pm.GetRoot());
}

LRESULT CMenuWnd::OnCreate(UINT, WPARAM, LPARAM, BOOL&)
{
    if (m_pOwner) {
        LONG_PTR styleValue = ::GetWindowLongPtrW(m_hWnd, GWL_STYLE);
        styleValue &= ~static_cast<LONG_PTR>(WS_CAPTION);
        ::SetWindowLongPtrW(m_hWnd, GWL_STYLE, styleValue | WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
        RECT rcClient;
        ::GetClientRect(m_hWnd, &rcClient);
        ::SetWindowPos(m_hWnd, nullptr, rcClient.left, rcClient.top, rcClient.right - rcClient.left,
                       rcClient.bottom - rcClient.top, SWP_FRAMECHANGED);

        m_pm.Init(m_hWnd);
        CPaintManagerUI* pOwnerManager = m_pOwner->GetManager();
        m_pLayout = new CMenuUI;
        // The list takes its resources from the item's manager, then joins this window's manager.
        m_pm.UseParentResource(pOwnerManager);
        m_pLayout->SetManager(&m_pm, nullptr, true);
        if (LPCWSTR pDefaultAttributes = pOwnerManager->GetDefaultAttributeList(L"Menu"))
            m_pLayout->ApplyAttributeList(pDefaultAttributes);
        // The items stay the item's: the layout only shows them.
        m_pLayout->SetAutoDestroy(false);
        // Each nested menu item moves into the list; CMenuUI::Add hides that item's own nested
        // items, which belong to a deeper sub-menu.
        for (int i = 0; i < m_pOwner->GetCount(); ++i) {
            CControlUI* pChild = m_pOwner->GetItemAt(i);
            if (!IsMenuItem(pChild))
                continue;
            static_cast<CMenuElementUI*>(pChild)->SetOwner(m_pLayout);
            m_pLayout->Add(pChild);
        }
        // The shadow's settings come from the item's window, but it stays hidden until the window
        // has been placed.
        pOwnerManager->GetShadow()->CopyShadow(m_pm.GetShadow());
        m_pm.GetShadow()->ShowShadow(false);
        m_pm.AttachDialog(m_pLayout);
        m_pm.AddNotifier(this);
        ResizeSubMenu();
    } else {
        m_pm.Init(m_hWnd);
        CDialogBuilder builder;
        CControlUI* pRoot = builder.Create(m_xml, nullptr, this, &m_pm);
        m_pm.GetShadow()->ShowShadow(false);
        m_pm.AttachDialog(pRoot);
        m_pm.AddNotifier(this);
        ResizeMenu();
    }
    // The shadow appears once the menu stands where it opens.
    m_pm.GetShadow()->ShowShadow(true);
    m_pm.GetShadow()->Create(&m_pm);
    return 0;
}

void CMenuWnd::ResizeMenu()
{
    CControlUI* pRoot = m_pm.GetRoot();
    if (!pRoot)
        return;
    const RECT rcWork = WorkAreaOf(m_hWnd);
    const SIZE szAvailable = {rcWork.right - rcWork.left, rcWork.bottom - rcWork.top};
    const SIZE szEstimate = pRoot->EstimateSize(szAvailable);
    m_pm.SetInitSize(szEstimate.cx, szEstimate.cy);
    const SIZE szInit = m_pm.GetInitSize();

    // The alignment bits choose which corner sits on the point. For a 200x150 menu at (500,300),
    // Right and Bottom give (300,150)-(500,300); the default Left and Top give
    // (500,300)-(700,450).
    RECT rc = {m_BasedPoint.x, m_BasedPoint.y, m_BasedPoint.x + szInit.cx, m_BasedPoint.y + szInit.cy};
    if (m_dwAlignment & eMenuAlignment_Right) {
        rc.right = m_BasedPoint.x;
        rc.left = rc.right - szInit.cx;
    }
    if (m_dwAlignment & eMenuAlignment_Bottom) {
        rc.bottom = m_BasedPoint.y;
        rc.top = rc.bottom - szInit.cy;
    }
    ::SetForegroundWindow(m_hWnd);
    ::MoveWindow(m_hWnd, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, FALSE);
    auto* pRootContainer = dynamic_cast<CContainerUI*>(pRoot);
    // The root's top and bottom inset is added to the height, because the menu list's size leaves
    // it out.
    const RECT rcInset = pRootContainer ? pRootContainer->GetInset() : RECT{0, 0, 0, 0};
    ::SetWindowPos(m_hWnd, HWND_TOPMOST, rc.left, rc.top, rc.right - rc.left,
                   rc.bottom - rc.top + rcInset.top + rcInset.bottom, SWP_SHOWWINDOW);
}

void CMenuWnd::ResizeSubMenu()
{
    // Pass 1: the menu's size, from the item's nested items.
    RECT rcOwner = m_pOwner->GetPos();
    const RECT rcWork = WorkAreaOf(m_hWnd);
    const SIZE szAvailable = {rcWork.right - rcWork.left, rcWork.bottom - rcWork.top};
    int cxFixed = 0;
    int cyFixed = 0;
    // Every nested menu item counts, whatever its visibility: the height is their sum and the
    // width is the widest.
    for (int i = 0; i < m_pOwner->GetCount(); ++i) {
        CControlUI* pChild = m_pOwner->GetItemAt(i);
        if (!IsMenuItem(pChild))
            continue;
        const SIZE sz = pChild->EstimateSize(szAvailable);
        cyFixed += sz.cy;
        cxFixed = std::max<int>(cxFixed, sz.cx);
    }

    // Pass 2: beside the parent menu, level with the item, on the right.
    HWND hWndParent = m_pOwner->GetManager()->GetPaintWindow();
    RECT rcWindow;
    ::GetWindowRect(hWndParent, &rcWindow);
    // Level with the item and as tall as its items, mapped to the screen; the width is the widest
    // item plus 2.
    RECT rc = rcOwner;
    rc.bottom = rc.top + cyFixed;
    ::MapWindowPoints(hWndParent, HWND_DESKTOP, reinterpret_cast<POINT*>(&rc), 2);
    rc.left = rcWindow.right;
    rc.right = rc.left + cxFixed + 2;

    // Pass 3: the side the chain already opens to. A chain that turned left
    // (or up) keeps going that way.
    bool bReachBottom = false;
    bool bReachRight = false;
    // Receivers come oldest first. Take a top-level menu at x 100 to 300 and a sub-menu that
    // turned left to x 0 to 100: a third level finds the top-level left edge, 100, not below its
    // parent's right edge, 100, and opens to its parent's left. The walk stops at the parent, and
    // the flags keep the last menu's result.
    for (auto* pReceiver : GetGlobalContextMenuObserver().Receivers()) {
        auto* pMenu = dynamic_cast<CMenuWnd*>(pReceiver);
        if (!pMenu || !pMenu->GetHWND())
            continue;
        RECT rcTemp;
        ::GetWindowRect(pMenu->GetHWND(), &rcTemp);
        bReachRight = rcTemp.left >= rcWindow.right;
        bReachBottom = rcTemp.top >= rcWindow.bottom;
        if (pMenu->GetHWND() == hWndParent || bReachBottom || bReachRight)
            break;
    }
    if (bReachBottom) {
        rc.bottom = rcWindow.top;
        rc.top = rc.bottom - cyFixed;
    }
    if (bReachRight) {
        rc.right = rcWindow.left;
        rc.left = rc.right - cxFixed;
    }

    // Pass 4: inside the work area.
    if (rc.bottom > rcWork.bottom) {
        rc.bottom = rc.top;
        rc.top = rc.bottom - cyFixed;
    }
    if (rc.right > rcWork.right) {
        rc.right = rcWindow.left;
        rc.left = rc.right - cxFixed;
    }
    // After those flips, a top above the work area goes back to the item's top, and a left edge
    // past the work area goes back to the parent's right side.
    if (rc.top < rcWork.top) {
        rc.top = rcOwner.top;
        rc.bottom = rc.top + cyFixed;
    }
    if (rc.left < rcWork.left) {
        rc.left = rcWindow.right;
        rc.right = rc.left + cxFixed;
    }

    const RECT rcInset = m_pLayout->GetInset();
    ::MoveWindow(m_hWnd, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top + rcInset.top + rcInset.bottom,
                 FALSE);
}

LRESULT CMenuWnd::OnSize(UINT, WPARAM, LPARAM, BOOL&)
{
    if (!::IsIconic(m_hWnd)) {
        const SIZE szRoundCorner = m_pm.GetRoundCorner();
        RECT rcWnd;
        ::GetWindowRect(m_hWnd, &rcWnd);
        ::OffsetRect(&rcWnd, -rcWnd.left, -rcWnd.top);
        // One more pixel right and down, because the region stops short of its right and bottom
        // edges.
        rcWnd.right++;
        rcWnd.bottom++;
        // The window takes the region.
        HRGN hRgn = ::CreateRoundRectRgn(rcWnd.left, rcWnd.top, rcWnd.right, rcWnd.bottom, szRoundCorner.cx,
                                         szRoundCorner.cy);
        ::SetWindowRgn(m_hWnd, hRgn, TRUE);
    }
    return 0;
}

LRESULT CMenuWnd::OnKillFocus(UINT, WPARAM wParam, LPARAM, BOOL&)
{
    HWND hFocusWnd = reinterpret_cast<HWND>(wParam);
    // Focus passing to another menu window keeps everything open; focus going anywhere else closes
    // every menu.
    for (auto* pReceiver : GetGlobalContextMenuObserver().Receivers()) {
        auto* pMenu = dynamic_cast<CMenuWnd*>(pReceiver);
        if (pMenu && pMenu->GetHWND() && pMenu->GetHWND() == hFocusWnd)
            return 0;
    }
    GetGlobalContextMenuObserver().RBroadcast(ContextMenuParam{ContextMenuParam::kCloseAll, m_hWnd});
    return 0;
}

void CMenuWnd::ReturnItems(bool bFocus)
{
    // Top-level menus borrow nothing. The flag stops a close followed by the window's end from
    // giving the items back twice.
    if (!m_pOwner || m_bItemsReturned)
        return;
    m_bItemsReturned = true;
    // The item goes back to its own window's manager and parent, and its position is set again
    // there.
    m_pOwner->SetManager(m_pOwner->GetManager(), m_pOwner->GetParent(), false);
    m_pOwner->SetPos(m_pOwner->GetPos());
    if (bFocus)
        m_pOwner->SetFocus();
}

void CMenuWnd::ForgetOwner()
{
    // The items go with their item: the layout must not show them any more.
    if (m_pLayout)
        m_pLayout->RemoveAll();
    m_pOwner = nullptr;
}

LRESULT CMenuWnd::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    BOOL bHandled = TRUE;
    switch (uMsg) {
    case WM_CREATE:
        return OnCreate(uMsg, wParam, lParam, bHandled);
    case WM_SIZE:
        OnSize(uMsg, wParam, lParam, bHandled);
        break;
    case WM_KILLFOCUS:
        OnKillFocus(uMsg, wParam, lParam, bHandled);
        break;
    case WM_KEYDOWN:
        // Escape or Left closes this window only; its parent menu stays open.
        if (wParam == VK_ESCAPE || wParam == VK_LEFT)
            Close(1);
        break;
    case WM_CLOSE:
        // The items go back and the item gets the focus before the close reaches the manager and
        // the base window.
        ReturnItems(true);
        break;
    case WM_CONTEXTMENU:
    // Right-button messages are swallowed and reach neither the menu's controls nor the default
    // handling.
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
        return 0;
    default:
        break;
    }
    LRESULT lRes = 0;
    // Until OnCreate calls Init, the manager has no paint window, so early messages go straight to
    // the base class.
    if (m_pm.GetPaintWindow() && m_pm.MessageHandler(uMsg, wParam, lParam, lRes))
        return lRes;
    return CWindowWnd::HandleMessage(uMsg, wParam, lParam);
}

int CMenuWnd::Receive(ContextMenuParam param)
{
    switch (param.wParam) {
    case ContextMenuParam::kCloseAll:
        Close(1);
        break;
    case ContextMenuParam::kCloseBelow: {
        // Walks up from this window's parent. A match anywhere above closes it, so a broadcast
        // naming one menu closes every sub-menu opened below it.
        HWND hParent = ::GetParent(m_hWnd);
        while (hParent) {
            if (hParent == param.hWnd) {
                Close(1);
                break;
            }
            hParent = ::GetParent(hParent);
        }
        break;
    }
    default:
        break;
    }
    return 1;
}

void CMenuWnd::Notify(TNotifyUI& msg)
{
    CPaintManagerUI* pManager = GetGlobalContextMenuObserver().GetManager();
    // Only clicks and value changes reach the window the menu belongs to; with no manager stored,
    // nothing is passed on.
    if (pManager && (msg.type == L"click" || msg.type == L"valuechanged"))
        pManager->SendNotify(msg, false);
}

CControlUI* CMenuWnd::CreateControl(LPCWSTR pstrClassName)
{
    if (::lstrcmpiW(pstrClassName, L"Menu") == 0)
        return new CMenuUI;
    if (::lstrcmpiW(pstrClassName, L"MenuElement") == 0)
        return new CMenuElementUI;
    return nullptr;
}

void CMenuWnd::OnFinalMessage(HWND)
{
    // Leaves the observer first, so no later broadcast reaches a window that is ending.
    RemoveObserver();
    if (m_pOwner) {
        // A window destroyed without being closed (with the window that
        // owns it) has not given its items back: their manager is going.
        ReturnItems(false);
        // The nested items get the item's parent as owner again and are hidden, as they were
        // before the sub-menu opened.
        for (int i = 0; i < m_pOwner->GetCount(); ++i) {
            CControlUI* pChild = m_pOwner->GetItemAt(i);
            if (!IsMenuItem(pChild))
                continue;
            static_cast<CMenuElementUI*>(pChild)->SetOwner(m_pOwner->GetParent());
            pChild->SetVisible(false);
            pChild->SetInternVisible(false);
        }
        // Unlinked from the item so it can open a new sub-menu, then repainted.
        m_pOwner->m_pWindow = nullptr;
        m_pOwner->m_uButtonState &= ~0x10u;
        m_pOwner->Invalidate();
        m_pOwner = nullptr;
    }
    // A sub-menu frees itself; a top-level menu's object is its creator's.
    if (m_bSubMenu) {
        m_hWnd = nullptr;
        delete this;
    }
}

} // namespace SkinUI
