/*
 * Acts as the site through which one hosted ActiveX object calls back into its CActiveXUI owner:
 * the object asks here for windows, DCs, focus, capture and invalidation, and nearly all of it is
 * routed to the owner's host window. In-place activation decides which window that is. A
 * windowless object draws into the paint window and gets its messages through the owner's message
 * filter, while a windowed one gets a CActiveXWnd child that becomes the host window. The owner
 * fills the view object and clears m_pOwner when it lets the object go, after which calls that
 * need it fail. Deactivation, or the last Release, takes down the child window and the held
 * interfaces.
 */
#include "SkinUI/control/ActiveXCtrl.h"

#include "SkinUI/control/ActiveXEnum.h"
#include "SkinUI/control/ActiveXFrameWnd.h"
#include "SkinUI/control/ActiveXUI.h"
#include "SkinUI/control/ActiveXWnd.h"
#include "SkinUI/window/PaintManagerUI.h"

#include <cassert>

namespace SkinUI {

// The count starts at one for the owner's reference; every other field stays empty until the
// object calls in or the owner fills the view object.
CActiveXCtrl::CActiveXCtrl(CActiveXUI* pOwner)
    : m_dwRef(1),
      m_pOwner(pOwner),
      m_pWindow(nullptr),
      m_pUnkSite(nullptr),
      m_pViewObject(nullptr),
      m_pInPlaceObject(nullptr),
      m_hAccel(nullptr),
      m_bLocked(false),
      m_bFocused(false),
      m_bCaptured(false),
      m_bUIActivated(false),
      m_bInPlaceActive(false),
      m_bWindowless(false)
{
}

// Runs only from Release at a count of zero, when the owner may already be cleared;
// DestroyActiveXWnd allows for that, and each held interface is let go once.
CActiveXCtrl::~CActiveXCtrl()
{
    DestroyActiveXWnd();
    if (m_pUnkSite)
        m_pUnkSite->Release();
    if (m_pViewObject)
        m_pViewObject->Release();
    if (m_pInPlaceObject)
        m_pInPlaceObject->Release();
    if (m_hAccel)
        ::DestroyAcceleratorTable(m_hAccel);
}

// IUnknown.

STDMETHODIMP CActiveXCtrl::QueryInterface(REFIID riid, void** ppvObject)
{
    if (!ppvObject)
        return E_POINTER;
    *ppvObject = nullptr;
    // These five IIDs share one pointer because IOleInPlaceSiteWindowless derives from
    // IOleInPlaceSiteEx, IOleInPlaceSite and IOleWindow; IUnknown also comes through it, so every
    // IUnknown query returns the same address.
    if (riid == IID_IUnknown || riid == IID_IOleWindow || riid == IID_IOleInPlaceSite ||
        riid == IID_IOleInPlaceSiteEx || riid == IID_IOleInPlaceSiteWindowless)
        *ppvObject = static_cast<IOleInPlaceSiteWindowless*>(this);
    else if (riid == IID_IOleClientSite)
        *ppvObject = static_cast<IOleClientSite*>(this);
    else if (riid == IID_IOleControlSite)
        *ppvObject = static_cast<IOleControlSite*>(this);
    else if (riid == IID_IObjectWithSite)
        *ppvObject = static_cast<IObjectWithSite*>(this);
    else if (riid == IID_IOleContainer)
        *ppvObject = static_cast<IOleContainer*>(this);
    if (!*ppvObject)
        return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) CActiveXCtrl::AddRef()
{
    return ++m_dwRef;
}

// Reaching zero deletes the site, so nothing may touch it after a returned 0.
STDMETHODIMP_(ULONG) CActiveXCtrl::Release()
{
    assert(m_dwRef > 0);
    ULONG lRef = --m_dwRef;
    if (lRef == 0)
        delete this;
    return lRef;
}

// IObjectWithSite.

STDMETHODIMP CActiveXCtrl::SetSite(IUnknown* pUnkSite)
{
    // The new site is taken before the old one goes, so setting the same
    // site again cannot free it on the way.
    if (pUnkSite)
        pUnkSite->AddRef();
    if (m_pUnkSite)
        m_pUnkSite->Release();
    m_pUnkSite = pUnkSite;
    return S_OK;
}

// Answers for the outer site given to SetSite, not for this object; with none set it fails with
// E_FAIL.
STDMETHODIMP CActiveXCtrl::GetSite(REFIID riid, void** ppvSite)
{
    if (!ppvSite)
        return E_POINTER;
    *ppvSite = nullptr;
    if (!m_pUnkSite)
        return E_FAIL;
    return m_pUnkSite->QueryInterface(riid, ppvSite);
}

// IOleClientSite.

STDMETHODIMP CActiveXCtrl::SaveObject()
{
    return E_NOTIMPL;
}

STDMETHODIMP CActiveXCtrl::GetMoniker(DWORD, DWORD, IMoniker** ppmk)
{
    if (ppmk)
        *ppmk = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP CActiveXCtrl::GetContainer(IOleContainer** ppContainer)
{
    if (!ppContainer)
        return E_POINTER;
    *ppContainer = nullptr;
    // A container the outer site offers comes first; this site is one too.
    HRESULT hr = E_NOTIMPL;
    // Example: with an outer site that has no IOleContainer, the first query fails and the second
    // hands out this site itself with one added reference.
    if (m_pUnkSite)
        hr = m_pUnkSite->QueryInterface(IID_IOleContainer, reinterpret_cast<void**>(ppContainer));
    if (FAILED(hr))
        hr = QueryInterface(IID_IOleContainer, reinterpret_cast<void**>(ppContainer));
    return hr;
}

STDMETHODIMP CActiveXCtrl::ShowObject()
{
    if (!m_pOwner)
        return E_UNEXPECTED;
    // No host window would mean the whole screen's DC.
    if (!m_pOwner->m_hwndHost)
        return E_FAIL;
    // The DC is released below on the same window even when no view object is set and nothing is
    // drawn.
    HDC hDC = ::GetDC(m_pOwner->m_hwndHost);
    if (!hDC)
        return E_FAIL;
    if (m_pViewObject) {
        // The item rectangle is already in the host window's coordinates, so it serves as both the
        // bounds and the window bounds.
        const RECT rcItem = m_pOwner->GetPos();
        m_pViewObject->Draw(DVASPECT_CONTENT, -1, nullptr, nullptr, nullptr, hDC,
                            reinterpret_cast<const RECTL*>(&rcItem), reinterpret_cast<const RECTL*>(&rcItem),
                            nullptr, 0);
    }
    ::ReleaseDC(m_pOwner->m_hwndHost, hDC);
    return S_OK;
}

STDMETHODIMP CActiveXCtrl::OnShowWindow(BOOL)
{
    return E_NOTIMPL;
}

STDMETHODIMP CActiveXCtrl::RequestNewObjectLayout()
{
    return E_NOTIMPL;
}

// IOleInPlaceSiteWindowless.

STDMETHODIMP CActiveXCtrl::CanWindowlessActivate()
{
    // Always agreeing lets an object that offers ACTIVATE_WINDOWLESS take the windowless path of
    // OnInPlaceActivateEx.
    return S_OK;
}

STDMETHODIMP CActiveXCtrl::GetCapture()
{
    if (!m_pOwner)
        return E_UNEXPECTED;
    return m_bCaptured ? S_OK : S_FALSE;
}

STDMETHODIMP CActiveXCtrl::SetCapture(BOOL fCapture)
{
    if (!m_pOwner)
        return E_UNEXPECTED;
    // Only the exact value TRUE takes capture; any other value releases it. MessageHandler reads
    // this flag and sends every mouse message to a capturing object.
    m_bCaptured = (fCapture == TRUE);
    if (m_bCaptured)
        ::SetCapture(m_pOwner->m_hwndHost);
    else
        ::ReleaseCapture();
    return S_OK;
}

STDMETHODIMP CActiveXCtrl::GetFocus()
{
    if (!m_pOwner)
        return E_UNEXPECTED;
    return m_bFocused ? S_OK : S_FALSE;
}

STDMETHODIMP CActiveXCtrl::SetFocus(BOOL fFocus)
{
    if (!m_pOwner)
        return E_UNEXPECTED;
    // Gaining focus moves the host control's focus; losing it only clears the flag.
    if (fFocus)
        m_pOwner->SetFocus();
    m_bFocused = (fFocus == TRUE);
    return S_OK;
}

STDMETHODIMP CActiveXCtrl::GetDC(LPCRECT, DWORD grfFlags, HDC* phDC)
{
    if (!phDC)
        return E_POINTER;
    *phDC = nullptr;
    if (!m_pOwner)
        return E_UNEXPECTED;
    if (!m_pOwner->m_hwndHost)
        return E_FAIL;
    *phDC = ::GetDC(m_pOwner->m_hwndHost);
    if (!*phDC)
        return E_FAIL;
    // Fills the object's rectangle with the system window colour through the COLOR_WINDOW + 1
    // brush convention. ObjectRect gives item coordinates for a windowless object in the paint
    // window and an origin of 0,0 inside a child window.
    if (grfFlags & OLEDC_PAINTBKGND) {
        const RECT rcItem = ObjectRect();
        ::FillRect(*phDC, &rcItem, reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1)));
    }
    return S_OK;
}

