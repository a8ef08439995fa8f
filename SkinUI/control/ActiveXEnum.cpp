/*
 * Enumerates at most one object, the hosted one, for an ActiveX site's EnumObjects. The position
 * counts calls to Next and Skip since the last Reset, and only position 1 yields the object, with
 * a reference added for the caller.
 */
#include "SkinUI/control/ActiveXEnum.h"

#include <cassert>

namespace SkinUI {

CActiveXEnum::CActiveXEnum(IUnknown* pUnk)
    : m_iPos(0), m_dwRef(1), m_pUnk(pUnk)
{
    if (m_pUnk)
        m_pUnk->AddRef();
}

CActiveXEnum::~CActiveXEnum()
{
    if (m_pUnk)
        m_pUnk->Release();
}

STDMETHODIMP CActiveXEnum::QueryInterface(REFIID riid, void** ppvObject)
{
    if (!ppvObject)
        return E_POINTER;
    *ppvObject = nullptr;
    if (riid != IID_IUnknown && riid != IID_IEnumUnknown)
        return E_NOINTERFACE;
    *ppvObject = static_cast<IEnumUnknown*>(this);
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) CActiveXEnum::AddRef()
{
    return ++m_dwRef;
}

STDMETHODIMP_(ULONG) CActiveXEnum::Release()
{
    assert(m_dwRef > 0);
    ULONG lRef = --m_dwRef;
    if (lRef == 0)
        delete this;
    return lRef;
}

STDMETHODIMP CActiveXEnum::Next(ULONG celt, IUnknown** rgelt, ULONG* pceltFetched)
{
    if (pceltFetched)
        *pceltFetched = 0;
    // The position stops at its top, so no count of skips wraps it back to
    // the object.
    if (m_iPos != ULONG(-1))
        ++m_iPos;
    // Example: after Reset, Next moves to 1 and returns the object; a second Next moves to 2 and
    // returns S_FALSE, as does a Next after Skip(1).
    if (m_iPos > 1 || !m_pUnk)
        return S_FALSE;
    // Nothing is written where nothing was asked for.
    if (celt == 0)
        return S_OK;
    if (!rgelt)
        return E_POINTER;
    rgelt[0] = m_pUnk;
    m_pUnk->AddRef();
    if (pceltFetched)
        *pceltFetched = 1;
    return S_OK;
}

STDMETHODIMP CActiveXEnum::Skip(ULONG celt)
{
    // This is a saturating add: with m_iPos at 5 and celt at ULONG(-1) the sum would wrap, so the
    // position is pinned at ULONG(-1).
    m_iPos = celt > ULONG(-1) - m_iPos ? ULONG(-1) : m_iPos + celt;
    return S_OK;
}

STDMETHODIMP CActiveXEnum::Reset()
{
    m_iPos = 0;
    return S_OK;
}

STDMETHODIMP CActiveXEnum::Clone(IEnumUnknown** ppenum)
{
    if (ppenum)
        *ppenum = nullptr;
    return E_NOTIMPL;
}

} // namespace SkinUI
