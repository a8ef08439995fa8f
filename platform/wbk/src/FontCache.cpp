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

std::map<FontKey, std::unique_ptr<FontFace>>& Fonts()
{
    static std::map<FontKey, std::unique_ptr<FontFace>> fonts;
    return fonts;
}

} // namespace

FontFace& FontCache::Get(const std::string& families, int pixelSize, int weight, bool italic)
{
    FontKey key(families, pixelSize, weight, italic);
    auto& fonts = Fonts();
    auto found = fonts.find(key);
    if (found != fonts.end())
        return *found->second;
    std::shared_ptr<FontFallbacks>& fallbacks = Fallbacks()[FallbacksKey(families, weight, italic)];
    if (!fallbacks)
        fallbacks = std::make_shared<FontFallbacks>(families, weight, italic);
    return *fonts.emplace(key, std::make_unique<FontFace>(fallbacks, pixelSize)).first->second;
}

void FontCache::Clear()
{
    Fonts().clear();
    Fallbacks().clear();
}

} // namespace wbk