// Releases against the same host window that GetDC used.
STDMETHODIMP CActiveXCtrl::ReleaseDC(HDC hDC)
{
    if (!m_pOwner)
        return E_UNEXPECTED;
    ::ReleaseDC(m_pOwner->m_hwndHost, hDC);
    return S_OK;
}

STDMETHODIMP CActiveXCtrl::InvalidateRect(LPCRECT pRect, BOOL fErase)
{
    if (!m_pOwner)
        return E_UNEXPECTED;
    if (!m_pOwner->m_hwndHost)
        return E_FAIL;
    return ::InvalidateRect(m_pOwner->m_hwndHost, pRect, fErase) ? S_OK : E_FAIL;
}

STDMETHODIMP CActiveXCtrl::InvalidateRgn(HRGN hRGN, BOOL fErase)
{
    if (!m_pOwner)
        return E_UNEXPECTED;
    // A null window would invalidate every window on the desktop.
    if (!m_pOwner->m_hwndHost)
        return E_FAIL;
    return ::InvalidateRgn(m_pOwner->m_hwndHost, hRGN, fErase) ? S_OK : E_FAIL;
}

// Scrolling and rectangle adjustment are accepted and have no effect on the host window.
STDMETHODIMP CActiveXCtrl::ScrollRect(INT, INT, LPCRECT, LPCRECT)
{
    return S_OK;
}

