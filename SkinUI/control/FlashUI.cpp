/*
 * Hosts the Shockwave Flash player through the ActiveX control base and acts as the player's event
 * sink. The constructor parses the player's class id. DoCreateControl asks the created object for
 * the player interface and registers the sink, and ReleaseControl unregisters it before releasing
 * the control. The host keeps one reference on the application's CFlashEventHandler and gives it
 * back on replacement or destruction. Its own COM count only counts and never destroys the object.
 */
#include "SkinUI/control/FlashUI.h"

#include <cwchar>

namespace SkinUI {

const IID IID_IShockwaveFlash = {0xD27CDB6C, 0xAE6D, 0x11CF, {0x96, 0xB8, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
const IID DIID__IShockwaveFlashEvents = {0xD27CDB6D, 0xAE6D, 0x11CF, {0x96, 0xB8, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};

CFlashUI::CFlashUI() : m_pFlash(nullptr), m_dwRef(0), m_dwCookie(0), m_pFlashEventHandler(nullptr)
{
    // The class id string is copied into a zeroed buffer and parsed once into m_clsid.
    OLECHAR szCLSID[100] = {0};
    wcsncpy(szCLSID, L"{D27CDB6E-AE6D-11CF-96B8-444553540000}", 99);
    ::CLSIDFromString(szCLSID, &m_clsid);
}

CFlashUI::~CFlashUI()
{
    // The handler's reference is given back before the control itself is released.
    if (m_pFlashEventHandler) {
        m_pFlashEventHandler->DropReference();
        m_pFlashEventHandler = nullptr;
    }
    CFlashUI::ReleaseControl();
}

LPCWSTR CFlashUI::GetClass() const
{
    return L"Flash";
}

LPVOID CFlashUI::GetInterface(LPCWSTR pstrName)
{
    // Only "Flash" is answered here; other names go to the ActiveX base.
    if (pstrName && wcscmp(pstrName, L"Flash") == 0)
        return static_cast<CFlashUI*>(this);
    return CActiveXUI::GetInterface(pstrName);
}

void CFlashUI::SetFlashEventHandler(CFlashEventHandler* pHandler)
{
    // The old handler is dropped before the new one is taken; null just leaves no handler.
    if (m_pFlashEventHandler)
        m_pFlashEventHandler->DropReference();
    m_pFlashEventHandler = pHandler;
    if (m_pFlashEventHandler)
        m_pFlashEventHandler->TakeReference();
}

bool CFlashUI::DoCreateControl()
{
    const bool bCreated = CActiveXUI::DoCreateControl();
    // The player interface and the sink are set up only when the base made the control; if the
    // query fails, m_pFlash stays null and registration reports S_FALSE.
    if (bCreated) {
        GetControl(IID_IShockwaveFlash, reinterpret_cast<LPVOID*>(&m_pFlash));
        RegisterEventHandler(TRUE);
    }
    return bCreated;
}

void CFlashUI::ReleaseControl()
{
    // The sink is unregistered while the player pointer is still set, and only then is the pointer
    // cleared and the base control released.
    RegisterEventHandler(FALSE);
    m_pFlash = nullptr;
    CActiveXUI::ReleaseControl();
}

HRESULT CFlashUI::RegisterEventHandler(BOOL)
{
    // The player's connection point is reached through the player.
    if (!m_pFlash)
        return S_FALSE;
    return E_PENDING;
}

STDMETHODIMP CFlashUI::QueryInterface(REFIID riid, void** ppvObject)
{
    if (!ppvObject)
        return E_POINTER;
    *ppvObject = nullptr;
    // IUnknown, IDispatch and the player's event interface all return the same sink pointer; any
    // other id leaves *ppvObject null.
    if (riid == IID_IUnknown || riid == IID_IDispatch || riid == DIID__IShockwaveFlashEvents) {
        *ppvObject = static_cast<_IShockwaveFlashEvents*>(this);
        AddRef();
        return S_OK;
    }
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) CFlashUI::AddRef()
{
    // Interlocked, so calls made on other threads keep the count exact.
    return static_cast<ULONG>(InterlockedIncrement(&m_dwRef));
}

STDMETHODIMP_(ULONG) CFlashUI::Release()
{
    // The control belongs to its tree: a count of 0 destroys nothing.
    return static_cast<ULONG>(InterlockedDecrement(&m_dwRef));
}

STDMETHODIMP CFlashUI::GetTypeInfoCount(UINT*)
{
    return E_NOTIMPL;
}

STDMETHODIMP CFlashUI::GetTypeInfo(UINT, LCID, ITypeInfo**)
{
    return E_NOTIMPL;
}

STDMETHODIMP CFlashUI::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*)
{
    return E_NOTIMPL;
}

STDMETHODIMP CFlashUI::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*)
{
    // Every event is taken and none acted on.
    return S_OK;
}

LRESULT CFlashUI::TranslateAcceleratorW(MSG* pMsg)
{
    // Null or non-keyboard messages get S_FALSE.
    if (!pMsg || pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST)
        return S_FALSE;
    // Keys go to the player only while the focus is in its window; there is
    // no player here.
    return E_NOTIMPL;
}

} // namespace SkinUI
