// Window regions and layered windows: what a top-level window shows on the
// screen and where it takes the pointer.
//
// The composed surface is premultiplied B,G,R,A. An ordinary window is
// opaque inside its region and transparent outside it. A layered window
// shows either its drawing with a colour key and a constant alpha
// (SetLayeredWindowAttributes) or the last picture UpdateLayeredWindow
// pushed; pixels it shows with alpha 0 let the pointer through, as does the
// whole window when it is also WS_EX_TRANSPARENT.
#include "user/UserState.h"

#include "gdi/DeviceContext.h"
#include "gdi/GdiRegion.h"
#include "layer/WindowSurface.h"

namespace win32::user {

namespace {

constexpr uint32_t kAlphaMask = 0xFF000000u;

uint32_t Scale(uint32_t pixel, uint32_t alpha)
{
    // Each of the four channels times alpha / 255, rounded.
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        uint32_t channel = (pixel >> shift) & 0xFF;
        uint32_t t = channel * alpha + 128;
        out |= (((t + (t >> 8)) >> 8) & 0xFF) << shift;
    }
    return out;
}

// The storage of the last layered picture let go (its window destroyed or
// no longer layered, or a new picture taken in its place), kept for the next
// picture: pop-ups and shadows are layered windows that come and go at much
// the same size, and fresh memory costs more than copying the picture into
// it. One picture of up to kSparePictureLimit pixels is kept.
constexpr size_t kSparePictureLimit = size_t(2) << 20;

std::vector<uint32_t>& SparePictureLocked()
{
    ASSERT_LOCK_HELD(UserLock());
    static auto* spare = new std::vector<uint32_t>;
    return *spare;
}

void KeepSparePictureLocked(std::vector<uint32_t>&& picture)
{
    std::vector<uint32_t>& spare = SparePictureLocked();
    if (picture.capacity() > spare.capacity() && picture.capacity() <= kSparePictureLimit)
        spare = std::move(picture);
    picture = {};
}

// COLORREF is 0x00BBGGRR; surface pixels are 0xAARRGGBB in memory order
// B,G,R,A.
uint32_t ColorRefToPixel(COLORREF color)
{
    return (GetRValue(color) << 16) | (GetGValue(color) << 8) | GetBValue(color);
}

bool IsLayered(const Window* window)
{
    return window->exStyle & WS_EX_LAYERED;
}

// One pixel of what the window shows, at window coordinates inside its
// surface, before the region.
uint32_t ShownPixelLocked(const Window* window, int x, int y)
{
    ASSERT_LOCK_HELD(UserLock());
    if (IsLayered(window) && window->layeredContent) {
        if (x >= window->layeredWidth || y >= window->layeredHeight)
            return 0;
        return window->layeredPixels[static_cast<size_t>(y) * window->layeredWidth + x];
    }
    uint32_t pixel = kAlphaMask;
    if (HasSurfaceStorage(window))
        pixel |= (*window->pixels)[static_cast<size_t>(y) * window->surfaceWidth + x];
    if (IsLayered(window) && window->layeredAttributesSet) {
        if ((window->layeredFlags & LWA_COLORKEY) &&
            (pixel & ~kAlphaMask) == ColorRefToPixel(window->layeredKey))
            return 0;
        if (window->layeredFlags & LWA_ALPHA)
            pixel = Scale(pixel, window->layeredAlpha);
    }
    return pixel;
}

std::shared_ptr<GdiRegion> RegionOf(const Window* window)
{
    return window->region ? ReferenceGdiObjectAs<GdiRegion>(window->region) : nullptr;
}

} // namespace

void ComposeSurfaceLocked(const Window* window, std::vector<uint32_t>& out)
{
    ASSERT_LOCK_HELD(UserLock());
    int width = window->surfaceWidth;
    int height = window->surfaceHeight;
    out.assign(static_cast<size_t>(width) * height, 0);
    auto fill = [&](int left, int top, int right, int bottom) {
        left = std::max(left, 0);
        top = std::max(top, 0);
        right = std::min(right, width);
        bottom = std::min(bottom, height);
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                out[static_cast<size_t>(y) * width + x] = ShownPixelLocked(window, x, y);
    };
    // Only the region's bands are filled; everything else stays transparent.
    if (auto region = RegionOf(window)) {
        int count = 0;
        const pixman_box32_t* boxes = pixman_region32_rectangles(region->Pixman(), &count);
        for (int i = 0; i < count; ++i)
            fill(boxes[i].x1, boxes[i].y1, boxes[i].x2, boxes[i].y2);
    } else {
        fill(0, 0, width, height);
    }
    DrawCaretLocked(window, out);
}

