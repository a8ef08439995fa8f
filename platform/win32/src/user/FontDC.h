// A memory DC with a font selected, for measuring text: what the controls
// the layer draws itself (the edit control, the common controls) measure
// their text with.
#pragma once

#include <windows.h>

namespace win32::user {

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

} // namespace win32::user
