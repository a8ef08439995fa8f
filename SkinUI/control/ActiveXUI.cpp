#include "SkinUI/control/ActiveXUI.h"

#include "SkinUI/core/AttributeTable.h"
#include "SkinUI/window/PaintManagerUI.h"

#include <cwchar>

namespace SkinUI {

CActiveXUI::CActiveXUI()
    : m_clsid(GUID_NULL), m_bCreated(false), m_bDelayCreate(true), m_pUnk(nullptr), m_hwndHost(nullptr)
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

HRESULT CActiveXUI::GetControl(const IID, LPVOID* ppRet)
{
    if (!ppRet)
        return E_POINTER;
    *ppRet = nullptr;
    // No object is ever created here, so none can be asked.
    return E_PENDING;
}

void CActiveXUI::ReleaseControl()
{
    m_hwndHost = nullptr;
    m_pUnk = nullptr;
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

void CActiveXUI::SetPos(RECT rc)
{
    CControlUI::SetPos(rc);
    if (!m_bCreated)
        DoCreateControl();
}

void CActiveXUI::DoPaint(HDC, const RECT& rcPaint)
{
    // The host draws nothing of its own: no background, image, text or
    // border; only an object would draw here.
    ::IntersectRect(&m_rcPaint, &rcPaint, &m_rcItem);
}

void CActiveXUI::SetVisible(bool bVisible)
{
    CControlUI::SetVisible(bVisible);
    // A windowed object's window would follow; there is none.
}

void CActiveXUI::SetInternVisible(bool bVisible)
{
    CControlUI::SetInternVisible(bVisible);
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

LRESULT CActiveXUI::MessageHandler(UINT, WPARAM, LPARAM, bool&)
{
    // Only an object active in place without a window of its own takes
    // messages from the paint window.
    return 0;
}

} // namespace SkinUI