bool TakesPointLocked(const Window* window, POINT screen)
{
    ASSERT_LOCK_HELD(UserLock());
    POINT origin = WindowOriginOnScreenLocked(window);
    int x = screen.x - origin.x;
    int y = screen.y - origin.y;
    if (auto region = RegionOf(window); region && !region->Contains(x, y))
        return false;
    if (!IsTopLevel(window) || !IsLayered(window))
        return true;
    if (window->exStyle & WS_EX_TRANSPARENT)
        return false;
    if (x < 0 || y < 0 || x >= window->surfaceWidth || y >= window->surfaceHeight)
        return false;
    return (ShownPixelLocked(window, x, y) & kAlphaMask) != 0;
}

void ResetLayeredStateLocked(Window* window)
{
    ASSERT_LOCK_HELD(UserLock());
    NoteSurfaceChange();
    window->layeredAttributesSet = false;
    window->layeredKey = 0;
    window->layeredAlpha = 255;
    window->layeredFlags = 0;
    window->layeredContent = false;
    KeepSparePictureLocked(std::move(window->layeredPixels));
    window->layeredWidth = window->layeredHeight = 0;
}

void FreeShapeLocked(Window* window)
{
    ASSERT_LOCK_HELD(UserLock());
    if (window->region)
        DeleteObject(window->region);
    window->region = nullptr;
    ResetLayeredStateLocked(window);
}

} // namespace win32::user

using namespace win32::user;

