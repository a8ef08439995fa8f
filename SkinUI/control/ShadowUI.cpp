// The shadow window and its picture. The owner window is subclassed so
// that its moves, sizes, shows and hides reach the shadow first; growth is
// drawn at the owner's next paint, so a window dragged larger recomputes
// its picture once per frame rather than once per step.
#include "SkinUI/control/ShadowUI.h"

#include "SkinUI/core/AttributeTable.h"
#include "SkinUI/render/ImageAttribute.h"
#include "SkinUI/render/RenderEngine.h"
#include "SkinUI/render/src/MemoryBitmap.h"
#include "SkinUI/window/PaintManagerUI.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <vector>

namespace SkinUI {

namespace {

// The thread's shadow pictures are drawn one after another in one canvas,
// kept for the next picture.
CMemoryBitmap& ShadowCanvas()
{
    thread_local CMemoryBitmap canvas;
    return canvas;
}

} // namespace

bool CShadowUI::s_bHasInit = false;

CShadowUI::CShadowUI()
    : m_pManager(nullptr),
      m_hWnd(nullptr),
      m_OriParentProc(nullptr),
      m_Status(0),
      m_bIsImageMode(false),
      m_bIsShowShadow(false),
      m_nDarkness(150),
      m_nSharpness(5),
      m_nSize(0),
      m_nxOffset(0),
      m_nyOffset(0),
      m_WndSize(0),
      m_bUpdate(false),
      m_szPicture{0, 0},
      m_Color(0),
      m_rcShadowCorner{0, 0, 0, 0}
{
}

CShadowUI::~CShadowUI()
{
    // A manager may go before its window: the owner must not keep calling
    // into a shadow that no longer exists.
    if (!m_pManager)
        return;
    HWND hParent = m_pManager->GetPaintWindow();
    auto& shadows = GetShadowMap();
    auto it = shadows.find(hParent);
    if (it != shadows.end() && it->second == this) {
        shadows.erase(it);
        if (::IsWindow(hParent) &&
            ::GetWindowLongPtrW(hParent, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&CShadowUI::ParentProc))
            ::SetWindowLongPtrW(hParent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_OriParentProc));
    }
    if (m_hWnd && ::IsWindow(m_hWnd))
        ::DestroyWindow(m_hWnd);
}

std::map<HWND, CShadowUI*>& CShadowUI::GetShadowMap()
{
    static std::map<HWND, CShadowUI*> shadows;
    return shadows;
}

bool CShadowUI::SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue)
{
    using namespace attribute;
    static constexpr auto kAttributes = MakeAttributeTable<CShadowUI>({
        {L"shadowsize", Int<&CShadowUI::SetSize>},
        {L"shadowsharpness", Int<&CShadowUI::SetSharpness>},
        {L"shadowdarkness", Int<&CShadowUI::SetDarkness>},
        {L"shadowposition", Pair<&CShadowUI::SetPosition>},
        {L"shadowcolor", Color<&CShadowUI::SetColor>},
        {L"shadowcorner", Rect<&CShadowUI::SetShadowCorner>},
        {L"shadowimage", Text<&CShadowUI::SetImage>},
        {L"showshadow", Bool<&CShadowUI::ShowShadow>},
    });
    return kAttributes.Apply(*this, pstrName, pstrValue);
}

bool CShadowUI::Initialize(HINSTANCE hInstance)
{
    if (s_bHasInit)
        return false;
    WNDCLASSEXW wcex = {};
    wcex.cbSize = sizeof(wcex);
    wcex.style = CS_HREDRAW | CS_VREDRAW;
    wcex.lpfnWndProc = DefWindowProcW;
    wcex.hInstance = hInstance;
    wcex.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wcex.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
    wcex.lpszClassName = kWindowClassName;
    RegisterClassExW(&wcex);
    s_bHasInit = true;
    return true;
}

void CShadowUI::RedrawIfShown()
{
    m_szPicture = SIZE{0, 0};
    if (m_hWnd && m_pManager && (m_Status & ShadowStateShown))
        Update(m_pManager->GetPaintWindow());
}

bool CShadowUI::SetSize(int nSize)
{
    if (nSize > 20 || nSize < -20)
        return false;
    m_nSize = static_cast<signed char>(nSize);
    RedrawIfShown();
    return true;
}

