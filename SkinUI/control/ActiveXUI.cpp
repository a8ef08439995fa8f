#include "SkinUI/control/ActiveXUI.h"

#include "SkinUI/control/ActiveXCtrl.h"
#include "SkinUI/control/ActiveXWnd.h"
#include "SkinUI/core/AttributeTable.h"
#include "SkinUI/window/PaintManagerUI.h"

#include <cwchar>

namespace SkinUI {

CActiveXUI::CActiveXUI()
    : m_clsid(GUID_NULL), m_bCreated(false), m_bDelayCreate(true), m_pUnk(nullptr), m_pControl(nullptr),
      m_hwndHost(nullptr)
{
}

CActiveXUI::~CActiveXUI()
{
    CActiveXUI::ReleaseControl();
}

LPCWSTR CActiveXUI::GetClass() const
{
    return L"ActiveXUI";
}

LPVOID CActiveXUI::GetInterface(LPCWSTR pstrName)
{
    if (pstrName && wcscmp(pstrName, L"ActiveX") == 0)
        return static_cast<CActiveXUI*>(this);
    return CControlUI::GetInterface(pstrName);
}

bool CActiveXUI::CreateControl(LPCWSTR pstrCLSID)
{
    CLSID clsid = GUID_NULL;
    if (pstrCLSID) {
        OLECHAR szCLSID[100] = {0};
        wcsncpy(szCLSID, pstrCLSID, 99);
        if (szCLSID[0] == L'{')
            ::CLSIDFromString(szCLSID, &clsid);
        else
            ::CLSIDFromProgID(szCLSID, &clsid);
    }
    return CreateControl(clsid);
}

bool CActiveXUI::CreateControl(const CLSID clsid)
{
    if (clsid == GUID_NULL)
        return false;
    m_clsid = clsid;
    m_bCreated = false;
    if (!m_bDelayCreate)
        DoCreateControl();
    return true;
}

void CActiveXUI::SetModuleName(LPCWSTR pstrText)
{
    m_sModuleName = pstrText;
}

void CActiveXUI::SetDelayCreate(bool bDelayCreate)
{
    if (m_bDelayCreate == bDelayCreate)
        return;
    if (!bDelayCreate && !m_bCreated && m_clsid != GUID_NULL)
        DoCreateControl();
    m_bDelayCreate = bDelayCreate;
}

HWND CActiveXUI::GetPaintWindow() const
{
    return m_pManager ? m_pManager->GetPaintWindow() : nullptr;
}

HRESULT CActiveXUI::GetControl(const IID iid, LPVOID* ppRet)
{
    if (!ppRet)
        return E_POINTER;
    *ppRet = nullptr;
    if (!m_pUnk)
        return E_PENDING;
    return m_pUnk->QueryInterface(iid, ppRet);
}

void CActiveXUI::ReleaseControl()
{
    m_hwndHost = nullptr;
    // The object lets its site go before it is closed and released.
    if (m_pUnk) {
        IObjectWithSite* pObjectWithSite = nullptr;
        m_pUnk->QueryInterface(IID_IObjectWithSite, reinterpret_cast<void**>(&pObjectWithSite));
        if (pObjectWithSite) {
            pObjectWithSite->SetSite(nullptr);
            pObjectWithSite->Release();
        }
        m_pUnk->Close(OLECLOSE_NOSAVE);
        m_pUnk->SetClientSite(nullptr);
        m_pUnk->Release();
        m_pUnk = nullptr;
    }
    // The site may live on in the object's references; without its owner
    // it answers E_UNEXPECTED.
    if (m_pControl) {
        m_pControl->m_pOwner = nullptr;
        m_pControl->Release();
        m_pControl = nullptr;
    }
    if (m_pManager)
        m_pManager->RemoveMessageFilter(this);
}

bool CActiveXUI::DoCreateControl()
{
    ReleaseControl();
    m_bCreated = true;
    // Objects come from the registry or a module's class factory through
    // COM, which this platform does not have: nothing is created, so
    // "showactivex" is never sent and no object is activated in place.
    return false;
}

bool CActiveXUI::HostObject(IUnknown* pCreated)
{
    if (!pCreated)
        return false;
    // Pass 1: the object must be an embedded object.
    HRESULT hr = pCreated->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(&m_pUnk));
    pCreated->Release();
    if (FAILED(hr) || !m_pUnk) {
        m_pUnk = nullptr;
        return false;
    }

