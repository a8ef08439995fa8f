#include "FontCache.h"

#include <map>
#include <memory>
#include <tuple>

namespace wbk {

namespace {

using FontKey = std::tuple<std::string, int, int, bool>;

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
    if (found == fonts.end())
        found = fonts.emplace(key, std::make_unique<FontFace>(families, pixelSize, weight, italic)).first;
    return *found->second;
}

void FontCache::Clear()
{
    Fonts().clear();
}

} // namespace wbk