bool CShadowUI::SetSharpness(unsigned int nSharpness)
{
    if (nSharpness > 20)
        return false;
    m_nSharpness = static_cast<unsigned char>(nSharpness);
    RedrawIfShown();
    return true;
}

bool CShadowUI::SetDarkness(unsigned int nDarkness)
{
    if (nDarkness > 255)
        return false;
    m_nDarkness = static_cast<unsigned char>(nDarkness);
    RedrawIfShown();
    return true;
}

bool CShadowUI::SetPosition(int nXOffset, int nYOffset)
{
    if (nXOffset > 20 || nXOffset < -20 || nYOffset > 20 || nYOffset < -20)
        return false;
    m_nxOffset = static_cast<signed char>(nXOffset);
    m_nyOffset = static_cast<signed char>(nYOffset);
    RedrawIfShown();
    return true;
}

bool CShadowUI::SetColor(COLORREF crShadow)
{
    m_Color = crShadow;
    RedrawIfShown();
    return true;
}

bool CShadowUI::SetImage(LPCWSTR pszImage)
{
    if (!pszImage)
        return false;
    m_bIsImageMode = true;
    m_sShadowImage = pszImage;
    RedrawIfShown();
    return true;
}

bool CShadowUI::SetShadowCorner(RECT rcCorner)
{
    if (rcCorner.left < 0 || rcCorner.top < 0 || rcCorner.right < 0 || rcCorner.bottom < 0)
        return false;
    m_rcShadowCorner = rcCorner;
    RedrawIfShown();
    return true;
}

bool CShadowUI::CopyShadow(CShadowUI* pShadow)
{
    if (m_bIsImageMode) {
        pShadow->SetImage(m_sShadowImage);
        pShadow->SetShadowCorner(m_rcShadowCorner);
    } else {
        pShadow->SetSize(m_nSize);
        pShadow->SetSharpness(m_nSharpness);
        pShadow->SetDarkness(m_nDarkness);
        pShadow->SetColor(m_Color);
        pShadow->SetPosition(m_nxOffset, m_nyOffset);
    }
    return true;
}

void CShadowUI::ShowWindowNoActivate()
{
    ::ShowWindow(m_hWnd, SW_SHOWNA);
}

void CShadowUI::Create(CPaintManagerUI* pPaintManager)
{
    if (!m_bIsShowShadow)
        return;
    HWND hParent = pPaintManager->GetPaintWindow();

    // Every attached tree calls this again. The owner is already followed:
    // subclassing it twice would make this procedure its own predecessor.
    if (m_hWnd && ::IsWindow(m_hWnd)) {
        if (m_pManager == pPaintManager && (m_Status & ShadowStateShown))
            Update(hParent);
        return;
    }

    m_pManager = pPaintManager;
    GetShadowMap()[hParent] = this;

    const LONG_PTR lParentStyle = ::GetWindowLongPtrW(hParent, GWL_STYLE);
    m_hWnd = ::CreateWindowExW(WS_EX_LAYERED | WS_EX_TRANSPARENT, kWindowClassName, nullptr,
                               static_cast<DWORD>(lParentStyle & WS_CAPTION) | WS_POPUP | WS_BORDER | WS_SYSMENU,
                               CW_USEDEFAULT, 0, 0, 0, hParent, nullptr, CPaintManagerUI::GetInstance(), nullptr);

    if (!(lParentStyle & WS_VISIBLE)) {
        m_Status = ShadowStateEnabled;
    } else if (lParentStyle & (WS_MAXIMIZE | WS_MINIMIZE)) {
        m_Status = ShadowStateEnabled | ShadowStateParentShown;
    } else {
        m_Status = ShadowStateEnabled | ShadowStateShown | ShadowStateParentShown;
        // The shadow takes its place around the owner now; its picture is
        // drawn with the owner's next paint, once the owner has the size it
        // first shows at (a new window is often sized again before then).
        PlaceAround(hParent);
        ShowWindowNoActivate();
        m_bUpdate = true;
    }

    m_OriParentProc = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(hParent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CShadowUI::ParentProc)));
    assert(m_OriParentProc != &CShadowUI::ParentProc);
}

