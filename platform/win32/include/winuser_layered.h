// Window shapes and translucency: window regions and layered windows.
//
// A window region limits where a top-level window shows and where it takes
// the mouse. A layered window is either drawn as usual and shown with a
// constant alpha or colour key (SetLayeredWindowAttributes), or has its whole
// picture pushed as a premultiplied 32-bit bitmap (UpdateLayeredWindow).
#pragma once

#include <windef.h>
#include <wingdi.h>

int WINAPI SetWindowRgn(HWND hWnd, HRGN hRgn, BOOL bRedraw);
int WINAPI GetWindowRgn(HWND hWnd, HRGN hRgn);
int WINAPI GetWindowRgnBox(HWND hWnd, LPRECT lprc);

#define LWA_COLORKEY 0x00000001
#define LWA_ALPHA 0x00000002

#define ULW_COLORKEY 0x00000001
#define ULW_ALPHA 0x00000002
#define ULW_OPAQUE 0x00000004
#define ULW_EX_NORESIZE 0x00000008

BOOL WINAPI SetLayeredWindowAttributes(HWND hwnd, COLORREF crKey, BYTE bAlpha, DWORD dwFlags);
BOOL WINAPI GetLayeredWindowAttributes(HWND hwnd, COLORREF* pcrKey, BYTE* pbAlpha, DWORD* pdwFlags);
BOOL WINAPI UpdateLayeredWindow(HWND hWnd, HDC hdcDst, POINT* pptDst, SIZE* psize, HDC hdcSrc, POINT* pptSrc,
                                COLORREF crKey, BLENDFUNCTION* pblend, DWORD dwFlags);
