/*
 * Builds, for a family list, weight and slant, a fontconfig pattern and the fonts sorted against
 * it, with sans-serif appended after the given families. Cairo faces for the ranked fonts are made
 * only when first asked for and are kept until destruction. Covers reads a ranked font's character
 * set, and ChoiceFor in the header uses it to pick the first font that has a character.
 */
#include "FontFallbacks.h"

#include <cairo-ft.h>

namespace wbk {

namespace {

// Splits a CSS family list into names, without quotes and spaces.
std::vector<std::string> FamilyNames(const std::string& families)
{
    std::vector<std::string> names;
    std::string current;
    char quote = 0;
    auto finish = [&] {
        size_t first = current.find_first_not_of(" \t\r\n");
        size_t last = current.find_last_not_of(" \t\r\n");
        if (first != std::string::npos)
            names.push_back(current.substr(first, last - first + 1));
        current.clear();
    };
    // Quotes are dropped, and commas inside them are kept. For 'My Font', serif the names are My
    // Font and serif; blank entries are skipped by finish.
    for (char c : families) {
        if (quote) {
            if (c == quote)
                quote = 0;
            else
                current.push_back(c);
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == ',') {
            finish();
        } else {
            current.push_back(c);
        }
    }
    finish();
    return names;
}

} // namespace

FontFallbacks::FontFallbacks(const std::string& families, int weight, bool italic)
{
    m_pattern = FcPatternCreate();
    for (const std::string& name : FamilyNames(families))
        FcPatternAddString(m_pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    FcPatternAddString(m_pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
    FcPatternAddInteger(m_pattern, FC_WEIGHT, FcWeightFromOpenType(weight));
    FcPatternAddInteger(m_pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    // Han characters in fallbacks are drawn the simplified Chinese way.
    FcPatternAddString(m_pattern, FC_LANG, reinterpret_cast<const FcChar8*>("zh-cn"));
    // Config substitutions and then default values are applied before sorting, as fontconfig
    // expects of a pattern it matches.
    FcConfigSubstitute(nullptr, m_pattern, FcMatchPattern);
    FcDefaultSubstitute(m_pattern);
    FcResult result;
    // With trim set, fonts that add no characters beyond those ranked above them are left out. A
    // null set leaves m_faces empty, so Count is 0 and Covers is never reached.
    m_fonts = FcFontSort(nullptr, m_pattern, FcTrue, nullptr, &result);
    m_faces.assign(m_fonts ? static_cast<size_t>(m_fonts->nfont) : 0, nullptr);
}

FontFallbacks::~FontFallbacks()
{
    for (cairo_font_face_t* face : m_faces) {
        if (face)
            cairo_font_face_destroy(face);
    }
    if (m_fonts)
        FcFontSetDestroy(m_fonts);
    if (m_pattern)
        FcPatternDestroy(m_pattern);
}

cairo_font_face_t* FontFallbacks::Face(size_t index)
{
    if (index >= m_faces.size())
        return nullptr;
    if (m_faces[index])
        return m_faces[index];
    // Merges the request with the chosen font to get the pattern cairo renders from.
    FcPattern* rendered = FcFontRenderPrepare(nullptr, m_pattern, m_fonts->fonts[index]);
    if (!rendered)
        return nullptr;
    cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(rendered);
    FcPatternDestroy(rendered);
    if (cairo_font_face_status(face) != CAIRO_STATUS_SUCCESS) {
        cairo_font_face_destroy(face);
        return nullptr;
    }
    m_faces[index] = face;
    return face;
}

bool FontFallbacks::Covers(size_t index, char32_t character) const
{
    FcCharSet* charset = nullptr;
    return FcPatternGetCharSet(m_fonts->fonts[index], FC_CHARSET, 0, &charset) == FcResultMatch
           && FcCharSetHasChar(charset, character);
}

} // namespace wbk
