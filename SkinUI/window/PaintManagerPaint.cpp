// Lazy layout and painting: WM_PAINT lays out what asked for it, paints the
// tree into an off-screen bitmap and copies the painted part to the window,
// or pushes the whole picture of a layered window with per-pixel alpha.
#include "SkinUI/window/PaintManagerUI.h"

#include "SkinUI/control/ControlUI.h"
#include "SkinUI/render/RenderEngine.h"

#include <utility>

namespace SkinUI {

namespace {

typedef BOOL(WINAPI* SetLayeredWindowAttributesFn)(HWND, COLORREF, BYTE, DWORD);

// The off-screen bitmap of the last window on this thread that let its own
// go, kept for the next window of the same size. Pop-ups (menus above all)
// come and go at the same size again and again; each would otherwise take a
// fresh bitmap, and fresh memory, for a picture it paints over anyway.
CMemoryBitmap& SpareOffscreen()
{
    thread_local CMemoryBitmap spare;
    return spare;
}

bool IsEmptyArea(const RECT& rc)
{
    return rc.right <= rc.left || rc.bottom <= rc.top;
}

} // namespace

void CPaintManagerUI::Invalidate(const RECT& rcItem)
{
    ::InvalidateRect(m_hWndPaint, &rcItem, FALSE);
    m_rcLayeredUpdate = rcItem;
}

CControlUI* CALLBACK CPaintManagerUI::FindControlFromUpdate(CControlUI* pThis, LPVOID)
{
    return pThis->IsUpdateNeeded() ? pThis : nullptr;
}

void CPaintManagerUI::DeleteOffscreen()
{
    // The bitmap goes to the next window of its size; one kept before
    // goes.
    if (!m_offscreen.IsEmpty())
        SpareOffscreen() = std::move(m_offscreen);
}

bool CPaintManagerUI::PrepareOffscreen()
{
    if (!m_offscreen.IsEmpty())
        return true;
    RECT rcClient = {0, 0, 0, 0};
    ::GetClientRect(m_hWndPaint, &rcClient);
    const SIZE size = {rcClient.right - rcClient.left, rcClient.bottom - rcClient.top};
    if (IsEmptyArea(rcClient))
        return false;
    CMemoryBitmap& spare = SpareOffscreen();
    if (spare.Fits(size, CMemoryBitmap::Rows::TopDown))
        m_offscreen = std::move(spare);
    return m_offscreen.Prepare(size, CMemoryBitmap::Rows::TopDown);
}

void CPaintManagerUI::LayOutTree()
{
    m_bUpdateNeeded = false;
    RECT rcClient = {0, 0, 0, 0};
    ::GetClientRect(m_hWndPaint, &rcClient);
    if (IsEmptyArea(rcClient))
        return;

    if (m_pRoot->IsUpdateNeeded()) {
        // A full layout. The off-screen bitmap is made again only when the
        // window's size changed: one of the right size is painted over where
        // the window asks, as after any other change.
        if (!::IsIconic(m_hWndPaint))
            m_pRoot->SetPos(rcClient);
        const SIZE szOffscreen = m_offscreen.GetSize();
        if (szOffscreen.cx != rcClient.right - rcClient.left || szOffscreen.cy != rcClient.bottom - rcClient.top)
            DeleteOffscreen();
    } else {
        // Only the controls that asked for it, each at its own place.
        while (CControlUI* pControl = m_pRoot->FindControl(FindControlFromUpdate, nullptr,
                                                            FindVisibleOnly | FindSelfFirst))
            pControl->SetPos(pControl->GetPos());
    }

    if (m_bFirstLayout) {
        m_bFirstLayout = false;
        SendNotify(m_pRoot, L"windowinit", 0, 0, false);
    }
}

bool CPaintManagerUI::OnPaint()
{
    RECT rcUpdate = {0, 0, 0, 0};
    if (!::GetUpdateRect(m_hWndPaint, &rcUpdate, FALSE))
        return true;

    PAINTSTRUCT ps = {};
    if (!m_pRoot) {
        ::BeginPaint(m_hWndPaint, &ps);
        ::EndPaint(m_hWndPaint, &ps);
        return true;
    }

    ::BeginPaint(m_hWndPaint, &ps);
    if (m_bUpdateNeeded)
        LayOutTree();
    // The "windowinit" handlers may have replaced or emptied the tree.
    if (m_bFocusNeeded && m_pRoot)
        SetNextTabControl(true);

    if (m_pRoot) {
        if (m_bLayered)
            PaintLayered(ps, rcUpdate);
        else
            PaintOffscreen(ps);
    }
    ::EndPaint(m_hWndPaint, &ps);

    // Something asked for a layout while the tree was painted.
    if (m_bUpdateNeeded)
        ::InvalidateRect(m_hWndPaint, nullptr, FALSE);
    return true;
}

void CPaintManagerUI::PaintOffscreen(const PAINTSTRUCT& ps)
{
    if (!PrepareOffscreen())
        return;

    const HDC hDcOffscreen = m_offscreen.GetDC();
    int iSaveDC = ::SaveDC(hDcOffscreen);
    m_pRoot->DoPaint(hDcOffscreen, ps.rcPaint);
    DrawCaret(hDcOffscreen, ps.rcPaint);
    for (int i = 0; i < m_aPostPaintControls.GetSize(); ++i)
        static_cast<CControlUI*>(m_aPostPaintControls[i])->DoPostPaint(hDcOffscreen, ps.rcPaint);
    ::RestoreDC(hDcOffscreen, iSaveDC);
    ::BitBlt(ps.hdc, ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right - ps.rcPaint.left,
             ps.rcPaint.bottom - ps.rcPaint.top, hDcOffscreen, ps.rcPaint.left, ps.rcPaint.top, SRCCOPY);
}

void CPaintManagerUI::PaintLayered(const PAINTSTRUCT& ps, const RECT& rcUpdate)
{
    // Here the window is layered, and the area to paint is known.
    DWORD dwExStyle = static_cast<DWORD>(::GetWindowLongW(m_hWndPaint, GWL_EXSTYLE));
    if (!(dwExStyle & WS_EX_LAYERED))
        ::SetWindowLongW(m_hWndPaint, GWL_EXSTYLE, static_cast<LONG>(dwExStyle | WS_EX_LAYERED));
    RECT rcClient = {0, 0, 0, 0};
    ::GetClientRect(m_hWndPaint, &rcClient);
    RECT rcPaint = rcUpdate;
    if (m_bLayeredChanged) {
        m_bLayeredChanged = false;
        rcPaint = rcClient;
    } else {
        ::UnionRect(&rcPaint, &rcUpdate, &m_rcLayeredUpdate);
        ::SetRectEmpty(&m_rcLayeredUpdate);
    }

    // Paint into the 32-bit bitmap, whose pixels the manager reaches.
    if (!PrepareOffscreen())
        return;
    const HDC hDcOffscreen = m_offscreen.GetDC();
    int iSaveDC = ::SaveDC(hDcOffscreen);

    // The painted area starts fully transparent. The bitmap keeps
    // the last picture, and translucent content painted over itself again
    // would grow more opaque with every repaint.
    const RECT rcBitmap = {0, 0, m_offscreen.GetSize().cx, m_offscreen.GetSize().cy};
    RECT rcClear = {0, 0, 0, 0};
    if (!::IntersectRect(&rcClear, &rcPaint, &rcBitmap))
        ::SetRectEmpty(&rcClear);
    FillPixels(rcClear, 0, 0);

    // Paint the tree, the caret and the post-paint controls.
    m_pRoot->DoPaint(hDcOffscreen, rcPaint);
    DrawCaret(hDcOffscreen, rcPaint);
    for (int i = 0; i < m_aPostPaintControls.GetSize(); ++i)
        static_cast<CControlUI*>(m_aPostPaintControls[i])->DoPostPaint(hDcOffscreen, ps.rcPaint);

    // What a rich edit drew with plain GDI (alpha 0) inside its
    // area becomes opaque.
    if (m_rcRichEditCorner.left > 0 || m_rcRichEditCorner.top > 0 || m_rcRichEditCorner.right > 0 ||
        m_rcRichEditCorner.bottom > 0) {
        RECT rcInner = {rcClient.left + m_rcRichEditCorner.left, rcClient.top + m_rcRichEditCorner.top,
                        rcClient.right - m_rcRichEditCorner.right, rcClient.bottom - m_rcRichEditCorner.bottom};
        RECT rcOpaque = {0, 0, 0, 0};
        if (::IntersectRect(&rcOpaque, &rcInner, &rcClear))
            FillPixels(rcOpaque, 0x00FFFFFFu, 0xFF000000u);
    }
    ::RestoreDC(hDcOffscreen, iSaveDC);

    // Last, the whole picture goes to the window.
    RECT rcWnd = {0, 0, 0, 0};
    ::GetWindowRect(m_hWndPaint, &rcWnd);
    POINT ptPos = {rcWnd.left, rcWnd.top};
    SIZE sizeWnd = {rcWnd.right - rcWnd.left, rcWnd.bottom - rcWnd.top};
    POINT ptSrc = {0, 0};
    BLENDFUNCTION bf = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    ::UpdateLayeredWindow(m_hWndPaint, m_hDcPaint, &ptPos, &sizeWnd, hDcOffscreen, &ptSrc, 0, &bf, ULW_ALPHA);
}

void CPaintManagerUI::FillPixels(const RECT& rc, DWORD dwKeep, DWORD dwSet)
{
    // rc lies inside the bitmap.
    UINT32* pixels = m_offscreen.GetBits();
    const size_t stride = static_cast<size_t>(m_offscreen.GetSize().cx);
    for (LONG y = rc.top; y < rc.bottom; ++y) {
        UINT32* row = pixels + static_cast<size_t>(y) * stride;
        for (LONG x = rc.left; x < rc.right; ++x)
            row[x] = (row[x] & dwKeep) | dwSet;
    }
}

void CPaintManagerUI::SetTransparent(int nOpacity)
{
    m_nOpacity = nOpacity < 0 ? 0 : (nOpacity > 255 ? 255 : nOpacity);
    if (!m_hWndPaint)
        return;
    HMODULE hUser32 = ::GetModuleHandleW(L"User32.dll");
    auto fSetLayeredWindowAttributes =
        reinterpret_cast<SetLayeredWindowAttributesFn>(
            reinterpret_cast<void*>(::GetProcAddress(hUser32, "SetLayeredWindowAttributes")));
    if (!fSetLayeredWindowAttributes)
        return;

    DWORD dwStyle = static_cast<DWORD>(::GetWindowLongW(m_hWndPaint, GWL_EXSTYLE));
    DWORD dwNewStyle = dwStyle;
    if (nOpacity >= 0 && nOpacity < 256)
        dwNewStyle |= WS_EX_LAYERED;
    else
        dwNewStyle &= ~WS_EX_LAYERED;
    if (dwStyle != dwNewStyle)
        ::SetWindowLongW(m_hWndPaint, GWL_EXSTYLE, static_cast<LONG>(dwNewStyle));
    fSetLayeredWindowAttributes(m_hWndPaint, 0, static_cast<BYTE>(nOpacity), LWA_ALPHA);
}

} // namespace SkinUI
