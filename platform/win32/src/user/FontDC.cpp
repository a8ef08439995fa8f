/*
 * Creates a memory DC compatible with the screen and selects the font into it; the destructor puts
 * the previous object back before deleting the DC.
 */
#include "user/FontDC.h"

namespace win32::user {

FontDC::FontDC(HFONT font)
    : m_dc(CreateCompatibleDC(nullptr))
    , m_previous(SelectObject(m_dc, font))
{
}

FontDC::~FontDC()
{
    SelectObject(m_dc, m_previous);
    DeleteDC(m_dc);
}

} // namespace win32::user
