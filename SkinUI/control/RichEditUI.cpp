// The rich edit's life and settings: creating the host and its text
// services, joining and leaving the paint manager's message filters, and
// the setters that keep the host in step.
#include "SkinUI/control/RichEditUI.h"

#include "SkinUI/control/TxtWinHost.h"
#include "SkinUI/window/PaintManagerUI.h"

#include <cwchar>

namespace SkinUI {

CRichEditUI::CRichEditUI()
    : m_pTwh(nullptr),
      m_bVScrollBarFixing(false),
      m_bWantTab(true),
      m_bWantReturn(true),
      m_bWantCtrlReturn(true),
      m_bRich(true),
      m_bReadOnly(false),
      m_bWordWrap(false),
      m_dwTextColor(1),
      m_iFont(-1),
      m_iLimitText(CTxtWinHost::kDefaultMaxLength),
      m_lTwhStyle(ES_MULTILINE),
      m_bInited(false),
      m_fAccumulateDBC(false),
      m_uButtonState(0),
      m_rcTextPadding{0, 0, 0, 0},
      m_dwTipValueColor(0xFFBAC0C5),
      m_pFilterManager(nullptr)
{
}

CRichEditUI::~CRichEditUI()
{
    // The host deactivates its text services, which hide their caret, and
    // releases them; the manager forgets the edit as caret owner when the
    // control base reaps it.
    if (m_pTwh) {
        m_pTwh->Release();
        m_pTwh = nullptr;
    }
    if (m_pFilterManager) {
        m_pFilterManager->RemoveMessageFilter(this);
        m_pFilterManager = nullptr;
    }
}

LPCWSTR CRichEditUI::GetClass() const
{
    return L"RichEditUI";
}

LPVOID CRichEditUI::GetInterface(LPCWSTR pstrName)
{
    if (pstrName && wcscmp(pstrName, L"RichEdit") == 0)
        return static_cast<CRichEditUI*>(this);
    return CContainerUI::GetInterface(pstrName);
}

UINT CRichEditUI::GetControlFlags() const
{
    if (!IsEnabled())
        return CControlUI::GetControlFlags();
    return ControlFlagTabStop | ControlFlagCursor;
}

void CRichEditUI::SetManager(CPaintManagerUI* pManager, CControlUI* pParent, bool bInit)
{
    // The message filter goes with the edit to its new manager, or with it
    // out of every manager when it is detached for a delayed deletion.
    const bool bMoving = m_pFilterManager && m_pFilterManager != pManager;
    if (bMoving) {
        m_pFilterManager->RemoveMessageFilter(this);
        m_pFilterManager = nullptr;
    }
    CContainerUI::SetManager(pManager, pParent, bInit);
    if (bMoving && m_pTwh && pManager) {
        pManager->AddMessageFilter(this);
        m_pFilterManager = pManager;
    }
}

void CRichEditUI::DoInit()
{
    // The host needs the manager's window; an edit initialised without
    // one is set up when it joins a manager.
    if (m_bInited || !m_pManager)
        return;
    m_bInited = true;

    // The creation record, the edit's style and text.
    CSkinString sText = m_sText;
    CREATESTRUCTW cs = {};
    cs.style = m_lTwhStyle;
    cs.lpszName = sText.GetData();

    // The host and its text services; without them the edit stays
    // empty and inert.
    auto* pHost = new CTxtWinHost;
    if (!pHost->Init(this, &cs)) {
        pHost->Release();
        return;
    }
    m_pTwh = pHost;

    // Then: transparent over the control's background, no
    // automatic font or keyboard switching, active, a filter of the
    // window's messages, and greyed when disabled.
    m_pTwh->SetTransparent(true);
    LRESULT lResult = 0;
    m_pTwh->GetTextServices()->TxSendMessage(EM_SETLANGOPTIONS, 0, 0, &lResult);
    m_pTwh->OnTxInPlaceActivate(nullptr);
    m_pManager->AddMessageFilter(this);
    m_pFilterManager = m_pManager;
    if (!IsEnabled())
        m_pTwh->SetColor(m_pManager->GetDefaultDisabledColor());
}

void CRichEditUI::SetEnabled(bool bEnable)
{
    if (m_bEnabled != bEnable && m_pTwh && m_pManager)
        m_pTwh->SetColor(bEnable ? m_dwTextColor : m_pManager->GetDefaultDisabledColor());
    CContainerUI::SetEnabled(bEnable);
}

void CRichEditUI::SetRich(bool bRich)
{
    m_bRich = bRich;
    if (m_pTwh)
        m_pTwh->SetRich(bRich);
}

void CRichEditUI::SetReadOnly(bool bReadOnly)
{
    m_bReadOnly = bReadOnly;
    if (m_pTwh)
        m_pTwh->SetReadOnly(bReadOnly);
}

void CRichEditUI::SetWordWrap(bool bWordWrap)
{
    m_bWordWrap = bWordWrap;
    if (m_pTwh)
        m_pTwh->SetWordWrap(bWordWrap);
}

void CRichEditUI::SetFont(int index)
{
    m_iFont = index;
    if (m_pTwh && m_pManager)
        m_pTwh->SetFont(m_pManager->GetFont(index));
}

void CRichEditUI::SetFont(LPCWSTR pStrFontName, int nSize, bool bBold, bool bUnderline, bool bItalic)
{
    if (!m_pTwh)
        return;
    LOGFONTW lf = {};
    ::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof(LOGFONTW), &lf);
    if (pStrFontName) {
        wcsncpy(lf.lfFaceName, pStrFontName, LF_FACESIZE - 1);
        lf.lfFaceName[LF_FACESIZE - 1] = L'\0';
    }
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfHeight = -nSize;
    if (bBold)
        lf.lfWeight += FW_BOLD;
    lf.lfUnderline = bUnderline;
    lf.lfItalic = bItalic;
    HFONT hFont = ::CreateFontIndirectW(&lf);
    if (!hFont)
        return;
    m_pTwh->SetFont(hFont);
    ::DeleteObject(hFont);
}

