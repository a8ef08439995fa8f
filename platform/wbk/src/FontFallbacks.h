// The fonts fontconfig ranks for a family list, weight and slant, in
// order, and which of them draws each character. The ranking and the
// glyph a character maps to do not depend on the size, so every size of a
// font shares one of these.
#pragma once

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace wbk {

class FontFallbacks {
public:
    struct Choice {
        uint16_t font = 0;  // index in the ranking
        uint32_t glyph = 0; // 0: the missing-glyph box
    };

    FontFallbacks(const std::string& families, int weight, bool italic);
    ~FontFallbacks();
    FontFallbacks(const FontFallbacks&) = delete;
    FontFallbacks& operator=(const FontFallbacks&) = delete;

    size_t Count() const { return m_faces.size(); }
    // The cairo face of the font at index, or null when it cannot be made.
    cairo_font_face_t* Face(size_t index);

    // The first font that has the character, and its glyph there; a
    // character no font has maps to the first font's missing glyph.
    // lockedFace gives an FT face of a font, for looking glyphs up.
    template <typename LockFace>
    Choice ChoiceFor(char32_t character, LockFace lockedFace);

private:
    bool Covers(size_t index, char32_t character) const;

    FcPattern* m_pattern = nullptr;
    FcFontSet* m_fonts = nullptr;
    std::vector<cairo_font_face_t*> m_faces;
    std::unordered_map<char32_t, Choice> m_choices;
};

template <typename LockFace>
FontFallbacks::Choice FontFallbacks::ChoiceFor(char32_t character, LockFace lockedFace)
{
    auto found = m_choices.find(character);
    if (found != m_choices.end())
        return found->second;
    Choice choice;
    for (size_t i = 0; i < m_faces.size(); ++i) {
        if (Covers(i, character)) {
            choice.font = static_cast<uint16_t>(i);
            choice.glyph = lockedFace(i, character);
            break;
        }
    }
    m_choices.emplace(character, choice);
    return choice;
}

} // namespace wbk
