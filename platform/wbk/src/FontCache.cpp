/*
 * Hands out shared font faces from a process-wide table keyed by family list, pixel size, weight
 * and slant. A second table holds fallback rankings keyed without the size, so all sizes of one
 * family list, weight and slant share one FontFallbacks. Get returns a face already in the table.
 * Otherwise it may first prune entries that only the tables hold, then builds the ranking if it is
 * missing and makes a new face on it.
 */
#include "FontCache.h"

#include <map>
#include <memory>
#include <tuple>

namespace wbk {

namespace {

using FallbacksKey = std::tuple<std::string, int, bool>;
using FontKey = std::tuple<std::string, int, int, bool>;

std::map<FallbacksKey, std::shared_ptr<FontFallbacks>>& Fallbacks()
{
    static std::map<FallbacksKey, std::shared_ptr<FontFallbacks>> fallbacks;
    return fallbacks;
}

std::map<FontKey, std::shared_ptr<FontFace>>& Fonts()
{
    static std::map<FontKey, std::shared_ptr<FontFace>> fonts;
    return fonts;
}

// Past this many fonts, the ones only the cache holds are dropped.
constexpr size_t kFontsKept = 64;

// Drops the entries nobody but the cache holds.
template <typename Map>
void DropUnused(Map& map)
{
    for (auto it = map.begin(); it != map.end();) {
        if (it->second.use_count() == 1)
            it = map.erase(it);
        else
            ++it;
    }
}

} // namespace

std::shared_ptr<FontFace> FontCache::Get(const std::string& families, int pixelSize, int weight, bool italic)
{
    FontKey key(families, pixelSize, weight, italic);
    auto& fonts = Fonts();
    auto found = fonts.find(key);
    if (found != fonts.end())
        return found->second;
    if (fonts.size() >= kFontsKept) {
        // Faces go first because dropping them lowers the use counts of their rankings, so the
        // ranking pass can then free those too.
        DropUnused(fonts);
        DropUnused(Fallbacks());
    }
    std::shared_ptr<FontFallbacks>& fallbacks = Fallbacks()[FallbacksKey(families, weight, italic)];
    if (!fallbacks)
        fallbacks = std::make_shared<FontFallbacks>(families, weight, italic);
    return fonts.emplace(key, std::make_shared<FontFace>(fallbacks, pixelSize)).first->second;
}

size_t FontCache::Count()
{
    return Fonts().size();
}

void FontCache::Clear()
{
    Fonts().clear();
    Fallbacks().clear();
}

} // namespace wbk