STDMETHODIMP CActiveXCtrl::AdjustRect(LPRECT)
{
    return S_OK;
}

// Messages the windowless object leaves unhandled get default processing for the host window.
STDMETHODIMP CActiveXCtrl::OnDefWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* plResult)
{
    if (!plResult)
        return E_POINTER;
    if (!m_pOwner)
        return E_UNEXPECTED;
    *plResult = ::DefWindowProcW(m_pOwner->m_hwndHost, msg, wParam, lParam);
    return S_OK;
}

// IOleInPlaceSiteEx.

STDMETHODIMP CActiveXCtrl::OnInPlaceActivateEx(BOOL*, DWORD dwFlags)
{
    // The object must exist. Locking it running keeps it alive while it is active in place.
    // Without ACTIVATE_WINDOWLESS, as when called from OnInPlaceActivate, hr stays E_FAIL and pass
    // 2 runs.
    if (!m_pOwner || !m_pOwner->m_pUnk)
        return E_UNEXPECTED;
    ::OleLockRunning(m_pOwner->m_pUnk, TRUE, FALSE);
    CPaintManagerUI* pManager = m_pOwner->GetManager();
    HRESULT hr = E_FAIL;

    // Pass 1: a windowless object draws into the paint manager's window and
    // takes that window's messages through the host's message filter.
    if (dwFlags & ACTIVATE_WINDOWLESS) {
        m_bWindowless = true;
        IOleInPlaceObjectWindowless* pWindowless = nullptr;
        hr = m_pOwner->m_pUnk->QueryInterface(IID_IOleInPlaceObjectWindowless,
                                              reinterpret_cast<void**>(&pWindowless));
        // SetInPlaceObject keeps the reference the query returned without adding another.
        if (SUCCEEDED(hr))
            SetInPlaceObject(pWindowless);
        // Drawing and messages go to the paint window, whose messages reach the object through the
        // owner's MessageHandler.
        m_pOwner->m_hwndHost = m_pOwner->GetPaintWindow();
        if (pManager)
            pManager->AddMessageFilter(m_pOwner);
    }

    // Pass 2: otherwise (or when the object turns out to have no windowless
    // side) it gets a child window of its own.
    if (FAILED(hr)) {
        m_bWindowless = false;
        // Returns S_OK at once when the child window already exists. On failure the method returns
        // before the in-place flag is touched.
        hr = CreateActiveXWnd();
        if (FAILED(hr))
            return hr;
        IOleInPlaceObject* pInPlace = nullptr;
        hr = m_pOwner->m_pUnk->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(&pInPlace));
        if (SUCCEEDED(hr))
            SetInPlaceObject(pInPlace);
    }

    // Pass 3: the object learns where it is.
    if (m_pInPlaceObject) {
        // Example: an item at 10,20 to 110,70 gives 10,20,110,70 when windowless and 0,0,100,50
        // when windowed.
        const RECT rcItem = ObjectRect();
        m_pInPlaceObject->SetObjectRects(&rcItem, &rcItem);
    }
    // The flag follows the last query's result, and MessageHandler forwards nothing until it is
    // set.
    m_bInPlaceActive = SUCCEEDED(hr);
    return hr;
}