int WINAPI SetWindowRgn(HWND hWnd, HRGN hRgn, BOOL bRedraw)
{
    {
        Guard guard(UserLock());
        Window* window = WindowLocked(hWnd);
        if (!window)
            return 0;
        if (hRgn && !win32::ReferenceGdiObjectAs<win32::GdiRegion>(hRgn)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        // The system owns the region from here on; the previous one is freed.
        if (window->region && window->region != hRgn)
            DeleteObject(window->region);
        window->region = hRgn;
        NoteSurfaceChange();
    }
    // The frame changes shape: the window hears of it as of a move that
    // moved nothing.
    SetWindowPos(hWnd, nullptr, 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED |
                     (bRedraw ? 0 : SWP_NOREDRAW));
    if (bRedraw)
        RedrawWindow(hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE | RDW_ALLCHILDREN);
    return 1;
}

namespace {

// The window's region, or null for a window without one (or no window).
HRGN RegionOf(HWND hWnd)
{
    Guard guard(UserLock());
    Window* window = WindowLocked(hWnd);
    return window ? window->region : nullptr;
}

} // namespace

int WINAPI GetWindowRgn(HWND hWnd, HRGN hRgn)
{
    HRGN source = RegionOf(hWnd);
    if (!source || !hRgn)
        return ERROR;
    return CombineRgn(hRgn, source, nullptr, RGN_COPY);
}

int WINAPI GetWindowRgnBox(HWND hWnd, LPRECT lprc)
{
    HRGN source = RegionOf(hWnd);
    if (!source || !lprc)
        return ERROR;
    return GetRgnBox(source, lprc);
}

BOOL WINAPI SetLayeredWindowAttributes(HWND hwnd, COLORREF crKey, BYTE bAlpha, DWORD dwFlags)
{
    Guard guard(UserLock());
    Window* window = WindowLocked(hwnd);
    if (!window)
        return FALSE;
    if (!(window->exStyle & WS_EX_LAYERED) || !IsTopLevel(window)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The window goes back to showing its own drawing.
    window->layeredAttributesSet = true;
    window->layeredKey = crKey;
    window->layeredAlpha = bAlpha;
    window->layeredFlags = dwFlags & (LWA_COLORKEY | LWA_ALPHA);
    window->layeredContent = false;
    KeepSparePictureLocked(std::move(window->layeredPixels));
    NoteSurfaceChange();
    return TRUE;
}

BOOL WINAPI GetLayeredWindowAttributes(HWND hwnd, COLORREF* pcrKey, BYTE* pbAlpha, DWORD* pdwFlags)
{
    Guard guard(UserLock());
    Window* window = WindowLocked(hwnd);
    if (!window)
        return FALSE;
    if (!(window->exStyle & WS_EX_LAYERED) || !window->layeredAttributesSet) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (pcrKey)
        *pcrKey = window->layeredKey;
    if (pbAlpha)
        *pbAlpha = window->layeredAlpha;
    if (pdwFlags)
        *pdwFlags = window->layeredFlags;
    return TRUE;
}

BOOL WINAPI UpdateLayeredWindow(HWND hWnd, HDC, POINT* pptDst, SIZE* psize, HDC hdcSrc, POINT* pptSrc,
                                COLORREF crKey, BLENDFUNCTION* pblend, DWORD dwFlags)
{
    SIZE size {};
    std::vector<uint32_t> picture;
    {
        Guard guard(UserLock());
        Window* window = WindowLocked(hWnd);
        if (!window)
            return FALSE;
        // A window shown through SetLayeredWindowAttributes cannot take
        // pictures until its layered style is taken off and put back.
        if (!(window->exStyle & WS_EX_LAYERED) || !IsTopLevel(window) || window->layeredAttributesSet ||
            (dwFlags & ~(ULW_COLORKEY | ULW_ALPHA | ULW_OPAQUE | ULW_EX_NORESIZE)) ||
            (psize && (psize->cx <= 0 || psize->cy <= 0))) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        size = psize ? *psize
                     : SIZE { window->windowRect.right - window->windowRect.left,
                              window->windowRect.bottom - window->windowRect.top };
        if (hdcSrc)
            picture.swap(SparePictureLocked());
    }

    // The picture, read before anything moves so that a bad source
    // changes nothing.
    picture.clear();
    if (hdcSrc) {
        auto dc = win32::ReferenceDC(hdcSrc);
        if (!dc) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        POINT origin = pptSrc ? dc->ToDevice(pptSrc->x, pptSrc->y) : dc->ToDevice(0, 0);
        const win32::GdiBitmap& bitmap = dc->Target();
        if (origin.x < 0 || origin.y < 0 || origin.x + size.cx > bitmap.Width() ||
            origin.y + size.cy > bitmap.Height()) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        bool perPixel = (dwFlags & ULW_ALPHA) && pblend && (pblend->AlphaFormat & AC_SRC_ALPHA);
        uint32_t constant = (dwFlags & ULW_ALPHA) && pblend && !(dwFlags & ULW_OPAQUE) ? pblend->SourceConstantAlpha
                                                                                       : 255;
        uint32_t key = ColorRefToPixel(crKey);
        // The usual picture, premultiplied and shown as it is, is copied
        // row by row, each pixel written once.
        const bool asIs = perPixel && constant == 255 && !(dwFlags & (ULW_COLORKEY | ULW_OPAQUE));
        if (asIs) {
            picture.reserve(static_cast<size_t>(size.cx) * size.cy);
            for (int y = 0; y < size.cy; ++y) {
                const uint32_t* row = bitmap.Row(origin.y + y) + origin.x;
                picture.insert(picture.end(), row, row + size.cx);
            }
        } else {
            picture.resize(static_cast<size_t>(size.cx) * size.cy);
            for (int y = 0; y < size.cy; ++y) {
                const uint32_t* row = bitmap.Row(origin.y + y) + origin.x;
                for (int x = 0; x < size.cx; ++x) {
                    uint32_t pixel = row[x];
                    if ((dwFlags & ULW_COLORKEY) && (pixel & ~kAlphaMask) == key) {
                        pixel = 0;
                    } else {
                        if (!perPixel || (dwFlags & ULW_OPAQUE))
                            pixel |= kAlphaMask;
                        if (constant != 255)
                            pixel = Scale(pixel, constant);
                    }
                    picture[static_cast<size_t>(y) * size.cx + x] = pixel;
                }
            }
        }
    }

    // The new place and size.
    if (pptDst || psize) {
        UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | (pptDst ? 0 : SWP_NOMOVE) | (psize ? 0 : SWP_NOSIZE);
        SetWindowPos(hWnd, nullptr, pptDst ? pptDst->x : 0, pptDst ? pptDst->y : 0, size.cx, size.cy, flags);
    }

    // The picture becomes what the window shows.
    if (hdcSrc) {
        Guard guard(UserLock());
        Window* window = WindowLocked(hWnd);
        if (!window)
            return FALSE;
        window->layeredContent = true;
        std::swap(window->layeredPixels, picture);
        KeepSparePictureLocked(std::move(picture));
        window->layeredWidth = size.cx;
        window->layeredHeight = size.cy;
        NoteSurfaceChange();
    }
    return TRUE;
}

bool win32::ComposeWindowSurface(HWND topLevel, std::vector<uint32_t>& pixels, int* width, int* height)
{
    Guard guard(UserLock());
    Window* window = WindowLocked(topLevel);
    if (!window || !IsTopLevel(window))
        return false;
    ComposeSurfaceLocked(window, pixels);
    if (width)
        *width = window->surfaceWidth;
    if (height)
        *height = window->surfaceHeight;
    return true;
}
