// Colours, bitmaps, gradients, lines and plain text of the render engine.
// Fills, lines and outlines go through GDI+, which keeps real alpha in the
// pixels (plain GDI writes alpha 0); text goes through GDI+ when the window
// is layered or asks for it.
#include "SkinUI/render/RenderEngine.h"

#include <gdiplus.h>

#include <cwchar>
#include <memory>

namespace SkinUI {

namespace {

// 0xAARRGGBB to GDI's 0x00BBGGRR.
inline COLORREF GdiColor(DWORD color)
{
    // GetBValue reads bits 16 to 23, which hold red in 0xAARRGGBB, and RGB puts its first argument
    // in the low byte. So 0xFF112233 becomes 0x00332211, and the alpha byte is dropped.
    return RGB(GetBValue(color), GetGValue(color), GetRValue(color));
}

// Channel of a hue for the conversion back from hue, saturation and
// lightness.
float HueToChannel(float p, float q, float t)
{
    // t is a hue in turns, offset by a third for red and blue, so it is first wrapped into 0..1.
    // The four ranges below are the rising ramp, the plateau at q, the falling ramp and the floor
    // at p.
    if (t < 0)
        t += 1;
    if (t > 1)
        t -= 1;
    if (6 * t < 1)
        return p + (q - p) * 6 * t;
    if (2 * t < 1)
        return q;
    if (3 * t < 2)
        return p + (q - p) * 6 * (2.0f / 3.0f - t);
    return p;
}

// Maps 0..1 to 0..255, clamping first because an adjusted saturation or lightness can push a
// channel past either end. The cast truncates, so 0.999 gives 254.
BYTE ToByte(float value)
{
    value *= 255;
    if (value < 0)
        value = 0;
    if (value > 255)
        value = 255;
    return static_cast<BYTE>(value);
}

} // namespace

DWORD CRenderEngine::AdjustColor(DWORD dwColor, short H, short S, short L)
{
    // The neutral values skip the round trip through floats and the truncating ToByte, which could
    // otherwise shift a channel by one.
    if (H == 180 && S == 100 && L == 100)
        return dwColor;

    // Pass: to hue, saturation and lightness. The low byte is read as red,
    // in the GDI channel order.
    auto channel = [](DWORD value) { return static_cast<float>(value & 0xFF) / 255.0f; };
    float r = channel(dwColor);
    float g = channel(dwColor >> 8);
    float b = channel(dwColor >> 16);
    float maxValue = r > g ? (r > b ? r : b) : (g > b ? g : b);
    float minValue = r < g ? (r < b ? r : b) : (g < b ? g : b);
    float hue = 0;
    float saturation = 0;
    float lightness = (maxValue + minValue) / 2;
    if (maxValue != minValue) {
        float f;
        float i;
        // The smallest channel picks i, the base of the hue's sextant, and f / (max - min) places
        // the hue inside it. For red (1, 0, 0), g is smallest, f = b - r = -1 and i = 5, so hue =
        // 6, which wraps to 0 degrees.
        if (r == minValue) {
            f = g - b;
            i = 3;
        } else if (g == minValue) {
            f = b - r;
            i = 5;
        } else {
            f = r - g;
            i = 1;
        }
        hue = i - f / (maxValue - minValue);
        if (hue >= 6)
            hue -= 6;
        hue *= 60;
        // For that red, lightness 0.5 takes the first branch, and saturation is (1 - 0) / (1 + 0)
        // = 1.
        saturation = 2 * lightness <= 1 ? (maxValue - minValue) / (maxValue + minValue)
                                        : (maxValue - minValue) / (2 - maxValue - minValue);
    }

    // Pass: adjust.
    hue += static_cast<float>(H - 180);
    // An H of 180 means no turn, and H = 240 turns red's 0 to 60 degrees. A hue of exactly 0
    // becomes 360, which HueToChannel wraps back to the same colour.
    if (hue <= 0)
        hue += 360;
    // S and L are percentages: 100 keeps the value and 200 doubles it. Channels that end up out of
    // range are clamped by ToByte.
    saturation *= static_cast<float>(S) / 100.0f;
    lightness *= static_cast<float>(L) / 100.0f;

    // Pass: back to red, green and blue.
    float q = 2 * lightness < 1 ? (1 + saturation) * lightness : lightness + saturation - lightness * saturation;
    float p = 2 * lightness - q;
    float h = hue / 360;
    BYTE red = ToByte(HueToChannel(p, q, h + 1.0f / 3.0f));
    BYTE green = ToByte(HueToChannel(p, q, h));
    BYTE blue = ToByte(HueToChannel(p, q, h - 1.0f / 3.0f));
    // The original alpha byte is kept, and red goes back into the low byte it was read from.
    return (dwColor & 0xFF000000) | (static_cast<DWORD>(blue) << 16) | (static_cast<DWORD>(green) << 8) | red;
}

HBITMAP CRenderEngine::CreateBitmap(HDC hDC, int cx, int cy, BYTE** pBits)
{
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = cx;
    // A negative height makes the rows top-down, so the first row at *pBits is the image's top. At
    // 32 bits a row of cx pixels is cx * 4 bytes with no padding, which the size below relies on.
    bmi.bmiHeader.biHeight = -cy;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    bmi.bmiHeader.biSizeImage = static_cast<DWORD>(cx) * static_cast<DWORD>(cy) * 4;
    // CreateDIBSection writes the pixel pointer to *pBits. That memory belongs to the returned
    // bitmap, so the pointer is valid only while the bitmap lives.
    return CreateDIBSection(hDC, &bmi, DIB_RGB_COLORS, reinterpret_cast<void**>(pBits), nullptr, 0);
}

void CRenderEngine::DrawColor(HDC hDC, const RECT& rc, DWORD color)
{
    // Alpha 0 is fully transparent, so nothing is drawn. Any other alpha is blended by GDI+ over
    // what the DC already holds.
    if ((color >> 24) == 0 || !hDC)
        return;
    Gdiplus::Graphics graphics(hDC);
    Gdiplus::SolidBrush brush(Gdiplus::Color(static_cast<Gdiplus::ARGB>(color)));
    graphics.FillRectangle(&brush, static_cast<INT>(rc.left), static_cast<INT>(rc.top),
                           static_cast<INT>(rc.right - rc.left), static_cast<INT>(rc.bottom - rc.top));
}

void CRenderEngine::DrawLine(HDC hDC, const RECT& rc, int nSize, DWORD dwPenColor, int nStyle)
{
    if (!hDC)
        return;
    Gdiplus::Graphics graphics(hDC);
    Gdiplus::Pen pen(Gdiplus::Color(static_cast<Gdiplus::ARGB>(dwPenColor)), static_cast<Gdiplus::REAL>(nSize));
    // nStyle is cast straight to GDI+'s DashStyle, so 0 is a solid line and 1 a dashed one.
    pen.SetDashStyle(static_cast<Gdiplus::DashStyle>(nStyle));
    graphics.DrawLine(&pen, static_cast<INT>(rc.left), static_cast<INT>(rc.top), static_cast<INT>(rc.right),
                      static_cast<INT>(rc.bottom));
}

void CRenderEngine::DrawRect(HDC hDC, const RECT& rc, int nSize, DWORD dwPenColor)
{
    if (!hDC)
        return;
    Gdiplus::Graphics graphics(hDC);
    Gdiplus::Pen pen(Gdiplus::Color(static_cast<Gdiplus::ARGB>(dwPenColor)), static_cast<Gdiplus::REAL>(nSize));
    // Inset alignment keeps the whole stroke inside the rectangle instead of centring it on the
    // edge.
    pen.SetAlignment(Gdiplus::PenAlignmentInset);
    // RECT's right and bottom are exclusive, while the GDI+ outline reaches x + width, hence the -
    // 1. For left 0 and right 10, the strokes lie on columns 0 and 9.
    graphics.DrawRectangle(&pen, static_cast<INT>(rc.left), static_cast<INT>(rc.top),
                           static_cast<INT>(rc.right - rc.left - 1), static_cast<INT>(rc.bottom - rc.top - 1));
}

void CRenderEngine::DrawRoundRect(HDC hDC, const RECT& rc, int width, int height, int nSize, DWORD dwPenColor)
{
    if (!hDC)
        return;
    Gdiplus::Graphics graphics(hDC);
    Gdiplus::Pen pen(Gdiplus::Color(static_cast<Gdiplus::ARGB>(dwPenColor)), static_cast<Gdiplus::REAL>(nSize));
    pen.SetAlignment(Gdiplus::PenAlignmentInset);
    // The outline runs anticlockwise from the left edge: each edge, then the
    // corner arc that follows it.
    const INT l = rc.left, t = rc.top, r = rc.right, b = rc.bottom, w = width, h = height;
    // width and height are the corner radii: each arc is cut from an ellipse twice their size. The
    // right and bottom edges sit at r - 1 and b - 1 for the same reason as in DrawRect.
    Gdiplus::GraphicsPath path;
    path.AddLine(l, b - h, l, t + h);
    path.AddArc(l, t, w * 2, h * 2, 180.0f, 90.0f);
    path.AddLine(l + w, t, r - w, t);
    path.AddArc(r - w * 2 - 1, t, w * 2, h * 2, 270.0f, 90.0f);
    path.AddLine(r - 1, t + h, r - 1, b - h);
    path.AddArc(r - w * 2 - 1, b - h * 2 - 1, w * 2, h * 2, 0.0f, 90.0f);
    path.AddLine(r - w, b - 1, l + w, b - 1);
    path.AddArc(l, b - h * 2 - 1, w * 2, h * 2, 90.0f, 90.0f);
    // Successive lines and arcs in one path are joined into a single figure, so DrawPath strokes a
    // continuous outline.
    graphics.DrawPath(&pen, &path);
}

void CRenderEngine::DrawGradient(HDC hDC, const RECT& rc, DWORD dwFirst, DWORD dwSecond, bool bVertical, int)
{
    // The opaque route is taken only when both alphas average to 255. For example, alphas 255 and
    // 128 give 191 and take the blended route.
    BYTE alpha = static_cast<BYTE>(((dwFirst >> 24) + (dwSecond >> 24)) / 2);
    if (alpha == 0 || !hDC)
        return;
    int cx = rc.right - rc.left;
    int cy = rc.bottom - rc.top;
    if (cx <= 0 || cy <= 0)
        return;

    // A translucent gradient is drawn apart and blended on at the end.
    RECT rcPaint = rc;
    HDC hPaintDC = hDC;
    HBITMAP hPaintBitmap = nullptr;
    HGDIOBJ hOldPaintBitmap = nullptr;
    // The offscreen bitmap has the gradient's size, so its coordinates restart at 0, 0. If either
    // creation fails, whatever was made is released and nothing is drawn.
    if (alpha < 255) {
        rcPaint = RECT{0, 0, cx, cy};
        hPaintDC = CreateCompatibleDC(hDC);
        hPaintBitmap = CreateCompatibleBitmap(hDC, cx, cy);
        if (!hPaintDC || !hPaintBitmap) {
            if (hPaintBitmap)
                DeleteObject(hPaintBitmap);
            if (hPaintDC)
                DeleteDC(hPaintDC);
            return;
        }
        hOldPaintBitmap = SelectObject(hPaintDC, hPaintBitmap);
    }

    // TRIVERTEX takes 16-bit channels, so each byte is moved into the high byte; GetBValue again
    // gives the red of 0xAARRGGBB. The two vertices are opposite corners of the fill.
    TRIVERTEX triv[2] = {
        {rcPaint.left, rcPaint.top, static_cast<COLOR16>(GetBValue(dwFirst) << 8),
         static_cast<COLOR16>(GetGValue(dwFirst) << 8), static_cast<COLOR16>(GetRValue(dwFirst) << 8), 0xFF00},
        {rcPaint.right, rcPaint.bottom, static_cast<COLOR16>(GetBValue(dwSecond) << 8),
         static_cast<COLOR16>(GetGValue(dwSecond) << 8), static_cast<COLOR16>(GetRValue(dwSecond) << 8), 0xFF00},
    };
    // One rectangle runs from vertex 0 to vertex 1. The mode picks whether the colours change from
    // top to bottom or from left to right.
    GRADIENT_RECT gradient = {0, 1};
    GradientFill(hPaintDC, triv, 2, &gradient, 1, bVertical ? GRADIENT_FILL_RECT_V : GRADIENT_FILL_RECT_H);

    if (alpha < 255) {
        // The average alpha becomes the constant source alpha for the whole gradient when it is
        // blended onto hDC at rc.
        BLENDFUNCTION bf = {AC_SRC_OVER, 0, alpha, AC_SRC_ALPHA};
        AlphaBlend(hDC, rc.left, rc.top, cx, cy, hPaintDC, 0, 0, cx, cy, bf);
        // The bitmap is deselected before it is deleted, since a bitmap still selected into a DC
        // cannot be deleted.
        SelectObject(hPaintDC, hOldPaintBitmap);
        DeleteObject(hPaintBitmap);
        DeleteDC(hPaintDC);
    }
}

void CRenderEngine::DrawText(HDC hDC, RECT& rc, LPCWSTR pstrText, DWORD dwTextColor, HFONT hFont, UINT uStyle,
                             bool bGdiplusText)
{
    // A missing text, font or DC draws nothing and leaves rc as it was, with DT_CALCRECT too.
    if (!pstrText || !hFont || !hDC)
        return;
    // The GDI route uses a transparent background, the colour reordered for GDI, and DT_NOPREFIX
    // so ampersands stay as text. The DC's previous font is put back afterwards.
    if (!bGdiplusText) {
        ::SetBkMode(hDC, TRANSPARENT);
        ::SetTextColor(hDC, GdiColor(dwTextColor));
        HGDIOBJ hOldFont = ::SelectObject(hDC, hFont);
        ::DrawTextW(hDC, pstrText, -1, &rc, uStyle | DT_NOPREFIX);
        ::SelectObject(hDC, hOldFont);
        return;
    }

    // GDI+ text keeps alpha in the pixels, which a layered window needs.
    Gdiplus::Graphics graphics(hDC);
    graphics.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAlias);
    LOGFONTW lf = {};
    std::unique_ptr<Gdiplus::Font> font;
    // A Font built from the LOGFONT carries the face, size and style of hFont. When GetObjectW
    // does not return a whole LOGFONTW, the HFONT constructor is used instead.
    if (GetObjectW(hFont, sizeof(LOGFONTW), &lf) == static_cast<int>(sizeof(LOGFONTW)))
        font = std::make_unique<Gdiplus::Font>(hDC, &lf);
    else
        font = std::make_unique<Gdiplus::Font>(hDC, hFont);
    // An alpha of 254 rather than 255, so the text is blended like the rest
    // of a layered window's pixels.
    Gdiplus::SolidBrush brush(Gdiplus::Color(static_cast<Gdiplus::ARGB>((dwTextColor & 0x00FFFFFF) | 0xFE000000)));

