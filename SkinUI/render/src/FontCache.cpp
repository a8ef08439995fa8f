#include "SkinUI/render/src/FontCache.h"

#include <algorithm>
#include <cwchar>
#include <utility>
#include <vector>

namespace SkinUI {

namespace {

// Two descriptions name the same font. The face is compared up to its
// terminator: what lies after it in the field means nothing.
bool SameFont(const LOGFONTW& a, const LOGFONTW& b)
{
    return a.lfHeight == b.lfHeight && a.lfWidth == b.lfWidth && a.lfEscapement == b.lfEscapement &&
           a.lfOrientation == b.lfOrientation && a.lfWeight == b.lfWeight && a.lfItalic == b.lfItalic &&
           a.lfUnderline == b.lfUnderline && a.lfStrikeOut == b.lfStrikeOut && a.lfCharSet == b.lfCharSet &&
           a.lfOutPrecision == b.lfOutPrecision && a.lfClipPrecision == b.lfClipPrecision &&
           a.lfQuality == b.lfQuality && a.lfPitchAndFamily == b.lfPitchAndFamily &&
           wcsncmp(a.lfFaceName, b.lfFaceName, LF_FACESIZE) == 0;
}

struct KeptFont {
    LOGFONTW lf;
    CFontCache::FontRef font;
};

// The thread's fonts, the most recently asked for first.
std::vector<KeptFont>& ThreadFonts()
{
    thread_local std::vector<KeptFont> fonts;
    return fonts;
}

} // namespace

CFontCache::CSharedFont::~CSharedFont()
{
    if (m_hFont)
        ::DeleteObject(m_hFont);
}

CFontCache::FontRef CFontCache::Get(const LOGFONTW& lf)
{
    std::vector<KeptFont>& fonts = ThreadFonts();
    auto found = std::find_if(fonts.begin(), fonts.end(), [&](const KeptFont& kept) { return SameFont(kept.lf, lf); });
    if (found != fonts.end()) {
        std::rotate(fonts.begin(), found, found + 1);
        return fonts.front().font;
    }
    FontRef font = Own(::CreateFontIndirectW(&lf));
    if (!font)
        return nullptr;
    // The least recently asked for goes when the list is full; whoever
    // still holds it keeps it.
    if (fonts.size() >= static_cast<size_t>(kKeptFonts))
        fonts.pop_back();
    fonts.insert(fonts.begin(), KeptFont{lf, font});
    return font;
}

CFontCache::FontRef CFontCache::Own(HFONT hFont)
{
    if (!hFont)
        return nullptr;
    return std::make_shared<const CSharedFont>(hFont);
}

void CFontCache::Clear()
{
    ThreadFonts().clear();
}

} // namespace SkinUI
