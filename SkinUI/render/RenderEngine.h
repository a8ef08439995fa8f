// Static drawing operations every control paints with: colours, gradients,
// lines and rectangles, nine-grid images, plain text, and the colour
// adjustment. Colours are 0xAARRGGBB; they become GDI's 0x00BBGGRR only at
// the platform calls.
#pragma once

#include <windows.h>

namespace SkinUI {

class CImageAttribute;
class CPaintManagerUI;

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
    static bool DrawImage(HDC hDC, CPaintManagerUI* pManager, const RECT& rc, const RECT& rcPaint,
                          const CImageAttribute& image);

    static void DrawText(HDC hDC, CPaintManagerUI* pManager, RECT& rc, LPCWSTR pstrText, DWORD dwTextColor,
                         int iFont, UINT uStyle);
    static SIZE GetTextSize(HDC hDC, CPaintManagerUI* pManager, LPCWSTR pstrText, int iFont, UINT uStyle);
};

} // namespace SkinUI