    // The shared generic typographic format is cloned so the settings below apply only to this
    // copy, which the unique_ptr deletes.
    std::unique_ptr<Gdiplus::StringFormat> format(Gdiplus::StringFormat::GenericTypographic()->Clone());
    if (uStyle & DT_END_ELLIPSIS)
        format->SetTrimming(Gdiplus::StringTrimmingEllipsisCharacter);
    // SetFormatFlags replaces all of the clone's flags, so only the flags mapped here apply.
    INT formatFlags = 0;
    if (uStyle & DT_NOCLIP)
        formatFlags |= Gdiplus::StringFormatFlagsNoClip;
    if (uStyle & DT_SINGLELINE)
        formatFlags |= Gdiplus::StringFormatFlagsNoWrap;
    format->SetFormatFlags(formatFlags);
    // DT_CENTER wins over DT_RIGHT, and DT_VCENTER over DT_BOTTOM. DT_LEFT and DT_TOP are 0, so
    // they fall to Near.
    format->SetAlignment((uStyle & DT_CENTER)  ? Gdiplus::StringAlignmentCenter
                         : (uStyle & DT_RIGHT) ? Gdiplus::StringAlignmentFar
                                               : Gdiplus::StringAlignmentNear);
    format->SetLineAlignment((uStyle & DT_VCENTER)  ? Gdiplus::StringAlignmentCenter
                             : (uStyle & DT_BOTTOM) ? Gdiplus::StringAlignmentFar
                                                    : Gdiplus::StringAlignmentNear);

