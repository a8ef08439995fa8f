// The web view control: its child window's creation, place and visibility,
// and the page operations it passes on to the view.
#include "webview/WbkWebkitUI.h"

#include "webview/WbkWebkitWnd.h"

#include <cwchar>

namespace SkinUI {

CWbkWebkitUI::CWbkWebkitUI() : m_pWindow(nullptr) {}

CWbkWebkitUI::~CWbkWebkitUI()
{
    // Closing only posts the request, so the window outlives this control
    // for a while: it must not reach back to it.
    if (m_pWindow) {
        m_pWindow->DetachOwner();
        m_pWindow->Close(1);
        m_pWindow = nullptr;
    }
}

LPCWSTR CWbkWebkitUI::GetClass() const
{
    return L"WbkWebkitUI";
}

LPVOID CWbkWebkitUI::GetInterface(LPCWSTR pstrName)
{
    if (pstrName && wcscmp(pstrName, L"WbkWebkit") == 0)
        return this;
    return CControlUI::GetInterface(pstrName);
}

void CWbkWebkitUI::SetPos(RECT rc)
{
    CControlUI::SetPos(rc);
    if (!m_pWindow)
        return;
    ::SetWindowPos(m_pWindow->GetHWND(), nullptr, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWbkWebkitUI::SetVisible(bool bVisible)
{
    CControlUI::SetVisible(bVisible);
    // Showing the control does not show it above a hidden parent.
    const bool bParentVisible = m_pParent == nullptr || m_pParent->IsVisible();
    SetInternVisible(bVisible && bParentVisible);
}

void CWbkWebkitUI::SetInternVisible(bool bVisible)
{
    CControlUI::SetInternVisible(bVisible);
    if (!m_pWindow)
        return;
    // A control hidden on its own stays hidden when its parent shows.
    ::ShowWindow(m_pWindow->GetHWND(), IsVisible() ? SW_SHOW : SW_HIDE);
}

void CWbkWebkitUI::DoInit()
{
    if (!m_pWindow)
        m_pWindow = new CWbkWebkitWnd;
    m_pWindow->AttachToOwner(this);
    // A window that could not be made (no view) has cleared m_pWindow and
    // deleted itself: the control goes on without a window.
    if (!m_pWindow)
        return;
    if (IsVisible())
        m_pWindow->ShowWindow(true, true);
    else
        m_pWindow->ShowWindow(false);
}

void CWbkWebkitUI::DoEvent(TEventUI& event)
{
    if (event.type == UiEventKind::CursorQuery) {
        ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
        return;
    }
    CControlUI::DoEvent(event);
}

void CWbkWebkitUI::SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue)
{
    CControlUI::SetAttribute(pstrName, pstrValue);
}

wbkWebView* CWbkWebkitUI::GetWebView() const
{
    return m_pWindow ? m_pWindow->GetWebView() : nullptr;
}

CSkinString CWbkWebkitUI::RunScript(LPCWSTR pstrScript)
{
    wbkWebView* pView = GetWebView();
    if (!pView)
        return CSkinString();
    const jsValue result = pView->RunJS(pstrScript);
    return CSkinString(jsToWString(pView->GlobalExec(), result).c_str());
}

void CWbkWebkitUI::SetPageCallbacks(wbkPageCallbacks* pCallbacks)
{
    if (wbkWebView* pView = GetWebView())
        pView->SetPageCallbacks(pCallbacks);
}

void CWbkWebkitUI::OpenDocument(LPCWSTR pstrPath)
{
    if (!m_pWindow)
        return;
    m_pWindow->SetPageAddress(pstrPath);
    if (wbkWebView* pView = m_pWindow->GetWebView())
        pView->LoadFile(pstrPath);
}

} // namespace SkinUI
