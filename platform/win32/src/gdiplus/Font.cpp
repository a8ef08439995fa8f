/*
 * Builds GDI+ Font objects on top of GDI logical fonts. Each constructor first reduces its input
 * to a LOGFONTW, whether from a handle, a DC's selected font or a family name with a size. Init
 * then makes the GpFont that holds the GdiFont, unit, style and em size. A constructor whose input
 * is rejected sets lastResult to InvalidParameter and makes no GpFont. IsAvailable then answers
 * false, and the getters fall back to 0 or UnitPixel.
 */
#include "GpFont.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

namespace Gdiplus {

namespace {

// Pixels per unit at the screen's 96 DPI.
REAL PixelsPerUnit(Unit unit)
{
    // UnitPixel, UnitWorld and any other unit not listed count as one pixel per unit.
    switch (unit) {
    case UnitPoint:
        // A 12-point font is 12 * 96 / 72 = 16 pixels.
        return 96.0f / 72.0f;
    case UnitInch:
        return 96.0f;
    case UnitDocument:
        return 96.0f / 300.0f;
    case UnitMillimeter:
        return 96.0f / 25.4f;
    default:
        return 1.0f;
    }
}

void CopyFaceName(WCHAR (&destination)[LF_FACESIZE], const WCHAR* name)
{
    // Names longer than LF_FACESIZE - 1 characters are cut short; a null name gives an empty face
    // name, and the result is always terminated.
    size_t count = name ? std::min(std::wcslen(name), static_cast<size_t>(LF_FACESIZE - 1)) : 0;
    std::wmemcpy(destination, name ? name : L"", count);
    destination[count] = 0;
}

LOGFONTW LogFontFor(const WCHAR* family, REAL pixels, INT style)
{
    LOGFONTW logFont {};
    // A negative lfHeight asks GDI for the character (em) height rather than the cell height, so
    // 16 pixels becomes -16.
    logFont.lfHeight = -static_cast<LONG>(std::lround(pixels));
    logFont.lfWeight = (style & FontStyleBold) ? FW_BOLD : FW_NORMAL;
    logFont.lfItalic = (style & FontStyleItalic) ? 1 : 0;
    logFont.lfUnderline = (style & FontStyleUnderline) ? 1 : 0;
    logFont.lfStrikeOut = (style & FontStyleStrikeout) ? 1 : 0;
    logFont.lfCharSet = DEFAULT_CHARSET;
    logFont.lfQuality = ANTIALIASED_QUALITY;
    CopyFaceName(logFont.lfFaceName, family);
    return logFont;
}

} // namespace

FontFamily::FontFamily(const WCHAR* name, const void*)
{
    CopyFaceName(m_name, name);
}

Status FontFamily::GetFamilyName(WCHAR name[LF_FACESIZE], LANGID) const
{
    if (!name)
        return InvalidParameter;
    std::wmemcpy(name, m_name, LF_FACESIZE);
    return Ok;
}

void Font::Init(const LOGFONTW& logFont, REAL emSize, Unit unit)
{
    nativeFont = new GpFont;
    nativeFont->font = win32::GdiFont::Create(logFont);
    nativeFont->unit = unit;
    // Bold means a weight of FW_BOLD or more; a weight of 600 gives no bold bit.
    nativeFont->style = (logFont.lfWeight >= FW_BOLD ? FontStyleBold : 0) | (logFont.lfItalic ? FontStyleItalic : 0)
                        | (logFont.lfUnderline ? FontStyleUnderline : 0)
                        | (logFont.lfStrikeOut ? FontStyleStrikeout : 0);
    if (emSize > 0) {
        nativeFont->emSize = emSize;
    } else {
        // A GDI font's em size: its cell height less the internal leading.
        const TEXTMETRICW& metrics = nativeFont->font->Metrics();
        // For example, a cell height of 16 with internal leading of 3 gives an em size of 13.
        nativeFont->emSize = static_cast<REAL>(metrics.tmHeight - metrics.tmInternalLeading);
    }
}

Font::Font(HDC, const LOGFONTW* logfont)
{
    if (!logfont) {
        lastResult = InvalidParameter;
        return;
    }
    Init(*logfont, 0, UnitWorld);
}

Font::Font(HDC, const HFONT hfont)
{
    LOGFONTW logFont {};
    if (!hfont || GetObjectW(hfont, sizeof logFont, &logFont) != sizeof logFont) {
        lastResult = InvalidParameter;
        return;
    }
    Init(logFont, 0, UnitWorld);
}

Font::Font(HDC hdc)
{
    HGDIOBJ selected = GetCurrentObject(hdc, OBJ_FONT);
    LOGFONTW logFont {};
    if (!selected || GetObjectW(selected, sizeof logFont, &logFont) != sizeof logFont) {
        lastResult = InvalidParameter;
        return;
    }
    Init(logFont, 0, UnitWorld);
}

Font::Font(const WCHAR* familyName, REAL emSize, INT style, Unit unit, const void*)
{
    // UnitDisplay is refused here, even though PixelsPerUnit would map it to 1.
    if (!familyName || emSize <= 0 || unit == UnitDisplay) {
        lastResult = InvalidParameter;
        return;
    }
    Init(LogFontFor(familyName, emSize * PixelsPerUnit(unit), style), emSize, unit);
    // The caller's style replaces the one Init derived from the LOGFONTW, so GetStyle answers
    // exactly the bits that were passed in.
    nativeFont->style = style;
}

Font::Font(const FontFamily* family, REAL emSize, INT style, Unit unit)
{
    WCHAR name[LF_FACESIZE] {};
    if (!family || family->GetFamilyName(name) != Ok || emSize <= 0 || unit == UnitDisplay) {
        lastResult = InvalidParameter;
        return;
    }
    Init(LogFontFor(name, emSize * PixelsPerUnit(unit), style), emSize, unit);
    nativeFont->style = style;
}

Font::~Font()
{
    delete nativeFont;
}

BOOL Font::IsAvailable() const
{
    return nativeFont != nullptr;
}

REAL Font::GetSize() const
{
    return nativeFont ? nativeFont->emSize : 0;
}

INT Font::GetStyle() const
{
    return nativeFont ? nativeFont->style : 0;
}

Unit Font::GetUnit() const
{
    return nativeFont ? nativeFont->unit : UnitPixel;
}

// The DPI argument is ignored; the answer is the GDI font's cell height in pixels.
REAL Font::GetHeight(REAL) const
{
    if (!nativeFont) {
        lastResult = InvalidParameter;
        return 0;
    }
    return static_cast<REAL>(nativeFont->font->Metrics().tmHeight);
}

REAL Font::GetHeight(const Graphics*) const
{
    // The Graphics is not consulted; the screen's 96 DPI is used instead.
    return GetHeight(96.0f);
}

Status Font::GetLogFontW(const Graphics*, LOGFONTW* logfontW) const
{
    if (!nativeFont || !logfontW)
        return lastResult = InvalidParameter;
    *logfontW = nativeFont->font->LogFont();
    return Ok;
}

} // namespace Gdiplus
