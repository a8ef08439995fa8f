// Static drawing operations every control paints with: colours, gradients,
// lines and rectangles, nine-grid images, plain text, and the colour
// adjustment. Colours are 0xAARRGGBB; they become GDI's 0x00BBGGRR only at
// the platform calls.
#pragma once

#include <windows.h>

namespace SkinUI {

class CImageAttribute;
class CResourceCache;
class CSkinString;

class CRenderEngine {
public:
    // The colour adjusted in hue, saturation and lightness; 180, 100, 100
    // leave it unchanged.
    static DWORD AdjustColor(DWORD dwColor, short H, short S, short L);
    // A 32-bit top-down device-independent bitmap and its pixels.
    static HBITMAP CreateBitmap(HDC hDC, int cx, int cy, BYTE** pBits);

    // Fills the rectangle (nothing when the colour's alpha is 0).
    static void DrawColor(HDC hDC, const RECT& rc, DWORD color);
    static void DrawGradient(HDC hDC, const RECT& rc, DWORD dwFirst, DWORD dwSecond, bool bVertical, int nSteps);

    // A line from the rectangle's top-left to its bottom-right corner, in a
    // GDI+ dash style.
    static void DrawLine(HDC hDC, const RECT& rc, int nSize, DWORD dwPenColor, int nStyle = 0);
    // Outlines, drawn inside the rectangle.
    static void DrawRect(HDC hDC, const RECT& rc, int nSize, DWORD dwPenColor);
    static void DrawRoundRect(HDC hDC, const RECT& rc, int width, int height, int nSize, DWORD dwPenColor);

    // Draws the source part of the bitmap into rc as a nine-grid: corners
    // copied, edges and middle stretched (or the middle tiled), touching
    // only the parts that meet rcPaint.
    static void DrawImage(HDC hDC, HBITMAP hBitmap, const RECT& rc, const RECT& rcPaint, const RECT& rcBmpPart,
                          const RECT& rcCorners, bool bAlpha, BYTE uFade = 255, bool hole = false,
                          bool xtiled = false, bool ytiled = false);
    // Draws an attribute's loaded image inside the control rectangle rc.
    // Into a layered window every image is blended, as its pixels keep
    // their alpha.
    static bool DrawImage(HDC hDC, const RECT& rc, const RECT& rcPaint, const CImageAttribute& image,
                          bool bLayered);

    // Plain text in the font, laid out by the platform's text-drawing flags;
    // ampersands are shown as they are. bGdiplusText draws with GDI+, which
    // keeps alpha in the pixels: a layered window needs it, and a window may
    // ask for it.
    static void DrawText(HDC hDC, RECT& rc, LPCWSTR pstrText, DWORD dwTextColor, HFONT hFont, UINT uStyle,
                         bool bGdiplusText);
    // Text in the HTML-like tag language, laid out in rc with the fonts,
    // colours and images of the resources. The link arrays hold
    // nLinkRects slots on entry (the links of the last paint: the one under
    // ptMouse is drawn in the hover colour) and are filled with this
    // paint's links, whose number nLinkRects holds on return. With
    // DT_CALCRECT nothing is drawn, and rc's right and bottom become the
    // text's extent.
    static void DrawHtmlText(HDC hDC, CResourceCache* pResources, RECT& rc, LPCWSTR pstrText, DWORD dwTextColor,
                             RECT* prcLinks, CSkinString* sLinks, int& nLinkRects, UINT uStyle,
                             POINT ptMouse = POINT{-1, -1});
    static SIZE GetTextSize(HDC hDC, LPCWSTR pstrText, HFONT hFont, UINT uStyle);
};

} // namespace SkinUI
