/*
 * Runs a native edit box laid over an edit control while the control is being edited. Init sizes
 * the box with CalPos, creates it and copies the owner's font, limits, password, enabled,
 * read-only and style settings and text into it. It then gives the box the focus. The paint window
 * sends the box's notifications and colour requests back to it, and HandleMessage routes them:
 * each change copies the text into the owner and sends "textchanged", and Enter sends "return".
 * Losing the focus posts WM_CLOSE, and OnFinalMessage unhooks the owner, frees the brush and
 * deletes the object.
 */
#include "SkinUI/control/EditWnd.h"

#include "SkinUI/control/EditUI.h"
#include "SkinUI/window/PaintManagerUI.h"

#include <vector>

namespace SkinUI {

namespace {

// The paint manager sends a child's WM_COMMAND and colour messages back to
// the child at this base.
constexpr UINT kReflectedMessageBase = 0x2000;

// Swaps the low and third bytes and drops the top one, so 0xFF112233 becomes RGB(0x11, 0x22, 0x33)
// in GDI's byte order.
inline COLORREF GdiColor(DWORD color)
{
    return RGB(GetBValue(color), GetGValue(color), GetRValue(color));
}

} // namespace

CEditWnd::CEditWnd() : m_pOwner(nullptr), m_hBkBrush(nullptr), m_bInit(false) {}

CEditWnd::~CEditWnd() = default;

LPCWSTR CEditWnd::GetWindowClassName() const
{
    return L"EditWnd";
}

LPCWSTR CEditWnd::GetSuperClassName() const
{
    return L"Edit";
}

RECT CEditWnd::CalPos()
{
    // Example: a position of (10,10,210,50) with padding (4,2,4,2) gives (14,12,206,48), which is
    // 36 high; a 16-pixel font moves the top down (36-16)/2 = 10 to 22, and the bottom becomes 38.
    RECT rcPos = m_pOwner->GetPos();
    const RECT rcInset = m_pOwner->GetTextPadding();
    rcPos.left += rcInset.left;
    rcPos.top += rcInset.top;
    rcPos.right -= rcInset.right;
    rcPos.bottom -= rcInset.bottom;
    CPaintManagerUI* pManager = m_pOwner->GetManager();
    const LONG lEditHeight = pManager->GetFontInfo(m_pOwner->GetFont())->tm.tmHeight;
    if (lEditHeight > 0 && lEditHeight < rcPos.bottom - rcPos.top) {
        rcPos.top += (rcPos.bottom - rcPos.top - lEditHeight) / 2;
        rcPos.bottom = rcPos.top + lEditHeight;
    }
    // A layered window gets a popup box, which is placed in screen coordinates, so both corners
    // are converted.
    if (pManager->IsLayeredWindow()) {
        POINT topLeft = {rcPos.left, rcPos.top};
        POINT bottomRight = {rcPos.right, rcPos.bottom};
        ::ClientToScreen(pManager->GetPaintWindow(), &topLeft);
        ::ClientToScreen(pManager->GetPaintWindow(), &bottomRight);
        rcPos = RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
    }
    return rcPos;
}

bool CEditWnd::Init(CEditUI* pOwner)
{
    m_pOwner = pOwner;
    CPaintManagerUI* pManager = pOwner->GetManager();
    const RECT rcPos = CalPos();
    // The layered case needs WS_VISIBLE and a popup, matching the screen coordinates from CalPos;
    // otherwise the box is a hidden child until ShowWindow below.
    DWORD uStyle = pManager->IsLayeredWindow() ? (WS_POPUP | WS_VISIBLE | ES_AUTOHSCROLL)
                                               : (WS_CHILD | ES_AUTOHSCROLL);
    if (pOwner->IsPasswordMode())
        uStyle |= ES_PASSWORD;
    // The messages below need the window to exist, so creation comes first; on failure the box
    // stays uninitialised and the caller frees it.
    if (!Create(pManager->GetPaintWindow(), nullptr, uStyle, 0, rcPos))
        return false;

    HFONT hFont = pManager->GetFont(pOwner->GetFont());
    SendMessageW(WM_SETFONT, reinterpret_cast<WPARAM>(hFont), TRUE);
    SendMessageW(EM_LIMITTEXT, pOwner->GetMaxChar());
    if (pOwner->IsPasswordMode())
        SendMessageW(EM_SETPASSWORDCHAR, pOwner->GetPasswordChar());
    ::SetWindowTextW(m_hWnd, pOwner->GetText());
    // Clears the modified flag after the initial text, so only the user's edits count as changes.
    SendMessageW(EM_SETMODIFY, FALSE);
    // Zero margins keep the text where CalPos placed the box.
    SendMessageW(EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(0, 0));
    ::EnableWindow(m_hWnd, pOwner->IsEnabled() ? TRUE : FALSE);
    SendMessageW(EM_SETREADONLY, pOwner->IsReadOnly() ? TRUE : FALSE);
    // Extra styles, such as ES_NUMBER.
    const LONG_PTR styles = ::GetWindowLongPtrW(m_hWnd, GWL_STYLE);
    ::SetWindowLongPtrW(m_hWnd, GWL_STYLE, styles | pOwner->GetWindowStyls());
    ::ShowWindow(m_hWnd, SW_SHOWNOACTIVATE);
    ::SetFocus(m_hWnd);
    // Set last: the text set above can raise EN_CHANGE, and OnEditChanged ignores it until this
    // flag is true, so no "textchanged" is sent for the initial text.
    m_bInit = true;
    return true;
}

void CEditWnd::OnFinalMessage(HWND)
{
    // Clearing the owner's pointer means the owner stops referring to this object, which is
    // deleted below; nothing may touch members after the delete.
    if (m_pOwner) {
        m_pOwner->Invalidate();
        m_pOwner->m_pWindow = nullptr;
    }
    if (m_hBkBrush)
        ::DeleteObject(m_hBkBrush);
    delete this;
}

void CEditWnd::OnEditChanged()
{
    if (!m_bInit || !m_pOwner)
        return;
    // The box's text becomes the control's.
    const int cchLen = ::GetWindowTextLengthW(m_hWnd) + 1;
    std::vector<WCHAR> text(static_cast<size_t>(cchLen), L'\0');
    ::GetWindowTextW(m_hWnd, text.data(), cchLen);
    m_pOwner->m_sText = text.data();
    if (CPaintManagerUI* pManager = m_pOwner->GetManager())
        pManager->SendNotify(m_pOwner, L"textchanged");
}

LRESULT CEditWnd::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    switch (uMsg) {
    case WM_KILLFOCUS: {
        // Closing is posted: the focus moves on first.
        const LRESULT lRes = CWindowWnd::HandleMessage(uMsg, wParam, lParam);
        // Posted rather than handled at once, so the window is destroyed only after the focus
        // change finishes.
        PostMessageW(WM_CLOSE);
        return lRes;
    }
    case kReflectedMessageBase + WM_COMMAND:
        if (HIWORD(wParam) == EN_CHANGE) {
            OnEditChanged();
        } else if (HIWORD(wParam) == EN_UPDATE) {
            ::InvalidateRect(m_hWnd, nullptr, FALSE);
        }
        return 0;
    case kReflectedMessageBase + WM_CTLCOLOREDIT:
    case kReflectedMessageBase + WM_CTLCOLORSTATIC: {
        // 0xFFFFFFFF means no native background colour: returning 0 leaves the default colours.
        if (!m_pOwner || m_pOwner->GetNativeEditBkColor() == 0xFFFFFFFF)
            return 0;
        // A native text colour of 0 falls back to the owner's ordinary text colour.
        const DWORD dwText = m_pOwner->GetNativeEditTextColor() ? m_pOwner->GetNativeEditTextColor()
                                                                : m_pOwner->GetTextColor();
        auto hDC = reinterpret_cast<HDC>(wParam);
        ::SetBkMode(hDC, TRANSPARENT);
        ::SetTextColor(hDC, GdiColor(dwText));
        // The brush is made on first use, kept for the box's life and freed in OnFinalMessage.
        if (!m_hBkBrush)
            m_hBkBrush = ::CreateSolidBrush(GdiColor(m_pOwner->GetNativeEditBkColor()));
        return reinterpret_cast<LRESULT>(m_hBkBrush);
    }
    case WM_KEYDOWN:
        // The notification is sent and the key still goes on to the default handling below.
        if (wParam == VK_RETURN && m_pOwner && m_pOwner->GetManager())
            m_pOwner->GetManager()->SendNotify(m_pOwner, L"return");
        break;
    default:
        break;
    }
    return CWindowWnd::HandleMessage(uMsg, wParam, lParam);
}

} // namespace SkinUI