void CRichEditUI::SetTextColor(DWORD dwTextColor)
{
    m_dwTextColor = dwTextColor;
    if (m_pTwh)
        m_pTwh->SetColor(dwTextColor);
}

void CRichEditUI::SetLimitText(int iChars)
{
    m_iLimitText = iChars;
    if (m_pTwh)
        m_pTwh->SetLimitText(iChars);
}

void CRichEditUI::SetTipValue(LPCWSTR pStrTipValue)
{
    m_sTipValue = pStrTipValue;
    Invalidate();
}

void CRichEditUI::SetTipValueColor(DWORD dwColor)
{
    m_dwTipValueColor = dwColor;
    Invalidate();
}

void CRichEditUI::SetTextPadding(RECT rc)
{
    m_rcTextPadding = rc;
    Invalidate();
}

void CRichEditUI::SetNormalImage(LPCWSTR pStrImage)
{
    m_diNormal = pStrImage;
    Invalidate();
}

void CRichEditUI::SetHotImage(LPCWSTR pStrImage)
{
    m_diHot = pStrImage;
    Invalidate();
}

void CRichEditUI::SetFocusedImage(LPCWSTR pStrImage)
{
    m_diFocused = pStrImage;
    Invalidate();
}

void CRichEditUI::SetDisabledImage(LPCWSTR pStrImage)
{
    m_diDisabled = pStrImage;
    Invalidate();
}

IDropTarget* CRichEditUI::GetTxDropTarget()
{
    IDropTarget* pdt = nullptr;
    if (m_pTwh && SUCCEEDED(m_pTwh->GetTextServices()->TxGetDropTarget(&pdt)))
        return pdt;
    return nullptr;
}

bool CRichEditUI::OnTxViewChanged()
{
    return true;
}

} // namespace SkinUI
