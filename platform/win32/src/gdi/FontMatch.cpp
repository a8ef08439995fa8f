#include "gdi/FontMatch.h"

#include <fontconfig/fontconfig.h>

#include <map>
#include <tuple>

namespace win32 {

namespace {

using MatchKey = std::tuple<std::string, int, bool>;

// Distinct families, weights and slants are few in any program; past this
// many the oldest are let go (fonts that hold them keep them alive), so a
// program that makes fonts of ever new names does not grow without end.
constexpr size_t kMostMatches = 64;

struct MatchCache {
    std::map<MatchKey, std::shared_ptr<const FontMatch>> matches;
    std::map<unsigned long, MatchKey> byAge;
    unsigned long made = 0;
};

MatchCache& Cache()
{
    // Never destroyed: fonts may outlive static destruction.
    static MatchCache* cache = new MatchCache;
    return *cache;
}

} // namespace

std::shared_ptr<const FontMatch> FontMatch::Find(const std::string& family, int weight, bool italic)
{
    MatchCache& cache = Cache();
    MatchKey key {family, weight, italic};
    auto found = cache.matches.find(key);
    if (found != cache.matches.end())
        return found->second;
    std::shared_ptr<const FontMatch> match(new FontMatch(family, weight, italic));
    if (cache.matches.size() >= kMostMatches) {
        auto oldest = cache.byAge.begin();
        cache.matches.erase(oldest->second);
        cache.byAge.erase(oldest);
    }
    cache.matches.emplace(key, match);
    cache.byAge.emplace(cache.made++, key);
    return match;
}

FontMatch::FontMatch(const std::string& family, int weight, bool italic)
{
    m_pattern = FcPatternCreate();
    FcPatternAddString(m_pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(m_pattern, FC_WEIGHT, FcWeightFromOpenType(weight));
    FcPatternAddInteger(m_pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    // Han characters in fallbacks are drawn the simplified Chinese way.
    FcPatternAddString(m_pattern, FC_LANG, reinterpret_cast<const FcChar8*>("zh-cn"));
    FcConfigSubstitute(nullptr, m_pattern, FcMatchPattern);
    FcDefaultSubstitute(m_pattern);
    FcResult result;
    m_faces = FcFontSort(nullptr, m_pattern, FcTrue, nullptr, &result);
}

FontMatch::~FontMatch()
{
    if (m_faces)
        FcFontSetDestroy(m_faces);
    if (m_pattern)
        FcPatternDestroy(m_pattern);
}

} // namespace win32
