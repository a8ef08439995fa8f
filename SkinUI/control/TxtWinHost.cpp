// The host's answers to the text services: the paint manager's DC, its
// caret (in layered windows) or the window's, its timers and capture, the
// owner's framework scroll bars, and the stored properties.
#include "SkinUI/control/TxtWinHost.h"

#include "SkinUI/control/RichEditUI.h"
#include "SkinUI/control/ScrollBarUI.h"
#include "SkinUI/window/PaintManagerUI.h"

namespace SkinUI {

// Null while there is no owner or while the owner has no manager.
HWND CTxtWinHost::PaintWindow() const
{
    CPaintManagerUI* pManager = m_pOwner ? m_pOwner->GetManager() : nullptr;
    return pManager ? pManager->GetPaintWindow() : nullptr;
}

// False without an owner or a manager, so the window's own caret is used then.
bool CTxtWinHost::UsesManagerCaret() const
{
    CPaintManagerUI* pManager = m_pOwner ? m_pOwner->GetManager() : nullptr;
    return pManager && pManager->IsLayeredWindow();
}

// IUnknown.

HRESULT STDMETHODCALLTYPE CTxtWinHost::QueryInterface(REFIID riid, void** ppvObject)
{
    if (!ppvObject)
        return E_POINTER;
    // Only IUnknown and the text host interface are answered, both through the ITextHost pointer;
    // a reference is added before the pointer is handed out.
    if (riid == IID_IUnknown || riid == kIIDTextHost) {
        AddRef();
        *ppvObject = static_cast<ITextHost*>(this);
        return S_OK;
    }
    *ppvObject = nullptr;
    return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE CTxtWinHost::AddRef()
{
    return ++m_cRefs;
}

ULONG STDMETHODCALLTYPE CTxtWinHost::Release()
{
    const ULONG left = --m_cRefs;
    // The count is read into a local before the object may be deleted, so the return does not
    // touch freed members.
    if (left == 0)
        delete this;
    return left;
}

// Drawing and invalidation.

HDC STDMETHODCALLTYPE CTxtWinHost::TxGetDC()
{
    // Unlike PaintWindow, this needs m_pOwner set.
    CPaintManagerUI* pManager = m_pOwner->GetManager();
    return pManager ? pManager->GetPaintDC() : nullptr;
}

INT STDMETHODCALLTYPE CTxtWinHost::TxReleaseDC(HDC)
{
    // The paint manager keeps its DC.
    return 1;
}

void STDMETHODCALLTYPE CTxtWinHost::TxInvalidateRect(LPCRECT prc, BOOL)
{
    CPaintManagerUI* pManager = m_pOwner->GetManager();
    if (pManager)
        pManager->Invalidate(prc ? *prc : m_rcClient);
}

void STDMETHODCALLTYPE CTxtWinHost::TxViewChange(BOOL)
{
    // The owner decides whether the change needs a repaint.
    if (m_pOwner->OnTxViewChanged())
        m_pOwner->Invalidate();
}

void STDMETHODCALLTYPE CTxtWinHost::TxScrollWindowEx(INT, INT, LPCRECT, LPCRECT, HRGN, LPRECT, UINT)
{
    // The whole control is painted again after a scroll.
}

// The framework scroll bars. A bar that comes or goes changes the text
// area, so the owner is laid out again.

BOOL STDMETHODCALLTYPE CTxtWinHost::TxShowScrollBar(INT fnBar, BOOL fShow)
{
    // Either bar may be null and is then skipped.
    CScrollBarUI* pVertical = m_pOwner->GetVerticalScrollBar();
    CScrollBarUI* pHorizontal = m_pOwner->GetHorizontalScrollBar();
    bool bChanged = false;
    auto show = [&](CScrollBarUI* pBar) {
        // Any nonzero fShow counts as showing, and a bar already in the asked-for state is not
        // touched.
        if (pBar && pBar->IsVisible() != (fShow != FALSE)) {
            pBar->SetVisible(fShow != FALSE);
            bChanged = true;
        }
    };
    if (fnBar == SB_VERT || fnBar == SB_BOTH)
        show(pVertical);
    if (fnBar == SB_HORZ || fnBar == SB_BOTH)
        show(pHorizontal);
    // A single relayout covers both bars when SB_BOTH changes each.
    if (bChanged)
        m_pOwner->NeedUpdate();
    return TRUE;
}

BOOL STDMETHODCALLTYPE CTxtWinHost::TxEnableScrollBar(INT fuSBFlags, INT fuArrowflags)
{
    // Example: SB_HORZ while a vertical bar exists gives EnableScrollBar(true, true), so the
    // vertical bar is kept.
    const bool bVertical = fuSBFlags == SB_VERT || fuSBFlags == SB_BOTH;
    const bool bHorizontal = fuSBFlags == SB_HORZ || fuSBFlags == SB_BOTH;
    // The bar asked for is made if missing; the other stays as it is.
    m_pOwner->EnableScrollBar(bVertical || m_pOwner->GetVerticalScrollBar() != nullptr,
                              bHorizontal || m_pOwner->GetHorizontalScrollBar() != nullptr);
    // The bar stays shown unless both arrows are disabled.
    return TxShowScrollBar(fuSBFlags, fuArrowflags != ESB_DISABLE_BOTH);
}

BOOL STDMETHODCALLTYPE CTxtWinHost::TxSetScrollRange(INT fnBar, LONG nMinPos, INT nMaxPos, BOOL)
{
    // The difference is taken in 64 bits so that extreme bounds cannot overflow.
    const long long content = static_cast<long long>(nMaxPos) - nMinPos;
    const bool bVertical = fnBar == SB_VERT;
    CScrollBarUI* pBar = bVertical ? m_pOwner->GetVerticalScrollBar() : m_pOwner->GetHorizontalScrollBar();
    // SB_BOTH, SB_CTL and any other code do nothing and still report success.
    if (!pBar || (fnBar != SB_VERT && fnBar != SB_HORZ))
        return TRUE;
    // The range is what lies beyond the client rectangle.
    const long long page = bVertical ? m_rcClient.bottom - m_rcClient.top : m_rcClient.right - m_rcClient.left;
    // Example: min 0, max 500, client height 200 shows the vertical bar with range 300; with max
    // 150 the bar is hidden.
    if (content > page) {
        TxShowScrollBar(fnBar, TRUE);
        const long long range = content - page;
        // A range above INT_MAX is capped at INT_MAX.
        pBar->SetScrollRange(range > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(range));
    } else {
        TxShowScrollBar(fnBar, FALSE);
    }
    return TRUE;
}

BOOL STDMETHODCALLTYPE CTxtWinHost::TxSetScrollPos(INT fnBar, INT nPos, BOOL)
{
    // Only SB_VERT and SB_HORZ have a bar; the position is passed through unchanged.
    CScrollBarUI* pBar = fnBar == SB_VERT ? m_pOwner->GetVerticalScrollBar()
                         : fnBar == SB_HORZ ? m_pOwner->GetHorizontalScrollBar()
                                            : nullptr;
    if (pBar)
        pBar->SetScrollPos(nPos);
    return TRUE;
}

// The caret: in a layered window the paint manager draws it, elsewhere it
// is the window's own.

BOOL STDMETHODCALLTYPE CTxtWinHost::TxCreateCaret(HBITMAP hbmp, INT xWidth, INT yHeight)
{
    // Without a manager there is nowhere to draw a caret, so FALSE is returned.
    CPaintManagerUI* pManager = m_pOwner->GetManager();
    if (!pManager)
        return FALSE;
    if (UsesManagerCaret())
        return pManager->CreateCaret(hbmp, xWidth, yHeight);
    // Elsewhere the Win32 caret is created on the paint window.
    return ::CreateCaret(pManager->GetPaintWindow(), hbmp, xWidth, yHeight);
}

BOOL STDMETHODCALLTYPE CTxtWinHost::TxShowCaret(BOOL fShow)
{
    CPaintManagerUI* pManager = m_pOwner->GetManager();
    if (!pManager)
        return FALSE;
    if (UsesManagerCaret()) {
        // A read-only edit, or one that cannot be activated, shows no caret.
        if (pManager->GetCurrentCaretRichEdit() == m_pOwner && (m_pOwner->IsReadOnly() || !IsActive()))
            return pManager->ShowCaret(false);
        return pManager->ShowCaret(fShow != FALSE);
    }
    HWND hwnd = pManager->GetPaintWindow();
    // The Win32 caret calls need a caret already created on this window.
    return fShow ? ::ShowCaret(hwnd) : ::HideCaret(hwnd);
}

BOOL STDMETHODCALLTYPE CTxtWinHost::TxSetCaretPos(INT x, INT y)
{
    CPaintManagerUI* pManager = m_pOwner->GetManager();
    if (!pManager)
        return FALSE;
    if (UsesManagerCaret())
        return pManager->SetCaretPos(m_pOwner, x, y);
    return ::SetCaretPos(x, y);
}

// Timers, capture, focus and the cursor.

BOOL STDMETHODCALLTYPE CTxtWinHost::TxSetTimer(UINT idTimer, UINT uTimeout)
{
    CPaintManagerUI* pManager = m_pOwner->GetManager();
    // The flag is set before the call, so it stays set even when there is no manager and FALSE
    // comes back.
    SetFlag(kTimerRunning, true);
    return pManager && pManager->SetTimer(m_pOwner, idTimer, uTimeout);
}

void STDMETHODCALLTYPE CTxtWinHost::TxKillTimer(UINT idTimer)
{
    if (CPaintManagerUI* pManager = m_pOwner->GetManager())
        pManager->KillTimer(m_pOwner, idTimer);
    // The flag is cleared whether or not a manager exists.
    SetFlag(kTimerRunning, false);
}

void STDMETHODCALLTYPE CTxtWinHost::TxSetCapture(BOOL fCapture)
{
    CPaintManagerUI* pManager = m_pOwner->GetManager();
    if (pManager) {
        if (fCapture)
            pManager->SetCapture();
        else
            pManager->ReleaseCapture();
    }
    // The flag ends up true only when capture was asked for and a manager took it.
    SetFlag(kMouseCaptured, fCapture && pManager);
}

void STDMETHODCALLTYPE CTxtWinHost::TxSetFocus()
{
    // Focus goes to the owner control through the framework, not to a window.
    m_pOwner->SetFocus();
}

void STDMETHODCALLTYPE CTxtWinHost::TxSetCursor(HCURSOR hcur, BOOL)
{
    ::SetCursor(hcur);
}

BOOL STDMETHODCALLTYPE CTxtWinHost::TxScreenToClient(LPPOINT lppt)
{
    // Both conversions go through the owner's paint window.
    return ::ScreenToClient(PaintWindow(), lppt);
}

BOOL STDMETHODCALLTYPE CTxtWinHost::TxClientToScreen(LPPOINT lppt)
{
    return ::ClientToScreen(PaintWindow(), lppt);
}

HRESULT STDMETHODCALLTYPE CTxtWinHost::TxActivate(LONG*)
{
    // Activation and deactivation requests are accepted with no other effect.
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CTxtWinHost::TxDeactivate(LONG)
{
    return S_OK;
}

// The stored properties.

HRESULT STDMETHODCALLTYPE CTxtWinHost::TxGetClientRect(LPRECT prc)
{
    // A null pointer gives E_INVALIDARG and nothing is written.
    if (!prc)
        return E_INVALIDARG;
    *prc = m_rcClient;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CTxtWinHost::TxGetViewInset(LPRECT prc)
{
    if (!prc)
        return E_INVALIDARG;
    *prc = RECT{0, 0, 0, 0};
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CTxtWinHost::TxGetCharFormat(const CHARFORMATW** ppCF)
{
    *ppCF = reinterpret_cast<const CHARFORMATW*>(&m_cf);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CTxtWinHost::TxGetParaFormat(const PARAFORMAT** ppPF)
{
    *ppPF = reinterpret_cast<const PARAFORMAT*>(&m_pf);
    return S_OK;
}

COLORREF STDMETHODCALLTYPE CTxtWinHost::TxGetSysColor(int nIndex)
{
    return ::GetSysColor(nIndex);
}

HRESULT STDMETHODCALLTYPE CTxtWinHost::TxGetBackStyle(TXTBACKSTYLE* pstyle)
{
    *pstyle = Has(kTransparent) ? TXTBACK_TRANSPARENT : TXTBACK_OPAQUE;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CTxtWinHost::TxGetMaxLength(DWORD* plength)
{
    *plength = static_cast<DWORD>(m_lMaxLength);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CTxtWinHost::TxGetScrollBars(DWORD* pdwScrollBar)
{
    *pdwScrollBar = m_dwStyle & (WS_VSCROLL | WS_HSCROLL | ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_DISABLENOSCROLL);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CTxtWinHost::TxGetPasswordChar(TCHAR* pch)
{
    *pch = m_chPasswordChar;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CTxtWinHost::TxGetAcceleratorPos(LONG* pcp)
{
    *pcp = m_laccelpos;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CTxtWinHost::TxGetExtent(LPSIZEL lpExtent)
{
    *lpExtent = m_sizelExtent;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CTxtWinHost::OnTxCharFormatChange(const CHARFORMATW*)
{
    // Format changes are accepted without updating m_cf or m_pf.
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CTxtWinHost::OnTxParaFormatChange(const PARAFORMAT*)
{
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CTxtWinHost::TxGetPropertyBits(DWORD dwMask, DWORD* pdwBits)
{
    // Built afresh from the flags and style on each call.
    DWORD dwProperties = 0;
    if (Has(kRichText))
        dwProperties |= TXTBIT_RICHTEXT;
    if (m_dwStyle & ES_MULTILINE)
        dwProperties |= TXTBIT_MULTILINE;
    if (m_dwStyle & ES_READONLY)
        dwProperties |= TXTBIT_READONLY;
    if (m_dwStyle & ES_PASSWORD)
        dwProperties |= TXTBIT_USEPASSWORD;
    // The selection is hidden unless ES_NOHIDESEL is in the style.
    if (!(m_dwStyle & ES_NOHIDESEL))
        dwProperties |= TXTBIT_HIDESELECTION;
    if (Has(kAutoWordSelection))
        dwProperties |= TXTBIT_AUTOWORDSEL;
    if (Has(kWordWrap))
        dwProperties |= TXTBIT_WORDWRAP;
    if (Has(kAllowBeep))
        dwProperties |= TXTBIT_ALLOWBEEP;
    if (Has(kSaveSelection))
        dwProperties |= TXTBIT_SAVESELECTION;
    *pdwBits = dwProperties & dwMask;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CTxtWinHost::TxNotify(DWORD iNotify, void* pv)
{
    if (iNotify == EN_REQUESTRESIZE && pv) {
        // The text asks for the room it needs: the client rectangle takes
        // the requested size at its place.
        const RECT& rcRequest = static_cast<REQRESIZE*>(pv)->rc;
        // Left and top stay put. Example: client {5,5,...} and request {10,10,210,60} give right
        // 205 and bottom 55.
        m_rcClient.right = m_rcClient.left + (rcRequest.right - rcRequest.left);
        m_rcClient.bottom = m_rcClient.top + (rcRequest.bottom - rcRequest.top);
    }
    // Every notification reaches the owner, a resize request included, after the rectangle has
    // been updated.
    m_pOwner->OnTxNotify(iNotify, pv);
    return S_OK;
}

HIMC STDMETHODCALLTYPE CTxtWinHost::TxImmGetContext()
{
    // No input-method context is supplied, and the release below has nothing to free.
    return nullptr;
}

void STDMETHODCALLTYPE CTxtWinHost::TxImmReleaseContext(HIMC) {}

HRESULT STDMETHODCALLTYPE CTxtWinHost::TxGetSelectionBarWidth(LONG* lSelBarWidth)
{
    *lSelBarWidth = m_lSelBarWidth;
    return S_OK;
}

} // namespace SkinUI
