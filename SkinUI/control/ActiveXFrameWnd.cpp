/*
 * Gives an ActiveX object an in-place frame that refuses tool space, ignores menus, status text
 * and modal state, and translates no accelerators. Its one real state is the active object, which
 * it holds with a reference and lets go when the frame is destroyed. Its window is the host
 * control's paint window.
 */
#include "SkinUI/control/ActiveXFrameWnd.h"

#include "SkinUI/control/ActiveXUI.h"

#include <cassert>

namespace SkinUI {

CActiveXFrameWnd::CActiveXFrameWnd(CActiveXUI* pOwner)
    : m_dwRef(1), m_pOwner(pOwner), m_pActiveObject(nullptr)
{
}

CActiveXFrameWnd::~CActiveXFrameWnd()
{
    if (m_pActiveObject)
        m_pActiveObject->Release();
}

STDMETHODIMP CActiveXFrameWnd::QueryInterface(REFIID riid, void** ppvObject)
{
    if (!ppvObject)
        return E_POINTER;
    *ppvObject = nullptr;
    if (riid != IID_IUnknown && riid != IID_IOleWindow && riid != IID_IOleInPlaceUIWindow &&
        riid != IID_IOleInPlaceFrame)
        return E_NOINTERFACE;
    *ppvObject = static_cast<IOleInPlaceFrame*>(this);
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) CActiveXFrameWnd::AddRef()
{
    return ++m_dwRef;
}

STDMETHODIMP_(ULONG) CActiveXFrameWnd::Release()
{
    // Deleting at zero also releases the held active object.
    assert(m_dwRef > 0);
    ULONG lRef = --m_dwRef;
    if (lRef == 0)
        delete this;
    return lRef;
}

STDMETHODIMP CActiveXFrameWnd::GetWindow(HWND* phwnd)
{
    if (!phwnd)
        return E_POINTER;
    *phwnd = nullptr;
    if (!m_pOwner)
        return E_UNEXPECTED;
    *phwnd = m_pOwner->GetPaintWindow();
    return S_OK;
}

STDMETHODIMP CActiveXFrameWnd::ContextSensitiveHelp(BOOL)
{
    return S_OK;
}

STDMETHODIMP CActiveXFrameWnd::GetBorder(LPRECT)
{
    return S_OK;
}

STDMETHODIMP CActiveXFrameWnd::RequestBorderSpace(LPCBORDERWIDTHS)
{
    // Refusing border space tells the object it cannot place toolbars around the frame.
    return INPLACE_E_NOTOOLSPACE;
}

STDMETHODIMP CActiveXFrameWnd::SetBorderSpace(LPCBORDERWIDTHS)
{
    return S_OK;
}

STDMETHODIMP CActiveXFrameWnd::SetActiveObject(IOleInPlaceActiveObject* pActiveObject, LPCOLESTR)
{
    // The new object is taken before the old one goes, so the same object
    // set twice survives.
    if (pActiveObject)
        pActiveObject->AddRef();
    if (m_pActiveObject)
        m_pActiveObject->Release();
    m_pActiveObject = pActiveObject;
    return S_OK;
}

STDMETHODIMP CActiveXFrameWnd::InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS)
{
    return S_OK;
}

STDMETHODIMP CActiveXFrameWnd::SetMenu(HMENU, HOLEMENU, HWND)
{
    return S_OK;
}

STDMETHODIMP CActiveXFrameWnd::RemoveMenus(HMENU)
{
    return S_OK;
}

STDMETHODIMP CActiveXFrameWnd::SetStatusText(LPCOLESTR)
{
    return S_OK;
}

STDMETHODIMP CActiveXFrameWnd::EnableModeless(BOOL)
{
    return S_OK;
}

STDMETHODIMP CActiveXFrameWnd::TranslateAccelerator(LPMSG, WORD)
{
    // S_FALSE means the frame handles no keys, so the message goes on to normal processing.
    return S_FALSE;
}

} // namespace SkinUI
