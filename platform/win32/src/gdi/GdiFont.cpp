/*
 * Maps a logical font to installed faces and serves glyphs, extents and text metrics from them.
 * The face name goes through an alias table (or the pitch-and-family bits) to a family name.
 * FontMatch turns that family, the weight and the slant into an ordered list of faces. Each face
 * gets a cairo scaled font, made the first time it is needed and kept in m_fonts. Load runs once,
 * on the first glyph, name or metrics request, and fixes the pixel size. Glyphs are cached per
 * character, and Metrics computes the TEXTMETRICW and the underline and strike-out lines and
 * caches them.
 */
#include "gdi/GdiFont.h"

#include "gdi/FontMatch.h"

#include "text/TextCodec.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cwctype>
#include <mutex>
#include <string>

namespace win32 {

namespace {

// Windows face names and the installed family that stands for each.
struct FaceAlias {
    const wchar_t* windowsName;
    const char* family;
};

// FamilyFor scans every entry, comparing without case, before it falls back to the face name
// itself, so these names never reach fontconfig as written.
constexpr FaceAlias kFaceAliases[] = {
    {L"微软雅黑", "Noto Sans CJK SC"},    {L"Microsoft YaHei", "Noto Sans CJK SC"},
    {L"黑体", "Noto Sans CJK SC"},        {L"SimHei", "Noto Sans CJK SC"},
    {L"宋体", "Noto Serif CJK SC"},       {L"SimSun", "Noto Serif CJK SC"},
    {L"新宋体", "Noto Serif CJK SC"},     {L"NSimSun", "Noto Serif CJK SC"},
    {L"Tahoma", "DejaVu Sans"},           {L"Verdana", "DejaVu Sans"},
    {L"Segoe UI", "DejaVu Sans"},         {L"MS Shell Dlg", "DejaVu Sans"},
    {L"MS Shell Dlg 2", "DejaVu Sans"},   {L"MS Sans Serif", "DejaVu Sans"},
    {L"System", "DejaVu Sans"},           {L"Arial", "Liberation Sans"},
    {L"Courier New", "monospace"},        {L"Courier", "monospace"},
    {L"Fixedsys", "monospace"},           {L"Terminal", "monospace"},
    {L"Consolas", "monospace"},           {L"Times New Roman", "serif"},
};

// Compares one character at a time after towlower. It is true only when both strings end at the
// same place, so a prefix such as "MS Shell Dlg" does not match "MS Shell Dlg 2".
bool EqualNoCase(const wchar_t* a, const wchar_t* b)
{
    for (; *a && *b; ++a, ++b)
        if (std::towlower(*a) != std::towlower(*b))
            return false;
    return *a == *b;
}

// Three steps, in order: an alias-table hit, then the face name converted to UTF-8, then, for an
// empty name, a generic family taken from the pitch-and-family byte.
std::string FamilyFor(const LOGFONTW& font)
{
    for (const auto& alias : kFaceAliases)
        if (EqualNoCase(font.lfFaceName, alias.windowsName))
            return alias.family;
    if (font.lfFaceName[0])
        return WideToUtf8(font.lfFaceName);
    // The family is kept in the high four bits. FF_SWISS, FF_SCRIPT, FF_DECORATIVE and FF_DONTCARE
    // all fall to the default.
    switch (font.lfPitchAndFamily & 0xF0) {
    case FF_ROMAN:
        return "serif";
    case FF_MODERN:
        return "monospace";
    default:
        return "sans-serif";
    }
}

// fontconfig is initialised once per process; its calls are serialised by
// the caller here because the GDI side runs on one thread at a time.
std::mutex& FontconfigLock()
{
    static std::mutex lock;
    return lock;
}

} // namespace

// The constructor is private, so the object is built with new here rather than through
// std::make_shared.
std::shared_ptr<GdiFont> GdiFont::Create(const LOGFONTW& logFont)
{
    return std::shared_ptr<GdiFont>(new GdiFont(logFont));
}

GdiFont::GdiFont(const LOGFONTW& logFont)
    : GdiObject(OBJ_FONT)
    , m_logFont(logFont)
{
    // Forces a terminator into the last slot, so that the name scans in EqualNoCase and WideToUtf8
    // stop inside the array even when the caller filled it completely.
    m_logFont.lfFaceName[LF_FACESIZE - 1] = 0;
}

GdiFont::~GdiFont()
{
    // Null slots are faces that were never created, or that Load dropped after it resized.
    for (cairo_scaled_font_t* font : m_fonts)
        if (font)
            cairo_scaled_font_destroy(font);
}

// A null buffer asks for the full size. Otherwise up to size bytes are copied, so a 10-byte buffer
// gets the first 10 bytes of the LOGFONTW and the return value is 10.
int GdiFont::Describe(int size, void* buffer) const
{
    if (!buffer)
        return sizeof(LOGFONTW);
    if (size <= 0)
        return 0;
    int bytes = std::min(size, static_cast<int>(sizeof(LOGFONTW)));
    std::memcpy(buffer, &m_logFont, bytes);
    return bytes;
}

void GdiFont::Load()
{
    // Later calls return here, so the match and pixel size are settled only once per font.
    if (m_loaded)
        return;
    m_loaded = true;
    std::lock_guard guard(FontconfigLock());

    int weight = m_logFont.lfWeight == FW_DONTCARE ? FW_NORMAL : static_cast<int>(m_logFont.lfWeight);
    m_match = FontMatch::Find(FamilyFor(m_logFont), weight, m_logFont.lfItalic != 0);
    FcFontSet* faces = m_match->Faces();
    // One slot per face in the match, all null. With no face set, m_fonts stays empty, and every
    // ScaledFontAt call then returns null.
    m_fonts.assign(faces ? faces->nfont : 0, nullptr);

    // The pixel size. A negative height is the em size; a positive
    // one the cell height (ascent + descent); zero means GDI's default.
    m_pixelSize = 16;
    // Made at the default size of 16 so that a positive height can be converted from the face's
    // own cell height.
    cairo_scaled_font_t* primary = ScaledFontAt(0);
    if (m_logFont.lfHeight < 0) {
        m_pixelSize = -m_logFont.lfHeight;
    } else if (m_logFont.lfHeight > 0 && primary) {
        cairo_font_extents_t extents;
        cairo_scaled_font_extents(primary, &extents);
        double cell = extents.ascent + extents.descent;
        // The cell measured at 16 pixels scales linearly. For lfHeight 20 and a cell of 18.75, the
        // size is 20 * 16 / 18.75 ≈ 17.07.
        m_pixelSize = cell > 0 ? m_logFont.lfHeight * 16.0 / cell : m_logFont.lfHeight;
    }
    // Fonts made at 16 pixels are wrong for any other size, so they are destroyed and ScaledFontAt
    // remakes them at m_pixelSize.
    if (m_pixelSize != 16) {
        for (auto*& font : m_fonts)
            if (font) {
                cairo_scaled_font_destroy(font);
                font = nullptr;
            }
    }
}

cairo_scaled_font_t* GdiFont::ScaledFontAt(size_t fallbackIndex)
{
    // This bound also keeps the Faces() dereference below from running when there was no face set,
    // since m_fonts is then empty.
    if (fallbackIndex >= m_fonts.size())
        return nullptr;
    if (m_fonts[fallbackIndex])
        return m_fonts[fallbackIndex];
    // Merges the request pattern with the chosen face, so that options from the request carry into
    // the rendering pattern.
    FcPattern* rendered = FcFontRenderPrepare(nullptr, m_match->Pattern(), m_match->Faces()->fonts[fallbackIndex]);
    cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(rendered);
    FcPatternDestroy(rendered);
    cairo_matrix_t size, identity;
    // The font matrix sets the em to m_pixelSize pixels, and the identity device matrix leaves it
    // unscaled.
    cairo_matrix_init_scale(&size, m_pixelSize, m_pixelSize);
    cairo_matrix_init_identity(&identity);
    cairo_font_options_t* options = cairo_font_options_create();
    bool antialias = m_logFont.lfQuality != NONANTIALIASED_QUALITY;
    cairo_font_options_set_antialias(options, antialias ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    cairo_scaled_font_t* font = cairo_scaled_font_create(face, &size, &identity, options);
    cairo_font_options_destroy(options);
    cairo_font_face_destroy(face);
    // A failed font is not stored, so the next call for this index tries again.
    if (cairo_scaled_font_status(font) != CAIRO_STATUS_SUCCESS) {
        cairo_scaled_font_destroy(font);
        return nullptr;
    }
    m_fonts[fallbackIndex] = font;
    return font;
}

const GdiFont::Glyph& GdiFont::LookUpGlyph(char32_t character)
{
    Load();
    auto it = m_glyphs.find(character);
    if (it != m_glyphs.end())
        return it->second;

    // The first face of fontconfig's list that has the character draws it;
    // when none has it, the primary face's missing-glyph shape is used.
    Glyph glyph {ScaledFontAt(0), 0, 0};
    FcFontSet* faces = m_match->Faces();
    for (size_t i = 0; faces && i < static_cast<size_t>(faces->nfont); ++i) {
        FcCharSet* charset = nullptr;
        if (FcPatternGetCharSet(faces->fonts[i], FC_CHARSET, 0, &charset) != FcResultMatch
            || !FcCharSetHasChar(charset, character))
            continue;
        cairo_scaled_font_t* font = ScaledFontAt(i);
        if (!font)
            continue;
        // The face is locked only long enough to read the character map.
        FT_Face face = cairo_ft_scaled_font_lock_face(font);
        unsigned long index = face ? FT_Get_Char_Index(face, character) : 0;
        cairo_ft_scaled_font_unlock_face(font);
        // FT_Get_Char_Index returns 0 when the face's cmap lacks the character, even if its
        // fontconfig charset listed it, so the search moves on.
        if (index) {
            glyph = Glyph {font, index, 0};
            break;
        }
    }
    if (glyph.font) {
        cairo_glyph_t g {glyph.index, 0, 0};
        cairo_text_extents_t extents;
        cairo_scaled_font_glyph_extents(glyph.font, &g, 1, &extents);
        // Rounded to whole pixels, as GDI advances are. Extent sums these values, so a run's width
        // equals where its next glyph would start.
        glyph.advance = static_cast<int>(std::lround(extents.x_advance));
        // Glyphs without ink, such as a space, keep all four ink fields at 0, so HasInk is false
        // for them.
        if (extents.width > 0 && extents.height > 0) {
            glyph.inkLeft = static_cast<int>(std::floor(extents.x_bearing));
            glyph.inkTop = static_cast<int>(std::floor(extents.y_bearing));
            glyph.inkRight = static_cast<int>(std::ceil(extents.x_bearing + extents.width));
            glyph.inkBottom = static_cast<int>(std::ceil(extents.y_bearing + extents.height));
        }
    }
    // std::unordered_map nodes do not move on rehash, so the pointer kept in m_latin1 stays valid
    // and GlyphFor can skip the hash on later calls.
    const Glyph& stored = m_glyphs.emplace(character, glyph).first->second;
    if (character < 256)
        m_latin1[character] = &stored;
    return stored;
}

int GdiFont::Extent(const wchar_t* text, size_t count)
{
    int width = 0;
    // Each wchar_t is looked up on its own.
    for (size_t i = 0; i < count; ++i)
        width += GlyphFor(static_cast<char32_t>(text[i])).advance;
    return width;
}

std::wstring GdiFont::FamilyName()
{
    Load();
    FcChar8* name = nullptr;
    FcFontSet* faces = m_match->Faces();
    // No face, or no family string on the first face, gives an empty name.
    if (!faces || faces->nfont == 0 || FcPatternGetString(faces->fonts[0], FC_FAMILY, 0, &name) != FcResultMatch)
        return L"";
    std::wstring out;
    // Family names are ASCII or UTF-8; decode the common forms.
    const unsigned char* p = name;
    while (*p) {
        char32_t c = *p++;
        // The lead byte's high bits give how many continuation bytes follow. For example, 0xE4
        // gives 2, keeps its low four bits, then appends six bits from each following byte. The
        // inner loop stops early at a terminator.
        int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        if (extra)
            c &= (0x3F >> extra);
        for (int i = 0; i < extra && *p; ++i)
            c = (c << 6) | (*p++ & 0x3F);
        out += static_cast<wchar_t>(c);
    }
    return out;
}

const TEXTMETRICW& GdiFont::Metrics()
{
    Load();
    // A computed height of 0 counts as not cached.
    if (m_metrics.tmHeight)
        return m_metrics;
    cairo_scaled_font_t* font = ScaledFontAt(0);
    TEXTMETRICW& tm = m_metrics;
    int ascent = static_cast<int>(std::round(m_pixelSize * 0.9));
    int descent = static_cast<int>(std::round(m_pixelSize * 0.25));
    int average = static_cast<int>(std::round(m_pixelSize / 2));
    int maximum = static_cast<int>(m_pixelSize);
    // Without the face's own figures: an underline a tenth of the size below
    // the baseline, a strike-out a third of the size above it.
    const int line = std::max(1, static_cast<int>(std::lround(m_pixelSize / 14)));
    int underlineBelow = std::max(1, static_cast<int>(std::lround(m_pixelSize / 10)));
    int strikeAbove = static_cast<int>(std::lround(m_pixelSize / 3));
    int underlineThickness = line;
    int strikeThickness = line;
    if (font) {
        cairo_font_extents_t extents;
        cairo_scaled_font_extents(font, &extents);
        ascent = static_cast<int>(std::ceil(extents.ascent));
        descent = static_cast<int>(std::ceil(extents.descent));
        maximum = static_cast<int>(std::ceil(extents.max_x_advance));
        // The OS/2 table's average width, as GDI reports for TrueType faces;
        // the width of "x" when the face has none.
        FT_Face face = cairo_ft_scaled_font_lock_face(font);
        auto* os2 = face ? static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2)) : nullptr;
        if (os2 && os2->xAvgCharWidth > 0 && face->units_per_EM)
            average = static_cast<int>(std::lround(os2->xAvgCharWidth * m_pixelSize / face->units_per_EM));
        if (face && face->units_per_EM) {
            const double scale = m_pixelSize / face->units_per_EM;
            if (face->underline_thickness > 0) {
                underlineThickness = std::max(1, static_cast<int>(std::lround(face->underline_thickness * scale)));
                // FreeType gives the underline position as negative below the baseline, so it is
                // negated to a distance downward.
                underlineBelow = std::max(1, static_cast<int>(std::lround(-face->underline_position * scale)));
            }
            if (os2 && os2->yStrikeoutSize > 0) {
                strikeThickness = std::max(1, static_cast<int>(std::lround(os2->yStrikeoutSize * scale)));
                strikeAbove = static_cast<int>(std::lround(os2->yStrikeoutPosition * scale));
            }
        }
        cairo_ft_scaled_font_unlock_face(font);
        // Done after the face is unlocked, since the glyph lookup locks faces itself.
        if (!os2)
            average = GlyphFor(U'x').advance;
    }
    // The lines stay inside the cell.
    m_underline.thickness = std::min(underlineThickness, std::max(1, descent));
    // The line is centred on its position, then pulled up so it ends at the cell's bottom. With
    // ascent 14, descent 4, 2 rows below and thickness 1, the top is min(16, 17) = 16.
    m_underline.top = std::min(ascent + underlineBelow - m_underline.thickness / 2, ascent + descent - m_underline.thickness);
    m_strikeOut.thickness = strikeThickness;
    // Centred on its position and kept from going above the top of the cell. With ascent 14, 5
    // rows above and thickness 1, the top is 9.
    m_strikeOut.top = std::max(0, ascent - strikeAbove - strikeThickness / 2);
    tm.tmAscent = ascent;
    tm.tmDescent = descent;
    tm.tmHeight = ascent + descent;
    // Whatever the cell holds beyond the em. An 18-row cell at 16 pixels gives 2.
    tm.tmInternalLeading = std::max(0, tm.tmHeight - static_cast<int>(std::lround(m_pixelSize)));
    tm.tmExternalLeading = 0;
    tm.tmAveCharWidth = average;
    tm.tmMaxCharWidth = maximum;
    tm.tmWeight = m_logFont.lfWeight == FW_DONTCARE ? FW_NORMAL : m_logFont.lfWeight;
    tm.tmDigitizedAspectX = tm.tmDigitizedAspectY = 96;
    tm.tmFirstChar = 0x20;
    tm.tmLastChar = 0xFFFC;
    tm.tmDefaultChar = 0x1F;
    tm.tmBreakChar = 0x20;
    tm.tmItalic = m_logFont.lfItalic;
    tm.tmUnderlined = m_logFont.lfUnderline;
    tm.tmStruckOut = m_logFont.lfStrikeOut;
    // As in GDI, the "fixed pitch" bit set means a variable-pitch font.
    tm.tmPitchAndFamily = static_cast<BYTE>(((m_logFont.lfPitchAndFamily & 3) == FIXED_PITCH ? 0 : TMPF_FIXED_PITCH)
                                            | TMPF_VECTOR | TMPF_TRUETYPE | (m_logFont.lfPitchAndFamily & 0xF0));
    tm.tmCharSet = m_logFont.lfCharSet;
    return m_metrics;
}

} // namespace win32

// Exposes the file-local mapping, including the alias table and the pitch fallback, for callers
// outside this file.
std::string win32::FontFamilyFor(const LOGFONTW& font)
{
    return FamilyFor(font);
}