    // Pass 2: a site, initialisation, and the client site on the side the
    // object asks for.
    m_pControl = new CActiveXCtrl(this);
    DWORD dwMiscStatus = 0;
    m_pUnk->GetMiscStatus(DVASPECT_CONTENT, &dwMiscStatus);
    IOleClientSite* pClientSite = nullptr;
    m_pControl->QueryInterface(IID_IOleClientSite, reinterpret_cast<void**>(&pClientSite));
    const bool bSiteFirst = (dwMiscStatus & OLEMISC_SETCLIENTSITEFIRST) != 0;
    if (bSiteFirst)
        m_pUnk->SetClientSite(pClientSite);
    IPersistStreamInit* pPersistStreamInit = nullptr;
    m_pUnk->QueryInterface(IID_IPersistStreamInit, reinterpret_cast<void**>(&pPersistStreamInit));
    if (pPersistStreamInit) {
        hr = pPersistStreamInit->InitNew();
        pPersistStreamInit->Release();
        if (FAILED(hr)) {
            pClientSite->Release();
            return false;
        }
    }
    if (!bSiteFirst)
        m_pUnk->SetClientSite(pClientSite);

    // Pass 3: the best view of the object the site can draw it through.
    const IID* const viewIds[] = {&IID_IViewObjectEx, &IID_IViewObject2, &IID_IViewObject};
    for (const IID* viewId : viewIds) {
        hr = m_pUnk->QueryInterface(*viewId, reinterpret_cast<void**>(&m_pControl->m_pViewObject));
        if (SUCCEEDED(hr))
            break;
        m_pControl->m_pViewObject = nullptr;
    }
    m_pUnk->SetHostNames(L"UIActiveX", nullptr);

    // Pass 4: activation in place, which calls back into the site.
    if (m_pManager)
        m_pManager->SendNotify(this, L"showactivex", 0, 0, false);
    if ((dwMiscStatus & OLEMISC_INVISIBLEATRUNTIME) == 0) {
        const RECT rcItem = m_rcItem;
        hr = m_pUnk->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, pClientSite, 0,
                            GetPaintWindow(), &rcItem);
    }
    IObjectWithSite* pObjectWithSite = nullptr;
    m_pUnk->QueryInterface(IID_IObjectWithSite, reinterpret_cast<void**>(&pObjectWithSite));
    if (pObjectWithSite) {
        pObjectWithSite->SetSite(static_cast<IOleClientSite*>(m_pControl));
        pObjectWithSite->Release();
    }
    pClientSite->Release();
    return SUCCEEDED(hr);
}

void CActiveXUI::SetPos(RECT rc)
{
    CControlUI::SetPos(rc);
    if (!m_bCreated)
        DoCreateControl();
    if (!m_pUnk || !m_pControl)
        return;

    // The object's extent is in HIMETRIC (0.01 mm) at the screen's pixel
    // density.
    SIZEL hmSize = {0, 0};
    HDC hScreen = ::GetDC(nullptr);
    hmSize.cx = ::MulDiv(2540, m_rcItem.right - m_rcItem.left, ::GetDeviceCaps(hScreen, LOGPIXELSX));
    hmSize.cy = ::MulDiv(2540, m_rcItem.bottom - m_rcItem.top, ::GetDeviceCaps(hScreen, LOGPIXELSY));
    ::ReleaseDC(nullptr, hScreen);
    m_pUnk->SetExtent(DVASPECT_CONTENT, &hmSize);

    if (m_pControl->m_pInPlaceObject) {
        const RECT rcObject = m_pControl->ObjectRect();
        m_pControl->m_pInPlaceObject->SetObjectRects(&rcObject, &rcObject);
    }
    if (!m_pControl->m_bWindowless && m_pControl->m_pWindow) {
        ::MoveWindow(m_pControl->m_pWindow->GetHWND(), m_rcItem.left, m_rcItem.top, m_rcItem.right - m_rcItem.left,
                     m_rcItem.bottom - m_rcItem.top, TRUE);
    }
}