    Gdiplus::RectF layout(static_cast<Gdiplus::REAL>(rc.left), static_cast<Gdiplus::REAL>(rc.top),
                          static_cast<Gdiplus::REAL>(rc.right - rc.left), static_cast<Gdiplus::REAL>(rc.bottom - rc.top));
    // With DT_CALCRECT nothing is drawn. The measured float size is truncated and 1 is added, so a
    // height of 15.6 gives rc.bottom = rc.top + 16.
    if (uStyle & DT_CALCRECT) {
        Gdiplus::RectF bounds;
        graphics.MeasureString(pstrText, -1, font.get(), layout, format.get(), &bounds);
        rc.bottom = rc.top + static_cast<LONG>(bounds.Height) + 1;
        rc.right = rc.left + static_cast<LONG>(bounds.Width) + 1;
    } else {
        graphics.DrawString(pstrText, -1, font.get(), layout, format.get(), &brush);
    }
}

SIZE CRenderEngine::GetTextSize(HDC hDC, LPCWSTR pstrText, HFONT hFont, UINT)
{
    SIZE size = {0, 0};
    // Missing input gives a size of 0 by 0.
    if (!pstrText || !hFont || !hDC)
        return size;
    ::SetBkMode(hDC, TRANSPARENT);
    // The font is selected only for the measurement, and the DC's previous font is put back.
    // GetTextExtentPoint32W measures the whole string as one line.
    HGDIOBJ hOldFont = ::SelectObject(hDC, hFont);
    ::GetTextExtentPoint32W(hDC, pstrText, static_cast<int>(wcslen(pstrText)), &size);
    ::SelectObject(hDC, hOldFont);
    return size;
}

} // namespace SkinUI