LRESULT CALLBACK CShadowUI::ParentProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    auto& shadows = GetShadowMap();
    auto it = shadows.find(hwnd);
    if (it == shadows.end())
        return ::DefWindowProcW(hwnd, uMsg, wParam, lParam);
    CShadowUI* pThis = it->second;
    const WNDPROC pfnPrevious = pThis->m_OriParentProc;

    switch (uMsg) {
    case WM_MOVE:
        if (pThis->m_Status & ShadowStateShown) {
            RECT rcParent;
            ::GetWindowRect(hwnd, &rcParent);
            const POINT pt = pThis->ShadowOrigin(rcParent);
            ::SetWindowPos(pThis->m_hWnd, nullptr, pt.x, pt.y, 0, 0,
                           SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOZORDER);
        }
        break;
    case WM_SIZE:
        if (pThis->m_Status & ShadowStateEnabled) {
            if (wParam == SIZE_MAXIMIZED || wParam == SIZE_MINIMIZED) {
                ::ShowWindow(pThis->m_hWnd, SW_HIDE);
                pThis->m_Status &= ~ShadowStateShown;
            } else if (::GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_VISIBLE) {
                // Growth waits for the next paint; shrinking redraws now,
                // or the old picture would stick out beyond the owner. A
                // shadow with no picture yet has none to stick out: it is
                // placed and waits for the paint too.
                if (pThis->m_bUpdate && pThis->m_szPicture.cx == 0 && pThis->m_szPicture.cy == 0) {
                    pThis->PlaceAround(hwnd);
                } else if (LOWORD(lParam) > LOWORD(pThis->m_WndSize) || HIWORD(lParam) > HIWORD(pThis->m_WndSize)) {
                    pThis->m_bUpdate = true;
                } else {
                    pThis->Update(hwnd);
                }
                if (!(pThis->m_Status & ShadowStateShown)) {
                    pThis->ShowWindowNoActivate();
                    pThis->m_Status |= ShadowStateShown;
                }
            }
            pThis->m_WndSize = static_cast<DWORD>(lParam);
        }
        break;
    case WM_PAINT:
        if (pThis->m_bUpdate) {
            pThis->Update(hwnd);
            pThis->m_bUpdate = false;
        }
        break;
    case WM_SHOWWINDOW:
        if (pThis->m_Status & ShadowStateEnabled) {
            if (!wParam) {
                ::ShowWindow(pThis->m_hWnd, SW_HIDE);
                pThis->m_Status &= ~(ShadowStateShown | ShadowStateParentShown);
            } else if (!(pThis->m_Status & ShadowStateParentShown)) {
                pThis->m_bUpdate = true;
                pThis->ShowWindowNoActivate();
                pThis->m_Status |= ShadowStateShown | ShadowStateParentShown;
            }
        }
        break;
    case WM_EXITSIZEMOVE:
        if (pThis->m_Status & ShadowStateShown)
            pThis->Update(hwnd);
        break;
    case WM_DESTROY:
        if (pThis->m_hWnd)
            ::DestroyWindow(pThis->m_hWnd);
        pThis->m_hWnd = nullptr;
        pThis->m_Status = 0;
        break;
    case WM_NCDESTROY:
        // The owner's own handling may free the shadow with its manager,
        // so nothing of it is touched after this.
        shadows.erase(it);
        pThis->m_pManager = nullptr;
        break;
    default:
        break;
    }
    return ::CallWindowProcW(pfnPrevious, hwnd, uMsg, wParam, lParam);
}

POINT CShadowUI::ShadowOrigin(const RECT& rcParent) const
{
    if (m_bIsImageMode)
        return POINT{rcParent.left - m_rcShadowCorner.left, rcParent.top - m_rcShadowCorner.top};
    return POINT{rcParent.left + m_nxOffset - m_nSize, rcParent.top + m_nyOffset - m_nSize};
}

void CShadowUI::PlaceAround(HWND hParent)
{
    if (m_bIsImageMode && m_sShadowImage.IsEmpty())
        return;
    RECT rcParent;
    ::GetWindowRect(hParent, &rcParent);
    const POINT pt = ShadowOrigin(rcParent);
    const SIZE size = PictureSize(rcParent);
    if (size.cx > 0 && size.cy > 0)
        ::MoveWindow(m_hWnd, pt.x, pt.y, size.cx, size.cy, FALSE);
}

SIZE CShadowUI::PictureSize(const RECT& rcParent) const
{
    if (m_bIsImageMode)
        return SIZE{rcParent.right - rcParent.left + m_rcShadowCorner.left + m_rcShadowCorner.right,
                    rcParent.bottom - rcParent.top + m_rcShadowCorner.top + m_rcShadowCorner.bottom};
    return SIZE{rcParent.right - rcParent.left + m_nSize * 2, rcParent.bottom - rcParent.top + m_nSize * 2};
}

