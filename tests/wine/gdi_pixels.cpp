// GDI pixel details the framework's drawing relies on, printed one per
// line. The same source runs against our layer (a test compares it with
// the expected lines) and under Wine (scripts/check-under-wine.sh).
#include <windows.h>

#include <cstdio>
#include <initializer_list>

namespace {

HBITMAP TopDownDib(HDC dc, int width, int height, unsigned** bits)
{
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(bits), nullptr, 0);
    SelectObject(dc, bitmap);
    return bitmap;
}

} // namespace

int main()
{
    HDC source = CreateCompatibleDC(nullptr);
    HDC target = CreateCompatibleDC(nullptr);
    unsigned* s = nullptr;
    unsigned* d = nullptr;
    HBITMAP sourceBitmap = TopDownDib(source, 6, 1, &s);
    HBITMAP targetBitmap = TopDownDib(target, 96, 1, &d);
    const unsigned columns[6] = {0xFF110000, 0xFF110000, 0xFF220000, 0xFF220000, 0xFF330000, 0xFF330000};
    for (int i = 0; i < 6; ++i)
        s[i] = columns[i];

    // A plain fill leaves alpha 0; a copy keeps the source's alpha.
    RECT first = {0, 0, 1, 1};
    HBRUSH brush = CreateSolidBrush(RGB(0x12, 0x34, 0x56));
    FillRect(target, &first, brush);
    printf("FillRect writes %08X\n", d[0]);
    BitBlt(target, 0, 0, 1, 1, source, 2, 0, SRCCOPY);
    printf("BitBlt copies %08X\n", d[0]);

    // Halftone stretching smooths only with pixels of the source rectangle
    // and writes alpha 0; without scaling it copies the pixels whole.
    for (int mode : {HALFTONE, COLORONCOLOR}) {
        for (int i = 0; i < 96; ++i)
            d[i] = 0;
        SetStretchBltMode(target, mode);
        StretchBlt(target, 0, 0, 96, 1, source, 2, 0, 2, 1, SRCCOPY);
        printf("StretchBlt mode %d: first %08X middle %08X last %08X\n", mode, d[0], d[47], d[95]);
    }
    for (int i = 0; i < 96; ++i)
        d[i] = 0;
    SetStretchBltMode(target, HALFTONE);
    StretchBlt(target, 0, 0, 2, 1, source, 2, 0, 2, 1, SRCCOPY);
    printf("StretchBlt halftone unscaled: %08X %08X %08X\n", d[0], d[1], d[2]);

    // A round region ends a pixel before its right and bottom.
    HRGN round = CreateRoundRectRgn(0, 0, 21, 21, 10, 10);
    RECT box = {};
    GetRgnBox(round, &box);
    printf("CreateRoundRectRgn(0,0,21,21,10,10) box %d %d %d %d\n", static_cast<int>(box.left),
           static_cast<int>(box.top), static_cast<int>(box.right), static_cast<int>(box.bottom));
    const POINT points[] = {{0, 0}, {10, 0}, {10, 10}, {19, 10}, {20, 10}, {10, 19}, {10, 20}};
    for (const POINT& p : points)
        printf("  (%d,%d) %s\n", static_cast<int>(p.x), static_cast<int>(p.y),
               PtInRegion(round, p.x, p.y) ? "inside" : "outside");

    DeleteObject(round);
    DeleteObject(brush);
    DeleteDC(source);
    DeleteDC(target);
    DeleteObject(sourceBitmap);
    DeleteObject(targetBitmap);
    return 0;
}
