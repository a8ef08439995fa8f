/*
 * Handles the window messages of a windowed ActiveX object's child window, and runs the object's
 * verbs with this window as parent. The path runs from the window to its site (m_pOwner), then to
 * the site's host, whose GetControl hands back the object with a reference. Init sets the owner
 * before the window is created, so messages during creation already see the site.
 */
#include "SkinUI/control/ActiveXWnd.h"

#include "SkinUI/control/ActiveXCtrl.h"
#include "SkinUI/control/ActiveXUI.h"

namespace SkinUI {

CActiveXWnd::CActiveXWnd()
    : m_pOwner(nullptr)
{
}

HWND CActiveXWnd::Init(CActiveXCtrl* pOwner, HWND hWndParent)
{
    m_pOwner = pOwner;
    const RECT rcEmpty = {0, 0, 0, 0};
    return Create(hWndParent, L"UIActiveX", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, rcEmpty);
}

LPCWSTR CActiveXWnd::GetWindowClassName() const
{
    return L"ActiveXWnd";
}

void CActiveXWnd::OnFinalMessage(HWND) {}

// The host's GetControl adds a reference, which is released after the verb. A missing site, host
// or object gives E_UNEXPECTED. If the site gives no client site, the verb runs without one, given
// the host's position as the object's rectangle.
HRESULT CActiveXWnd::DoVerb(LONG iVerb)
{
    if (!m_pOwner || !m_pOwner->m_pOwner)
        return E_UNEXPECTED;
    CActiveXUI* pHost = m_pOwner->m_pOwner;
    IOleObject* pObject = nullptr;
    pHost->GetControl(IID_IOleObject, reinterpret_cast<LPVOID*>(&pObject));
    if (!pObject)
        return E_UNEXPECTED;
    IOleClientSite* pClientSite = nullptr;
    m_pOwner->QueryInterface(IID_IOleClientSite, reinterpret_cast<void**>(&pClientSite));
    const RECT rcItem = pHost->GetPos();
    HRESULT hr = pObject->DoVerb(iVerb, nullptr, pClientSite, 0, m_hWnd, &rcItem);
    if (pClientSite)
        pClientSite->Release();
    pObject->Release();
    return hr;
}

LRESULT CActiveXWnd::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    // A window with no site gets only the default handling.
    if (!m_pOwner)
        return CWindowWnd::HandleMessage(uMsg, wParam, lParam);
    switch (uMsg) {
    case WM_ERASEBKGND:
        // An object that draws itself needs no background first.
        if (m_pOwner->m_pViewObject)
            return 1;
        break;
    case WM_SETFOCUS:
        m_pOwner->m_bFocused = true;
        // Focus asks for UI activation only while the site's flag says the object is not UI-active
        // yet.
        if (!m_pOwner->m_bUIActivated)
            DoVerb(OLEIVERB_UIACTIVATE);
        break;
    case WM_KILLFOCUS: m_pOwner->m_bFocused = false; break;
    case WM_PAINT: {
        // The object paints its own window.
        PAINTSTRUCT ps;
        ::BeginPaint(m_hWnd, &ps);
        ::EndPaint(m_hWnd, &ps);
        return 0;
    }
    case WM_MOUSEACTIVATE: {
        IOleObject* pObject = nullptr;
        if (m_pOwner->m_pOwner)
            m_pOwner->m_pOwner->GetControl(IID_IOleObject, reinterpret_cast<LPVOID*>(&pObject));
        DWORD dwMiscStatus = 0;
        if (pObject) {
            pObject->GetMiscStatus(DVASPECT_CONTENT, &dwMiscStatus);
            pObject->Release();
        }
        // An object that never becomes UI-active keeps the click from
        // activating anything.
        if (!pObject || (dwMiscStatus & OLEMISC_NOUIACTIVATE))
            return 0;
        // A click on an object that may become UI-active first makes it in-place active if it is
        // not already, then falls through to the default handling.
        if (!m_pOwner->m_bInPlaceActive)
            DoVerb(OLEIVERB_INPLACEACTIVATE);
        break;
    }
    // Wheel messages are swallowed and never reach the default handling.
    case WM_MOUSEWHEEL: return 0;
    default: break;
    }
    return CWindowWnd::HandleMessage(uMsg, wParam, lParam);
}

} // namespace SkinUI