void CActiveXUI::DoPaint(HDC hDC, const RECT& rcPaint)
{
    // The host draws nothing of its own: no background, image, text or
    // border. A windowless object draws itself here; a windowed one paints
    // its own window.
    if (!::IntersectRect(&m_rcPaint, &rcPaint, &m_rcItem))
        return;
    if (m_pControl && m_pControl->m_bWindowless && m_pControl->m_pViewObject) {
        m_pControl->m_pViewObject->Draw(DVASPECT_CONTENT, -1, nullptr, nullptr, nullptr, hDC,
                                        reinterpret_cast<const RECTL*>(&m_rcItem),
                                        reinterpret_cast<const RECTL*>(&m_rcItem), nullptr, 0);
    }
}

void CActiveXUI::SetVisible(bool bVisible)
{
    CControlUI::SetVisible(bVisible);
    ShowHostWindow();
}

void CActiveXUI::SetInternVisible(bool bVisible)
{
    CControlUI::SetInternVisible(bVisible);
    ShowHostWindow();
}

void CActiveXUI::ShowHostWindow()
{
    // A windowless object simply stops being painted.
    if (m_hwndHost && m_pControl && !m_pControl->m_bWindowless)
        ::ShowWindow(m_hwndHost, IsVisible() ? SW_SHOW : SW_HIDE);
}

void CActiveXUI::SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue)
{
    using namespace attribute;
    static constexpr auto kAttributes = MakeAttributeTable<CActiveXUI>({
        {L"clsid", [](CActiveXUI& self, LPCWSTR value) { self.CreateControl(value); }},
        {L"modulename", Text<&CActiveXUI::SetModuleName>},
        {L"delaycreate", Bool<&CActiveXUI::SetDelayCreate>},
    });
    if (!kAttributes.Apply(*this, pstrName, pstrValue))
        CControlUI::SetAttribute(pstrName, pstrValue);
}

LRESULT CActiveXUI::MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& bHandled)
{
    // Only an object active in place without a window of its own takes
    // messages from the paint window.
    if (!m_pControl || !m_pControl->m_bInPlaceActive || !m_pControl->m_bWindowless ||
        !m_pControl->m_pInPlaceObject)
        return 0;
    // The mouse messages up to WM_XBUTTONDBLCLK; the horizontal wheel is
    // not among them.
    const bool bMouse = uMsg >= WM_MOUSEFIRST && uMsg <= WM_XBUTTONDBLCLK;
    if (bMouse && !IsMouseEnabled())
        return 0;

    // Which messages pass, and whether the paint manager may go on with
    // them afterwards.
    bool bWasHandled = true;
    if (bMouse || uMsg == WM_SETCURSOR) {
        // The object takes the mouse where it is hit, or everywhere while
        // it holds the capture.
        DWORD dwHitResult = m_pControl->m_bCaptured ? HITRESULT_HIT : HITRESULT_OUTSIDE;
        if (dwHitResult == HITRESULT_OUTSIDE && m_pControl->m_pViewObject) {
            IViewObjectEx* pViewEx = nullptr;
            m_pControl->m_pViewObject->QueryInterface(IID_IViewObjectEx, reinterpret_cast<void**>(&pViewEx));
            if (pViewEx) {
                const POINT ptMouse = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
                pViewEx->QueryHitPoint(DVASPECT_CONTENT, &m_rcItem, ptMouse, 0, &dwHitResult);
                pViewEx->Release();
            }
        }
        if (dwHitResult != HITRESULT_HIT)
            return 0;
        // The paint manager still sets its own cursor.
        if (uMsg == WM_SETCURSOR)
            bWasHandled = false;
    } else if (uMsg >= WM_KEYFIRST && uMsg <= WM_KEYLAST) {
        if (!IsFocused())
            return 0;
    } else if (uMsg == WM_HELP || uMsg == WM_CONTEXTMENU) {
        bWasHandled = false;
    } else {
        return 0;
    }

    LRESULT lResult = 0;
    auto* pWindowless = static_cast<IOleInPlaceObjectWindowless*>(m_pControl->m_pInPlaceObject);
    if (pWindowless->OnWindowMessage(uMsg, wParam, lParam, &lResult) == S_OK)
        bHandled = bWasHandled;
    return lResult;
}

} // namespace SkinUI