STDMETHODIMP CActiveXCtrl::OnInPlaceDeactivateEx(BOOL)
{
    // Clearing the flag first stops MessageHandler forwarding to an object being let go.
    // DestroyActiveXWnd does nothing without a child, so a windowless host window stays in place.
    m_bInPlaceActive = false;
    SetInPlaceObject(nullptr);
    DestroyActiveXWnd();
    return S_OK;
}

STDMETHODIMP CActiveXCtrl::RequestUIActivate()
{
    return S_OK;
}

// IOleInPlaceSite.

STDMETHODIMP CActiveXCtrl::CanInPlaceActivate()
{
    return S_OK;
}

STDMETHODIMP CActiveXCtrl::OnInPlaceActivate()
{
    // Passes no flags, so this plain activation always takes the windowed path.
    return OnInPlaceActivateEx(nullptr, 0);
}

STDMETHODIMP CActiveXCtrl::OnUIActivate()
{
    m_bUIActivated = true;
    return S_OK;
}

STDMETHODIMP CActiveXCtrl::GetWindowContext(IOleInPlaceFrame** ppFrame, IOleInPlaceUIWindow** ppDoc,
                                            LPRECT lprcPosRect, LPRECT lprcClipRect,
                                            LPOLEINPLACEFRAMEINFO lpFrameInfo)
{
    // ppDoc is left null because no separate document window is offered.
    if (!ppFrame || !ppDoc || !lprcPosRect || !lprcClipRect)
        return E_POINTER;
    *ppFrame = nullptr;
    *ppDoc = nullptr;
    if (!m_pOwner)
        return E_UNEXPECTED;
    // A windowed object's rectangles are the child window's client area, with its origin at 0,0; a
    // windowless one gets its item rectangle in paint-window coordinates. The frame made below is
    // new on every call, and its one reference goes to the caller.
    if (m_pWindow) {
        ::GetClientRect(m_pWindow->GetHWND(), lprcPosRect);
        ::GetClientRect(m_pWindow->GetHWND(), lprcClipRect);
    } else {
        *lprcPosRect = m_pOwner->GetPos();
        *lprcClipRect = m_pOwner->GetPos();
    }
    *ppFrame = new CActiveXFrameWnd(m_pOwner);
    if (lpFrameInfo) {
        // One all-zero entry: the host has no accelerators of its own.
        if (!m_hAccel) {
            ACCEL accel = {0, 0, 0};
            // The table is made on the first call that asks for frame info and reused after that,
            // so cAccelEntries of 1 matches it.
            m_hAccel = ::CreateAcceleratorTableW(&accel, 1);
        }
        lpFrameInfo->cb = sizeof(OLEINPLACEFRAMEINFO);
        lpFrameInfo->fMDIApp = FALSE;
        // hwndFrame is the paint window even for a windowed object, matching the frame's own
        // GetWindow.
        lpFrameInfo->hwndFrame = m_pOwner->GetPaintWindow();
        lpFrameInfo->haccel = m_hAccel;
        lpFrameInfo->cAccelEntries = 1;
    }
    return S_OK;
}

STDMETHODIMP CActiveXCtrl::Scroll(SIZE)
{
    return E_NOTIMPL;
}

STDMETHODIMP CActiveXCtrl::OnUIDeactivate(BOOL)
{
    m_bUIActivated = false;
    return S_OK;
}

STDMETHODIMP CActiveXCtrl::OnInPlaceDeactivate()
{
    return OnInPlaceDeactivateEx(TRUE);
}

STDMETHODIMP CActiveXCtrl::DiscardUndoState()
{
    return E_NOTIMPL;
}

STDMETHODIMP CActiveXCtrl::DeactivateAndUndo()
{
    return E_NOTIMPL;
}

STDMETHODIMP CActiveXCtrl::OnPosRectChange(LPCRECT)
{
    return E_NOTIMPL;
}

// IOleWindow.

STDMETHODIMP CActiveXCtrl::GetWindow(HWND* phwnd)
{
    if (!phwnd)
        return E_POINTER;
    *phwnd = nullptr;
    if (!m_pOwner)
        return E_UNEXPECTED;
    // An object that asks before activation gets a child window made here, which then becomes the
    // host window.
    if (!m_pOwner->m_hwndHost)
        CreateActiveXWnd();
    *phwnd = m_pOwner->m_hwndHost;
    return *phwnd ? S_OK : E_FAIL;
}

