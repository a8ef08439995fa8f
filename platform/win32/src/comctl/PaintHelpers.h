// Small drawing helpers the common controls share.
#pragma once

#include <windows.h>

namespace win32::comctl {

// A memory DC with a font selected, for measuring text.
class FontDC {
public:
    explicit FontDC(HFONT font);
    ~FontDC();
    FontDC(const FontDC&) = delete;
    FontDC& operator=(const FontDC&) = delete;
    HDC Get() const { return m_dc; }

private:
    HDC m_dc;
    HGDIOBJ m_previous;
};

enum class ArrowDirection { Left, Right, Down };

// A filled triangle centred in the rectangle, pointing the given way.
void DrawArrow(HDC dc, const RECT& box, ArrowDirection direction, COLORREF color);

} // namespace win32::comctl