void CShadowUI::Update(HWND hParent)
{
    if (!m_hWnd)
        return;
    if (m_bIsImageMode && m_sShadowImage.IsEmpty())
        return;

    RECT rcParent;
    ::GetWindowRect(hParent, &rcParent);
    const SIZE szPicture = PictureSize(rcParent);
    const int nShadWndWid = szPicture.cx;
    const int nShadWndHei = szPicture.cy;
    // An owner smaller than a negative size's inset leaves no picture.
    if (nShadWndWid <= 0 || nShadWndHei <= 0)
        return;

    // The picture depends on the owner's size and the settings only: an
    // owner that kept its size needs its shadow moved, not redrawn.
    const POINT ptOrigin = ShadowOrigin(rcParent);
    const SIZE szOwner = {rcParent.right - rcParent.left, rcParent.bottom - rcParent.top};
    if (szOwner.cx == m_szPicture.cx && szOwner.cy == m_szPicture.cy) {
        ::SetWindowPos(m_hWnd, nullptr, ptOrigin.x, ptOrigin.y, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
        return;
    }

    CMemoryBitmap& canvas = ShadowCanvas();
    if (!canvas.Prepare(szPicture, CMemoryBitmap::Rows::BottomUp))
        return;
    HDC hMemDC = canvas.GetDC();

    if (m_bIsImageMode) {
        // The description names the file (or is the bare name itself).
        CImageAttribute image;
        image.SetAttributeString(m_sShadowImage);
        const TImageInfo* data = m_pManager->GetImageEx(
            image.m_sImage, image.m_sResType.IsEmpty() ? nullptr : image.m_sResType.GetData(), image.m_dwMask);
        if (!data)
            return;
        const RECT rcPaint = {0, 0, nShadWndWid, nShadWndHei};
        const RECT rcBmpPart = {0, 0, data->nX, data->nY};
        CRenderEngine::DrawImage(hMemDC, data->hBitmap, rcPaint, rcPaint, rcBmpPart, m_rcShadowCorner,
                                 data->alphaChannel, 255, true);
    } else {
        MakeShadow(canvas.GetBits(), hParent, &rcParent);
    }

    POINT ptDst = ptOrigin;
    POINT ptSrc = {0, 0};
    SIZE szWnd = {nShadWndWid, nShadWndHei};
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    ::MoveWindow(m_hWnd, ptDst.x, ptDst.y, nShadWndWid, nShadWndHei, FALSE);
    if (::UpdateLayeredWindow(m_hWnd, nullptr, &ptDst, &szWnd, hMemDC, &ptSrc, 0, &blend, ULW_ALPHA))
        m_szPicture = szOwner;
}

void CShadowUI::MakeShadow(UINT32* pShadBits, HWND hParent, const RECT* rcParent) const
{
    const int nParentW = rcParent->right - rcParent->left;
    const int nParentH = rcParent->bottom - rcParent->top;
    const int nSize = m_nSize;
    const int nWidth = nParentW + 2 * nSize;
    const int nHeight = nParentH + 2 * nSize;
    if (nParentW <= 0 || nParentH <= 0 || nWidth <= 0 || nHeight <= 0)
        return;

    using Span = std::pair<int, int>; // [start, end) of one line
    const Span kEmpty = {nParentW, 0};

    // Pass 1: the owner's shape, one span per line: from the first pixel
    // inside the window region to one past the last. An owner without a
    // window region has an empty shape and casts no shadow. The region's
    // rectangles give each line's ends without testing pixel by pixel.
    std::vector<Span> ownerSpans(static_cast<size_t>(nParentH), kEmpty);
    HRGN hParentRgn = ::CreateRectRgn(0, 0, 0, 0);
    if (::GetWindowRgn(hParent, hParentRgn) != ERROR) {
        std::vector<BYTE> data(::GetRegionData(hParentRgn, 0, nullptr));
        auto* pData = reinterpret_cast<RGNDATA*>(data.data());
        if (!data.empty() && ::GetRegionData(hParentRgn, static_cast<DWORD>(data.size()), pData)) {
            const auto* rects = reinterpret_cast<const RECT*>(pData->Buffer);
            for (DWORD n = 0; n < pData->rdh.nCount; ++n) {
                const RECT& rc = rects[n];
                const int left = std::max<int>(rc.left, 0);
                const int right = std::min<int>(rc.right, nParentW);
                if (left >= right)
                    continue;
                for (int i = std::max<int>(rc.top, 0); i < std::min<int>(rc.bottom, nParentH); ++i) {
                    Span& span = ownerSpans[static_cast<size_t>(i)];
                    if (span.first >= span.second) {
                        span = {left, right};
                    } else {
                        span.first = std::min(span.first, left);
                        span.second = std::max(span.second, right);
                    }
                }
            }
        }
    }
    ::DeleteObject(hParentRgn);

    // Pass 2: the span table in shadow coordinates, with an empty sentinel
    // before and after.
    const int nLines = std::max(nParentH, nHeight);
    std::vector<Span> table(static_cast<size_t>(nLines) + 2, kEmpty);
    for (int i = 0; i < nParentH; ++i) {
        const Span& span = ownerSpans[static_cast<size_t>(i)];
        const size_t at = static_cast<size_t>(i + 1 + std::max(nSize, 0));
        if (at < table.size() - 1)
            table[at] = {span.first + nSize, span.second + nSize};
    }

    // Pass 3: erosion, so that a blur wider than the size starts inside
    // the shape.
    std::vector<Span> previous;
    for (int n = 0; n < static_cast<int>(m_nSharpness) - nSize; ++n) {
        previous = table;
        for (size_t k = 1; k + 1 < table.size(); ++k) {
            table[k].first = std::max({previous[k - 1].first, previous[k].first, previous[k + 1].first}) + 1;
            table[k].second = std::min({previous[k - 1].second, previous[k].second, previous[k + 1].second}) - 1;
        }
    }

    // Pass 4: the blur kernel, a disc of full darkness fading out over
    // sharpness + 1 pixels.
    const int nKernelRadius = std::max(nSize, static_cast<int>(m_nSharpness));
    const int nCenterRadius = std::max(nSize - static_cast<int>(m_nSharpness), 0);
    const int nKernelSize = 2 * nKernelRadius + 1;
    std::vector<UINT32> kernel(static_cast<size_t>(nKernelSize) * nKernelSize, 0);
    for (int i = 0; i < nKernelSize; ++i) {
        for (int j = 0; j < nKernelSize; ++j) {
            const double dLength =
                std::sqrt(double((i - nKernelRadius) * (i - nKernelRadius) + (j - nKernelRadius) * (j - nKernelRadius)));
            unsigned char alpha = 0;
            if (dLength < nCenterRadius)
                alpha = m_nDarkness;
            else if (dLength <= nKernelRadius)
                alpha = static_cast<unsigned char>((1 - (dLength - nCenterRadius) / (m_nSharpness + 1)) * m_nDarkness);
            if (alpha)
                kernel[static_cast<size_t>(i) * nKernelSize + j] = (UINT32(alpha) << 24) | PreMultiply(m_Color, alpha);
        }
    }

    auto row = [&](int y) { return pShadBits + static_cast<size_t>(nHeight - 1 - y) * nWidth; };
    // Keeps, per pixel of line y from x to x + count, the larger of the
    // pixel and the kernel's cell, comparing the whole 32-bit values.
    auto maxInto = [&](int y, int x, const UINT32* cells, int count) {
        UINT32* target = row(y) + x;
        for (int n = 0; n < count; ++n)
            target[n] = std::max(target[n], cells[n]);
    };
    // Stamps the kernel's rows from first to last (offsets from its centre
    // line) centred on (x, y), clipped to the picture.
    auto stamp = [&](int x, int y, int first, int last) {
        const int left = std::max(x - nKernelRadius, 0);
        const int right = std::min(x + nKernelRadius + 1, nWidth);
        const int top = std::max(y + first, 0);
        const int bottom = std::min(y + last + 1, nHeight);
        for (int py = top; py < bottom; ++py)
            maxInto(py, left,
                    &kernel[static_cast<size_t>(py - y + nKernelRadius) * nKernelSize + (left - x + nKernelRadius)],
                    right - left);
    };
    const int nLineShift = 1 + std::max(-nSize, 0);
    auto spanOf = [&](int y) { return table[static_cast<size_t>(y + nLineShift)]; };

    // Pass 5: dilation. Only the pixels near a span's two ends need the
    // kernel; the inside is filled flat below. Each line stamps at the x
    // of its left part and of its right part.
    struct Parts {
        int leftFrom, leftTo, rightFrom, rightTo;
        bool Has(int x) const { return (x >= leftFrom && x < leftTo) || (x >= rightFrom && x < rightTo); }
    };
    const int yStampFirst = nKernelRadius;
    const int yStampLast = nHeight - nKernelRadius - 1;
    auto partsOf = [&](int y) {
        Parts parts = {0, 0, 0, 0};
        if (y < yStampFirst || y > yStampLast)
            return parts;
        const auto [s, e] = spanOf(y);
        if (s >= e)
            return parts;
        const Span above = spanOf(y - 1);
        const Span below = spanOf(y + 1);
        parts.leftFrom = s;
        parts.leftTo = std::max(s, std::min(std::max(above.first, below.first) + 1, e));
        parts.rightFrom = std::max(parts.leftTo, std::min(above.second, below.second) - 1);
        parts.rightTo = std::max(parts.rightFrom, e);
        return parts;
    };
    // The kernel's cells shrink with the distance from its centre, so the
    // larger of two stamps one line apart is, on every line but their own,
    // the nearer one's. A point stamped on the lines above and below as
    // well therefore adds only the kernel's centre line; the full kernel
    // is stamped where a vertical run of points begins or ends.
    const UINT32* centerLine = &kernel[static_cast<size_t>(nKernelRadius) * nKernelSize];
    Parts above = partsOf(yStampFirst - 1);
    Parts current = partsOf(yStampFirst);
    for (int y = yStampFirst; y <= yStampLast; ++y) {
        const Parts next = partsOf(y + 1);
        auto stampAt = [&](int x) {
            const bool inRun = above.Has(x) && next.Has(x);
            if (inRun) {
                const int left = std::max(x - nKernelRadius, 0);
                const int right = std::min(x + nKernelRadius + 1, nWidth);
                maxInto(y, left, centerLine + (left - x + nKernelRadius), right - left);
            } else {
                // A run's end stamps the side the run does not cover.
                stamp(x, y, above.Has(x) ? 0 : -nKernelRadius, next.Has(x) ? 0 : nKernelRadius);
            }
        };
        for (int x = current.leftFrom; x < current.leftTo; ++x)
            stampAt(x);
        for (int x = current.rightFrom; x < current.rightTo; ++x)
            stampAt(x);
        above = current;
        current = next;
    }

    // Pass 6: the inside at full darkness, cut out where the owner itself
    // covers the shadow.
    const UINT32 centerColor = (UINT32(m_nDarkness) << 24) | PreMultiply(m_Color, m_nDarkness);
    auto fill = [&](int y, int from, int to, UINT32 value) {
        if (from < 0)
            from = 0;
        if (to > nWidth)
            to = nWidth;
        if (from < to)
            std::fill(row(y) + from, row(y) + to, value);
    };
    const int yFirst = std::max(std::min(nKernelRadius, std::max(nSize - m_nyOffset, 0)), 0);
    const int yLast = std::min(std::max(nHeight - nKernelRadius, std::min(nParentH + nSize - m_nyOffset, nHeight)),
                               nLines + 1 - nLineShift);
    for (int y = yFirst; y < std::min(yLast, nHeight); ++y) {
        const auto [s, e] = spanOf(y);
        const int o = y - nSize + m_nyOffset;
        if (o < 0 || o >= nParentH) {
            fill(y, s, e, centerColor);
            continue;
        }
        const Span& owner = ownerSpans[static_cast<size_t>(o)];
        const int a = owner.first + nSize - m_nxOffset;
        const int b = owner.second + nSize - m_nxOffset;
        fill(y, s, std::min(a, e), centerColor);
        fill(y, std::max(a, 0), std::min(b, nWidth), 0);
        fill(y, std::max(b, s), e, centerColor);
    }
}

DWORD CShadowUI::PreMultiply(COLORREF cl, unsigned char nAlpha)
{
    DWORD red = (cl & 0xFF) * nAlpha / 255;
    DWORD green = ((cl >> 8) & 0xFF) * nAlpha / 255;
    DWORD blue = ((cl >> 16) & 0xFF) * nAlpha / 255;
    return red | (green << 8) | (blue << 16);
}

} // namespace SkinUI
