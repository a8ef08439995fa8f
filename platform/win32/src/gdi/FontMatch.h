// What fontconfig makes of a logical font's family, weight and slant: the
// pattern after its substitutions, and the installed faces sorted by how
// well they match it (the first draws the font, the others fall back for
// characters it lacks).
//
// Sorting weighs every installed face, which costs far more than anything
// else a new font does; programs make the same few fonts again and again
// (every window its own), so each match is made once per process and shared
// by the fonts that ask for it.
#pragma once

#include <memory>
#include <string>

typedef struct _FcPattern FcPattern;
typedef struct _FcFontSet FcFontSet;

namespace win32 {

class FontMatch {
public:
    // The match of a family at a weight (as a LOGFONT gives it) and slant.
    // The caller serialises fontconfig: this is called under its lock.
    static std::shared_ptr<const FontMatch> Find(const std::string& family, int weight, bool italic);

    FontMatch(const FontMatch&) = delete;
    FontMatch& operator=(const FontMatch&) = delete;
    ~FontMatch();

    // Both are shared: readers must not change them.
    FcPattern* Pattern() const { return m_pattern; }
    // Null when fontconfig found no face at all.
    FcFontSet* Faces() const { return m_faces; }

private:
    FontMatch(const std::string& family, int weight, bool italic);

    FcPattern* m_pattern = nullptr;
    FcFontSet* m_faces = nullptr;
};

} // namespace win32