STDMETHODIMP CActiveXCtrl::ContextSensitiveHelp(BOOL)
{
    return S_OK;
}

// IOleControlSite.

STDMETHODIMP CActiveXCtrl::OnControlInfoChanged()
{
    return S_OK;
}

STDMETHODIMP CActiveXCtrl::LockInPlaceActive(BOOL)
{
    return S_OK;
}

// Hands out the object's own IDispatch, so no extended-control wrapper sits in between.
STDMETHODIMP CActiveXCtrl::GetExtendedControl(IDispatch** ppDisp)
{
    if (!ppDisp)
        return E_POINTER;
    *ppDisp = nullptr;
    if (!m_pOwner || !m_pOwner->m_pUnk)
        return E_UNEXPECTED;
    return m_pOwner->m_pUnk->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(ppDisp));
}

STDMETHODIMP CActiveXCtrl::TransformCoords(POINTL*, POINTF*, DWORD)
{
    // The object's HIMETRIC coordinates are taken as they come.
    return S_OK;
}

// S_FALSE leaves the keystroke for the object to handle itself.
STDMETHODIMP CActiveXCtrl::TranslateAccelerator(MSG*, DWORD)
{
    return S_FALSE;
}

STDMETHODIMP CActiveXCtrl::OnFocus(BOOL fGotFocus)
{
    // Records what the object reports; unlike SetFocus it never moves the host control's focus.
    m_bFocused = (fGotFocus == TRUE);
    return S_OK;
}

STDMETHODIMP CActiveXCtrl::ShowPropertyFrame()
{
    return E_NOTIMPL;
}

// IOleContainer.

STDMETHODIMP CActiveXCtrl::EnumObjects(DWORD, IEnumUnknown** ppenum)
{
    if (!ppenum)
        return E_POINTER;
    *ppenum = nullptr;
    // A null object makes an enumerator that lists nothing. The new enumerator's one reference
    // goes to the caller.
    if (!m_pOwner)
        return E_UNEXPECTED;
    *ppenum = new CActiveXEnum(m_pOwner->m_pUnk);
    return S_OK;
}

STDMETHODIMP CActiveXCtrl::LockContainer(BOOL fLock)
{
    // Only recorded for IsLocked; the site's lifetime follows its reference count alone.
    m_bLocked = (fLock != FALSE);
    return S_OK;
}

// IParseDisplayName.

STDMETHODIMP CActiveXCtrl::ParseDisplayName(IBindCtx*, LPOLESTR, ULONG*, IMoniker**)
{
    return E_NOTIMPL;
}

// Helpers.

HRESULT CActiveXCtrl::CreateActiveXWnd()
{
    // The window is made once; later calls return S_OK and keep the first window.
    if (m_pWindow)
        return S_OK;
    if (!m_pOwner)
        return E_UNEXPECTED;
    auto* pWindow = new CActiveXWnd;
    // The child is parented to the paint window. If it cannot be made, the wrapper is deleted and
    // the host window is left unchanged.
    HWND hwnd = pWindow->Init(this, m_pOwner->GetPaintWindow());
    if (!hwnd) {
        delete pWindow;
        return E_FAIL;
    }
    m_pWindow = pWindow;
    // From here every call that goes through the host window reaches the child.
    m_pOwner->m_hwndHost = hwnd;
    return S_OK;
}

void CActiveXCtrl::DestroyActiveXWnd()
{
    if (!m_pWindow)
        return;
    HWND hwnd = m_pWindow->GetHWND();
    // The host window is cleared only when it is this child, so a paint window set for windowless
    // use is kept.
    if (m_pOwner && m_pOwner->m_hwndHost == hwnd)
        m_pOwner->m_hwndHost = nullptr;
    ::DestroyWindow(hwnd);
    delete m_pWindow;
    m_pWindow = nullptr;
}

RECT CActiveXCtrl::ObjectRect() const
{
    // Needs a live owner, which callers check first. A windowed object's rectangle is moved to 0,0
    // because its own window already sits at the item position.
    RECT rcItem = m_pOwner->GetPos();
    if (!m_bWindowless)
        ::OffsetRect(&rcItem, -rcItem.left, -rcItem.top);
    return rcItem;
}

void CActiveXCtrl::SetInPlaceObject(IOleInPlaceObject* pInPlaceObject)
{
    // No AddRef is done: the caller's reference is taken over. Passing null lets the current
    // object go, as deactivation does.
    if (m_pInPlaceObject)
        m_pInPlaceObject->Release();
    m_pInPlaceObject = pInPlaceObject;
}

} // namespace SkinUI
